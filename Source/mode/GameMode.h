#pragma once
// The normal match mode (also plays replays back). One global object built at start-up;
// the running one is chosen by the game-mode kind (1). Its world holds the
// computer-player manager, the real field players and the ball; the seats
// the room gives to computer players get their controllers. The room
// handlers reach it while it runs: kicked out, a member left, the server's
// result of the match.
#include <cstdint>
#include <functional>
#include <vector>

#include "mode/AIWorldBuilder.h"
#include "common/Singleton.h"
#include "game/MatchRecord.h"
#include "mode/GameModeBase.h"
#include "mode/MatchKeys.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/RoomScreenInterfaces.h"

class CGameMode;
extern CGameMode* g_pGameMode;

class CGameMode : public CGameModeBase, public CSingleton<CGameMode>, public IRoomModeView, public IGameModeView {
 public:
  static constexpr size_t kResultSize = 352;
  // How long the result's words stand before the fade begins.
  static constexpr int32_t kResultShownSeconds = 3;

  CGameMode();
  ~CGameMode() override;

  IMatchWorldBuilder* WorldBuilder() override { return &m_builder; }
  // The computer players of the next match (the room's computer-player map).
  void SetComputerSeats(std::vector<SAISeat> seats) { m_builder.SetSeats(std::move(seats)); }
  void SetGameTypeCode(int32_t code) { m_builder.SetGameTypeCode(code); }
  CAIWorldBuilder& Builder() { return m_builder; }
  // Each seat after the people, by its own team or, without one, on the
  // side with fewer players so far (team 1 on a tie).
  void AddComputerSlots(SMatchSetup& setup) const override;

  // ---- IRoomModeView ----
  void OnKickedOut() override { CGameModeBase::OnKickedOut(); }
  void OnMemberLeft(int32_t /*slot*/) override { OnPeerLeft(); }
  int MatchPhase() const override { return m_bActive ? kMatchPhasePlaying : 0; }
  // Keeps the server's result of the ended match (a short record is
  // refused with a log line); the way back hands it to the match set-up.
  void OnMatchResult(const uint8_t* result, uint32_t length) override;
  // Whether the current character has the replay ticket active (outside
  // event channels).
  static bool HoldsReplayTicket();
  static void LogTicketPlaces();
  // The result of the last match (empty: none came) and the two teams'
  // goals as the match stood when it came.
  const std::vector<uint8_t>& ServerResult() const { return m_result; }
  // Called once a result is kept (the screen shows the own side's result;
  // no game frame may run after the end to show it by).
  std::function<void()> onMatchResult;
  int32_t ResultScore(int team) const { return m_resultScore[team & 1]; }
  // Every field player's goals and assists as the match stood when the
  // result came (the records' career counters count them).
  const std::vector<SMatchPlayerStats>& ResultStats() const { return m_resultStats; }
  // Once a match, after its result: asks the server for the local
  // character's record again (its counters changed) and holds the way back
  // to the menus until it arrives.
  void RequestSelfCharacterData() override;
  // ---- IGameModeView (the client's replies while the mode runs) ----
  void OnDisconnected(int kind) override { CGameModeBase::OnDisconnected(kind); }
  void OnExpUpdate(uint32_t, uint32_t, uint32_t) override {}
  // The local keys of a live match (nothing while a replay plays).
  void Update() override;
  // A match that ran out holds its end until the server's result comes (at
  // most the normal end's wait): the result's words and music show from
  // then, the fade follows them.
  void UpdateAfterMatch() override;
  CMatchKeys& Keys() { return m_keys; }

  std::uint8_t m_bActive = 0;  // set while the mode is the running state
  int m_nMatchPhase = 0;

 protected:
  void OnActiveChanged(bool active) override;

 private:
  CAIWorldBuilder m_builder{1};
  // A recorded match plays (no server sends it a result).
  bool Replaying() const;
  CMatchKeys m_keys;
  std::vector<uint8_t> m_result;
  int32_t m_resultScore[2] = {0, 0};
  std::vector<SMatchPlayerStats> m_resultStats;
  std::uint8_t m_bRefreshCharacter = 0;  // set when a match starts
  // Frames the end has waited for the server's result; -1 once it gave up.
  int32_t m_resultHold = 0;
};

#pragma once
// The match hooks of the game client: what its lockstep step does to the
// match world. The scene step runs the running mode's world (its input,
// then the actors), the task update its flow tasks, the confirm switch its
// complete snapshot, playback goes through the frame stepper and the
// mode's record sync; the frame-tick sends the own records of the frame.
// The session's channel listeners hand every confirmed frame's records to
// the mode.
//
// BeginMatch starts a match from the room when the game start arrives:
// the room's players to the lockstep manager, the mode's world built from
// the settings and linked, and (peer to peer) the manager started with its
// worker thread.
#include <cstdint>
#include <cstdio>

#include "common/RatePacer.h"
#include "actor/Player.h"
#include "game/SceneUpdater.h"
#include "mode/GameModeBase.h"
#include "net/client/GameClientBase.h"
#include "net/lockstep/MatchLinkHandlers.h"
#include "system/NetSession.h"

class BrelScene;
class CGameClient;

// The world of the shipped program: the actors of the character, ball and
// keeper issues join here; today it holds none, the match flow runs alone.
class CProgramWorldBuilder : public IMatchWorldBuilder {
 public:
  void Build(CMatchWorld& /*world*/, const SMatchSetup& /*setup*/) override {}
};

// Where a room match's statistics go: each record to the room as its
// command (22, or 23 for a computer player; the server totals the goals of
// the result from them), each one logged. One sender serves the map NPCs,
// another the players.
class CRoomStatisticSender : public IPlayerEventSink {
 public:
  enum class EFrom { kNpcs, kPlayers };
  explicit CRoomStatisticSender(EFrom from) : m_from(from) {}
  void SetClient(CGameClient* client) { m_pClient = client; }
  void SendStatistic(int roomCommand, const SStatRecord& record) override;
  void MatchEvent(int32_t, bool) override {}

 private:
  EFrom m_from;
  CGameClient* m_pClient = nullptr;
};

class CNetMatchSessionHooks : public IMatchLinkGame, public ISceneStepHost, public IMatchTaskRunner {
 public:
  CNetMatchSessionHooks();
  ~CNetMatchSessionHooks() override { CloseFrameTrace(); }
  CNetMatchSessionHooks(const CNetMatchSessionHooks&) = delete;
  CNetMatchSessionHooks& operator=(const CNetMatchSessionHooks&) = delete;
  // Makes these the client's match side and the frame stepper's host.
  void Install(CGameClient* client);

  // ---- IMatchLinkGame ----
  void PostGameFrames(int kind) override;
  void StepScene() override;
  void UpdateTasks(bool confirmed) override;
  void RaiseFrameRate() override;
  void LowerFrameRate() override;
  void ResetFrameRate() override;
  bool IsReplay() override;
  int SceneUpdaterStep() override;
  void ModeSyncFrame() override;
  IMatchSnapshot* CurrentMode() override { return RunningMode(); }
  void OnFrameTick() override;
  // Once a poll (a rendered frame): the running mode's keys and own
  // control set up, and its own control read (the keys are read by the
  // game steps, StepScene).
  void UpdateModeKeys();
  void SetPeersReady() override { m_bPeersReady = 1; }
  void SetFpuMode() override;
  // The running match's fps during its after-match phase outside lockstep
  // (not in playback, which the frame stepper paces), else 0.
  int FreeStepRate() override;

  // ---- IMatchTaskRunner: the client's task list is the running world's ----
  void RunMatchTasks(bool confirmed) override;

  // ---- ISceneStepHost (playback passes) ----
  void EnableGuiUpdate(bool) override {}
  // A game step pass steps the match; the world's freeze (a goal's pause)
  // is the mode's own, whose frozen frames count as they do live, so the
  // playback reads each frame's records under the live frame number.
  void EnableEffectUpdate(bool on) override { m_bStepPass = on; }
  void EnableWorldUpdate(bool) override {}
  void AdvanceFrameCounter() override;
  void UpdateScene() override;
  void SyncFrame() override { ModeSyncFrame(); }

  // ---- Match start and end ----
  // The match is built while the loading state shows (its world, then its
  // scene) and started at the hand-over: the mode entered, its scene
  // current and linked, the lockstep begun. BeginMatch builds what the
  // load has not and starts it. False when no mode of the current kind is
  // built, the room holds no players or the match runs already.
  bool PrepareMatchWorld();
  bool PrepareMatchScene();
  bool BeginMatch();
  bool MatchPrepared() const { return m_pPrepared != nullptr; }
  void OnMatchReturned(int32_t result);
  // The client's connection events that arrived since the last call end
  // the running match: kicked out, room left, disconnected, a member left
  // (in that order; only events raised after the match began count).
  void CheckConnectionEvents();
  // The match state's hash, logged every this many confirmed frames so two
  // clients' console logs can be compared (0: never).
  void SetHashLogInterval(uint32_t frames) { m_hashLogFrames = frames; }
  CGameModeBase* RunningMode() const;
  bool PeersReady() const { return m_bPeersReady != 0; }
  bool MatchStarted() const { return m_bMatchStarted; }
  uint32_t PlaybackFrames() const { return m_nPlaybackFrames; }

 private:
  struct CChannelListener : INetChannelListener {
    CNetMatchSessionHooks* owner = nullptr;
    int channel = 0;
    void OnChannelCommand(int player, const uint8_t* data, uint8_t size) override;
  };
  void UpdateCurrentScene();
  // The match presentation's labels and rings to the figures after a step.
  void FollowFigures();
  void TraceFrame(const CMatchWorld& w, uint64_t hash);
  void OpenFrameTrace(bool playback);
  void CloseFrameTrace();
  std::FILE* m_traceFile = nullptr;
  struct STrace {
    uint64_t digest = 0;
    uint32_t frames = 0;
    uint32_t lastFrame = 0;
    bool done = false;
  };
  STrace m_trace;

  bool StartPreparedMatch();

  CGameClient* m_pClient = nullptr;
  BrelScene* m_pMatchScene = nullptr;  // the running match's (its presentation owns it)
  // The mode whose world the load built, not started yet.
  CGameModeBase* m_pPrepared = nullptr;
  int m_nPreparedKind = 0;
  uint32_t m_nPreparedPeople = 0;
  bool m_bScenePrepared = false;
  CProgramWorldBuilder m_builder;
  CRoomStatisticSender m_npcEvents{CRoomStatisticSender::EFrom::kNpcs};
  CRoomStatisticSender m_playerEvents{CRoomStatisticSender::EFrom::kPlayers};
  CChannelListener m_listeners[3];
  // The rule code of the prepared match's game type (its top four bits pick
  // the slot order and the lockstep manager's category).
  uint32_t m_ruleCode = 0;
  uint32_t m_nPlaybackFrames = 0;
  // The replay's after-match wait, once its playback has stopped, steps at
  // the match's rate on the engine clock, not once a poll.
  yb::CRatePacer m_replayEndPacer{3};
  uint32_t m_hashLogFrames = 1800;
  // The event flags as they stood when the match began.
  uint8_t m_seenKicked = 0, m_seenExited = 0, m_seenDisconnected = 0, m_seenMemberLeft = 0;
  uint8_t m_bPeersReady = 0;
  bool m_bStepPass = true;
  bool m_bMatchStarted = false;
  bool m_keysInstalled = false;
};

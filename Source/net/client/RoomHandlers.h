#pragma once
// The lobby, room and match-start handlers of the game client. Lobby and
// room replies go to their screens (the room list and the invitations only
// while the GUI state runs, the single-player room while its request is in
// progress); the match set-up binds the lockstep manager once per match,
// the match start picks the link mode (1 through the server's room-command
// stream, 2 peer to peer) and steps the loading state on, and kick-outs,
// members leaving and the match result reach the running game mode.
//
// The room-command stream and the frame pacer are reset and started by the
// base client's room data (kind 4) itself; what is left to the game client
// at a match's entry and link time (the players from the room list, the
// frame-rate control and render-rate target by link mode, the manager's
// start and finish in a peer-to-peer match) is gathered here too, so the
// room screen and the game modes take one path. Main thread only.
#include <cstdint>
#include <string>

#include "net/client/GameClientFlags.h"
#include "net/client/GameRuleTable.h"
#include "net/client/MOGClientSample.h"
#include "net/client/RoomScreenInterfaces.h"

// The match flags these handlers write, read by the room screen, the
// single-player room, the loading state and the game modes (which clear
// them when a new room or match begins).
struct SRoomClientFlags {
  uint8_t m_bGameStarting = 0;  // guard of the match set-up
  uint8_t m_bMatchStarted = 0;  // the match start arrived
  uint8_t m_bKickedOut = 0;
  uint8_t m_bRoomExited = 0;
  uint8_t m_bMemberLeft = 0;
  int32_t m_nLeftMemberIndex = 0;
};

// The room's members as the match players are taken from them.
class IRoomSlotSource {
 public:
  virtual ~IRoomSlotSource() = default;
  virtual const RoomSlotInfo* GetRoomSlot(int slot) const = 0;
  virtual const RoomSlotInfo* GetRoomSlotBySeat(int seat) const = 0;
};

class CSampleRoomSlots : public IRoomSlotSource {
 public:
  explicit CSampleRoomSlots(const MOGClientSample& client) : m_client(client) {}
  const RoomSlotInfo* GetRoomSlot(int slot) const override { return m_client.GetRoomSlot(slot); }
  const RoomSlotInfo* GetRoomSlotBySeat(int seat) const override { return m_client.GetRoomSlotBySeat(seat); }

 private:
  const MOGClientSample& m_client;
};

class CRoomHandlers {
 public:
  // String-table texts.
  static constexpr int kTextCommunicateError = 110;
  static constexpr int kTextCommunicateCaption = 111;
  static constexpr int kTextWindowTitle = 216;
  static constexpr size_t kTitleChars = 100;  // the title buffer, terminator included
  static constexpr uint32_t kPeerFrameParam = 12;
  static constexpr float kServerStreamRenderTarget = 30.0f;
  static constexpr float kPeerRenderTarget = 28.0f;
  static constexpr int kPlayers = 6;

  struct Services {
    SGameClientFlags* flags = nullptr;  // m_bGameReady
    SRoomClientFlags* room = nullptr;
    int* matchLinkMode = nullptr;      // 0 none, 1 server stream, 2 peer to peer
    const int* frameIndex = nullptr;   // logged on a kick-out
    IRoomScreens* screens = nullptr;
    IMatchStartTargets* match = nullptr;
  };

  explicit CRoomHandlers(const Services& s) : m_s(s) {}
  void SetScreens(IRoomScreens* screens) { m_s.screens = screens; }

  // ---- Lobby ----
  void OnChannelInfoUpdateOK(MOGGameChannelInfo* channels);
  void OnLobbyEnterOK();
  void OnLobbyEnterFailed(uint8_t code);
  void OnLobbyExitOK();
  void OnLobbyStarRateUpdate(uint16_t channel, uint32_t value);
  void OnLobbyEventRoomData(uint16_t channel, CNetBytes status);
  void OnLobbyEventLobbyInfo(uint16_t channel, CNetBytes text);
  void OnLobbyEventEventRule(uint16_t channel, CNetBytes text);
  void OnLobbyEventJoinRule(uint16_t channel, CNetBytes text);

  // ---- Room list and room ----
  void OnRoomPage(MOGLobbyWaitRoomPageInfo* page);
  void OnRoomJoinFailed(uint16_t code, uint8_t value);
  void OnRoomInvite(uint32_t a, uint32_t b, const char16_t* name, uint32_t c, uint32_t d, CNetBytes data,
                    uint16_t e);
  void OnRoomInfo(const SBrelRoomInfo* info);
  void OnRoomNameUpdate(uint16_t room, const char16_t* name);
  void OnRoomPasswordUpdate(uint16_t room, uint8_t value);
  void OnRoomDataUpdate(uint16_t room, CNetBytes data);
  void OnRoomUserLimitUpdate(uint16_t room, uint8_t limit);
  void OnGameRoomSelfJoinOK(uint32_t room);
  void OnRoomSeatChanged(int32_t seat);
  void OnGamePlayerAfterJoinRoom(int32_t slot);
  void OnRoomMemberUpdate(int32_t slot);
  void OnCaptainChanged(int32_t slot);
  void OnAIInfo(uint16_t count, uint16_t value, CNetBytes list);
  void OnAIJoin(CNetBytes record);
  void OnAIUpdate(CNetBytes record);
  void OnAILeft(uint32_t id);
  void OnAIOperFail(uint16_t operation, uint16_t code);

  // ---- Room left, kick-out, members leaving ----
  void OnRoomExitOK(uint16_t record);
  void OnRoomKickOut(uint16_t record);
  void OnRoomMemberLeft(int32_t slot);

  // ---- Match ----
  void OnGameInit(uint32_t value);
  void OnGameStart(uint8_t peerToPeer);
  void OnGameResult(const uint8_t* result, uint32_t length);
  void OnGamePlayerLoaded(int8_t slot);

  // The match players from the room: in rule category 6 the room slots in
  // slot order, otherwise the seats in seat order; -1 for an empty entry.
  static void CollectMatchPlayers(const IRoomSlotSource& slots, uint32_t ruleCode, int32_t (&ids)[kPlayers]);
  // The room screen's part of the game start: the players to the manager.
  int SetMatchPlayersFromRoom(const IRoomSlotSource& slots, uint32_t ruleCode, uint32_t count);
  // The match entry by link mode: 0 render-rate control off; 1 off with
  // target 30; 2 on with target 28.
  void EnterMatchLink();
  // The mode's scene link: a live peer-to-peer match starts the manager with
  // the rule code's category and frame parameter 12.
  int LinkMatchScene(uint32_t ruleCode, bool playback);
  // Leaving the match: a peer-to-peer match asks the manager to finish.
  void ExitMatchLink();

  // The top four bits of a 16-bit rule code.
  static uint32_t RuleCategory(uint32_t ruleCode) { return GameRuleCategory(ruleCode); }
  // Text 216 with the version parts and the suffix; a table text that does
  // not take exactly four numbers and one text falls back to the built-in
  // one. At most kTitleChars - 1 characters.
  static std::u16string FormatTitle(const std::u16string& format, const unsigned (&parts)[4],
                                    const std::u16string& suffix);
  // The single-player room is making its room.
  bool SingleRoomBusy() const { return m_s.screens && m_s.screens->SingleRoomBusy(); }

 private:
  bool GuiActive() const { return m_s.screens && m_s.screens->IsGuiActive(); }
  int ModeKind() const { return m_s.screens ? m_s.screens->CurrentModeKind() : 0; }
  bool NormalMatch() const { return ModeKind() == 1; }
  IRoomModeView* RunningMode(int kind) const { return m_s.screens ? m_s.screens->RunningMode(kind) : nullptr; }
  IStageLobbyView* Lobby() const { return m_s.screens ? m_s.screens->Lobby() : nullptr; }
  IStageRoomlistRooms* Roomlist() const { return m_s.screens ? m_s.screens->Roomlist() : nullptr; }
  IStageRoomView* Room() const { return m_s.screens ? m_s.screens->Room() : nullptr; }
  ISingleRoomView* SingleRoom() const { return m_s.screens ? m_s.screens->SingleRoom() : nullptr; }
  int LinkMode() const { return m_s.matchLinkMode ? *m_s.matchLinkMode : 0; }
  void SetLinkMode(int mode) {
    if (m_s.matchLinkMode) *m_s.matchLinkMode = mode;
  }

  Services m_s;
};

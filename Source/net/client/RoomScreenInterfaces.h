#pragma once
// What the lobby, room and match-start handlers of the game client call: the
// login, lobby, room list and room screens, the GUI state's invitations, the
// single-player room, the loading state, the running game mode and the
// lockstep pieces a match start and end touch (the communication manager,
// the in-match session's channels, the game system's frame-rate control and
// the render-rate target). Screens and states implement these; until they
// are built the program's views (system/GameClientScreens.h) hand out none. A
// pointer handed out is null when the object does not exist.
//
// Arguments are the decoded message fields, passed on unchanged; records and
// byte views live until the call returns.
#include <cstdint>
#include <string>

#include "net/client/BrelClientHandlers.h"  // SBrelRoomInfo
#include "net/transport/NetBodyReader.h"

class MOGGameChannelInfo;
class MOGLobbyWaitRoomPageInfo;

class IStageLogonRoomView {
 public:
  virtual ~IStageLogonRoomView() = default;
  virtual void OnMSG_ChannelInfoUpdateOK() = 0;
};

class IStageLobbyView {
 public:
  virtual ~IStageLobbyView() = default;
  virtual void OnMSG_LobbyList(MOGGameChannelInfo* channels) = 0;
  virtual void OnMSG_JoinLobbyOK() = 0;
  virtual void OnMSG_JoinLobbyFailed(uint8_t code) = 0;
  virtual void OnMSG_LeaveLobby() = 0;
  virtual void SetChannelValue(uint16_t channel, uint32_t value) = 0;
  virtual void SetChannelStatus(uint16_t channel, CNetBytes status) = 0;
  virtual void OnMSG_LobbyEventLobbyInfo(uint16_t channel, CNetBytes text) = 0;
  virtual void OnMSG_LobbyEventEventRule(uint16_t channel, CNetBytes text) = 0;
  virtual void OnMSG_LobbyEventJoinRule(uint16_t channel, CNetBytes text) = 0;
};

// The room list's room replies (its mission reply is IStageRoomlistView).
class IStageRoomlistRooms {
 public:
  virtual ~IStageRoomlistRooms() = default;
  virtual void OnMSG_RoomPage(MOGLobbyWaitRoomPageInfo* page) = 0;
  virtual void OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) = 0;
  virtual void OnMSG_AddRoomOK(uint32_t room) = 0;
};

class IStageRoomView {
 public:
  virtual ~IStageRoomView() = default;
  virtual void OnMSG_RoomInfo(const SBrelRoomInfo* info) = 0;
  virtual void OnMSG_RoomNameUpdate(uint16_t room, const char16_t* name) = 0;
  virtual void OnMSG_RoomPasswordUpdate(uint16_t room, uint8_t value) = 0;
  virtual void OnMSG_SlotChange(uint16_t room, CNetBytes data) = 0;
  virtual void OnMSG_RoomUserLimitUpdate(uint16_t room, uint8_t limit) = 0;
  virtual void OnRoomPositionChanged(int32_t seat) = 0;
  virtual void OnRoomMemberJoin(int32_t slot) = 0;
  virtual void OnRoomMemberUpdate(int32_t slot) = 0;
  virtual void OnRoomMemberLeft(int32_t slot) = 0;
  virtual void OnCaptainChanged(int32_t slot) = 0;
  virtual void OnMSG_Room_KickOut(uint16_t record) = 0;
  virtual void DeferKickOut(uint16_t record) = 0;
  virtual void OnMSG_GameStart(uint32_t value) = 0;
  virtual void OnAIInfo(uint16_t count, uint16_t value, CNetBytes list) = 0;
  virtual void OnAIJoin(CNetBytes record) = 0;
  virtual void OnAIUpdate(CNetBytes record) = 0;
  virtual void OnAILeft(uint32_t id) = 0;
  virtual void OnAIOperError(uint16_t operation, uint16_t code) = 0;
};

// The GUI state's invitation list.
class IGuiInviteView {
 public:
  virtual ~IGuiInviteView() = default;
  virtual void AddInvite(uint32_t a, uint32_t b, const char16_t* name, uint32_t c, uint32_t d, CNetBytes data,
                         uint16_t e) = 0;
};

// The single-player room (the hidden room of practice, mission and quest).
class ISingleRoomView {
 public:
  virtual ~ISingleRoomView() = default;
  virtual void OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) = 0;
  virtual void OnMSG_Room_DataInfo(const SBrelRoomInfo* info) = 0;
  virtual void OnGameRoomSelfJoinOK(uint32_t room) = 0;
  virtual void OnGamePlayerAfterJoinRoom(int32_t slot) = 0;
  virtual void OnMSG_Room_ExitOK(uint16_t record) = 0;
  virtual void OnGameInit(uint32_t value) = 0;
};

class ILoadingStateView {
 public:
  virtual ~ILoadingStateView() = default;
  virtual void SetPlayerLoaded(int8_t slot) = 0;
  // Steps the loading state on twice; also sets the client's frame index to 0.
  virtual void AdvanceTwoSteps() = 0;
};

// The running game mode as the room handlers address it.
class IRoomModeView {
 public:
  virtual ~IRoomModeView() = default;
  // Ends the game with reason 3.
  virtual void OnKickedOut() = 0;
  // Ends the game with reason 2.
  virtual void OnMemberLeft(int32_t slot) = 0;
  // The match phase: 4 while the match is being played.
  virtual int MatchPhase() const = 0;
  // The match result record of room data kind 7; only the normal-match
  // mode acts on it.
  virtual void OnMatchResult(const uint8_t* result, uint32_t length) = 0;
};

constexpr int kMatchPhasePlaying = 4;

// The screens, states and mode of these handlers.
class IRoomScreens {
 public:
  virtual ~IRoomScreens() = default;
  // Set while the GUI state is the running engine state.
  virtual bool IsGuiActive() const = 0;
  // The current game-mode kind of the data manager (1 normal match).
  virtual int CurrentModeKind() const = 0;
  // The single-player room's request-in-progress flag.
  virtual bool SingleRoomBusy() const = 0;
  // The mode of a kind when it exists and is running, else null.
  virtual IRoomModeView* RunningMode(int kind) = 0;

  virtual IStageLogonRoomView* Logon() = 0;
  virtual IStageLobbyView* Lobby() = 0;
  virtual IStageRoomlistRooms* Roomlist() = 0;
  virtual IStageRoomView* Room() = 0;
  virtual IGuiInviteView* Invites() = 0;
  virtual ISingleRoomView* SingleRoom() = 0;
  virtual ILoadingStateView* Loading() = 0;
};

// The lockstep and application pieces a match set-up, start and end touch.
class IMatchStartTargets {
 public:
  virtual ~IMatchStartTargets() = default;
  // CMatchComm::Init with the game client; false when binding failed.
  virtual bool BindMatchComm() = 0;
  // CMatchComm::SetPlayers (count, six ids or null); its result code.
  virtual int SetMatchPlayers(uint32_t count, const int32_t* ids) = 0;
  // The in-match session registers its channels with the manager.
  virtual void RegisterChannels() = 0;
  // CMatchComm::Start (rule category, playback) and SetFrameParam.
  virtual int StartMatchComm(uint32_t ruleCategory, int playback) = 0;
  virtual void SetMatchFrameParam(uint32_t p) = 0;
  virtual int RequestMatchFinish() = 0;
  virtual void StopMatchComm() = 0;
  // CGameSystem::SetFrameRateControl and the render-rate state's target.
  virtual void SetFrameRateControl(bool on) = 0;
  virtual void SetRenderRateTarget(float fps) = 0;

  // The string-table text of an id (empty when none).
  virtual std::u16string ResString(int id) = 0;
  // Major, minor, build and revision of the executable's file version.
  virtual void FileVersion(unsigned (&parts)[4]) = 0;
  virtual void SetWindowTitle(const std::u16string& title) = 0;
  // A message box with the error icon, then the process ends with exitCode;
  // does not return in the game (a test's stand-in returns).
  virtual void FatalError(int textId, int captionId, int exitCode) = 0;
};

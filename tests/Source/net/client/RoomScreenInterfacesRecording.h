/*
 * Test doubles that take the place of the room, lobby and match targets and turn the calls they
 * get into log entries. CRecordingRoomScreens hands out pointers to its own recorder members, so a
 * test passes in that one object, drives the code and reads the order of calls across the screens
 * from the shared CGameCallLog. Queries such as IsGuiActive or MatchPhase leave no entry and
 * answer from public fields, which the test sets beforehand. CRecordingMatchStartTargets covers
 * the match start and finish calls in the same way. The recorders hold the log by reference, so it
 * has to outlive them.
 */
#pragma once
// Recording stand-ins for the screens, states, mode and match targets of
// RoomScreenInterfaces.h, until the real ones exist (and for tests). Every
// call is written to one shared log as "Who.Operation(args)"; records passed
// by pointer are logged by a name ("set"/"null", the room name).
#include <array>
#include <string>

#include "Source/net/client/GameScreenInterfacesRecording.h"  // CGameCallLog
#include "net/client/RoomScreenInterfaces.h"

// This is a macro because __func__ has to expand inside the recorded method itself; in a helper
// function it would give the helper's name. __VA_OPT__ drops the comma when there are no
// arguments, so YB_ROOM_REC() becomes m_log.Add(m_name, __func__). A class that uses it needs
// members called m_log and m_name.
#define YB_ROOM_REC(...) m_log.Add(m_name, __func__ __VA_OPT__(, ) __VA_ARGS__)

// One class implements seven interfaces, so an instance can play whichever screen is wanted, and
// the name given at construction tells the instances apart in the log. Where two of the interfaces
// declare the same signature, the single override serves both.
class CRecordingRoomScreen : public IStageLogonRoomView,
                             public IStageLobbyView,
                             public IStageRoomlistRooms,
                             public IStageRoomView,
                             public IGuiInviteView,
                             public ISingleRoomView,
                             public ILoadingStateView {
 public:
  CRecordingRoomScreen(std::string name, CGameCallLog& log) : m_name(std::move(name)), m_log(log) {}
  // Logs whether a pointer was passed and not its address, which can differ from run to run and
  // could not be compared with a fixed text.
  static const char* Ptr(const void* p) { return p ? "set" : "null"; }
  // A null record gives a null name, so the log call does not read through a null pointer.
  static const char16_t* Name(const SBrelRoomInfo* info) { return info ? info->name : nullptr; }

  // Logon
  void OnMSG_ChannelInfoUpdateOK() override { YB_ROOM_REC(); }
  // Lobby
  void OnMSG_LobbyList(MOGGameChannelInfo* c) override { YB_ROOM_REC(Ptr(c)); }
  void OnMSG_JoinLobbyOK() override { YB_ROOM_REC(); }
  void OnMSG_JoinLobbyFailed(uint8_t code) override { YB_ROOM_REC(code); }
  void OnMSG_LeaveLobby() override { YB_ROOM_REC(); }
  void SetChannelValue(uint16_t c, uint32_t v) override { YB_ROOM_REC(c, v); }
  void SetChannelStatus(uint16_t c, CNetBytes s) override { YB_ROOM_REC(c, s); }
  void OnMSG_LobbyEventLobbyInfo(uint16_t c, CNetBytes t) override { YB_ROOM_REC(c, t); }
  void OnMSG_LobbyEventEventRule(uint16_t c, CNetBytes t) override { YB_ROOM_REC(c, t); }
  void OnMSG_LobbyEventJoinRule(uint16_t c, CNetBytes t) override { YB_ROOM_REC(c, t); }
  // Room list and single-player room (same signature)
  void OnMSG_RoomPage(MOGLobbyWaitRoomPageInfo* p) override { YB_ROOM_REC(Ptr(p)); }
  void OnMSG_Room_JoinFailed(uint16_t code, uint8_t value) override { YB_ROOM_REC(code, value); }
  void OnMSG_AddRoomOK(uint32_t room) override { YB_ROOM_REC(room); }
  // Room
  void OnMSG_RoomInfo(const SBrelRoomInfo* info) override { YB_ROOM_REC(Name(info)); }
  void OnMSG_RoomNameUpdate(uint16_t room, const char16_t* name) override { YB_ROOM_REC(room, name); }
  void OnMSG_RoomPasswordUpdate(uint16_t room, uint8_t v) override { YB_ROOM_REC(room, v); }
  void OnMSG_SlotChange(uint16_t room, CNetBytes d) override { YB_ROOM_REC(room, d); }
  void OnMSG_RoomUserLimitUpdate(uint16_t room, uint8_t l) override { YB_ROOM_REC(room, l); }
  void OnRoomPositionChanged(int32_t seat) override { YB_ROOM_REC(seat); }
  void OnRoomMemberJoin(int32_t slot) override { YB_ROOM_REC(slot); }
  void OnRoomMemberUpdate(int32_t slot) override { YB_ROOM_REC(slot); }
  void OnRoomMemberLeft(int32_t slot) override { YB_ROOM_REC(slot); }
  void OnCaptainChanged(int32_t slot) override { YB_ROOM_REC(slot); }
  void OnMSG_Room_KickOut(uint16_t r) override { YB_ROOM_REC(r); }
  // Nothing is kept for later here: the call is logged and no OnMSG_Room_KickOut entry follows
  // from it.
  void DeferKickOut(uint16_t r) override { YB_ROOM_REC(r); }
  void OnMSG_GameStart(uint32_t v) override { YB_ROOM_REC(v); }
  void OnAIInfo(uint16_t n, uint16_t v, CNetBytes l) override { YB_ROOM_REC(n, v, l); }
  void OnAIJoin(CNetBytes r) override { YB_ROOM_REC(r); }
  void OnAIUpdate(CNetBytes r) override { YB_ROOM_REC(r); }
  void OnAILeft(uint32_t id) override { YB_ROOM_REC(id); }
  void OnAIOperError(uint16_t op, uint16_t code) override { YB_ROOM_REC(op, code); }
  // GUI state
  void AddInvite(uint32_t a, uint32_t b, const char16_t* n, uint32_t c, uint32_t d, CNetBytes data,
                 uint16_t e) override { YB_ROOM_REC(a, b, n, c, d, data, e); }
  // Single-player room
  void OnMSG_Room_DataInfo(const SBrelRoomInfo* info) override { YB_ROOM_REC(Name(info)); }
  void OnGameRoomSelfJoinOK(uint32_t room) override { YB_ROOM_REC(room); }
  void OnGamePlayerAfterJoinRoom(int32_t slot) override { YB_ROOM_REC(slot); }
  void OnMSG_Room_ExitOK(uint16_t r) override { YB_ROOM_REC(r); }
  void OnGameInit(uint32_t v) override { YB_ROOM_REC(v); }
  // Loading state
  void SetPlayerLoaded(int8_t slot) override { YB_ROOM_REC(slot); }
  void AdvanceTwoSteps() override { YB_ROOM_REC(); }

 private:
  std::string m_name;
  CGameCallLog& m_log;
};

// Stands for one running mode. The phase is answered from a public field without a log entry,
// while the notifications are logged.
class CRecordingRoomMode : public IRoomModeView {
 public:
  CRecordingRoomMode(std::string name, CGameCallLog& log) : m_name(std::move(name)), m_log(log) {}
  void OnKickedOut() override { YB_ROOM_REC(); }
  void OnMemberLeft(int32_t slot) override { YB_ROOM_REC(slot); }
  int MatchPhase() const override { return phase; }
  // The result bytes are left unread, so a test may pass any pointer; the length alone reaches the
  // log.
  void OnMatchResult(const uint8_t*, uint32_t length) override { YB_ROOM_REC(length); }
  int phase = kMatchPhasePlaying;

 private:
  std::string m_name;
  CGameCallLog& m_log;
};

// The screens as one object: "Logon", "Lobby", "Roomlist", "Room", "Gui",
// "Single" and "Loading" in the log; the modes "Mode1" to "Mode4".
class CRecordingRoomScreens : public IRoomScreens {
 public:
  // Each recorder gets its log name here, and all of them share the one log, which is what makes
  // the order of calls between screens visible. In modes the outer braces belong to std::array and
  // its inner array, the innermost ones to the single elements.
  explicit CRecordingRoomScreens(CGameCallLog& log)
      : logon("Logon", log), lobby("Lobby", log), roomlist("Roomlist", log), room("Room", log), gui("Gui", log),
        single("Single", log), loading("Loading", log),
        modes{{{"Mode1", log}, {"Mode2", log}, {"Mode3", log}, {"Mode4", log}}} {}

  bool IsGuiActive() const override { return guiActive; }
  int CurrentModeKind() const override { return modeKind; }
  bool SingleRoomBusy() const override { return singleBusy; }
  // Kinds count from 1 and the arrays from 0: kind 3 checks modeRunning[2] and returns the
  // recorder named "Mode3". The range is tested first, so kind 0 or 5 gives null without touching
  // the array. A kind in range also gives null until the test sets its flag.
  IRoomModeView* RunningMode(int kind) override {
    return kind >= 1 && kind <= 4 && modeRunning[kind - 1] ? &modes[kind - 1] : nullptr;
  }
  // These getters point at members of this object, so the result is non-null and stays valid as
  // long as the object lives.
  IStageLogonRoomView* Logon() override { return &logon; }
  IStageLobbyView* Lobby() override { return &lobby; }
  IStageRoomlistRooms* Roomlist() override { return &roomlist; }
  IStageRoomView* Room() override { return &room; }
  IGuiInviteView* Invites() override { return &gui; }
  ISingleRoomView* SingleRoom() override { return &single; }
  ILoadingStateView* Loading() override { return &loading; }

  bool guiActive = true;
  int modeKind = 1;
  bool singleBusy = false;
  // All false at the start, so RunningMode gives null even though modeKind begins as 1; a test
  // that needs a mode has to set its flag as well.
  bool modeRunning[4] = {};
  CRecordingRoomScreen logon, lobby, roomlist, room, gui, single, loading;
  std::array<CRecordingRoomMode, 4> modes;
};

// "Match" in the log. The title is kept whole in lastTitle.
class CRecordingMatchStartTargets : public IMatchStartTargets {
 public:
  explicit CRecordingMatchStartTargets(CGameCallLog& log) : m_log(log) {}
  // The call is logged before the result is returned, so an attempt that bindResult makes fail
  // still shows up in the log.
  bool BindMatchComm() override {
    YB_ROOM_REC();
    return bindResult;
  }
  // A non-null ids must point to at least six values, because six are read whatever count says.
  // Ids 7, 8 and four zeros are logged as [7 8 0 0 0 0], with count as a separate argument.
  int SetMatchPlayers(uint32_t count, const int32_t* ids) override {
    std::string list = "null";
    if (ids) {
      list = "[";
      for (int i = 0; i < 6; ++i) list += (i ? " " : "") + std::to_string(ids[i]);
      list += "]";
    }
    YB_ROOM_REC(count, list.c_str());
    return 0;
  }
  void RegisterChannels() override { YB_ROOM_REC(); }
  int StartMatchComm(uint32_t category, int playback) override {
    YB_ROOM_REC(category, static_cast<int32_t>(playback));
    return 0;
  }
  void SetMatchFrameParam(uint32_t p) override { YB_ROOM_REC(p); }
  int RequestMatchFinish() override {
    YB_ROOM_REC();
    return 0;
  }
  void StopMatchComm() override { YB_ROOM_REC(); }
  void SetFrameRateControl(bool on) override { YB_ROOM_REC(static_cast<int32_t>(on)); }
  // The cast cuts off the fraction, so 59.94 is logged as 59 and two rates that differ only after
  // the point look the same.
  void SetRenderRateTarget(float fps) override { YB_ROOM_REC(static_cast<int32_t>(fps)); }
  // Only id 216 has a text here; other ids give an empty string. The lookup itself is not logged.
  std::u16string ResString(int id) override { return id == 216 ? titleFormat : std::u16string(); }
  // The parameter is a reference to an array of exactly four, so the loop bound matches what the
  // caller passes.
  void FileVersion(unsigned (&parts)[4]) override {
    for (int i = 0; i < 4; ++i) parts[i] = version[i];
  }
  void SetWindowTitle(const std::u16string& title) override {
    lastTitle = title;
    YB_ROOM_REC(title.c_str());
  }
  // Logs and returns, so the caller goes on running after a fatal error and the test can check
  // what it does next.
  void FatalError(int textId, int captionId, int exitCode) override {
    YB_ROOM_REC(static_cast<int32_t>(textId), static_cast<int32_t>(captionId), static_cast<int32_t>(exitCode));
  }

  bool bindResult = true;
  std::u16string titleFormat = u"Vora %d.%d.%d.%d%s";
  unsigned version[4] = {1, 2, 3, 4};
  std::u16string lastTitle;

 private:
  std::string m_name = "Match";
  CGameCallLog& m_log;
};

#undef YB_ROOM_REC

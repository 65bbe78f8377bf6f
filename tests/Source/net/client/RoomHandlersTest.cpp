/*
 * Sends lobby, room and match messages to a CRoomHandlers and checks which calls they cause and
 * which flags they leave. The screens and the match targets are recorders writing to one log, so
 * the order of calls across both is compared too. Single messages run from a table whose rows give
 * a starting state, one message and the expected outcome. The later tests send several messages to
 * the same handlers, where the link mode set by OnGameStart (1 server-paced, 2 peer-to-peer)
 * steers the calls that follow. The last test drives the real match targets and a CMatchComm
 * without handlers.
 */
#include "net/client/RoomHandlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "net/client/MOGLobbyLists.h"
#include "net/lockstep/MatchComm.h"
#include "net/client/RoomHandlersTargets.h"
#include "Source/net/client/RoomScreenInterfacesRecording.h"

namespace {

// h gets the addresses of the other members, so a test can change a flag, the link mode or a
// recorder between two messages and the next one sees it. For the same reason a fixture must not
// be copied or moved.
struct Fixture {
  CGameCallLog log;
  CRecordingRoomScreens screens{log};
  CRecordingMatchStartTargets match{log};
  SGameClientFlags flags;
  SRoomClientFlags room;
  int linkMode = 0;
  int frameIndex = 77;
  CRoomHandlers h{{&flags, &room, &linkMode, &frameIndex, &screens, &match}};
  Fixture() { flags.m_bGameReady = 1; }
};

// The state a case starts from.
struct Before {
  bool gui = true;
  // The mode kind the screens report. The expected calls depend on it: a seat change reaches the
  // room screen for kind 1 and is dropped for kind 2.
  int kind = 1;
  bool single = false;
  int running = 0;  // the running mode's kind, 0 none
  // Given to all the modes, running or not. OnGameResult passes the result on in the playing
  // phase; the row with phase 3 expects no call at all.
  int phase = kMatchPhasePlaying;
  // 0 is no match link, 1 the server's stream, 2 peer-to-peer. OnGameInit sets it back to 0, and
  // OnGameStart picks from its byte: 0 gives 1, while 1 and 7 both give 2.
  int link = 0;
  bool gameReady = true;
  bool starting = false;
  // The recorder's answer to BindMatchComm. On false, OnGameInit ends in FatalError without
  // telling the room screen or registering channels, yet the starting flag stays set.
  bool bindOk = true;
};

// The flags a case ends with (-1: the link mode is not checked).
struct After {
  int link = -1;
  // All of these are compared in every row, so a row that leaves them out claims the message set
  // none of them. The repeated set-up has to name starting = 1 because it begins with that flag.
  uint8_t starting = 0, started = 0, kicked = 0, exited = 0, memberLeft = 0;
  int32_t leftIndex = 0;
};

// calls is the complete log in order; an empty list means that no screen and no match target was
// called.
struct Case {
  const char* name;
  Before before;
  std::function<void(CRoomHandlers&)> message;
  std::vector<std::string> calls;
  After after = {};
};

// The log shows a byte view by its length (bytes+3) and a result by its size (12), so the contents
// don't matter to the rows. The view points into kBytes, which must live as long as it does.
const uint8_t kBytes[3] = {1, 2, 3};
const CNetBytes kView{kBytes, 3};
const uint8_t kResult[12] = {};

SBrelRoomInfo RoomInfo() {
  SBrelRoomInfo info;
  info.name[0] = u'R';
  info.name[1] = u'1';
  return info;
}

MOGGameChannelInfo g_channels;
MOGLobbyWaitRoomPageInfo g_page;

std::vector<Case> Cases() {
  using H = CRoomHandlers;
  // Static because the rows outlive this call: their lambdas keep the pointer and run later, when
  // the tests execute. A local object would be gone by then.
  static const SBrelRoomInfo kInfo = RoomInfo();
  const SBrelRoomInfo* info = &kInfo;
  // Starting states shared by several rows; gui keeps the defaults. A row that needs another mix
  // builds its own with a lambda called on the spot.
  Before gui, noGui, practice, noGuiSingle, guiSingle;
  noGui.gui = false;
  practice.kind = 2;
  noGuiSingle.gui = false;
  noGuiSingle.single = true;
  guiSingle.single = true;
  Before notReady;
  notReady.gameReady = false;
  // Rows for one message differ in their starting state. For OnRoomKickOut(8) with mode 1 running
  // and link mode 2, the room calls come first, then Mode1.OnKickedOut and last StopMatchComm;
  // with link mode 1 the manager is not stopped, and with kind 4 the room screen is left out.
  // OnRoomExitOK tells the room screen at once while the GUI is active, but through DeferKickOut
  // during a normal match.
  return {
      // ---- Lobby ----
      {"ChannelListToLobbyThenLogon", gui, [](H& h) { h.OnChannelInfoUpdateOK(&g_channels); },
       {"Lobby.OnMSG_LobbyList(\"set\")", "Logon.OnMSG_ChannelInfoUpdateOK()"}},
      {"ChannelListBeforeGameReadyDropped", notReady, [](H& h) { h.OnChannelInfoUpdateOK(&g_channels); }, {}},
      {"LobbyEnterOK", noGui, [](H& h) { h.OnLobbyEnterOK(); }, {"Lobby.OnMSG_JoinLobbyOK()"}},
      {"LobbyEnterFailed", noGui, [](H& h) { h.OnLobbyEnterFailed(4); }, {"Lobby.OnMSG_JoinLobbyFailed(4)"}},
      {"LobbyExit", gui, [](H& h) { h.OnLobbyExitOK(); }, {"Lobby.OnMSG_LeaveLobby()"}},
      {"StarRate", gui, [](H& h) { h.OnLobbyStarRateUpdate(3, 900); }, {"Lobby.SetChannelValue(3,900)"}},
      {"EventRoomData", gui, [](H& h) { h.OnLobbyEventRoomData(3, kView); }, {"Lobby.SetChannelStatus(3,bytes+3)"}},
      {"EventLobbyInfo", gui, [](H& h) { h.OnLobbyEventLobbyInfo(5, kView); },
       {"Lobby.OnMSG_LobbyEventLobbyInfo(5,bytes+3)"}},
      {"EventRule", gui, [](H& h) { h.OnLobbyEventEventRule(5, kView); },
       {"Lobby.OnMSG_LobbyEventEventRule(5,bytes+3)"}},
      {"JoinRule", gui, [](H& h) { h.OnLobbyEventJoinRule(5, kView); },
       {"Lobby.OnMSG_LobbyEventJoinRule(5,bytes+3)"}},

      // ---- Room list ----
      {"RoomPage", noGui, [](H& h) { h.OnRoomPage(&g_page); }, {"Roomlist.OnMSG_RoomPage(\"set\")"}},
      {"JoinFailedGuiOnly", gui, [](H& h) { h.OnRoomJoinFailed(7, 1); }, {"Roomlist.OnMSG_Room_JoinFailed(7,1)"}},
      {"JoinFailedSingleRoomOnly", noGuiSingle, [](H& h) { h.OnRoomJoinFailed(7, 1); },
       {"Single.OnMSG_Room_JoinFailed(7,1)"}},
      {"JoinFailedBoth", guiSingle, [](H& h) { h.OnRoomJoinFailed(7, 1); },
       {"Roomlist.OnMSG_Room_JoinFailed(7,1)", "Single.OnMSG_Room_JoinFailed(7,1)"}},
      {"JoinFailedNobody", noGui, [](H& h) { h.OnRoomJoinFailed(7, 1); }, {}},
      {"InviteInGui", gui, [](H& h) { h.OnRoomInvite(1, 2, u"Ann", 3, 4, kView, 5); },
       {"Gui.AddInvite(1,2,\"Ann\",3,4,bytes+3,5)"}},
      {"InviteOutsideGuiDropped", noGui, [](H& h) { h.OnRoomInvite(1, 2, u"Ann", 3, 4, kView, 5); }, {}},
      {"SelfJoinGui", gui, [](H& h) { h.OnGameRoomSelfJoinOK(12); }, {"Roomlist.OnMSG_AddRoomOK(12)"}},
      {"SelfJoinSingleRoom", noGuiSingle, [](H& h) { h.OnGameRoomSelfJoinOK(12); },
       {"Single.OnGameRoomSelfJoinOK(12)"}},

      // ---- Room ----
      {"RoomInfoGuiAndSingle", guiSingle, [info](H& h) { h.OnRoomInfo(info); },
       {"Room.OnMSG_RoomInfo(\"R1\")", "Single.OnMSG_Room_DataInfo(\"R1\")"}},
      {"RoomInfoOutsideGuiNoSingle", noGui, [info](H& h) { h.OnRoomInfo(info); }, {}},
      {"RoomName", noGui, [](H& h) { h.OnRoomNameUpdate(9, u"Pitch"); }, {"Room.OnMSG_RoomNameUpdate(9,\"Pitch\")"}},
      {"RoomPassword", noGui, [](H& h) { h.OnRoomPasswordUpdate(9, 1); }, {"Room.OnMSG_RoomPasswordUpdate(9,1)"}},
      {"RoomData", gui, [](H& h) { h.OnRoomDataUpdate(9, kView); }, {"Room.OnMSG_SlotChange(9,bytes+3)"}},
      {"UserLimit", gui, [](H& h) { h.OnRoomUserLimitUpdate(9, 4); }, {"Room.OnMSG_RoomUserLimitUpdate(9,4)"}},
      {"SeatNormalMatch", gui, [](H& h) { h.OnRoomSeatChanged(2); }, {"Room.OnRoomPositionChanged(2)"}},
      {"SeatPracticeDropped", practice, [](H& h) { h.OnRoomSeatChanged(2); }, {}},
      {"MemberJoinNormal", gui, [](H& h) { h.OnGamePlayerAfterJoinRoom(3); }, {"Room.OnRoomMemberJoin(3)"}},
      {"MemberJoinPracticeSingle",
       [] { Before b; b.kind = 2; b.single = true; return b; }(),
       [](H& h) { h.OnGamePlayerAfterJoinRoom(0); }, {"Single.OnGamePlayerAfterJoinRoom(0)"}},
      {"MemberUpdate", practice, [](H& h) { h.OnRoomMemberUpdate(3); }, {"Room.OnRoomMemberUpdate(3)"}},
      {"Captain", practice, [](H& h) { h.OnCaptainChanged(1); }, {"Room.OnCaptainChanged(1)"}},
      {"AiInfo", gui, [](H& h) { h.OnAIInfo(2, 6, kView); }, {"Room.OnAIInfo(2,6,bytes+3)"}},
      {"AiJoin", gui, [](H& h) { h.OnAIJoin(kView); }, {"Room.OnAIJoin(bytes+3)"}},
      {"AiUpdate", gui, [](H& h) { h.OnAIUpdate(kView); }, {"Room.OnAIUpdate(bytes+3)"}},
      {"AiLeft", gui, [](H& h) { h.OnAILeft(40); }, {"Room.OnAILeft(40)"}},
      {"AiOperFail", gui, [](H& h) { h.OnAIOperFail(1, 9); }, {"Room.OnAIOperError(1,9)"}},

      // ---- Room left ----
      {"ExitInGui", gui, [](H& h) { h.OnRoomExitOK(5); }, {"Room.OnMSG_Room_KickOut(5)"}, {.exited = 1}},
      {"ExitDuringNormalMatchDeferred", noGui, [](H& h) { h.OnRoomExitOK(5); }, {"Room.DeferKickOut(5)"},
       {.exited = 1}},
      {"ExitSingleRoom",
       [] { Before b; b.gui = false; b.kind = 3; b.single = true; return b; }(),
       [](H& h) { h.OnRoomExitOK(5); }, {"Single.OnMSG_Room_ExitOK(5)"}, {.exited = 1}},
      {"ExitInGuiSkipsSingleRoom", guiSingle, [](H& h) { h.OnRoomExitOK(5); }, {"Room.OnMSG_Room_KickOut(5)"},
       {.exited = 1}},

      // ---- Kick-out ----
      {"KickOutInRoom", gui, [](H& h) { h.OnRoomKickOut(8); },
       {"Room.OnMSG_Room_KickOut(8)", "Room.DeferKickOut(8)"}, {.kicked = 1}},
      {"KickOutPeerMatchEndsGameThenStops",
       [] { Before b; b.gui = false; b.running = 1; b.link = 2; return b; }(),
       [](H& h) { h.OnRoomKickOut(8); },
       {"Room.OnMSG_Room_KickOut(8)", "Room.DeferKickOut(8)", "Mode1.OnKickedOut()", "Match.StopMatchComm()"},
       {.link = 2, .kicked = 1}},
      {"KickOutServerMatchKeepsManager",
       [] { Before b; b.gui = false; b.running = 1; b.link = 1; return b; }(),
       [](H& h) { h.OnRoomKickOut(8); },
       {"Room.OnMSG_Room_KickOut(8)", "Room.DeferKickOut(8)", "Mode1.OnKickedOut()"}, {.link = 1, .kicked = 1}},
      {"KickOutQuestMode",
       [] { Before b; b.gui = false; b.kind = 4; b.running = 4; b.link = 1; return b; }(),
       [](H& h) { h.OnRoomKickOut(8); }, {"Mode4.OnKickedOut()"}, {.link = 1, .kicked = 1}},

      // ---- Member left ----
      {"MemberLeftNormalMatchEndsGame",
       [] { Before b; b.gui = false; b.running = 1; b.link = 1; return b; }(),
       [](H& h) { h.OnRoomMemberLeft(4); }, {"Room.OnRoomMemberLeft(4)", "Mode1.OnMemberLeft(4)"},
       {.link = 1, .memberLeft = 1, .leftIndex = 4}},
      {"MemberLeftPracticeOnlyRecorded",
       [] { Before b; b.gui = false; b.kind = 2; b.running = 2; b.link = 1; return b; }(),
       [](H& h) { h.OnRoomMemberLeft(4); }, {}, {.link = 1, .memberLeft = 1, .leftIndex = 4}},
      {"MemberLeftInRoom", gui, [](H& h) { h.OnRoomMemberLeft(2); }, {"Room.OnRoomMemberLeft(2)"},
       {.memberLeft = 1, .leftIndex = 2}},

      // ---- Match set-up ----
      {"GameInitNormalMatch", [] { Before b; b.link = 2; return b; }(), [](H& h) { h.OnGameInit(31); },
       {"Match.BindMatchComm()", "Room.OnMSG_GameStart(31)", "Match.RegisterChannels()"},
       {.link = 0, .starting = 1}},
      {"GameInitPracticeOnePlayer",
       [] { Before b; b.gui = false; b.kind = 2; b.single = true; return b; }(),
       [](H& h) { h.OnGameInit(31); },
       {"Match.BindMatchComm()", "Match.SetMatchPlayers(1,\"null\")", "Match.RegisterChannels()",
        "Single.OnGameInit(31)"},
       {.link = 0, .starting = 1}},
      {"GameInitRepeatedDoesNothing", [] { Before b; b.starting = true; b.link = 1; return b; }(),
       [](H& h) { h.OnGameInit(31); }, {}, {.link = 1, .starting = 1}},
      {"GameInitBindFailureIsFatal", [] { Before b; b.bindOk = false; return b; }(),
       [](H& h) { h.OnGameInit(31); }, {"Match.BindMatchComm()", "Match.FatalError(110,111,-1)"},
       {.link = 0, .starting = 1}},

      // ---- Match start ----
      {"GameStartServerStream", noGui, [](H& h) { h.OnGameStart(0); },
       {"Match.SetWindowTitle(\"Vora 1.2.3.4\")", "Loading.AdvanceTwoSteps()"}, {.link = 1, .started = 1}},
      {"GameStartPeerToPeer", noGui, [](H& h) { h.OnGameStart(1); },
       {"Match.SetWindowTitle(\"Vora 1.2.3.4.\")", "Loading.AdvanceTwoSteps()"}, {.link = 2, .started = 1}},
      {"GameStartAnyNonZeroByteIsPeer", noGui, [](H& h) { h.OnGameStart(7); },
       {"Match.SetWindowTitle(\"Vora 1.2.3.4.\")", "Loading.AdvanceTwoSteps()"}, {.link = 2, .started = 1}},
      {"PlayerLoaded", noGui, [](H& h) { h.OnGamePlayerLoaded(3); }, {"Loading.SetPlayerLoaded(3)"}},

      // ---- Match result ----
      {"ResultPeerStopsAndApplies",
       [] { Before b; b.gui = false; b.running = 1; b.link = 2; return b; }(),
       [](H& h) { h.OnGameResult(kResult, sizeof kResult); },
       {"Match.StopMatchComm()", "Mode1.OnMatchResult(12)"}, {.link = 2}},
      {"ResultServerApplies", [] { Before b; b.gui = false; b.running = 1; b.link = 1; return b; }(),
       [](H& h) { h.OnGameResult(kResult, sizeof kResult); }, {"Mode1.OnMatchResult(12)"}, {.link = 1}},
      {"ResultOutsidePhase4Dropped",
       [] { Before b; b.gui = false; b.running = 1; b.phase = 3; b.link = 1; return b; }(),
       [](H& h) { h.OnGameResult(kResult, sizeof kResult); }, {}, {.link = 1}},
      {"ResultNoRunningModeStillStops", [] { Before b; b.link = 2; return b; }(),
       [](H& h) { h.OnGameResult(kResult, sizeof kResult); }, {"Match.StopMatchComm()"}, {.link = 2}},
      {"ResultWithoutMatchLinkIgnored", [] { Before b; b.running = 1; return b; }(),
       [](H& h) { h.OnGameResult(kResult, sizeof kResult); }, {}, {.link = 0}},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct instead of the row's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RoomHandlersTable : public ::testing::TestWithParam<Case> {};

TEST_P(RoomHandlersTable, CallsAndState) {
  const Case& c = GetParam();
  Fixture f;
  // The whole state has to be in place before the message is sent, since the handlers read it
  // through their pointers during the call.
  f.screens.guiActive = c.before.gui;
  f.screens.modeKind = c.before.kind;
  f.screens.singleBusy = c.before.single;
  // running counts kinds from 1 and modeRunning is indexed from 0, so kind 4 sets entry 3. The
  // check keeps 0, no running mode, from becoming index -1.
  if (c.before.running) f.screens.modeRunning[c.before.running - 1] = true;
  for (auto& m : f.screens.modes) m.phase = c.before.phase;
  f.linkMode = c.before.link;
  f.flags.m_bGameReady = c.before.gameReady ? 1 : 0;
  f.room.m_bGameStarting = c.before.starting ? 1 : 0;
  f.match.bindResult = c.before.bindOk;

  c.message(f.h);

  EXPECT_EQ(f.log.lines, c.calls);
  // A row without a link mode is compared as well: the message must leave the mode it started
  // with. RoomPage starts at 0 and must end at 0.
  if (c.after.link >= 0) {
    EXPECT_EQ(f.linkMode, c.after.link);
  } else {
    EXPECT_EQ(f.linkMode, c.before.link);
  }
  EXPECT_EQ(f.room.m_bGameStarting, c.after.starting);
  EXPECT_EQ(f.room.m_bMatchStarted, c.after.started);
  EXPECT_EQ(f.room.m_bKickedOut, c.after.kicked);
  EXPECT_EQ(f.room.m_bRoomExited, c.after.exited);
  EXPECT_EQ(f.room.m_bMemberLeft, c.after.memberLeft);
  EXPECT_EQ(f.room.m_nLeftMemberIndex, c.after.leftIndex);
}

// GoogleTest needs test names that are unique and made of letters, digits and underscores, so row
// names must be too. One row can then be run as Rows/RoomHandlersTable.CallsAndState/RoomPage.
INSTANTIATE_TEST_SUITE_P(Rows, RoomHandlersTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// No screens yet (before the GUI exists): nothing is called, flags still move.
TEST(RoomHandlers, WithoutScreensOnlyFlagsChange) {
  CGameCallLog log;
  CRecordingMatchStartTargets match{log};
  SGameClientFlags flags;
  flags.m_bGameReady = 1;
  SRoomClientFlags room;
  int link = 0;
  // The frame index and the screens are null, the match targets are not. So OnGameStart still logs
  // the window title, but not Loading.AdvanceTwoSteps, which goes to a screen.
  CRoomHandlers h{{&flags, &room, &link, nullptr, nullptr, &match}};
  h.OnChannelInfoUpdateOK(&g_channels);
  h.OnRoomJoinFailed(1, 1);
  h.OnRoomExitOK(1);
  h.OnRoomKickOut(1);
  h.OnRoomMemberLeft(3);
  h.OnGameStart(1);
  EXPECT_EQ(room.m_bRoomExited, 1);
  EXPECT_EQ(room.m_bKickedOut, 1);
  EXPECT_EQ(room.m_nLeftMemberIndex, 3);
  EXPECT_EQ(room.m_bMatchStarted, 1);
  EXPECT_EQ(link, 2);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Match.SetWindowTitle(\"Vora 1.2.3.4.\")"}));
}

// A repeated set-up waits for a screen to clear the guard; then it binds again.
TEST(RoomHandlers, SetUpGuardClearedByScreen) {
  Fixture f;
  f.h.OnGameInit(1);
  // Moves the link mode to 2, so a second set-up that did run would show itself by setting it back
  // to 0.
  f.h.OnGameStart(1);
  f.log.Clear();
  f.h.OnGameInit(2);
  EXPECT_TRUE(f.log.lines.empty());
  EXPECT_EQ(f.linkMode, 2);
  f.room.m_bGameStarting = 0;  // the room screen, when the next match begins
  f.h.OnGameInit(3);
  EXPECT_EQ(f.linkMode, 0);
  ASSERT_FALSE(f.log.lines.empty());
  EXPECT_EQ(f.log.lines.front(), "Match.BindMatchComm()");
}

// The kick-out's console lines: the mode kind, and the frame index only when
// a mode was running.
TEST(RoomHandlers, KickOutLogLines) {
  std::vector<std::string> lines;
  // The capture stays installed after this function and its lambda refers to the local vector, so
  // it must be removed before the test returns, or a later print would write to a destroyed
  // vector.
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  Fixture f;
  f.screens.modeKind = 3;
  f.h.OnRoomKickOut(1);
  // Entry 2 is kind 3, the mode kind set above. The first kick-out prints one line; this one
  // prints two, the second with the fixture's frame index 77.
  f.screens.modeRunning[2] = true;
  f.h.OnRoomKickOut(1);
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"SYSTEMINFO.m_ModeType =3\n", "SYSTEMINFO.m_ModeType =3\n",
                                             "FrameIndex:77 GameMode IsActive~~~~~~~~~~~~~~~~~~~\n"}));
}

// ---- The match-start sequence by link mode ----

struct Slots : IRoomSlotSource {
  RoomSlotInfo bySlot[6], bySeat[6];
  const RoomSlotInfo* GetRoomSlot(int slot) const override { return slot >= 0 && slot < 6 ? &bySlot[slot] : nullptr; }
  const RoomSlotInfo* GetRoomSlotBySeat(int seat) const override {
    return seat >= 0 && seat < 6 ? &bySeat[seat] : nullptr;
  }
  void Put(RoomSlotInfo (&a)[6], int i, uint32_t id) {
    a[i].occupied = 1;
    a[i].playerId = id;
  }
};

// Set-up, start, the room screen's players, the mode's entry and scene link,
// then the match's end, as a server-paced match (link mode 1) runs them.
TEST(RoomHandlersMatchStart, ServerStreamSequence) {
  Fixture f;
  Slots slots;
  // Seat 2 stays empty, and the expected player list keeps the gap as -1 instead of closing up.
  slots.Put(slots.bySeat, 0, 100);
  slots.Put(slots.bySeat, 1, 101);
  slots.Put(slots.bySeat, 3, 103);
  f.h.OnGameInit(5);
  // The rule category sits above the low twelve bits: 0x1003 >> 12 is 1, not 6, so the ids come in
  // seat order. The count 2 is passed on as given, although three seats are filled.
  f.h.SetMatchPlayersFromRoom(slots, 0x1003, 2);
  f.h.OnGameStart(0);
  // From here the client is in the match: the GUI is off and mode 1 runs, so the result goes to
  // Mode1.
  f.screens.guiActive = false;
  f.screens.modeRunning[0] = true;
  f.h.EnterMatchLink();
  // Entry and scene link act on the link mode, so OnGameStart has to come before them. In mode 1
  // they leave just the frame rate calls (control 0, target 30); the manager is neither started
  // here nor stopped by the result below.
  f.h.LinkMatchScene(0x1003, false);
  f.h.OnGamePlayerLoaded(1);
  f.h.OnGameResult(kResult, sizeof kResult);
  f.h.ExitMatchLink();
  EXPECT_EQ(f.log.lines, (std::vector<std::string>{
                             "Match.BindMatchComm()",
                             "Room.OnMSG_GameStart(5)",
                             "Match.RegisterChannels()",
                             "Match.SetMatchPlayers(2,\"[100 101 -1 103 -1 -1]\")",
                             "Match.SetWindowTitle(\"Vora 1.2.3.4\")",
                             "Loading.AdvanceTwoSteps()",
                             "Match.SetFrameRateControl(0)",
                             "Match.SetRenderRateTarget(30)",
                             "Loading.SetPlayerLoaded(1)",
                             "Mode1.OnMatchResult(12)",
                         }));
  EXPECT_EQ(f.linkMode, 1);
  EXPECT_EQ(f.room.m_bMatchStarted, 1);
}

// The same for a peer-to-peer match (link mode 2): the manager is started
// with the rule category and frame parameter 12, stopped by the result and
// asked to finish when the match is left. Rule category 6 takes the players
// in slot order.
TEST(RoomHandlersMatchStart, PeerToPeerSequence) {
  Fixture f;
  Slots slots;
  slots.Put(slots.bySlot, 0, 200);
  slots.Put(slots.bySlot, 2, 202);
  slots.Put(slots.bySeat, 5, 999);  // seats are not used in category 6
  f.h.OnGameInit(6);
  f.h.SetMatchPlayersFromRoom(slots, 0x6001, 1);
  f.h.OnGameStart(1);
  f.screens.guiActive = false;
  f.screens.modeRunning[0] = true;
  f.h.EnterMatchLink();
  // 0x6001 >> 12 gives the 6 handed to StartMatchComm. The frame parameter is set after the start.
  EXPECT_EQ(f.h.LinkMatchScene(0x6001, false), 0);
  // The manager stops first, and only then does the mode get the result. The link mode stays 2, so
  // ExitMatchLink still asks for the finish afterwards.
  f.h.OnGameResult(kResult, sizeof kResult);
  f.h.ExitMatchLink();
  EXPECT_EQ(f.log.lines, (std::vector<std::string>{
                             "Match.BindMatchComm()",
                             "Room.OnMSG_GameStart(6)",
                             "Match.RegisterChannels()",
                             "Match.SetMatchPlayers(1,\"[200 -1 202 -1 -1 -1]\")",
                             "Match.SetWindowTitle(\"Vora 1.2.3.4.\")",
                             "Loading.AdvanceTwoSteps()",
                             "Match.SetFrameRateControl(1)",
                             "Match.SetRenderRateTarget(28)",
                             "Match.StartMatchComm(6,0)",
                             "Match.SetMatchFrameParam(12)",
                             "Match.StopMatchComm()",
                             "Mode1.OnMatchResult(12)",
                             "Match.RequestMatchFinish()",
                         }));
  EXPECT_EQ(f.linkMode, 2);
}

TEST(RoomHandlersMatchStart, PlaybackAndNoLinkStartNothing) {
  Fixture f;
  f.linkMode = 2;
  // Playback outweighs link mode 2: with true as the second argument the manager is not started.
  f.h.LinkMatchScene(0x6001, true);  // replay playback
  f.linkMode = 0;
  f.h.LinkMatchScene(0x6001, false);
  f.h.ExitMatchLink();
  f.h.EnterMatchLink();
  // Without a link the frame rate control is set to off, and no render rate, start or finish
  // request is expected.
  EXPECT_EQ(f.log.lines, (std::vector<std::string>{"Match.SetFrameRateControl(0)"}));
}

TEST(RoomHandlersTitle, FormatsOnlyTheExpectedArguments) {
  const unsigned v[4] = {2, 0, 15, 301};
  struct Row {
    std::u16string format, suffix, expected;
  };
  // A format is used only if it holds four %d and then one %s, with %% allowed as plain text.
  // Other conversions would read arguments that were not passed.
  const Row rows[] = {
      {u"Vora %d.%d.%d.%d%s", u".", u"Vora 2.0.15.301."},
      {u"Vora %d.%d.%d.%d%s", u"", u"Vora 2.0.15.301"},
      {u"Yard %d-%d-%d-%d%s 100%%", u"", u"Yard 2-0-15-301 100%"},
      // Any other conversion or count falls back to the built-in text.
      {u"Vora %s %d.%d.%d.%d", u".", u"Vora 2.0.15.301."},
      {u"Vora %d.%d.%d%s", u"", u"Vora 2.0.15.301"},
      {u"Vora %d.%d.%d.%d%s%n", u"", u"Vora 2.0.15.301"},
      {u"Vora %d.%d.%d.%d%s%", u"", u"Vora 2.0.15.301"},
      {u"", u".", u"Vora 2.0.15.301."},
  };
  for (const Row& r : rows) EXPECT_EQ(CRoomHandlers::FormatTitle(r.format, v, r.suffix), r.expected);
  // A long table text is cut to the 100-character buffer.
  const std::u16string longFormat = std::u16string(150, u'x') + u"%d%d%d%d%s";
  // The full text would have 157 characters, 150 of x and the 7 digits of 2, 0, 15 and 301. One
  // place of the buffer goes to the terminating zero, which leaves 99.
  EXPECT_EQ(CRoomHandlers::FormatTitle(longFormat, v, u"").size(), CRoomHandlers::kTitleChars - 1);
}

TEST(RoomHandlersMatchStart, CollectPlayersEmptyAndMissingSlots) {
  struct NoSlots : IRoomSlotSource {
    const RoomSlotInfo* GetRoomSlot(int) const override { return nullptr; }
    const RoomSlotInfo* GetRoomSlotBySeat(int) const override { return nullptr; }
  } none;
  // Left without values, so -1 in all six shows that the function writes each entry itself, even
  // when the source has no slot to give.
  int32_t ids[6];
  CRoomHandlers::CollectMatchPlayers(none, 0x2000, ids);
  for (int32_t id : ids) EXPECT_EQ(id, -1);
}

// The game's targets drive a real manager through the set-up and start;
// without a host or client binding fails, so the set-up is fatal.
TEST(RoomHandlersTargets, DriveTheManager) {
  // Binding needs a host. This one answers with fixed values, its player id 200 being the first in
  // the list below, and it stands outside the inner block so that it outlives the manager.
  struct Host : IMatchCommHost {
    void SendMatchData(const uint8_t*, uint32_t, int) override {}
    void SendMatchDataTo(uint32_t, const uint8_t*, uint32_t) override {}
    void OnSceneUpdate() override {}
    uint32_t GetLocalPlayerId() override { return 200; }
    uint32_t GetLocalIndex(uint32_t) override { return 0; }
  } host;
  {
    CMatchComm comm;
    comm.SetManualTick(true);
    CGameMatchStartTargets unbound(nullptr, &comm);
    CGameMatchStartTargets targets(nullptr, &comm, &host);
    const int32_t ids[6] = {200, 201, -1, -1, -1, -1};
    // Both targets share comm, so the one without a host must be tried first, while nothing has
    // bound the manager yet.
    EXPECT_EQ(unbound.SetMatchPlayers(2, ids), CMatchComm::kNotBound);
    EXPECT_FALSE(unbound.BindMatchComm());
    ASSERT_TRUE(targets.BindMatchComm());
    EXPECT_EQ(comm.GetState(), CMatchComm::kBound);
    EXPECT_EQ(targets.SetMatchPlayers(2, ids), 0);
    EXPECT_EQ(comm.GetState(), CMatchComm::kPlayersSet);
    EXPECT_EQ(comm.PlayerId(1), 201);
    targets.RegisterChannels();  // no game system: nothing to register
    targets.SetFrameRateControl(true);
    targets.SetRenderRateTarget(28.0f);
    EXPECT_EQ(targets.StartMatchComm(1, 0), 0);
    EXPECT_EQ(comm.GetState(), CMatchComm::kStarted);
    targets.SetMatchFrameParam(12);
    targets.StopMatchComm();
    EXPECT_EQ(comm.GetState(), CMatchComm::kStopped);
  }
  // comm ends with the block above; clearing the global keeps later tests from reaching a
  // destroyed manager.
  g_pMatchComm = nullptr;
}

}  // namespace

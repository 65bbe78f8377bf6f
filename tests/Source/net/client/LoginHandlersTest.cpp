// Login and connection loss: the login dialog before the game is ready,
// the single-player room, the game modes and the GUI afterwards, and the
// disconnect latch that a new login clears.
#include <gtest/gtest.h>

#include "Source/net/client/GameScreenInterfacesRecording.h"
#include "net/client/LoginHandlers.h"

namespace {

using Lines = std::vector<std::string>;

// Members are built in declaration order: the world takes the log, and the handlers take the flags
// and the world, so those must stay above them.
class LoginHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override { h.BeginLogin(); }
  CGameCallLog log;
  CRecordingGameWorld world{log};
  SGameClientFlags flags;
  CLoginHandlers h{flags, &world};
};

// An accepted login is reported as status -1 with progress -1, and queue positions then pass
// through as progress. Only the error ends the attempt, as status -2 with its code.
TEST_F(LoginHandlersTest, LoginOutcomesGoToTheDialog) {
  h.OnLoginOK();
  h.OnWaitStart(-2);
  h.OnWaitCountUpdate(5);
  EXPECT_EQ(flags.m_bLoginQueued, 1);
  EXPECT_EQ(flags.m_bLoginEnded, 0);
  h.OnLoginError(6);
  EXPECT_EQ(flags.m_bLoginEnded, 1);
  EXPECT_EQ(log.lines, (Lines{"Login.ReportLoginStatus(-1,0,0)", "Login.ReportLoginProgress(-1)",
                              "Login.ReportLoginProgress(-2)", "Login.ReportLoginProgress(5)",
                              "Login.ReportLoginStatus(-2,6,0)"}));
  h.BeginLogin();
  EXPECT_EQ(flags.m_bLoginEnded, 0);
  EXPECT_EQ(flags.m_bLoginQueued, 0);
}

TEST_F(LoginHandlersTest, OnlineTime) {
  // A time of -1 is kept as it is, not turned into frames, and neither the frames at login nor the
  // counter is touched.
  h.OnLoginOnlineTime(-1, 777);
  EXPECT_EQ(flags.m_nOnlineFrames, -1);
  EXPECT_EQ(flags.m_nOnlineFramesAtLogin, 0);
  EXPECT_EQ(flags.m_llLoginCounter, 0);
  // Seconds become frames at 30 per second: 3600 * 30 = 108000. The second argument is kept as the
  // login counter.
  h.OnLoginOnlineTime(3600, 777);
  EXPECT_EQ(flags.m_nOnlineFrames, 108000);
  EXPECT_EQ(flags.m_nOnlineFramesAtLogin, 108000);
  EXPECT_EQ(flags.m_llLoginCounter, 777);
  // Seconds whose frames a 32-bit count cannot hold keep its limits
  // instead of overflowing; the last exact value stays exact.
  const struct {
    int32_t seconds;
    // 71582788 * 30 = 2147483640 still fits. One second more would give 2147483670, above
    // INT32_MAX, so the limit is stored.
    int32_t frames;
  } cases[] = {{71582788, 2147483640}, {71582789, INT32_MAX}, {INT32_MAX, INT32_MAX},
               {-71582788, -2147483640}, {INT32_MIN, INT32_MIN}};
  for (const auto& c : cases) {
    h.OnLoginOnlineTime(c.seconds, 1);
    EXPECT_EQ(flags.m_nOnlineFrames, c.frames) << c.seconds;
    EXPECT_EQ(flags.m_nOnlineFramesAtLogin, c.frames) << c.seconds;
  }
}

TEST_F(LoginHandlersTest, LossDuringTheLoginPhaseEndsTheAttempt) {
  h.OnConnectionClosed();
  EXPECT_EQ(flags.m_bLoginEnded, 1);
  EXPECT_EQ(flags.m_bDisconnected, 1);
  h.OnConnectionError();  // not latched
  // A failed connect is reported although the latch is already set, and it passes its error code
  // on as the third value.
  h.OnConnectFailed(10055);
  EXPECT_EQ(log.lines, (Lines{"Login.ReportLoginStatus(-2,-3,0)", "Login.ReportLoginStatus(-2,-1,0)",
                              "Login.ReportLoginStatus(-2,-2,10055)"}));

  // A new login clears the latch: its own loss is reported again.
  log.Clear();
  // The closed connection above set the latch, so this loss stays silent until BeginLogin.
  h.OnConnectionMsgError();
  EXPECT_TRUE(log.lines.empty());
  h.BeginLogin();
  h.OnConnectionMsgError();
  EXPECT_EQ(log.lines, (Lines{"Login.ReportLoginStatus(-2,-4,0)"}));
  EXPECT_EQ(flags.m_nDisconnectKind, 1);
}

TEST_F(LoginHandlersTest, LossDuringTheGameTellsTheModeOnce) {
  // With the game ready, a loss goes to the single room and the running mode instead of the login
  // dialog.
  flags.m_bGameReady = 1;
  world.guiActive = false;
  world.modeKind = kModePractice;
  world.running = {kModePractice};
  world.singleRoomBusy = true;
  h.OnConnectionClosed();
  // The second closure aborts the busy single room again, but the latch keeps the mode from being
  // told twice.
  h.OnConnectionClosed();
  EXPECT_EQ(log.lines, (Lines{"SingleRoom.Abort()", "Practice.OnDisconnected(0)", "SingleRoom.Abort()"}));
  EXPECT_EQ(flags.m_bDisconnected, 1);
  EXPECT_EQ(flags.m_nDisconnectKind, 0);
  EXPECT_EQ(flags.m_bLoginEnded, 0);
}

TEST_F(LoginHandlersTest, MessageErrorTellsOnlyTheMatchOrTheMission) {
  flags.m_bGameReady = 1;
  world.modeKind = kModeQuest;
  world.running = {kModeQuest};
  h.OnConnectionMsgError();
  // Quest is not told about a message error, yet the latch and the kind are still set.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(flags.m_bDisconnected, 1);
  EXPECT_EQ(flags.m_nDisconnectKind, 1);

  // Without this the latch from the first error would swallow the second one.
  h.BeginLogin();
  world.running = {kModeMission};
  h.OnConnectionMsgError();
  EXPECT_EQ(log.lines, (Lines{"Mission.OnDisconnected(1)"}));
}

TEST_F(LoginHandlersTest, GameMasterKick) {
  flags.m_bGameReady = 1;
  world.guiActive = true;
  h.OnGmKick();
  h.OnGmKick();  // latched
  EXPECT_EQ(log.lines, (Lines{"Gui.ShowSystemMessage(\"gm Kick\")"}));

  log.Clear();
  h.BeginLogin();
  world.guiActive = false;
  // With the GUI inactive and the loading screen open, a kick tells nobody, not even the running
  // match.
  world.loadingOpen = true;
  world.running = {kModeNormal};
  h.OnGmKick();
  EXPECT_TRUE(log.lines.empty());

  h.BeginLogin();
  world.loadingOpen = false;
  h.OnGmKick();
  EXPECT_EQ(log.lines, (Lines{"Match.OnDisconnected(0)"}));
  // A kick latches the closed connection that follows it.
  log.Clear();
  h.OnConnectionClosed();
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(LoginHandlersTest, GamePhaseSocketAndConnectErrors) {
  flags.m_bGameReady = 1;
  // The first code is shown inside its text, while the other two select texts of their own. None
  // of these calls sets a latch that silences the next, so four lines appear.
  h.OnConnectFailed(10061);
  h.OnConnectFailed(10093);
  h.OnConnectFailed(10014);
  h.OnConnectionError();
  EXPECT_EQ(log.lines, (Lines{"Gui.ShowSystemMessageFormatted(217,10061)", "Gui.ShowSystemMessageW(219)",
                              "Gui.ShowSystemMessageW(229)", "Gui.ShowSystemMessageW(212)"}));
  EXPECT_EQ(flags.m_bLoginEnded, 0);
}

}  // namespace

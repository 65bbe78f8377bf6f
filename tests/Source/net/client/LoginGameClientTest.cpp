// The game client's login-phase handlers: every outcome reaches the open
// wait dialog, and a failure ends the attempt, however often it happens.
#include <gtest/gtest.h>

#include "Engine/app/BrelOutput.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "system/LoginDialog.h"

namespace {

int Nothing(void*) { return 0; }

TEST(LoginGameClient, EveryLoginPhaseFailureEndsTheWaitDialog) {
  BREL_SetMessageBoxCapture([](const BrelMessageBoxRecord&) { return 1; });
  InstallGameClientScreens();
  CGameClient client;
  StartupRecord record;
  record.m_pfnPoll = &Nothing;
  using Failure = void (*)(CGameClient&);
  const Failure failures[] = {
      [](CGameClient& c) { c.OnConnectionClosed(); },   // twice: a lost connection is never latched
      [](CGameClient& c) { c.OnConnectionClosed(); },   // before the game runs
      [](CGameClient& c) { c.OnConnectionMsgError(); },
      [](CGameClient& c) { c.OnConnectionError(); },
      [](CGameClient& c) { c.OnLoginError(6); },
      [](CGameClient& c) { c.OnConnectFailed(10050); },
  };
  for (Failure fail : failures) {
    client.m_bLoginEnded = 0;
    CLoginWaitDlg wait(record);
    wait.OnInitDialog();
    fail(client);
    EXPECT_TRUE(wait.Ended());
    EXPECT_EQ(wait.Result(), kDialogCancel);
    EXPECT_EQ(client.m_bLoginEnded, 1);
  }
  EXPECT_TRUE(LoginSocketErrorPending());
  EXPECT_EQ(LoginSocketErrorCode(), 10050);
  ClearLoginSocketError();
  // Accepted, and queued with its position.
  CLoginWaitDlg wait(record);
  wait.OnInitDialog();
  client.OnMSG_BREL_F2C_WAITSTART(4);
  EXPECT_EQ(client.m_bLoginQueued, 1);
  EXPECT_FALSE(wait.Ended());
  client.OnMSG_BREL_F2C_LOGINOK();
  EXPECT_EQ(wait.Result(), kDialogOk);
  BREL_SetMessageBoxCapture(nullptr);
}

}  // namespace

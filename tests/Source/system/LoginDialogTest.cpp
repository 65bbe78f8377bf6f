// The login dialog's logic over its control model: server.cfg, the
// command-line switches, the remembered settings, validation, the login
// request's outcomes, the wait dialog's reports and the scripted front end.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Platform/SettingsStore.h"
#include "Platform/TextConvert.h"
#include "Source/system/TempInstall.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameApp.h"
#include "system/LoginDialog.h"

namespace {

// The login request a test installs; while it is empty, FakeRequest answers 0. The lambdas put
// here often capture a test's locals by reference, so one must not outlive its test: SetUp and
// TearDown both clear it.
std::function<int(const char16_t*, const char16_t*, const char*, int)> g_request;
// Callback counters shared by the whole file. SetUp zeroes them once per test, so a test that
// loops over cases and checks a count has to zero it again itself.
int g_polls = 0, g_idles = 0, g_resets = 0;

// A free function has no state of its own, so it reaches the test's lambda through g_request. The
// third text and the user pointer are dropped because no test looks at them.
int FakeRequest(const char16_t* account, const char16_t* password, const char16_t*, const char* address, int port,
                void*) {
  return g_request ? g_request(account, password, address, port) : 0;
}
// The comma operator counts the call and then returns 0. Since nothing is reported from here, a
// wait dialog polling this function waits until something else ends it.
int FakePoll(void*) { return ++g_polls, 0; }
int FakeIdle(void*) { return ++g_idles, 0; }
int FakeReset(void*) { return ++g_resets, 0; }

std::string U8(const std::u16string& s) { return yb::Utf16ToUtf8(s); }

// Each group is a navigate url, then lines of name, address and port, closed by an "end" line. The
// servers differ in address and port, so a test can tell from the request which one was chosen.
constexpr const char* kTwoGroups =
    "http://127.0.0.1/news\n"
    "Alpha 10.0.0.1 7000\nBeta 10.0.0.2 7001\nend 0.0.0.0 0\n"
    "http://127.0.0.1/internal\n"
    "Inside 10.1.0.1 8000\nend 0.0.0.0 0\n";
// The first group is complete here, yet the load is still refused, because a second group that is
// named must have a server too.
constexpr const char* kTwoGroupsSecondEmpty =
    "http://127.0.0.1/news\nAlpha 10.0.0.1 7000\nend 0.0.0.0 0\nhttp://127.0.0.1/internal\nend 0.0.0.0 0\n";

// Gives every test a temporary install with a two-group server.cfg, a settings root inside it, an
// application object and a startup record wired to the fake callbacks. Message boxes land in
// capture. The tests reach the application through g_pGameApp, not through app.
class LoginDialogTest : public ::testing::Test {
 protected:
  // The settings root has to move into the install before any dialog opens, since opening restores
  // settings and a submit saves them.
  void SetUp() override {
    install.AddDefaultData();
    install.Write("server.cfg", kTwoGroups);
    install.Enter();
    yb::SettingsStore::SetSettingsRoot(install.Path("config"));
    app = std::make_unique<CGameApp>();
    record.m_pfnLoginRequest = &FakeRequest;
    record.m_pfnPoll = &FakePoll;
    record.m_pfnIdle = &FakeIdle;
    record.m_pfnReset = &FakeReset;
    g_request = nullptr;
    g_polls = g_idles = g_resets = 0;
    CLoginDlg::SetScreenSize(1600, 1200);
  }
  // Runs after the test body, whose local clock and captured variables are already gone, so the
  // globals that pointed at them are dropped before the next test can use them.
  void TearDown() override {
    g_request = nullptr;
    yb::SettingsStore::SetSettingsRoot("");
    BREL_SetClock(nullptr);
  }
  // Box texts in the order they were shown. Comparing the whole list with one expected text also
  // proves that no second box followed.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& b : capture.boxes) out.push_back(b.text);
    return out;
  }
  // Opens a dialog over the shared record, so a second call sees what an earlier dialog wrote
  // there. The check is EXPECT because a fatal ASSERT cannot be used in a function that returns a
  // value; the dialog is returned even if it fails to initialise.
  std::unique_ptr<CLoginDlg> Open(const char* commandLine = "") {
    record.m_pszCommandLine = commandLine;
    auto d = std::make_unique<CLoginDlg>(record);
    EXPECT_TRUE(d->OnInitDialog());
    return d;
  }

  // Declared first, so it is destroyed last, after the application and the capture.
  TempInstall install;
  BoxCapture capture;
  std::unique_ptr<CGameApp> app;
  // Carries data both ways: the command line and callbacks go in, and the dialog writes back the
  // window mode and size the user chose.
  StartupRecord record;
};

TEST_F(LoginDialogTest, ServerConfigIsReadWithBoundedFields) {
  const std::string longName(64, 'n');  // one byte past the field
  // The malformed files put a 64-character text into the name, the address and the url in turn. A
  // bad server line gives the general load failure, while a bad url has a box of its own.
  struct Case {
    std::string file;
    bool ok;
    const char* box;  // nullptr: none
  } cases[] = {
      {kTwoGroups, true, nullptr},
      {"", false, "server.cfg names no server group (a navigate url, then server lines)"},
      {"http://a\nOne 1.2.3.4 5\n", true, nullptr},  // a group may end with the file
      {"http://a\nOne 1.2.3.4\n", false, "Load server configuration failed\n"},
      {"http://a\nOne 1.2.3.4 x\nend 0 0\n", false, "Load server configuration failed\n"},
      {"http://a\n" + longName + " 1.2.3.4 5\nend 0 0\n", false, "Load server configuration failed\n"},
      {"http://a\nOne " + std::string(64, '1') + " 5\nend 0 0\n", false, "Load server configuration failed\n"},
      {std::string(64, 'h') + "\nOne 1.2.3.4 5\nend 0 0\n", false, "Can't get navigate url"},
      {"http://a\nend 0.0.0.0 0\n", false, "server.cfg: the first server group has no server line (name, address, port)"},
      {"http://a\n", false, "server.cfg: the first server group has no server line (name, address, port)"},
      {kTwoGroupsSecondEmpty, false, "server.cfg: the second server group has no server line (name, address, port)"},
  };
  // Calls LoadServerConfig directly on a new dialog, so neither an earlier file's groups nor the
  // rest of the opening can affect the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    capture.boxes.clear();
    install.Write("server.cfg", c.file);
    CLoginDlg d(record);
    EXPECT_EQ(d.LoadServerConfig(), c.ok);
    if (c.box) {
      // Fatal, because the next lines index the first box.
      ASSERT_EQ(capture.boxes.size(), 1u);
      EXPECT_EQ(capture.boxes[0].text, c.box);
      EXPECT_EQ(capture.boxes[0].caption, "");
    } else {
      EXPECT_TRUE(capture.boxes.empty());
    }
  }
  // A missing file is tested through OnInitDialog instead, to show that a failed load also stops
  // the opening and leaves kDialogFailed as the result.
  install.Remove("server.cfg");
  capture.boxes.clear();
  CLoginDlg d(record);
  EXPECT_FALSE(d.OnInitDialog());
  EXPECT_EQ(d.Result(), kDialogFailed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Can't open config file"});
}

// Credentials count only when both /N and /V were read. Switch letters and group names are
// case-sensitive: "/n:a" gives no account and "/S:internal" stays on group 0. In "/S:Internal /N:a
// /X:1 /V:b" the group and account are read, the scan stops at /X, and the missing password makes
// the credentials incomplete.
TEST_F(LoginDialogTest, CommandLineSwitches) {
  struct Case {
    const char* line;
    bool credentials;
    int group;
  } cases[] = {
      {"/N:acc /V:pw", true, 0},
      {"/N:acc", false, 0},
      {"/S:Internal", false, 1},
      {"/S:internal /N:a /V:b", true, 0},
      {"/L: /N:a /V:b /S:Internal", true, 1},
      {"/Q:1 /N:a /V:b", false, 0},            // an unknown letter stops the scan
      {"/S:Internal /N:a /X:1 /V:b", false, 1},  // the group chosen before stays
      {"/N", false, 0},
      {"/n:a /V:b", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto d = Open(c.line);
    EXPECT_EQ(d->HasCommandLineCredentials(), c.credentials);
    EXPECT_EQ(d->CurrentGroup(), c.group);
    // Complete credentials lock the account edit and hide the register and forgotten-password
    // controls; half a pair leaves the form as for a normal start.
    EXPECT_EQ(d->Controls().IsEnabled(kIdAccount), !c.credentials);
    EXPECT_EQ(d->Controls().IsVisible(kIdRegister), !c.credentials);
    EXPECT_EQ(d->Controls().IsVisible(kIdForgotten), !c.credentials);
    if (!c.credentials) {
      EXPECT_EQ(d->Controls().GetText(kIdPassword), u"");
    }
  }
  auto d = Open("/N:player /V:word");
  EXPECT_EQ(d->Controls().GetText(kIdAccount), u"player");
  EXPECT_EQ(d->Controls().GetText(kIdPassword), u"word");
  // The account edit is disabled by now, so the focus starts on the resolution list instead.
  EXPECT_EQ(d->Controls().GetFocus(), kIdResolution);
  // "Internal" with a file of one group falls back to group 0.
  install.Write("server.cfg", "http://a\nOne 1.2.3.4 5\nend 0 0\n");
  EXPECT_EQ(Open("/S:Internal")->CurrentGroup(), 0);
}

TEST_F(LoginDialogTest, OpeningFillsTheServersResolutionsAndTitle) {
  // The fixture's 1600 x 1200 screen also offers index 3, so a smaller one is set to get exactly
  // three entries, whose middle is index 1.
  CLoginDlg::SetScreenSize(1280, 1024);
  auto d = Open();
  const CDialogControls& c = d->Controls();
  EXPECT_EQ(c.ItemCount(kIdResolution), 3);
  EXPECT_EQ(c.GetSelection(kIdResolution), 1);  // 1024 x 768
  EXPECT_TRUE(c.IsVisible(kIdServer1));
  EXPECT_TRUE(c.IsVisible(kIdServer1 + 1));
  // The radio buttons have consecutive ids from kIdServer1. Group 0 has two servers, so the third
  // button stays hidden.
  EXPECT_FALSE(c.IsVisible(kIdServer1 + 2));
  EXPECT_EQ(c.GetText(kIdServer1 + 1), u"Beta");
  EXPECT_TRUE(c.IsChecked(kIdServer1));
  EXPECT_EQ(c.GetText(kIdWebPage), u"http://127.0.0.1/news");
  // rfind with start position 0 can only match at the front, so this tests the prefix and leaves
  // the rest of the caption open.
  EXPECT_EQ(U8(c.caption).rfind("Vora ", 0), 0u);
  EXPECT_EQ(d->ForgottenPasswordPage(), "http://127.0.0.1/vora/forgot_password");
  // No registry key: the three boxes start unchecked.
  EXPECT_FALSE(c.IsChecked(kIdOpeningMovie));
  EXPECT_FALSE(c.IsChecked(kIdRemember));
  EXPECT_FALSE(c.IsChecked(kIdWindowed));
}

TEST_F(LoginDialogTest, RememberedSettingsRestoreAndNeverHoldThePassword) {
  {
    yb::SettingsStore key;
    ASSERT_TRUE(key.Create(CLoginDlg::kRegistryKey));
    key.SetString("ID", "");  // a key without "CG": the movie box is checked
    key.Close();
  }
  EXPECT_TRUE(Open()->Controls().IsChecked(kIdOpeningMovie));
  {
    yb::SettingsStore key;
    ASSERT_TRUE(key.Create(CLoginDlg::kRegistryKey));
    key.SetString("ID", "keeper");
    key.SetDword("Server", 7);  // not below the group's count: the first server
    key.SetDword("Window", 1);
    key.SetDword("WindowSize", 2);
    key.SetDword("CG", 0);
    key.Close();
  }
  auto d = Open();
  CDialogControls& c = d->Controls();
  EXPECT_EQ(c.GetText(kIdAccount), u"keeper");
  EXPECT_TRUE(c.IsChecked(kIdServer1));
  EXPECT_TRUE(c.IsChecked(kIdWindowed));
  EXPECT_TRUE(c.IsChecked(kIdRemember));
  EXPECT_FALSE(c.IsChecked(kIdOpeningMovie));
  EXPECT_EQ(c.GetSelection(kIdResolution), 2);
  // The restored choice must reach the record as well as the check box.
  EXPECT_EQ(record.m_bWindowed, 1);
  // A submit saves the choice; the password goes nowhere near the store.
  c.SetText(kIdPassword, u"TopSecret99");
  // The restore fell back to the first server, so the "Server=dword:1" found below can only come
  // from this submit.
  c.CheckRadio(kIdServer1 + 1);
  c.Check(kIdOpeningMovie, true);
  std::string address;
  int port = 0;
  // Copies the address into a string during the call, so the checks do not depend on the pointer
  // staying valid afterwards.
  g_request = [&](const char16_t*, const char16_t*, const char* a, int p) {
    address = a;
    port = p;
    return -1;
  };
  // The request is refused, yet the settings below are stored: saving does not depend on the
  // login's success. A returned -1 reads as wrong credentials, unlike status code -1 in the wait
  // dialog, which reads as a connect error.
  EXPECT_FALSE(d->OnLogin());
  EXPECT_EQ(address, "10.0.0.2");
  EXPECT_EQ(port, 7001);
  EXPECT_EQ(record.m_nWindowSize, 2);
  EXPECT_EQ(g_pGameApp->m_bPlayOpeningMovie, 1);
  std::ifstream f(yb::SettingsStore::FileForKey(CLoginDlg::kRegistryKey));
  std::stringstream stored;
  stored << f.rdbuf();
  EXPECT_NE(stored.str().find("ID=sz:keeper"), std::string::npos) << stored.str();
  EXPECT_NE(stored.str().find("Server=dword:1"), std::string::npos);
  EXPECT_EQ(stored.str().find("TopSecret99"), std::string::npos);
  // The refused request cleared the password edit and said why.
  EXPECT_EQ(c.GetText(kIdPassword), u"");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Your ID or Password is wrong."});
}

// The remember tick comes back only with the account it remembered: a key
// whose later values are missing or of another type still gives the
// account, while the rest of the restore stops there; an empty account
// leaves both the tick and the field empty.
TEST_F(LoginDialogTest, TheRememberTickComesBackWithItsAccount) {
  // The flags pick which values are stored after the account. Server and Window take effect only
  // as part of a full set: with WindowSize missing, neither is applied although both are stored.
  struct Case {
    const char* what;
    const char* id;
    bool server, window, windowSize;
    bool windowAsText;  // "Window" stored as a string
    bool restoredWindow;
  };
  const Case cases[] = {
      {"every value", "keeper", true, true, true, false, true},
      {"no Server", "keeper", false, true, true, false, false},
      {"no WindowSize", "keeper", true, true, false, false, false},
      {"Window of another type", "keeper", true, true, true, true, false},
      {"the account alone", "keeper", false, false, false, false, false},
      {"an empty account", "", true, true, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts without a key; otherwise the Server value of the first case would still be
    // there for "no Server".
    std::filesystem::remove(yb::SettingsStore::FileForKey(CLoginDlg::kRegistryKey));
    {
      yb::SettingsStore key;
      ASSERT_TRUE(key.Create(CLoginDlg::kRegistryKey));
      key.SetString("ID", k.id);
      // Stores 1 because 0 is also the fallback, and a skipped restore would then look like a
      // successful one.
      if (k.server) key.SetDword("Server", 1);
      if (k.window && k.windowAsText) key.SetString("Window", "1");
      if (k.window && !k.windowAsText) key.SetDword("Window", 1);
      if (k.windowSize) key.SetDword("WindowSize", 0);
      key.Close();
    }
    auto d = Open();
    const CDialogControls& c = d->Controls();
    const bool remembered = *k.id != 0;
    EXPECT_EQ(c.IsChecked(kIdRemember), remembered);
    EXPECT_EQ(U8(c.GetText(kIdAccount)), k.id);
    EXPECT_EQ(c.IsChecked(kIdWindowed), k.restoredWindow);
    // The second server is selected exactly when the window box is restored, which shows that the
    // two stand or fall together.
    EXPECT_EQ(c.IsChecked(kIdServer1 + 1), k.restoredWindow);
  }
}

// The window that shows the form opens at the resolution its list starts
// on: the middle of what the screen offers, else the stored choice, which
// counts only with the values saved before it and selects nothing when
// the screen does not offer it.
TEST_F(LoginDialogTest, TheListStartsOnTheResolutionTheWindowOpensAt) {
  // With an even number of sizes the middle is the lower one: 1024 x 768 offers indices 0 and 1
  // and starts on 0, while 1280 x 1024 offers three and starts on 1.
  struct Case {
    const char* what;
    int screenW, screenH;
    int stored;  // -2: no key
    bool chain;  // ID, Server and Window stored before it
    int want;
  };
  const Case cases[] = {
      {"nothing stored, 1280 x 1024", 1280, 1024, -2, true, 1},
      {"nothing stored, 1024 x 768", 1024, 768, -2, true, 0},
      {"nothing stored, 800 x 600", 800, 600, -2, true, 0},
      {"1024 x 768 stored on its own screen", 1024, 768, 1, true, 1},
      {"1600 x 1200 stored", 1600, 1200, 3, true, 3},
      {"800 x 600 stored on a large screen", 1600, 1200, 0, true, 0},
      {"a size the screen does not offer", 1024, 768, 2, true, -1},
      {"no choice stored", 1600, 1200, -1, true, -1},
      {"the choice without the values before it", 1024, 768, 1, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(yb::SettingsStore::FileForKey(CLoginDlg::kRegistryKey));
    if (k.stored != -2) {
      yb::SettingsStore key;
      ASSERT_TRUE(key.Create(CLoginDlg::kRegistryKey));
      if (k.chain) {
        key.SetString("ID", "keeper");
        key.SetDword("Server", 0);
        key.SetDword("Window", 1);
      }
      // The -1 of "no choice stored" becomes 4294967295 in the unsigned value and has to come back
      // as no selection, not as the middle entry.
      key.SetDword("WindowSize", static_cast<uint32_t>(k.stored));
      key.Close();
    }
    CLoginDlg::SetScreenSize(k.screenW, k.screenH);
    // StartingResolution needs no open dialog. It and the dialog's list must agree, or the window
    // would open at a size other than the one shown as selected.
    EXPECT_EQ(CLoginDlg::StartingResolution(), k.want);
    EXPECT_EQ(Open()->Controls().GetSelection(kIdResolution), k.want);
  }
  // The options' choice, stored after a login, is the next start's size.
  CLoginDlg::SetScreenSize(1280, 1024);
  auto d = Open();
  d->Controls().SetText(kIdAccount, u"keeper");
  d->Controls().SetText(kIdPassword, u"pw");
  g_request = [](const char16_t*, const char16_t*, const char*, int) { return -1; };
  // Refused, but it still saves the dialog's values, without which a stored size does not count.
  // The middle entry on this screen is 1, so the 2 expected below must come from
  // RememberResolution.
  d->OnLogin();
  CLoginDlg::RememberResolution(2);
  EXPECT_EQ(CLoginDlg::StartingResolution(), 2);
}

// Text made only of spaces or tabs counts as empty. The limits are inclusive: 32 and 128
// characters go through, 33 and 129 do not.
TEST_F(LoginDialogTest, ValidationRefusesEmptyAndOverLongCredentials) {
  int requests = 0;
  // Counts the requests that get past validation. The 5 is an answer without a text of its own, so
  // the dialog shows the general "login error".
  g_request = [&](const char16_t*, const char16_t*, const char*, int) { return ++requests, 5; };
  struct Case {
    std::u16string account, password;
    const char* box;
  } cases[] = {
      {u"   ", u"pw", "Please Input your ID."},
      {u"acc", u" \t ", "Please Input your password."},
      {std::u16string(33, u'a'), u"pw", "Your ID is too long: at most 32 characters."},
      {u"acc", std::u16string(129, u'p'), "Your password is too long: at most 128 characters."},
      {std::u16string(32, u'a'), std::u16string(128, u'p'), "login error"},  // sent; the request answers 5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    capture.boxes.clear();
    auto d = Open();
    d->Controls().SetText(kIdAccount, c.account);
    d->Controls().SetText(kIdPassword, c.password);
    EXPECT_FALSE(d->OnLogin());
    EXPECT_EQ(Texts(), std::vector<std::string>{c.box});
  }
  // Only the fifth case was sent, so the four refusals came before any request.
  EXPECT_EQ(requests, 1);
}

TEST_F(LoginDialogTest, WaitDialogReportsEveryOutcomeInWords) {
  // Status codes that come with a first argument of -2. Code -2 is absent because a socket error
  // also carries an error number and has its own test. Code 9 has no text: the dialog still ends,
  // but without a box.
  const std::pair<int, const char*> statuses[] = {
      {0, "Your ID or Password is wrong."},
      {1, "This account is being used."},
      {2, "Server is full, please try it later."},
      {3, "Unknown error happen, please try it later."},
      {4, "Server is being maintained, please try it later."},
      {5, "Database is being maintained, please try it later."},
      {6, "Your account is being banned."},
      {7, "LOGIN_ERROR_VERSIONMISS"},
      {8, "ERROR_ACCOUNTNOTACTIVE"},
      {-1, "Error : connect error"},
      {-3, "You are disconnected from server."},
      {-4, "You are disconnected from server by msg error"},
      {9, nullptr},
  };
  for (const auto& [code, text] : statuses) {
    SCOPED_TRACE(code);
    capture.boxes.clear();
    CLoginWaitDlg w(record);
    w.OnInitDialog();
    EXPECT_EQ(U8(w.Controls().GetText(kIdWaitText)), "logging. . .");
    EXPECT_EQ(U8(w.Controls().caption), "Waitting. . .");
    // The report names no dialog; it reaches the one that is currently waiting, cancels it and
    // stops its timer.
    ReportLoginStatus(-2, code, 0);
    EXPECT_TRUE(w.Ended());
    EXPECT_EQ(w.Result(), kDialogCancel);
    EXPECT_FALSE(w.TimerRunning());
    EXPECT_EQ(Texts(), text ? std::vector<std::string>{text} : std::vector<std::string>{});
  }
  capture.boxes.clear();
  g_polls = 0;
  CLoginWaitDlg w(record);
  w.OnInitDialog();
  // Opening the wait dialog polls once itself, before any timer tick.
  EXPECT_EQ(g_polls, 1);
  // A positive progress only changes the text. Then -1 ends the dialog with OK, and -2 ends it as
  // failed.
  ReportLoginProgress(12);
  EXPECT_EQ(U8(w.Controls().GetText(kIdWaitText)), "wait for 12");
  EXPECT_FALSE(w.Ended());
  // Marks the login as done without ending the dialog; that takes the progress report of -1 below.
  ReportLoginStatus(-1, 0, 0);
  w.OnTimer();
  EXPECT_EQ(g_idles, 1);  // done: the timer runs the idle callback
  ReportLoginProgress(-1);
  EXPECT_EQ(w.Result(), kDialogOk);
  ReportLoginProgress(-2);  // no wait dialog any more: dropped
  EXPECT_TRUE(capture.boxes.empty());
  CLoginWaitDlg failed(record);
  failed.OnInitDialog();
  ReportLoginProgress(-2);
  EXPECT_EQ(Texts(), std::vector<std::string>{"login error"});
  CLoginWaitDlg cancelled(record);
  cancelled.OnInitDialog();
  cancelled.OnCancel();
  // The count runs over the whole test, so this also shows that none of the earlier outcomes,
  // failures included, called the reset callback.
  EXPECT_EQ(g_resets, 1);
  EXPECT_EQ(cancelled.Result(), kDialogCancel);
}

TEST_F(LoginDialogTest, SocketErrorShowsItsTextAndRebuildsTheClient) {
  CMatchComm comm;
  // The result is not kept because the client is reached through g_pGameClient, which the dialog
  // replaces during the rebuild. After OnLogin, first may point to a freed client and is not used
  // again.
  new CGameClient();
  CGameClient* first = g_pGameClient;
  comm.Init(first);
  // The allocator may give the rebuilt client the old one's address: a
  // fresh client is told by its state, not by its pointer.
  first->m_nPollCount = 4242;
  // The error is reported from inside the request, which itself answers 0. It stays pending until
  // the login dialog shows its text and clears it.
  g_request = [](const char16_t*, const char16_t*, const char*, int) {
    ReportLoginStatus(-2, -2, 10061);
    return 0;
  };
  auto d = Open();
  d->Controls().SetText(kIdAccount, u"acc");
  d->Controls().SetText(kIdPassword, u"pw");
  EXPECT_FALSE(d->OnLogin());
  EXPECT_EQ(Texts(), std::vector<std::string>{"An unknown error has occurred while processing WSASocket(10061)."});
  EXPECT_FALSE(LoginSocketErrorPending());
  ASSERT_NE(g_pGameClient, nullptr);
  EXPECT_EQ(g_pGameClient->m_nPollCount, 0);
  // The match connection must let go of the old client, or it would keep a pointer to a freed
  // object.
  EXPECT_EQ(comm.Client(), nullptr);
  EXPECT_EQ(d->Controls().GetText(kIdPassword), u"");
  // A listed socket error has its own sentence; 10061 above is not listed and gets the general
  // text with its number.
  EXPECT_EQ(U8(LoginSocketErrorText(10050)), "The network subsystem has failed.");
  // The rebuilt client belongs to the test now. Both globals are cleared because comm is a local
  // and ends with this function.
  delete g_pGameClient;
  g_pGameClient = nullptr;
  g_pMatchComm = nullptr;
}

TEST_F(LoginDialogTest, ScriptedFrontEndTypesChecksAndLogsIn) {
  BrelManualClock clock;
  BREL_SetClock(&clock);
  BrelScriptedInputSource script;
  // Each line is a frame, an event and its values. Typing "acx", deleting one character and typing
  // "c" leaves "acc", and the escape in the password stands for a space, giving "p w".
  ASSERT_TRUE(script.LoadText(
      "0 press 1003\n0 text acx\n0 key_down 14\n0 text c\n1 press 1004\n1 text p\\sw\n"
      "2 press 1008\n2 press 1010\n2 press 201 0\n3 press 1\n"));
  std::u16string seenAccount, seenPassword;
  g_request = [&](const char16_t* a, const char16_t* p, const char*, int port) {
    seenAccount = a;
    seenPassword = p;
    EXPECT_EQ(port, 7001);
    return 0;
  };
  // The server accepts at the wait dialog's third poll.
  record.m_pfnPoll = [](void*) {
    if (++g_polls == 3) {
      ReportLoginStatus(-1, 0, 0);
      ReportLoginProgress(-1);
    }
    return 0;
  };
  auto frontEnd = MakeScriptedLoginFrontEnd(&script);
  EXPECT_TRUE(RunLoginDialog(record, *frontEnd));
  EXPECT_EQ(seenAccount, u"acc");
  EXPECT_EQ(seenPassword, u"p w");
  EXPECT_EQ(record.m_bWindowed, 1);
  EXPECT_EQ(record.m_nWindowSize, 0);
  EXPECT_EQ(g_polls, 3);
  EXPECT_TRUE(capture.boxes.empty());
  // A script that ends while the dialog waits for input closes it.
  BrelScriptedInputSource shortScript;
  ASSERT_TRUE(shortScript.LoadText("0 press 1003\n0 text nobody\n"));
  auto second = MakeScriptedLoginFrontEnd(&shortScript);
  EXPECT_FALSE(RunLoginDialog(record, *second));
}

// FakePoll reports nothing, so only the press at frame 5 can end the wait. That cancel has to call
// the reset callback, and by then the dialog has polled at least five times.
TEST_F(LoginDialogTest, ScriptedCancelInTheWaitDialogResetsTheClient) {
  BrelManualClock clock;
  BREL_SetClock(&clock);
  BrelScriptedInputSource script;
  ASSERT_TRUE(script.LoadText("0 press 1003\n0 text a\n0 press 1004\n0 text b\n0 press 1\n5 press 2\n"));
  auto frontEnd = MakeScriptedLoginFrontEnd(&script);
  EXPECT_FALSE(RunLoginDialog(record, *frontEnd));
  EXPECT_EQ(g_resets, 1);
  EXPECT_GE(g_polls, 5);
}

TEST_F(LoginDialogTest, ScriptQuitEndsTheDialogsWithoutWaitingOnTheServer) {
  BrelManualClock clock;
  BREL_SetClock(&clock);
  struct Case {
    const char* name;
    const char* script;
    int requests;  // login requests sent
    int resets;    // the wait was cancelled
  } cases[] = {
      // The server never answers; the quit at frame 6 cancels the wait.
      {"during the wait", "0 press 1003\n0 text a\n0 press 1004\n0 text b\n0 press 1\n6 quit\n40 press 1\n", 1, 1},
      // The quit comes before the login button: nothing is sent.
      {"before the login", "0 press 1003\n0 text a\n3 quit\n9 press 1004\n9 text b\n9 press 1\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_polls = g_resets = 0;
    int requests = 0;
    g_request = [&](const char16_t*, const char16_t*, const char*, int) { return ++requests, 0; };
    BrelScriptedInputSource script;
    ASSERT_TRUE(script.LoadText(c.script));
    auto frontEnd = MakeScriptedLoginFrontEnd(&script);
    // RunLoginStep returns the dialog's result code, where RunLoginDialog gives only success or
    // failure.
    EXPECT_EQ(RunLoginStep(record, *frontEnd), kDialogCancel);
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(g_resets, c.resets);
    // The first script's last event is at frame 40, so a bound of 8 leaves room for the quit at
    // frame 6 but fails if the wait runs on.
    EXPECT_LE(g_polls, 8);  // the wait ended at the quit, not at the script's end
    EXPECT_TRUE(capture.boxes.empty());
  }
}

}  // namespace

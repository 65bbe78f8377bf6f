// Start-up in a throw-away installation folder: each refusal with its
// texts, the login step, and a whole run through the logo state to the GUI
// state and back through shut-down.
#include "system/GameStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Engine/app/BrelWindow.h"
#include "Platform/FileVersion.h"
#include "Platform/NamedSemaphore.h"
#include "Platform/SettingsStore.h"
#include "gui/GUISystem.h"
#include "net/client/GameClient.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameApp.h"
#include "system/GameObjects.h"
#include "system/LoginDialog.h"
#include "TempInstall.h"

namespace {

// Runs the program's whole start-up inside a temporary installation, with options that replace the
// folders, the semaphore name and the login dialog. Most tests create the launcher's semaphore,
// since start-up refuses to go on without it, then call the run helper and check the exit code,
// the captured message boxes and the objects left behind. Full runs are watched through the object
// journal, which also gives a moment to read the window before shut-down ends. The table tests
// further down call single start-up functions directly.
struct StartupTest : ::testing::Test {
  TempInstall install;
  BoxCapture capture;
  StartupOptions options;
  yb::NamedSemaphore launcher;

  // Prepares an installation that passes the checks except for the launcher's semaphore, which a
  // test creates itself.
  void SetUp() override {
    install.AddDefaultData();
    install.Write("windows/Fonts/times.ttf", "font");
    options.installFolder = install.Root().string();
    options.windowsFolder = install.Path("windows");
    // The process id keeps test processes running at the same time from sharing one semaphore.
    options.semaphoreName = "yb_startup_test_" + std::to_string(::getpid());
    // Answering false ends the run at the login step, so a test that wants the game itself must
    // replace this.
    options.loginDialog = [](StartupRecord&) { return false; };
  }
  // Also called by tests between the rounds of a table, so it must be harmless when nothing was
  // created and leave the fixture ready for another run.
  void TearDown() override {
    launcher.Close();
    yb::NamedSemaphore::Unlink(options.semaphoreName);
    FreeNetworkObjects();
  }
  // The network objects outlive a stop at the login step.
  static void FreeNetworkObjects() {
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete g_pMatchComm;
    g_pMatchComm = nullptr;
  }
  // Starts at zero, so a later wait can succeed only if start-up released it. A failed assertion
  // here leaves just this helper, not the calling test.
  void CreateLauncherSemaphore() { ASSERT_TRUE(launcher.Create(options.semaphoreName, 0)); }
  int Run(const char* commandLine = "") { return RunStartup(options, commandLine); }
};

TEST_F(StartupTest, RefusalsShowTheirTextsAndExitNonZero) {
  struct Case {
    const char* name;
    std::function<void(StartupTest&)> arrange;
    std::string text;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"no localized folder", [](StartupTest& t) {
         // The semaphore is there, so the missing folder is the only thing left to refuse.
         t.CreateLauncherSemaphore();
         t.install.Remove("Resource/1033");
       }, "Can't find language folder!", "Vora"},
      {"no launcher", [](StartupTest&) {}, "you must start game by launch.exe", "Vora"},
      {"no font", [](StartupTest& t) {
         t.CreateLauncherSemaphore();
         t.install.Remove("windows/Fonts/times.ttf");
       }, "Can't find font resource:times.ttf", "KJP Check"},
      {"language 2052 checks its font", [](StartupTest& t) {
         t.CreateLauncherSemaphore();
         // Switches the installation to language 2052. Its resource folder is made as well, or the
         // folder check would refuse first and the font check would not be reached; times.ttf is
         // present but does not serve this language.
         t.install.Write("Resource/language/Lang_english.dll", "109\t2052\n");
         t.install.MakeDir("Resource/2052");
       }, "Can't find font resource:simsun.ttc", "KJP Check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last round's semaphore has to go, or the case without a launcher would find it. The
    // default data and the font are then written again, because a case may have removed or
    // replaced them.
    TearDown();
    install.AddDefaultData();
    install.Write("windows/Fonts/times.ttf", "font");
    capture.boxes.clear();
    c.arrange(*this);
    EXPECT_EQ(Run(), kExitRefused);
    // Stops the test unless there is exactly one box, since the next lines read the first one.
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].text, c.text);
    EXPECT_EQ(capture.boxes[0].caption, c.caption);
    EXPECT_EQ(g_pGameClient, nullptr);  // refused before the network objects
  }
}

TEST_F(StartupTest, PassesEveryCheckAndStopsAtTheLoginStep) {
  CreateLauncherSemaphore();
  StartupRecord seen;
  // Copies the record while start-up is waiting in the dialog, so that its callbacks can be
  // checked after the run has returned.
  options.loginDialog = [&](StartupRecord& r) {
    seen = r;
    return false;
  };
  // A login that is not completed counts as a normal exit, unlike a refusal.
  EXPECT_EQ(Run("/N:abc"), kExitNormal);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_EQ(seen.m_pfnLoginRequest, &OnLoginRequest);
  EXPECT_EQ(seen.m_pfnPoll, &UpdateNetClient);
  EXPECT_EQ(seen.m_pfnReset, &ResetNetClient);
  ASSERT_NE(seen.m_pfnIdle, nullptr);
  EXPECT_EQ(seen.m_pfnIdle(nullptr), 0);
  EXPECT_EQ(seen.m_pContext, nullptr);
  EXPECT_STREQ(seen.m_pszCommandLine, "/N:abc");
  // Start-up made both network objects before the dialog and does not delete them on this way out;
  // the fixture does.
  EXPECT_NE(g_pGameClient, nullptr);
  EXPECT_NE(g_pMatchComm, nullptr);
  EXPECT_EQ(std::string(GetSystemFontFolder()), install.Path("windows") + "\\Fonts\\");
  const std::string title = FormatWindowTitle("Vora %d.%d.%d.%d%s", yb::GetFileVersionMajor(),
                                              yb::GetFileVersionMinor(), yb::GetFileVersionBuild(),
                                              yb::GetFileVersionRevision());
  EXPECT_EQ(std::string(GetWindowTitle()), title);
  // The launcher's semaphore was released once.
  EXPECT_TRUE(launcher.TryWait());
  // The first wait used up the single release, so a second success would mean that start-up had
  // released it twice.
  EXPECT_FALSE(launcher.TryWait());
}

TEST_F(StartupTest, TheLoginStepSaysWhereStartUpStopped) {
  CreateLauncherSemaphore();
  // With no replacement set, and no script or clock given, the built-in step prints its line and
  // ends the run.
  options.loginDialog = nullptr;  // the program's own login step
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), kExitNormal);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, std::string(kLoginStepStopLine) + "\n");
}

TEST_F(StartupTest, ALoginDialogThatCannotOpenExitsNonZero) {
  CreateLauncherSemaphore();
  options.loginDialog = nullptr;  // the program's own login step, on a script
  BrelScriptedInputSource script;
  ASSERT_TRUE(script.LoadText("0 press 1003\n0 text a\n"));
  // The source is a local of this test, so it has to be unset before the test returns.
  BREL_SetInputSource(&script);
  const struct {
    const char* name;
    const char* file;  // nullptr: no server.cfg
    const char* box;
  } cases[] = {
      {"missing", nullptr, "Can't open config file"},
      {"bad port", "http://a\nOne 1.2.3.4 x\nend 0 0\n", "Load server configuration failed\n"},
      {"no servers", "http://a\nend 0.0.0.0 0\n",
       "server.cfg: the first server group has no server line (name, address, port)"},
      {"only the url line", "http://a\n", "server.cfg: the first server group has no server line (name, address, port)"},
      {"empty", "", "server.cfg names no server group (a navigate url, then server lines)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each round without the file, so the missing case really has none and no round reads
    // the text of the one before.
    install.Remove("server.cfg");
    if (c.file) install.Write("server.cfg", c.file);
    capture.boxes.clear();
    EXPECT_EQ(Run(), kExitLoginFailed);
    // The run passed the earlier checks and built the network objects, so they are freed before
    // the next round builds its own.
    FreeNetworkObjects();
    if (c.box) {
      ASSERT_EQ(capture.boxes.size(), 1u);
      EXPECT_EQ(capture.boxes[0].text, c.box);
    } else {
      EXPECT_TRUE(capture.boxes.empty());
    }
  }
  // A good file and a script that closes the dialog: an orderly cancel.
  install.Write("server.cfg", "http://a\nOne 127.0.0.1 7000\nend 0 0\n");
  // The script is unchanged, so the different exit code comes from the readable server file alone.
  EXPECT_EQ(Run(), kExitNormal);
  BREL_SetInputSource(nullptr);
}

TEST_F(StartupTest, WholeRunBuildsAndDestroysInOrder) {
  CreateLauncherSemaphore();
  BrelManualClock clock;
  BREL_SetClock(&clock);
  std::vector<std::string> journal;
  BrelWindowRecord w;  // as it was at shut-down, before the engine ends
  // Entries are a plus or minus sign and a class name, in the order objects are built and
  // destroyed. The window is copied when the game mode goes, early in shut-down.
  SetObjectJournal([&](const std::string& e) {
    if (e == "-CGameMode") w = BREL_GetWindowRecord();
    journal.push_back(e);
  });
  options.loginDialog = [](StartupRecord& r) {
    // Windowed with size choice 1, which is the 1024 x 768 checked at the end.
    r.m_bWindowed = 1;
    r.m_nWindowSize = 1;
    return true;
  };
  // Nobody closes the window here, so the frame limit is what ends the run.
  options.frameLimit = 60;
  bool guiRan = false;
  EXPECT_EQ(Run("-window"), kExitNormal);
  guiRan = std::find(journal.begin(), journal.end(), "-CGUISystem") != journal.end();
  // The journal callback refers to locals of this test and the clock is one too, so both are
  // unhooked as soon as the run is over.
  SetObjectJournal(nullptr);
  BREL_SetClock(nullptr);
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_TRUE(guiRan);

  const std::vector<std::string> built = {
      "+CGameSetting",   "+CPackedListHolder", "+CMouseCursor",    "+CGameSystem",     "+CNetMatchSession",
      "+CNetLocalSession", "+CNetChannelA",    "+CNetChannelB",    "+CNetChannelC",    "+CSoundManager",
      "+CGameDataManager", "+CReplay",         "+CGlobalGUI",      "+CChatBubbleManager", "+CGUISystem",
      "+CLoadingState",  "+CSingleRoom",       "+CGameMode",       "+CPracticeMode",   "+CMissionMode",
      "+CQuestMode",     "+CSceneUpdater",     "+CMatchPresentation"};
  // This is not simply the build order reversed. The three net channels go C, B, A, but the game
  // mode goes before the other modes although it was built before them, and the game system, built
  // fourth, goes last. The match comm has a line here only, with no matching plus entry above.
  const std::vector<std::string> destroyed = {
      "-CMatchPresentation", "-CGameMode",      "-CPracticeMode",     "-CMissionMode",    "-CQuestMode",      "-CSceneUpdater",
      "-CGUISystem",     "-CLoadingState",     "-CNetChannelC",    "-CNetChannelB",    "-CNetChannelA",
      "-CMatchComm",     "-CNetLocalSession",  "-CNetMatchSession", "-CSoundManager",  "-CMouseCursor",
      "-CReplay",        "-CGameDataManager",  "-CPackedListHolder", "-CGameSetting",  "-CGlobalGUI",
      "-CChatBubbleManager", "-CSingleRoom",   "-CGameSystem"};
  std::vector<std::string> expected = built;
  expected.insert(expected.end(), destroyed.begin(), destroyed.end());
  // Compares the whole sequence, so a new, lost or moved object fails the test and the lists must
  // be changed with the code.
  EXPECT_EQ(journal, expected);

  // The window as start-up configured it: windowed 1024 x 768, captioned.
  EXPECT_EQ(w.title, std::string(GetWindowTitle()));
  EXPECT_EQ(w.style, 0xCA0000u);
  EXPECT_FALSE(w.fullScreen);
  EXPECT_EQ(w.clientWidth, 1024);
  EXPECT_EQ(w.clientHeight, 768);
  EXPECT_FALSE(w.cursorShown);
  EXPECT_TRUE(std::filesystem::exists(install.Path("console.html")));
  // The global must be null again and not point at the destroyed object.
  EXPECT_EQ(g_pGUISystem, nullptr);
}

TEST(StartupTablesTest, FontFileByLanguage) {
  const struct {
    int code;
    const char* file;
  } cases[] = {{1041, "msgothic.ttc"}, {2052, "simsun.ttc"}, {1033, "times.ttf"}, {0, "times.ttf"}};
  // Codes 1033 and 0 both give times.ttf, so a language code of zero still has a font to check
  // for.
  for (const auto& c : cases) EXPECT_STREQ(FontFileForLanguage(c.code), c.file);
}

TEST(StartupTablesTest, WindowTitleFormat) {
  // A format is used only if its conversions are four %d and then one %s; a literal %% is allowed
  // between them, so the third row gives 1, a percent sign, then 2.3.4. A missing, extra or
  // different conversion, or a null format, falls back to the English title. The four numbers
  // leave the %s empty.
  const struct {
    const char* format;
    const char* title;
  } cases[] = {
      {"Vora %d.%d.%d.%d%s", "Vora 1.2.3.4"},
      {"X %d.%d.%d.%d%s!", "X 1.2.3.4!"},
      {"%d%%%d.%d.%d%s", "1%2.3.4"},
      {"%s%s%s%s%s", "Vora 1.2.3.4"},      // wrong conversions: the English text
      {"%d.%d.%d.%d%s%n", "Vora 1.2.3.4"},
      {"%d.%d.%d", "Vora 1.2.3.4"},
      {nullptr, "Vora 1.2.3.4"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatWindowTitle(c.format, 1, 2, 3, 4), c.title) << (c.format ? c.format : "");
  const std::string longFormat = std::string(120, 'a') + "%d%d%d%d%s";
  // The full text would be 120 letters and 4 digits, 124 characters; it is cut to 99.
  EXPECT_EQ(FormatWindowTitle(longFormat.c_str(), 1, 2, 3, 4).size(), 99u);
}

TEST(StartupTablesTest, LoginTuningFromClientIni) {
  TempInstall install;
  install.Enter();
  // No client.ini exists yet, so these are the built-in defaults. The file written next must show
  // in the second call, so the values may not be kept from the first.
  const LoginTuning d = ReadLoginTuning();
  EXPECT_EQ(d.packFrame, 3u);
  EXPECT_EQ(d.quickLevel, 0u);
  EXPECT_FLOAT_EQ(d.delayRate, 0.7f);
  install.Write("client.ini", "[LoginInfo]\nPackframe=5\nQuicklevel=2\nDelayrate=0.25\n");
  const LoginTuning t = ReadLoginTuning();
  EXPECT_EQ(t.packFrame, 5u);
  EXPECT_EQ(t.quickLevel, 2u);
  EXPECT_FLOAT_EQ(t.delayRate, 0.25f);
}

TEST(StartupTablesTest, LoginCallbacksDriveTheNetworkClient) {
  TempInstall install;
  install.Enter();
  CMatchComm comm;
  // Allocated with new because the reset callback deletes it; it must not be touched after that
  // call.
  auto* first = new CGameClient();
  comm.Init(first);
  // Both flags start set, so the checks below show that a new login request clears them.
  first->m_bLoginEnded = 1;
  first->m_bLoginQueued = 1;
  EXPECT_EQ(OnLoginRequest(u"acc", u"pw", u"", "127.0.0.1", 7000, nullptr), 0);
  EXPECT_EQ(first->m_bLoginEnded, 0);
  EXPECT_EQ(first->m_bLoginQueued, 0);
  // The request has cleared the ended flag, so this call polls once and the count goes from 0 to
  // 1.
  EXPECT_EQ(UpdateNetClient(nullptr), 0);
  EXPECT_EQ(first->m_nPollCount, 1);
  first->m_bLoginEnded = 1;  // an ended login is not polled any more
  UpdateNetClient(nullptr);
  EXPECT_EQ(first->m_nPollCount, 1);
  EXPECT_EQ(ResetNetClient(nullptr), 0);  // deletes the old client
  ASSERT_NE(g_pGameClient, nullptr);
  EXPECT_EQ(g_pGameClient->m_nPollCount, 0);  // freshly built
  EXPECT_EQ(g_pGameClient->m_bLoginEnded, 0);
  // The comm must let go of the deleted client; it is not linked to the new one by the reset.
  EXPECT_EQ(comm.Client(), nullptr);
  delete g_pGameClient;
  g_pGameClient = nullptr;
  // The comm is a local here, so its global is only cleared; deleting it as the fixture does would
  // be wrong.
  g_pMatchComm = nullptr;
}

}  // namespace

namespace {

TEST_F(StartupTest, WindowModeAndSizeReachTheEngine) {
  // The command line decides between window and full screen, and with an empty line the dialog's
  // flag does. The client size follows that flag alone: set, it takes the chosen size, as in the
  // second row with 1280 x 960; clear, it stays 800 x 600. A full-screen mode is recorded only for
  // full screen with the flag clear, and choice -1 gives 800 x 600.
  const struct {
    const char* line;
    std::uint8_t windowed;
    int size;
    std::uint32_t style;
    bool fullScreen;
    int clientWidth, clientHeight;
    int fullScreenWidth, fullScreenHeight;  // the full-screen mode (0: the client size)
  } cases[] = {
      {"-window", 0, 1, 0xCA0000, false, 800, 600, 0, 0},   // captioned, but no explicit client size
      {"-fullscreen", 1, 2, 0, true, 1280, 960, 0, 0},      // the windowed box still sizes the window
      {"", 0, -1, 0, true, 800, 600, 800, 600},
      {"", 0, 1, 0, true, 800, 600, 1024, 768},             // full screen at the chosen 1024 x 768
      {"-fullscreen", 0, 3, 0, true, 800, 600, 1600, 1200},
      {"-window x", 1, 3, 0xCA0000, false, 1600, 1200, 0, 0},
  };
  BrelManualClock clock;
  BREL_SetClock(&clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each round is a complete start-up, so the old semaphore and network objects are removed
    // first.
    TearDown();
    CreateLauncherSemaphore();
    BrelWindowRecord w;
    SetObjectJournal([&](const std::string& e) {
      // The record is read in the middle of shut-down, because after the run the engine has
      // already ended.
      if (e == "-CGameMode") w = BREL_GetWindowRecord();
    });
    options.loginDialog = [&](StartupRecord& r) {
      r.m_bWindowed = c.windowed;
      r.m_nWindowSize = c.size;
      return true;
    };
    options.frameLimit = 20;
    EXPECT_EQ(Run(c.line), kExitNormal);
    // The callback writes to this round's record, so it is removed before the record goes out of
    // scope.
    SetObjectJournal(nullptr);
    EXPECT_EQ(w.style, c.style);
    EXPECT_EQ(w.fullScreen, c.fullScreen);
    EXPECT_EQ(w.clientWidth, c.clientWidth);
    EXPECT_EQ(w.clientHeight, c.clientHeight);
    EXPECT_EQ(w.fullScreenWidth, c.fullScreenWidth);
    EXPECT_EQ(w.fullScreenHeight, c.fullScreenHeight);
  }
  BREL_SetClock(nullptr);
}

// A resolution chosen while the game runs (the options' graphics page):
// the application's size that a match lays out on, the window (its
// full-screen mode or its client size) and the next start's preselection;
// one the screen does not offer changes nothing.
TEST_F(StartupTest, ResolutionChosenInGameReachesTheWindowAndTheNextStart) {
  // Settings go to a folder inside the temporary installation, so the choice stored by this test
  // does not reach the user's own.
  yb::SettingsStore::SetSettingsRoot(install.Path("config"));
  CLoginDlg::SetScreenSize(1280, 1024);  // offers 800 x 600 to 1280 x 960
  BrelManualClock clock;
  BREL_SetClock(&clock);
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    TearDown();
    CreateLauncherSemaphore();
    BrelWindowRecord w;
    // Starting values that no correct run gives, so the checks also fail if the journal callback
    // never ran.
    int before = -1, refused = -1, after = -1, appWidth = 0, appHeight = 0;
    SetObjectJournal([&](const std::string& e) {
      // Shut-down has only begun here: the application and the window still exist, so a change
      // made now can be read back from both.
      if (e == "-CGameMode") {
        before = CurrentResolutionChoice();
        // Choice 3 is 1600 x 1200, too large for the 1280 x 1024 screen set above, so it must be
        // turned down; choice 2, 1280 x 960, fits.
        refused = ApplyResolutionChoice(3) ? 1 : 0;
        ApplyResolutionChoice(2);
        after = CurrentResolutionChoice();
        appWidth = g_pGameApp->m_nWindowWidth;
        appHeight = g_pGameApp->m_nWindowHeight;
        w = BREL_GetWindowRecord();
      }
    });
    options.loginDialog = [&](StartupRecord& r) {
      r.m_bWindowed = windowed ? 1 : 0;
      // The run starts on choice 1, so moving to 2 is a real change.
      r.m_nWindowSize = 1;
      return true;
    };
    options.frameLimit = 20;
    EXPECT_EQ(Run(), kExitNormal);
    SetObjectJournal(nullptr);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(appWidth, 1280);
    EXPECT_EQ(appHeight, 960);
    EXPECT_EQ(w.fullScreen, !windowed);
    // In a window the choice shows as the client size, and in full screen as the mode, so each
    // round reads the pair that applies.
    EXPECT_EQ(windowed ? w.clientWidth : w.fullScreenWidth, 1280);
    EXPECT_EQ(windowed ? w.clientHeight : w.fullScreenHeight, 960);
    yb::SettingsStore key;
    uint32_t size = 0;
    // Opened after the run, as the next start would do, to see that the choice was stored and not
    // just applied.
    ASSERT_TRUE(key.Open(CLoginDlg::kRegistryKey));
    EXPECT_TRUE(key.QueryDword("WindowSize", size));
    EXPECT_EQ(size, 2u);
  }
  BREL_SetClock(nullptr);
  // The screen size and the settings root are static, so they are set back for the tests that
  // follow in this process.
  CLoginDlg::SetScreenSize(1600, 1200);
  yb::SettingsStore::SetSettingsRoot("");
}

}  // namespace

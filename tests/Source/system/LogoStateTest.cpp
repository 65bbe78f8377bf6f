// The logo state's steps, driven through the application's loop with a
// manual clock: what each step does, at which progress count, in order.
#include "system/LogoState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelRate.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelMovieHook.h"
#include "Engine/scene/BrelScene.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "data/GameDataManager.h"
#include "loading/LoadingState.h"
#include "loading/SingleRoom.h"
#include "net/client/GameClient.h"
#include "net/client/NetEventTask.h"
#include "system/GameApp.h"
#include "system/GameObjects.h"
#include "system/GameSystem.h"
#include "system/MouseCursor.h"
#include "game/SoundManager.h"
#include "TempInstall.h"

namespace {

const LogoNode* FindNode(const CLogoState& state, const std::string& name) {
  for (const LogoNode& n : state.Nodes())
    if (n.name == name) return &n;
  return nullptr;
}

struct LogoStateTest : ::testing::Test {
  TempInstall install;
  BrelManualClock clock;
  std::unique_ptr<CGameApp> app;
  std::unique_ptr<CGameClient> client;
  std::vector<std::string> events;

  void SetUp() override {
    install.AddDefaultData();
    install.Enter();
    BREL_SetClock(&clock);
    app = std::make_unique<CGameApp>();
    app->m_nWindowWidth = 1024;
    app->m_nWindowHeight = 768;
    ASSERT_TRUE(app->Init(false, false, 2, false, 800, 600, nullptr));
    client = std::make_unique<CGameClient>();
    app->LogoState().SetEventJournal(
        [this](const std::string& e) { events.push_back(e + "@" + std::to_string(app->LogoState().Progress())); });
  }
  void TearDown() override {
    DestroyGameObjects();
    app->Term();
    app.reset();
    client.reset();
    g_pGameClient = nullptr;
    BREL_SetClock(nullptr);
  }
};

TEST_F(LogoStateTest, StepsRunInOrderAndHandOverToTheGui) {
  app->RunFrames(1);
  // Step 0 ran before any game frame: system objects, the view, the ready flag.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "step0@0");
  EXPECT_EQ(app->m_bReady, 1);
  ASSERT_NE(g_pGameSystem, nullptr);
  EXPECT_EQ(g_pGameSystem->m_pSession != nullptr, true);
  // The preloading view is in the game system's scene, which was updated.
  ASSERT_NE(app->LogoState().View(), nullptr);
  EXPECT_NE(app->LogoState().View()->GetParent(), nullptr);
  EXPECT_GE(g_pGameSystem->m_pOwnScene->GetUpdateCount(), 1);
  const LogoNode* pic = FindNode(app->LogoState(), "pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->texture, "logo_00.png");
  EXPECT_EQ(pic->textureRect, (LogoRect{0, 0, 800, 600}));  // 1024 x 768: the whole picture
  EXPECT_TRUE(pic->visible);
  const LogoNode* gauge = FindNode(app->LogoState(), "guage");
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->visible);
  EXPECT_EQ(gauge->layer, 810);
  // The scene nodes themselves carry the hidden state and the layers.
  const auto* gaugeNode = dynamic_cast<const Brel2DRect*>(app->LogoState().View()->GetChild("guage"));
  ASSERT_NE(gaugeNode, nullptr);
  EXPECT_FALSE(gaugeNode->IsRender());
  EXPECT_EQ(gaugeNode->GetRenderLayer(), 810);
  EXPECT_EQ(dynamic_cast<const Brel2DRect*>(app->LogoState().View()->GetChild("guage_cover"))->GetRenderLayer(), 820);
  EXPECT_TRUE(dynamic_cast<const Brel2DRect*>(app->LogoState().View()->GetChild("pic"))->IsRender());

  app->RunFrames(6);  // into step 2
  gauge = FindNode(app->LogoState(), "guage");
  ASSERT_NE(gauge, nullptr);
  const int p = app->LogoState().Progress();
  EXPECT_FLOAT_EQ(gauge->rect.right, 581 + p * 2.08f);
  EXPECT_FLOAT_EQ(gauge->textureRect.right, 409 + p * 2.06f);

  // The GUI scene build takes kLoadStepCount calls: one in step 1, the rest
  // one per frame in step 2 from progress 12 on, the last ending the step.
  constexpr int kBuildSteps = CGUISystem::kLoadStepCount;
  const int lastBuild = 12 + kBuildSteps - 2;
  app->RunFrames(kBuildSteps + 30);
  std::vector<std::string> expected = {"step0@0",     "CreateGameObjects@1", "BuildScene@2", "step1 done@3",
                                       "InitSound@5", "LoadScheme@6",        "CreateRoot@11"};
  for (int p = 12; p <= lastBuild; ++p) expected.push_back("BuildScene@" + std::to_string(p));
  expected.push_back("step2 done@" + std::to_string(lastBuild));
  expected.push_back("step3 done@" + std::to_string(lastBuild + 1));
  expected.push_back("StartGui@" + std::to_string(lastBuild + 1));
  EXPECT_EQ(events, expected);
  EXPECT_EQ(client->m_bGameReady, 1);
  ASSERT_NE(g_pGUISystem, nullptr);
  EXPECT_TRUE(g_pGUISystem->IsScheduled());
  EXPECT_EQ(g_pGUISystem->m_bActive, 1);
  EXPECT_TRUE(client->EventTask()->IsScheduled());
  EXPECT_TRUE(g_pGlobalGUI->HasRoot());
  EXPECT_TRUE(g_pSoundManager->IsInitialised());
  EXPECT_FALSE(app->LogoState().HasView());  // the view is gone
  EXPECT_EQ(app->LogoState().View(), nullptr);
  EXPECT_FALSE(app->LogoState().HasMovie());  // the movie box was clear
}

TEST_F(LogoStateTest, PicturesSwitchAndGaugeShowsFromStepTwo) {
  app->RunFrames(6);  // p = 5 ran: second picture, gauge shown
  const LogoNode* pic = FindNode(app->LogoState(), "pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->texture, "logo_01.png");
  EXPECT_TRUE(FindNode(app->LogoState(), "guage_bg")->visible);
  EXPECT_TRUE(FindNode(app->LogoState(), "guage_cover")->visible);
  for (const char* name : {"guage_bg", "guage", "guage_cover"}) {
    const auto* node = dynamic_cast<const Brel2DRect*>(app->LogoState().View()->GetChild(name));
    ASSERT_NE(node, nullptr) << name;
    EXPECT_TRUE(node->IsRender() && node->IsUpdate()) << name;
  }
  app->RunFrames(2);
  EXPECT_EQ(FindNode(app->LogoState(), "pic")->texture, "logo_02.png");
}

TEST_F(LogoStateTest, CursorAndNoticeNodesRunFromStartUpIntoTheGui) {
  app->RunFrames(1);
  ASSERT_NE(g_pMouseCursor, nullptr);
  CNoticeTicker* ticker = g_pMouseCursor->Ticker();
  // From step 0 the cursor's four nodes hang on the preloading view.
  EXPECT_EQ(ticker->GetParent(), app->LogoState().View());
  EXPECT_EQ(g_pMouseCursor->NoticeBar()->GetParent(), app->LogoState().View());
  EXPECT_EQ(g_pMouseCursor->ScreenshotMessage()->GetParent(), app->LogoState().View());
  EXPECT_LT(ticker->m_nRequestCountdown, CNoticeTicker::kRequestFrames);  // counting already

  app->RunFrames(CGUISystem::kLoadStepCount + 40);  // into the GUI state
  ASSERT_TRUE(g_pGUISystem->m_bActive);
  ASSERT_NE(ticker->GetParent(), nullptr);
  EXPECT_EQ(ticker->GetParent()->GetName(), "GUI_3D_VIEW");
  EXPECT_EQ(g_pMouseCursor->CursorImage()->GetParent(), ticker->GetParent());

  // The countdowns run in the GUI state's frames: chat, mail, a chat ban,
  // and the periodic notice request to the server.
  ticker->m_nChatCountdown = 3;
  ticker->m_nMailCountdown = 9000;
  ticker->m_nChatBanCountdown[2] = 2;
  ticker->m_nRequestCountdown = 2;
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  app->RunFrames(3);
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(ticker->m_nChatCountdown, 0);
  EXPECT_EQ(ticker->m_nChatBanCountdown[2], 0);
  EXPECT_LT(ticker->m_nMailCountdown, 9000);
  EXPECT_GT(ticker->m_nRequestCountdown, CNoticeTicker::kRequestFrames - 3);  // restarted
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Notice request 0 sent\n"), lines.end());
}

// A practice match started from the menus: the GUI state hands over to the
// single-player room, which (with no server connection) cannot ask for its
// room and goes back through the loading state to the menus, their scene
// rebuilt.
TEST_F(LogoStateTest, TheGuiHandsOverToTheSinglePlayerRoomAndComesBack) {
  app->RunFrames(CGUISystem::kLoadStepCount + 40);
  ASSERT_TRUE(g_pGUISystem->m_bActive);
  ASSERT_NE(g_pGameDataManager, nullptr);
  g_pGameDataManager->m_eGameModeKind = GAMEMODE_PRACTICE;
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  g_pGUISystem->NextStep();
  g_pGUISystem->NextStep();
  app->RunFrames(3);
  EXPECT_FALSE(g_pGUISystem->m_bActive);
  ASSERT_NE(g_pSingleRoom, nullptr);
  EXPECT_EQ(g_pSingleRoom->Mode(), 1);
  EXPECT_EQ(g_pSingleRoom->Step(), 3);  // straight to its exit step
  app->RunFrames(CGUISystem::kLoadStepCount + 10);
  BREL_SetPrintCapture(nullptr);
  EXPECT_TRUE(g_pGUISystem->m_bActive);  // back in the menus
  EXPECT_FALSE(g_pLoadingState->m_bOpen);
  EXPECT_EQ(g_pLoadingState->LoadingType(), 5);  // the practice's way back
  auto logged = [&](const char* part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  };
  EXPECT_TRUE(logged("CSingleRoom: mode 1, step 1"));
  EXPECT_TRUE(logged("Loading state: loading type 5"));
  // The cursor came back with the menus.
  ASSERT_NE(g_pMouseCursor->Ticker()->GetParent(), nullptr);
  EXPECT_EQ(g_pMouseCursor->Ticker()->GetParent()->GetName(), "GUI_3D_VIEW");
}

TEST_F(LogoStateTest, LogoIniNamesThePictures) {
  install.Write("logo.ini", "[LogoInfo]\nlogo0=first.png\n");
  app->RunFrames(1);
  EXPECT_EQ(FindNode(app->LogoState(), "pic")->texture, "first.png");
  EXPECT_EQ(FindNode(app->LogoState(), "guage")->texture, "logo_02.png");  // missing key: default
}

TEST_F(LogoStateTest, AKeyReleaseSkipsTheOpeningMovie) {
  install.Write("Resource/movie/Opening.mpg", "movie");
  app->m_bPlayOpeningMovie = 1;
  app->RunFrames(CGUISystem::kLoadStepCount + 40);
  EXPECT_TRUE(app->LogoState().HasMovie());
  EXPECT_EQ(app->LogoState().CheckStep(), 3);  // the movie plays on
  BREL_UEvent up;
  up.kind = BREL_EVT_KEY_UP;
  up.code = 28;
  BREL_DispatchBasicEvent(up);
  EXPECT_FALSE(app->LogoState().MovieContinue());
  app->RunFrames(3);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().rfind("StartGui", 0), 0u);
}

// Where movies decode, the opening movie is a node over the logo and the
// step waits for its end (a stand-in node here ends after a few updates).
class CountdownMovie : public BrelMovieRect {
 public:
  CountdownMovie(const std::string& name, int frames) : BrelMovieRect(BrelString(name)), m_frames(frames) {}
  bool Update(float dt, bool force, bool recurse) override {
    if (m_frames > 0) --m_frames;
    return BrelMovieRect::Update(dt, force, recurse);
  }
  bool IsMoviePlaying() const override { return m_frames > 0; }
  bool IsMovieLoaded() const override { return true; }
  static inline std::string s_made;
  static BrelMovieRect* Make(const std::string& name, bool loop, bool autoDelete) {
    s_made = name + (loop ? " loop" : "") + (autoDelete ? " auto" : "");
    return new CountdownMovie(name, 30);
  }

 private:
  int m_frames;
};

TEST_F(LogoStateTest, TheOpeningMovieNodePlaysOverTheLogoUntilItsEnd) {
  BrelSetMovieNodeFactory(&CountdownMovie::Make);
  app->m_bPlayOpeningMovie = 1;  // no file needed: the node says whether it plays
  app->RunFrames(CGUISystem::kLoadStepCount + 20);
  EXPECT_EQ(CountdownMovie::s_made, "Resource/movie/Opening.mpg");
  ASSERT_EQ(app->LogoState().CheckStep(), 3);
  const Brel2DView* view = app->LogoState().View();
  ASSERT_NE(view, nullptr);
  const auto* movie = dynamic_cast<const CountdownMovie*>(view->GetChild("Resource/movie/Opening.mpg"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->GetRenderLayer(), 830);
  EXPECT_FLOAT_EQ(movie->GetWidth(), 800);
  EXPECT_FLOAT_EQ(movie->GetHeight(), 600);
  app->RunFrames(5);
  EXPECT_EQ(app->LogoState().CheckStep(), 3) << "the movie still plays";
  app->RunFrames(40);
  BrelSetMovieNodeFactory(nullptr);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().rfind("StartGui", 0), 0u);
  EXPECT_EQ(app->LogoState().View(), nullptr);  // the movie went with the view
}

TEST_F(LogoStateTest, NoGameFramesBeforeTheReadyFlag) {
  // Before the logo state's first step nothing but the GUI render runs.
  int renders = 0;
  app->SetGuiRenderHook([&] {
    ++renders;
    if (renders == 2) throw std::runtime_error("render");
  });
  app->m_bReady = 0;
  app->FrameRoutine();
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(g_pGameSystem, nullptr);
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& l) { lines.push_back(l); });
  app->FrameRoutine();  // the exception is logged and the frame goes on
  BREL_SetPrintCapture(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\nGUI Render Exception:...........Invalid root.\n\n");
}

}  // namespace

namespace {

TEST_F(LogoStateTest, EachRenderedFrameRunsTheGameFramesTheGameSystemCounts) {
  app->RunFrames(CGUISystem::kLoadStepCount + 40);  // through the logo state into the GUI state
  ASSERT_NE(g_pGameSystem, nullptr);
  const struct {
    int posted;
    long long gameFrames;  // the posted ones plus the one of the network poll outside a match
  } cases[] = {{0, 1}, {3, 4}, {10, 11}};
  for (const auto& c : cases) {
    const long long before = BREL_GetGameFrameCount();
    for (int i = 0; i < c.posted; ++i) g_pGameSystem->PostGameFrames(1);
    app->RunFrames(1);
    EXPECT_EQ(BREL_GetGameFrameCount() - before, c.gameFrames) << c.posted;
  }
  // In a match only the network's frames count: none posted, none run.
  client->m_nMatchLinkMode = 1;
  const long long before = BREL_GetGameFrameCount();
  app->RunFrames(2);
  EXPECT_EQ(BREL_GetGameFrameCount(), before);
  client->m_nMatchLinkMode = 0;
}

}  // namespace

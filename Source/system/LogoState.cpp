/*
 * Runs start-up as five step callbacks while a preloading view shows a picture and a gauge.
 * m_nProgress counts the calls of steps 1 and 2 and sets both the work done in a call and the
 * length of the bar; it is not reset between them, so step 2 begins at 4. m_nodes describes the
 * rectangles, m_rects holds the engine objects at the same indices, and SyncRect carries a change
 * from one to the other. Steps 1 to 3 end themselves with NextStep; the last one schedules the GUI
 * and takes the view down.
 */
#include "system/LogoState.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelPack.h"
#include "Engine/app/BrelRate.h"
#include "Engine/app/BrelTask.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelMovieHook.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/PlatformPath.h"
#include "Platform/ProfileFile.h"
#include "data/GameSetting.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "net/client/GameClient.h"
#include "net/client/NetEventTask.h"
#include "system/AdvertisementSystem.h"
#include "system/GameApp.h"
#include "system/GameObjects.h"
#include "system/GameSystem.h"
#include "system/MouseCursor.h"
#include "system/NetMatchSession.h"
#include "system/RenderRateState.h"

// Forwards key releases and clicks to the state. The state owns the listener, so the reference
// stays valid for the listener's lifetime.
class CLogoState::Listener : public BREL_COnBasicEvent {
 public:
  explicit Listener(CLogoState& owner) : BREL_COnBasicEvent(0, "CLogoState"), m_owner(owner) {}
  int OnKeyboardKeyUp(const BREL_UEvent&) override {
    m_owner.OnSkipInput();
    return 1;
  }
  int OnMouseClick(const BREL_UEvent&) override {
    m_owner.OnSkipInput();
    return 1;
  }

 private:
  CLogoState& m_owner;
};

CLogoState::CLogoState() : BREL_CState(0, "CLogoState"), m_pListener(std::make_unique<Listener>(*this)) {}

CLogoState::~CLogoState() { DestroyView(); }

// Does nothing without a view, so the destructor can call it again after StartGui. The movie and
// rectangle pointers are dropped here because their objects go with the view; m_nodes is left
// alone, which BuildView relies on.
void CLogoState::DestroyView() {
  if (!m_pView) return;
  // The cursor's nodes are the cursor's: off the view before it goes.
  if (g_pMouseCursor && g_pMouseCursor->Ticker()->GetParent() == m_pView) g_pMouseCursor->DetachFromScene();
  m_pView->Detach();
  delete m_pView;  // and the rectangles and the movie it owns
  m_pView = nullptr;
  m_pMovie = nullptr;
  m_rects.clear();
}

// Finds the node by address, not by name: it must be an element of m_nodes, as a copy would match
// nothing and change nothing.
void CLogoState::SyncRect(const LogoNode& node) {
  for (std::size_t i = 0; i < m_nodes.size() && i < m_rects.size(); ++i) {
    if (&m_nodes[i] != &node) continue;
    Brel2DRect* r = m_rects[i];
    r->SetXY(node.rect.left, node.rect.top, node.rect.right, node.rect.bottom);
    // Texture rectangles are in 1024ths, so the picture's right edge of 800 becomes 0.78125.
    r->SetUV(node.textureRect.left / 1024.0f, node.textureRect.top / 1024.0f, node.textureRect.right / 1024.0f,
             node.textureRect.bottom / 1024.0f);
    r->SetTexture(node.texture);
    // 0 keeps the engine's default layer.
    if (node.layer != 0) r->SetRenderLayer(node.layer);
    r->EnableRender(node.visible);
    r->EnableUpdate(node.enabled);
  }
}

void CLogoState::Note(const std::string& what) {
  if (m_journal) m_journal(what);
}

void CLogoState::OnSkipInput() {
  // The listener is registered from step 0 on, so without this test a key released while loading
  // would skip the movie before it began.
  if (CheckStep() == 3) m_bMovieContinue = 0;
}

std::string CLogoState::LogoTexture(const char* key, const char* fallback) const {
  // Room for a file name of 39 characters and the terminator.
  char buffer[40];
  yb::GetPrivateProfileString("LogoInfo", key, fallback, buffer, sizeof buffer, kLogoIni);
  return buffer;
}

// The pointer goes into m_nodes and is valid until that vector is next refilled or cleared.
LogoNode* CLogoState::Node(const std::string& name) {
  for (auto& n : m_nodes)
    if (n.name == name) return &n;
  return nullptr;
}

void CLogoState::BuildView() {
  // The layout uses the screen size from the settings, while the picture's crop uses the window
  // size; each falls back to 800 x 600 when its global is absent.
  const float w = g_pGameSetting ? static_cast<float>(SETTINGS.screenWidth) : 800.0f;
  const float h = g_pGameSetting ? static_cast<float>(SETTINGS.screenHeight) : 600.0f;
  const int winW = g_pGameApp ? g_pGameApp->m_nWindowWidth : 800;
  const int winH = g_pGameApp ? g_pGameApp->m_nWindowHeight : 600;
  const std::string gauge = LogoTexture("logo2", "logo_02.png");
  m_nodes.clear();
  m_nodes.push_back({"pic", LogoTexture("logo0", "logo_00.png"), LogoPictureRect(w, h), LogoPictureCrop(winW, winH), 0,
                     true, true});
  // The three gauge parts start hidden and disabled; LoadGuiAndMovie turns them on at progress 5.
  m_nodes.push_back({"guage_bg", gauge, LogoGaugeBgRect(w, h), LogoGaugeBgTexture(), kLogoGaugeBgLayer, false, false});
  m_nodes.push_back({"guage", gauge, LogoGaugeRect(w, h, 0), LogoGaugeTexture(0), kLogoGaugeLayer, false, false});
  m_nodes.push_back({"guage_cover", gauge, LogoGaugeCoverRect(w, h), LogoGaugeCoverTexture(), kLogoGaugeCoverLayer,
                     false, false});
  DestroyView();
  m_pView = new Brel2DView("Preloading");
  m_pView->Dependent(false);  // the logo state owns the view, not the scene
  for (const LogoNode& n : m_nodes) {
    auto* r = new Brel2DRect(n.name);
    m_pView->AddChild(r);
    // Pushed before SyncRect, which stops at the end of m_rects and would otherwise skip the new
    // rectangle.
    m_rects.push_back(r);
    SyncRect(n);
  }
  if (g_pGameSystem && g_pGameSystem->m_pCurrentScene) g_pGameSystem->m_pCurrentScene->AddChild(m_pView);
  m_bViewBuilt = true;
  // The cursor, the notice bar, the ticker and the screenshot message live
  // on the preloading view until the GUI state takes them to its own: the
  // countdowns (the periodic notice request among them) run from start-up.
  if (g_pMouseCursor) g_pMouseCursor->AttachToScene(m_pView);
}

void CLogoState::RedrawGauge() {
  LogoNode* g = Node("guage");
  if (!g) return;
  const float w = g_pGameSetting ? static_cast<float>(SETTINGS.screenWidth) : 800.0f;
  const float h = g_pGameSetting ? static_cast<float>(SETTINGS.screenHeight) : 600.0f;
  g->rect = LogoGaugeRect(w, h, m_nProgress);
  g->textureRect = LogoGaugeTexture(m_nProgress);
  SyncRect(*g);
}

void CLogoState::UpdateScene() {
  if (!g_pGameSystem || !g_pGameSystem->m_pCurrentScene) return;
  // The fallback of 30 also covers an fps setting of 0, which would divide by zero below. The
  // scene advances by this fixed step, not by measured time.
  const float fps = g_pGameSetting && SETTINGS.fps > 0 ? static_cast<float>(SETTINGS.fps) : 30.0f;
  g_pGameSystem->m_pCurrentScene->Update(1.0f / fps, false, true);
}

void CLogoState::LoadSystem() {
  Note("step0");
  m_pListener->Register();
  BREL_SetLoadXmlFromPack(true);
  BREL_LoadXdbPack("data00.dll", true);
  BRELGUIX::LoadXdbPack("data00.dll", true);
  CreateSystemObjects();
  // The logo pictures: a group of their own, gone once the GUI takes over.
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  // An existing group is reused, without adding its location a second time.
  if (!groups.IsExistsResourceGroup("logo")) {
    groups.CreateResourceGroup("logo");
    const std::string root = std::string(g_pGameApp ? GetResourceRoot() : "./Resource/1033") + "/logo";
    groups.AddResourceLocation(root.c_str(), "FileSystem", "logo", true);
  }
  groups.LoadResourceGroup("logo");
  BuildView();
  UpdateScene();
  if (g_pGameSystem) g_pGameSystem->Start(g_pNetMatchSession);
  const float fps = g_pGameSetting ? static_cast<float>(SETTINGS.fps) : 30.0f;
  BREL_SetFrmPerSec(fps);
  BREL_SetRenderFrmPerSec(fps);
  BREL_Print("_brelgui.dll:%d\n", 1);
  if (g_pGameApp) g_pGameApp->m_bReady = 1;
  AdvertSwitchZone("Zone_UI_0", 0);
}

// One piece of work per call: progress 0 only moves the count, 1 builds the game objects, 2 builds
// the GUI scene once, and 3 ends the step. The increment still runs after NextStep, which leaves 4
// for step 2.
void CLogoState::CreateManagers() {
  const int p = m_nProgress;
  if (p == 1) {
    Note("CreateGameObjects");
    CreateGameObjects();
  } else if (p == 2) {
    Note("BuildScene");
    if (g_pGUISystem) g_pGUISystem->BuildScene();
  } else if (p == 3) {
    Note("step1 done");
    NextStep();
  }
  ++m_nProgress;
  RedrawGauge();
}

// Progress 4 and 8 to 10 do no loading and only advance the gauge. From 12 on, BuildScene runs
// once per call until it returns -1, so the number of calls depends on the GUI.
void CLogoState::LoadGuiAndMovie() {
  const int p = m_nProgress;
  if (p == 5) {
    if (LogoNode* pic = Node("pic")) {
      pic->texture = LogoTexture("logo1", "logo_01.png");
      SyncRect(*pic);
    }
    // The bar is first shown at 6, not 5, because RedrawGauge runs after the increment and before
    // the scene update.
    for (auto& n : m_nodes) {
      if (n.name == "pic") continue;
      n.visible = n.enabled = true;
      SyncRect(n);
    }
    Note("InitSound");
    InitSound();
  } else if (p == 6) {
    Note("LoadScheme");
    BRELGUIX::LoadScheme("Resource\\xml\\GUI_scheme_sys.xml");
  } else if (p == 7) {
    if (LogoNode* pic = Node("pic")) {
      pic->texture = LogoTexture("logo2", "logo_02.png");
      SyncRect(*pic);
    }
  } else if (p == 11) {
    Note("CreateRoot");
    if (g_pGlobalGUI) g_pGlobalGUI->CreateRoot();
  } else if (p > 11) {
    Note("BuildScene");
    // Without a GUI system the step counts as finished at once, instead of repeating forever.
    const int r = g_pGUISystem ? g_pGUISystem->BuildScene() : -1;
    if (r == -1) {
      Note("step2 done");
      NextStep();
      if (g_pGameClient) g_pGameClient->m_bGameReady = 1;
      if (g_pGameApp && g_pGameApp->m_bPlayOpeningMovie) {
        m_bMovieBuilt = true;
        // Where movies decode (the game window) the node plays over the
        // logo; headless only the file's presence stands for it.
        m_pMovie = m_pView ? BrelCreateMovieNode(kMovieFile, false, false) : nullptr;
        if (m_pMovie) {
          m_pMovie->SetXY(0, 0, 800, -600);
          m_pMovie->SetRenderLayer(830);
          m_pView->AddChild(m_pMovie);
          m_bMoviePlaying = m_pMovie->IsMovieLoaded();
        } else {
          m_bMoviePlaying = yb::PathExists(kMovieFile);
        }
        Note("movie");
      }
    }
  }
  ++m_nProgress;
  RedrawGauge();
  UpdateScene();
}

// Called repeatedly during step 3; it returns early while the movie should go on. Without a movie
// node m_bMoviePlaying keeps its value from step 2, so if the file exists the wait lasts until a
// skip input or until m_bPlayOpeningMovie is cleared.
void CLogoState::WaitMovie() {
  const bool play = g_pGameApp && g_pGameApp->m_bPlayOpeningMovie;
  if (m_pMovie) {
    UpdateScene();  // the node takes its next frame
    m_bMoviePlaying = m_pMovie->IsMoviePlaying();
  }
  if (play && m_bMovieBuilt && m_bMoviePlaying && m_bMovieContinue) return;
  Note("step3 done");
  NextStep();
}

void CLogoState::StartGui() {
  Note("StartGui");
  m_pListener->RequestUnregister();
  // The handle is -1 when there is no GUI system to schedule.
  const int handle = g_pGUISystem ? BREL_ScheduleTaskS(2, g_pGUISystem, 0, 0, 1, nullptr) : -1;
  BREL_Print("GUIMODE ==============>> handle = %d\n", handle);
  if (g_pGameClient) g_pGameClient->StartEventTask();
  if (g_pRenderRateState) {
    g_pRenderRateState->m_fExpectedGameRate = BREL_GetExpectedFrmPerSec();
    g_pRenderRateState->m_fExpectedRenderRate = BREL_GetExpectedRenderFrmPerSec();
  }
  // The rectangles go before the resource group that holds the logo pictures.
  DestroyView();
  BrelResourceGroupManager::GetSingleton().DestroyResourceGroup("logo");
  m_nodes.clear();
  m_bViewBuilt = false;
  m_bMovieBuilt = m_bMoviePlaying = false;
  AdvertSwitchZone(g_pGUISystem ? g_pGUISystem->GetAdvertZone() : std::string(), 1);
}

/*
 * Builds the loading picture as a scene with a 2D view and a GUI root of its own, then keeps it in
 * step with the loading state's model. Show builds on demand and makes the scene current, Draw
 * copies the model into the nodes and widgets, and Release takes everything down in a fixed order.
 * Loading type 3 has cameras, a model and clouds; other types have pictures, a gauge and a widget
 * stage, so Draw tests each part for null. The last drawn values are remembered to limit text
 * writes and log lines.
 */
#include "gui/hud/LoadingScreen.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModel.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GuiServices.h"
#include "loading/LoadingHost.h"
#include "net/client/GameRuleTable.h"

namespace {

constexpr const char* kGroup = "Loading";
constexpr const char* kRoot = "gui_loading_root";
constexpr const char* kNormalScheme = "Scheme_gui_loading_normal";
constexpr const char* kResultScheme = "Scheme_gui_loading_result";
// The gauge's picture is a cell of a 512 x 512 sheet.
constexpr float kSheet = 512.0f;

// Decides only how Draw counts gauge steps for the log; the drawn width follows the same fraction
// for every type.
bool IsModeLoad(int type) { return type == 1 || type == 4 || type == 6 || type == 8 || type == 10; }

float ScreenW() { return static_cast<float>(GuiServices().GetScreenWidth()); }
float ScreenH() { return static_cast<float>(GuiServices().GetScreenHeight()); }

// The view takes the new rectangle as a child and it dies with the scene; callers hold a plain
// pointer that Release has to clear.
Brel2DRect* Rect(const char* name, Brel2DView* view) {
  auto* r = new Brel2DRect(BrelString(name));
  view->AddChild(r);
  return r;
}

void ShowWidget(const char* name, bool on) {
  BRELGUIX::CWidget w(name);
  if (w.IsValid()) w.SetVisible(on);
}

}  // namespace

// -------------------------------------------------------------- the screen

const char* CStageLoadNormal::GetLayoutFile() {
  // The path is kept in a member because the returned pointer must outlive this call.
  m_strPath = GuiServices().GetResourceRoot() + "/loading/common/gui_layout_load_nm.xml";
  return m_strPath.c_str();
}

// Also puts the captions back to loading, which undoes an earlier ShowWaiting when the screen is
// shown again.
void CStageLoadNormal::SetState(int state) {
  CStage::SetState(state);
  ShowWidget("gui_loading_Normal_list", state == 0);
  ShowWidget("gui_loading_loading", true);
  ShowWidget("gui_loading_waiting", false);
}

void CStageLoadNormal::ShowWaiting() {
  ShowWidget("gui_loading_loading", false);
  ShowWidget("gui_loading_waiting", true);
}

// -------------------------------------------------------------- the scene

CLoadingScreen::CLoadingScreen() = default;
CLoadingScreen::~CLoadingScreen() { Release(); }

// Returns a path ending in a slash, since the callers append file names directly. With no data
// manager the mode kind falls back to 1 and the control option to 0.
std::string CLoadingScreen::ChoosePictureFolder(const std::string& root) const {
  // The game type of the mode of the current mode kind: a cooperative one
  // has its own pictures; otherwise the unsynchronised generator draws
  // (no match draw moves).
  const int kind = g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 1;
  const int code = GameRuleCode(MatchSetupOfKind(kind).gameType);
  char folder[32];
  // The high part of the code marks the cooperative types: 0x60 to 0x6F all give 6 and the folder
  // cooperate_0.
  if ((code >> 4) == 6) {
    std::snprintf(folder, sizeof folder, "cooperate_%d/", 0);
  } else if (std::rand() % 2 == 0) {
    // An even draw picks a folder by control option and a second draw of 0 to 2, so option 1 and
    // draw 2 give "1_2/". An odd draw picks one of the folders 0 to 13.
    const int control = g_pGameDataManager ? g_pGameDataManager->GetOption(0) : 0;
    std::snprintf(folder, sizeof folder, "%d_%d/", control, std::rand() % 3);
  } else {
    std::snprintf(folder, sizeof folder, "%d/", std::rand() % 14);
  }
  return root + "/loading/" + folder;
}

void CLoadingScreen::Build(int loadingType) {
  Release();
  // Set after Release, which still needs the old type to know which scheme to unload.
  m_type = loadingType;
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  // Release returns early when there is no scene, so a group of this name can still exist here and
  // has to go before it is created anew.
  if (groups.IsExistsResourceGroup(kGroup)) groups.DestroyResourceGroup(kGroup);
  groups.CreateResourceGroup(kGroup);
  const std::string root = GuiServices().GetResourceRoot();
  m_scene = new BrelScene;
  m_scene->SetAmbientLight(BrelColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_view = new Brel2DView(BrelString("loading"));
  m_view->SetProjectionMode(3);
  m_scene->AddChild(m_view);
  // A root window left under the same name is destroyed first, as every later lookup of the root
  // goes by that name.
  BRELGUIX::CWidget existing(kRoot);
  if (existing.IsValid()) existing.Destroy();
  BRELGUIX::CWidget("DefaultWindow", kRoot);
  if (loadingType == 3)
    BuildResult(root);
  else
    BuildNormal(loadingType, root);
  // Comes after the branch above, which registers the folders this group loads from.
  groups.LoadResourceGroup(kGroup);
  BREL_Print("loading screen: built for loading type %d, pictures %s\n", loadingType,
             m_folder.empty() ? "of the result" : PictureFolder().c_str());
}

void CLoadingScreen::BuildNormal(int loadingType, const std::string& root) {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  const std::string common = root + "/loading/common/";
  groups.AddResourceLocation(common, "FileSystem", kGroup, false);
  m_folder = ChoosePictureFolder(root);
  groups.AddResourceLocation(m_folder, "FileSystem", kGroup, false);
  const float W = ScreenW(), H = ScreenH();
  // The pictures by their folder's path: every folder names its pictures
  // alike, and a texture is kept by its name once drawn.
  Brel2DRect* bg = Rect("loading_bg", m_view);
  bg->SetTexture(BrelString(m_folder + "loading_bg.png"));
  // The view's y axis points up with 0 at the top edge, so the bottom of the screen is -H.
  bg->SetXY(0.0f, 0.0f, W, -H);
  // Only the upper three quarters of the texture are stretched over the screen.
  bg->SetUV(0.0f, 0.0f, 1.0f, 0.75f);
  m_cover = Rect("LoadingCover", m_view);
  m_cover->SetXY(0.0f, 0.0f, W, -H);
  m_cover->SetShader("common/fade_in_out");
  // Outside the result this half-transparent black stays as set here; Draw then only switches the
  // cover on or off.
  m_cover->SetColor(0.0f, 0.0f, 0.0f, 0.5f);
  m_cover->SetRenderLayer(800);
  Brel2DRect* front = m_front = Rect("loading_front", m_view);
  front->SetTexture(BrelString(m_folder + "loading_front.png"));
  front->SetUV(0.109375f, 0.18164063f, 0.890625f, 0.8300781f);
  // Both places are 512 wide and 429 high. Type 1, the one Show gives the player list, has the
  // picture 109 further left.
  if (loadingType == 1)
    front->SetXY(26.0f, -72.0f, 538.0f, -501.0f);
  else
    front->SetXY(135.0f, -72.0f, 647.0f, -501.0f);
  // The result is kept so that Release unloads the scheme only if it was loaded.
  m_schemeLoaded = BRELGUIX::LoadScheme((common + "GUI_scheme_loading_normal.xml").c_str());
  m_stage = std::make_unique<CStageLoadNormal>();
  m_stage->LoadLayout(true, kRoot);
  m_stage->Init();
  // From here the scene owns the stage's root node, which is why Release calls ForgetSceneNodes
  // before dropping the stage.
  if (BrelNode* root2d = m_stage->GetRootNode()) m_view->AddChild(root2d);
  m_gauge = Rect("LoadingGuage", m_view);
  m_gauge->SetRenderLayer(825);
  // The cell is stored as edges rather than as position and size, so Draw can cut it at any
  // fraction. An image set without a folder of its own is looked for in the common folder.
  BRELGUI::SImageRect cell;
  if (const BRELGUI::SImageset* set = BRELGUI::CSchemeManager::Get().GetImageset("loading_03");
      set != nullptr && BRELGUI::CSchemeManager::Get().GetImage("loading_03", "loading1", cell)) {
    m_gauge->SetTexture(BrelString((set->folder.empty() ? common : set->folder + "/") + set->imageFile));
    m_gaugeCell[0] = cell.x;
    m_gaugeCell[1] = cell.y;
    m_gaugeCell[2] = cell.x + cell.w;
    m_gaugeCell[3] = cell.y + cell.h;
  } else {
    BREL_Print(1, "loading screen: no gauge picture \"loading1\" of the image set \"loading_03\"\n");
  }
  // Starts on an empty cell, so no gauge is seen until Draw has a fraction above zero.
  m_gauge->SetUV(0.0f, 0.0f, 0.0f, 0.0f);
}

// Leaves the stage, gauge, front picture and folder name empty; Build's log line tells the result
// by that empty folder name.
void CLoadingScreen::BuildResult(const std::string& root) {
  GuiServices().ReplaceOptionBits(4, 2, 1);
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  groups.AddResourceLocation(root + "/loading/Result/", "FileSystem", kGroup, true);
  groups.AddResourceLocation("./Resource/loading/", "FileSystem", kGroup, true);
  const float W = ScreenW(), H = ScreenH();
  for (int i = 0; i < 2; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "GUI_CAMERA");
    m_cameras[i] = new BrelCamera(BrelString(name));
    // The height test avoids a division by zero when the screen size is not known.
    m_cameras[i]->SetAspect(W / (H > 0.0f ? H : 1.0f));
    m_cameras[i]->SetFov(40.0f);
    m_scene->AddChild(m_cameras[i]);
  }
  m_model = new BrelModelNode(BrelString("scene.tsm"));
  float turn = 0.0f;
  if (BrelNode* earth = m_model->GetSubNode("earth")) {
    BrelAnimationController* c = earth->CreateAnimation("earth");
    c->Loop(true)->Play(0.0f);
    turn = c->GetTimeMax();
  }
  // The model hangs under the first camera and so keeps its place relative to it; the scene frees
  // it along with the camera.
  m_cameras[0]->AddChild(m_model);
  // What the model draws of the earth: a missing or empty scene leaves the
  // screen without it.
  size_t vertices = 0;
  if (const BrelModelPtr& model = m_model->GetModel()) {
    // Meshes are matched to the earth by bone index. A negative index means the bone was not found
    // and nothing is counted; the sum serves the log alone.
    const int bone = model->FindBone("earth");
    for (const auto& m : model->GetMeshes())
      if (bone >= 0 && m.bone == bone && m.geometry) vertices += m.geometry->vertices.size();
  }
  if (vertices > 0)
    BREL_Print("loading screen: the result's earth: %zu vertices, turning in %.0f frames\n", vertices, turn);
  else
    BREL_Print(1, "loading screen: the result's scene \"scene.tsm\" draws no earth\n");
  for (int i = 0; i < 2; ++i) {
    char name[16];
    // The same string names the node and its shader, so renaming one renames the other.
    std::snprintf(name, sizeof name, "gui/cloud%d", i);
    m_clouds[i] = Rect(name, m_view);
    m_clouds[i]->SetShader(name);
    m_clouds[i]->SetAlignment(0);
    m_clouds[i]->SetRenderLayer(0);
    m_clouds[i]->SetUV(0.0f, 0.0f, 1.5625f, 1.0f);
  }
  // Both bands are 256 high, the second 50 lower, so they overlap for 206 rows.
  m_clouds[0]->SetXY(0.0f, -100.0f, W, -356.0f);
  m_clouds[1]->SetXY(0.0f, -150.0f, W, -406.0f);
  m_cover = Rect("LoadingCover", m_view);
  m_cover->SetXY(0.0f, 0.0f, W, -H);
  m_cover->SetShader("common/fade_in_out");
  m_cover->SetRenderLayer(850);
  // Opaque black until the first Draw sets the model's alpha.
  m_cover->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CLoadingScreen::Show(int loadingType) {
  // A second Show of the same type reuses the built scene, so the random pictures stay the same;
  // another type rebuilds it.
  if (m_scene == nullptr || loadingType != m_type) Build(loadingType);
  GuiServices().SetScene(m_scene);
  BRELGUIX::SetupBrel2DView(m_view);
  BRELGUIX::CWidget(kRoot).SetRoot();
  if (m_stage) {
    m_stage->Show(true, true);
    m_stage->SetState(loadingType == 1 ? 0 : 1);
  }
  BREL_SetBackgroundColor("test", 0.0f, 0.58f, 0.96f, 1.0f);
  BRELGUIX::SetImeActive(false);
  // The remembered values are reset so that the first Draw writes anew. No real step is -1, so
  // even step 0 counts as a change.
  m_gaugeStep = -1;
  m_waiting = false;
  for (std::u16string& s : m_states) s.clear();
  BREL_Print("loading screen: shown for loading type %d\n", loadingType);
}

void CLoadingScreen::Draw(const SLoadingScreenModel& screen) {
  if (m_scene == nullptr) return;
  if (m_cover) {
    m_cover->EnableRender(screen.coverShown);
    if (m_type == 3) m_cover->SetColor(0.0f, 0.0f, 0.0f, screen.coverAlpha);
  }
  // The window into the cloud texture keeps its width of 1.5625 while its start moves: an offset
  // of 0.25 shows 0.25 to 1.8125.
  for (int i = 0; i < 2; ++i)
    if (m_clouds[i]) m_clouds[i]->SetUV(screen.cloudU[i], 0.0f, screen.cloudU[i] + 1.5625f, 1.0f);
  if (m_gauge) {
    const float f = screen.gauge < 0.0f ? 0.0f : screen.gauge > 1.0f ? 1.0f : screen.gauge;
    BRELGUIX::CWidget mark("gui_loading_Normal_load_text");
    if (mark.IsValid()) {
      const BRELGUIX::SGuiPoint at = mark.GetAbsPosition(), size = mark.GetAbsSize();
      // The gauge is laid over the mark widget and grows from its left edge. GUI rows count
      // downwards, hence the negated y. A mark at x 100 and 200 wide reaches to x 200 at half.
      m_gauge->SetXY(at.x, -at.y, at.x + size.x * f, -at.y - size.y);
      const float l = m_gaugeCell[0], t = m_gaugeCell[1], r = m_gaugeCell[2], b = m_gaugeCell[3];
      if (f > 0.0f)
        m_gauge->SetUV(l / kSheet, t / kSheet, (l + (r - l) * f) / kSheet, b / kSheet);
      else
        m_gauge->SetUV(0.0f, 0.0f, 0.0f, 0.0f);  // the empty cell hides it
    }
    // The mode loads fill the gauge in elevenths, the GUI build in
    // hundredths: a line for each eleventh, and one when it is full.
    const int step = IsModeLoad(m_type) ? static_cast<int>(f * 11.0f + 0.5f) : (f >= 1.0f ? 11 : 0);
    if (step != m_gaugeStep) {
      m_gaugeStep = step;
      if (IsModeLoad(m_type) || step == 11) BREL_Print("loading screen: gauge %d/11\n", step);
    }
  }
  if (m_stage) {
    ShowWidget("gui_loading_Normal_list", screen.listShown);
    // The waiting caption is set once, on the change. When the model asks for neither caption,
    // both stay as they are.
    if (screen.waitingCaption && !m_waiting) {
      m_stage->ShowWaiting();
      BREL_Print("loading screen: waiting for the other players\n");
    } else if (!screen.waitingCaption && screen.loadingCaption) {
      ShowWidget("gui_loading_loading", true);
      ShowWidget("gui_loading_waiting", false);
    }
    m_waiting = screen.waitingCaption;
    for (int slot = 0; slot < 6; ++slot) {
      // The state text alone decides whether a row is rewritten, and the name goes out with it.
      // After Show the remembered states are empty, so a slot with an empty state is left
      // untouched.
      if (screen.states[slot] == m_states[slot]) continue;
      m_states[slot] = screen.states[slot];
      char name[48];
      std::snprintf(name, sizeof name, "gui_loading_Normal_list_name%d", slot);
      BRELGUIX::CWidget(name).SetTextW(screen.names[slot]);
      std::snprintf(name, sizeof name, "gui_loading_Normal_list_mod%d", slot);
      BRELGUIX::CWidget(name).SetTextW(screen.states[slot]);
      BREL_Print("loading screen: slot %d %s: %s\n", slot, yb::Utf16ToUtf8(screen.names[slot]).c_str(),
                 yb::Utf16ToUtf8(screen.states[slot]).c_str());
    }
  }
}

void CLoadingScreen::Release() {
  // The scene pointer stands for the whole screen; once it is null, a repeated call, such as the
  // destructor's, does nothing.
  if (m_scene == nullptr) return;
  if (m_stage) m_stage->OnClose();
  // The view and the GUI root are let go only if they are still this screen's, since another
  // screen may have set its own by now.
  if (BRELGUIX::GetBrel2DView() == m_view) BRELGUIX::CloseBrel2DView();
  if (BRELGUI::CWindow* w = BRELGUIX::CWidget(kRoot).GetWindow()) {
    // The root is unset before its window is destroyed, or the GUI system would be left pointing
    // at a dead window.
    if (BRELGUI::CGuiSystem::Get().GetRoot() == w) BRELGUI::CGuiSystem::Get().SetRoot(nullptr);
    BRELGUIX::CWidget(kRoot).Destroy();
  }
  if (m_schemeLoaded) BRELGUIX::UnloadScheme(kNormalScheme);
  if (m_type == 3) BRELGUIX::UnloadScheme(kResultScheme);
  m_schemeLoaded = false;
  // The scene takes every node below it, the screen's root included.
  if (m_stage) m_stage->ForgetSceneNodes();
  m_stage.reset();
  GuiServices().ForgetScene(m_scene);
  delete m_scene;
  m_scene = nullptr;
  // These all pointed into the deleted scene; Draw and the next build rely on null meaning absent.
  m_view = nullptr;
  m_cover = m_gauge = m_front = nullptr;
  m_clouds[0] = m_clouds[1] = nullptr;
  m_cameras[0] = m_cameras[1] = nullptr;
  m_model = nullptr;
  m_folder.clear();
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  // The group goes last, when the nodes that drew from it are gone.
  if (groups.IsExistsResourceGroup(kGroup)) groups.DestroyResourceGroup(kGroup);
}

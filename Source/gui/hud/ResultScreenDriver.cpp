#include "gui/hud/ResultScreenDriver.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "loading/LoadingHost.h"
#include "net/client/GameClient.h"
#include "net/client/ItemBlock.h"
#include "Platform/ByteOrder.h"
#include "data/AppResources.h"
#include "common/SystemHooks.h"
#include "game/SoundManager.h"

namespace {
constexpr const char* kRoot = "gui_result_root";
// The podium's models and animations: the menus' files, whose own group
// comes back only with the menus the loading state builds behind the
// screen.
constexpr const char* kGroup = "gui_result_group";
// The character record's experience.
constexpr size_t kRecordExperience = 216;
}

CResultScreenDriver::CResultScreenDriver() = default;

CResultScreenDriver::~CResultScreenDriver() { Close(); }

void CResultScreenDriver::Open(CLoadingState& state) {
  Close();
  m_state = &state;
  // The match built its players from both maps; the result rows of the
  // computer players are found through their records, so they are in the
  // player map the screen reads (a member's record keeps its slot).
  m_setup = MatchSetupOfKind(1);
  for (const auto& [slot, computer] : ComputerPlayersOfKind(1)) m_setup.players.emplace(slot, computer);
  const CMatchSetup& setup = m_setup;
  SResultInputs in;
  in.setup = &setup;
  m_experience = 0;
  bool hasRecord = false;
  if (g_pGameDataManager) {
    in.replay = g_pGameDataManager->m_bReplay != 0;
    in.channelId = static_cast<int32_t>(g_pGameDataManager->m_Account.m_CurChannel.GetId());
    if (const SCharacterRecord* r = g_pGameDataManager->GetCurCharacter()) {
      in.localCharacter = r->GetCharacterId();
      in.starPointsNow = yb::LoadLE<int32_t>(r->m_aData + CCharacterBlock::kStarPoints);
      m_experience = yb::LoadLE<int32_t>(r->m_aData + kRecordExperience);
      hasRecord = true;
    }
    auto b = g_pGameDataManager->m_mapBonusStarPoints.find(setup.gameType);
    if (b != g_pGameDataManager->m_mapBonusStarPoints.end()) in.bonus = b->second;
  }
  in.onlineLevel = state.OnlineTimeLevel();
  // The character's experience after the match is its record's, which the
  // server sent again after the match. Without a record: the set-up's
  // block, which the match's result already counted in.
  const SResultBlock block = SResultBlock::Read(setup.result);
  if (!hasRecord)
    for (const auto& [key, p] : setup.players)
      if (p.character.CharacterNumber() == in.localCharacter) m_experience = p.character.Experience();
  // The screen is the whole GUI while it runs: the match's panels go with
  // the match (and what hangs under them), the menus come back after it.
  BRELGUIX::CWidget root(kRoot);
  if (!root.IsValid()) {
    root = BRELGUIX::CWidget("DefaultWindow", kRoot);
    m_ownRoot = true;
  }
  root.SetRoot();
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (!groups.IsExistsResourceGroup(kGroup)) {
    groups.CreateResourceGroup(kGroup);
    groups.AddResourceLocation("./Resource/gui/", "FileSystem", kGroup, true);
    groups.AddResourceLocation(GuiServices().GetResourceRoot() + "/gui/", "FileSystem", kGroup, true);
    groups.LoadResourceGroup(kGroup);
    m_ownGroup = true;
  }
  // The board's pictures (its frames, the win, lose and draw plates, the
  // score's digits, the buttons) are in two of the menus' schemes, which
  // the menus' build behind the screen loads only some time after the board
  // has slid in: until then a person saw its words without them.
  for (int scheme : {0, 4}) {
    if (BRELGUIX::IsExistentScheme(("Scheme_gui_" + std::to_string(scheme)).c_str())) continue;
    const std::string path = CGUISystem::MenuSchemePath(scheme);
    if (!BRELGUIX::LoadScheme(path.c_str())) BREL_Print("result screen: the scheme %s could not be loaded\n", path.c_str());
  }
  m_screen = std::make_unique<CStageResult>(*this, in);
  m_screen->LoadLayout(true, kRoot);
  m_screen->Init();
  // The podium is seen as a menu screen's scene is, through a camera where
  // the menus' first camera rests, in the scene drawn now (the loading
  // state's; the menus and their cameras come back after the screen).
  if (BrelNode* podium = m_screen->GetScenePart(0).root) {
    BrelScene* scene = SystemHooks() ? SystemHooks()->CurrentScene() : nullptr;
    if (scene != nullptr) {
      // The menus' first camera at rest (their scene's "camera0_node"),
      // with its lens: the podium's places are given from there.
      m_camera = std::make_unique<BrelCamera>(BrelString("result_camera"));
      m_camera->Dependent(false);
      m_camera->SetMatrix(BrelMat4::Translation(BrelVec3(0.0f, 1.5f, -8.0f)));
      m_camera->SetAspect(4.0f / 3.0f);
      m_camera->SetFov(40.0f);
      m_camera->AddChild(podium);
      scene->AddChild(m_camera.get());
      m_scene = scene;
      m_sceneCamera = scene->GetCamera();
      scene->SetCamera(m_camera.get());
    } else if (g_pGUISystem && g_pGUISystem->GetCamera(0)) {
      g_pGUISystem->GetCamera(0)->AddChild(podium);
    }
  }
  m_screen->SetState(0);
  m_screen->Show(true, true);
  BREL_Print("result screen: %d players, goals %d:%d\n", setup.PlayerCount(), block.goals[0], block.goals[1]);
}

void CResultScreenDriver::Run(CLoadingState& state) {
  m_state = &state;
  if (m_screen) m_screen->Update();
}

void CResultScreenDriver::Frame(CLoadingState& state) {
  m_state = &state;
  if (m_screen) m_screen->ShowTimeLeft();
}

void CResultScreenDriver::Close() {
  if (m_screen) {
    m_screen->OnClose();
    // Taken back so the screen frees its scene with itself.
    if (BrelNode* podium = m_screen->GetScenePart(0).root) podium->Detach();
    m_screen.reset();
  }
  if (m_camera) {
    if (m_scene && m_scene->GetCamera() == m_camera.get()) m_scene->SetCamera(m_sceneCamera);
    m_camera->Detach();
    m_camera.reset();
  }
  m_scene = nullptr;
  m_sceneCamera = nullptr;
  if (m_ownGroup) {
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    if (groups.IsExistsResourceGroup(kGroup)) groups.DestroyResourceGroup(kGroup);
    m_ownGroup = false;
  }
  if (m_ownRoot) {
    if (BRELGUI::CWindow* w = BRELGUIX::CWidget(kRoot).GetWindow()) {
      if (BRELGUI::CGuiSystem::Get().GetRoot() == w) BRELGUI::CGuiSystem::Get().SetRoot(nullptr);
      BRELGUI::CGuiSystem::Get().DestroyWindow(w);
    }
    m_ownRoot = false;
  }
  m_state = nullptr;
}

int CResultScreenDriver::ScriptCode() const { return m_state ? m_state->ScriptCode() : -1; }

void CResultScreenDriver::Continue() {
  if (m_state) m_state->ContinueResult();
}

std::vector<int> CResultScreenDriver::CodesAhead() const { return m_state ? m_state->ScriptAhead() : std::vector<int>(); }

float CResultScreenDriver::WaitLeft() const { return m_state ? m_state->WaitSecondsLeft() : 0.0f; }

void CResultScreenDriver::NextScriptStep() {
  if (m_state) m_state->NextScriptStep();
}

std::u16string CResultScreenDriver::Text(int32_t id) const {
  const char16_t* t = AppResources() ? GetResString(id) : nullptr;
  return t ? std::u16string(t) : std::u16string();
}

int32_t CResultScreenDriver::LevelByExp(int32_t exp) const {
  return g_pGameClient ? g_pGameClient->GetLevelByExp(exp) : 1;
}

void CResultScreenDriver::ExpRange(int32_t level, int32_t& low, int32_t& high) const {
  low = high = 0;
  if (g_pGameClient) g_pGameClient->GetExpRange(static_cast<uint16_t>(level), low, high);
}

void CResultScreenDriver::PlayMusic(const char* name) {
  if (!g_pSoundManager) return;
  g_pSoundManager->PlayBgmByName(name);
  g_pSoundManager->PlayCurrentBgm(true);
}

std::string CResultScreenDriver::MapPreviewFolder(int32_t mapId) const {
  if (!g_pGameDataManager) return {};
  auto it = g_pGameDataManager->m_mapMaps.find(mapId);
  return it == g_pGameDataManager->m_mapMaps.end() ? std::string() : std::string(it->second.PreViewRoom);
}

void CResultScreenDriver::PlayBoardSound() {
  if (g_pSoundManager) g_pSoundManager->PlaySystemSe("Resource\\sound\\SYS_ResultBoard.wav");
}

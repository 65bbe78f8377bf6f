#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/hud/MatchPresentation.h"

#include "gui/TipsPanel.h"
#include "gui/LocalizedFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelSound.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/render/GlRenderer.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/scene/BrelScene.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "present/ItemPresentation.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/GameCamera.h"
#include "game/GameMap.h"
#include "game/ScriptActor.h"
#include "game/ThrottledEffectNode.h"
#include "Engine/scene/BrelEffectNode.h"
#include "game/MapInfo.h"
#include "game/MatchTasks.h"
#include "game/Replay.h"
#include "game/SceneUpdater.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "loading/LoadingHost.h"
#include "gui/hud/InMatchScreens.h"
#include "gui/hud/StageGameMessage.h"
#include "mode/GameMode.h"
#include "mode/GameModeBase.h"
#include "mode/MissionControlConfig.h"
#include "mode/MissionActors.h"
#include "mode/MissionMode.h"
#include "mode/QuestMode.h"
#include "present/GameModePresentation.h"
#include "present/NpcFigures.h"
#include "present/NpcPresentation.h"
#include "mode/ModeRegistry.h"
#include "net/client/GameClient.h"
#include "net/client/GameRuleTable.h"
#include "net/lockstep/InputMap.h"
#include "net/lockstep/MatchComm.h"
#include "data/SettingTable.h"
#include "data/AppResources.h"
#include "common/SystemHooks.h"
#include "data/ItemResources.h"
#include "gui/hud/ChatBubbleManager.h"
#include "game/SoundManager.h"
#include "data/WordFilter.h"
#include "Platform/ProfileFile.h"
#include "Platform/TextConvert.h"
#include "gui/community/ShortMessages.h"

CMatchPresentation* g_pMatchPresentation = nullptr;

namespace {

CPlayer* SelfOf(const CGameModeBase& mode) {
  return dynamic_cast<CPlayer*>(mode.World().FindPlayer(mode.Setup().ownId));
}
CBall* BallOf(const CGameModeBase& mode) { return dynamic_cast<CBall*>(mode.World().Ball()); }
CGameCamera* CurrentCamera() { return dynamic_cast<CGameCamera*>(BrelCamera::GetCurrent()); }
// A resource group of one folder, made when missing; whether it was made.
bool MakeGroup(const char* name, const char* folder) {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (groups.IsExistsResourceGroup(name)) return false;
  groups.CreateResourceGroup(name);
  groups.AddResourceLocation(folder, "FileSystem", name, true);
  groups.LoadResourceGroup(name);
  return true;
}
float SettingFuryMax() { return g_pGameSetting ? SETTINGS.GetFuryMax() : 1000.0f; }
// By value: every call gets its own copy, so two texts of one format never
// share a buffer.
std::u16string ResText(int32_t id) {
  const char16_t* t = AppResources() ? GetResString(id) : nullptr;
  return t ? std::u16string(t) : std::u16string();
}
}  // namespace

bool MatchAnnouncement(const std::string& effect, std::u16string& words, int& line) {
  // The one list of the screen's announcements: the effect, its words'
  // string (the built-in English ones without a table) and its line. A
  // half's name shows at the kick-off with the count (figures the renderer
  // draws on line 0), so it keeps the line above.
  static const struct {
    const char* effect;
    int32_t text;
    const char16_t* english;
    int line;
  } kAnnouncements[] = {
      {"eff_goal", 3930, u"GOAL!", 0},
      {"eff_1st_half", 3931, u"1st Half", -1},
      {"eff_2nd_half", 3932, u"2nd Half", -1},
      {"eff_half_time_rest", 3933, u"Half Time", 0},
      {"eff_you_team_win", 3934, u"You Win!", 0},
      {"eff_your_team_lose", 3935, u"You Lose", 0},
      {"eff_your_team_draw", 3936, u"Draw", 0},
      {"eff_reset", 3937, u"Ball Reset", 0},
      // The coach's hint: its word under its target sign.
      {"eff_coach_shooting", 3940, u"Shoot!", 2},
      // A replay's end: the whistle's words, and under them how to go on.
      {"eff_replay_full_time", 4954, u"Full Time", 0},
      {"eff_replay_go_on", 4955, u"Click or press a key to go back", 2},
  };
  for (const auto& a : kAnnouncements) {
    if (effect != a.effect) continue;
    words = ResText(a.text);
    if (words.empty()) words = a.english;
    line = a.line;
    return true;
  }
  return false;
}

// ------------------------------------------------------------ HUD reading

CModeHudView::CModeHudView(CGameModeBase& mode) : m_mode(mode) {}

void CModeHudView::Refresh() {
  const CBall* ball = BallOf(m_mode);
  m_hasBall = ball != nullptr;
  if (!ball) return;
  m_ball.Identity();
  m_ball.Translate(ball->SimPosition());
  m_ball.SetWorldMatrixCache(m_ball.GetMatrix());
}

int CModeHudView::ModeKind() const { return m_mode.ModeKind(); }
bool CModeHudView::IsReplay() const {
  return m_mode.IsPlayback() || (g_pGameDataManager && g_pGameDataManager->m_bReplay);
}
int32_t CModeHudView::Fps() const { return m_mode.Setup().fps > 0 ? m_mode.Setup().fps : 60; }
bool CModeHudView::MatchRunning() const { return m_mode.World().Flow().matchRunning != 0; }
int32_t CModeHudView::ModeState() const {
  const int32_t phase = m_mode.Phase();
  return phase == kPhaseHalfTime ? 2 : phase == kPhaseEnded ? 4 : 0;
}
int32_t CModeHudView::PeriodFrames() const {
  const SPeriodPlan& p = m_mode.World().Plan();
  return p.halfTime && !p.singlePeriod ? p.halfFrames : p.playFrames;
}
int32_t CModeHudView::BreakFrames() const { return m_mode.World().Plan().breakFrames; }
int32_t CModeHudView::TotalFrames() const {
  const int32_t t = m_mode.World().Plan().matchFrames;
  return t > 0 ? t : -1;
}
bool CModeHudView::HasHalfTime() const { return m_mode.World().Plan().halfTime; }
uint32_t CModeHudView::MatchFrame() const { return m_mode.World().Frame(); }
int32_t CModeHudView::Goals(int team) const { return m_mode.World().Flow().score[team & 1]; }
bool CModeHudView::HasSelf() const { return SelfOf(m_mode) != nullptr; }
int32_t CModeHudView::SelfTeam() const {
  const CPlayer* p = SelfOf(m_mode);
  return p ? p->Team() : -1;
}
float CModeHudView::SelfFury() const {
  const CPlayer* p = SelfOf(m_mode);
  return p ? p->Fury() : 0.0f;
}
float CModeHudView::FuryMax() const { return SettingFuryMax(); }
float CModeHudView::SelfKickPower() const {
  const CPlayer* p = SelfOf(m_mode);
  return p ? p->kickPower : 0.0f;
}
float CModeHudView::SelfKickMax() const {
  const CPlayer* p = SelfOf(m_mode);
  return p ? p->GetAttribute(2) : 0.0f;
}
bool CModeHudView::SelfHoldsBall() const {
  const CPlayer* p = SelfOf(m_mode);
  return p && p->HoldState() == 1;
}
BrelVec3 CModeHudView::SelfPosition() const {
  const CPlayer* p = SelfOf(m_mode);
  return p ? p->Position() : BrelVec3();
}
const BrelNode* CModeHudView::BallNode() const { return m_hasBall ? &m_ball : nullptr; }
int32_t CModeHudView::BallHolderTeam() const {
  const CBall* b = BallOf(m_mode);
  const CCharacter* h = b ? b->Holder() : nullptr;
  return h && h->GetActorKind() == 1 ? h->Team() : -1;
}
bool CModeHudView::HasCamera() const { return CurrentCamera() != nullptr; }
int32_t CModeHudView::CameraKind() const {
  const CGameCamera* c = CurrentCamera();
  return c ? c->GetKind() : -1;
}
bool CModeHudView::CameraAutoFocus() const {
  const CGameCamera* c = CurrentCamera();
  return c && c->IsAutoFocus();
}
int32_t CModeHudView::CameraTargetState() const {
  const CGameCamera* c = CurrentCamera();
  return c ? c->GetTargetState() : 0;
}
uint32_t CModeHudView::CameraNameAsked() const {
  const CGameCamera* c = CurrentCamera();
  return c ? c->NameAsked() : 0;
}

bool CModeHudView::MissionCounter(SHudCounter& out) const {
  const auto* mission = dynamic_cast<const CMissionMode*>(&m_mode);
  if (!mission || !mission->CounterShown()) return false;
  const SMissionCounter& c = mission->Counter();
  out.text = c.text;
  out.value = c.value;
  out.of = c.of;
  out.label = c.label.c_str();
  return true;
}

int32_t CModeHudView::GameTypeCode() const {
  return GameRuleCode(MatchSetupOfKind(m_mode.ModeKind()).gameType);
}

std::vector<SHudGoal> CModeHudView::MapGoals() const {
  std::vector<SHudGoal> out;
  // Each goal's team of the half the clock names, as the cameras take it:
  // a match over in its first half (a quest) keeps its ends, where the
  // ball's own count takes every phase from the second half on as that
  // half's.
  const bool second = std::string_view(m_mode.World().Flow().period) == "Second";
  if (const CBall* b = BallOf(m_mode))
    for (const SBallGate& g : b->Gates()) out.push_back({g.position, g.direction, second ? g.secondTeam : g.firstTeam});
  return out;
}

void CModeHudView::MiniMapMarks(std::vector<SHudMark>& out) const {
  out.clear();
  const CMatchWorld& w = m_mode.World();
  const int32_t own = m_mode.Setup().ownId;
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const IMatchActor& a = w.Actor(i);
    const auto* c = a.AsCharacter();
    if (c == nullptr || (c->GetActorKind() != 1 && c->GetActorKind() != 3)) continue;
    // A figure an item hides from this client is not given away here.
    if (!c->IsRender() && c->GetActorKind() == 1 && static_cast<const CPlayer*>(c)->Find("Invisible") != nullptr)
      continue;
    out.push_back({c->Position(), a.Team() == 1 ? 1 : 0, c->GetActorKind() == 1 && a.Id() == own});
  }
  if (const CBall* b = m_mode.BallShown() ? BallOf(m_mode) : nullptr) out.push_back({b->SimPosition(), -1, false});
}

float CModeHudView::SettingValue(int32_t id) const { return AppResources() ? GetSettingValue(id) : 0.0f; }

// ------------------------------------------------------ in-match services

namespace {
// The quick-chat file the options screen edits too.
std::string ShortMessageFile() { return short_messages::FilePath(); }
}  // namespace

namespace {

// The actions a mission lends for its process, or the quest's skill set:
// the bar shows them instead of the character's own (object ids of their
// own, positions 14 to 16 and 13). False: the character's own apply.
bool LentSkills(CGameModeBase& mode, int kind, SSkillSet& out) {
  auto put = [&out](int32_t object, int32_t itemId, int32_t position) {
    if (itemId == 0) return;
    out.positions[position] = object;
    out.items[object] = {object, itemId, position};
  };
  if (const auto* mission = dynamic_cast<const CMissionMode*>(&mode)) {
    for (const SLentItem& i : mission->LentSet().items)
      if (i.bag == kind) put(i.key + 1, i.itemId, i.equipSlot);
    return true;
  }
  if (const auto* quest = dynamic_cast<const CQuestMode*>(&mode); quest && quest->PlayerLoadout().skillsSet) {
    const SQuestLoadout& l = quest->PlayerLoadout();
    if (kind == 13) put(4, l.ultimate, 13);
    if (kind == 14)
      for (int32_t i = 0; i < 3; ++i) put(i + 1, l.specials[i], 14 + i);
    return true;
  }
  return false;
}

}  // namespace

// The replay question in the match's message box (purpose 5, yes and no).
class CMatchPresentation::CReplayPrompt : public CGameModeBase::IReplayPrompt {
 public:
  explicit CReplayPrompt(CMatchPresentation& owner) : m_owner(owner) {}
  void Ask(int32_t stringId) override {
    if (CInMatchPanels* p = m_owner.m_panels.get()) p->ShowNotice(ResText(stringId), kPurpose, GuiServices().GetMessageFont(), 1);
  }
  bool Asking() const override {
    const CInMatchPanels* p = m_owner.m_panels.get();
    const auto* box = p ? dynamic_cast<const CStageGameMessage*>(p->Get(CInMatchPanels::kMessage)) : nullptr;
    return p && box && p->NoticeUp() && p->IsShown(CInMatchPanels::kMessage) && box->Purpose() == kPurpose;
  }
  void Refresh() override {
    if (CInMatchPanels* p = m_owner.m_panels.get())
      if (CStage* box = p->Get(CInMatchPanels::kMessage)) box->ShutCB();
  }
  void Close() override {
    if (CInMatchPanels* p = m_owner.m_panels.get()) p->CloseNotice(kPurpose);
  }

 private:
  static constexpr int kPurpose = 5;
  CMatchPresentation& m_owner;
};

class CMatchPresentation::CHost : public IInMatchHost {
 public:
  CHost(CMatchPresentation& owner, CGameModeBase& mode) : m_owner(owner), m_mode(mode) {}
  int ModeKind() const override { return m_mode.ModeKind(); }
  bool IsReplay() const override { return m_owner.m_view && m_owner.m_view->IsReplay(); }
  int32_t GameTypeCode() const override { return m_owner.m_view ? m_owner.m_view->GameTypeCode() : 0; }
  int32_t Fps() const override { return m_mode.Setup().fps > 0 ? m_mode.Setup().fps : 60; }
  std::u16string Text(int32_t id) const override { return ResText(id); }
  std::string Font() const override { return GuiServices().GetMessageFont(); }
  Brel2DView* HudView() override { return &m_owner.m_hudView; }
  void SetWorldInput(bool on) override { m_owner.m_worldInput = on; }
  bool OptionsMayOpen() const override {
    const auto* mission = dynamic_cast<const CMissionMode*>(&m_mode);
    return mission == nullptr || mission->OptionsMayOpen();
  }
  void OptionsShown(bool shown) override {
    auto* mission = dynamic_cast<CMissionMode*>(&m_mode);
    if (mission == nullptr) return;
    if (shown ? mission->PauseProcess() : mission->ResumeProcess())
      BREL_Print("mission: the process %s with the in-match options\n", shown ? "pauses" : "resumes");
  }
  void EndGame(int32_t code) override { m_mode.EndGame(code); }
  void QuitReplay() override { m_mode.QuitPlayback(); }
  void ProceedAfterEnd() override { m_mode.AdvanceToExit(); }
  bool PlaybackEnded() const override {
    const SMatchFlowState& f = m_mode.World().Flow();
    return m_mode.IsPlayback() && f.phase == kPhaseEnded && f.result == kResultNormal && f.stateStep == 3;
  }
  void EndQuest() override {
    if (auto* quest = dynamic_cast<CQuestMode*>(&m_mode)) quest->EndQuest();
  }
  int32_t CountdownFrames() const override { return m_mode.ReplayCountdown() > 0 ? m_mode.ReplayCountdown() : 0; }
  void SaveReplay() override {
    CReplay* replay = m_mode.Replay();
    const bool saved = replay && replay->Save(u"");
    if (saved)
      BREL_Print("match presentation: the replay is saved as %s\n", yb::Utf16ToUtf8(replay->LastFileName()).c_str());
    else BREL_Print("match presentation: the replay could not be saved\n");
    // The yes answers on the screen too: where the saved match is found.
    const std::u16string said = ResText(saved ? kReplaySavedText : kReplayNotSavedText);
    if (GuiServices().PushNoticeHint) GuiServices().PushNoticeHint(said);
    BREL_Print("match presentation: the notice bar says \"%s\"\n", yb::Utf16ToUtf8(said).c_str());
  }
  uint32_t MatchFrame() const override { return m_mode.World().Frame(); }

  bool HasSelf() const override { return SelfOf(m_mode) != nullptr; }
  int32_t SelfItemLimit() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->ItemLimit() : 0;
  }
  std::vector<int32_t> SelfItems() const override {
    std::vector<int32_t> out;
    if (const CPlayer* p = SelfOf(m_mode))
      for (int i = 0; i < p->GetItemCount(); ++i) out.push_back(p->GetItemAt(i)->id);
    return out;
  }
  bool SelfCanUseItem() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p && p->CanUseItemBase();
  }
  bool ItemUseAllowed() const override { return m_mode.ItemUseAllowed(); }
  void TriggerUseItem() override {
    const std::vector<int32_t> items = SelfItems();
    if (!items.empty()) m_mode.TriggerUseItem(items.front(), 0);
  }
  bool AcquireIcon(int32_t itemId, uint32_t& icon) override {
    const SItemRecord* r = g_pGameDataManager ? g_pGameDataManager->GetItem(itemId) : nullptr;
    if (!r || r->Icon.empty() || !LoadStageScheme(*r)) return false;
    icon = static_cast<uint32_t>(std::strtoul(r->Icon.c_str(), nullptr, 10));
    return true;
  }
  void ReleaseIcon(int32_t itemId) override {
    if (const SItemRecord* r = g_pGameDataManager ? g_pGameDataManager->GetItem(itemId) : nullptr)
      UnloadStageScheme(*r);
  }

  int32_t CharacterId() const override {
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    return r ? r->GetCharacterId() : 0;
  }
  SSkillSet* Skills(int kind) override {
    SSkillSet& s = kind == 13 ? m_ua : m_sa;
    s = SSkillSet();
    if (LentSkills(m_mode, kind, s)) return &s;
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    if (!r || kind < 0 || kind >= SCharacterRecord::kContainerCount) return &s;
    for (const auto& [position, serial] : r->m_aContainers[0][static_cast<size_t>(kind)]) {
      auto it = r->m_mapInventory.find(serial);
      if (it == r->m_mapInventory.end()) continue;
      s.positions[position] = static_cast<int32_t>(serial);
      s.items[static_cast<int32_t>(serial)] = {static_cast<int32_t>(serial),
                                               static_cast<int32_t>(it->second.GetItemId()), position};
    }
    return &s;
  }
  bool SkillsLent() const override {
    SSkillSet none;
    return LentSkills(m_mode, 14, none);
  }
  bool SkillInfo(int32_t itemId, SSkillInfo& out) const override {
    const SItemRecord* r = g_pGameDataManager ? g_pGameDataManager->GetItem(itemId) : nullptr;
    if (!r) return false;
    out.name = r->Name;
    out.icon = static_cast<uint32_t>(std::strtoul(r->Icon.c_str(), nullptr, 10));
    out.furyCost = r->Fury;
    out.ballRule = r->HasBall;
    return true;
  }
  float SelfFury() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->Fury() : 0.0f;
  }
  float FuryMax() const override { return SettingFuryMax(); }
  int32_t SelfHoldState() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->HoldState() : 0;
  }
  bool SkillsUsable() const override { return m_mode.World().Flow().saHook != 0; }
  uint32_t SelfActionMask() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->ActionMask() : 0;
  }
  uint32_t SelfEffectFlags() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->EffectFlags() : 0;
  }
  bool SelfAnimationBusy() const override {
    const CPlayer* p = SelfOf(m_mode);
    const BrelAnimationController* c = p ? p->AnimController() : nullptr;
    return c && !c->IsLoop() && !c->IsStop();
  }
  int32_t SelfTeam() const override {
    const CPlayer* p = SelfOf(m_mode);
    return p ? p->Team() : 0;
  }
  int32_t ControlType() const override { return GetOption(0); }
  void SendEquip(int32_t position, int32_t objectId) override {
    if (g_pGameClient) g_pGameClient->SendEquipItem(static_cast<uint16_t>(position), static_cast<uint32_t>(objectId));
  }
  void SendUnload(int32_t position, int32_t newPosition) override {
    if (g_pGameClient) g_pGameClient->SendUnloadItem(static_cast<uint16_t>(position), static_cast<uint16_t>(newPosition));
  }
  void SendMove(int32_t objectId, int32_t position) override {
    if (g_pGameClient) g_pGameClient->SendMoveItem(static_cast<uint32_t>(objectId), static_cast<uint16_t>(position));
  }
  bool TriggerSpecialAction(int32_t actionId) override { return m_mode.TriggerSpecialAction(actionId, 0); }
  bool TriggerUltimateAction() override { return m_mode.TriggerUltimateAction(); }

  void SetSpeed(int mode) override {
    // Said only when it took: the stepper ignores a speed before it runs.
    if (g_pSceneUpdater && g_pSceneUpdater->SetSpeed(mode) == CSceneUpdater::kRunning)
      BREL_Print("replay playback: speed mode %d\n", mode);
  }
  int SpeedMode() const override {
    // A stopped stepper (the recorded match is over) is back at its normal
    // speed without anyone choosing it: the bar keeps the chosen one lit.
    if (g_pSceneUpdater == nullptr) return -1;
    const int32_t state = g_pSceneUpdater->GetState();
    return state == CSceneUpdater::kRunning || state == CSceneUpdater::kPaused ? g_pSceneUpdater->GetSpeed() : -1;
  }
  void Pause() override {
    if (g_pSceneUpdater) g_pSceneUpdater->Pause();
  }
  void Resume() override {
    if (g_pSceneUpdater) g_pSceneUpdater->Resume();
  }
  bool HasCamera() const override { return CurrentCamera() != nullptr; }
  int32_t CameraKind() const override {
    const CGameCamera* c = CurrentCamera();
    return c ? c->GetKind() : -1;
  }
  void SetCameraFocus(int focus) override {
    if (CGameCamera* c = CurrentCamera()) {
      c->SetAutoFocus(focus == 0);
      if (focus == 1) c->SetTarget(m_mode.World().FindPlayer(m_mode.Setup().ownId), false);
      if (focus == 2) c->SetTarget(m_mode.World().Ball(), false);
    }
  }
  void SelectCamera(int32_t kind) override {
    CModePresentation* p = m_mode.Presentation();
    if (!p || !p->SelectCamera(kind)) BREL_Print("camcorder: no camera of kind %d\n", kind);
  }
  // The broadcast panels' notice: the system group's broadcast sound.
  void PlayNoticeSound() override { m_owner.m_sound("system", "SYS_Boardcast", BrelVec3()); }
  int32_t ReplayLength() const override { return m_mode.World().Plan().matchFrames; }
  void TakeScreenshot(const char*) override { GuiServices().TakeScreenshot(); }

  int32_t GetOption(int kind) const override {
    return g_pGameDataManager ? g_pGameDataManager->GetOption(kind) : 0;
  }
  void SetOption(int kind, int32_t value) override {
    if (g_pGameDataManager) g_pGameDataManager->SetOption(static_cast<uint32_t>(kind), static_cast<uint32_t>(value));
    // A mission keeps the character's control type of its own.
    if (kind == 0 && m_mode.ModeKind() == 3) CMissionControlConfig::SaveControlType(CharacterId(), value);
  }
  int32_t DefaultOption(const char* name) const override {
    if (!g_pGameSetting) return 0;
    const std::string n = name;
    const uint32_t v = n == "ControlType" ? SETTINGS.ControlType
                       : n == "BGMSound" ? SETTINGS.BGMSound
                       : n == "SESound" ? SETTINGS.SESound
                       : n == "GraphicAntialiasing" ? SETTINGS.GraphicAntialiasing
                       : n == "GraphicShadow" ? SETTINGS.GraphicShadow
                       : n == "GraphicCartoonRendering" ? SETTINGS.GraphicCartoonRendering
                                                        : 0;
    return static_cast<int32_t>(v);
  }
  // The graphics page's Confirm: the match draws what its boxes say.
  void ApplyGraphics(int32_t shadow, bool toon) override {
    if (IModePresentation* p = m_mode.PresentationView()) {
      p->ToggleShadow(shadow != 0 ? 1 : 0);
      p->SetToonRendering(toon);
    }
  }
  void ApplyVolumes(int32_t bgm, int32_t se) override {
    if (!g_pSoundManager) return;
    g_pSoundManager->SetBgmVolume(bgm);
    g_pSoundManager->SetSeVolume(se);
  }
  std::u16string ShortMessage(int key) const override {
    return yb::Utf8ToUtf16(yb::GetProfileValue("Short Message", std::to_string(key), "", ShortMessageFile()));
  }
  bool SaveShortMessage(int key, const std::u16string& text) override {
    return yb::WritePrivateProfileString("Short Message", std::to_string(key), yb::Utf16ToUtf8(text), ShortMessageFile());
  }
  bool FilterText(std::u16string& text) const override { return ::FilterText(text, u'*'); }
  const CMatchSetup* MatchSetup() const override { return &MatchSetupOfKind(m_mode.ModeKind()); }
  const MatchPlayerMap* ComputerPlayers() const override { return &ComputerPlayersOfKind(m_mode.ModeKind()); }
  int32_t CurrentCharacterNumber() const override { return CharacterId(); }
  std::u16string CurrentCharacterName() const override {
    const CMatchSetup* s = MatchSetup();
    for (const auto& [slot, p] : s->players)
      if (p.character.CharacterNumber() == CharacterId()) return p.character.Name();
    return {};
  }
  int32_t CareerCounter(int index) const override {
    const CMatchSetup* s = MatchSetup();
    for (const auto& [slot, p] : s->players)
      if (p.character.CharacterNumber() == CharacterId()) return p.character.Counter(index == 8 ? 3 : 4);
    return 0;
  }
  void NoteNewAchievement() override {
    if (g_pGUISystem) g_pGUISystem->m_bNewAchievement = 1;
  }
  void ShowTutorial(bool on) override {
    if (m_owner.m_panels) ShowInMatchTutorial(*m_owner.m_panels, on);
  }
  void LeaveRoomMatch() override {
    BREL_Print("match: the person leaves the room match; the room's leave is sent\n");
    if (g_pGameClient) g_pGameClient->SendLeaveRoom();
  }
  void Quit() override {
    // The lost connection's OK: silence, the peer worker stopped, the
    // match left without a result, and the program ends.
    BREL_SetSeVolAllEx(0);
    BREL_SetBgmVolAllEx(0);
    if (g_pMatchComm) g_pMatchComm->Stop();
    BREL_Print("disconnection notice confirmed: quitting\n");
    m_mode.OnNoticeConfirmed();
    BREL_QuitApp();
  }

 private:
  CMatchPresentation& m_owner;
  CGameModeBase& m_mode;
  SSkillSet m_sa, m_ua;
};

// -------------------------------------------------------------- director

namespace {
// The match tips' reading of a mode, as the HUD sees it.
void ReadMatchTips(CGameModeBase& mode, SMatchTipValues& out) {
  const CModeHudView view(mode);
  out.fps = view.Fps();
  out.selfFury = view.SelfFury();
  out.cameraAutoFocus = view.CameraAutoFocus();
  out.cameraTarget = view.CameraTargetState();
  out.cameraKind = view.CameraKind();
  out.frameRateMode = g_pGameClient ? g_pGameClient->m_nMatchLinkMode : 0;
}
}  // namespace

CMatchPresentation::CMatchPresentation()
    : BREL_CTask(0, "CMatchPresentation"), CSingleton<CMatchPresentation>(g_pMatchPresentation, this) {
  for (BrelNode* n : {static_cast<BrelNode*>(&m_hudView), static_cast<BrelNode*>(&m_firstView), &m_effectRoot})
    n->Dependent(false);
  // The HUD's pieces (counters, clock, gauges, plates, screen effects)
  // over the labels, bubbles and icons the figures hang on the HUD view
  // (their own layer 790): a name never covers the clock or the score.
  m_hudView.SetRenderLayer(kHudLayer);
  m_firstView.SetRenderLayer(kHudLayer);
  SetNpcHudParent(&m_hudView);
  SetMatchChatBubbles(this);
  yb::render::SetEffectWordsSource([](const std::string& effect) {
    yb::render::Announcement a;
    MatchAnnouncement(effect, a.text, a.line);
    return a;
  });
  m_resultEffects.Dependent(false);
  // The result screen after a normal match.
  if (g_pLoadingState) {
    g_pLoadingState->SetResultScreen(&m_result);
    g_pLoadingState->SetScene(&m_loading);
  }
  CTipsPanel::SetMatchTipReader(&ReadMatchTips);
  // Every game frame, after the mode's own step.
  BREL_ScheduleTaskS(BREL_TASK_FRAME, this, 100, 0, 1, nullptr);
}

CMatchPresentation::~CMatchPresentation() {
  if (NpcHudParent() == &m_hudView) SetNpcHudParent(nullptr);
  if (MatchChatBubbles() == this) SetMatchChatBubbles(nullptr);
  CTipsPanel::SetMatchTipReader(nullptr);
  yb::render::SetEffectWordsSource(nullptr);
  End();
  if (g_pLoadingState) {
    g_pLoadingState->SetResultScreen(nullptr);
    g_pLoadingState->SetScene(nullptr);
  }
  if (g_pMatchPresentation == this) g_pMatchPresentation = nullptr;
}

int CMatchPresentation::Execute() {
  const int kind = g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0;
  CGameModeBase* mode = GameModeByKind(kind);
  if (mode && !mode->MatchActive()) mode = nullptr;
  if (mode != m_mode) {
    End();
    if (mode) Begin(*mode);
  }
  if (m_mode) Frame();
  return 0;
}

void CMatchPresentation::Begin(CGameModeBase& mode) {
  End();
  m_mode = &mode;
  m_ended = false;
  m_replayEndShown = false;
  m_viewNotedAt = 0;
  m_viewRecordSteps = 0;
  if (const char* every = std::getenv("YB_VIEW_RECORD_STEPS"); every && *every) {
    const long n = std::strtol(every, nullptr, 10);
    if (n > 0 && n <= 100000) m_viewRecordSteps = static_cast<uint32_t>(n);
  }
  if (g_pGameSetting) {
    brelhud::Screen().width = SETTINGS.screenWidth > 0 ? static_cast<float>(SETTINGS.screenWidth) : 800.0f;
    brelhud::Screen().height = SETTINGS.screenHeight > 0 ? static_cast<float>(SETTINGS.screenHeight) : 600.0f;
    if (SETTINGS.fontName[0][0]) brelhud::Screen().font = SETTINGS.fontName[0];
  }
  if (BrelScene* scene = SystemHooks() ? SystemHooks()->CurrentScene() : nullptr) {
    scene->AddChild(&m_effectRoot);
    scene->AddChild(&m_firstView);
    scene->AddChild(&m_hudView);
  }
  // The HUD's pictures: the match's interface group, made here when the
  // mode's load did not make it (it goes again at the end).
  m_ownInterfaceGroup = MakeGroup(kInterfaceGroup, "./Resource/interface/common");
  BuildPitch(mode);
  m_view = std::make_unique<CModeHudView>(mode);
  m_view->Refresh();
  m_hud = std::make_unique<CMatchHud>(&m_hudView, &m_firstView, m_view.get());
  // A mission's indicators wait for a process that names them.
  if (mode.ModeKind() == 3) ShowMissionIndicators({});
  m_resultEffects.Begin(mode);
  m_hudView.AddChild(&m_resultEffects);
  // The screen effects items bring to the own player go on the HUD view.
  if (CModePresentation* p = mode.Presentation(); p != nullptr && p->Items() != nullptr)
    p->Items()->SetHudRoot(&m_hudView);
  m_host = std::make_unique<CHost>(*this, mode);
  m_replayPrompt = std::make_unique<CReplayPrompt>(*this);
  mode.SetReplayPrompt(m_replayPrompt.get());
  m_panels = std::make_unique<CInMatchPanels>(*m_host);
  m_panels->Build();
  // The quest objectives' give-up button asks in the message box (purpose
  // 7, yes and no); yes gives the quest up.
  if (auto* quest = dynamic_cast<CQuestMode*>(&mode))
    quest->onGiveUpQuestion = [this](int32_t stringId) {
      if (!m_panels) return;
      BREL_Print("quest give-up asked (string %d)\n", stringId);
      m_panels->ShowNotice(ResText(stringId), 7, GuiServices().GetMessageFont(), 1);
    };
  // A mission's process that ends under the options closes them.
  if (auto* mission = dynamic_cast<CMissionMode*>(&mode)) {
    mission->optionsShown = [this] { return m_panels && m_panels->IsShown(CInMatchPanels::kOptions); };
    mission->hideOptions = [this] {
      if (m_panels && m_panels->CloseOptions()) BREL_Print("in-match options: closed as the process ends\n");
    };
  }
  m_input.Register();
  if (auto* normal = dynamic_cast<CGameMode*>(&mode)) normal->onMatchResult = [this] { ShowMatchResult(); };
  mode.onPlaybackEnd = [this] { ShowReplayEnd(); };
  // The drawn cursor over the match, on top of its HUD (the views' release
  // at the end only detaches it: the cursor's nodes are its own).
  if (GuiServices().AttachCursor) GuiServices().AttachCursor(&m_hudView);
  // The chat in its match place: closed (its fading game view only) until
  // Enter opens it, none over a replay. The match's start emptied it of the
  // menus' lines; what the match has said since stays.
  if (CChatPanel* chat = g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) {
    m_chatPlacement = chat->Placement();
    m_chatShown = chat->IsVisible();
    chat->SetPlacement(CChatPanel::PLACE_MATCH);
    g_pGlobalGUI->ShowPanel(0, !mode.IsPlayback());
  }
  for (int t = 0; t < 2; ++t) m_score[t] = mode.World().Flow().score[t];
  m_selfItems = m_host->SelfItems();
  UpdatePlayers();
  UpdateBallAndKeepers();
  BREL_Print("match presentation: HUD of mode %d built\n", mode.ModeKind());
}

void CMatchPresentation::Frame() {
  if (!m_mode) return;
  const CMatchWorld& w = m_mode->World();
  m_view->Refresh();
  if (g_pChatBubbleManager) g_pChatBubbleManager->PurgeFinished();
  UpdateStatistics();
  for (int t = 0; t < 2; ++t) {
    // A goal of predicted frames that the confirmed ones did not score is
    // taken off the counter again.
    if (m_score[t] > w.Flow().score[t]) {
      m_score[t] = w.Flow().score[t];
      if (CTeamQiCounter* c = m_hud->Counter(t)) c->SetCount(m_score[t] < 0 ? 0u : static_cast<uint32_t>(m_score[t]));
    }
    while (m_score[t] < w.Flow().score[t]) {
      ++m_score[t];
      m_hud->OnGoal(t);
      // The mode's two goal sounds where the camera stands, beside the
      // ball's own in the net.
      const CGameCamera* camera = CurrentCamera();
      const BrelVec3 at = camera != nullptr ? camera->GetWorldPosition() : BrelVec3();
      for (const auto& [group, name] : kGoalSounds) m_sound(group, name, at);
      if (m_ball)
        if (const CBall* b = BallOf(*m_mode)) {
          const CModePresentation* scene = m_mode->Presentation();
          const CMapInfo* map = scene ? scene->Map() : nullptr;
          const int32_t gate = b->LastGoalGate();
          const BrelVec3 facing = gate >= 0 && static_cast<size_t>(gate) < b->Gates().size()
                                      ? b->Gates()[static_cast<size_t>(gate)].direction
                                      : BrelVec3(0, 0, 1);
          m_ball->OnGoal(LookOf(*b, w), brelhud::Screen().width, brelhud::Screen().height,
                         map ? map->m_goalEffect.c_str() : "", facing);
        }
      NotifyInMatchGoal(*m_panels, t);
      // The goal's record: the scorer and assister whose counts rose.
      const CPlayer* scorer = dynamic_cast<const CPlayer*>(w.FindPlayer(m_lastScorer));
      const CPlayer* assister = dynamic_cast<const CPlayer*>(w.FindPlayer(m_lastAssister));
      // An own goal names no assist.
      if (m_lastOwnGoal) assister = nullptr;
      NotifyInMatchGoalRecord(*m_panels, scorer ? scorer->Stats()[CPlayer::kStatGoals] : 0,
                              assister ? assister->Stats()[CPlayer::kStatAssists] : 0, SlotOfPlayer(m_lastScorer),
                              assister ? SlotOfPlayer(m_lastAssister) : -1, m_lastOwnGoal);
      m_lastScorer = m_lastAssister = -1;
      m_lastOwnGoal = false;
    }
    m_score[t] = w.Flow().score[t];
  }
  if (w.Flow().phase != m_seenPhase) {
    if (w.Flow().phase == kPhaseSecondHalf && m_seenPhase != 0) ShowSecondHalf();
    // The first kick-off's wait shows where the own team attacks.
    if (w.Flow().phase == kPhaseFirstHalf && m_seenPhase == 0 && !w.Flow().playInput) ShowAttackArrow("First");
    m_seenPhase = w.Flow().phase;
  }
  if (m_attackArrow != nullptr && w.Flow().playInput) RemoveAttackArrow();
  UpdateFlowShow();
  UpdateCameraCaption();
  UpdateMissionClock();
  UpdateMissionEffects();
  UpdateMissionPanels();
  UpdateCombo();
  if (!m_ended && m_mode->Phase() == kPhaseEnded) {
    m_ended = true;
    m_hud->Freeze();
    NotifyInMatchEnd(*m_panels);
    ShowReplayEnd();
  }
  if (SelfItemsChanged()) NotifyInMatchItemsChanged(*m_panels);
  UpdateLagNotice();
  UpdateNotice();
  UpdateFrozenNotice();
  UpdateShortPassNotice();
  UpdatePlayers();
  UpdateBallAndKeepers();
  const float dt = 1.0f / static_cast<float>(m_view->Fps());
  m_resultEffects.Follow(*m_mode, brelhud::Screen().width, m_sound);
  GatherBarPlates();
  m_hud->Update(dt);
  // The notice bar and the screenshot line clear of the HUD's top plates.
  if (GuiServices().PlaceNotices) GuiServices().PlaceNotices(m_hud->NoticePlace());
  m_effectRoot.Update(dt, false, true);
  m_panels->Update();
  NoteViewEverySteps();
}

void CMatchPresentation::NoteViewEverySteps() {
  if (m_viewRecordSteps == 0 || !m_mode || !m_mode->World().Flow().playInput) return;
  const uint32_t step = m_mode->World().Frame();
  if (step < m_viewNotedAt + m_viewRecordSteps) return;
  m_viewNotedAt = step;
  NoteView();
}

void CMatchPresentation::GatherBarPlates() {
  // The bars the in-match screens show over the match: the special-action
  // and ultra slots, the item slots, a replay's control bar, the
  // practice's goal count, a mission's control bar at the top and a
  // quest's objectives with their give-up button.
  static constexpr const char* kBars[] = {"game_sa_bar",         "game_ua_bar",      "game_item_bar",
                                          "gui_camcorder_dock",  "game_practice_goals", "gui_mission_ctrl",
                                          "quest_object",        "gui_quest_objects_abort"};
  m_barPlates.clear();
  m_barNames.clear();
  const float dw = BRELGUIX::GetDisplayWidth(), dh = BRELGUIX::GetDisplayHeight();
  if (dw > 0.0f && dh > 0.0f) {
    const float kx = brelhud::Screen().width / dw, ky = brelhud::Screen().height / dh;
    for (const char* name : kBars) {
      const BRELGUIX::CWidget bar(name);
      if (!bar.IsValid() || !bar.IsVisible()) continue;
      const BRELGUIX::SGuiPoint at = bar.GetAbsPosition(), size = bar.GetAbsSize();
      m_barPlates.push_back({at.x * kx, -at.y * ky, (at.x + size.x) * kx, -(at.y + size.y) * ky});
      m_barNames.push_back(name);
    }
  }
  // A mission's clock along the top, beside its control bar.
  if (m_clockShown && m_clock[0] != nullptr && m_clock[5] != nullptr) {
    const BrelVec4 first = m_clock[0]->GetXY(), last = m_clock[5]->GetXY();
    m_barPlates.push_back({first.x, first.y, last.z, last.w});
    m_barNames.push_back("mission_clock");
  }
  // The camera's caption while it shows: no figure's name across its words.
  if (m_cameraCaptionPlate != nullptr && m_cameraCaptionPlate->IsRender()) {
    const BrelVec4 xy = m_cameraCaptionPlate->GetXY();
    m_barPlates.push_back({xy.x, xy.y, xy.z, xy.w});
    m_barNames.push_back("camera_caption");
  }
  m_hud->SetPanelPlates(m_barPlates);
}

BrelEffectNode* CMatchPresentation::ScreenEffect(const char* name, float strength, bool oneShot) {
  auto* e = new BrelEffectNode(name, oneShot);
  e->SetStrength(strength);
  e->Translate(BrelVec3(brelhud::Screen().width * 0.5f, -brelhud::Screen().height * 0.5f, 0.0f));
  m_hudView.AddChild(e);
  return e;
}

namespace {

// How wide the renderer draws a line of the HUD's font at a size in
// pixels (its faces are measured at 96 dpi: 3 points make 4 pixels); an
// estimate of half the size a character without a font.
float CaptionWidth(const std::u16string& text, float pixels) {
  BRELGUI::CFont* named = BRELGUI::CFontManager::Get().GetFont(g_pGameSetting ? SETTINGS.fontFile : "");
  static std::unique_ptr<BRELGUI::CFont> measure;
  static float measuredAt = 0.0f;
  if (named && named->IsValid() && (!measure || measure->GetFile() != named->GetFile() || measuredAt != pixels)) {
    measure = std::make_unique<BRELGUI::CFont>("hud_caption_measure", named->GetFile(), pixels * 0.75f);
    measuredAt = pixels;
  }
  if (named && named->IsValid() && measure && measure->IsValid()) return measure->GetTextExtent(text);
  return static_cast<float>(text.size()) * pixels * 0.5f;
}

// A kick-off effect whose run time is set from the wait's frames; the HUD
// view's updates leave it where it was set. Not a one-shot: the words stay
// solid until the wait ends and the presentation takes them away (a
// one-shot's fade over its last second left the 1 all but unseen).
class CKickOffEffect : public BrelEffectNode {
 public:
  explicit CKickOffEffect(const char* name) : BrelEffectNode(name, false) {}
  void Follow(float seconds) { SetRunTime(seconds); }

 protected:
  void UpdateSelf(float dt) override {
    const float t = GetRunTime();
    BrelEffectNode::UpdateSelf(dt);
    SetRunTime(t);
  }
};

}  // namespace

void CMatchPresentation::KickOffEffect(const char* name) {
  // Over the upper middle, not the centre: the kick-off's camera holds the
  // own player there, and the count would stand on him.
  const float h = brelhud::Screen().height;
  float middle = h * kKickOffHeight;
  // A replay's control bar laid across the upper middle would cover the
  // half's name (on the line above the count, its plate reaching
  // kKickOffReach above the count's middle): the words then stand under
  // it. Along the foot of the screen it leaves them where they are.
  if (const BRELGUIX::CWidget dock("gui_camcorder_dock");
      m_view->IsReplay() && dock.IsValid() && dock.IsVisible() && BRELGUIX::GetDisplayHeight() > 0.0f) {
    const float scale = h / BRELGUIX::GetDisplayHeight();
    const float top = dock.GetAbsPosition().y * scale, bottom = (dock.GetAbsPosition().y + dock.GetAbsSize().y) * scale;
    if (top < middle) middle = std::max(middle, bottom + kKickOffReach + 6.0f);
  }
  auto* e = new CKickOffEffect(name);
  e->SetStrength(80.0f);
  e->Translate(BrelVec3(brelhud::Screen().width * 0.5f, -middle, 0.0f));
  e->SetRenderLayer(kKickOffLayer);
  m_hudView.AddChild(e);
  m_kickOffEffects.push_back(e);
  FollowKickOffWait();
}

void CMatchPresentation::FollowKickOffWait() {
  if (m_kickOffEffects.empty() || m_mode == nullptr) return;
  // A mission counts down in its own wait (the script's STARTWAIT), the
  // match in its wait task; -1 when none runs.
  int32_t left = -1;
  if (const auto* mission = dynamic_cast<const CMissionMode*>(m_mode)) {
    left = mission->Run().tasks.waitLeft > 0 ? mission->Run().tasks.waitLeft - 1 : -1;
  } else if (const CGameTask* wait = m_mode->World().Tasks().FindByKind(ETaskKind::Wait);
             wait != nullptr && wait->Status() != kTaskDead) {
    left = wait->Counter();
  }
  if (left < 0) {
    for (BrelEffectNode* e : m_kickOffEffects) {
      m_hudView.RemoveChild(e);
      delete e;
    }
    m_kickOffEffects.clear();
    return;
  }
  // Three seconds before the wait ends the count says 3; a longer wait
  // holds it there.
  const float fps = static_cast<float>(std::max(1, m_mode->Setup().fps));
  // (The wait's last frame, at 0, still shows the 1.)
  const float elapsed = std::clamp(3.0f - static_cast<float>(left) / fps, 0.0f, 2.999f);
  for (BrelEffectNode* e : m_kickOffEffects) static_cast<CKickOffEffect*>(e)->Follow(elapsed);
}

void CMatchPresentation::UpdateFlowShow() {
  const CMatchWorld& w = m_mode->World();
  const CMatchTaskList& tasks = w.Tasks();
  const bool replay = m_view->IsReplay();
  // The first kick-off: the half's effect, then the count while the wait runs.
  if (!m_firstKickShown && w.Flow().phase == kPhaseFirstHalf && tasks.FindByKind(ETaskKind::Wait) != nullptr) {
    m_firstKickShown = true;
    for (const char* name : {"eff_1st_half", "eff_321_start"}) KickOffEffect(name);
    BREL_Print("match presentation: the first half's name and the kick-off count show\n");
  }
  // A mission's countdown before a process runs: the count alone, while
  // its wait runs (the process's clock starts when it ends).
  if (const auto* mission = dynamic_cast<const CMissionMode*>(m_mode);
      mission != nullptr && mission->Run().tasks.waitLeft > 0 && m_kickOffEffects.empty()) {
    KickOffEffect("eff_321_start");
    BREL_Print("mission countdown: the count shows for %d frames\n", mission->Run().tasks.waitLeft);
  }
  FollowKickOffWait();
  // An in-match dialog (the options and their pages, the message box's
  // questions) stands over the kick-off's words: they stay over the fade
  // cover only while none is open, or the half's name would hide the
  // dialog's first buttons.
  const bool dialog = m_panels && (m_panels->IsShown(CInMatchPanels::kOptions) ||
                                   m_panels->IsShown(CInMatchPanels::kMessage));
  for (BrelEffectNode* e : m_kickOffEffects) e->SetRenderLayer(dialog ? kHudLayer : kKickOffLayer);
  // The fade covers: half time's there and back, the end's to black.
  float alpha = 0.0f;
  for (ETaskKind kind : {ETaskKind::HalfTimeFade, ETaskKind::ResultFade})
    if (const auto* fade = dynamic_cast<const CFadeTask*>(tasks.FindByKind(kind)))
      alpha = std::max(alpha, fade->Alpha());
  if (alpha > 0.0f && m_fadeCover == nullptr) {
    m_fadeCover = new Brel2DRect("FadeCover");
    m_fadeCover->SetShader("common/fade_in_out");
    m_fadeCover->SetXY(0.0f, 0.0f, brelhud::Screen().width, -brelhud::Screen().height);
    m_fadeCover->SetRenderLayer(850);
    m_hudView.AddChild(m_fadeCover);
  }
  if (m_fadeCover != nullptr) {
    m_fadeCover->SetColor(0.0f, 0.0f, 0.0f, std::min(alpha, 1.0f));
    m_fadeCover->EnableRender(alpha > 0.0f);
  }
  // Half time's rest, once its first fade has gone.
  const bool resting = w.Flow().phase == kPhaseHalfTime && tasks.FindByName("HalfTimeStartFade") == nullptr;
  if (resting && m_restEffect == nullptr) {
    // Over the upper middle, as a half's name at its kick-off: the break's
    // camera holds the own player under the centre, his name just above it.
    const float h = brelhud::Screen().height;
    m_restEffect = ScreenEffect("eff_half_time_rest", 50.0f, false);
    m_restEffect->Translate(BrelVec3(0.0f, h * 0.5f - h * kKickOffHeight, 0.0f));
    BREL_Print("match presentation: the half-time rest shows\n");
  }
  if (!resting && m_restEffect != nullptr) {
    m_hudView.RemoveChild(m_restEffect);
    delete m_restEffect;
    m_restEffect = nullptr;
  }
  // The period countdown's seconds ("combo_0_9.png": digit k in column k
  // mod 5, row k / 5 of 39 x 41 cells from row 105), units right of tens.
  const auto* count = dynamic_cast<const CTimeCountTask*>(tasks.FindByKind(ETaskKind::TimeCount));
  const bool counting = count != nullptr && count->Status() != kTaskInactive && !replay;
  if (counting && m_countPlate == nullptr) {
    // A dark plate under the count and its words: over the top-left of the
    // pitch they stand on the figures and their name labels, and the gold
    // read as part of a player's hair or a label's text.
    m_countPlate = new Brel2DRect("PeriodCountPlate");
    m_countPlate->SetShader("common/fade_in_out");
    m_countPlate->SetXY(kPeriodCountPlate[0], -kPeriodCountPlate[1], kPeriodCountPlate[2], -kPeriodCountPlate[3]);
    m_countPlate->SetColor(0.04f, 0.06f, 0.16f, 0.85f);
    m_hudView.AddChild(m_countPlate);
  }
  if (m_countPlate != nullptr) m_countPlate->EnableRender(counting);
  if (counting && m_countDigits[0] == nullptr)
    for (int i = 0; i < 2; ++i) {
      m_countDigits[i] = new Brel2DRect("PeriodCount");
      m_countDigits[i]->SetTexture("combo_0_9.png");
      m_hudView.AddChild(m_countDigits[i]);
    }
  if (counting && m_countCaption == nullptr) {
    m_countCaption = new Brel2DString("PeriodCountCaption");
    m_countCaption->Font(g_pGameSetting ? SETTINGS.fontFile : "");
    m_countCaption->Size(kPeriodCountCaptionSize, kPeriodCountCaptionSize, -1.0f);
    m_countCaption->SetColor(1.0f, 0.85f, 0.3f, 1.0f);
    // The words first, on the digits' middle line; the digits follow them.
    m_countCaption->Translate(kPeriodCountLeft, -143.0f, 0.0f);
    m_hudView.AddChild(m_countCaption);
  }
  if (m_countCaption != nullptr) {
    // Its words change only with the count's kind, never in a warm frame.
    const int kind = !counting ? m_countCaptionKind : count->Name() == "HalfCount" ? 1 : 2;
    if (kind != m_countCaptionKind) {
      std::u16string words = kind == 1 ? ResText(3960) : ResText(3961);
      if (words.empty()) words = kind == 1 ? u"Second half in" : u"Time left";
      m_countCaption->SetText(BrelString(yb::Utf16ToUtf8(words)));
      m_countCaptionKind = kind;
      m_countDigitsLeft = PeriodCountDigitsLeft(CaptionWidth(words, kPeriodCountCaptionSize));
    }
    m_countCaption->EnableRender(counting);
  }
  // A half's last seconds tick as they count down, the last six with the
  // second, sharper tick (half time's rest counts silently).
  const int32_t left = counting ? count->Minutes() * 60 + count->Seconds() : -1;
  if (counting && left != m_countSeen && left > 0 && m_countSeen >= 0 && count->Name() != "HalfCount")
    m_sound("system", left >= kTickThreshold ? "SYS_Clock_1" : "SYS_Clock_2", BrelVec3());
  m_countSeen = left;
  if (m_countDigits[0] != nullptr) {
    const int32_t seconds = counting ? count->Minutes() * 60 + count->Seconds() : 0;
    // Read as the words then the seconds: the tens, then the units (at
    // the tens' place when there is no tens digit).
    const float left = m_countDigitsLeft;
    const bool tens = seconds >= 10;
    m_countDigits[1]->SetXY(left, -kPeriodCountTop, left + 38.0f, -kPeriodCountBottom);
    const float units = tens ? left + kPeriodCountDigitStep : left;
    m_countDigits[0]->SetXY(units, -kPeriodCountTop, units + 38.0f, -kPeriodCountBottom);
    if (m_countPlate != nullptr)
      m_countPlate->SetXY(kPeriodCountPlate[0], -kPeriodCountPlate[1],
                          std::max(kPeriodCountPlate[2], units + 38.0f + 6.0f), -kPeriodCountPlate[3]);
    for (int i = 0; i < 2; ++i) {
      const int32_t digit = i == 0 ? seconds % 10 : (seconds / 10) % 10;
      const bool shown = counting && (i == 0 || tens);
      const float col = static_cast<float>(digit % 5), row = static_cast<float>(digit / 5);
      brelhud::SetCell(*m_countDigits[i], shown ? brelhud::SCell{39 * col, 105 + 41 * row, 39 * col + 38, 145 + 41 * row}
                                                : brelhud::kEmptyCell);
    }
  }
}

void CMatchPresentation::UpdateCameraCaption() {
  const int32_t kind = m_view->HasCamera() ? m_view->CameraKind() : -1;
  const bool persons = kind == kCamTeamSide || kind == kCamTracking || kind == kCamFollow;
  const int32_t focus = !persons || m_view->CameraAutoFocus() ? 0 : m_view->CameraTargetState() == 2 ? 2 : 1;
  const uint32_t asked = m_view->CameraNameAsked();
  int32_t text = -1;
  // The person's cameras: the three the next-camera key turns through and
  // the top view. The ones the match shows by itself (the fly-over, the
  // goal's shots) are no change, nor is the way back from them.
  if (persons || kind == kCamTop) {
    const int32_t name = kind == kCamTop        ? kTopCaptionText
                         : kind == kCamTeamSide ? kCameraCaptionText
                         : kind == kCamTracking ? kCameraCaptionText + 1
                                                : kCameraCaptionText + 2;
    // The first camera of the match is no change.
    if (m_cameraSeen >= 0 && (kind != m_cameraSeen || asked != m_nameAskedSeen))
      text = name;
    else if (m_cameraSeen >= 0 && focus != m_focusSeen)
      text = kFocusCaptionText + (focus == 1 ? 0 : focus == 2 ? 1 : 2);
    m_cameraSeen = kind;
    m_focusSeen = focus;
    m_nameAskedSeen = asked;
  }
  const float w = brelhud::Screen().width, h = brelhud::Screen().height;
  if (text >= 0) {
    std::u16string words = ResText(text);
    if (words.empty()) words = u"Camera";
    if (m_cameraCaption == nullptr) {
      m_cameraCaptionPlate = new Brel2DRect("CameraCaptionPlate");
      m_cameraCaptionPlate->SetShader("common/fade_in_out");
      m_hudView.AddChild(m_cameraCaptionPlate);
      m_cameraCaption = new Brel2DString("CameraCaption");
      m_cameraCaption->Font(g_pGameSetting ? SETTINGS.fontFile : "");
      m_cameraCaption->Size(kCameraCaptionSize, kCameraCaptionSize, -1.0f);
      m_hudView.AddChild(m_cameraCaption);
    }
    m_cameraCaption->SetText(BrelString(yb::Utf16ToUtf8(words)));
    // Centred across the screen, on a dark plate a little wider than the
    // words, under the notice bar and the screenshot line (a hint there
    // stood over it).
    float top = h * kCameraCaptionTop;
    if (m_hud) {
      const SNoticePlace notices = m_hud->NoticePlace();
      top = std::max(top, notices.shotTop + CMatchHud::kShotLineRows + CMatchHud::kNoticeGap + 5.0f);
    }
    const float width = CaptionWidth(words, kCameraCaptionSize);
    const float left = (w - width) * 0.5f;
    m_cameraCaption->Identity();
    m_cameraCaption->Translate(left, -top, 0.0f);
    m_cameraCaptionPlate->SetXY(left - 10.0f, -(top - 5.0f), left + width + 10.0f, -(top + kCameraCaptionSize + 7.0f));
    m_cameraCaptionFrames = static_cast<int32_t>(kCameraCaptionSeconds * static_cast<float>(std::max(1, m_view->Fps())));
    BREL_Print("match presentation: camera caption \"%s\"\n", yb::Utf16ToUtf8(words).c_str());
  }
  if (m_cameraCaption == nullptr) return;
  // The match's own views (a goal's shots, the fly-over) show no person's
  // camera: a caption still on show goes with the view it named.
  if (kind >= 0 && !persons && kind != kCamTop) m_cameraCaptionFrames = 0;
  // The top view's name (and the way back) stays while the view does.
  if (kind == kCamTop && m_cameraSeen == kCamTop && m_cameraCaptionFrames > 0)
    m_cameraCaptionFrames = std::max(m_cameraCaptionFrames, std::max(1, m_view->Fps()));
  if (m_cameraCaptionFrames > 0) --m_cameraCaptionFrames;
  // Solid, then gone over its last half second.
  const float fade = std::min(1.0f, static_cast<float>(m_cameraCaptionFrames) /
                                        (0.5f * static_cast<float>(std::max(1, m_view->Fps()))));
  m_cameraCaption->SetColor(1.0f, 1.0f, 1.0f, fade);
  m_cameraCaptionPlate->SetColor(0.04f, 0.06f, 0.16f, 0.85f * fade);
  m_cameraCaption->EnableRender(m_cameraCaptionFrames > 0);
  m_cameraCaptionPlate->EnableRender(m_cameraCaptionFrames > 0);
}

void CMatchPresentation::UpdateMissionPanels() {
  auto* mission = dynamic_cast<CMissionMode*>(m_mode);
  const bool shown = mission != nullptr && mission->ProcessHudShown() != 0;
  if (shown == m_missionHudShown || !m_panels) return;
  m_missionHudShown = shown;
  for (int id : m_missionPanels) m_panels->Show(id, false);
  m_missionPanels.clear();
  ShowMissionIndicators(shown ? mission->GetMissionRecord().InterfaceIDs : std::vector<int32_t>{});
  if (!shown) return;
  // Panel 3 is the mission screen's own slot, which stays as it is.
  for (int32_t id : mission->GetMissionRecord().StageIDs)
    if (id >= 0 && id < 18 && id != 3 && m_panels->Get(id) != nullptr && !m_panels->IsShown(id)) {
      m_panels->Show(id, true);
      m_missionPanels.push_back(id);
    }
}

void CMatchPresentation::ShowMissionIndicators(const std::vector<int32_t>& ids) {
  if (!m_hud) return;
  for (int i = CMatchHud::kKickGauge; i <= CMatchHud::kCameraIndicator; ++i)
    m_hud->EnableIndicator(i, std::find(ids.begin(), ids.end(), i) != ids.end());
}

void CMatchPresentation::UpdateMissionClock() {
  // The time left of a mission's processes as MM:SS.hh in the period
  // countdown's digits, its groups at x 300, 400 and 500 along the top.
  const auto* mission = dynamic_cast<const CMissionMode*>(m_mode);
  const int32_t left = mission != nullptr ? mission->ClockFrames() : -1;
  if (left < 0 && m_clock[0] == nullptr) return;
  constexpr float kW = 38.0f, kH = 40.0f, kTop = -20.0f;
  if (m_clock[0] == nullptr) {
    const float groups[3] = {300.0f, 400.0f, 500.0f};
    for (int i = 0; i < 6; ++i) {
      // Within a group the tens stand at its place, the units one digit on.
      const float x = groups[i / 2] + (i % 2 == 0 ? 0.0f : kW + 1.0f);
      m_clock[i] = new Brel2DRect("MissionClock");
      m_clock[i]->SetXY(x, kTop, x + kW, kTop - kH);
    }
    m_clock[6] = new Brel2DRect("MissionClock");  // ":" after the minutes
    m_clock[6]->SetXY(groups[0] + 2 * kW, kTop, groups[0] + 3 * kW, kTop - kH);
    m_clock[7] = new Brel2DRect("MissionClock");  // "." before the hundredths
    m_clock[7]->SetXY(groups[2] - kW, kTop, groups[2], kTop - kH);
    for (Brel2DRect* r : m_clock) {
      r->SetTexture("combo_0_9.png");
      m_hudView.AddChild(r);
    }
    brelhud::SetCell(*m_clock[6], brelhud::SCell{195, 146, 195 + kW, 146 + kH});
    brelhud::SetCell(*m_clock[7], brelhud::SCell{195, 105, 233, 145});
  }
  const bool shown = left >= 0;
  for (Brel2DRect* r : m_clock) r->EnableRender(shown);
  if (shown) {
    const int32_t fps = mission->Fps();
    const int32_t seconds = left / fps;
    const int32_t values[3] = {seconds / 60 % 100, seconds % 60, left % fps * 100 / fps};
    for (int i = 0; i < 6; ++i) {
      const int32_t v = values[i / 2];
      const int32_t digit = i % 2 == 0 ? v / 10 % 10 : v % 10;
      const float col = static_cast<float>(digit % 5), row = static_cast<float>(digit / 5);
      brelhud::SetCell(*m_clock[i], brelhud::SCell{39 * col, 105 + 41 * row, 39 * col + 38, 145 + 41 * row});
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", values[0], values[1], values[2]);
    m_clockText = text;
  }
  if (shown != m_clockShown) {
    BREL_Print("mission clock: %s %s\n", shown ? "shows" : "off at", m_clockText.c_str());
    m_clockShown = shown;
  }
}

void CMatchPresentation::UpdateMissionEffects() {
  const auto* mission = dynamic_cast<const CMissionMode*>(m_mode);
  BrelNode* map = mission != nullptr ? mission->OwnMapScene() : nullptr;
  const int32_t process = map != nullptr && mission->ProcessState() >= 2 ? mission->Runner().ProcessIndex() : -1;
  const int32_t key[2] = {process >= 0 ? mission->Run().missionIndex : -1, process};
  if (key[0] == m_processEffectsOf[0] && key[1] == m_processEffectsOf[1]) return;
  RemoveMissionEffects();
  m_processEffectsOf[0] = key[0];
  m_processEffectsOf[1] = key[1];
  const CMissionProcessInfo* info = process >= 0 ? mission->Processes().Process(process) : nullptr;
  if (info == nullptr) return;
  for (const SMissionEffectInfo& f : info->effects) {
    // Lasting, not a one-shot: it stands while its process does.
    auto* e = new CThrottledEffectNode(BrelString(f.name.c_str()), false);
    e->Dependent(false);
    e->Translate(f.position);
    e->RotateY(f.yaw);
    map->AddChild(e);
    m_processEffects.push_back(e);
    BREL_Print("mission effect %s at (%.1f, %.1f, %.1f)\n", f.name.c_str(), static_cast<double>(f.position.x),
               static_cast<double>(f.position.y), static_cast<double>(f.position.z));
  }
}

void CMatchPresentation::RemoveMissionEffects() {
  for (BrelEffectNode* e : m_processEffects) {
    if (e->GetParent() != nullptr) e->GetParent()->RemoveChild(e);
    delete e;
  }
  m_processEffects.clear();
  m_processEffectsOf[0] = m_processEffectsOf[1] = -1;
}

void CMatchPresentation::ShowMatchResult() {
  // The end of a normal match, once the server's result is in: the own
  // record's outcome (0 won, 1 lost, 2 drawn; the score decides for a row
  // it does not give).
  if (m_mode == nullptr || m_resultShown || m_view->IsReplay() || m_mode->World().Flow().result != kResultNormal) return;
  const auto* normal = dynamic_cast<const CGameMode*>(m_mode);
  if (normal == nullptr || normal->ServerResult().size() <= 343 || normal->ServerResult()[0] == 0) return;
  m_resultShown = true;
  const SMatchFlowState& f = m_mode->World().Flow();
  const int32_t own = m_mode->Setup().ownId;
  int outcome = own >= 0 && own < 6 ? static_cast<int8_t>(normal->ServerResult()[338 + static_cast<size_t>(own)]) : -1;
  if (outcome < 0 || outcome > 2) {
    const CPlayer* self = SelfOf(*m_mode);
    const int team = self ? self->Team() & 1 : 0;
    outcome = f.score[team] > f.score[team ^ 1] ? 0 : f.score[team] < f.score[team ^ 1] ? 1 : 2;
  }
  static const char* const kEffects[3] = {"eff_you_team_win", "eff_your_team_lose", "eff_your_team_draw"};
  static const char* const kSounds[3] = {"SYS_GameWin", "SYS_GameLose", "SYS_GameDraw"};
  static const char* const kMusic[3] = {"Win", "Lose", "Draw"};
  const CGameCamera* camera = CurrentCamera();
  if (m_sound) m_sound("system", kSounds[outcome], camera != nullptr ? camera->GetWorldPosition() : BrelVec3());
  if (m_music) {
    m_music(kMusic[outcome]);
  } else if (g_pSoundManager) {
    g_pSoundManager->PlayBgmByName(kMusic[outcome]);
    g_pSoundManager->PlayCurrentBgm(true);
  }
  ScreenEffect(kEffects[outcome], 80.0f, false);
  BREL_Print("match presentation: the result shows: %s, %s, music %s\n", kEffects[outcome], kSounds[outcome],
             kMusic[outcome]);
}

void CMatchPresentation::ShowReplayEnd() {
  // A replay played to its recorded end (not left by its Exit) says so, as
  // the match's whistle did, and waits for the viewer's click or key.
  if (m_mode == nullptr || m_replayEndShown || !m_mode->IsPlayback()) return;
  if (m_mode->World().Flow().result != kResultNormal || m_mode->World().Flow().afterMatchWait == 0) return;
  m_replayEndShown = true;
  ScreenEffect("eff_replay_full_time", 80.0f, false);
  ScreenEffect("eff_replay_go_on", 50.0f, false);
  BREL_Print("match presentation: the replay's end shows, a click or key goes back\n");
}

void CMatchPresentation::ShowSecondHalf() {
  for (const char* name : {"eff_2nd_half", "eff_321_start"}) KickOffEffect(name);
  BREL_Print("match presentation: the second half's name and the kick-off count show\n");
  ShowAttackArrow("Second");
}

void CMatchPresentation::ShowAttackArrow(const char* period) {
  RemoveAttackArrow();
  const CModePresentation* scene = m_mode ? m_mode->Presentation() : nullptr;
  const CMapInfo* map = scene ? scene->Map() : nullptr;
  const IMatchActor* self = m_mode ? m_mode->World().FindPlayer(m_mode->Setup().ownId) : nullptr;
  if (map == nullptr || self == nullptr) return;
  const AttackArrowRecord* arrow = map->GetAttackArrow(self->Team(), period);
  if (arrow == nullptr || arrow->effect.empty()) return;
  m_attackArrow = new BrelEffectNode(arrow->effect, false);
  m_attackArrow->Translate(BrelVec3(arrow->offset[0], arrow->offset[1], arrow->offset[2]));
  m_attackArrow->RotateY(arrow->yaw);
  m_effectRoot.AddChild(m_attackArrow);
}

void CMatchPresentation::RemoveAttackArrow() {
  if (m_attackArrow == nullptr) return;
  if (m_attackArrow->GetParent() != nullptr) m_attackArrow->GetParent()->RemoveChild(m_attackArrow);
  delete m_attackArrow;
  m_attackArrow = nullptr;
}

void CMatchPresentation::UpdateCombo() {
  const auto* main = static_cast<const CMainGameTask*>(m_mode->World().Tasks().FindByKind(ETaskKind::Main));
  const SComboPass combo = main != nullptr ? main->Combo() : SComboPass{};
  const BrelVec3 corner(brelhud::Screen().width - 85.0f, -110.0f, 0.0f);
  const auto effect = [&](const char* name, bool oneShot) {
    auto* e = new BrelEffectNode(name, oneShot);
    e->SetStrength(50.0f);
    e->Translate(corner);
    m_hudView.AddChild(e);
    return e;
  };
  if (combo.count != m_comboSeen) {
    RemoveComboNumber();
    if (combo.count > m_comboSeen) {
      effect("eff_combo", true);
      const CGameCamera* camera = CurrentCamera();
      if (m_sound && !m_view->IsReplay())
        m_sound("action", "ACA_PassCombo", camera != nullptr ? camera->GetWorldPosition() : BrelVec3());
    }
    if (combo.count > 0) {
      char name[24];
      std::snprintf(name, sizeof name, "eff_combo_%d", combo.count);
      m_comboNumber = effect(name, false);
      if (m_comboLabel == nullptr) m_comboLabel = effect("eff_combo02", false);
    }
    if (m_comboLabel != nullptr) m_comboLabel->EnableRender(combo.count > 0);
    m_comboSeen = combo.count;
  }
  if (combo.count > 0) {
    const float a = combo.Alpha();
    for (BrelEffectNode* e : {m_comboNumber, m_comboLabel})
      if (e != nullptr) e->SetColor(1.0f, 1.0f, 1.0f, a);
  }
}

void CMatchPresentation::RemoveComboNumber() {
  if (m_comboNumber == nullptr) return;
  if (m_comboNumber->GetParent() != nullptr) m_comboNumber->GetParent()->RemoveChild(m_comboNumber);
  delete m_comboNumber;
  m_comboNumber = nullptr;
}

void CMatchPresentation::UpdatePlayers() {
  const CMatchWorld& w = m_mode->World();
  SPresentationContext ctx;
  ctx.modeKind = m_mode->ModeKind();
  ctx.modeState = m_view->ModeState();
  ctx.fps = m_view->Fps();
  ctx.furyMax = SettingFuryMax();
  ctx.replay = m_view->IsReplay();
  ctx.text = [](int32_t id) { return yb::Utf16ToUtf8(ResText(id)); };
  ctx.sound = m_sound;
  // The faces follow the expression table of the game data.
  if (g_pGameDataManager) ctx.expressions = &g_pGameDataManager->m_Expressions;
  // The looks reuse their buffers: no allocation per frame once warm.
  const CPlayer* self = SelfOf(*m_mode);
  if (self) LookOf(*self, m_selfLook);
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i));
    if (!p) continue;
    LookOf(*p, m_look);
    auto& part = m_players[m_look.id];
    if (!part) part = std::make_unique<CPlayerPresentation>(m_look, &m_effectRoot, &m_hudView);
    part->Update(m_look, self ? &m_selfLook : nullptr, ctx);
  }
  for (auto it = m_players.begin(); it != m_players.end();)
    it = w.FindPlayer(it->first) ? std::next(it) : m_players.erase(it);
}

void CMatchPresentation::FollowFigures() {
  if (!m_mode) return;
  const CMatchWorld& w = m_mode->World();
  for (auto& [id, part] : m_players)
    if (const auto* p = dynamic_cast<const CPlayer*>(w.FindPlayer(id))) part->Follow(p->DrawnPosition(), p->Yaw());
  for (size_t i = 0; i < w.ActorCount(); ++i)
    if (const auto* k = dynamic_cast<const CGoalKeeper*>(&w.Actor(i)))
      if (auto it = m_keepers.find(k->Id()); it != m_keepers.end() && it->second) it->second->Follow(k->DrawnPosition(), k->Yaw());
}

void CMatchPresentation::End() {
  if (!m_mode) return;
  m_input.RequestUnregister();
  // The menus' place again.
  if (GuiServices().PlaceNotices) GuiServices().PlaceNotices(SNoticePlace());
  // The balloons are the manager's: they go before the HUD view's nodes.
  if (g_pChatBubbleManager) g_pChatBubbleManager->Clear();
  m_players.clear();
  m_keepers.clear();
  m_ball.reset();
  m_seenBody.clear();
  m_stats.clear();
  m_lastScorer = m_lastAssister = -1;
  m_lastOwnGoal = false;
  if (auto* quest = dynamic_cast<CQuestMode*>(m_mode)) quest->onGiveUpQuestion = nullptr;
  if (auto* normal = dynamic_cast<CGameMode*>(m_mode)) normal->onMatchResult = nullptr;
  m_mode->onPlaybackEnd = nullptr;
  if (auto* mission = dynamic_cast<CMissionMode*>(m_mode)) {
    mission->optionsShown = nullptr;
    mission->hideOptions = nullptr;
  }
  m_noticeShown = 0;
  m_noticeSeconds = -1;
  m_lagFrames.fill(0);
  m_lagShown = false;
  RemoveAttackArrow();
  RemoveComboNumber();
  m_comboLabel = nullptr;  // goes with the HUD view's nodes below
  m_comboSeen = 0;
  m_seenPhase = 0;
  // The flow's pieces go with the HUD view's nodes below.
  m_fadeCover = nullptr;
  m_countDigits[0] = m_countDigits[1] = nullptr;
  m_countCaption = nullptr;
  m_countPlate = nullptr;
  m_countCaptionKind = 0;
  m_countSeen = -1;
  m_cameraCaption = nullptr;
  m_cameraCaptionPlate = nullptr;
  m_cameraSeen = m_focusSeen = -1;
  m_nameAskedSeen = 0;
  m_cameraCaptionFrames = 0;
  m_clock.fill(nullptr);
  m_clockShown = false;
  m_missionHudShown = false;
  m_missionPanels.clear();
  m_restEffect = nullptr;
  m_kickOffEffects.clear();
  m_firstKickShown = m_resultShown = false;
  m_panels.reset();
  // The chat goes back to the screen the match came from as it was there.
  if (CChatPanel* chat = m_chatPlacement >= 0 && g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr) {
    chat->ClearOutput();
    chat->SetPlacement(m_chatPlacement);
    g_pGlobalGUI->ShowPanel(0, m_chatShown);
  }
  m_chatPlacement = -1;
  if (m_mode) m_mode->SetReplayPrompt(nullptr);
  m_replayPrompt.reset();
  m_host.reset();
  m_hud.reset();
  m_view.reset();
  m_resultEffects.Clear();
  RemoveMissionEffects();
  // The map goes with the effect root: out of the cameras' lists first.
  if (m_pMapNode != nullptr)
    ForEachOccludedCamera(*m_mode, [this](CGameCamera& camera) { m_pMapNode->RemoveOccludersFrom(camera); });
  // The HUD's nodes go with the views; the views stay for the next match.
  for (BrelNode* v : {static_cast<BrelNode*>(&m_hudView), static_cast<BrelNode*>(&m_firstView), &m_effectRoot}) {
    v->Detach();
    // A child marked not dependent belongs to someone else (a presentation's
    // own 2D root): it is only detached.
    v->ReleaseChildren();
  }
  m_mode = nullptr;
  m_worldInput = true;
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  if (m_ownInterfaceGroup && groups.IsExistsResourceGroup(kInterfaceGroup)) groups.DestroyResourceGroup(kInterfaceGroup);
  if (m_ownMapGroup && groups.IsExistsResourceGroup(kMapGroup)) groups.DestroyResourceGroup(kMapGroup);
  m_ownInterfaceGroup = m_ownMapGroup = false;
  m_pitchFolder.clear();
  m_pitchCollision.clear();
  m_pMapNode = nullptr;
  BREL_Print("match presentation: HUD torn down\n");
}

CChatBubble* CMatchPresentation::AddChatBubble(int32_t playerId, const std::u16string& text) {
  if (!m_mode || !g_pChatBubbleManager) return nullptr;
  auto* character = dynamic_cast<BrelNode*>(m_mode->World().FindPlayer(playerId));
  if (!character) return nullptr;
  return g_pChatBubbleManager->AddBubble(text, character, &m_hudView, true, CChatBubbleManager::kChatLifetime);
}

bool CMatchPresentation::SayOver(int32_t playerId, const std::u16string& text, int32_t frames) {
  const auto it = m_players.find(playerId);
  if (!m_mode || it == m_players.end() || !it->second) return false;
  it->second->HideBubble();
  it->second->Say(yb::Utf16ToUtf8(text), frames);
  return true;
}

int32_t CMatchPresentation::Fps() const { return m_view ? m_view->Fps() : 60; }

void CMatchPresentation::BuildPitch(CGameModeBase& mode) {
  // A mission builds its map's scene; the other modes' worlds leave the
  // scene out, so the screen gets the match map's here: the stadium, flags
  // and boards, nothing the match reads.
  if (mode.ModeKind() == 3 || m_effectRoot.GetParent() == nullptr) return;
  SMapLoadSetup load = PresentedMapLoad(mode.Setup().mapId, mode.ModeKind());
  auto map = std::make_unique<CMapInfo>(load);
  if (map->m_templateName.empty() && load.mapFolder != kDefaultMapFolder) {
    BREL_Print("match presentation: the scene of map %d (%s) names no template; the default scene is shown\n",
               mode.Setup().mapId, load.mapFolder.c_str());
    load = PresentedMapLoad(-1, mode.ModeKind());
    map = std::make_unique<CMapInfo>(load);
  }
  // The map's own folder first; the default one holds the shared models
  // the maps' scenes name.
  m_ownMapGroup = MakeGroup(kMapGroup, load.mapFolder.c_str());
  if (m_ownMapGroup && load.mapFolder != kDefaultMapFolder) {
    BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
    groups.AddResourceLocation(kDefaultMapFolder, "FileSystem", kMapGroup, true);
    groups.LoadResourceGroup(kMapGroup);
  }
  m_pitchFolder = load.mapFolder;
  m_pitchCollision = map->m_collisionName.empty()
                         ? std::string()
                         : load.mapFolder + "model/" + std::string(map->m_collisionName) + ".col";
  // The tree owns the map node (torn down with the effect root).
  m_pMapNode = new CGameMap(map->m_templateName.c_str(), map->m_collisionName.c_str(), map->m_sceneInfo);
  m_effectRoot.AddChild(m_pMapNode);
  // The stands and the other Transparent objects fade while they hide the
  // view of the team-side, tracking, follow and scroll cameras; the goal
  // camera's shots stay in front of them.
  ForEachOccludedCamera(mode, [this](CGameCamera& camera) { m_pMapNode->AddOccludersTo(camera); });
  BREL_Print("match presentation: %zu objects of map %d fade in front of the cameras\n",
             m_pMapNode->GetTransparentActors().size(), mode.Setup().mapId);
}

void CMatchPresentation::ForEachOccludedCamera(CGameModeBase& mode, const std::function<void(CGameCamera&)>& each) {
  CModePresentation* scene = mode.Presentation();
  CGameCameraSet* cameras = scene != nullptr ? scene->Cameras() : nullptr;
  if (cameras == nullptr) return;
  for (int32_t kind : {kCamTeamSide, kCamTracking, kCamFollow, kCamScroll, kCamGoal})
    if (CGameCamera* camera = cameras->Get(kind)) each(*camera);
}

int32_t CMatchPresentation::SlotOfPlayer(int32_t playerId) const {
  if (playerId < 0) return -1;
  // A person plays under his room slot's id, not his record's: his look
  // names the slot.
  const SMatchPlayerLook* look = m_mode != nullptr ? m_mode->Setup().FindLook(playerId) : nullptr;
  if (look != nullptr) return look->slot;
  if (m_host == nullptr || m_host->MatchSetup() == nullptr) return -1;
  for (const auto& [slot, p] : m_host->MatchSetup()->players)
    if (p.playerId == playerId) return slot;
  // The computer players in the empty seats have their own records.
  if (const MatchPlayerMap* computers = m_host->ComputerPlayers())
    for (const auto& [slot, p] : *computers)
      if (p.playerId == playerId) return slot;
  return -1;
}

void CMatchPresentation::UpdateStatistics() {
  const CMatchWorld& w = m_mode->World();
  const int32_t self = m_mode->Setup().ownId;
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i));
    if (!p) continue;
    auto [it, fresh] = m_stats.try_emplace(p->Id());
    for (int k = 0; k < static_cast<int>(it->second.size()); ++k) {
      const int32_t now = p->Stats()[k];
      if (!fresh && now > it->second[static_cast<size_t>(k)]) {
        if (k == CPlayer::kStatGoals || k == CPlayer::kStatOwnGoals) {
          m_lastScorer = p->Id();
          m_lastOwnGoal = k == CPlayer::kStatOwnGoals;
        }
        if (k == CPlayer::kStatAssists) m_lastAssister = p->Id();
        const int stat = CPlayer::BroadcastStat(k);
        if (p->Id() == self && stat >= 0) NotifyInMatchStat(*m_panels, stat, now, m_host->CurrentCharacterNumber());
      }
      it->second[static_cast<size_t>(k)] = now;
    }
  }
}

void CMatchPresentation::UpdateLagNotice() {
  int32_t frames[match::kMaxPlayers] = {};
  if (g_pMatchComm == nullptr || g_pMatchComm->GetPlayerFrames(frames) == -1) return;
  const CMatchSetup& setup = MatchSetupOfKind(m_mode->ModeKind());
  // Co-op rules (category 6) number their players by their second field.
  const bool byId = GameRuleCategory(static_cast<uint32_t>(m_view->GameTypeCode())) == 6;
  std::u16string text;
  for (size_t slot = 0; slot < m_lagFrames.size() && static_cast<int32_t>(slot) < setup.PlayerCount(); ++slot) {
    // The own input never waits on the network: once the others are
    // dropped the match runs each own frame as it is stored, so the own
    // slot would read as missing between two of them.
    if (slot == g_pMatchComm->LocalIndex()) continue;
    m_lagFrames[slot] = frames[slot] == -1 ? m_lagFrames[slot] + 1 : 0;
    if (m_lagFrames[slot] <= 45) continue;
    for (const auto& [key, p] : setup.players)
      if ((byId ? p.playerId : p.slot) == static_cast<int32_t>(slot)) {
        std::u16string line = ResText(3710);
        if (const size_t at = line.find(u"%s"); at != std::u16string::npos) line.replace(at, 2, p.character.Name());
        text += line;
      }
  }
  if (!text.empty()) {
    if (!m_lagShown) BREL_Print("lag notice: %s", yb::Utf16ToUtf8(text).c_str());
    m_panels->ShowNotice(text, 0, GuiServices().GetMessageFont(), 0);
    m_lagShown = true;
  } else if (m_lagShown) {
    m_panels->CloseNotice(0);
    m_lagShown = false;
  }
}

void CMatchPresentation::UpdateFrozenNotice() {
  const CPlayer* self = SelfOf(*m_mode);
  const CAction* body = self != nullptr ? self->Layer(0) : nullptr;
  const bool frozen = body != nullptr && std::strcmp(body->GetName(), "Ice") == 0;
  if (frozen == m_selfFrozen) return;
  m_selfFrozen = frozen;
  if (!frozen || m_view->IsReplay()) return;
  const std::u16string text = ResText(kFrozenNoticeText);
  BREL_Print("frozen notice: %s\n", yb::Utf16ToUtf8(text).c_str());
  if (GuiServices().PushNoticeHint) GuiServices().PushNoticeHint(text);
}

void CMatchPresentation::UpdateShortPassNotice() {
  const auto* mission = dynamic_cast<const CMissionMode*>(m_mode);
  const CBall* ball = BallOf(*m_mode);
  const CPlayer* self = SelfOf(*m_mode);
  if (mission == nullptr || ball == nullptr || self == nullptr || mission->ProcessState() != kProcessRunning) {
    m_passMate = -1;
    return;
  }
  const int32_t receiver = ball->PassReceiverId();
  if (receiver >= 0 && receiver != self->Id() && ball->LastToucherId() == self->Id()) {
    m_passMate = receiver;
    return;
  }
  if (m_passMate < 0) return;
  // Taken, or no longer the person's ball: nothing to tell.
  if (ball->HolderId() >= 0 || ball->LastToucherId() != self->Id()) {
    m_passMate = -1;
    return;
  }
  const CMissionFigures* figures = mission->Figures();
  const CMissionFigure* mate = nullptr;
  for (size_t i = 0; figures != nullptr && i < figures->Count() && mate == nullptr; ++i)
    if (figures->At(i).Body() != nullptr && figures->At(i).Body()->Id() == m_passMate) mate = &figures->At(i);
  // Not a mission's team mate (his own play fetches a ball), or still
  // rolling, or where he goes for it.
  if (mate == nullptr) {
    m_passMate = -1;
    return;
  }
  if (!mate->BallOutOfReach()) return;
  m_passMate = -1;
  const CPlayer* body = mate->Body();
  const BrelVec3 at = ball->SimPosition(), him = body->Position();
  const float apart = BrelVec3(at.x - him.x, 0.0f, at.z - him.z).Length();
  const std::u16string text =
      FormatLocalized(ResText(kShortPassNoticeText), {yb::Utf8ToUtf16(body->GetDisplayName())});
  BREL_Print("short pass notice: the ball stopped %.1f from %s\n", static_cast<double>(apart),
             body->GetDisplayName().c_str());
  if (GuiServices().PushNoticeHint) GuiServices().PushNoticeHint(text);
}

void CMatchPresentation::UpdateNotice() {
  auto* box = dynamic_cast<CStageGameMessage*>(m_panels->Get(CInMatchPanels::kMessage));
  if (box == nullptr) return;
  const int32_t id = m_mode->NoticeId();
  int32_t seconds = -1;
  if (id == 3300) {
    const SMatchFlowState& f = m_mode->World().Flow();
    const int32_t fps = m_view->Fps() > 0 ? m_view->Fps() : 60;
    const int32_t left = f.afterMatchWait * fps - f.afterMatchCounter;
    seconds = left > 0 ? (left + fps - 1) / fps : 0;
  }
  if (id == m_noticeShown && seconds == m_noticeSeconds) return;
  const int shownPurpose = m_noticeShown == 230 || m_noticeShown == 231 ? 1 : m_noticeShown == 3300 ? 2 : 3;
  const int purpose = id == 230 || id == 231 ? 1 : id == 3300 ? 2 : 3;
  if (id == 0) {
    // The notices of an end leave with it; the lost connection's stays
    // until its OK.
    if (shownPurpose != 1) m_panels->CloseNotice(shownPurpose);
    m_noticeShown = 0;
    m_noticeSeconds = -1;
    return;
  }
  std::u16string text = ResText(id);
  if (id == 3300) {
    char number[16];
    std::snprintf(number, sizeof number, " %d ", seconds);
    text += yb::Utf8ToUtf16(number) + ResText(3301);
  }
  if (m_noticeShown != 0 && box->Purpose() == shownPurpose && shownPurpose == purpose) {
    // The same notice with its new count.
    box->ShowMessage(text, GuiServices().GetMessageFont(), purpose, 0);
  } else {
    if (m_noticeShown != 0 && shownPurpose != 1) m_panels->CloseNotice(shownPurpose);
    m_panels->ShowNotice(text, purpose, GuiServices().GetMessageFont(), 0);
  }
  if (id != m_noticeShown) BREL_Print("notice %d: %s\n", id, yb::Utf16ToUtf8(text).c_str());
  m_noticeShown = id;
  m_noticeSeconds = seconds;
}

bool CMatchPresentation::SelfItemsChanged() {
  const CPlayer* p = SelfOf(*m_mode);
  const int n = p ? p->GetItemCount() : 0;
  bool same = static_cast<size_t>(n) == m_selfItems.size();
  for (int i = 0; i < n && same; ++i) same = p->GetItemAt(i)->id == m_selfItems[static_cast<size_t>(i)];
  if (same) return false;
  m_selfItems.clear();
  for (int i = 0; i < n; ++i) m_selfItems.push_back(p->GetItemAt(i)->id);
  return true;
}

void CMatchPresentation::UpdateBallAndKeepers() {
  const CMatchWorld& w = m_mode->World();
  if (const CBall* b = m_mode->BallShown() ? BallOf(*m_mode) : nullptr) {
    if (!m_ball) {
      m_ball = std::make_unique<CBallPresentation>(&m_effectRoot, &m_hudView, m_sound);
      // The goal's "GOAL!" stands as long in the match however the client draws.
      m_ball->SetMatchClock([view = m_view.get()] { return view->MatchFrame(); }, m_view->Fps(),
                            [] { return g_pSceneUpdater ? g_pSceneUpdater->StepsPerCall() : 1; });
      // The shown map's collision (the ground the actor world stands on),
      // else the embedded default's.
      if (m_pitchCollision.empty() || !m_ball->LoadGround(m_pitchCollision.c_str()))
        if (!m_ball->LoadGround("./Resource/map/default/model/default_atari.col"))
          BREL_Print("match presentation: no ground for the ball's shadow\n");
    }
    const CPlayer* self = SelfOf(*m_mode);
    const BrelVec3 local = self ? self->DrawnPosition() : BrelVec3();
    SBallContext ctx;
    ctx.modeKind = m_mode->ModeKind();
    ctx.modeState = m_view->ModeState();
    ctx.local = self ? &local : nullptr;
    ctx.shadowTechnique = SystemHooks() && SystemHooks()->CurrentScene()
                              ? static_cast<int32_t>(SystemHooks()->CurrentScene()->GetShadowTechnique())
                              : 0;
    SBallLook look = LookOf(*b, w);
    // A ball an NPC or spectator holds is drawn at its figure's "ball"
    // bone; the simulated ball stays in the holder's hands.
    if (const CCharacter* h = b->Holder(); h != nullptr && h->GetActorKind() != 1 && h->GetActorKind() != 3)
      if (const CModePresentation* scene = m_mode->Presentation(); scene != nullptr && scene->Npcs() != nullptr)
        scene->Npcs()->Figures().HeldBallAt(*h, look.position);
    m_ball->Update(look, ctx);
    if (m_ball->JustTaken()) BREL_Print("ball taken by player %d: its flash plays\n", look.holderId);
    if (BrelModelNode* model = m_ball->Model()) model->SetRenderState(BrelRenderable::RENDER_STATE_CAST_SHADOW, 1u);
  } else {
    m_ball.reset();
  }
  // Keepers come and go with the world; their shoves show on the players
  // whose body action has just turned to being pushed.
  BrelNode* shoveRoot = m_mode->ModeKind() == 3 ? nullptr : &m_effectRoot;
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const auto* k = dynamic_cast<const CGoalKeeper*>(&w.Actor(i));
    if (!k) continue;
    const SKeeperLook look = LookOf(*k);
    auto& part = m_keepers[look.id];
    if (!part) part = std::make_unique<CKeeperPresentation>(look, k->GetDisplayName(), &m_effectRoot, &m_hudView);
    part->Update(look);
  }
  for (size_t i = 0; i < w.ActorCount(); ++i) {
    const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i));
    if (!p) continue;
    const CAction* body = p->Layer(0);
    const void*& seen = m_seenBody[p->Id()];
    if (body == seen) continue;
    seen = body;
    SShovedLook shoved{p->Id(), p->Position(), body ? body->GetName() : ""};
    for (size_t j = 0; j < w.ActorCount(); ++j)
      if (const auto* k = dynamic_cast<const CGoalKeeper*>(&w.Actor(j)))
        if (m_keepers[k->Id()]->OfferShoved(LookOf(*k), shoved, p->Team(), shoveRoot)) break;
  }
  for (auto it = m_keepers.begin(); it != m_keepers.end();) {
    bool alive = false;
    for (size_t i = 0; i < w.ActorCount() && !alive; ++i)
      if (const auto* k = dynamic_cast<const CGoalKeeper*>(&w.Actor(i))) alive = k->Id() == it->first;
    it = alive ? std::next(it) : m_keepers.erase(it);
  }
}

IInMatchHost* CMatchPresentation::Host() const { return m_host.get(); }

void CMatchPresentation::NoteHud() const {
  if (m_mode == nullptr || !m_hud) return;
  char buf[160];
  const auto add = [&](std::string& line, const char* what, const SHudBox& b) {
    std::snprintf(buf, sizeof buf, " %s%s%.1f %.1f %.1f %.1f;", what, *what ? " " : "", b.left, -b.top, b.right,
                  -b.bottom);
    line += buf;
  };
  std::string elements = "match hud: elements";
  const auto element = [&](const char* what, const BrelNode* n) {
    if (n == nullptr) return;
    const std::vector<SHudBox> parts = CMatchHud::BoxesOf(*n);
    if (parts.empty()) return;
    SHudBox all = parts.front();
    for (const SHudBox& p : parts)
      all = {std::min(all.left, p.left), std::max(all.top, p.top), std::max(all.right, p.right),
             std::min(all.bottom, p.bottom)};
    add(elements, what, all);
  };
  element("clock", m_hud->Clock());
  element("counter0", m_hud->Counter(0));
  element("counter1", m_hud->Counter(1));
  element("score", m_hud->ScorePlate());
  element("kick", m_hud->Kick());
  element("corner", m_hud->CornerPlate());
  // The ultra action's picture the special-action bar hangs on the view.
  for (int i = 0; i < m_hudView.GetChildCount(); ++i)
    if (const auto* r = dynamic_cast<const Brel2DRect*>(m_hudView.GetChild(i));
        r != nullptr && r->GetName() == "ua_graphic" && r->IsRender())
      element("ultra", r);
  for (size_t i = 0; i < m_barPlates.size() && i < m_barNames.size(); ++i) add(elements, m_barNames[i], m_barPlates[i]);
  BREL_Print("%s\n", elements.c_str());
  std::string pieces = "match hud: pieces";
  for (const SHudBox& b : m_hud->Plates()) add(pieces, "", b);
  BREL_Print("%s\n", pieces.c_str());
  std::string labels = "match hud: labels";
  for (size_t i = 0; i < yb::render::GlRenderer::DrawnLabelCount(); ++i) {
    const yb::render::GlRenderer::DrawnLabel& l = yb::render::GlRenderer::DrawnLabelAt(i);
    std::snprintf(buf, sizeof buf, " %s %.1f %.1f %.1f %.1f ", l.faded ? "faded" : "solid", l.box[0], l.box[1], l.box[2],
                  l.box[3]);
    labels += buf;
    labels += l.text;
    labels += ";";
  }
  BREL_Print("%s\n", labels.c_str());
}

void CMatchPresentation::NoteView() const {
  const BrelCamera* camera = BrelCamera::GetCurrent();
  if (m_mode == nullptr || camera == nullptr) return;
  const BrelMat4 vp = camera->GetViewProjection();
  std::string line = "match view:";
  // A point's place in the view (0..1 from the top left); false behind
  // the camera or outside the picture.
  const auto place = [&](const BrelVec3& at, float& x, float& y) {
    const BrelVec4 c = vp.Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
    x = c.w > 0.0f ? (c.x / c.w + 1.0f) * 0.5f : -1.0f;
    y = c.w > 0.0f ? (1.0f - c.y / c.w) * 0.5f : -1.0f;
    return c.w > 0.0f && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
  };
  char part[128];
  const auto put = [&](const char* what, const BrelVec3& at) {
    float x = 0.0f, y = 0.0f;
    const bool in = place(at, x, y);
    std::snprintf(part, sizeof part, " %s %.3f %.3f %s;", what, x, y, in ? "in" : "out");
    line += part;
  };
  // The camera: its kind, what it looks at (1 a player, 2 the ball) and
  // whether the focus key left it to follow on its own.
  if (const CGameCamera* c = CurrentCamera()) {
    std::snprintf(part, sizeof part, " camera %d %d %s;", c->GetKind(), c->GetTargetState(),
                  c->IsAutoFocus() ? "auto" : "fixed");
    line += part;
    // A camera standing in a stand shows its inside, not the match.
    if (m_pMapNode != nullptr) {
      const BrelVec3 eye = c->GetWorldMatrix().GetTranslation();
      for (const CScriptActor* a : m_pMapNode->GetTransparentActors()) {
        BrelAABB box;
        if (!a->GetLocalBounds(true, box.min, box.max) ||
            !BrelAABB::FromTransformedAABB(box, a->GetWorldMatrix()).Contains(eye))
          continue;
        std::snprintf(part, sizeof part, " camera inside %s;", a->GetName().c_str());
        line += part;
      }
    }
    // Where it stands on the pitch (the jobs tell a camera behind a goal
    // line by it).
    const BrelVec3 at = c->GetWorldMatrix().GetTranslation();
    std::snprintf(part, sizeof part, " eye %.2f %.2f %.2f;", at.x, at.y, at.z);
    line += part;
    // Nor in a figure: the picture would be his body's inside.
    if (const IMatchActor* body = c->FigureAt(c->GetWorldMatrix().GetTranslation())) {
      std::snprintf(part, sizeof part, " camera inside figure %d;", body->Id());
      line += part;
    }
    // Whether the right arrow key runs the way the picture's right lies
    // (along), the other way (against) or across it.
    if (const CInputMap* in = m_mode->InputMap()) {
      BrelVec3 right(in->m_rightAxis[0], 0.0f, in->m_rightAxis[2]);
      const float length = right.Length();
      const float along = length > 0.0f ? right.Dot(c->GroundRight()) / length : 0.0f;
      line += along > 0.7f ? " arrows along;" : along < -0.7f ? " arrows against;" : " arrows across;";
    }
  }
  // The celebration's shots: where the gate scored in and its scorer lie.
  if (const auto* goal = dynamic_cast<const CGoalCamera*>(CurrentCamera())) {
    std::snprintf(part, sizeof part, " shot %d;", goal->GetShot());
    line += part;
    put("gate", goal->Gate() + BrelVec3(0.0f, 1.0f, 0.0f));
    BrelVec3 at;
    float yaw = 0.0f;
    if (PlaceOf(goal->Scorer(), at, yaw)) put("scorer", at + BrelVec3(0.0f, 1.0f, 0.0f));
  }
  const CMatchWorld& w = m_mode->World();
  if (const CPlayer* self = SelfOf(*m_mode)) {
    put("own", self->DrawnPosition() + BrelVec3(0.0f, 1.0f, 0.0f));
    // How solid he is drawn (see-through before the ball or charging).
    std::snprintf(part, sizeof part, " own alpha %.2f;", static_cast<double>(self->GetColor().a));
    line += part;
  }
  if (const CBall* b = m_mode->BallShown() ? BallOf(*m_mode) : nullptr) {
    put("ball", b->SimPosition());
    // Off the view, the pointer at the screen's edge shows where it is.
    if (m_hud && m_hud->Pointer() && m_hud->Pointer()->IsRender()) line.insert(line.size() - 1, " pointer");
    // The flash on the ball of a player who has just taken it.
    if (m_ball && m_ball->GetBallMark()->IsRender()) put("taken", m_ball->GetBallMark()->GetWorldMatrix().GetTranslation());
  }
  // Each field player and keeper: his body's middle and his head point
  // (where his name label hangs from); "behind" for a body in the view
  // that a stand the camera left solid covers (only the own player and
  // the ball make the stands in front of them fade).
  const CGameCamera* shown = CurrentCamera();
  const auto figure = [&](const char* what, const CCharacter& c) {
    float bx = 0.0f, by = 0.0f, hx = 0.0f, hy = 0.0f;
    const BrelVec3 body = c.DrawnPosition() + BrelVec3(0.0f, 1.0f, 0.0f);
    const bool in = place(body, bx, by);
    const bool headIn = place(c.DrawnPosition() + BrelVec3(0.0f, 1.5f, 0.0f), hx, hy);
    const BrelNode* stand = in && headIn && shown != nullptr ? shown->OccluderBefore(body) : nullptr;
    const bool covered = stand != nullptr && stand->IsRender() && stand->GetColor().a >= 1.0f;
    std::snprintf(part, sizeof part, " %s %d %d %.3f %.3f %.3f %.3f %s;", what, c.Id(), c.Team(), bx, by, hx, hy,
                  !(in && headIn) ? "out" : covered ? "behind" : "in");
    line += part;
  };
  for (size_t i = 0; i < w.ActorCount(); ++i)
    if (const auto* p = dynamic_cast<const CPlayer*>(&w.Actor(i))) figure("figure", *p);
  for (size_t i = 0; i < w.ActorCount(); ++i)
    if (const auto* k = dynamic_cast<const CGoalKeeper*>(&w.Actor(i))) figure("keeper", *k);
  // A stand (an occluder of the camera) in front of the own player or the
  // ball, and whether the camera has faded it: a solid one hides him.
  if (const CGameCamera* c = CurrentCamera()) {
    const auto front = [&](const char* what, const BrelVec3& at) {
      const BrelNode* n = c->OccluderBefore(at);
      if (n == nullptr) return;
      const bool faded = !n->IsRender() || n->GetColor().a < 1.0f;
      std::snprintf(part, sizeof part, " in front of %s: %s %s;", what, n->GetName().c_str(), faded ? "faded" : "solid");
      line += part;
    };
    if (const CPlayer* self = SelfOf(*m_mode)) {
      front("own", self->Position());
      // A figure well in front of him (a narrower body than the fading's,
      // clear of the borderline), and whether it is seen through.
      const BrelVec3 eye = c->GetWorldMatrix().GetTranslation();
      for (size_t i = 0; i < w.ActorCount(); ++i) {
        const CCharacter* other = w.Actor(i).AsCharacter();
        if (other == nullptr || other == self || !FigureHidesOwn(eye, self->DrawnPosition(), other->DrawnPosition(), 0.3f))
          continue;
        const BrelColor& look = other->GetColor();
        std::snprintf(part, sizeof part, " figure before own: %d %s;", other->Id(),
                      look.a < 1.0f                                   ? "faded"
                      : look == BrelColor(1.0f, 1.0f, 1.0f, 1.0f) ? "solid"
                                                                      : "tinted");
        line += part;
      }
    }
    if (const CBall* b = m_mode->BallShown() ? BallOf(*m_mode) : nullptr) front("ball", b->WorldPosition());
    // One over the ground the picture's lower part shows.
    if (const BrelNode* n = c->OccluderOverGround()) {
      std::snprintf(part, sizeof part, " over the ground: %s %s;", n->GetName().c_str(),
                    !n->IsRender() || n->GetColor().a < 1.0f ? "faded" : "solid");
      line += part;
    }
  }
  // The match step shown, to set the picture against the steps' lines.
  // Where the ball's edge pointer stands: its box's left, top, right and
  // bottom as shares of the screen from its top left.
  if (m_hud && m_hud->Pointer() && m_hud->Pointer()->IsRender()) {
    const SHudBox b = m_hud->Pointer()->Box();
    const float sw = brelhud::Screen().width, sh = brelhud::Screen().height;
    std::snprintf(part, sizeof part, " pointer box %.3f %.3f %.3f %.3f;", static_cast<double>(b.left / sw),
                  static_cast<double>(-b.top / sh), static_cast<double>(b.right / sw),
                  static_cast<double>(-b.bottom / sh));
    line += part;
  }
  std::snprintf(part, sizeof part, " frame %u;", w.Frame());
  line += part;
  BREL_Print("%s\n", line.c_str());
}

// The global panels (the chat's Enter, the tips) come before the match's.
int CMatchPresentation::CInput::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (g_pGlobalGUI && g_pGlobalGUI->OnKeyboardKeyUp(e) == 0) return 0;
  return Panels() ? Panels()->OnKeyboardKeyUp(e) : 1;
}
int CMatchPresentation::CInput::OnKeyboardKeyDown(const BREL_UEvent& e) {
  return Panels() ? Panels()->OnKeyboardKeyDown(e) : 1;
}
int CMatchPresentation::CInput::OnJoystickKeyUp(const BREL_UEvent& e) { return Panels() ? Panels()->OnJoystickKeyUp(e) : 1; }
int CMatchPresentation::CInput::OnJoystickKeyDown(const BREL_UEvent& e) {
  return Panels() ? Panels()->OnJoystickKeyDown(e) : 1;
}
int CMatchPresentation::CInput::OnMouseDragStart(const BREL_UEvent& e) {
  return Panels() ? Panels()->OnMouseDragStart(e) : 1;
}
int CMatchPresentation::CInput::OnMouseDragMove(const BREL_UEvent& e) { return Panels() ? Panels()->OnMouseDragMove(e) : 1; }
int CMatchPresentation::CInput::OnMouseDragEnd(const BREL_UEvent& e) { return Panels() ? Panels()->OnMouseDragEnd(e) : 1; }
int CMatchPresentation::CInput::OnMouseWheelRoll(const BREL_UEvent& e) {
  // The wheel brings a camera that follows a figure nearer or takes it
  // further back, a step a notch (120 of delta; a smaller roll is one),
  // besides turning the special-action bar's cursor.
  if (CGameCamera* c = CurrentCamera(); c != nullptr && e.wheel != 0 && CGameCamera::UsesZoom(c->GetKind())) {
    const int32_t notches = e.wheel / 120 != 0 ? e.wheel / 120 : e.wheel > 0 ? 1 : -1;
    if (c->StepZoom(notches)) BREL_Print("match camera: zoom distance %.0f\n", static_cast<double>(c->GetZoomDistance()));
  }
  return Panels() ? Panels()->OnMouseWheelRoll(e) : 1;
}
int CMatchPresentation::CInput::OnMouseMove(const BREL_UEvent& e) {
  // The pointer at the screen's edge scrolls the view (never in the goal view).
  CModePresentation* scene = m_owner.m_mode != nullptr ? m_owner.m_mode->Presentation() : nullptr;
  if (scene != nullptr)
    scene->ScrollByPointer(e.x, e.y, brelhud::Screen().width, brelhud::Screen().height,
                           BRELGUIX::GetCurrentPixelFactor());
  return 1;
}
int CMatchPresentation::CInput::OnMouseClick(const BREL_UEvent& e) {
  if (g_pGlobalGUI && g_pGlobalGUI->OnMouseClick(e) == 0) return 0;
  return Panels() ? Panels()->OnMouseClick(e) : 1;
}

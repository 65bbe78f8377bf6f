#include "gui/hud/StageMission.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <memory>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Platform/TextConvert.h"
#include "gui/StageWidgets.h"
#include "data/GameDataManager.h"
#include "data/MissionTable.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "gui/TipsPanel.h"
#include "gui/hud/ControlLessons.h"
#include "gui/hud/InMatchPanels.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/MissionControlConfig.h"
#include "mode/MissionMode.h"

using namespace stagewidgets;

namespace {

constexpr const char* kEmpty = "set:Default image:image";
constexpr const char* kSelected = "set:mission_02 image:select_s";

// Internal panel bits beyond the screen's flags: the background and the
// message box have no flag of their own.
constexpr uint16_t kBg = 1 << 9;

struct SPanel {
  uint16_t bit;
  const char* name;
};
constexpr SPanel kPanels[] = {
    {CStageMission::kList, "gui_mission_list"},       {CStageMission::kMission, "gui_mission_mission"},
    {CStageMission::kFailed, "gui_mission_failed"},   {CStageMission::kCtrlBar, "gui_mission_ctrl"},
    {CStageMission::kResult, "gui_mission_result"},   {CStageMission::kPause, "gui_mission_pause"},
    {CStageMission::kControl, "gui_mission_control"}, {CStageMission::kSay, "gui_mission_say"},
    {CStageMission::kDescription, "gui_mission_description"}, {kBg, "gui_mission_bg"},
};

void Text(const std::string& name, const std::string& text) { BRELGUIX::CWidget(name).SetText(text.c_str()); }
std::u16string Res(int id) { return GuiServices().GetResString(id); }
std::u16string Wide(const BrelString& s) { return BrelWString::FromString(s); }

std::string WidgetOf(const BRELGUI::CEventArgs& e) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  return w ? w->GetWidgetName() : std::string();
}

// Tips of a locked list entry: its mission waits for the one before it, or
// it is not open (or there is none at its place).
constexpr uint32_t kTipWaitsForPrevious = 170, kTipNotOpen = 171;
// A locked entry's words with the names of its mission and of the one that
// opens it; a closed one's with its own; the list's hint with the first and
// the last of the training missions.
constexpr int kTextWaitsFor = 4345;
constexpr int kTextClosed = 4346;
constexpr int kTextFinishTraining = 4347;
// An entry's label in its tips: the mode word its row's picture shows and
// the mission's name (the words one per row, split at '|').
constexpr int kTextModeWords = 4375;
constexpr int kTextEntryLabel = 4376;
// The failed panel's reason.
constexpr int kTextTooSlow = 4460;
constexpr int kTextTimeUpNeeded = 4461;
constexpr int kTextNeeded = 4462;
// The count reached and the time the clock still showed ("%s with %s left").
constexpr int kTextReachedLeft = 4960;
// A locked entry's label and the mode word of the one that opens it (the
// row a person sees just before it).
constexpr int kTextLabelWaitsFor = 4377;
// The tip text of kTipNotOpen: a place with no mission.
constexpr int kTextNoMission = 20171;
constexpr int32_t kTrainingMissions[] = {0, 5, 10, 15, 20, 25};

const char* const kModeNames[] = {"move", "shoot", "pass", "skill", "item", "defence", "challenge"};

std::string ListWidget(int row, int group, const char* part) {
  return std::string(group == 0 ? "gui_mission_list_basic" : "gui_mission_list_advance") + part +
         std::to_string(row);
}

// The result's reward row names what was won, as the lobby's balances
// call it, so the figure reads against them; a run that earns nothing
// says so (its figure stays empty).
std::u16string RewardLabel(const BrelString* type) {
  if (!type) return u"No reward this run";
  if (*type == "star point") return u"Star points won";
  if (*type == "full star") return u"Full stars won";
  if (*type == "coin") return u"Coins won";
  if (*type == "item" || *type == "cloth") return u"Item won";
  return u"Reward";
}

// The coach's words that carry the control lesson.
constexpr int kTextCoachControls = 3985;

// Description texts by mission id 0..34.
constexpr int32_t kDescriptionIds[35] = {
    19001, 19008, 19001, 19001, 19001, 19002, 19009, 19009, 19009, 19009, 19003, 19010,
    19010, 19010, 19010, 19004, 19011, 19018, 19025, 19025, 19005, 19012, 19019, 19019,
    19019, 19006, 19013, 19013, 19013, 19013, 19007, 19014, 19014, 19014, 19014,
};

}  // namespace

CStageMission::CStageMission(CMissionMode& mode) : m_mode(mode) {
  Bind("OnSelectClick", &CStageMission::OnSelectClick);
  Bind("OnSelectDbBClick", &CStageMission::OnSelectDbBClick);
  Bind("OnSelectEnter", &CStageMission::OnTipsEnter);
  Bind("TipsEnter", &CStageMission::OnTipsEnter);
  Bind("OnSelectLeave", &CStageMission::OnTipsLeave);
  Bind("TipsLeave", &CStageMission::OnTipsLeave);
  Bind("TipsMove", &CStageMission::OnTipsMove);
  Bind("OnButtonEnter", &CStageMission::OnButtonEnter);
  Bind("OnButtonBack", &CStageMission::OnButtonBack);
  Bind("OnButtonStart", &CStageMission::OnButtonStart);
  Bind("OnButtonOneHand", &CStageMission::OnButtonOneHand);
  Bind("OnButtonTwoHand", &CStageMission::OnButtonTwoHand);
  Bind("OnButtonPlayAgain", &CStageMission::OnButtonPlayAgain);
  Bind("OnButtonRestart", &CStageMission::OnButtonRestart);
  Bind("OnButtonRetry", &CStageMission::OnButtonRetry);
  Bind("OnButtonQuit", &CStageMission::OnButtonQuit);
  Bind("OnButtonPause", &CStageMission::OnButtonPause);
  Bind("OnButtonResume", &CStageMission::OnButtonResume);
  Bind("OnButtonStop", &CStageMission::OnButtonStop);
  Bind("OnButtonSkip", &CStageMission::OnButtonSkip);
  Bind("OnButtonGuide", &CStageMission::OnButtonGuide);
  Bind("OnButtonQuitDesc", &CStageMission::OnButtonQuitDesc);
  Bind("OnButtonExit", &CStageMission::OnButtonExit);
  Bind("OnCtrlBGEnter", &CStageMission::OnCtrlBGEnter);
  Bind("OnCtrlBGLeave", &CStageMission::OnCtrlBGLeave);
  Bind("OnClickMessageOK", &CStageMission::OnClickMessageHide);
  Bind("OnClickMessageCancel", &CStageMission::OnClickMessageHide);
  Bind("OnClickMessageYes", &CStageMission::OnClickMessageYes);
  Bind("OnClickMessageNo", &CStageMission::OnClickMessageNo);
  Bind("OnClickMessageConfirm", &CStageMission::OnClickMessageConfirm);
  Bind("OnButtonV", &CStageMission::OnButtonV);
  Bind("OnOneHandEnter", &CStageMission::OnOneHandEnter);
  Bind("OnTwoHandEnter", &CStageMission::OnTwoHandEnter);
  Bind("OnOneHandLeave", &CStageMission::OnNothing);
  Bind("OnTwoHandLeave", &CStageMission::OnNothing);
}

void CStageMission::AttachTo(CMissionMode& mode, std::string parent) {
  m_parent = std::move(parent);
  mode.onFrame = [this] {
    if (Open()) Update();
  };
  mode.onTalk = [this](int32_t id) { Say(id); };
  mode.onServerBest = [this](int32_t id) { ShowServerBest(id); };
}

// The screen hangs under the given parent, else under the match's HUD
// root; the HUD may be built after the first mission frame, so the screen
// waits for one of them before its layout loads.
const char* CStageMission::ParentName() const {
  if (BRELGUIX::CWidget(m_parent).IsValid()) return m_parent.c_str();
  if (BRELGUIX::CWidget(kHudRoot).IsValid()) return kHudRoot;
  return nullptr;
}

bool CStageMission::Open() {
  // Once per GUI: a GUI rebuilt between matches loses the widgets.
  BRELGUIX::CWidget self(GetName());
  if (m_opened && self.IsValid()) {
    if (BRELGUI::CWindow* w = self.GetWindow(); w && !w->GetParent())
      if (const char* parent = ParentName()) BRELGUIX::CWidget(parent).AddChild(self);
    return true;
  }
  // The layout loads once a parent is there, so that it is made in place
  // and never left unattached.
  const char* parent = ParentName();
  if (!parent) return false;
  m_opened = true;
  LoadLayout(true, parent);
  Init();
  SetState(1);
  Show(true, true);
  return true;
}

namespace {
std::unique_ptr<CStageMission> g_missionScreen;
}

namespace {
// A panel that owns the input (the Guide's page, the pause panel, the
// message box) keeps the player from taking its clicks as runs or shots.
void MatchInput(bool on) {
  if (g_pMatchPresentation) g_pMatchPresentation->SetWorldInput(on);
}
}  // namespace

void InstallMissionScreen() {
  if (!g_pMissionMode) return;
  g_missionScreen = std::make_unique<CStageMission>(*g_pMissionMode);
  g_missionScreen->AttachTo(*g_pMissionMode);
}

void UninstallMissionScreen() {
  if (g_pMissionMode) {
    g_pMissionMode->onFrame = nullptr;
    g_pMissionMode->onTalk = nullptr;
    g_pMissionMode->onServerBest = nullptr;
  }
  g_missionScreen.reset();
}

CStageMission::~CStageMission() = default;

void CStageMission::Bind(const char* name, Handler h) {
  m_handlers.Bind(this, name, h, [this](const char* n, BRELGUI::CEventFunctor* f) { RegisterHandler(n, f); });
}

const char* CStageMission::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Mission/gui_layout_mission.xml";
  return m_strPath.c_str();
}

void CStageMission::SetState(int state) {
  CStage::SetState(state);
  ChildrenVisible("gui_mission", false);
  ChildrenVisible("gui_mission_msg", false);
  m_panels = 0;
}

void CStageMission::Init() {
  CStage::Init();
  static const std::pair<const char*, int> kAlign[] = {
      {"gui_mission_list", 5}, {"gui_mission_mission", 5}, {"gui_mission_pause", 5}, {"gui_mission_description", 5},
      {"gui_mission_bg", 5},   {"gui_mission_msg", 5},     {"gui_mission_ctrl", 1},  {"gui_mission_control", 1},
      {"gui_mission_say", 5},  {"gui_mission_result", 6},  {"gui_mission_failed", 5},
  };
  for (const auto& [name, align] : kAlign)
    BRELGUIX::CWidget(name).SetProperty("BasePoint", std::to_string(align).c_str());
}

CMissionTable* CStageMission::Table() const { return &m_mode.Table(); }

SMissionInfo* CStageMission::At(int32_t index) const {
  if (index < 0) return nullptr;
  SMissionInfo* m = Table()->GetMissionAt(index / 5, index % 5);
  return m && !m->IsNullMission() ? m : nullptr;
}

void CStageMission::PanelsVisible(uint16_t hide, const char* show, bool on, uint16_t bit) {
  // The end panels stay until a button closes them: say when one goes.
  const uint16_t closing = static_cast<uint16_t>(m_panels & (kResult | kFailed) & (hide | (on ? 0 : bit)));
  if (closing & kResult) BREL_Print(1, "mission result panel closed\n");
  if (closing & kFailed) BREL_Print(1, "mission failed panel closed\n");
  ChildrenVisible("gui_mission", true);
  for (const SPanel& p : kPanels)
    if (hide & p.bit) {
      ChildrenVisible(p.name, false);
      m_panels = static_cast<uint16_t>(m_panels & ~p.bit);
    }
  if (show) ChildrenVisible(show, on);
  if (bit) m_panels = on ? static_cast<uint16_t>(m_panels | bit) : static_cast<uint16_t>(m_panels & ~bit);
}

// ---- Images and texts ----

std::string CStageMission::MedalImage(int32_t medal, bool large) {
  static const char* const kLarge[] = {"set:mission_01 image:pai_g_b", "set:mission_01 image:pai_s_b",
                                       "set:mission_01 image:pai_b_b"};
  static const char* const kSmall[] = {"set:mission_01 image:pai_g_s", "set:mission_01 image:pai_s_s",
                                       "set:mission_01 image:pai_b_s"};
  if (medal < 0 || medal > 2) return kEmpty;
  return large ? kLarge[medal] : kSmall[medal];
}

std::string CStageMission::ModeImage(int row, int group, bool completed) {
  if (row < 0 || row > 6) return kEmpty;
  return std::string("set:mission_09 image:") + kModeNames[row] + (group == 0 ? "1" : "2") + (completed ? "_b" : "_y");
}

std::string CStageMission::FormatScore(float value, int32_t index) {
  const SMissionInfo* m = At(index == -1 ? m_nSelected : index);
  if (!m) return {};
  const float v = std::fabs(value);
  if (v < 1e-7f) return {};
  const auto t = static_cast<int64_t>(v);
  char buf[32];
  switch (m->ResultType) {
    case 0: {
      const int64_t s = (t / 100) % 3600;
      std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", static_cast<int>(s / 60), static_cast<int>(s % 60),
                    static_cast<int>(t % 100));
      return buf;
    }
    case 100: case 101: case 102: case 103: case 200: case 300:
      return std::to_string(t);
    case 400:
      return "+" + std::to_string(t);
    default:
      return "Unknow";
  }
}

int32_t CStageMission::GradeScore(const SMissionInfo& record, float value) {
  const float v = std::fabs(value);
  if (v < 1e-5f) return -1;
  return GradeMissionResult(record.Type, record.Gold, record.Silver, record.Bronze, v);
}

std::string CStageMission::ScaleRewardText(const std::string& text, int divisor) {
  size_t b = 0;
  while (b < text.size() && !(text[b] >= '0' && text[b] <= '9')) ++b;
  size_t e = b;
  int64_t n = 0;
  while (e < text.size() && text[e] >= '0' && text[e] <= '9' && n < (int64_t{1} << 40)) n = n * 10 + (text[e++] - '0');
  while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;  // digits past the bound
  if (b == text.size()) return text;  // no number: the text as it is
  const int64_t scaled = divisor == 0 ? 0 : n / divisor;
  return text.substr(0, b) + std::to_string(scaled) + text.substr(e);
}

void CStageMission::ShowRewardIcon(const char* widget, const BrelString& type, int32_t) {
  if (type == "star point")
    Image(widget, "set:mission_09 image:part");
  else if (type == "coin")
    Image(widget, "set:mission_09 image:coin");
  else if (type == "full star")
    Image(widget, "set:mission_09 image:star");
  else if (type == "item" || type == "cloth")
    return;  // the item's icon set is the item table's; without it the image stays
  else
    Image(widget, kEmpty);
}

// ---- The list ----

int32_t CStageMission::FindDefaultMission() {
  for (int group = 0; group < 5; ++group)
    for (int row = 0; row < 7; ++row) {
      const SMissionInfo* m = Table()->GetMissionAt(row, group);
      if (m && !m->IsNullMission() && m->Opened && !m->StateReceived) return m->MissionID;
    }
  return 0;
}

int32_t CStageMission::FindNextMission() {
  int row = m_nSelected / 5, group = m_nSelected % 5;
  while (group < 2) {
    const SMissionInfo* m = Table()->GetMissionAt(row, group);
    bool ok = m && !m->IsNullMission() && m->Opened && !m->StateReceived;
    if (ok && group == 1) {
      const SMissionInfo* basic = Table()->GetMissionAt(row, 0);
      ok = basic && !basic->IsNullMission() && basic->StateReceived && basic->Opened;
    }
    if (ok) return m->MissionID;
    if (++row >= 7) {
      row = 0;
      ++group;
    }
  }
  return m_nSelected;
}

bool CStageMission::IsBasicTrainingDone() {
  int done = 0;
  for (int32_t id : kTrainingMissions) {
    const SMissionInfo* m = Table()->GetMissionById(id);
    done += m && !m->IsNullMission() && m->StateReceived;
  }
  return done == 6;
}

// The entry before one in the order basic rows 0..6, then advance rows 0..6.
const SMissionInfo* CStageMission::Before(int row, int group) const {
  if (group == 0) return row > 0 ? Table()->GetMissionAt(row - 1, 0) : nullptr;
  return Table()->GetMissionAt(row > 0 ? row - 1 : 6, row > 0 ? 1 : 0);
}

// The word on the row's picture ("SHOOT"), empty when the table has none.
std::u16string CStageMission::ModeWord(int row) const {
  const std::u16string words = Res(kTextModeWords);
  size_t at = 0;
  for (int i = 0; i <= row && at <= words.size(); ++i) {
    const size_t end = std::min(words.find(u'|', at), words.size());
    if (i == row) return words.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

// "SHOOT (Auto Shoot)": a person reads the word on the row's picture first.
std::u16string CStageMission::EntryLabel(int row, const SMissionInfo& m) const {
  const std::u16string word = ModeWord(row);
  if (word.empty()) return Wide(m.Name);
  return FormatLocalized(Res(kTextEntryLabel), {word, Wide(m.Name)});
}

std::u16string CStageMission::EntryTip(int row, int group) const {
  const SMissionInfo* m = Table()->GetMissionAt(row, group);
  if (!m || m->IsNullMission()) return Res(kTextNoMission);
  const std::u16string label = EntryLabel(row, *m);
  if (!m->Opened) return FormatLocalized(Res(kTextClosed), {label});
  const SMissionInfo* before = Before(row, group);
  if (before && !before->IsNullMission() && !before->StateReceived) {
    const std::u16string word = ModeWord(group == 0 || row > 0 ? row - 1 : 6);
    if (word.empty()) return FormatLocalized(Res(kTextWaitsFor), {label, Wide(before->Name)});
    return FormatLocalized(Res(kTextLabelWaitsFor), {label, word});
  }
  return label;
}

std::u16string CStageMission::FinishHint() const {
  const SMissionInfo* first = Table()->GetMissionById(kTrainingMissions[0]);
  const SMissionInfo* last = Table()->GetMissionById(kTrainingMissions[std::size(kTrainingMissions) - 1]);
  if (!first || first->IsNullMission() || !last || last->IsNullMission()) return Res(1365);
  // Named as the entries' tips name them ("MOVE (Collect Boxes)"): two
  // bare names joined by "to" read as one phrase.
  return FormatLocalized(Res(kTextFinishTraining),
                         {EntryLabel(first->MissionID / 5, *first), EntryLabel(last->MissionID / 5, *last)});
}

void CStageMission::ShowList(bool show) {
  PanelsVisible(kMission | kFailed | kResult | kPause | kCtrlBar | kControl | kSay | kDescription, "gui_mission_bg",
                show, 0);
  PanelsVisible(0, "gui_mission_list", show, kList);
  if (!show) return;
  FillList();
  if (m_firstList) {
    m_firstList = false;
    if (!IsBasicTrainingDone()) m_trainingPending = true;
  } else if (m_trainingPending && IsBasicTrainingDone()) {
    m_trainingPending = false;
    Ask(1373, false);
  }
}

void CStageMission::FillList() {
  if (m_nSelected == -1) m_nSelected = FindDefaultMission();
  if (m_selectNext) {
    m_selectNext = false;
    m_nSelected = FindNextMission();
  }
  for (int row = 0; row < 7; ++row)
    for (int group = 0; group < 2; ++group) {
      const SMissionInfo* m = Table()->GetMissionAt(row, group);
      const bool real = m && !m->IsNullMission();
      const SMissionInfo* before = Before(row, group);
      const bool hasBefore = !(group == 0 && row == 0);
      const bool unlocked = real && m->Opened && (!hasBefore || (before && before->StateReceived));
      const bool completed = real && m->StateReceived;
      const int index = 5 * row + group;
      Image(ListWidget(row, group, "_pai"), real ? MedalImage(m->Medal, true) : std::string(kEmpty));
      BRELGUIX::CWidget select(ListWidget(row, group, "_select"));
      select.SetUserData(static_cast<uint32_t>(index) | (static_cast<uint32_t>(137 + index) << 16));
      select.SetVisible(unlocked);
      select.SetProperty("Image", index == m_nSelected ? kSelected : kEmpty);
      // A locked entry answers the pointer with the reason it cannot be chosen.
      BRELGUIX::CWidget locked(ListWidget(row, group, "_locked"));
      locked.SetVisible(!unlocked);
      locked.SetUserData((real && m->Opened ? kTipWaitsForPrevious : kTipNotOpen) << 16 | static_cast<uint32_t>(index));
      const int icon = row + 7 * group;
      Image(ListWidget(row, group, "_icon"),
            std::string(icon < 7 ? "set:mission_02 image:icon_" : "set:mission_15 image:icon_a_") +
                std::to_string(row) + (unlocked ? "" : "_g"));
      Image(ListWidget(row, group, "_mod"),
            unlocked ? ModeImage(row, group, completed)
                     : std::string("set:mission_09 image:") + kModeNames[row] + (group == 0 ? "1_y" : "2_g"));
    }
  Text("gui_mission_list_finish_text", FinishHint());
  for (int i = 0; i < 3; ++i)
    Text("gui_mission_list_pai" + std::to_string(i) + "_text", "x " + std::to_string(Table()->CountMissionsByMedal(2 - i)));
  BREL_Print(1, "mission list: medals %d gold, %d silver, %d bronze\n", Table()->CountMissionsByMedal(0),
             Table()->CountMissionsByMedal(1), Table()->CountMissionsByMedal(2));
}

// ---- The mission panel ----

void CStageMission::ShowMissionPanel(bool show) {
  PanelsVisible(kFailed | kResult | kList | kPause | kCtrlBar | kControl | kSay | kDescription, "gui_mission_bg",
                show, 0);
  PanelsVisible(0, "gui_mission_mission", show, kMission);
  if (!show) return;
  FillMissionPanel();
  Visible("gui_mission_mission_start", true);
  Visible("gui_mission_mission_back", true);
  Visible("gui_mission_pause_resume", false);
  Visible("gui_mission_pause_restart", false);
}

std::u16string CStageMission::ControlLesson() const {
  return control_lessons::Lesson(control_lessons::ControlTypeInUse(), CurrentControlKeys(m_mode.InputMap()));
}

void CStageMission::FillMissionPanel() {
  const SMissionInfo* m = At(m_nSelected);
  if (!m) return;
  if (IMissionClient* c = m_mode.Client()) c->RequestMissionRecord(m->MissionID);
  const int row = m_nSelected / 5, group = m_nSelected % 5;
  const bool completed = m->StateReceived != 0;
  Image("gui_mission_mission_mode", ModeImage(row, group, completed));
  Image("gui_mission_mission_icon", "set:mission_02 image:icon_" + std::to_string(row));
  BRELGUIX::CWidget desc("gui_mission_mission_text");
  desc.SetEnabled(false);
  // The briefing ends with how the control in use plays the task.
  const std::u16string lesson = ControlLesson();
  // Titled by the name the list's tip and the guide give it.
  desc.SetTextW(Wide(m->Name) + u"\n" + control_lessons::WithLesson(Wide(m->Desc), lesson));
  if (!lesson.empty())
    BREL_Print(1, "mission briefing: \"%s\" ends with: %s\n", m->Name.c_str(), yb::Utf16ToUtf8(lesson).c_str());
  const BrelString* goals[] = {&m->BronzeGoal, &m->SilverGoal, &m->GoldGoal};
  const BrelString* rewards[] = {&m->BronzeRewardDesc, &m->SilverRewardDesc, &m->GoldRewardDesc};
  for (int i = 0; i < 3; ++i) {
    Text("gui_mission_mission_goal_text" + std::to_string(i), Wide(*goals[i]));
    Text("gui_mission_mission_rewald_text" + std::to_string(i), Wide(*rewards[i]));
  }
  // The goals reached: bronze for any medal, silver for gold or silver, gold for gold.
  const int32_t medal = m->Medal;
  for (int i = 0; i < 3; ++i) {
    const bool reached = completed && medal >= 0 && medal <= 2 - i;
    Image("gui_mission_mission_down" + std::to_string(i), reached ? "set:mission_12 image:down" : kEmpty);
  }
  ShowRewardIcon("gui_mission_mission_rewald0", m->BronzeRewardType, m->BronzeRewardValue);
  ShowRewardIcon("gui_mission_mission_rewald1", m->SilverRewardType, m->SilverRewardValue);
  ShowRewardIcon("gui_mission_mission_rewald2", m->GoldRewardType, m->GoldRewardValue);
  Image("gui_mission_mission_best_pai", MedalImage(medal, false));
  if (completed)
    Text("gui_mission_mission_best_text", FormatScore(m->OwnResult, -1));
  else
    Text("gui_mission_mission_best_text", Res(1348));
  const SMissionBestEntry& best = m_cache[static_cast<size_t>(m_nSelected) % kCacheSize];
  Image("gui_mission_mission_serverbest_pai", MedalImage(best.m_nMedal, false));
  Text("gui_mission_mission_serverbest_text", best.m_strScore);
  Text("gui_mission_mission_name_text", best.m_wstrName);
}

void CStageMission::ShowServerBest(int32_t id) {
  if (id < 0 || id >= kCacheSize) return;  // outside the cache: nothing to refresh
  const SMissionInfo* m = Table()->GetMissionById(id);
  if (!m || m->IsNullMission()) return;
  const int32_t grade = GradeScore(*m, m->ServerBest);
  const std::string text = FormatScore(m->ServerBest, id);
  for (const char* panel : {"gui_mission_mission", "gui_mission_result"}) {
    const std::string p = panel;
    Image(p + "_serverbest_pai", MedalImage(grade, false));
    Text(p + "_serverbest_text", text);
    Text(p + "_name_text", std::u16string(m->ServerBestHolder));
  }
  m_cache[id] = SMissionBestEntry{grade, m->ServerBestHolder, text};
}

// ---- Result and failed panels ----

void CStageMission::ShowResult(bool show) {
  if (IMissionClient* c = m_mode.Client()) c->RequestMissionResults(c->CurrentCharacterId());
  PanelsVisible(kBg | kMission | kFailed | kList | kPause | kControl | kSay | kDescription, "gui_mission_result", show,
                kResult);
  if (!show) return;
  FillResultPanel();
  m_selectNext = true;
}

void CStageMission::FillResultPanel() {
  SMissionInfo* m = Table()->GetMissionById(m_mode.Run().missionIndex);
  if (!m || m->IsNullMission()) return;
  const int32_t pos = Table()->GetPositionOfMission(m->MissionID);
  if (pos < 0) return;
  const int row = pos / 5, group = pos % 5;
  if (IMissionClient* c = m_mode.Client()) c->RequestMissionRecord(m->MissionID);
  const SMissionOutcome& o = m_mode.Run().outcome;
  Image("gui_mission_result_mode", ModeImage(row, group, m->StateReceived != 0));
  Image("gui_mission_result_icon", "set:mission_02 image:icon_" + std::to_string(row));
  Text("gui_mission_result_text", FormatScore(o.result, m->MissionID));
  Image("gui_mission_result_pai", MedalImage(o.medal, false));
  const int32_t previous = m->Medal;
  // The own best: TYPE 0 keeps the higher result, TYPE 1 the lower (a
  // stored 0 stays until the server's states replace it); other TYPEs
  // leave the best and its widgets as they are.
  if (m->Type == 0 || m->Type == 1) {
    const float run = std::fabs(o.result), best = std::fabs(m->OwnResult);
    if (m->Type == 1 ? run < best : run > best) {
      m->OwnResult = o.result;
      m->Medal = o.medal;
    }
    Image("gui_mission_result_best_pai", kEmpty);
    Image("gui_mission_result_best_pai", MedalImage(m->Medal, false));
    Text("gui_mission_result_best_text", FormatScore(m->OwnResult, m->MissionID));
  }
  // A reward when the run's medal number is above the previous one (so a
  // first medal always, a gold after a bronze never), and not for a run
  // without a new record on a mission already completed.
  const bool reward = !(!o.newRecord && m->StateReceived) && o.medal > previous;
  std::string rewardText;
  std::u16string rewardLabel;
  if (!reward) {
    Image("gui_mission_result_rewald", kEmpty);
    Text("gui_mission_result_rewald_text", std::string());
    rewardLabel = RewardLabel(nullptr);
  } else {
    m->StateReceived = 1;
    const BrelString* type[] = {&m->GoldRewardType, &m->SilverRewardType, &m->BronzeRewardType};
    const int32_t value[] = {m->GoldRewardValue, m->SilverRewardValue, m->BronzeRewardValue};
    const BrelString* desc[] = {&m->GoldRewardDesc, &m->SilverRewardDesc, &m->BronzeRewardDesc};
    ShowRewardIcon("gui_mission_result_rewald", *type[o.medal], value[o.medal]);
    rewardText = ScaleRewardText(*desc[o.medal], RewardDivisor(m_onlineLevel));
    Text("gui_mission_result_rewald_text", Wide(rewardText));
    rewardLabel = RewardLabel(type[o.medal]);
  }
  Text("gui_mission_result_label_reward", rewardLabel);
  const SMissionBestEntry& sb = m_cache[static_cast<size_t>(m_nSelected) % kCacheSize];
  Image("gui_mission_result_serverbest_pai", MedalImage(sb.m_nMedal, false));
  Text("gui_mission_result_serverbest_text", sb.m_strScore);
  Text("gui_mission_result_name_text", sb.m_wstrName);
  BREL_Print(1, "mission result panel: \"%s\" score %s, medal \"%s\", best %s, reward \"%s\", record kind %d\n",
             m->Name.c_str(), FormatScore(o.result, m->MissionID).c_str(), MedalImage(o.medal, false).c_str(),
             FormatScore(m->OwnResult, m->MissionID).c_str(), rewardText.c_str(), o.recordKind);
  BREL_Print(1, "mission result panel: the reward's row reads \"%s\"\n",
             yb::Utf16ToUtf8(rewardLabel).c_str());
}

namespace {

std::string ClockText(int32_t t) {
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d.%02d", static_cast<int>(t / 6000 % 60), static_cast<int>(t / 100 % 60),
                static_cast<int>(t % 100));
  return time;
}

}  // namespace

std::string CStageMission::FailedSummary() const {
  const SMissionCounter& c = m_mode.Counter();
  std::string reached;
  if (c.text)
    reached = c.label.c_str();
  else if (c.fraction)
    reached = std::to_string(c.value) + "/" + std::to_string(c.of);
  const int32_t t = m_mode.Run().elapsed;
  const SMissionInfo record = m_mode.GetMissionRecord();
  const bool real = !record.IsNullMission();
  // The clock counts the mission's time down: what it still showed, the
  // reading its goals are written in; a run to its limit says so below.
  const int32_t limit = real ? record.Time : 0;
  if (limit > 0) {
    if (t > 0 && t < limit && !reached.empty())
      reached = yb::Utf16ToUtf8(
          FormatLocalized(Res(kTextReachedLeft), {WidenAscii(reached), WidenAscii(ClockText(limit - t))}));
  } else if (t > 0) {
    reached = reached.empty() ? ClockText(t) : reached + " in " + ClockText(t);
  }
  const bool counted = c.fraction && !c.text && c.of > 0;
  // Why the run failed, from the mission's own record: a timed mission
  // (TYPE 1, the result its time) whose count was reached but past the
  // bronze time failed by its pace, not by its count.
  std::string why;
  if (real && record.Type == 1 && record.ResultType == 0 && counted && c.value >= c.of &&
      static_cast<float>(t) > record.Bronze) {
    // The bronze time as the clock reads it: what was to be left on it.
    const int32_t bronze = static_cast<int32_t>(record.Bronze);
    why = yb::Utf16ToUtf8(FormatLocalized(
        Res(kTextTooSlow), {WidenAscii(ClockText(limit > bronze ? limit - bronze : 0))}));
  } else {
    // What was to be reached beside it: the counter's total, or for a score
    // the mission's first goal (its bronze medal's words).
    std::u16string needed;
    if (counted)
      needed = WidenAscii(std::to_string(c.of));
    else if (real)
      needed = Wide(record.BronzeGoal);
    if (needed.empty()) return reached;
    // The process clock ran to the mission's limit.
    const bool timeUp = real && record.Time > 0 && t >= record.Time;
    why = yb::Utf16ToUtf8(FormatLocalized(timeUp ? Res(kTextTimeUpNeeded) : Res(kTextNeeded), {needed}));
  }
  return reached.empty() ? why : reached + " \u2014 " + why;
}

void CStageMission::ShowFailedPanel(bool show) {
  if (show) {
    const std::string reached = FailedSummary();
    Text("gui_mission_failed_score", reached);
    BREL_Print(1, "mission failed panel shown: \"%s\"\n", reached.c_str());
  }
  PanelsVisible(kBg | kMission | kResult | kList | kControl | kSay | kDescription | kPause, "gui_mission_failed", show,
                kFailed);
}

void CStageMission::ShowPausePanel(bool show) {
  PanelsVisible(kFailed | kResult | kList | kControl | kSay | kDescription, "gui_mission_bg", true, 0);
  PanelsVisible(0, "gui_mission_mission", true, 0);
  PanelsVisible(0, "gui_mission_pause", show, 0);
  m_panels = show ? static_cast<uint16_t>(m_panels | kMission | kPause)
                  : static_cast<uint16_t>(m_panels & ~(kMission | kPause));
  MatchInput(!show);
  if (!show) return;
  Visible("gui_mission_mission_start", false);
  Visible("gui_mission_mission_back", false);
  Visible("gui_mission_pause_resume", true);
  Visible("gui_mission_pause_restart", true);
  FillMissionPanel();
}

void CStageMission::ShowDescriptionPanel(bool show) {
  PanelsVisible(kBg | kMission | kResult | kList | kControl | kSay | kPause | kFailed, "gui_mission_description", show,
                kDescription);
  MatchInput(!show);
}

void CStageMission::ShowControlPanel(bool show) {
  PanelsVisible(kBg | kMission | kResult | kList | kPause | kFailed | kSay | kDescription, "gui_mission_control", show,
                kControl);
  if (!show) return;
  m_skipMark = false;
  Visible("gui_mission_control_v", false);
  m_controlType = CMissionControlConfig::Load(m_mode.Client() ? m_mode.Client()->CurrentCharacterId() : 0);
  const bool two = m_controlType == 1;
  ChildrenVisible("gui_mission_control_two", two);
  ChildrenVisible("gui_mission_control_one", !two);
}

void CStageMission::SetControlState(int code) {
  if (code == m_lastControl) return;
  m_lastControl = code;
  const bool shown = code >= 3 && code <= 7;
  const bool hidden = code == 1 || code == 2 || (code >= 8 && code <= 11);
  if (!shown && !hidden) return;
  ChildrenVisible("gui_mission_ctrl", shown);
  m_panels = shown ? static_cast<uint16_t>(m_panels | kCtrlBar) : static_cast<uint16_t>(m_panels & ~kCtrlBar);
  if (shown) EnableControlButtons(code == 6 ? 11 : 0);
}

void CStageMission::EnableControlButtons(uint16_t mask) {
  BRELGUIX::CWidget("gui_mission_ctrl_pause").SetEnabled(mask & 1);
  BRELGUIX::CWidget("gui_mission_ctrl_stop").SetEnabled(mask & 2);
  BRELGUIX::CWidget skip("gui_mission_ctrl_skip");
  skip.SetEnabled(mask & 4);
  skip.SetVisible(mask & 4);
  BRELGUIX::CWidget("gui_mission_ctrl_guide").SetEnabled(mask & 8);
  m_controlMask = mask;
}

// ---- Frames ----

void CStageMission::Update() {
  const int32_t state = m_mode.ProcessState();
  switch (state) {
    case 0:
      m_lastState = 0;
      if (m_mode.ResultsReceived() && !(m_panels & (kList | kMission | kControl))) {
        ShowList(true);
        SetControlState(1);
      }
      break;
    case 3:
    case 4:
    case 5:
      if (state != m_lastState) {
        m_lastState = state;
        SetControlState(state + 1);
        m_talkRecordMark = state == 5 ? m_mode.OwnControl().LastSequence() : -1;
      }
      // The guide's words stay up as the play begins, beside the pitch,
      // until the person plays: his first record closes them (as Space
      // does), so they never stand over the goal the view turns to.
      if (state == 5 && m_talkOpen && m_talkRecordMark >= 0 && m_mode.OwnControl().LastSequence() > m_talkRecordMark) {
        CloseSay();
        BREL_Print(1, "mission talk box closed by the first play\n");
      }
      break;
    case 8:
      if (m_lastState == 8) break;
      SetControlState(9);
      if (!m_mode.ResultReady()) break;
      m_lastState = 8;
      if (m_mode.Succeeded()) {
        ShowResult(true);
        SetControlState(10);
      } else {
        ShowFailedPanel(true);
        SetControlState(11);
      }
      break;
    default:
      m_lastState = state;
      break;
  }
}

int CStageMission::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (m_talkOpen && e.code == 0x39) CloseSay();
  return 1;
}

void CStageMission::ShowSay(const std::u16string& text) {
  m_talkOpen = true;
  PanelsVisible(0, "gui_mission_say", true, kSay);
  if (BRELGUIX::CWidget("gui_mission_say_text").IsValid()) Text("gui_mission_say_text", text);
}

void CStageMission::Say(int32_t textId) {
  if (textId != kTextCoachControls) {
    ShowSay(Res(textId));
    return;
  }
  // The coach's words on how it is done end with the keys of the control
  // in use (none for a control he cannot name, the joystick).
  ShowSay(FormatLocalized(Res(textId), {ControlLesson()}));
}

void CStageMission::CloseSay() {
  m_talkOpen = false;
  m_mode.EndTalk();
  PanelsVisible(0, "gui_mission_say", false, kSay);
  if (BRELGUIX::CWidget("gui_mission_say_text").IsValid()) Text("gui_mission_say_text", std::u16string());
}

// ---- Starting ----

bool CStageMission::StartSelected(int controlType) {
  if (controlType == 0 || controlType == 1) {
    const int32_t id = m_mode.Client() ? m_mode.Client()->CurrentCharacterId() : 0;
    CMissionControlConfig::SaveSkipControl(id, m_skipMark);
    CMissionControlConfig::SaveControlType(id, controlType);
    if (g_pGameDataManager) g_pGameDataManager->SetOption(0, static_cast<uint32_t>(controlType));
    m_mode.SetControlType(controlType);
  }
  const SMissionInfo* m = Table()->FindMission(CMissionTable::MakePositionName(m_nSelected / 5, m_nSelected % 5));
  if (!m || m->IsNullMission()) return false;
  if (m_mode.StartMission(m->MissionID)) BREL_Print(1, "mission %d \"%s\" started\n", m->MissionID, m->Name.c_str());
  ShowMissionPanel(false);
  ShowPausePanel(false);
  if (controlType == 0 || controlType == 1) ShowControlPanel(false);
  ShowFailedPanel(false);
  return true;
}

// The message box: the quit question with yes and no, the way back to the
// lobby with confirm and cancel; ok is never offered.
void CStageMission::Ask(int textId, bool yesNo) {
  const std::u16string text = Res(textId);
  Text("gui_mission_message_text", text);
  ChildrenVisible("gui_mission_msg", true);
  MatchInput(false);
  Visible("gui_mission_message_yes", yesNo);
  Visible("gui_mission_message_no", yesNo);
  Visible("gui_mission_message_ok", false);
  Visible("gui_mission_message_confirm", !yesNo);
  Visible("gui_mission_message_cancel", !yesNo);
  BREL_Print("mission question: %s (%s)\n", yb::Utf16ToUtf8(text).c_str(), yesNo ? "yes, no" : "confirm, cancel");
}

// ---- Handlers ----

bool CStageMission::OnSelectClick(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  if (m_nSelected >= 0) Image(ListWidget(m_nSelected / 5, m_nSelected % 5, "_select"), kEmpty);
  m_nSelected = static_cast<int32_t>(UserDataOf(e) & 0xFFFF);
  Image(WidgetOf(e), kSelected);
  return true;
}

bool CStageMission::OnSelectDbBClick(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  m_nSelected = static_cast<int32_t>(UserDataOf(e) & 0xFFFF);
  Image(WidgetOf(e), kSelected);
  ShowMissionPanel(true);
  return true;
}

bool CStageMission::OnTipsEnter(const BRELGUI::CEventArgs& e) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  const std::string name = w ? w->GetWidgetName() : std::string();
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (!tips || (name.rfind("gui_mission_list_basic", 0) != 0 && name.rfind("gui_mission_list_advance", 0) != 0)) {
    inmatch_tips::Enter(e);
    return true;
  }
  // A list entry's tip names its mission and stands on the entry's own row
  // beside the pointer: the rows touch each other, so above or below it
  // would hide the next mission, and beside the row the other column's.
  const int index = static_cast<int>(w->GetUserData() & 0xFFFF);
  const BRELGUIX::SGuiPoint p = w->GetMousePosition();
  tips->SetWordsTip(EntryTip(index / 5, index % 5), static_cast<int>(p.x), static_cast<int>(p.y));
  // The entry's band: its selectable widget (the index is 5 x row + group).
  const BRELGUI::CWindow* band = BRELGUI::CGuiSystem::Get().GetWindow(ListWidget(index / 5, index % 5, "_select"));
  if (!band) band = w->GetWindow();
  if (band) {
    const BRELGUI::SRect r = band->GetAbsRect();
    tips->StandOnRow(r.x, r.y, r.w, r.h);
  }
  return true;
}

bool CStageMission::OnTipsLeave(const BRELGUI::CEventArgs&) {
  inmatch_tips::Leave();
  return true;
}

bool CStageMission::OnTipsMove(const BRELGUI::CEventArgs& e) {
  inmatch_tips::Move(e);
  return true;
}

bool CStageMission::OnButtonEnter(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ShowMissionPanel(true);
  return true;
}

bool CStageMission::OnButtonBack(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ShowList(true);
  return true;
}

bool CStageMission::OnButtonStart(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || m_nSelected == -1) return true;
  return StartSelected(-1);
}

bool CStageMission::OnButtonOneHand(const BRELGUI::CEventArgs& e) {
  return ButtonOf(e) != 0 || StartSelected(0);
}

bool CStageMission::OnButtonTwoHand(const BRELGUI::CEventArgs& e) {
  return ButtonOf(e) != 0 || StartSelected(1);
}

bool CStageMission::OnButtonPlayAgain(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || m_nSelected == -1) return true;
  BREL_Print(1, "mission screen: Play again pressed\n");
  const SMissionInfo* m = At(m_nSelected);
  if (!m) return false;
  ShowResult(false);
  m_mode.StartMission(m->MissionID);
  return true;
}

bool CStageMission::OnButtonRestart(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  BREL_Print(1, "mission screen: Restart pressed\n");
  if (!At(m_nSelected)) return false;
  ShowPausePanel(false);
  ShowFailedPanel(false);
  ShowResult(false);
  SetControlState(1);
  m_mode.ResumeProcess();
  m_mode.RestartMission();
  return true;
}

bool CStageMission::OnButtonRetry(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  BREL_Print(1, "mission screen: Retry pressed\n");
  m_mode.RestartMission();
  ShowFailedPanel(false);
  return true;
}

bool CStageMission::OnButtonQuit(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  BREL_Print(1, "mission screen: Quit pressed\n");
  m_mode.StopMission();
  ShowFailedPanel(false);
  ShowResult(false);
  return true;
}

bool CStageMission::OnButtonPause(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  if (m_mode.PauseProcess()) {
    ShowPausePanel(true);
    SetControlState(7);
  }
  return true;
}

bool CStageMission::OnButtonResume(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  m_mode.ResumeProcess();
  SetControlState(6);
  ShowPausePanel(false);
  ShowFailedPanel(false);
  return true;
}

bool CStageMission::OnButtonStop(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0 && m_mode.PauseProcess()) Ask(1347, true);
  return true;
}

bool CStageMission::OnButtonSkip(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || m_mode.ProcessState() != 3) return true;
  ShowResult(false);
  m_mode.NextScriptStep();
  return true;
}

bool CStageMission::OnButtonGuide(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || !m_mode.PauseProcess()) return true;
  const SMissionInfo record = m_mode.GetMissionRecord();
  if (!record.IsNullMission() && record.MissionID >= 0 && record.MissionID < 35) {
    BRELGUIX::CMultiLineEditboxWidget d("gui_mission_description_text");
    const std::u16string lesson = ControlLesson();
    d.SetTextW(Wide(record.Name) + u"\n" + control_lessons::WithLesson(Res(kDescriptionIds[record.MissionID]), lesson));
    if (!lesson.empty()) BREL_Print(1, "mission guide: ends with: %s\n", yb::Utf16ToUtf8(lesson).c_str());
    d.SetReadOnly(true);
  }
  ShowDescriptionPanel(true);
  BREL_Print(1, "mission guide shown, clock at %d frames\n", m_mode.ClockFrames());
  return true;
}

bool CStageMission::OnButtonQuitDesc(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  BREL_Print(1, "mission guide closed, clock at %d frames\n", m_mode.ClockFrames());
  m_mode.ResumeProcess();
  ShowDescriptionPanel(false);
  return true;
}

bool CStageMission::OnButtonExit(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  ChildrenVisible("gui_mission", false);
  m_mode.EndGame(kResultNormal);
  return true;
}

// The control bar's clicks are its own: over the bar the player takes no
// run or shot from them. Its buttons stand over its ground, so leaving the
// ground for a button (or a button for the ground) is no leaving the bar.
bool CStageMission::OnCtrlBGEnter(const BRELGUI::CEventArgs&) {
  MatchInput(false);
  return true;
}

bool CStageMission::OnCtrlBGLeave(const BRELGUI::CEventArgs& e) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  BRELGUI::CWindow* bar = BRELGUIX::CWidget("gui_mission_ctrl").GetWindow();
  if (w && bar && bar->IsVisible()) {
    const BRELGUIX::SGuiPoint p = w->GetMousePosition();
    if (bar->GetAbsRect().Contains(p.x, p.y)) return true;
  }
  // A panel the bar opened keeps the input while it shows.
  const bool owned = (m_panels & (kDescription | kPause)) != 0 || BRELGUIX::CWidget("gui_mission_message_text").IsVisible();
  if (!owned) MatchInput(true);
  return true;
}

bool CStageMission::OnClickMessageHide(const BRELGUI::CEventArgs&) {
  ChildrenVisible("gui_mission_msg", false);
  MatchInput(true);
  return true;
}

bool CStageMission::OnClickMessageYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  m_mode.ResumeProcess();
  m_mode.StopMission();
  ChildrenVisible("gui_mission_msg", false);
  MatchInput(true);
  ShowList(true);
  SetControlState(8);
  return true;
}

bool CStageMission::OnClickMessageNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  ChildrenVisible("gui_mission_msg", false);
  MatchInput(true);
  m_mode.ResumeProcess();
  return true;
}

bool CStageMission::OnClickMessageConfirm(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  ChildrenVisible("gui_mission", false);
  m_mode.EndGame(kResultNormal);
  m_firstList = true;
  m_trainingPending = false;
  return true;
}

bool CStageMission::OnButtonV(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  m_skipMark = !m_skipMark;
  Visible("gui_mission_control_v", m_skipMark);
  return true;
}

bool CStageMission::OnOneHandEnter(const BRELGUI::CEventArgs&) {
  m_controlType = 0;
  Visible("gui_mission_control_one", true);
  Visible("gui_mission_control_two", false);
  return true;
}

bool CStageMission::OnTwoHandEnter(const BRELGUI::CEventArgs&) {
  m_controlType = 1;
  Visible("gui_mission_control_one", false);
  Visible("gui_mission_control_two", true);
  return true;
}

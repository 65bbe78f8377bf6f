/*
 * Drives two quest panels from the quest mode's callbacks: a live objectives list with a give-up
 * button, and a result screen with a growing reward bar. InstallQuestPanels creates both and hooks
 * the mode; the layouts load on the first callback that finds a GUI root. Each frame then redraws
 * the list from the mode's counters and, while the result screen is visible, moves its bar one
 * step. Initialising the result screen stores the character's attribute levels, and Reset later
 * compares them with the current ones, so the initialisation has to come before the reward is
 * credited.
 */
#include "gui/hud/StageQuestPanels.h"

#include <cstdlib>
#include <memory>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiWindow.h"
#include "Platform/TextConvert.h"
#include "gui/StageWidgets.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/CharacterTables.h"
#include "data/GameDataManager.h"
#include "data/QuestList.h"
#include "gui/GuiServices.h"
#include "mode/QuestMode.h"

using namespace stagewidgets;

namespace {

// Put into an image widget that has nothing to show, so that it doesn't keep the picture of an
// earlier fill.
constexpr const char* kEmpty = "set:Default image:image";

std::u16string Res(int id) { return GuiServices().GetResString(id); }

const SQuestObjectives* Objectives(const CQuestMode& mode) { return mode.ObjectivesRecord(); }

// The group (heart, brain, leg, foot) levels are attribute levels 2, 1, 6
// and 5 of the character block; their points follow.
constexpr int kGroupLevelIndex[4] = {2, 1, 6, 5};
// Without a character both values read as 0. Otherwise the level is a single element and the
// progress a little-endian 32-bit value: group 2 (leg) has its level at 895 + 6 = 901 and its
// progress at 908 + 8 = 916.
void GroupOf(const SCharacterRecord* c, int group, int32_t& level, int32_t& progress) {
  level = c ? c->m_aData[895 + kGroupLevelIndex[group]] : 0;
  progress = c ? yb::LoadLE<int32_t>(c->m_aData + 908 + 4 * group) : 0;
}

}  // namespace

// Index 3 with target 1 tries string 40103 and, if that is empty, takes 40003; with target 4 it
// goes straight to 40003 and puts "4" where "%d" stands. A text without "%d" is returned
// unchanged.
std::u16string QuestObjectiveText(int32_t index, int32_t target) {
  // A count of one reads in the singular (40100 + index) where the table has it.
  std::u16string t = target == 1 ? Res(40100 + index) : std::u16string();
  if (t.empty()) t = Res(40000 + index);
  const size_t at = t.find(u"%d");
  if (at != std::u16string::npos) t.replace(at, 2, Ascii(std::to_string(target)));
  return t;
}

// ---- Objectives panel ----

CStageQuestObjects::EStatus CStageQuestObjects::StatusOf(int32_t op, int32_t v, int32_t t) {
  // Operators 0 and 1 are goals to reach, 2 and 3 are limits, and 4 asks for the exact value. The
  // limits never give kDone, because a later count can still break them. With a target of 2, a
  // count of 2 is in progress for 0 and 3, done for 1 and 4, and failed for 2; a count of 3 fails
  // 4.
  switch (op) {
    case 0: return v > t ? kDone : kInProgress;
    case 1: return v >= t ? kDone : kInProgress;
    case 2: return v >= t ? kFailed : kInProgress;
    case 3: return v > t ? kFailed : kInProgress;
    case 4: return v == t ? kDone : v > t ? kFailed : kInProgress;
    default: return kNoStatus;
  }
}

// The layout refers to its handlers by name. The functor stays owned by this object, which deletes
// it in the destructor.
CStageQuestObjects::CStageQuestObjects(CQuestMode& mode) : m_mode(mode) {
  m_quit = new CMemberEventFunctor<CStageQuestObjects>(this, &CStageQuestObjects::OnQuit);
  RegisterHandler("MC_Quit", m_quit);
}

CStageQuestObjects::~CStageQuestObjects() { delete m_quit; }

const char* CStageQuestObjects::GetLayoutFile() {
  // The path is kept in a member because the caller gets a bare pointer into it; a local string
  // would be gone on return.
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Quest/gui_layout_quest_objects.xml";
  return m_strPath.c_str();
}

void CStageQuestObjects::Init() {
  CStage::Init();
  Collect();
  BRELGUIX::CWidget("quest_object").SetProperty("BasePoint", "8");
  BRELGUIX::CWidget("gui_quest_objects_abort").SetProperty("BasePoint", "1");
  m_shown = true;
  for (const SRow& r : m_rows)
    if (r.op != -1)
      BREL_Print(1, "quest objectives panel: %s\n",
                 yb::Utf16ToUtf8(r.index == 0 ? Res(40000) : QuestObjectiveText(r.index, r.target)).c_str());
}

// Copies the objectives in use, those whose formula isn't -1, to the front of m_rows. The rest
// keep op -1, which Draw takes as the end of the list. Objectives beyond the seven rows are not
// listed.
void CStageQuestObjects::Collect() {
  for (SRow& r : m_rows) r = SRow{};
  const SQuestObjectives* o = Objectives(m_mode);
  size_t n = 0;
  if (o)
    for (int i = 0; i < SQuestObjectives::kCount && n < m_rows.size(); ++i)
      if (o->Formula[i] != -1) m_rows[n++] = SRow{i, o->Formula[i], o->value[i], 0};
  FitPlate(static_cast<int>(n));
}

// The layout's plate holds all seven rows; most quests have one or two, so
// the plate keeps only the rows in use (each as tall as laid out) and the
// give-up button follows right under it, leaving the pitch below free.
void CStageQuestObjects::FitPlate(int rows) {
  BRELGUIX::CWidget plate("quest_object");
  if (!plate.IsValid()) return;
  // The laid-out height is taken once, before the first resize. Reading it again on a later call
  // would shrink a plate that is already shrunk.
  if (m_plateHeight < 0.0f) m_plateHeight = plate.GetSize().y;
  constexpr float kTop = 0.02f, kStep = 0.11f, kRowHeight = 0.10f;  // the layout's rows, of the full plate
  // Two rows give 0.04 + 0.11 + 0.10 = 0.25 of the full plate. No rows count as one, so the plate
  // never gets smaller than 0.14.
  const float share = 2.0f * kTop + kStep * static_cast<float>(std::max(rows, 1) - 1) + kRowHeight;
  plate.SetSize(plate.GetSize().x, m_plateHeight * share);
  for (int i = 0; i < kRows; ++i) {
    BRELGUIX::CWidget row("gui_quest_objects_text_" + std::to_string(i));
    if (!row.IsValid()) continue;
    // Row positions and heights are fractions of the plate, so they are divided by the share to
    // keep their laid-out size. At a share of 0.25 the second row starts at 0.13 / 0.25 = 0.52 and
    // is 0.4 high, which is still 0.10 of the full plate.
    row.SetYPosition((kTop + kStep * static_cast<float>(i)) / share);
    row.SetSize(row.GetSize().x, kRowHeight / share);
  }
  BRELGUIX::CWidget abort("gui_quest_objects_abort");
  if (abort.IsValid()) abort.SetYPosition(plate.GetPosition().y + m_plateHeight * share + 0.01f);
}

void CStageQuestObjects::Draw() {
  if (!m_shown) return;
  for (int i = 0; i < kRows && m_rows[static_cast<size_t>(i)].op != -1; ++i) {
    SRow& r = m_rows[static_cast<size_t>(i)];
    // The counter is read anew on every draw, using the objective's own index and not the row
    // number, since Collect has closed the gaps between objectives.
    r.current = m_mode.Counters().value[r.index];
    const std::string name = "gui_quest_objects_text_" + std::to_string(i);
    std::u16string text = u"- ";
    // Objective 0 shows its plain text, with no count, status or colour of its own.
    if (r.index == 0) {
      Text(name, text + Res(40000));
      continue;
    }
    text += QuestObjectiveText(r.index, r.target) + u" ";
    switch (StatusOf(r.op, r.current, r.target)) {
      case kDone:
        Text(name, text + u"(" + Res(45000) + u")");
        BRELGUIX::CWidget(name).SetProperty("TextColor", "FF236C00");
        break;
      case kFailed:
        Text(name, text + u"(" + Res(45001) + u")");
        BRELGUIX::CWidget(name).SetProperty("TextColor", "FFFF0000");
        break;
      case kInProgress:
        Text(name, text + u"(" + Ascii(std::to_string(r.current)) + u"/" + Ascii(std::to_string(r.target)) + u")");
        BRELGUIX::CWidget(name).SetProperty("TextColor", "FF000000");
        break;
      // An operator StatusOf doesn't know gets its text alone, and the row keeps the colour it
      // has.
      case kNoStatus:
        Text(name, text);
        break;
    }
  }
}

// The key handler only flips m_shown; the widget follows here on the next update. While the list
// is off, Draw leaves the texts as they were, and the first update after it is switched on
// refreshes them.
void CStageQuestObjects::Update() {
  Draw();
  BRELGUIX::CWidget("gui_quest_objects_abort").SetEnabled(m_mode.CanAbort());
  Visible("quest_object", m_shown);
}

// Key code 16 toggles the list and returns 0; other keys return 1 and change nothing.
int CStageQuestObjects::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (e.code != 16) return 1;
  m_shown = !m_shown;
  return 0;
}

// Clearing m_shown as well as hiding the window matters, because Update would otherwise make the
// list visible again.
void CStageQuestObjects::Hide() {
  Visible(GetName(), false);
  m_shown = false;
}

// The order of the tests decides the question: a free quest comes first, then a price below 1
// whatever its type, and only then the kind of price, 1 for coins and 0 for stars. An unknown
// price type gives 0, and OnQuit then asks nothing.
int32_t CStageQuestObjects::GiveUpQuestion() const {
  const CQuestData* q = m_mode.Quest();
  if (!q) return 0;
  if (m_mode.FreeQuest()) return 45005;
  const CQuestInfo& g = q->m_aGrades[static_cast<size_t>(q->CurrentGrade())];
  if (g.m_nPrice < 1) return 45006;
  if (g.m_nPriceType == 1) return 45003;
  if (g.m_nPriceType == 0) return 45004;
  return 0;
}

bool CStageQuestObjects::OnQuit(const BRELGUI::CEventArgs& e) {
  // Only button 0 acts; a click with another button counts as handled and does nothing.
  if (ButtonOf(e) != 0) return true;
  // The in-match message box asks and, confirmed, gives the quest up.
  if (const int32_t question = GiveUpQuestion(); question != 0 && m_mode.onGiveUpQuestion)
    m_mode.onGiveUpQuestion(question);
  return true;
}

// ---- Result screen ----

CStageQuestResult::CStageQuestResult(CQuestMode& mode)
    : CStageQuestResult(mode, SSources{[]() -> const SCharacterRecord* {
                                         // The sources are functions and not stored pointers, so
                                         // each use gets the character of that moment, or null
                                         // while there is no data manager.
                                         return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
                                       },
                                       []() -> const SLevelupTable* {
                                         return g_pGameDataManager ? &g_pGameDataManager->m_Levelup : nullptr;
                                       }}) {}

CStageQuestResult::CStageQuestResult(CQuestMode& mode, SSources sources) : m_mode(mode), m_sources(std::move(sources)) {
  auto* scroll = new CMemberEventFunctor<CStageQuestResult>(this, &CStageQuestResult::OnScroll);
  auto* quit = new CMemberEventFunctor<CStageQuestResult>(this, &CStageQuestResult::OnQuit);
  m_functors = {scroll, quit};
  RegisterHandler("SC_Update", scroll);
  RegisterHandler("MC_Quit", quit);
}

CStageQuestResult::~CStageQuestResult() {
  // RegisterHandler gets plain pointers; m_functors is the owner that frees them.
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

const char* CStageQuestResult::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Quest/gui_layout_questresult.xml";
  return m_strPath.c_str();
}

void CStageQuestResult::Init() {
  CStage::Init();
  // The groups before the quest, for the bar to grow from.
  const SCharacterRecord* c = m_sources.character ? m_sources.character() : nullptr;
  // All four groups are stored because the rewarded one is known only when Fill reads the quest's
  // grade.
  for (int g = 0; g < 4; ++g) GroupOf(c, g, m_oldLevel[g], m_oldProgress[g]);
  BRELGUIX::CWidget(GetName()).SetProperty("BasePoint", "5");
}

// Returns the points that fill the bar at this level for the rewarded group. It gives 0 without a
// table, for a level outside it or for an unknown reward kind, and BarStep takes 0 as "can't be
// filled". m_rewardKind has to be set first.
int32_t CStageQuestResult::Needed(int32_t level) const {
  const SLevelupTable* t = m_sources.levels ? m_sources.levels() : nullptr;
  if (!t || level < 0 || level >= SLevelupTable::kLevelCount || m_rewardKind < 0 || m_rewardKind > 3) return 0;
  const int32_t* column = m_rewardKind == 0 ? t->heart : m_rewardKind == 1 ? t->brain : m_rewardKind == 2 ? t->leg : t->foot;
  return column[level];
}

// One animation step per call: it draws the present state first and advances afterwards. The final
// state is therefore drawn by the call after the one that reaches it, and that call ends the
// animation.
void CStageQuestResult::BarStep() {
  if (!m_animating) return;
  const int32_t needed = Needed(m_shownLevel);
  Text("gui_questresult_success_reward_lv1", Ascii(std::to_string(m_shownLevel)));
  Visible("gui_questresult_success_max", m_shownLevel > 9);
  float width = 0.0f;
  // Above level 9 there is nothing left to fill: the bar is full, the points text is cleared and
  // the maximum mark shows.
  if (m_shownLevel > 9) {
    width = 206.0f;
    Text("gui_questresult_success_reward_9999", u"");
  } else {
    // Nothing needed (or a level past the table): an empty bar.
    width = needed > 0 ? static_cast<float>(static_cast<int64_t>(m_shownProgress) * 206 / needed) : 0.0f;
    Text("gui_questresult_success_reward_lv2", Ascii(std::to_string(m_shownLevel + 1)));
    Text("gui_questresult_success_reward_9999", Ascii(std::to_string(m_shownProgress) + "/" + std::to_string(needed)));
  }
  BRELGUIX::CWidget("gui_questresult_success_reward_line").SetSize(width * 0.00125f, 0.013333334f);
  if (m_shownLevel < m_targetLevel || m_shownProgress != m_targetProgress) {
    if (needed <= 0 || m_shownLevel > m_targetLevel) {
      // Without a need to fill, the bar jumps to the target.
      m_shownLevel = m_targetLevel;
      m_shownProgress = m_targetProgress;
      return;
    }
    // From level 2 with 95 of 100 towards level 3 with 4, the steps run 98, then 101, which fills
    // the level and restarts at 0, then 3, then 6 cut back to 4. The cut is needed because steps
    // of 3 could pass the target without ever equalling it.
    m_shownProgress += 3;
    if (m_shownLevel == m_targetLevel && m_shownProgress > m_targetProgress) m_shownProgress = m_targetProgress;
    if (m_shownProgress >= needed) {
      ++m_shownLevel;
      m_shownProgress = 0;
      Visible("gui_questresult_success_levelup", true);
    }
  } else {
    m_animating = false;
  }
}

void CStageQuestResult::Reset() {
  m_questId = m_mode.CurrentQuestId();
  for (uint8_t& b : m_met) b = 0;
  // ObjectivesMet stands first so that it fills m_met in either case; a quest that was ended early
  // still counts as failed.
  m_succeeded = m_mode.ObjectivesMet(m_met) && !m_mode.Ended();
  // A quest given up is not judged: none of its objectives counts as met
  // (a lead held when he gave up is no game won), so its rows and its sum
  // agree with the failure beside them.
  if (m_mode.Ended())
    for (uint8_t& b : m_met) b = 0;
  m_objectives.clear();
  if (const SQuestObjectives* o = Objectives(m_mode))
    for (int i = 0; i < SQuestObjectives::kCount; ++i)
      if (o->Formula[i] != -1) m_objectives[i] = o->value[i];
  m_firstRow = 0;
  // No real first row is -1, so the next ShowObjectives has to redraw the rows even if the list
  // was at the top before.
  m_drawnFirstRow = -1;
  Fill();
}

void CStageQuestResult::Fill() {
  // All children are made visible first, and the lines below hide those that don't fit the
  // outcome. Moved further down, this would undo their choices.
  ChildrenVisible(GetName(), true);
  Visible(GetName(), true);
  for (const char* n : {"gui_questresult_success_bg", "gui_questresult_success_reward"}) Visible(n, m_succeeded);
  for (const char* n : {"gui_questresult_failed_bg", "gui_questresult_failed_reward"}) Visible(n, !m_succeeded);
  if (!m_succeeded) Text("gui_questresult_failed_reward", Res(45002));
  Visible("gui_questresult_object_scrollbar", m_objectives.size() > 5);
  const CQuestData* q = m_mode.Quest();
  if (!q) return;
  Text("gui_questresult_info_name", q->m_strQuestName);
  // Each figure named on its row: a bare "-" or "0/1" says nothing.
  Text("gui_questresult_label_difficulty", Res(4620));
  Text("gui_questresult_label_cost", Res(4621));
  Text("gui_questresult_label_reward", Res(4622));
  Text("gui_questresult_label_times", Res(4623));
  Text("gui_questresult_label_objects", Res(4624));
  static const char* const kLevels[] = {"d", "c", "b", "a", "s"};
  // Levels 1 to 5 map to the pictures d, c, b, a and s; another level shows the empty picture.
  Image("gui_questresult_info_difficulty", q->m_nLevel >= 1 && q->m_nLevel <= 5
                                               ? std::string("set:questsucceed_05 image:") + kLevels[q->m_nLevel - 1]
                                               : std::string(kEmpty));
  const CQuestInfo& g = q->m_aGrades[static_cast<size_t>(q->CurrentGrade())];
  Text("gui_questresult_info_reward", m_mode.DoubleReward() ? g.m_strExBonus : g.m_strBonus);
  const int32_t type = m_mode.FreeQuest() ? -1 : g.m_nPriceType;
  const int32_t price = m_mode.FreeQuest() ? -2 : g.m_nPrice;
  Image("gui_questresult_info_cost_type", type == 0   ? "set:questsucceed_05 image:star"
                                          : type == 1 ? "set:questsucceed_05 image:coin"
                                                      : kEmpty);
  Text("gui_questresult_info_cost_value", price > 0 ? Ascii(std::to_string(price)) : Res(price == -2 ? 5011 : 5000));
  m_rewardKind = g.m_nBonusType;
  m_rewardAmount = m_mode.DoubleReward() ? g.m_nBonusEx : g.m_nBonusValue;
  // Online level 1 halves the amount, rounding down, so 5 becomes 2; level 2 leaves nothing. Only
  // the number shown is changed here, not the character.
  if (m_onlineLevel == 1) m_rewardAmount >>= 1;
  if (m_onlineLevel == 2) m_rewardAmount = 0;
  if (m_rewardAmount < 0) m_rewardAmount = 0;
  Visible("gui_questresult_success_doublerewards", m_mode.DoubleReward());
  Visible("gui_questresult_success_doublereward", m_mode.DoubleReward());
  Text("gui_questresult_info_times", q->m_nState == -1 ? u"-" : Ascii(std::to_string(q->m_nState)));
  int met = 0;
  for (uint8_t b : m_met) met += b != 0;
  Text("gui_questresult_object_sum",
       Ascii(std::to_string(met) + "/" + std::to_string(m_objectives.size())));
  BREL_Print(1, "quest result screen: \"%s\" %s, objectives %d/%zu, reward \"%s\", wins %s\n",
             yb::Utf16ToUtf8(q->m_strQuestName).c_str(), m_succeeded ? "completed" : "failed", met,
             m_objectives.size(),
             yb::Utf16ToUtf8(m_mode.DoubleReward() ? g.m_strExBonus : g.m_strBonus).c_str(),
             q->m_nState == -1 ? "-" : std::to_string(q->m_nState).c_str());
  if (m_succeeded) {
    // The rewarded group's pictures: its colour's cells, its bar's ground,
    // the line that grows over it, its icon and its maximum mark.
    static const char* const kColours[] = {"red", "yellow", "green", "blue"};
    static const char* const kBars[] = {"set:questsucceed_07 image:heart_bar", "set:questsucceed_07 image:brain_bar",
                                        "set:questsucceed_07 image:leg_bar", "set:questsucceed_07 image:foot_bar"};
    static const char* const kLines[] = {"set:questsucceed_05 image:red", "set:questsucceed_05 image:yellow",
                                         "set:questsucceed_05 image:green", "set:questsucceed_05 image:blue"};
    static const char* const kIcons[] = {"set:questsucceed_07 image:heart", "set:questsucceed_07 image:brain",
                                         "set:questsucceed_07 image:leg", "set:questsucceed_07 image:foot"};
    static const char* const kMaxMarks[] = {"set:questsucceed_05 image:max_a", "set:questsucceed_05 image:max_b",
                                            "set:questsucceed_05 image:max_c", "set:questsucceed_05 image:max_d"};
    // An unknown reward kind uses index 0 merely to keep the table lookups in range; its pictures
    // are emptied and no animation starts.
    const bool valid = m_rewardKind >= 0 && m_rewardKind <= 3;
    const auto k = static_cast<size_t>(valid ? m_rewardKind : 0);
    for (int i = 0; i < 9; ++i)
      Image("gui_questresult_success_reward_bg" + std::to_string(i),
            valid ? std::string("set:questsucceed_07 image:reward_") + kColours[k] + "_bg" + std::to_string(i)
                  : std::string(kEmpty));
    Image("gui_questresult_success_reward_bar", valid ? kBars[k] : kEmpty);
    Image("gui_questresult_success_reward_line", valid ? kLines[k] : kEmpty);
    Image("gui_questresult_success_reward_icon", valid ? kIcons[k] : kEmpty);
    Image("gui_questresult_success_max", valid ? kMaxMarks[k] : kEmpty);
    for (const char* n : {"gui_questresult_success_reward_lv1", "gui_questresult_success_reward_lv2",
                          "gui_questresult_success_reward_9999"})
      Visible(n, valid);
    // The earlier call that showed all children also showed this mark. BarStep brings it back once
    // a level fills up.
    Visible("gui_questresult_success_levelup", false);
    if (valid) {
      const SCharacterRecord* c = m_sources.character ? m_sources.character() : nullptr;
      // The target is the character as it is now, and the start is what Init stored. If the two
      // are equal, the first step draws the bar and stops.
      GroupOf(c, m_rewardKind, m_targetLevel, m_targetProgress);
      m_shownLevel = m_oldLevel[m_rewardKind];
      m_shownProgress = m_oldProgress[m_rewardKind];
      m_animating = true;
      BarStep();
    }
  }
  // The amount's digits from the least significant, no leading zeros.
  Visible("gui_questresult_success_reward_num_4", false);
  // For 120, widget 3 shows 0, widget 2 shows 2, widget 1 shows 1 and widget 0 is hidden. The test
  // is on what remains and not on the digit, so zeros inside or at the end stay visible. At a
  // level above 9 no amount is shown.
  int32_t rest = m_shownLevel > 9 ? 0 : m_rewardAmount;
  for (int w = 3; w >= 0; --w) {
    const std::string name = "gui_questresult_success_reward_num_" + std::to_string(w);
    Visible(name, rest != 0);
    if (rest != 0) Image(name, "set:questsucceed_05 image:" + std::to_string(rest % 10));
    rest /= 10;
  }
  Visible("gui_questresult_failed_halfway", m_mode.Ended());
  ShowObjectives();
}

// Runs every frame while the screen is visible, so the rows are rewritten only when the first row
// has changed; otherwise the call just moves the bar on.
void CStageQuestResult::ShowObjectives() {
  if (m_firstRow == m_drawnFirstRow) return BarStep();
  m_drawnFirstRow = m_firstRow;
  auto it = m_objectives.begin();
  // The map is ordered by objective index and has no random access, so the first visible entry is
  // reached by stepping. Rows past the end are emptied below.
  for (int32_t k = 0; k < m_firstRow && it != m_objectives.end(); ++k) ++it;
  for (int i = 1; i <= 5; ++i) {
    const std::string image = "gui_questresult_object_yes_0" + std::to_string(i);
    const std::string text = "gui_questresult_object_0" + std::to_string(i);
    if (it == m_objectives.end()) {
      Image(image, kEmpty);
      Text(text, u"");
      continue;
    }
    Image(image, m_met[it->first] ? "set:questsucceed_07 image:yes" : "set:questsucceed_07 image:no");
    Text(text, QuestObjectiveText(it->first, it->second));
    ++it;
  }
  BarStep();
}

void CStageQuestResult::Scroll(int32_t firstRow) {
  // With seven objectives the last allowed first row is 2, which shows entries 2 to 6; with five
  // or fewer it is 0.
  const int32_t last = ObjectiveCount() > 5 ? ObjectiveCount() - 5 : 0;
  m_firstRow = firstRow < 0 ? 0 : firstRow > last ? last : firstRow;
  ShowObjectives();
}

bool CStageQuestResult::OnScroll(const BRELGUI::CEventArgs&) {
  const std::string pos = BRELGUIX::CWidget("gui_questresult_object_scrollbar").GetProperty("ScrollPosition");
  // The scroll bar reports a fractional position; adding 0.5 before the cut rounds it, so 1.6
  // becomes row 2. Scroll then limits the range.
  Scroll(static_cast<int32_t>(std::atof(pos.c_str()) + 0.5));
  return true;
}

bool CStageQuestResult::OnQuit(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Hiding the window is enough to close the screen: resultOpen and the frame callback both go by
  // its visibility.
  Visible(GetName(), false);
  return true;
}

// ---- Installation ----

namespace {
std::unique_ptr<CStageQuestObjects> g_objects;
std::unique_ptr<CStageQuestResult> g_result;
bool g_opened = false;

// The panels hang under the GUI root, else under the match's HUD root.
// The HUD may be built after the first quest frame: the layouts load only
// once a root is there, so that they are made in place and never left
// unattached.
const char* PanelParent() {
  for (const char* name : {"gui_root", "gui_hud_root"})
    if (BRELGUIX::CWidget(name).IsValid()) return name;
  return nullptr;
}

// False while no root is there to hang the panels under.
bool OpenPanels() {
  const char* parent = PanelParent();
  // Once per GUI: a GUI rebuilt between matches loses the widgets.
  if (g_opened && BRELGUIX::CWidget(g_objects->GetName()).IsValid()) {
    // The widgets exist but may have lost their parent; a window without one is hung under the
    // present root, keeping its state.
    for (CStage* s : {static_cast<CStage*>(g_objects.get()), static_cast<CStage*>(g_result.get())}) {
      BRELGUIX::CWidget self(s->GetName());
      if (BRELGUI::CWindow* w = self.GetWindow(); w && !w->GetParent() && parent)
        BRELGUIX::CWidget(parent).AddChild(self);
    }
    return true;
  }
  if (!parent) return false;
  g_opened = true;
  for (CStage* s : {static_cast<CStage*>(g_objects.get()), static_cast<CStage*>(g_result.get())}) {
    s->LoadLayout(true, parent);
    s->Init();
  }
  g_objects->Show(true, true);
  g_result->Show(false, false);
  return true;
}
}  // namespace

// The callbacks capture nothing and reach the panels through the globals. Without a quest mode
// nothing is installed, as both panels hold a reference to it.
void InstallQuestPanels() {
  if (!g_pQuestMode) return;
  g_objects = std::make_unique<CStageQuestObjects>(*g_pQuestMode);
  g_result = std::make_unique<CStageQuestResult>(*g_pQuestMode);
  g_opened = false;
  g_pQuestMode->onFrame = [] {
    if (!OpenPanels()) return;
    g_objects->Update();
    if (BRELGUIX::CWidget(g_result->GetName()).IsVisible()) g_result->ShowObjectives();
  };
  g_pQuestMode->onEnd = [] {
    if (OpenPanels()) g_objects->Hide();
  };
  g_pQuestMode->onResult = [] {
    if (OpenPanels()) g_result->Reset();
  };
  g_pQuestMode->resultOpen = [] { return g_result && BRELGUIX::CWidget(g_result->GetName()).IsVisible(); };
}

// The callbacks are cleared before the panels are destroyed, since three of them use the panels
// without testing for null.
void UninstallQuestPanels() {
  if (g_pQuestMode) {
    g_pQuestMode->onFrame = nullptr;
    g_pQuestMode->onEnd = nullptr;
    g_pQuestMode->onResult = nullptr;
    g_pQuestMode->resultOpen = nullptr;
  }
  g_objects.reset();
  g_result.reset();
}

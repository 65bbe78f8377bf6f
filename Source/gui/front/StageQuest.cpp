/*
 * Runs the quest selection screen: six rows of quests filtered by category, the four group levels
 * with two charts, and the questions asked before a quest starts. Data comes in through the
 * services in m_svc and through OnMSG_QuestWins, which brings the win counts and the free and
 * double counts. RefreshList repaints the screen from that state and ends in RefreshStatus and
 * RefreshSuperStar. A start goes from TryStartQuest through the confirmation box and ConfirmYes to
 * StartQuest, which hands over to leaveForQuest. SelectedQuestRoom then gives other code the
 * selection through g_questScreen.
 */
#include "gui/front/StageQuest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "gui/StageWidgets.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/CharacterTables.h"
#include "data/GameDataManager.h"
#include "data/QuestList.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "gui/WidgetArgs.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/FrontClient.h"
#include "gui/GuiServices.h"
#include "gui/front/PolygonChartNode.h"
#include "Platform/TextConvert.h"
#include "mode/QuestMode.h"
#include "net/client/GameClient.h"
#include "net/client/GameRuleTable.h"

using namespace stagewidgets;

namespace {

// The image put on a row's mark to blank it, for rows past the end of the list and for marks that
// have nothing to show.
constexpr const char* kEmpty = "set:Default image:image";
// The price question with the amount: "It costs %d full stars ..." and
// "It costs %d coins ...".
constexpr int kTextCostsFullStars = 4230, kTextCostsCoins = 4231;
// Places in the character block: the thirteen attribute levels, the four
// group points, the full stars.
constexpr size_t kAttributeLevels = 895;
// Four 32-bit values in group order. The thirteen level bytes from 895 end just where these begin
// (895 + 13 = 908), and the points of leg, group 2, are at 908 + 8 = 916.
constexpr size_t kGroupPoints = 908;
// Read as a 16-bit little-endian number in ConfirmYes.
constexpr size_t kFullStars = 110;
// The group levels heart, brain, leg, foot are attribute levels 2, 1, 6, 5.
constexpr int kGroupLevelIndex[4] = {2, 1, 6, 5};
// This order is the group number used throughout: the category, a quest's m_nType, GroupLevel and
// the points all count heart 0, brain 1, leg 2, foot 3. The names are also pieces of widget names,
// such as gui_heart_lv1, so they can't be reworded alone.
constexpr const char* kGroups[4] = {"heart", "brain", "leg", "foot"};

// The screen built last, not owned here. The constructor sets it and the destructor clears it, and
// SelectedQuestRoom must allow for null.
CStageQuest* g_questScreen = nullptr;

std::u16string Res(int id) { return GuiServices().GetResString(id); }
// A text with "%d" put in for each value in turn; the table's text is never
// a format.
std::u16string WithNumbers(std::u16string t, std::initializer_list<int32_t> values) {
  // The search goes on behind the digits just put in, so "%d of %d" with 3 and 12 becomes "3 of
  // 12". Values left over are dropped, and marks left over stay in the text.
  size_t from = 0;
  for (int32_t v : values) {
    const size_t at = t.find(u"%d", from);
    if (at == std::u16string::npos) break;
    const std::u16string n = Ascii(std::to_string(v));
    t.replace(at, 2, n);
    from = at + n.size();
  }
  return t;
}
// RefreshList sets m_nProgress when it paints a quest in a row, and TryStartQuest turns down a
// quest that doesn't have it.
bool Listed(const CQuestData& q) { return q.m_nProgress != 0; }

// The tips of a row's marks: the new and hot badges, the difficulty letter
// (its letter in the words), the cost in coins or full stars, a free play,
// no cost, the wins and a quest not on the record yet.
constexpr int kTextTipNew = 4530;
constexpr int kTextTipHot = 4531;
constexpr int kTextTipLevel = 4532;
constexpr int kTextTipCoins = 4533;
constexpr int kTextTipFullStars = 4534;
constexpr int kTextTipFree = 4535;
constexpr int kTextTipNoCost = 4536;
constexpr int kTextTipWins = 4537;
constexpr int kTextTipNotOnRecord = 4538;
// Null while there is no global GUI; both callers test for it.
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

}  // namespace

// The services as the running program provides them. The lambdas look at the globals when they are
// called, not when they are made, so the screen can be built before the managers exist; until then
// they give null, 0 or false, or do nothing.
SQuestScreenServices ProgramQuestScreenServices() {
  SQuestScreenServices s;
  s.quests = []() -> CQuestList* { return g_pGameDataManager ? &g_pGameDataManager->m_mapQuestList : nullptr; };
  s.character = []() -> SCharacterRecord* { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; };
  s.coins = [] { return g_pGameDataManager ? g_pGameDataManager->m_Account.m_Record.GetCoins() : 0; };
  s.setCoins = [](int32_t c) {
    if (g_pGameDataManager) g_pGameDataManager->m_Account.m_Record.SetCoins(c);
  };
  s.levels = []() -> const SLevelupTable* { return g_pGameDataManager ? &g_pGameDataManager->m_Levelup : nullptr; };
  s.requestRecord = [](int32_t id) {
    if (g_pGameClient) g_pGameClient->SendGetQuestRecord(static_cast<uint32_t>(id));
  };
  s.showMessage = [](const std::u16string& t) {
    if (g_pGUISystem) g_pGUISystem->ShowMessageW(t, nullptr);
  };
  s.leaveForQuest = [] {
    const SGuiServices& svc = GuiServices();
    svc.SetGameModeKind(4);
    if (g_pGUISystem) {
      // The current stage has to be saved before the next line overwrites it with 18, or the way
      // back would be lost. 18 is also the stage whose flag OnCloseButton clears.
      g_pGUISystem->m_nPreviousStage = g_pGUISystem->m_nCurrentStage;
      g_pGUISystem->m_nCurrentStage = 18;
    }
    if (svc.SendPlayerState) svc.SendPlayerState(3);
    if (g_pGUISystem) {
      g_pGUISystem->SuspendStages();
      g_pGUISystem->NextStep();
      g_pGUISystem->NextStep();
    }
  };
  s.superStars = []() -> const std::map<int32_t, SSuperStar>* {
    return g_pGameDataManager ? &g_pGameDataManager->m_mapSuperStars : nullptr;
  };
  // False without a front client, with kind and value left as the caller set them.
  s.itemAttribute = [](int32_t id, int32_t& kind, int32_t& value) {
    return FrontClient() && FrontClient()->ItemAttribute(id, kind, value);
  };
  return s;
}

// Computes the own character's chart. Bonuses from worn items, skills and the club are first
// summed by kind, then each group takes its level and half the sum of its two kinds. Level 5 with
// bonuses of 4 gives (5 + 5 + 2) / 30 = 0.4.
void QuestChartValues(const SCharacterRecord& c,
                      const std::function<bool(int32_t, int32_t&, int32_t&)>& itemAttribute, float (&values)[4]) {
  using namespace profile;
  const uint8_t* d = c.m_aData;
  int32_t kinds[11] = {};
  // The range test keeps a kind from a table or service inside the eleven counters; the -1 that an
  // attribute's kind starts with is dropped here too.
  auto add = [&kinds](int32_t kind, int32_t value) {
    if (kind >= 0 && kind <= 10) kinds[kind] += value;
  };
  uint32_t worn[13] = {};
  for (size_t slot = 0; slot < 13; ++slot) {
    const uint32_t id = worn[slot] = U32(d, kEquipped + 4 * slot);
    // Id 0 is an empty slot. An item that fills several slots carries the same id in each and
    // counts once: id 700 in slots 2 and 5 is added at 2 and skipped at 5, because the search
    // covers just the slots before the present one.
    if (id == 0 || std::find(worn, worn + slot, id) != worn + slot) continue;
    auto it = c.m_mapInventory.find(id);
    if (it == c.m_mapInventory.end()) continue;
    for (uint16_t attribute : it->second.m_setAttributes) {
      int32_t kind = -1, value = 0;
      if (itemAttribute && itemAttribute(attribute, kind, value)) add(kind, value);
    }
  }
  for (size_t i = 0; i < 16; ++i) {
    // Each of these skills feeds both kinds of one group. 9002 adds 3 to kinds 1 and 3, the brain
    // pair, so brain rises by 6 * 0.5 / 30 = 0.1 on the chart.
    switch (yb::LoadLE<uint16_t>(d + kSkills + 2 * i)) {
      case 9002: add(1, 3), add(3, 3); break;
      case 9003: add(2, 3), add(10, 3); break;
      case 9004: add(4, 3), add(6, 3); break;
      case 9005: add(5, 3), add(7, 3); break;
      default: break;
    }
  }
  // The expiry is not compared with today's date.
  if (I32(d, kClubId) != -1 && yb::LoadLE<double>(d + kClubBonusExpiry) > 1.0) {
    // Maps the place of a club bonus byte to its kind: the first byte goes to kind 2, the second
    // to kind 10, both of them heart's. The order is that of the bytes in the character block and
    // must stay in step with it.
    constexpr int32_t kClubKinds[8] = {2, 10, 1, 3, 6, 4, 5, 7};
    for (size_t i = 0; i < 8; ++i) add(kClubKinds[i], d[kClubBonus + i]);
  }
  // Heart, brain, leg, foot: their levels and bonus kinds.
  const int32_t level[4] = {d[kAttributes + 2], d[kAttributes + 1], d[kAttributes + 6], d[kAttributes + 5]};
  // The two kinds that count for each group. Kinds 0, 8 and 9 are in no pair, so bonuses of those
  // kinds are summed but don't move the chart.
  const int32_t pair[4][2] = {{2, 10}, {1, 3}, {4, 6}, {5, 7}};
  float group[4];
  for (int g = 0; g < 4; ++g)
    group[g] = (static_cast<float>(level[g]) + 5.0f + static_cast<float>(kinds[pair[g][0]] + kinds[pair[g][1]]) * 0.5f) /
               30.0f;
  // The chart's corners run brain, leg, foot, heart, not in group order. RefreshSuperStar fills
  // its values in the same order, so that the two charts can be compared corner by corner.
  values[0] = group[1];
  values[1] = group[2];
  values[2] = group[3];
  values[3] = group[0];
}

CStageQuest::CStageQuest() : CStageQuest(ProgramQuestScreenServices()) {}

// Takes the services from outside, so the screen can run on other data than the program's. A
// service may be left empty: the code tests each one before calling it.
CStageQuest::CStageQuest(SQuestScreenServices services) : m_svc(std::move(services)) {
  Bind("MBU_close", &CStageQuest::OnCloseButton);
  Bind("MBU_type", &CStageQuest::OnType);
  Bind("MC_btn", &CStageQuest::OnRow);
  Bind("MDC_btn", &CStageQuest::OnRowDouble);
  Bind("Change", &CStageQuest::OnChange);
  Bind("MC_start", &CStageQuest::OnStart);
  Bind("SPC_bar", &CStageQuest::OnBar);
  Bind("MC_msg_yes", &CStageQuest::OnYes);
  Bind("MC_msg_no", &CStageQuest::OnNo);
  Bind("MM_btn", &CStageQuest::OnMoveOverRow);
  Bind("ML_btn", &CStageQuest::OnLeaveRow);
  g_questScreen = this;
}

// The test on g_questScreen matters when a second screen was built before this one goes: the
// pointer then belongs to the newer screen and must stay.
CStageQuest::~CStageQuest() {
  DropCharts();
  if (g_questScreen == this) g_questScreen = nullptr;
}

void CStageQuest::OnClose() { DropCharts(); }

// Frees both charts. A chart is taken out of its parent before it is deleted, so the node tree
// keeps no pointer to freed memory, and the null pointer makes DrawChart build a new one next
// time. Resetting m_shownStar to 0 makes RefreshSuperStar draw again, since NextSuperStar doesn't
// yield 0.
void CStageQuest::DropCharts() {
  for (CPolygonChartNode** chart : {&m_pOwnChart, &m_pStarChart}) {
    if (!*chart) continue;
    if (BrelHierarchy* p = (*chart)->GetParent()) p->RemoveChild(*chart);
    delete *chart;
    *chart = nullptr;
  }
  m_shownStar = 0;
}

namespace {

constexpr uint32_t kChartSize = 110;
// The chart's centre in the free space of the right column, between the
// group tabs and the heart row: at (173, -126) it would lie on the quest
// list (and, anchored at the view's centre, on the star's name and the free
// quests' count).
constexpr float kChartX = 644.0f, kChartY = -133.0f;

// A chart of the screen's: rebuilt with new values, or made and hung
// under the screen's 2D root.
void DrawChart(CPolygonChartNode*& chart, float (&values)[4], const char* name, const char* texture, int layer,
               const BrelColor* colour, BrelNode* root) {
  // An existing chart gets just new values and a rebuilt shape; its place, layer and colour stay
  // as they were set when it was made. The caller's pointer owns the chart, and DropCharts deletes
  // it.
  if (chart) {
    chart->SetValues(values, kChartSize, name, texture, 4);
    chart->BuildEntity();
    return;
  }
  chart = new CPolygonChartNode(values, kChartSize, name, texture, 4);
  if (root) root->AddChild(chart);
  chart->WTranslate(kChartX, kChartY, 0.0f);
  chart->SetLook(layer, colour ? *colour : chart->GetColor());
}

}  // namespace

void CStageQuest::RefreshSuperStar() {
  // RefreshList comes through here on each repaint, so the star's chart is rebuilt only when the
  // index has changed or DropCharts has reset m_shownStar.
  if (m_starIndex == m_shownStar) return;
  m_shownStar = m_starIndex;
  const std::map<int32_t, SSuperStar>* stars = m_svc.superStars ? m_svc.superStars() : nullptr;
  // Without a table the iterator is an empty one that must not be compared; the next line
  // therefore tests stars first.
  auto it = stars ? stars->find(m_starIndex) : std::map<int32_t, SSuperStar>::const_iterator{};
  if (!stars || it == stars->end()) return;
  const SSuperStar& star = it->second;
  BRELGUIX::CWidget("gui_quest_star").SetText(star.name.c_str());
  const int32_t order[4] = {star.brain, star.leg, star.foot, star.heart};
  float values[4];
  // The same scale as the own chart, without bonuses: a level of 10 gives 15 / 30 = 0.5.
  for (int k = 0; k < 4; ++k) values[k] = (static_cast<float>(static_cast<uint32_t>(order[k])) + 5.0f) / 30.0f;
  const BrelColor half(1.0f, 1.0f, 1.0f, 0.5f);
  DrawChart(m_pStarChart, values, "star", "status_star.png", 824, &half, GetRootNode());
}

void CStageQuest::Bind(const char* name, Handler h) {
  m_handlers.Bind(this, name, h, [this](const char* n, BRELGUI::CEventFunctor* f) { RegisterHandler(n, f); });
}

const char* CStageQuest::GetLayoutFile() {
  // The path is kept in a member because the caller gets a bare pointer into it. The pointer holds
  // until the next call or the end of the screen.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_quest.xml";
  return m_strPath.c_str();
}

void CStageQuest::Init() {
  CStage::Init();
  // The user data is the category that OnType hands to SetCategory: 0 to 3 are the groups, 4 is
  // the whole list.
  const std::pair<const char*, uint32_t> kButtons[] = {
      {"gui_button_all", 4}, {"gui_button_heart", 0}, {"gui_button_brain", 1}, {"gui_button_leg", 2}, {"gui_button_foot", 3}};
  for (const auto& [name, data] : kButtons) BRELGUIX::CWidget(name).SetUserData(data);
  for (uint32_t i = 0; i < 4; ++i) BRELGUIX::CWidget("gui_quest_0" + std::to_string(i + 1)).SetUserData(i);
  BRELGUIX::CMultiLineEditboxWidget("gui_description").SetReadOnly(true);
}

// State 0 starts afresh, while state 1 keeps category, place and selection. Both repaint, hide an
// open box and ask for the character's quest record; other states go no further than the base
// class.
void CStageQuest::SetState(int state) {
  CStage::SetState(state);
  if (state == 0) {
    m_category = 4;
    m_rowOffset = 0;
    m_box = kNoBox;
    m_selected = -1;
    CQuestList* list = m_svc.quests ? m_svc.quests() : nullptr;
    // The full size is right here because category 4 has just been set, and ListOrder then leaves
    // nothing out.
    m_questCount = list ? static_cast<int32_t>(list->m_mapQuestList.size()) : 0;
    BREL_Print(1, "quest selection: %d quests\n", m_questCount);
  }
  if (state != 0 && state != 1) return;
  BRELGUIX::CWidget(GetName()).Rise();
  RefreshList();
  HideBox();
  const SCharacterRecord* c = m_svc.character ? m_svc.character() : nullptr;
  if (m_svc.requestRecord) m_svc.requestRecord(c ? c->GetCharacterId() : 0);
}

// Gives the quests of the category with the new and hot ones (status 1 and 2) in front, by going
// through the list twice; within each part the list's own order stays. Quests A, B, C with status
// 0, 2, 1 come out as B, C, A. The pointers lead into the quest list itself and hold only while
// its entries do. RefreshList and MarkTipAt both index this order, so a row means the same quest
// in both.
std::vector<const CQuestData*> CStageQuest::ListOrder() const {
  std::vector<const CQuestData*> out;
  const CQuestList* list = m_svc.quests ? m_svc.quests() : nullptr;
  if (!list) return out;
  auto inCategory = [this](const CQuestData& q) { return m_category == 4 || q.m_nType == m_category; };
  for (const auto& [id, q] : list->m_mapQuestList)
    if (inCategory(q) && (q.m_nStatus == 1 || q.m_nStatus == 2)) out.push_back(&q);
  for (const auto& [id, q] : list->m_mapQuestList)
    if (inCategory(q) && q.m_nStatus != 1 && q.m_nStatus != 2) out.push_back(&q);
  return out;
}

// A real change goes back to the top and selects the first quest, or -1 if the category is empty.
// m_questCount must follow the filter, because ScrollTo and the scroll bar are measured by it.
// Choosing the present category again only repaints and keeps the selection.
void CStageQuest::SetCategory(int32_t category) {
  if (category != m_category) {
    m_category = category;
    m_rowOffset = 0;
    const auto order = ListOrder();
    m_questCount = static_cast<int32_t>(order.size());
    m_selected = order.empty() ? -1 : order.front()->m_nQuestIndex;
  }
  RefreshList();
}

// The id isn't checked here. One that the list doesn't know makes SelectedQuest return null, and
// the start button is then disabled.
void CStageQuest::SelectQuest(int32_t questId) {
  m_selected = questId;
  RefreshList();
}

// Offsets outside 0 to m_questCount - 1 are ignored. An offset near the end is accepted, and
// RefreshList blanks the rows past the last quest.
void CStageQuest::ScrollTo(int32_t rowOffset) {
  if (rowOffset < 0 || rowOffset >= m_questCount) return;
  m_rowOffset = rowOffset;
  RefreshList();
}

// Null without a quest list, without a selection, or when the list has no quest of that id.
const CQuestData* CStageQuest::SelectedQuest() const {
  CQuestList* list = m_svc.quests ? m_svc.quests() : nullptr;
  return list && m_selected != -1 ? list->Find(m_selected) : nullptr;
}

// A missing character or a group outside 0 to 3 counts as level 0. Leg, group 2, is read from byte
// 895 + 6 = 901.
int32_t CStageQuest::GroupLevel(int32_t group) const {
  const SCharacterRecord* c = m_svc.character ? m_svc.character() : nullptr;
  if (!c || group < 0 || group > 3) return 0;
  return c->m_aData[kAttributeLevels + static_cast<size_t>(kGroupLevelIndex[group])];
}

float CStageQuest::BarWidth(uint32_t points, uint32_t needed) {
  if (needed == 0) return 0.0f;  // nothing to fill against: an empty bar
  // 64 bits, because points * 206 would overflow 32 bits from about 20.8 million points on. The
  // division drops the fraction: 50 of 200 points give 51 steps of 206, a width of 51 * 0.00125 =
  // 0.06375.
  const uint64_t w = static_cast<uint64_t>(points) * 206u / needed;
  return static_cast<float>(w > 206 ? 206 : w) * 0.00125f;
}

void CStageQuest::RefreshList() {
  static const char* const kCheck[5] = {"gui_button_heart", "gui_button_brain", "gui_button_leg", "gui_button_foot",
                                        "gui_button_all"};
  // All five are cleared before one is set, so exactly one button stays selected when the category
  // is from 0 to 4.
  for (const char* n : kCheck) BRELGUIX::CWidget(n).SetProperty("Selected", "False");
  for (int i = 0; i < 4; ++i) {
    // Category 4 matches none of the four, so the whole list shows no group colour.
    const bool on = i == m_category;
    Visible("gui_quest_color_bg" + std::to_string(i), on);
    Visible("gui_quest_color_bg" + std::to_string(i) + "_bg", on);
  }
  if (m_category >= 0 && m_category <= 4) BRELGUIX::CWidget(kCheck[m_category]).SetProperty("Selected", "True");
  const auto order = ListOrder();
  static const char* const kLevels[] = {"d", "c", "b", "a", "s"};
  for (int row = 0; row < 6; ++row) {
    const std::string r = std::to_string(row);
    const size_t at = static_cast<size_t>(m_rowOffset) + static_cast<size_t>(row);
    // The cast is needed because the row writes m_nProgress below, while ListOrder hands out const
    // pointers. Null marks a row past the end.
    CQuestData* q = at < order.size() ? const_cast<CQuestData*>(order[at]) : nullptr;
    if (!q) {
      for (int b = 0; b < 3; ++b) Visible("gui_questselect" + r + "_bg" + std::to_string(b), false);
      Visible("gui_questselect" + r + "_btn", false);
      // Only the cost text has a suffix, as in gui_cost0_price; the other three are the name with
      // the row number.
      for (const char* t : {"gui_quest_name", "gui_reward", "gui_cost", "gui_playtimes"})
        Text(std::string(t) + r + (std::string(t) == "gui_cost" ? "_price" : ""), u"");
      for (const char* im : {"gui_quest_new", "gui_difficulty"}) Image(im + r, kEmpty);
      Image("gui_cost" + r + "_icon", kEmpty);
      continue;
    }
    const bool selected = q->m_nQuestIndex == m_selected;
    for (int b = 0; b < 3; ++b) Visible("gui_questselect" + r + "_bg" + std::to_string(b), selected);
    Text("gui_quest_name" + r, q->m_strQuestName);
    // MarkTipAt picks its words by the same two status values.
    Image("gui_quest_new" + r, q->m_nStatus == 1   ? "set:quest_08 image:img_new"
                               : q->m_nStatus == 2 ? "set:quest_08 image:img_hot"
                                                   : kEmpty);
    // Level 1 is d and level 5 is s. The range test keeps the index inside the five letters; other
    // levels show no mark.
    Image("gui_difficulty" + r, q->m_nLevel >= 1 && q->m_nLevel <= 5
                                    ? std::string("set:status_08 image:") + kLevels[q->m_nLevel - 1]
                                    : std::string(kEmpty));
    const CQuestInfo& g = q->m_aGrades[static_cast<size_t>(q->CurrentGrade())];
    Text("gui_reward" + r, m_doubleRewards != 0 ? g.m_strExBonus : g.m_strBonus);
    int32_t type = g.m_nPriceType, price = g.m_nPrice;
    // With free quests left, a priced quest loses its icon and takes -2 as its price, which
    // selects text 5011 below. The grade itself isn't changed, so the price shows again once the
    // free quests are used up.
    if (type >= 0 && m_freeQuests != 0) {
      type = -1;
      price = -2;
    }
    Image("gui_cost" + r + "_icon", type == 0 ? "set:quest_08 image:star" : type == 1 ? "set:quest_08 image:coin" : kEmpty);
    q->m_nProgress = 1;  // listed: it may be started
    // A price of 250 shows as its digits, -2 as text 5011, and 0 or another negative price as text
    // 5000.
    Text("gui_cost" + r + "_price", price > 0 ? Ascii(std::to_string(price)) : Res(price == -2 ? 5011 : 5000));
    // -1 means that no wins are known for the quest; OnMSG_QuestWins puts the count in its place.
    Text("gui_playtimes" + r, q->m_nState == -1 ? u"-" : Ascii(std::to_string(q->m_nState)));
    BRELGUIX::CWidget button("gui_questselect" + r + "_btn");
    button.SetVisible(true);
    // OnRow and OnRowDouble take the quest's id from here, so it has to be set again whenever the
    // row shows another quest.
    button.SetUserData(static_cast<uint32_t>(q->m_nQuestIndex));
  }
  const CQuestData* sel = SelectedQuest();
  Text("gui_description", sel ? sel->m_strDescription : Res(5004));
  BRELGUIX::CWidget("gui_button_start").SetEnabled(sel != nullptr);
  BRELGUIX::CWidget bar("gui_quest_bar");
  bar.SetVisible(m_questCount >= 7);
  if (m_questCount >= 7) {
    // Six rows fit, so with 7 quests the useful offsets are 0 and 1: a document of 7 - 5 = 2 with
    // a page of 1 gives just those two positions.
    bar.SetProperty("DocumentSize", std::to_string(m_questCount - 5).c_str());
    bar.SetProperty("PageSize", "1");
    bar.SetProperty("StepSize", "1");
    bar.SetProperty("ScrollPosition", std::to_string(m_rowOffset).c_str());
  }
  RefreshStatus();
}

// Paints the four group levels with their bars, the own chart and the counts. It runs at the end
// of each RefreshList, so a change in level, points or worn items shows with the next repaint.
void CStageQuest::RefreshStatus() {
  const SCharacterRecord* c = m_svc.character ? m_svc.character() : nullptr;
  const SLevelupTable* levels = m_svc.levels ? m_svc.levels() : nullptr;
  for (int g = 0; g < 4; ++g) {
    const std::string n = kGroups[g];
    const int32_t level = GroupLevel(g);
    const uint32_t points = c ? yb::LoadLE<uint32_t>(c->m_aData + kGroupPoints + 4 * static_cast<size_t>(g)) : 0;
    const int32_t* column = !levels ? nullptr
                            : g == 0 ? levels->heart
                            : g == 1 ? levels->brain
                            : g == 2 ? levels->leg
                                     : levels->foot;
    // A level past the table needs nothing: the bar stays empty.
    const uint32_t needed = column && level >= 0 && level < SLevelupTable::kLevelCount
                                ? static_cast<uint32_t>(column[level])
                                : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", level);
    Text("gui_" + n + "_lv1", Ascii(buf));
    std::snprintf(buf, sizeof buf, "%2d", level + 1);
    Text("gui_" + n + "_lv2", Ascii(buf));
    BRELGUIX::CWidget bar("gui_quest_" + n + "_lv_bar");
    // From level 10 on the bar is drawn full without counting points: 0.2575 is the 206 * 0.00125
    // that BarWidth gives at most.
    if (level >= 10) {
      Visible("gui_quest_" + n + "_lv_max", true);
      Text("gui_" + n + "_9999", u"");
      bar.SetSize(0.2575f, 0.013333334f);
    } else {
      Visible("gui_quest_" + n + "_lv_max", false);
      Text("gui_" + n + "_9999", Ascii(std::to_string(points) + "/" + std::to_string(needed)));
      bar.SetSize(BarWidth(points, needed), 0.013333334f);
    }
  }
  if (c) {
    float values[4];
    QuestChartValues(*c, m_svc.itemAttribute, values);
    DrawChart(m_pOwnChart, values, "statue", "status_self.png", 825, nullptr, GetRootNode());
  }
  Text("gui_quest_freequest", Ascii(std::to_string(m_freeQuests)));
  Text("gui_quest_doublerewards", Ascii(std::to_string(m_doubleRewards)));
  Visible("gui_quest_doublereward", m_doubleRewards != 0);
  RefreshSuperStar();
}

void CStageQuest::OnMSG_QuestWins(uint32_t characterId, uint32_t coins, uint32_t freeQuests, uint32_t doubleRewards,
                                  uint16_t count, CNetBytes records) {
  const SCharacterRecord* c = m_svc.character ? m_svc.character() : nullptr;
  // An answer for another character is dropped whole, before it can change the coins or the
  // counts.
  if (!c || static_cast<uint32_t>(c->GetCharacterId()) != characterId) return;
  if (m_svc.setCoins) m_svc.setCoins(static_cast<int32_t>(coins));
  m_freeQuests = static_cast<int16_t>(freeQuests & 0xFFFF);
  m_doubleRewards = static_cast<int16_t>(doubleRewards & 0xFFFF);
  CQuestList* list = m_svc.quests ? m_svc.quests() : nullptr;
  // Only whole 20-byte records that the payload holds.
  const uint32_t whole = records.data ? records.size / 20 : 0;
  // The loop stops at the smaller of the stated count and what the payload holds: 50 bytes make 2
  // records, even if the count says 3.
  for (uint32_t i = 0; i < count && i < whole && list; ++i) {
    const uint8_t* r = records.data + 20 * static_cast<size_t>(i);
    const int32_t id = yb::LoadLE<int32_t>(r + 4);
    const int32_t wins = yb::LoadLE<int32_t>(r + 12);
    // Ids that the quest list doesn't have are passed over.
    if (CQuestData* q = list->Find(id)) {
      q->m_nState = wins;
      BREL_Print("ID:%d,win:%d\n", id, wins);
    }
  }
  // The counts before a quest decide its play; the records asked for at
  // its end (while its match runs) carry what the play used up.
  const bool menus = !g_pGUISystem || g_pGUISystem->m_bActive;
  if (g_pQuestMode && menus) g_pQuestMode->SetRewardFlags(m_freeQuests > 0, m_doubleRewards > 0);
  if (menus) RefreshList();
}

// Puts a question in the box and notes its kind, by which ConfirmYes knows what was agreed to.
// Called while the box is open, it replaces the question, which is how one answer leads to the
// next.
void CStageQuest::ShowBox(const std::u16string& text, int kind) {
  m_box = kind;
  Text("gui_quest_message_text", text);
  m_boxShown = true;
  Visible("gui_quest_msg", true);
  BREL_Print("quest selection: the confirmation box asks (kind %d): %s\n", kind, yb::Utf16ToUtf8(text).c_str());
}

// m_box keeps its old kind; m_boxShown is what stops ConfirmYes from acting on a hidden box.
void CStageQuest::HideBox() {
  m_boxShown = false;
  Visible("gui_quest_msg", false);
}

// Checks the selected quest step by step: the four group levels, whether it was listed, then its
// price. It starts the quest at once only if there is no price and the quest's group is below
// level 10; otherwise a question comes first and ConfirmYes carries on.
void CStageQuest::TryStartQuest() {
  const CQuestData* q = SelectedQuest();
  if (!q) return;
  for (int g = 0; g < 4; ++g) {
    const auto level = static_cast<uint32_t>(GroupLevel(g));
    // Both limits are inclusive and compared unsigned, so a maximum of -1 turns into 4294967295
    // and sets no upper limit.
    if (level < static_cast<uint32_t>(q->m_aAttrMin[static_cast<size_t>(g)]) ||
        level > static_cast<uint32_t>(q->m_aAttrMax[static_cast<size_t>(g)])) {
      if (m_svc.showMessage) m_svc.showMessage(Res(5010));
      return;
    }
  }
  const CQuestInfo& grade = q->m_aGrades[static_cast<size_t>(q->CurrentGrade())];
  if (!Listed(*q)) {
    if (m_svc.showMessage && (grade.m_nPriceType == 0 || grade.m_nPriceType == 1))
      m_svc.showMessage(Res(grade.m_nPriceType == 0 ? 5001 : 5002));
    return;
  }
  if (grade.m_nPriceType != 0 && grade.m_nPriceType != 1) {
    if (GroupLevel(q->m_nType) >= 10)
      ShowBox(Res(5003), kMaxBox);
    else
      StartQuest();
    return;
  }
  // Free quests go before the price: this box leads past the check of coins and stars in
  // ConfirmYes.
  if (m_freeQuests != 0)
    ShowBox(WithNumbers(Res(5006), {m_freeQuests, m_doubleRewards}), kFreeBox);
  else  // the question names what the start costs, in its currency
    ShowBox(WithNumbers(Res(grade.m_nPriceType == 0 ? kTextCostsFullStars : kTextCostsCoins), {grade.m_nPrice}),
            kPriceBox);
}

// Takes the next step after a yes. A quest for 300 coins, with 500 coins held, double rewards left
// and its group at level 10, asks three times: the price, the double reward, the full level; only
// the third yes starts it. Without double rewards the price falls through to the level check.
void CStageQuest::ConfirmYes() {
  const CQuestData* q = SelectedQuest();
  if (!m_boxShown || !q) return;
  const CQuestInfo& grade = q->m_aGrades[static_cast<size_t>(q->CurrentGrade())];
  switch (m_box) {
    case kMaxBox:
      HideBox();
      StartQuest();
      return;
    case kPriceBox: {
      const SCharacterRecord* c = m_svc.character ? m_svc.character() : nullptr;
      const uint16_t stars = c ? yb::LoadLE<uint16_t>(c->m_aData + kFullStars) : 0;
      const int32_t coins = m_svc.coins ? m_svc.coins() : 0;
      // This only compares what the player holds with the price; neither coins nor stars are taken
      // here.
      const bool enough = grade.m_nPriceType == 0 ? stars >= grade.m_nPrice : coins >= grade.m_nPrice;
      if (!enough) {
        if (m_svc.showMessage) m_svc.showMessage(Res(grade.m_nPriceType == 0 ? 5009 : 5008));
        HideBox();
        return;
      }
      if (m_doubleRewards != 0) {
        ShowBox(WithNumbers(Res(5007), {m_doubleRewards}), kDoubleBox);
        return;
      }
      [[fallthrough]];
    }
    case kFreeBox:
    case kDoubleBox:
      // Below level 10 the quest starts right away; from 10 on the full-level question comes last.
      if (GroupLevel(q->m_nType) < 10) {
        HideBox();
        StartQuest();
      } else {
        ShowBox(Res(5003), kMaxBox);
      }
      return;
    default:
      return;
  }
}

void CStageQuest::ConfirmNo() { HideBox(); }

void CStageQuest::StartQuest() {
  // Stops a second press while the screen is being left. The next RefreshList enables the button
  // again if a quest is selected.
  BRELGUIX::CWidget("gui_button_start").SetEnabled(false);
  if (m_svc.leaveForQuest) m_svc.leaveForQuest();
}

bool CStageQuest::OnCloseButton(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0 && g_pGUISystem) {
    // The flag has to be cleared first, since RefreshStages comes after it to bring the stages in
    // line.
    g_pGUISystem->SetStageFlag(18, false);
    g_pGUISystem->RefreshStages();
  }
  return true;
}
bool CStageQuest::OnType(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SetCategory(static_cast<int32_t>(UserDataOf(e)));
  return true;
}
bool CStageQuest::OnRow(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SelectQuest(static_cast<int32_t>(UserDataOf(e)));
  return true;
}
bool CStageQuest::OnRowDouble(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // The selection comes first because TryStartQuest works on the selected quest, not on the row
  // clicked.
  SelectQuest(static_cast<int32_t>(UserDataOf(e)));
  TryStartQuest();
  return true;
}
// Finds the mark under a point by going through the rows as RefreshList painted them and returns
// its words. The row is given back even when its mark has no words, and is -1 when no mark was
// hit.
std::u16string CStageQuest::MarkTipAt(float x, float y, int* row) const {
  if (row) *row = -1;
  // A missing or hidden widget doesn't count as hit.
  const auto over = [x, y](const std::string& name) {
    BRELGUIX::CWidget mark(name);
    const BRELGUI::CWindow* window = mark.GetWindow();
    return window && mark.IsVisible() && window->GetAbsRect().Contains(x, y);
  };
  const auto order = ListOrder();
  for (int n = 0; n < 6; ++n) {
    const size_t at = static_cast<size_t>(m_rowOffset) + static_cast<size_t>(n);
    if (at >= order.size()) break;
    const CQuestData& q = *order[at];
    const std::string r = std::to_string(n);
    if (row) *row = n;
    if (over("gui_quest_new" + r)) return q.m_nStatus == 1 ? Res(kTextTipNew) : q.m_nStatus == 2 ? Res(kTextTipHot) : u"";
    if (over("gui_difficulty" + r)) {
      if (q.m_nLevel < 1 || q.m_nLevel > 5) return u"";
      std::u16string words = Res(kTextTipLevel);
      const size_t mark = words.find(u"%s");
      // Replaces the two characters of "%s" with one letter: level 4 gives A.
      if (mark != std::u16string::npos) words.replace(mark, 2, 1, u"DCBAS"[q.m_nLevel - 1]);
      return words;
    }
    if (over("gui_cost" + r + "_icon") || over("gui_cost" + r + "_price")) {
      // As the row shows it: a free quest left makes a priced play free.
      const CQuestInfo& g = q.m_aGrades[static_cast<size_t>(q.CurrentGrade())];
      const bool priced = g.m_nPriceType == 0 || g.m_nPriceType == 1;
      if (g.m_nPriceType >= 0 && m_freeQuests != 0) return Res(kTextTipFree);
      if (!priced || g.m_nPrice <= 0) return Res(kTextTipNoCost);
      if (g.m_nPriceType == 0) return WithNumbers(Res(kTextTipFullStars), {g.m_nPrice});
      return WithNumbers(Res(kTextTipCoins), {g.m_nPrice});
    }
    // This has to come before the wins, or a quest without a record would be said to have -1 wins.
    if (over("gui_playtimes" + r) && q.m_nState == -1) return Res(kTextTipNotOnRecord);
    if (over("gui_playtimes" + r)) return WithNumbers(Res(kTextTipWins), {q.m_nState});
  }
  if (row) *row = -1;
  return u"";
}

// The row's button lies over its marks: the pointer's place on it tells
// which mark it rests on.
bool CStageQuest::OnMoveOverRow(const BRELGUI::CEventArgs& e) {
  const auto* a = widget_args::Args(e);
  CTipsPanel* tips = Tips();
  if (!a || !tips) return true;
  const BRELGUIX::SGuiPoint p = a->GetMousePosition();
  int row = -1;
  const std::u16string words = MarkTipAt(p.x, p.y, &row);
  // The same words as before only move the tip along with the pointer; new words set it up again.
  // With no words the tip is cleared just once, and only if this screen had put one up, because
  // m_strMarkTip is empty afterwards.
  if (!words.empty() && words == m_strMarkTip) {
    tips->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  } else if (!words.empty()) {
    tips->SetWordsTip(words, static_cast<int>(p.x), static_cast<int>(p.y));
    // The box leaves the row it explains in sight.
    if (const BRELGUI::CWindow* w = BRELGUIX::CWidget("gui_questselect" + std::to_string(row) + "_btn").GetWindow()) {
      const BRELGUI::SRect r = w->GetAbsRect();
      tips->KeepClearOf(r.x, r.y, r.w, r.h, true);
    }
  } else if (!m_strMarkTip.empty()) {
    tips->ClearTip();
  }
  m_strMarkTip = words;
  return true;
}

bool CStageQuest::OnLeaveRow(const BRELGUI::CEventArgs&) {
  // The tips panel is shared, so it is cleared only when the tip in it came from this screen's
  // rows.
  if (CTipsPanel* tips = Tips(); tips && !m_strMarkTip.empty()) tips->ClearTip();
  m_strMarkTip.clear();
  return true;
}

bool CStageQuest::OnChange(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) NextSuperStar();
  return true;
}

// Goes round from 1 to the number of stars: with three of them 1, 2, 3 and then 1 again. Without a
// table it stays at 1.
void CStageQuest::NextSuperStar() {
  const std::map<int32_t, SSuperStar>* stars = m_svc.superStars ? m_svc.superStars() : nullptr;
  if (++m_starIndex > (stars ? static_cast<int32_t>(stars->size()) : 0)) m_starIndex = 1;
}
bool CStageQuest::OnStart(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) TryStartQuest();
  return true;
}
bool CStageQuest::OnBar(const BRELGUI::CEventArgs&) {
  const std::string pos = BRELGUIX::CWidget("gui_quest_bar").GetProperty("ScrollPosition");
  // The position comes as text and may lie between two rows; adding 0.5 before the cut rounds it,
  // so 2.6 becomes row 3. ScrollTo ignores what is out of range.
  ScrollTo(static_cast<int32_t>(std::atof(pos.c_str()) + 0.5));
  return true;
}
bool CStageQuest::OnYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ConfirmYes();
  return true;
}
bool CStageQuest::OnNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ConfirmNo();
  return true;
}

// Gives the selected quest as room settings. False without a screen, a selection, the data manager
// or a known rule; the three outputs are written only on success, so a caller must not read them
// after false.
bool SelectedQuestRoom(int32_t& questId, uint16_t& mapId, uint16_t& gameTypeIndex) {
  const CQuestData* q = nullptr;
  if (g_questScreen && g_questScreen->Selected() != -1 && g_pGameDataManager)
    q = g_pGameDataManager->FindQuest(g_questScreen->Selected());
  if (!q) return false;
  // The rule code is the quest's game mode with 0x5000 set: mode 3 is looked up as 0x5003.
  const uint16_t index = FindGameTypeIndex(static_cast<uint16_t>(q->m_nGameMode | 0x5000));
  if (index >= kGameTypeCount) return false;  // a rule code the table does not know
  questId = q->m_nQuestIndex;
  mapId = static_cast<uint16_t>(q->m_nMap);
  gameTypeIndex = index;
  return true;
}

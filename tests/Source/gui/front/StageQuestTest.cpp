// The quest selection screen over the sample quest list: categories and
// list order, the rows, the quest record answer, the start's confirmation
// chain with its refusals, and the group bars.
#include "gui/front/StageQuest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "data/AccountData.h"
#include "data/CharacterTables.h"
#include "data/QuestList.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/hud/StageQuestPanels.h"
#include "mode/QuestMode.h"
#include "Source/mode/QuestTestSource.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/PolygonChartNode.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

// Item attribute 7: kind 2 (+4); 8: kind 1 (+2); 9: a kind past the table.
bool ItemAttributes(int32_t id, int32_t& kind, int32_t& value) {
  if (id < 7 || id > 9) return false;
  kind = id == 7 ? 2 : id == 8 ? 1 : 11;
  value = id == 7 ? 4 : 2;
  return true;
}

class StageQuestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    SGuiServices g = GuiServices();
    g.GetResString = [](int id) -> std::u16string {
      if (id == 5004) return u"Welcome";
      if (id == 5000) return u"None";
      if (id == 5011) return u"Free";
      if (id == 5007) return u"Double %d?";
      if (id == 5005) return u"It costs coins/stars.";
      if (id == 4230) return u"Costs %d full stars?";
      if (id == 4231) return u"Costs %d coins?";
      static const char16_t* const kMarkTips[] = {u"new", u"hot", u"level %s", u"%d coins", u"%d stars",
                                                  u"free", u"no cost", u"won %d", u"not yet"};
      if (id >= 4530 && id <= 4538) return kMarkTips[id - 4530];
      return u"text";
    };
    SetGuiServices(g);
    BRELGUIX::CWidget root("DefaultWindow", "gui_root");
    ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
    yb::StoreLE<int32_t>(character.m_aData, 42);
    for (int i = 0; i < 4; ++i) levels.heart[i] = levels.brain[i] = levels.leg[i] = levels.foot[i] = 100;
    SQuestScreenServices s;
    s.quests = [this] { return &list; };
    s.character = [this] { return &character; };
    s.coins = [this] { return coins; };
    s.setCoins = [this](int32_t c) { coins = c; };
    s.levels = [this] { return &levels; };
    s.requestRecord = [this](int32_t id) { log.push_back("807a " + std::to_string(id)); };
    s.showMessage = [this](const std::u16string& t) { log.push_back("message " + std::string(t.begin(), t.end())); };
    s.leaveForQuest = [this] { log.push_back("start"); };
    s.superStars = [this] { return &stars; };
    s.itemAttribute = ItemAttributes;
    stars[1] = {"Ace", 10, 20, 15, 25};
    stars[2] = {"Wall", 25, 10, 5, 5};
    screen = std::make_unique<CStageQuest>(s);
    screen->LoadLayout(true, "gui_root");
    screen->Init();
    screen->Show(true, true);
    screen->SetState(0);
  }
  void TearDown() override {
    screen.reset();
    ResetGuiServices();
    BRELGUI::CGuiSystem::Get().Reset();
  }
  void SetLevel(int group, uint8_t level) {
    static const int kIndex[4] = {2, 1, 6, 5};
    character.m_aData[895 + kIndex[group]] = level;
  }

  CQuestList list;
  std::map<int32_t, SSuperStar> stars;
  SCharacterRecord character;
  SLevelupTable levels;
  int32_t coins = 0;
  std::vector<std::string> log;
  std::unique_ptr<CStageQuest> screen;
};

TEST_F(StageQuestTest, RowsByCategoryAndTheRecordAnswer) {
  EXPECT_EQ(log, (std::vector<std::string>{"807a 42"}));  // asked at every showing
  EXPECT_EQ(screen->QuestCount(), 4);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name0"), "First Touch");
  EXPECT_EQ(GuiQuery::GetText("gui_playtimes0"), "-");
  EXPECT_EQ(GuiQuery::GetText("gui_cost0_price"), "50");  // the shipped price: coins
  EXPECT_EQ(GuiQuery::GetProperty("gui_cost0_icon", "Image"), "set:quest_08 image:coin");
  EXPECT_EQ(GuiQuery::GetProperty("gui_quest_new0", "Image"), "set:quest_08 image:img_new");
  EXPECT_EQ(GuiQuery::GetText("gui_description"), "Welcome");  // nothing selected
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_button_start"));
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name3"), "Hold the Lead");  // hot, after the new ones
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questselect4_btn"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_quest_bar"));  // fewer than seven

  screen->SetCategory(2);  // the quests of type 2: quest 3, selected as the first
  EXPECT_EQ(screen->Selected(), 3);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name0"), "No Hands, No Items");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name1"), "");
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_button_start"));
  screen->SetCategory(3);  // none
  EXPECT_EQ(screen->Selected(), -1);
  EXPECT_EQ(GuiQuery::GetText("gui_description"), "Welcome");

  // The answer: wins of quest 1 and 3, balance, free quests, double rewards.
  screen->SetCategory(4);
  uint8_t records[2 * 20] = {};
  yb::StoreLE<int32_t>(records + 4, 1);
  yb::StoreLE<int32_t>(records + 12, 3);
  yb::StoreLE<int32_t>(records + 24, 3);
  yb::StoreLE<int32_t>(records + 32, 9);
  screen->OnMSG_QuestWins(7, 500, 1, 2, 2, CNetBytes{records, sizeof records});  // another character
  EXPECT_EQ(coins, 0);
  screen->OnMSG_QuestWins(42, 500, 1, 2, 5, CNetBytes{records, sizeof records});  // 5 claimed, 2 held
  EXPECT_EQ(coins, 500);
  EXPECT_EQ(list.Find(1)->m_nState, 3);
  EXPECT_EQ(list.Find(3)->m_nState, 9);
  EXPECT_EQ(GuiQuery::GetText("gui_playtimes0"), "3");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_freequest"), "1");
  EXPECT_TRUE(GuiQuery::IsVisible("gui_quest_doublereward"));
}

// Each mark of a listed row says what it means when the pointer rests on
// it (the row's button lies over them all): the badge, the difficulty's
// letter, the cost as the row shows it and the wins; the reward, the name
// and a row without a quest say nothing.
TEST_F(StageQuestTest, TheRowsMarksHaveTheirTips) {
  const auto centre = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    EXPECT_NE(w, nullptr) << name;
    const BRELGUI::SRect r = w ? w->GetAbsRect() : BRELGUI::SRect{};
    return std::pair<float, float>(r.x + r.w / 2, r.y + r.h / 2);
  };
  const auto tipOver = [&](const std::string& name) {
    const auto [x, y] = centre(name);
    return yb::Utf16ToUtf8(screen->MarkTipAt(x, y));
  };
  uint8_t record[20] = {};
  yb::StoreLE<int32_t>(record + 4, 2);
  yb::StoreLE<int32_t>(record + 12, 2);  // two wins of "Two on Two": its 100-coin grade
  screen->OnMSG_QuestWins(42, 500, 0, 0, 1, CNetBytes{record, sizeof record});
  struct Case {
    const char* widget;
    const char* words;
  };
  const Case cases[] = {
      {"gui_quest_new0", "new"},        {"gui_quest_new3", "hot"},          {"gui_difficulty0", "level D"},
      {"gui_difficulty1", "level B"},   {"gui_difficulty2", "level S"},     {"gui_cost0_icon", "50 coins"},
      {"gui_cost1_price", "100 coins"}, {"gui_cost3_price", "no cost"},     {"gui_playtimes0", "not yet"},
      {"gui_playtimes1", "won 2"},      {"gui_reward0", ""},                {"gui_quest_name0", ""},
      {"gui_playtimes4", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tipOver(c.widget), c.words) << c.widget;
  // The row the mark stands in (its box keeps clear of that row).
  int row = -1;
  const auto [x, y] = centre("gui_cost3_icon");
  screen->MarkTipAt(x, y, &row);
  EXPECT_EQ(row, 3);
  const auto [nx, ny] = centre("gui_reward1");
  screen->MarkTipAt(nx, ny, &row);
  EXPECT_EQ(row, -1);
  // A free quest left makes a priced play free, and its tip says so.
  screen->OnMSG_QuestWins(42, 500, 1, 0, 0, CNetBytes{});
  EXPECT_EQ(tipOver("gui_cost0_icon"), "free");
  EXPECT_EQ(tipOver("gui_cost3_price"), "no cost");
}

// The records asked for at a quest's end come while its match runs: the
// wins reach the list (the result screen reads the grade they select),
// while the free quests and double rewards the play started with stay the
// quest mode's; back at the menus a record sets them for the next play.
TEST_F(StageQuestTest, RecordsDuringTheMatchKeepThePlaysRewardFlags) {
  CQuestMode mode;
  ASSERT_EQ(g_pQuestMode, &mode);
  auto gui = std::make_unique<CGUISystem>();
  mode.SetRewardFlags(true, true);
  uint8_t record[20] = {};
  yb::StoreLE<int32_t>(record + 4, 1);
  yb::StoreLE<int32_t>(record + 12, 2);
  gui->m_bActive = 0;  // the match runs
  screen->OnMSG_QuestWins(42, 500, 0, 0, 1, CNetBytes{record, sizeof record});
  EXPECT_EQ(list.Find(1)->m_nState, 2);
  EXPECT_EQ(list.Find(1)->CurrentGrade(), 1);  // the shipped grade from 2 wins
  EXPECT_TRUE(mode.FreeQuest());
  EXPECT_TRUE(mode.DoubleReward());
  gui->m_bActive = 1;  // the menus
  screen->OnMSG_QuestWins(42, 500, 0, 0, 1, CNetBytes{record, sizeof record});
  EXPECT_FALSE(mode.FreeQuest());
  EXPECT_FALSE(mode.DoubleReward());
}

// The four groups beside the list read as what they are: each line names
// the group, says "Lv" before its level and "to" before the next, and
// its points; under it the bar stands over a track as long as a full bar,
// so the empty part of the way to the next level shows. Nothing of one
// group's line lies over another's, and all stays on the panel. The
// rows' cost marks stand clear of the price words beside them.
TEST_F(StageQuestTest, GroupLevelsAndCostMarksReadClear) {
  SetLevel(0, 3);
  screen->SetState(1);
  using Rect = BRELGUI::SRect;
  const auto rect = [](const std::string& name) {
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? w->GetAbsRect() : Rect{};
  };
  const auto apart = [](const Rect& a, const Rect& b) {
    return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
  };
  const auto inside = [](const Rect& in, const Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
  };
  const Rect panel = rect("gui_quest_bg");
  std::vector<std::pair<std::string, Rect>> all;
  for (const std::string g : {"heart", "brain", "leg", "foot"}) {
    SCOPED_TRACE(g);
    EXPECT_EQ(GuiQuery::GetText("gui_quest_" + g + "_lv_caption"), "Lv");
    EXPECT_EQ(GuiQuery::GetText("gui_quest_" + g + "_lv_next"), "to");
    // Left to right on one line: name, "Lv", level, "to", next level, points.
    const std::string line[] = {"gui_quest_" + g + "_title", "gui_quest_" + g + "_lv_caption", "gui_" + g + "_lv1",
                                "gui_quest_" + g + "_lv_next", "gui_" + g + "_lv2", "gui_" + g + "_9999"};
    for (size_t k = 0; k < std::size(line); ++k) {
      const Rect r = rect(line[k]);
      EXPECT_TRUE(inside(r, panel)) << line[k];
      // Each word whole on its one line (a box too narrow breaks "Lv" in two).
      const BRELGUI::CWindow* w = GuiQuery::FindWidget(line[k]);
      if (w && w->GetFont() && !w->GetText().empty())
        EXPECT_EQ(w->GetFont()->BreakLines(w->GetText(), w->GetTextArea().w).size(), 1u) << line[k];
      if (k > 0) EXPECT_LE(rect(line[k - 1]).x + rect(line[k - 1]).w, r.x + 0.5f) << line[k];
      EXPECT_NEAR(r.y, rect(line[0]).y, 0.5f) << line[k];
      all.emplace_back(line[k], r);
    }
    const Rect track = rect("gui_quest_" + g + "_lv_track"), bar = rect("gui_quest_" + g + "_lv_bar");
    EXPECT_TRUE(inside(track, panel));
    EXPECT_GE(track.y, rect(line[0]).y + rect(line[0]).h - 0.5f);
    // The track is a full bar's length; the bar starts where it starts.
    EXPECT_NEAR(track.w, CStageQuest::BarWidth(1, 1) * 800.0f, 1.0f);
    EXPECT_NEAR(bar.x, track.x, 0.5f);
    EXPECT_NEAR(bar.y, track.y, 0.5f);
    EXPECT_LE(bar.w, track.w + 0.5f);
    all.emplace_back("track " + g, track);
  }
  // The right column ends inside the panel's light face, short of its
  // soft frame (about 2.4 % of the panel's width on each side).
  for (const std::string name : {"gui_quest_heart_lv_track", "gui_quest_brain_lv_track", "gui_quest_leg_lv_track",
                                 "gui_quest_foot_lv_track", "gui_quest_star_change", "gui_quest_close"}) {
    const Rect r = rect(name);
    EXPECT_LE(r.x + r.w, panel.x + panel.w * (1.0f - 0.024f)) << name;
  }
  EXPECT_EQ(GuiQuery::GetText("gui_heart_lv1"), " 3");
  EXPECT_EQ(GuiQuery::GetText("gui_heart_lv2"), " 4");
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a + 1; b < all.size(); ++b)
      EXPECT_TRUE(apart(all[a].second, all[b].second)) << all[a].first << " / " << all[b].first;
  // A priced row shows its currency's sign beside the amount, not over it.
  EXPECT_EQ(GuiQuery::GetProperty("gui_cost0_icon", "Image"), "set:quest_08 image:coin");
  for (int row = 0; row < 6; ++row) {
    const Rect icon = rect("gui_cost" + std::to_string(row) + "_icon");
    const Rect price = rect("gui_cost" + std::to_string(row) + "_price");
    EXPECT_LE(icon.x + icon.w, price.x - 2.0f) << row;
    EXPECT_NEAR(icon.w, icon.h, 2.0f) << row;  // a mark, not a stretched box
    EXPECT_GE(icon.y, price.y - 0.5f) << row;
  }
  // A selected row's highlight stays inside its row: clear of the column
  // names over the first row (their letters reach a little below their
  // box) and of the rows beside it.
  float headsBottom = 0.0f;
  for (const char* h : {"gui_quest_head_name", "gui_quest_head_marks", "gui_quest_head_reward", "gui_quest_head_cost",
                        "gui_quest_head_wins"})
    headsBottom = std::max(headsBottom, rect(h).y + rect(h).h);
  for (int row = 0; row < 6; ++row) {
    const std::string r = std::to_string(row);
    const Rect own = rect("gui_questselect" + r + "_btn");
    for (int b = 0; b < 3; ++b) {
      const Rect light = rect("gui_questselect" + r + "_bg" + std::to_string(b));
      EXPECT_TRUE(inside(light, own)) << row << " " << b;
      EXPECT_GE(light.y, headsBottom + 2.0f) << row << " " << b;
      for (int other = 0; other < 6; ++other)
        if (other != row) EXPECT_TRUE(apart(light, rect("gui_questselect" + std::to_string(other) + "_btn"))) << row;
    }
  }
  // The legend under the list: each line whole on its one line and a line
  // high, clear of the others, of the rows and of the description.
  std::vector<std::string> clear = {"gui_description"};
  for (int row = 0; row < 6; ++row) clear.push_back("gui_questselect" + std::to_string(row) + "_btn");
  for (const char* legend : {"gui_quest_legend_marks", "gui_quest_legend_cost", "gui_quest_legend_wins"}) {
    SCOPED_TRACE(legend);
    const BRELGUI::CWindow* w = GuiQuery::FindWidget(legend);
    ASSERT_TRUE(w && w->GetFont());
    ASSERT_FALSE(w->GetText().empty());
    EXPECT_EQ(w->GetFont()->BreakLines(w->GetText(), w->GetTextArea().w).size(), 1u);
    EXPECT_GE(w->GetTextArea().h + 0.5f, w->GetFont()->GetLineSpacing());
    EXPECT_TRUE(inside(rect(legend), panel));
    for (const std::string& other : clear) EXPECT_TRUE(apart(rect(legend), rect(other))) << other;
    clear.push_back(legend);
  }
}

// The group tabs at the top right carry their group as user data: a click
// on one picks that group's quests, as its check box does.
TEST_F(StageQuestTest, TheGroupTabsPickTheirCategory) {
  BRELGUI::CGuiSystem::Get().SetRoot(GuiQuery::FindWidget("gui_root"));  // clicks are hit-tested from it
  ASSERT_TRUE(GuiQuery::Click("gui_quest_03")) << GuiQuery::HitAtCentre("gui_quest_03");  // leg: quest 3 only
  EXPECT_EQ(screen->Selected(), 3);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name0"), "No Hands, No Items");
  ASSERT_TRUE(GuiQuery::Click("gui_quest_04"));  // foot: none
  EXPECT_EQ(screen->Selected(), -1);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name0"), "");
}

TEST_F(StageQuestTest, PaidQuestConfirmationChain) {
  CQuestInfo& g = list.Find(1)->m_aGrades[0];
  g.m_nPriceType = 0;  // full stars
  g.m_nPrice = 5;
  screen->SelectQuest(1);
  yb::StoreLE<uint16_t>(character.m_aData + 110, 5);  // enough full stars
  uint8_t none[1] = {};
  screen->OnMSG_QuestWins(42, 0, 0, 2, 0, CNetBytes{none, 0});  // no free quests, two doubles
  screen->TryStartQuest();
  EXPECT_EQ(screen->Box(), CStageQuest::kPriceBox);
  // The question names the amount and its currency.
  EXPECT_EQ(GuiQuery::GetText("gui_quest_message_text"), "Costs 5 full stars?");
  screen->ConfirmYes();
  EXPECT_EQ(screen->Box(), CStageQuest::kDoubleBox);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_message_text"), "Double 2?");
  SetLevel(1, 10);  // quest 1 trains the brain: already at the top
  screen->ConfirmYes();
  EXPECT_EQ(screen->Box(), CStageQuest::kMaxBox);
  screen->ConfirmYes();
  EXPECT_EQ(screen->Box(), CStageQuest::kNoBox);
  EXPECT_EQ(log.back(), "start");
}

TEST_F(StageQuestTest, RefusalsSendNothing) {
  CQuestInfo& g = list.Find(1)->m_aGrades[0];
  g.m_nPriceType = 1;  // coins
  g.m_nPrice = 100;
  screen->SelectQuest(1);
  coins = 99;
  screen->TryStartQuest();
  ASSERT_EQ(screen->Box(), CStageQuest::kPriceBox);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_message_text"), "Costs 100 coins?");
  screen->ConfirmYes();
  EXPECT_EQ(screen->Box(), CStageQuest::kNoBox);
  EXPECT_EQ(log.back(), "message text");  // not enough coins
  // Outside the attribute limits (quest 2 wants 10 to 100 in every group).
  screen->SelectQuest(2);
  log.clear();
  screen->TryStartQuest();
  EXPECT_EQ(log, (std::vector<std::string>{"message text"}));
  EXPECT_EQ(screen->Box(), CStageQuest::kNoBox);
  // A quest the list never drew cannot start.
  list.Find(3)->m_nProgress = 0;
  screen->ScrollTo(2);  // rows from the third quest: it is drawn again
  EXPECT_EQ(list.Find(3)->m_nProgress, 1);
}

// The chart axes (brain, leg, foot, heart) from the group levels and the
// bonus kinds of items, skills and the club bonus.
TEST(QuestChartTest, AxesFromLevelsItemsSkillsAndClub) {
  using namespace profile;
  struct Case {
    const char* what;
    std::function<void(SCharacterRecord&)> set;
    float brain, leg, foot, heart;
  } cases[] = {
      {"levels only", [](SCharacterRecord&) {}, 8 / 30.f, 9 / 30.f, 10 / 30.f, 7 / 30.f},
      {"an item worn twice counts once",
       [](SCharacterRecord& c) {
         yb::StoreLE<uint32_t>(c.m_aData + kEquipped, 500);
         yb::StoreLE<uint32_t>(c.m_aData + kEquipped + 4 * 5, 500);
         c.m_mapInventory[500].m_setAttributes = {7, 8, 9, 40};
       },
       9 / 30.f, 9 / 30.f, 10 / 30.f, 9 / 30.f},
      {"skills",
       [](SCharacterRecord& c) {
         yb::StoreLE<uint16_t>(c.m_aData + kSkills, 9002);
         yb::StoreLE<uint16_t>(c.m_aData + kSkills + 30, 9005);
       },
       11 / 30.f, 9 / 30.f, 13 / 30.f, 7 / 30.f},
      {"club bonus",
       [](SCharacterRecord& c) {
         yb::StoreLE<int32_t>(c.m_aData + kClubId, 3);
         yb::StoreLE<double>(c.m_aData + kClubBonusExpiry, 45000.0);
         for (size_t i = 0; i < 8; ++i) c.m_aData[kClubBonus + i] = static_cast<uint8_t>(2 * (i + 1));
       },
       (8 + 6 + 0.5f * 2) / 30.f, 9 / 30.f + 0.5f * (12 + 10) / 30.f, 10 / 30.f + 0.5f * (14 + 16) / 30.f,
       7 / 30.f + 0.5f * (2 + 4) / 30.f},
      {"an expired club bonus",
       [](SCharacterRecord& c) {
         yb::StoreLE<int32_t>(c.m_aData + kClubId, 3);
         yb::StoreLE<double>(c.m_aData + kClubBonusExpiry, 1.0);
         c.m_aData[kClubBonus] = 9;
       },
       8 / 30.f, 9 / 30.f, 10 / 30.f, 7 / 30.f},
  };
  for (const Case& c : cases) {
    SCharacterRecord r;
    yb::StoreLE<int32_t>(r.m_aData + kClubId, -1);
    r.m_aData[kAttributes + 2] = 2;  // heart
    r.m_aData[kAttributes + 1] = 3;  // brain
    r.m_aData[kAttributes + 6] = 4;  // leg
    r.m_aData[kAttributes + 5] = 5;  // foot
    c.set(r);
    float v[4];
    QuestChartValues(r, ItemAttributes, v);
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(v[0], c.brain);
    EXPECT_FLOAT_EQ(v[1], c.leg);
    EXPECT_FLOAT_EQ(v[2], c.foot);
    EXPECT_FLOAT_EQ(v[3], c.heart);
  }
}

TEST_F(StageQuestTest, ChartsOfTheCharacterAndTheSuperStar) {
  const CPolygonChartNode* own = screen->OwnChart();
  const CPolygonChartNode* star = screen->StarChart();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(own->GetParent(), screen->GetRootNode());
  EXPECT_EQ(own->GetRenderLayer(), 825);
  EXPECT_EQ(star->GetRenderLayer(), 824);
  EXPECT_FLOAT_EQ(star->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(own->GetPosition().x, 644.0f);
  EXPECT_FLOAT_EQ(own->GetPosition().y, -133.0f);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_star"), "Ace");
  const BrelVec3 ace = star->Positions()[0];
  // Change: the next star, then back to the first past the last.
  screen->NextSuperStar();
  screen->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_quest_star"), "Wall");
  EXPECT_EQ(screen->StarChart(), star);  // the same node, rebuilt
  EXPECT_NE(star->Positions()[0].y, ace.y);
  screen->NextSuperStar();
  screen->Update();
  EXPECT_EQ(screen->StarIndex(), 1);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_star"), "Ace");
  // Closing takes both charts; the next showing draws them again.
  const size_t children = screen->GetRootNode()->GetChildCount();
  screen->OnClose();
  EXPECT_EQ(screen->OwnChart(), nullptr);
  EXPECT_EQ(screen->StarChart(), nullptr);
  EXPECT_EQ(screen->GetRootNode()->GetChildCount(), children - 2);
  screen->SetState(1);
  EXPECT_NE(screen->OwnChart(), nullptr);
  EXPECT_NE(screen->StarChart(), nullptr);
}

struct CSilentQuestClient : IQuestClient {
  std::vector<std::string> sent;
  int32_t CurrentCharacterId() override { return 42; }
  int32_t OnlineFrames() override { return -1; }
  void SendQuestStart(int32_t, int32_t q) override { sent.push_back("807e " + std::to_string(q)); }
  void SendQuestUpdate(int32_t, int32_t q, int32_t) override { sent.push_back("807c " + std::to_string(q)); }
  void SendQuestFailed(int32_t, int32_t q) override { sent.push_back("8080 " + std::to_string(q)); }
  void SendQuestGiveUp(int32_t, int32_t q) override { sent.push_back("8081 " + std::to_string(q)); }
};

// The quest mode over a quest list, as the single-player room runs it: the
// quest set up, then its match begun for the one person.
struct SQuestOfList {
  explicit SQuestOfList(CQuestList& list) {
    loaded = LoadQuestObjectives(std::string(YB_RESOURCE_DIR) + "/xml/Quest/Objectives.xml", objectives);
    mode.SetClient(&client);
    mode.SetSource(ListSource(list, objectives));
  }
  bool Begin() {
    SMatchSetup setup;
    setup.slots = {{1, 0}};
    setup.ownId = 1;
    mode.EnterMatch();
    if (!mode.CreateWorld(setup, *mode.WorldBuilder())) return false;
    mode.LinkScene();
    return true;
  }
  std::map<std::string, SQuestObjectives> objectives;
  bool loaded = false;
  CSilentQuestClient client;
  CQuestMode mode;
};

TEST_F(StageQuestTest, FromTheSelectionToTheResultScreen) {
  SQuestOfList quest(list);
  ASSERT_TRUE(quest.loaded);
  CQuestMode& mode = quest.mode;
  CSilentQuestClient& client = quest.client;
  InstallQuestPanels();
  list.Find(1)->m_nGameTime = 1;
  // The start leaves the menus; the single-player room's game start sets
  // the quest up and the match runs.
  bool started = false;
  SQuestScreenServices s;
  s.quests = [this] { return &list; };
  s.character = [this] { return &character; };
  s.coins = [] { return 50; };  // the price, no more
  s.leaveForQuest = [&] { started = mode.InitQuestGame(1); };
  CStageQuest selection(s);
  selection.SetState(0);
  selection.SelectQuest(1);
  selection.TryStartQuest();  // its price in coins is asked for
  EXPECT_EQ(selection.Box(), CStageQuest::kPriceBox);
  selection.ConfirmYes();
  ASSERT_TRUE(started);
  ASSERT_TRUE(quest.Begin());
  mode.MatchEvent(1, true);  // the own side scores
  for (int i = 0; i < 200 && mode.Phase() != kPhaseEnded; ++i) StepFrame(mode, nullptr, true);
  ASSERT_EQ(mode.Phase(), kPhaseEnded);
  for (int i = 0; i < 60 * 20 && !mode.ResultScreenShown(); ++i) StepFrame(mode, nullptr, true);
  EXPECT_EQ(client.sent, (std::vector<std::string>{"807e 1", "807c 1"}));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_success_bg"));
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_object_sum"), "1/1");
  UninstallQuestPanels();
}

// The quest the selection offers a newcomer first (everything shown, the
// list's first row) kicks off level: its score plates read 0:0
// and only the player's own goals lead him to the win it asks for.
TEST_F(StageQuestTest, TheFirstQuestOfferedKicksOffLevel) {
  SQuestOfList quest(list);
  ASSERT_TRUE(quest.loaded);
  CQuestMode& mode = quest.mode;
  ASSERT_EQ(screen->Category(), 4);
  ASSERT_FALSE(screen->ListOrder().empty());
  const int32_t first = screen->ListOrder().front()->m_nQuestIndex;
  EXPECT_EQ(GuiQuery::GetText("gui_quest_name0"), yb::Utf16ToUtf8(screen->ListOrder().front()->m_strQuestName));
  ASSERT_TRUE(mode.InitQuestGame(first));
  ASSERT_TRUE(quest.Begin());
  EXPECT_EQ(mode.World().Flow().score[0], 0);  // what the team counters show
  EXPECT_EQ(mode.World().Flow().score[1], 0);
  EXPECT_FALSE(mode.ObjectivesMet());
  mode.MatchEvent(1, true);
  EXPECT_TRUE(mode.ObjectivesMet());
}

TEST(StageQuestBarTest, EmptyWithoutANeed) {
  EXPECT_EQ(CStageQuest::BarWidth(50, 0), 0.0f);
  EXPECT_FLOAT_EQ(CStageQuest::BarWidth(50, 100), 103 * 0.00125f);
  EXPECT_FLOAT_EQ(CStageQuest::BarWidth(500, 100), 206 * 0.00125f);  // never past full
}

}  // namespace

// The status screen: abilities from items, skills and club bonus; the
// statistics, bars and grade labels; the star chart; comment editing and
// the remembered presentation.
#include <cstring>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"
#include "FrontClientRecorder.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/PolygonChartNode.h"
#include "gui/front/StageStatus.h"

namespace {

using L = SLevelupTable;
using namespace profile;

class StageStatusTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    texts = {{2500, u"Your input has prohibited words."}};
    for (int col = 0; col < L::kAttributeCount; ++col)
      for (int lv = 1; lv <= L::kLevelCount; ++lv) client.levelup.attributes[col][lv - 1] = {static_cast<uint32_t>(lv), 0, 1};
    for (int lv = 0; lv < L::kLevelCount; ++lv) client.levelup.heart[lv] = client.levelup.brain[lv] = 100;
    client.Put32(0, 55);
    client.Put32(kClubId, -1);
    for (int a = 0; a < kAttributeCount; ++a) client.record.m_aData[kAttributes + a] = 2;
    client.stars[1].name = "One";
    screen = dynamic_cast<CStageStatus*>(gui->GetStage(GUI_STAGE_STATUS));
    ASSERT_NE(screen, nullptr);
  }
  void Open() {
    gui->OpenStage(GUI_STAGE_STATUS, 0);
    screen->Update();
  }
  void Wear(size_t slot, uint32_t object, std::vector<uint16_t> attributes) {
    yb::StoreLE<uint32_t>(client.record.m_aData + kEquipped + 4 * slot, object);
    uint8_t block[144] = {};
    yb::StoreLE<uint32_t>(block, object);
    client.record.m_mapInventory[object] = SInventoryItem(block, attributes.data(), attributes.size());
  }
  CStageStatus* screen = nullptr;
};

TEST_F(StageStatusTest, AbilitiesAddItemsOnceSkillsAndAHeldClubBonus) {
  client.attributes[500] = {2, 4};   // kick power +4 (row A0)
  client.attributes[501] = {8, 9};   // kind 8 feeds no row
  client.attributes[502] = {10, 60}; // fury +60: capped at level 50
  Wear(0, 900, {500, 501, 502});
  Wear(2, 900, {500, 501, 502});     // the same item in a second slot
  Wear(3, 901, {});                  // not in the inventory: nothing
  yb::StoreLE<uint32_t>(client.record.m_aData + kEquipped + 12, 999);
  yb::StoreLE<uint16_t>(client.record.m_aData + kSkills + 6, 9002);
  for (int b = 0; b < 8; ++b) client.record.m_aData[kClubBonus + b] = static_cast<uint8_t>(b + 1);
  struct Case {
    int32_t club;
    double expiry;
    uint32_t bonus[8];
  } cases[] = {{-1, 45000.0, {4, 60, 3, 3, 0, 0, 0, 0}},
               {12, 1.0, {4, 60, 3, 3, 0, 0, 0, 0}},
               {12, 45000.0, {5, 62, 6, 7, 5, 6, 7, 8}}};
  for (const Case& c : cases) {
    client.Put32(kClubId, c.club);
    yb::StoreLE<double>(client.record.m_aData + kClubBonusExpiry, c.expiry);
    Open();
    for (int r = 0; r < CStageStatus::kRows; ++r) {
      EXPECT_EQ(screen->Ability(r).base, 2u) << r;
      EXPECT_EQ(screen->Ability(r).bonus, c.bonus[r]) << c.club << " row " << r;
    }
    EXPECT_EQ(screen->Ability(1).value, 50u);  // 2 + 60 reads level 50
    EXPECT_EQ(screen->Ability(0).value, 2u + c.bonus[0]);
  }
}

TEST_F(StageStatusTest, SharesPerGameValuesAndBarsNeverDivideByZero) {
  EXPECT_FLOAT_EQ(CStageStatus::Share(1, 3), 33.3f);
  EXPECT_FLOAT_EQ(CStageStatus::Share(5, 0), 0.0f);
  EXPECT_FLOAT_EQ(CStageStatus::Share(4000000000u, 4000000000u), 100.0f);
  EXPECT_FLOAT_EQ(CStageStatus::PerGame(1, 1000), 0.01f);
  EXPECT_FLOAT_EQ(CStageStatus::PerGame(0, 1000), 0.0f);
  EXPECT_FLOAT_EQ(CStageStatus::PerGame(3, 0), 0.0f);
  EXPECT_FLOAT_EQ(CStageStatus::LevelProgress(50, 10, 0, 100), 1.0f);
  EXPECT_FLOAT_EQ(CStageStatus::LevelProgress(7, 300, 300, 300), 1.0f);  // an empty range is full
  EXPECT_FLOAT_EQ(CStageStatus::LevelProgress(4, 350, 300, 400), 0.5f);
  client.Put32(kGames, 1000);
  client.Put32(kGoals, 1);
  client.Put32(kWins, 333);
  client.record.m_aData[kAttributes + 2] = 10;  // heart at the top level
  client.record.m_aData[kAttributes + 1] = 4;   // brain needs 100 points, has 50
  client.Put32(kGroupPoints + 4, 50);
  client.record.m_aData[kAttributes + 6] = 0;   // leg: the table asks no points
  client.Put32(kGroupPoints + 8, 7);
  Open();
  EXPECT_EQ(GuiQuery::GetText("gui_goals_games_later"), "0.01");
  EXPECT_EQ(GuiQuery::GetText("gui_assists_games_later"), "0.00");
  EXPECT_EQ(GuiQuery::GetText("gui_win_games_later"), "(33.3%)");
  EXPECT_TRUE(GuiQuery::IsVisible("max_1"));
  EXPECT_EQ(GuiQuery::GetText("gui_heart_lv_number"), "");
  EXPECT_FALSE(GuiQuery::IsVisible("max_2"));
  EXPECT_EQ(GuiQuery::GetText("gui_brain_lv_number"), "50/100");
  EXPECT_EQ(GuiQuery::GetText("gui_brain_lv_s"), " 5");
  BRELGUIX::CWidget heart("gui_heart_lv_bar"), brain("gui_brain_lv_bar"), leg("gui_leg_lv_bar");
  EXPECT_NEAR(heart.GetSize().x, 0.2575f, 1e-5f);
  EXPECT_NEAR(brain.GetSize().x, 103.0f * 0.00125f, 1e-5f);
  EXPECT_NEAR(leg.GetSize().x, 0.2575f, 1e-5f);
  EXPECT_EQ(GuiQuery::GetText("gui_leg_lv_number"), "7/0");
}

// Each outcome of the record on its own row: a count read from the wrong
// field (the losses and draws left at 0) shows as a record that does not
// add up.
TEST_F(StageStatusTest, EachOutcomeShowsItsOwnCountAndShare) {
  client.Put32(kGames, 10);
  client.Put32(kWins, 6);
  client.Put32(kLosses, 3);
  client.Put32(kDraws, 1);
  Open();
  EXPECT_EQ(GuiQuery::GetText("gui_total_games"), "10");
  const struct {
    const char* row;
    const char* count;
    const char* share;
  } rows[] = {{"gui_win_games", "6", "(60.0%)"}, {"gui_lose_games", "3", "(30.0%)"}, {"gui_draw_games", "1", "(10.0%)"}};
  for (const auto& r : rows) {
    EXPECT_EQ(GuiQuery::GetText(std::string(r.row) + "_former"), r.count) << r.row;
    EXPECT_EQ(GuiQuery::GetText(std::string(r.row) + "_later"), r.share) << r.row;
  }
}

// The visible texts of the screen with their boxes in GUI pixels.
struct SShownText {
  std::string name, text;
  BRELGUI::SRect box;
};
void CollectTexts(const BRELGUI::CWindow* w, std::vector<SShownText>& out) {
  if (!w->IsVisible()) return;
  if (w->GetType() == "Brel/FacStaticText") out.push_back({w->GetName(), GuiQuery::GetText(w->GetName()), w->GetAbsRect()});
  for (const BRELGUI::CWindow* c : w->GetChildren()) CollectTexts(c, out);
}
bool Overlap(const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
  return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h && b.y + 0.5f < a.y + a.h;
}

// Every figure sits on a line of its own caption, left of it, and no text
// covers another: a player reads which number is which.
TEST_F(StageStatusTest, EveryFigureHasItsCaptionOnItsLine) {
  std::memcpy(client.record.m_aData + kBirthday, "2000-01-01", 11);
  Open();
  std::vector<SShownText> shown;
  CollectTexts(GuiQuery::FindWidget("gui_status"), shown);
  const auto find = [&](const std::string& name) -> const SShownText* {
    for (const SShownText& t : shown)
      if (t.name == name) return &t;
    return nullptr;
  };
  struct Case {
    const char* figure;
    const char* caption;
  } cases[] = {
      {"gui_heart_reward_lv_former", "Kick power"},      {"gui_heart_reward_lv_later", "Kick power"},
      {"gui_heart_reward_lv_former_lower", "Fury"},      {"gui_heart_reward_lv_later_lower", "Fury"},
      {"gui_brain_reward_lv_former", "Star points"},     {"gui_brain_reward_lv_later_lower", "Kick precision"},
      {"gui_leg_reward_lv_later", "Running speed"},      {"gui_leg_reward_lv_former_lower", "Dribble speed"},
      {"gui_foot_reward_lv_former", "Keeping"},          {"gui_foot_reward_lv_later_lower", "Balance"},
      {"gui_heart_lv_l", "Heart"},                       {"gui_heart_lv_number", "Heart"},
      {"gui_brain_lv_s", "Brain"},                       {"gui_leg_lv_number", "Leg"},
      {"gui_foot_lv_number", "Foot"},                    {"gui_disconnect", "Disconnects"},
      {"gui_birthday", "Born"},                          {"gui_total_games", "Games"},
  };
  for (const Case& c : cases) {
    const SShownText* f = find(c.figure);
    ASSERT_NE(f, nullptr) << c.figure;
    const float mid = f->box.y + f->box.h / 2.0f;
    bool captioned = false;
    for (const SShownText& t : shown)
      captioned |= t.text == c.caption && t.box.x + t.box.w <= f->box.x + 0.5f && t.box.y <= mid && mid < t.box.y + t.box.h;
    EXPECT_TRUE(captioned) << c.figure << " has no \"" << c.caption << "\" on its line";
  }
  // The two-digit year is the screen's way with the birthday.
  EXPECT_EQ(GuiQuery::GetText("gui_birthday"), "00-01-01");
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // The name's shadow lies under the name on purpose.
      if (shown[i].name == "gui_name_player_name_shadow" || shown[j].name == "gui_name_player_name_shadow") continue;
      EXPECT_FALSE(Overlap(shown[i].box, shown[j].box)) << shown[i].name << " covers " << shown[j].name;
    }
}

TEST_F(StageStatusTest, GradeLabelsShowAboveFifteenPercent) {
  struct Case {
    uint32_t s, a, b, c, d;
    bool labels[5];
  } cases[] = {{150, 850, 0, 0, 0, {false, true, false, false, false}},   // S is exactly 15.0
               {151, 849, 0, 0, 0, {true, true, false, false, false}},    // 15.1
               {0, 0, 0, 0, 0, {false, false, false, false, false}}};
  const char* const kLabels[5] = {"gui_sabcd_s", "gui_sabcd_a", "gui_sabcd_b", "gui_sabcd_c", "gui_sabcd_d"};
  for (const Case& c : cases) {
    const uint32_t v[5] = {c.s, c.a, c.b, c.c, c.d};
    for (size_t g = 0; g < 5; ++g) client.Put32(kGrades + 4 * g, static_cast<int32_t>(v[g]));
    Open();
    for (int g = 0; g < 5; ++g) EXPECT_EQ(GuiQuery::IsVisible(kLabels[g]), c.labels[g]) << c.s << " " << g;
  }
  // With no grades every bar is empty.
  EXPECT_NEAR(BRELGUIX::CWidget("gui_kuang_s").GetSize().x, 0.0f, 1e-6f);
}

TEST_F(StageStatusTest, StarsCycleAndTheChartsSitOverEachOther) {
  Open();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_button_change"));
  client.stars[2].name = "Two";
  client.stars[3] = {"Three", 25, 25, 25, 25};
  Open();
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_button_change"));
  EXPECT_EQ(GuiQuery::GetText("gui_change"), "One");
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GuiQuery::Click("gui_button_change"));
    screen->Update();
    names.push_back(GuiQuery::GetText("gui_change"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Two", "Three", "One"}));
  ASSERT_NE(screen->StarChart(), nullptr);
  ASSERT_NE(screen->OwnChart(), nullptr);
  EXPECT_EQ(screen->StarChart()->GetRenderLayer(), 824);
  EXPECT_EQ(screen->OwnChart()->GetRenderLayer(), 825);
  // Own chart: (2 + 5) / 30 on every axis.
  EXPECT_NEAR(screen->OwnChart()->Positions()[0].y, 55.0f * 7.0f / 30.0f, 1e-3f);
}

// The GUI's close takes the 2D view and the scene, and the charts with
// them: the screen lets go of its charts first, also when its covering
// flag is no longer up (the program's end found it so, and the screen's
// own end then freed the charts a second time).
TEST_F(StageStatusTest, ClosingTheGuiDropsTheCharts) {
  Open();
  ASSERT_NE(screen->OwnChart(), nullptr);
  ASSERT_NE(screen->StarChart(), nullptr);
  gui->m_nFlags &= ~0x20u;
  gui->Close(true);
  EXPECT_EQ(screen->OwnChart(), nullptr);
  EXPECT_EQ(screen->StarChart(), nullptr);
}

TEST_F(StageStatusTest, CommentsAreFilteredAndThePresentationIsRemembered) {
  Open();
  EXPECT_FALSE(screen->Complex());
  ASSERT_TRUE(GuiQuery::Click("gui_button_edit"));
  screen->Update();
  EXPECT_TRUE(screen->Editing());
  BRELGUIX::CWidget("statue_self_comment_text").SetTextW(u"a bad day");
  ASSERT_TRUE(GuiQuery::Click("gui_statue_self_comment_ok"));
  EXPECT_TRUE(client.sent.empty());
  EXPECT_TRUE(screen->Editing());
  EXPECT_EQ(GuiQuery::GetText("statue_self_comment_text"), "a *** day");
  EXPECT_TRUE(gui->IsStageVisible(GUI_STAGE_MESSAGE));
  gui->SetStageFlag(GUI_STAGE_MESSAGE, false);
  gui->RefreshStages();
  BRELGUIX::CWidget("statue_self_comment_text").SetTextW(u"good day");
  ASSERT_TRUE(GuiQuery::Click("gui_statue_self_comment_ok"));
  EXPECT_EQ(client.sent, (std::vector<std::string>{"comment 55 good day"}));
  EXPECT_FALSE(screen->Editing());
  EXPECT_EQ(GuiQuery::GetText("gui_edit"), "good day");
  ASSERT_TRUE(GuiQuery::Click("gui_button_mode_complex"));
  screen->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_status_advance"));
  ASSERT_TRUE(GuiQuery::Click("gui_button_close"));
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_STATUS));
  EXPECT_EQ(client.info["Status/55"], "true");
  EXPECT_EQ(client.autoReady, 0);  // not closed over the room
  EXPECT_EQ(screen->OwnChart(), nullptr);
  Open();
  EXPECT_TRUE(screen->Complex());
}

}  // namespace

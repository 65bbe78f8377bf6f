// The achievement screen's pages from the character's counters, and paging.
#include "Engine/gui/GuiQuery.h"
#include "FrontClientRecorder.h"
#include "gui/front/CharacterProfile.h"
#include "gui/front/StageAchievement.h"

namespace {

class StageAchievementTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    // The base fixture must be set up first, because the stage is looked up through its gui.
    FrontScreenTest::SetUp();
    // A tip's text id is 29999 plus the tip's id: tip 1 reads 30000 and tip 94 reads 30093.
    texts = {{30000, u"Come on! %d more goals and you will get 50 goals in your career."},
             {30001, u"%d more wins."},
             {30002, u"%s %n %x %d %d%%"},  // only the first %d fits
             {30093, u"Level hint without a number."}};
    screen = dynamic_cast<CStageAchievement*>(gui->GetStage(GUI_STAGE_ACHIEVEMENT));
    ASSERT_NE(screen, nullptr);
  }
  void Open() {
    gui->OpenStage(GUI_STAGE_ACHIEVEMENT, -1);
    screen->Update();
  }
  std::string Text() const { return GuiQuery::GetText("gui_achievement_systemmail_text"); }
  CStageAchievement* screen = nullptr;
};

TEST_F(StageAchievementTest, RangesAreInclusiveAndTheHintCountsWhatIsMissing) {
  // The fields used here are the counter's type (0 is goals), the lowest and highest counter that
  // show the tip, and the target. With 47 goals the hint says 50 - 47 = 3, while 50 and -1 fall
  // outside 0 to 49.
  client.tips[1] = {0, 0, 49, 50, 0};
  struct Case {
    int goals;
    int pages;
    const char* text;
  } cases[] = {{47, 1, "Come on! 3 more goals and you will get 50 goals in your career."},
               {49, 1, "Come on! 1 more goals and you will get 50 goals in your career."},
               {50, 0, ""},
               {-1, 0, ""}};
  for (const Case& c : cases) {
    client.Put32(profile::kGoals, c.goals);
    EXPECT_EQ(screen->BuildPages(), c.pages) << c.goals;
    Open();
    EXPECT_EQ(Text(), c.text) << c.goals;
  }
}

TEST_F(StageAchievementTest, SkippedTypesUnformattedTextsAndUnexpectedConversions) {
  client.Put32(profile::kWins, 5);
  client.Put32(profile::kExperience, 0);
  client.tips[2] = {8, 0, 9, 10, 0};     // wins: "5 more wins."
  client.tips[7] = {17, -100, 100, 1, 0};  // never a hint, whatever its range
  client.tips[94] = {29, 0, 10, 0, 0};   // Value 0: the text as it stands
  // Types -1 and 30 make no page although their range is wide, while type 29 above does. Of the
  // six tips set here, three become pages.
  client.tips[4] = {-1, -100, 100, 1, 0};
  client.tips[5] = {30, -100, 100, 1, 0};
  client.tips[3] = {0, -100, 100, 7, 0};  // "%s %n %x %d %d%%" with goals 0
  ASSERT_EQ(screen->BuildPages(), 3);
  EXPECT_EQ(*screen->Page(1), u"5 more wins.");
  // Pages are numbered from 1 and follow the tip ids 2, 3, 94, not the order of assignment. Here
  // the first %d becomes 7 - 0 = 7, the second stays as text, and %% shrinks to one percent sign.
  EXPECT_EQ(*screen->Page(2), u"%s %n %x 7 %d%");
  EXPECT_EQ(*screen->Page(3), u"Level hint without a number.");
}

TEST_F(StageAchievementTest, ArrowsStopAtTheFirstAndLastPage) {
  // Both ends of a range count, so 0 to 0 still holds a counter of 0 and each tip gives a page.
  for (int id : {1, 2, 94}) client.tips[id] = {7, 0, 0, 0, 0};
  ASSERT_EQ(screen->BuildPages(), 3);
  Open();
  EXPECT_EQ(GuiQuery::GetText("gui_achievement_systemmail_page"), "1/3");
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_l"));
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_r"));
  ASSERT_TRUE(GuiQuery::Click("gui_achievement_systemmail_arrow_r"));
  // Update runs after each click, before the page number and arrows are read.
  screen->Update();
  ASSERT_TRUE(GuiQuery::Click("gui_achievement_systemmail_arrow_r"));
  screen->Update();
  EXPECT_EQ(GuiQuery::GetText("gui_achievement_systemmail_page"), "3/3");
  // Tip 94 has the highest id, so its text is on the last page.
  EXPECT_EQ(Text(), "Level hint without a number.");
  EXPECT_TRUE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_l"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_r"));
  ASSERT_TRUE(GuiQuery::Click("gui_achievement_systemmail_close"));
  EXPECT_FALSE(gui->IsStageVisible(GUI_STAGE_ACHIEVEMENT));
  // A rebuild starts over at page 1, and with no hints nothing is offered.
  client.tips.clear();
  EXPECT_EQ(screen->BuildPages(), 0);
  Open();
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_l"));
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_achievement_systemmail_arrow_r"));
  // Without pages the number is left blank instead of showing a count of zero.
  EXPECT_EQ(GuiQuery::GetText("gui_achievement_systemmail_page"), "");
  EXPECT_EQ(Text(), "");
}

}  // namespace

// The coop guide: the tables' reading rules and rule chances, guides
// started by events and levels, the half-time draw, skipping, the control
// hint, and the bounds that keep a bad row from stalling the guide.
#include "gui/hud/StageGameGuide.h"

#include <filesystem>
#include <fstream>

#include "Engine/gui/GuiQuery.h"
#include "Source/gui/GuiStateFixture.h"

namespace {

TEST(CoopGuideTablesTest, RuleChancesFromTheStatistic) {
  const std::vector<std::pair<int32_t, int32_t>> two = {{0, 10}, {50, 40}}, one = {{5, 70}};
  struct Case {
    const std::vector<std::pair<int32_t, int32_t>>* info;
    int32_t playerInfo;
    uint32_t stat;
    int32_t chance;
  } cases[] = {{&two, 3, 49, 10}, {&two, 3, 50, 40}, {&two, 3, 9999, 40}, {&one, 1, 4, 0},
               {&one, 1, 5, 70},  {&two, 0, 0, 10},  {&two, 30, 0, 10}};
  for (const Case& c : cases) EXPECT_EQ(CoopRuleChance(*c.info, c.playerInfo, c.stat), c.chance) << c.stat;
}

TEST(CoopGuideTablesTest, BoundsAndFirstRowsWin) {
  const std::string dir = testing::TempDir() + "coop_tables/";
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "ButtonAnim.xml");
    f << "<ButtonAnimInfo><Anim Name=\"a\">";
    for (int i = 0; i < 7; ++i) f << "<Step File=\"f" << i << "\" Delay=\"3\"/>";
    f << "</Anim></ButtonAnimInfo>";
  }
  {
    std::ofstream f(dir + "Co-Guide.xml");
    f << "<Co-GuideInfo><Guide Index=\"4\" Event=\"2\" PlayerInfo=\"3\"><Info Range=\"0\" Ratio=\"10\"/>"
         "<Info Range=\"50\" Ratio=\"40\"/></Guide><Guide Index=\"4\" Event=\"9\"/></Co-GuideInfo>";
  }
  {
    std::ofstream f(dir + "MissionGuide.xml");
    f << "<MissionGuideInfo><MissionGuide Oper=\"3\" MissionID=\"x\" No=\"1\"/>"
         "<MissionGuide Oper=\"2\" MissionID=\"y\" No=\"5\"/></MissionGuideInfo>";
  }
  SCoopGuideTables t;
  t.Load(dir, [](int k) { return k == 3 ? 60u : 0u; });
  ASSERT_EQ(t.anims.count("a"), 1u);
  EXPECT_EQ(t.anims["a"].StepCount, 5);
  EXPECT_EQ(t.anims["a"].FrameFile[4], "f4");
  ASSERT_EQ(t.rules.size(), 1u);
  EXPECT_EQ(t.rules[4].Event, 2);  // the first row of an index stays
  EXPECT_EQ(t.rules[4].Ratio, 40);
  EXPECT_TRUE(t.missionGuides[0].empty());
  EXPECT_EQ(t.missionGuides[2].at("y"), 5);
  EXPECT_TRUE(t.panels.empty());  // a missing file: an empty table
  std::filesystem::remove_all(dir);
}

struct CGuideHost : ICoopGuideHost {
  int32_t control = 0;
  bool halfTime = false;
  std::vector<std::string> log;
  int32_t ControlType() override { return control; }
  bool InHalfTimeBreak() override { return halfTime; }
  int32_t Rand() override { return 0; }  // every chance of 1 % or more passes
  uint32_t Statistic(int) override { return 0; }
  void Say(const std::u16string&, int32_t d) override { log.push_back("say " + std::to_string(d)); }
  void ShowPlayerMarks(bool on) override { log.push_back(on ? "marks on" : "marks off"); }
  void ShowButtonFrame(const SButtonAnim& a, int s) override { log.push_back("frame " + a.FrameFile[s] + std::to_string(s)); }
  void HideSpeechBubble() override { log.push_back("hide bubble"); }
  void ShowIndicator0(bool on) override { log.push_back(on ? "indicator on" : "indicator off"); }
};

class StageGameGuideTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    UseTextsAndMatchRoot({{2546, u"Co-op"}, {2547, u"Pass!"}, {2548, u"Shoot!"}});
    guide = std::make_unique<CStageGameGuide>(host);
    guide->LoadLayout(true, "gui_root");
    guide->Init();
    guide->Show(true, true);
  }
  void TearDown() override {
    guide.reset();
    GuiStateTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) guide->Update();
  }
  CGuideHost host;
  std::unique_ptr<CStageGameGuide> guide;
};

TEST_F(StageGameGuideTest, EventsStartGuidesByLevelAndTimes) {
  // Passes: level 0 picks the label guide, which runs its two steps.
  guide->OnGameEvent(2, 1);
  ASSERT_EQ(guide->GuideId(), 1);
  EXPECT_EQ(guide->GuideKind(), CStageGameGuide::kLabel);
  EXPECT_EQ(host.log, (std::vector<std::string>{"marks off", "say 90"}));
  guide->OnGameEvent(2, 1);  // counted while a guide shows, starts nothing
  EXPECT_EQ(guide->Counter(2), 2);
  Frames(90);
  EXPECT_EQ(guide->Step(), 1);
  EXPECT_EQ(host.log.back(), "frame coop_keys.png0");
  Frames(61);
  EXPECT_EQ(guide->GuideId(), 0);
  EXPECT_EQ(host.log.back(), "marks on");
  // The third pass is level 1: the panel guide (the label's chance is 50
  // there and the draws all pass, so the first content wins again).
  guide->OnGameEvent(2, 1);
  EXPECT_EQ(guide->GuideKind(), CStageGameGuide::kLabel);
  Frames(200);
  // Times 2 is used up: no more guides from passes.
  guide->OnGameEvent(2, 1);
  EXPECT_EQ(guide->GuideId(), 0);
  // A goal: the middle guide, once.
  guide->OnGameEvent(1, 1);
  EXPECT_EQ(guide->GuideKind(), CStageGameGuide::kMiddle);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_coop_middle_guide"));
  Frames(151);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_coop_middle_guide"));
  guide->OnGameEvent(1, 1);
  EXPECT_EQ(guide->GuideId(), 0);
  guide->OnGameEvent(40, 1);  // outside the codes: ignored
  EXPECT_EQ(guide->Counter(40), 0);
}

TEST_F(StageGameGuideTest, HalfTimeDrawsRowsOnceAndSkips) {
  host.halfTime = true;
  guide->OnGameEvent(2, 1);  // no event guide in the break
  EXPECT_EQ(guide->GuideId(), 0);
  Frames(60);
  EXPECT_EQ(guide->GuideId(), 0);  // the window opens at frame 60
  Frames(1);
  ASSERT_EQ(guide->GuideId(), 1);  // the control-type-0 row: the panel guide
  EXPECT_EQ(guide->GuideKind(), CStageGameGuide::kPanel);
  EXPECT_EQ(GuiQuery::GetText("gui_coop_tital"), "Co-op");
  EXPECT_EQ(GuiQuery::GetText("gui_coop_text"), "Pass!");
  guide->SkipGuide();
  Frames(1);
  EXPECT_EQ(guide->GuideId(), 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_coop_right_guide"));
  EXPECT_EQ(guide->Tables().half.size(), 1u);  // drawn rows are gone
  // A row of an unknown kind starts nothing and frees the slot.
  guide->Tables().half = {{7, 1, 0}};
  Frames(2);
  EXPECT_EQ(guide->GuideId(), 0);
  EXPECT_TRUE(guide->Tables().half.empty());
}

TEST_F(StageGameGuideTest, ButtonAnimationWithZeroDelayStillMoves) {
  guide->Tables().anims["z"].StepCount = 2;
  guide->Tables().anims["z"].FrameFile[0] = "a";
  guide->Tables().anims["z"].FrameFile[1] = "b";
  SCoopLabel l;
  l.StepCount = 1;
  l.Type[0] = 1;
  l.Content[0] = "z";
  l.Delay[0] = 10;
  guide->Tables().labels[9] = l;
  guide->Tables().rules.clear();
  SCoopGuideRule r;
  r.Event = 3;
  r.Range[0] = 1;
  r.Range[1] = r.Range[2] = 100;
  r.Times = 1;
  r.Ratio = 100;
  r.ContentCount = 1;
  r.ContentType[0] = 1;
  r.ContentIndex[0] = 9;
  r.ContentRatio[0][0] = 100;
  guide->Tables().rules[1] = r;
  guide->OnGameEvent(3, 1);
  ASSERT_EQ(guide->GuideId(), 9);
  Frames(3);
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "frame b1"), host.log.end());
}

TEST_F(StageGameGuideTest, QCyclesTheControlHint) {
  EXPECT_FALSE(GuiQuery::IsVisible("gui_coop_left_guide_label"));
  const char* expect[] = {"set:coop_02 image:bg_0", "set:coop_03 image:bg_1", nullptr};
  for (const char* image : expect) {
    guide->OnKeyboardKeyUp(Key(1, 16));
    if (image) {
      EXPECT_TRUE(GuiQuery::IsVisible("gui_coop_left_guide_label"));
      EXPECT_EQ(GuiQuery::GetProperty("gui_coop_left_guide_label", "Image"), image);
    } else {
      EXPECT_FALSE(GuiQuery::IsVisible("gui_coop_left_guide_label"));
    }
  }
}

}  // namespace

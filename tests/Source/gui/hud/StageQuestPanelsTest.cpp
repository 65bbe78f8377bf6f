// The quest mode's panels over a headless quest: the objectives list with
// its status texts and colours, the give-up question, and the result
// screen after a won and a given-up quest.
#include "gui/hud/StageQuestPanels.h"

#include <filesystem>
#include <memory>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiScheme.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "Engine/scene/BrelHud.h"
#include "gui/hud/MatchHud.h"
#include "Source/gui/hud/FakeHudView.h"
#include "Source/gui/GuiStateFixture.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/CharacterTables.h"
#include "mode/QuestMode.h"
#include "Source/mode/QuestTestSource.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

TEST(QuestObjectiveStatusTest, ByOperator) {
  using S = CStageQuestObjects;
  struct Case {
    int32_t op, v, t;
    S::EStatus status;
  } cases[] = {
      {4, 2, 3, S::kInProgress}, {4, 3, 3, S::kDone},       {4, 4, 3, S::kFailed}, {0, 3, 3, S::kInProgress},
      {0, 4, 3, S::kDone},       {1, 3, 3, S::kDone},       {2, 0, 1, S::kInProgress}, {2, 1, 1, S::kFailed},
      {3, 1, 1, S::kInProgress}, {3, 2, 1, S::kFailed},     {5, 9, 1, S::kNoStatus},
  };
  for (const Case& c : cases) EXPECT_EQ(S::StatusOf(c.op, c.v, c.t), c.status) << c.op << " " << c.v;
}

// The result screen shows on its outcome's plate: a picture behind, and
// every shown piece of the screen inside it (none over the bare pitch).
void ExpectOnItsPlate(const std::string& plate) {
  ASSERT_TRUE(GuiQuery::IsVisible(plate));
  EXPECT_NE(GuiQuery::GetProperty(plate, "Image"), "set:Default image:image");
  const BRELGUI::SRect bg = GuiQuery::FindWidget(plate)->GetAbsRect();
  BRELGUIX::CWidget root("gui_questresult");
  int pieces = 0;
  for (size_t i = 0; i < root.GetChildCount(); ++i) {
    BRELGUIX::CWidget w = root.GetChild(i);
    if (!w.IsVisible() || w.GetName() == plate) continue;
    ++pieces;
    const BRELGUI::SRect r = GuiQuery::FindWidget(w.GetName())->GetAbsRect();
    EXPECT_TRUE(r.x >= bg.x && r.y >= bg.y && r.x + r.w <= bg.x + bg.w && r.y + r.h <= bg.y + bg.h)
        << w.GetName() << " at " << r.x << ", " << r.y << " " << r.w << " x " << r.h << " off the plate at " << bg.x
        << ", " << bg.y << " " << bg.w << " x " << bg.h;
  }
  EXPECT_GT(pieces, 10);
}

class StageQuestPanelsTest : public GuiStateTest {
 protected:
  void SetUp() override {
    GuiStateTest::SetUp();
    UseTextsAndMatchRoot({{40000, u"Win the game."}, {40001, u"Score %d goals."}, {40101, u"Score %d goal."}, {40002, u"Pass %d times."}, {40102, u"Pass %d time."},
                          {40019, u"Score %d goals more than the opponent."}, {45000, u"Done"},
                          {45001, u"Failed"}, {45002, u"Try Again!"}, {5000, u"None"}});
    ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
    ASSERT_TRUE(LoadQuestObjectives(std::string(YB_RESOURCE_DIR) + "/xml/Quest/Objectives.xml", objectives));
    mode = std::make_unique<CQuestMode>();
    mode->SetClient(&client);
    mode->SetSource(ListSource(list, objectives));
    InstallQuestPanels();
  }
  void TearDown() override {
    UninstallQuestPanels();
    mode.reset();
    GuiStateTest::TearDown();
  }
  void Start(int32_t questId) {
    ASSERT_TRUE(mode->InitQuestGame(questId));
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = 4;
    mode->EnterMatch();
    ASSERT_TRUE(mode->CreateWorld(s, *mode->WorldBuilder()));
    mode->LinkScene();
  }
  void Frames(int n) {
    for (int i = 0; i < n && mode->Phase() != kPhaseEnded; ++i) StepFrame(*mode, nullptr, true);
  }
  // A result screen of its own over a character and a level table, with
  // quest 1 won.
  struct SOwnResult {
    SCharacterRecord character;
    SLevelupTable levels;
    std::unique_ptr<CStageQuestResult> screen;
  };
  void WinQuest1With(SOwnResult& r) {
    UninstallQuestPanels();
    r.screen = std::make_unique<CStageQuestResult>(
        *mode, CStageQuestResult::SSources{[&r] { return &r.character; }, [&r] { return &r.levels; }});
    r.screen->LoadLayout(true, "gui_root");
    r.screen->Init();
    Start(1);
    mode->MatchEvent(1, true);
  }
  // Frames of the result phase until the result screen's time (bounded).
  void ToResultScreen() {
    for (int i = 0; i < 60 * 20 && !mode->ResultScreenShown(); ++i) StepFrame(*mode, nullptr, true);
    ASSERT_TRUE(mode->ResultScreenShown());
  }

  CQuestList list;
  std::map<std::string, SQuestObjectives> objectives;
  CQuietQuestClient client;
  std::unique_ptr<CQuestMode> mode;
};

// "No Hands, No Items" starts at 1:1 and wants a lead of two: its line
// counts the goal difference up to done; a "fewer than" objective added
// beside it shows the failed state, its count of one in the singular.
TEST_F(StageQuestPanelsTest, ObjectivesShowProgressAndStatus) {
  objectives["3"].Formula[2] = 2;  // passes < 1
  objectives["3"].value[2] = 1;
  Start(3);
  Frames(2);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_0"), "- Pass 1 time. (0/1)");
  EXPECT_EQ(GuiQuery::GetProperty("gui_quest_objects_text_0", "TextColor"), "FF000000");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_1"), "- Score 2 goals more than the opponent. (0/2)");
  mode->MatchEvent(1, true);
  mode->MatchEvent(2, true);
  Frames(1);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_0"), "- Pass 1 time. (Failed)");
  EXPECT_EQ(GuiQuery::GetProperty("gui_quest_objects_text_0", "TextColor"), "FFFF0000");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_1"), "- Score 2 goals more than the opponent. (1/2)");
  mode->MatchEvent(1, true);
  Frames(1);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_1"), "- Score 2 goals more than the opponent. (Done)");
  EXPECT_EQ(GuiQuery::GetProperty("gui_quest_objects_text_1", "TextColor"), "FF236C00");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_2"), "");
}

// The lead alone ("Win the game.") carries no status.
TEST_F(StageQuestPanelsTest, TheLeadObjectiveIsTheWinLine) {
  Start(4);
  Frames(2);
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_0"), "- Win the game.");
  EXPECT_EQ(GuiQuery::GetText("gui_quest_objects_text_1"), "");
}

TEST_F(StageQuestPanelsTest, WonQuestShowsTheResultScreen) {
  list.Find(1)->m_nGameTime = 1;
  Start(1);
  mode->MatchEvent(1, true);
  Frames(200);
  ASSERT_EQ(mode->Phase(), kPhaseEnded);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_quest_objects"));  // hidden at the end
  ToResultScreen();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_success_bg"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_failed_bg"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_quest_objects"));  // hidden at the end
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_info_name"), "First Touch");
  EXPECT_EQ(GuiQuery::GetProperty("gui_questresult_info_difficulty", "Image"), "set:questsucceed_05 image:d");
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_info_reward"), "10 brain points");  // grade 0: no wins yet
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_info_cost_value"), "50");  // its coins
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_info_times"), "-");
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_object_sum"), "1/1");
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_object_01"), "Score 1 goal.");
  EXPECT_EQ(GuiQuery::GetProperty("gui_questresult_object_yes_01", "Image"), "set:questsucceed_07 image:yes");
  // 10: the digits 1, 0 in widgets 2, 3; widgets 0 and 1 hidden.
  EXPECT_EQ(GuiQuery::GetProperty("gui_questresult_success_reward_num_2", "Image"), "set:questsucceed_05 image:1");
  EXPECT_EQ(GuiQuery::GetProperty("gui_questresult_success_reward_num_3", "Image"), "set:questsucceed_05 image:0");
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_success_reward_num_0"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_success_reward_num_1"));
  // They read 1 0 from left to right, each a picture the shipped set
  // draws (a missing one shows nothing).
  float last = -1.0f;
  for (int w = 2; w <= 3; ++w) {
    const std::string name = "gui_questresult_success_reward_num_" + std::to_string(w);
    ASSERT_TRUE(GuiQuery::IsVisible(name)) << name;
    const float x = GuiQuery::FindWidget(name)->GetAbsRect().x;
    EXPECT_GT(x, last) << name;
    last = x;
    std::string set, image;
    BRELGUI::SImageRect cell;
    ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(GuiQuery::GetProperty(name, "Image"), set, image));
    EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, image, cell)) << set << " " << image;
  }
  // The outcome in words on its plate.
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_success_word"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_failed_word"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_failed_halfway"));
  ExpectOnItsPlate("gui_questresult_success_bg");
}

// Every figure of the result is named on its row by the shipped texts:
// the label stands before its figure, on the same line, clear of it and of
// the figure before it.
TEST_F(StageQuestPanelsTest, TheResultNamesEachFigureBeforeIt) {
  UseShippedTexts();
  list.Find(1)->m_nGameTime = 1;
  Start(1);
  mode->MatchEvent(1, true);
  Frames(200);
  ToResultScreen();
  struct Case {
    const char* label;
    const char* words;
    const char* figure;
    const char* before;  // the piece left of the label on its row, if any
  } cases[] = {
      {"gui_questresult_label_difficulty", "Difficulty:", "gui_questresult_info_difficulty", "gui_questresult_info_name"},
      {"gui_questresult_label_reward", "Reward:", "gui_questresult_info_reward", nullptr},
      {"gui_questresult_label_cost", "Cost:", "gui_questresult_info_cost_type", "gui_questresult_info_reward"},
      {"gui_questresult_label_times", "Wins:", "gui_questresult_info_times", nullptr},
      {"gui_questresult_label_objects", "Objectives met:", "gui_questresult_object_sum", "gui_questresult_info_times"},
  };
  const auto rect = [](const char* name) { return GuiQuery::FindWidget(name)->GetAbsRect(); };
  for (const Case& c : cases) {
    ASSERT_NE(GuiQuery::FindWidget(c.label), nullptr) << c.label;
    EXPECT_TRUE(GuiQuery::IsVisible(c.label)) << c.label;
    EXPECT_EQ(GuiQuery::GetText(c.label), c.words) << c.label;
    const BRELGUI::SRect l = rect(c.label), f = rect(c.figure);
    EXPECT_LE(l.x + l.w, f.x) << c.label << " runs into " << c.figure;
    EXPECT_NEAR(l.y, f.y, 1.0f) << c.label << " off the row of " << c.figure;
    if (c.before) {
      const BRELGUI::SRect b = rect(c.before);
      EXPECT_LE(b.x + b.w, l.x) << c.before << " runs into " << c.label;
    }
  }
  ExpectOnItsPlate("gui_questresult_success_bg");
}

TEST_F(StageQuestPanelsTest, TheRewardBarGrowsLevelByLevel) {
  UninstallQuestPanels();  // a result screen of its own, over a character
  SCharacterRecord character;
  SLevelupTable levels;
  levels.brain[3] = 100;
  levels.brain[4] = 200;
  character.m_aData[896] = 3;  // brain level 3 with 90 points before the quest
  yb::StoreLE<int32_t>(character.m_aData + 912, 90);
  CStageQuestResult result(*mode, {[&] { return &character; }, [&] { return &levels; }});
  result.LoadLayout(true, "gui_root");
  result.Init();
  Start(1);  // its grade 0 rewards the brain (bonus type 1)
  mode->MatchEvent(1, true);
  character.m_aData[896] = 4;  // after the quest: level 4, 10 points
  yb::StoreLE<int32_t>(character.m_aData + 912, 10);
  result.Reset();
  ASSERT_TRUE(result.Succeeded());
  EXPECT_EQ(result.RewardKind(), 1);
  EXPECT_TRUE(result.Animating());
  // Filling steps the bar, and so does drawing the rows: 90, then 93.
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_success_reward_9999"), "93/100");
  // The line grows in screen units over its track: 93 of 100 points is 191
  // of a full line's 206 on 800 of the screen's width, from the track's start.
  const BRELGUI::SRect screenRect = GuiQuery::FindWidget("gui_questresult")->GetAbsRect();
  const BRELGUI::SRect line = GuiQuery::FindWidget("gui_questresult_success_reward_line")->GetAbsRect();
  const BRELGUI::SRect track = GuiQuery::FindWidget("gui_questresult_success_reward_bar")->GetAbsRect();
  EXPECT_NEAR(line.w, 191.0f * screenRect.w / 800.0f, 1.0f);
  EXPECT_NEAR(line.h, 8.0f * screenRect.h / 600.0f, 1.0f);
  EXPECT_NEAR(line.x, track.x, 1.0f);
  EXPECT_NEAR(track.w, 206.0f * screenRect.w / 800.0f, 1.5f);
  for (int i = 0; i < 100 && result.Animating(); ++i) result.ShowObjectives();
  EXPECT_FALSE(result.Animating());
  EXPECT_EQ(result.ShownLevel(), 4);
  EXPECT_EQ(result.ShownProgress(), 10);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_success_levelup"));
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_success_reward_lv1"), "4");
  // A level the table has no need for: the bar jumps and stays empty.
  levels.brain[4] = 0;
  character.m_aData[896] = 5;
  result.Reset();
  for (int i = 0; i < 5 && result.Animating(); ++i) result.ShowObjectives();
  EXPECT_FALSE(result.Animating());
}

// The rewarded group's pictures (its cells, bar, growing line, icon and
// maximum mark), each one the quest's scheme draws; a grade naming no
// group shows none of them.
TEST_F(StageQuestPanelsTest, TheRewardedGroupsBarIsDrawnInItsPictures) {
  SOwnResult own;
  WinQuest1With(own);
  CStageQuestResult& result = *own.screen;
  struct Case {
    int32_t kind;
    const char *cell, *bar, *line, *icon, *max;
  };
  const Case cases[] = {
      {0, "reward_red_bg4", "heart_bar", "red", "heart", "max_a"},
      {1, "reward_yellow_bg4", "brain_bar", "yellow", "brain", "max_b"},
      {2, "reward_green_bg4", "leg_bar", "green", "leg", "max_c"},
      {3, "reward_blue_bg4", "foot_bar", "blue", "foot", "max_d"},
      {4, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  const std::string empty = "set:Default image:image";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    list.Find(1)->m_aGrades[0].m_nBonusType = c.kind;
    result.Reset();
    const std::pair<const char*, std::string> widgets[] = {
        {"gui_questresult_success_reward_bg4", c.cell ? std::string("set:questsucceed_07 image:") + c.cell : empty},
        {"gui_questresult_success_reward_bar", c.bar ? std::string("set:questsucceed_07 image:") + c.bar : empty},
        {"gui_questresult_success_reward_line", c.line ? std::string("set:questsucceed_05 image:") + c.line : empty},
        {"gui_questresult_success_reward_icon", c.icon ? std::string("set:questsucceed_07 image:") + c.icon : empty},
        {"gui_questresult_success_max", c.max ? std::string("set:questsucceed_05 image:") + c.max : empty}};
    for (const auto& [widget, image] : widgets) {
      EXPECT_EQ(GuiQuery::GetProperty(widget, "Image"), image) << widget;
      std::string set, name;
      BRELGUI::SImageRect cell;
      ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(image, set, name));
      if (image != empty) EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, name, cell)) << image;
    }
  }
  // The level-up mark the bar shows on its way is drawn too.
  std::string set, name;
  BRELGUI::SImageRect cell;
  ASSERT_TRUE(BRELGUI::CSchemeManager::ParseImageRef(
      GuiQuery::GetProperty("gui_questresult_success_levelup", "Image"), set, name));
  EXPECT_TRUE(BRELGUI::CSchemeManager::Get().GetImage(set, name, cell)) << set << " " << name;
}

// The reward's digits from the least significant in widgets 3, 2, 1, 0,
// without leading zeros; none at a full group.
TEST_F(StageQuestPanelsTest, TheRewardDigitsHaveNoLeadingZeros) {
  SOwnResult own;
  own.levels.brain[0] = 10;
  WinQuest1With(own);
  CStageQuestResult& result = *own.screen;
  SCharacterRecord& character = own.character;
  struct Case {
    int32_t amount;
    uint8_t brainLevel;
    const char* digits;  // widgets 0 to 3, '-' hidden
  };
  const Case cases[] = {{305, 0, "-305"}, {7, 0, "---7"}, {1000, 0, "1000"}, {40, 0, "--40"}, {0, 0, "----"},
                        {40, 10, "----"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " at brain level " << int(c.brainLevel));
    list.Find(1)->m_aGrades[0].m_nBonusValue = c.amount;
    character.m_aData[896] = c.brainLevel;
    result.Init();
    result.Reset();
    for (int w = 0; w < 4; ++w) {
      const std::string name = "gui_questresult_success_reward_num_" + std::to_string(w);
      if (c.digits[w] == '-') {
        EXPECT_FALSE(GuiQuery::IsVisible(name)) << name;
      } else {
        EXPECT_TRUE(GuiQuery::IsVisible(name)) << name;
        EXPECT_EQ(GuiQuery::GetProperty(name, "Image"), std::string("set:questsucceed_05 image:") + c.digits[w]) << name;
      }
    }
    EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_success_reward_num_4"));
  }
}

TEST_F(StageQuestPanelsTest, GivingUpShowsTheFailedHalf) {
  list.Find(2)->m_nBlue = 0;
  list.Find(2)->m_nRed = 0;
  Start(2);
  Frames(2);
  std::vector<int32_t> asked;
  mode->onGiveUpQuestion = [&](int32_t id) { asked.push_back(id); };
  // Not while the intro's flight runs; then the question.
  EXPECT_FALSE(GuiQuery::IsEnabled("gui_quest_objects_abort"));
  GuiQuery::Click("gui_quest_objects_abort");
  EXPECT_TRUE(asked.empty());
  Frames(6 * mode->Setup().fps + 2);
  ASSERT_TRUE(GuiQuery::Click("gui_quest_objects_abort"));
  EXPECT_EQ(asked, (std::vector<int32_t>{45003}));  // grade 0 of quest 2 costs coins: half is lost
  mode->EndQuest();  // confirmed in the message box
  ToResultScreen();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_failed_bg"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_failed_word"));
  EXPECT_FALSE(GuiQuery::IsVisible("gui_questresult_success_word"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_failed_halfway"));
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_failed_reward"), "Try Again!");
  ExpectOnItsPlate("gui_questresult_failed_bg");
}

// "Hold the Lead" starts 2:0, so its one objective holds from the kick-off;
// given up, it is no game won: the row reads not met and the sum 0/1.
TEST_F(StageQuestPanelsTest, AQuestGivenUpMeetsNoObjective) {
  Start(4);
  Frames(6 * mode->Setup().fps + 2);
  uint8_t met[SQuestObjectives::kCount] = {};
  ASSERT_TRUE(mode->ObjectivesMet(met));  // the lead holds as he gives up
  mode->EndQuest();
  ToResultScreen();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_questresult_failed_halfway"));
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_object_sum"), "0/1");
  EXPECT_EQ(GuiQuery::GetText("gui_questresult_object_01"), "Win the game.");
  EXPECT_EQ(GuiQuery::GetProperty("gui_questresult_object_yes_01", "Image"), "set:questsucceed_07 image:no");
}

// The boxes of the quest HUD's plates (the score plate, the team counters,
// the clock) on a screen of the GUI's size, as the GUI's pixels (y down).
std::vector<BRELGUI::SRect> QuestHudPlates() {
  Brel2DView hudView{"hud_view"}, firstView{"first_view"};
  CFakeHudView view;
  view.kind = 4;
  CMatchHud hud(&hudView, &firstView, &view);
  hud.Update(1.0f / 60.0f);
  std::vector<BRELGUI::SRect> out;
  for (const SHudBox& b : hud.Plates()) out.push_back({b.left, -b.top, b.right - b.left, b.top - b.bottom});
  return out;
}

bool Meets(const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The plate keeps the rows in use, each as tall as laid out, and the
// give-up button comes right under it: one objective takes a strip, not a
// quarter of the pitch.
TEST_F(StageQuestPanelsTest, ThePlateHoldsTheRowsInUse) {
  Start(4);  // one objective
  Frames(1);
  const BRELGUI::SRect plate = GuiQuery::FindWidget("gui_quest_objects_bg")->GetAbsRect();
  const BRELGUI::SRect row = GuiQuery::FindWidget("gui_quest_objects_text_0")->GetAbsRect();
  const BRELGUI::SRect abort = GuiQuery::FindWidget("gui_quest_objects_abort")->GetAbsRect();
  EXPECT_NEAR(row.h, 0.03f * 600, 0.5f);  // the laid-out row: a tenth of the seven-row plate
  EXPECT_TRUE(row.y >= plate.y && row.y + row.h <= plate.y + plate.h);
  EXPECT_LT(plate.h, 1.6f * row.h);
  EXPECT_GE(abort.y, plate.y + plate.h);
  EXPECT_LT(abort.y, plate.y + plate.h + 12.0f);
}

// The objectives' rows and their give-up button stand clear of the HUD's
// plates at the screen sizes a player picks, the rows on their own plate.
TEST_F(StageQuestPanelsTest, ObjectivesStandClearOfTheScorePlates) {
  Start(3);
  Frames(2);
  for (const char* name : {"quest_object", "gui_quest_objects_text_0", "gui_quest_objects_abort", "gui_quest_objects_bg"})
    ASSERT_NE(GuiQuery::FindWidget(name), nullptr) << name;
  EXPECT_NE(GuiQuery::GetProperty("gui_quest_objects_bg", "Image"), "set:Default image:image");
  for (const auto& [w, h] : {std::pair{800.0f, 600.0f}, {1024.0f, 768.0f}, {1280.0f, 1024.0f}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    brelhud::Screen().width = w;
    brelhud::Screen().height = h;
    BRELGUI::CGuiSystem::Get().SetDisplaySize(w, h);
    const std::vector<BRELGUI::SRect> plates = QuestHudPlates();
    ASSERT_FALSE(plates.empty());
    for (const char* name : {"quest_object", "gui_quest_objects_text_0", "gui_quest_objects_abort"}) {
      const BRELGUI::SRect r = GuiQuery::FindWidget(name)->GetAbsRect();
      for (const BRELGUI::SRect& p : plates)
        EXPECT_FALSE(Meets(r, p)) << name << " at " << r.x << ", " << r.y << " " << r.w << " x " << r.h
                                  << " meets a plate at " << p.x << ", " << p.y << " " << p.w << " x " << p.h;
    }
    const BRELGUI::SRect row = GuiQuery::FindWidget("gui_quest_objects_text_0")->GetAbsRect();
    const BRELGUI::SRect bg = GuiQuery::FindWidget("gui_quest_objects_bg")->GetAbsRect();
    EXPECT_TRUE(row.x >= bg.x && row.y >= bg.y && row.x + row.w <= bg.x + bg.w && row.y + row.h <= bg.y + bg.h);
  }
  brelhud::Screen() = brelhud::SScreen{};
  BRELGUI::CGuiSystem::Get().SetDisplaySize(800, 600);
}

}  // namespace

#include <string>
#include <cstring>
#include <vector>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiQuery.h"
#include "FakeInMatchHost.h"
#include "gui/hud/MatchPresentation.h"
#include "gui/hud/StageGameBroadcast.h"

namespace {

struct CBroadcastHost : CFakeInMatchHost {
  CMatchSetup setup;
  const CMatchSetup* MatchSetup() const override { return &setup; }
  int32_t CurrentCharacterNumber() const override { return 100; }
  std::u16string CurrentCharacterName() const override { return u"Me"; }
  int32_t CareerCounter(int index) const override { return index == 8 ? 97 : 0; }
  int sounds = 0;
  void PlayNoticeSound() override { ++sounds; }
  int achievements = 0;
  void NoteNewAchievement() override { ++achievements; }
  MatchPlayerMap computers;
  const MatchPlayerMap* ComputerPlayers() const override { return &computers; }
};

class Broadcast : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(YB_SOURCE_DIR), 0);
    BRELGUI::CGuiSystem::Get().Reset();
    for (int slot : {0, 1}) {
      SMatchPlayerInfo& p = host.setup.players[slot];
      p.slot = slot;
      p.playerId = slot;
      p.character.SetInt(0, 100 + slot);
      const char16_t name[] = {u'P', static_cast<char16_t>(u'0' + slot), 0};
      std::memcpy(p.character.bytes + SMatchCharacterBlock::kNameOffset, name, sizeof name);
      p.character.SetInt(SMatchCharacterBlock::kCountersOffset + 12, 40);  // career goals
    }
    host.setup.mapId = 1;
    panels = std::make_unique<CInMatchPanels>(host);
    panels->Build();
  }
  void TearDown() override {
    panels.reset();
    BRELGUI::CGuiSystem::Get().Reset();
  }
  CStageGameBroadcast* B() { return static_cast<CStageGameBroadcast*>(panels->Get(CInMatchPanels::kBroadcast)); }
  // n match frames, each drawn once.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++host.frame;
      panels->Update();
    }
  }
  CBroadcastHost host;
  std::unique_ptr<CInMatchPanels> panels;
};

}  // namespace

TEST_F(Broadcast, TablesLoadByFilters) {
  ASSERT_NE(B(), nullptr);
  EXPECT_EQ(B()->TableSize(0), 4u);  // the row of map 99 is filtered out
  EXPECT_EQ(B()->FindAchievement(103)->background, "set:broadcast_07 image:bg_0");
  EXPECT_TRUE(B()->FindAchievement(103)->special);
  EXPECT_EQ(B()->FindAchievement(110)->background, "set:broadcast_01 image:bg_0");
  EXPECT_EQ(B()->FindAchievement(999), nullptr);
  host.setup.gameType = 9;  // no achievements in these matches
  B()->SetState(0);
  EXPECT_EQ(B()->TableSize(0), 0u);
}

TEST_F(Broadcast, GoalsQueueAndASecondGoalPushesTheFirstOut) {
  EXPECT_EQ(B()->AddGoalBroadcast(1, 0, 0, 5, false), 1u);
  Frames(1);
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 0);
  EXPECT_EQ(GuiQuery::GetTextW("gui_player_rt"), u"P0");
  EXPECT_EQ(GuiQuery::GetTextW("gui_player_rb"), u"");  // no record for slot 5: no name
  EXPECT_EQ(GuiQuery::GetProperty("gui_numbig_rt", "Image"), "set:broadcast_04 image:numbig_1");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_0", "Image"), "set:broadcast_04 image:numsmall_1");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_1", "Image"), "set:broadcast_04 image:numsmall_4");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_2", "Image"), "set:Default image:image");
  Frames(20);
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 2);
  // An own goal while it shows: the panel leaves at once, then the special row.
  B()->AddGoalBroadcast(1, 1, 1, 0, true);
  Frames(1);
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 4);
  Frames(20);
  EXPECT_EQ(B()->QueuedGoals(), 0u);
  EXPECT_TRUE(GuiQuery::IsVisible("game_broadcast_right_top_special"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_broadcast_right_top"));
  EXPECT_FALSE(GuiQuery::IsVisible("game_broadcast_right_bottom"));
  EXPECT_EQ(host.sounds, 2);
}

// A computer player has no career: his goal names him with this match's
// count and no total beside it, and so does his assist; a person's total
// stays (this match's count plus the career).
TEST_F(Broadcast, AComputerPlayersGoalShowsNoTotal) {
  SMatchPlayerInfo& c = host.computers[7];
  c.slot = 7;
  c.team = 1;
  const char16_t name[] = {u'C', u'7', 0};
  std::memcpy(c.character.bytes + SMatchCharacterBlock::kNameOffset, name, sizeof name);
  c.character.SetInt(SMatchCharacterBlock::kCountersOffset + 12, 40);
  B()->AddGoalBroadcast(2, 1, 7, 0, false);
  Frames(1);
  EXPECT_EQ(GuiQuery::GetTextW("gui_player_rt"), u"C7");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numbig_rt", "Image"), "set:broadcast_04 image:numbig_2");
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_" + std::to_string(i), "Image"), "set:Default image:image") << i;
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rb_0", "Image"), "set:broadcast_04 image:numsmall_1");
  Frames(300);
  B()->AddGoalBroadcast(1, 3, 0, 7, false);
  Frames(1);
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_0", "Image"), "set:broadcast_04 image:numsmall_1");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rt_1", "Image"), "set:broadcast_04 image:numsmall_4");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numbig_rb", "Image"), "set:broadcast_04 image:numbig_3");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numsmall_rb_0", "Image"), "set:Default image:image");
}

// The scorer's and the assister's names stand in their own team's colour
// (team 0 blue, team 1 red), whichever side scored; a name without a
// record stays white. An own goal names its scorer in his team's colour.
TEST_F(Broadcast, NamesStandInTheirTeamsColours) {
  host.setup.players[0].team = 0;
  host.setup.players[1].team = 1;
  struct Case {
    int32_t scorer, assister;
    bool ownGoal;
    const char *scorerColour, *assisterColour;
  } cases[] = {
      {0, 5, false, "FF5CAEFF", "FFFFFFFF"},
      {1, 0, false, "FFFF5A4A", "FF5CAEFF"},
      {0, -1, true, "FF5CAEFF", "FFFFFFFF"},
  };
  for (const Case& c : cases) {
    B()->AddGoalBroadcast(1, c.assister >= 0 && c.assister < 2 ? 1 : 0, c.scorer, c.assister, c.ownGoal);
    Frames(300);  // shown, held and gone again
    EXPECT_EQ(GuiQuery::GetProperty("gui_player_rt", "TextColour"), c.scorerColour) << c.scorer;
    EXPECT_EQ(GuiQuery::GetProperty("gui_player_rb", "TextColour"), c.assisterColour) << c.scorer;
  }
  EXPECT_STREQ(BroadcastTeamColour(-1), "FFFFFFFF");
}

// Where the goal panel stands: idle just past the screen's right edge,
// shown in the screen's right part, and back past the edge once it left.
TEST_F(Broadcast, TheGoalPanelSlidesInFromTheRightEdgeAndOutAgain) {
  const auto centreX = [] {
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(GuiQuery::GetCentre("game_broadcast_right_top_common", x, y));
    return x;
  };
  const float width = 800.0f;
  EXPECT_GT(centreX(), width);  // idle: off the screen
  B()->AddGoalBroadcast(1, 0, 0, 5, false);
  Frames(20);
  ASSERT_EQ(B()->State(CStageGameBroadcast::kRight), 2);
  EXPECT_GT(centreX(), width * 0.6f);
  EXPECT_LT(centreX(), width);
  Frames(90 + 20);
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 5);
  EXPECT_GT(centreX(), width);
  // Shown, a goal's plate and an own goal's stand whole inside the window
  // (their centre at least half their width from the right edge).
  for (bool own : {false, true}) {
    B()->AddGoalBroadcast(1, 0, 0, 5, own);
    Frames(20);
    ASSERT_EQ(B()->State(CStageGameBroadcast::kRight), 2) << own;
    const char* plate = own ? "game_broadcast_right_top_special" : "game_broadcast_right_top";
    EXPECT_TRUE(GuiQuery::IsVisible(plate)) << own;
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(GuiQuery::GetCentre(plate, x, y));
    EXPECT_LE(x + 0.15f * width, width) << plate;
    Frames(90 + 20);
  }
}

// The panels keep the match's time, not the screen's: drawn frames without
// a match step leave a panel where it is, a drawn frame after several
// steps (a loaded client) moves it by all of them, and a step rolled back
// and run again moves it once.
TEST_F(Broadcast, ThePanelsGoByMatchFramesNotByDrawnFrames) {
  const auto x = [] {
    float cx = 0.0f, cy = 0.0f;
    EXPECT_TRUE(GuiQuery::GetCentre("game_broadcast_right_top_common", cx, cy));
    return cx;
  };
  B()->AddGoalBroadcast(1, 0, 0, 5, false);
  Frames(2);
  ASSERT_EQ(B()->State(CStageGameBroadcast::kRight), 0);
  const float start = x();
  Frames(1);
  const float step = start - x();
  ASSERT_GT(step, 1.0f);
  const float before = x();
  for (int i = 0; i < 10; ++i) panels->Update();
  EXPECT_FLOAT_EQ(x(), before);
  // Two steps between draws: the place two drawn steps give.
  host.frame += 2;
  panels->Update();
  const float afterTwo = x();
  EXPECT_NEAR(before - afterTwo, 2.0f * step, 0.01f);
  --host.frame;
  panels->Update();
  ++host.frame;
  panels->Update();
  EXPECT_FLOAT_EQ(x(), afterTwo);
  // The hold lasts 90 match frames however they were drawn: draws of 40
  // steps see the panel in and held twice, then leaving.
  host.frame += 40;
  panels->Update();
  ASSERT_EQ(B()->State(CStageGameBroadcast::kRight), 2);
  const float held = x();
  host.frame += 40;
  panels->Update();
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 2);
  EXPECT_FLOAT_EQ(x(), held);
  host.frame += 40;
  panels->Update();
  EXPECT_GT(x(), held + step);
}

TEST_F(Broadcast, LocalAchievementsPairsAndNotices) {
  // A remote player's statistic never broadcasts.
  B()->OnPlayerStat(0, 1, 101);
  EXPECT_EQ(B()->QueuedAchievements(), 0u);
  EXPECT_EQ(host.achievements, 0);
  // The third goal: row 103 (value 3, this match) and, with 97 career goals,
  // row 110 (value 100 with the career): one pair.
  B()->OnPlayerStat(0, 3, 100);
  ASSERT_EQ(B()->QueuedAchievements(), 1u);
  EXPECT_EQ(host.achievements, 1);  // the menus are told once the player is back
  Frames(1);
  // The pair waits for both single panels to be idle, then shows on both.
  EXPECT_EQ(B()->State(CStageGameBroadcast::kLeftPair), 0);
  EXPECT_EQ(GuiQuery::GetTextW("gui_player_lt"), u"Me");
  EXPECT_EQ(GuiQuery::GetProperty("gui_bg_lt", "Image"), "set:broadcast_07 image:bg_0");
  EXPECT_EQ(GuiQuery::GetProperty("gui_num_lb_0", "Image"), "set:broadcast_09 image:num_0");
  EXPECT_EQ(GuiQuery::GetProperty("gui_num_lb_2", "Image"), "set:broadcast_09 image:num_1");
  // The bonus rows queued their notices (the star of 103, then the item and
  // the emblem of 110); the first already slides in.
  EXPECT_EQ(B()->State(CStageGameBroadcast::kNotice), 0);
  EXPECT_TRUE(GuiQuery::IsVisible("gui_new_star"));
  EXPECT_EQ(B()->QueuedNotices(), 2u);
  // Other statistics take the first two rows of their value.
  B()->OnPlayerStat(3, 3, 100);  // balls won: table 4
  B()->OnPlayerStat(4, 3, 100);  // pushes: table 3
  EXPECT_EQ(B()->QueuedAchievements(), 2u);
  for (int i = 0; i < 2000 && (B()->QueuedAchievements() + B()->QueuedNotices()) > 0; ++i) Frames(1);
  EXPECT_EQ(B()->QueuedAchievements(), 0u);
  EXPECT_EQ(B()->QueuedNotices(), 0u);
}

TEST_F(Broadcast, BigNumberStyle) {
  B()->SetNumber("rt", 0, 0);
  EXPECT_FALSE(GuiQuery::IsVisible("gui_numbig_rt"));
  B()->SetNumber("rt", 42, 0);
  EXPECT_EQ(GuiQuery::GetProperty("gui_numbig_rt_1", "Image"), "set:broadcast_04 image:numbig_4");
  EXPECT_EQ(GuiQuery::GetProperty("gui_numbig_rt_0", "Image"), "set:broadcast_04 image:numbig_2");
}

TEST_F(Broadcast, DisabledInAReplay) {
  panels.reset();
  BRELGUI::CGuiSystem::Get().Reset();
  host.replay = true;
  panels = std::make_unique<CInMatchPanels>(host);
  panels->Build();
  B()->AddGoalBroadcast(1, 0, 0, 1, false);
  Frames(3);
  EXPECT_EQ(B()->State(CStageGameBroadcast::kRight), 5);
}

// The achievements' panels in place at the left stand in the column under
// the clock without covering it, the period count under it or each other,
// and end above the chat's lines (the game view from row 278 of 600).
TEST_F(Broadcast, TheLeftPanelsStandBelowTheClockAndItsCountApart) {
  struct Box {
    const char* name;
    float top, bottom;
  };
  std::vector<Box> boxes;
  for (const char* n : {"game_broadcast_left_top", "game_broadcast_left_bottom"}) {
    const BRELGUIX::CWidget w(n);
    boxes.push_back({n, w.GetPosition().y, w.GetPosition().y + w.GetSize().y});
  }
  for (const Box& b : boxes) {
    EXPECT_GE(b.top, CMatchPresentation::kPeriodCountBottom / 600.0f) << b.name;
    EXPECT_LE(b.bottom, 278.0f / 600.0f) << b.name;
  }
  EXPECT_LE(boxes[0].bottom, boxes[1].top);
}

// Every sliding plate either stands whole inside the window or wholly past
// its edge: a run of steps that ends a hair short of the out position must
// not leave a sliver of the plate showing at the edge between goals.
TEST_F(Broadcast, APlateIsWholeInsideOrWhollyOutsideTheWindow) {
  const float width = BRELGUIX::GetDisplayWidth();
  ASSERT_GT(width, 0.0f);
  struct Case {
    const char* what;
    std::vector<const char*> plates;  // checked while the machine shows and after it left
    int machine;
    void (*start)(CStageGameBroadcast&);
  };
  const std::vector<Case> cases = {
      {"goal",
       {"game_broadcast_right_top", "game_broadcast_right_bottom"},
       CStageGameBroadcast::kRight,
       [](CStageGameBroadcast& b) { b.AddGoalBroadcast(1, 1, 0, 1, false); }},
      {"own goal",
       {"game_broadcast_right_top_special"},
       CStageGameBroadcast::kRight,
       [](CStageGameBroadcast& b) { b.AddGoalBroadcast(1, 0, 0, 5, true); }},
      // The first goal of the match (row 101): one single panel.
      {"single achievement",
       {"game_broadcast_left_top"},
       CStageGameBroadcast::kLeftTop,
       [](CStageGameBroadcast& b) { b.OnPlayerStat(0, 1, 100); }},
      // The third goal with 97 before: a pair on both panels.
      {"pair",
       {"game_broadcast_left_top", "game_broadcast_left_bottom"},
       CStageGameBroadcast::kLeftPair,
       [](CStageGameBroadcast& b) { b.OnPlayerStat(0, 3, 100); }},
  };
  for (const Case& c : cases) {
    c.start(*B());
    int shownFrames = 0;
    bool wasShown = false;
    for (int i = 0; i < 400; ++i) {
      Frames(1);
      const int s = B()->State(c.machine);
      for (const char* name : c.plates) {
        const BRELGUIX::CWidget w(name);
        if (!w.IsVisible()) continue;
        const float left = w.GetAbsPosition().x, right = left + w.GetAbsSize().x;
        const bool inside = left >= 0.0f && right <= width;
        const bool outside = right <= 0.0f || left >= width;
        if (s == 2 && !wasShown) EXPECT_TRUE(inside) << c.what << ": " << name << " " << left << ".." << right;
        if (s == 5) EXPECT_TRUE(outside) << c.what << ": " << name << " " << left << ".." << right;
      }
      if (s == 2) ++shownFrames;
      wasShown = wasShown || s == 2;
      if (wasShown && s == 5) break;
    }
    EXPECT_GT(shownFrames, 80) << c.what;
    EXPECT_EQ(B()->State(c.machine), 5) << c.what;
  }
}

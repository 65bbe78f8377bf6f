// The test server's pay of won quests on the shipped quest list and level
// table: the grade the wins select names the group and the points, and the
// points climb the group's levels as the client's bars count them.
#include <gtest/gtest.h>

#include <memory>

#include "InSourceDir.h"
#include "data/CharacterTables.h"
#include "data/QuestList.h"
#include "tools/testserver/TestServerQuests.h"

namespace tq = testserver_quests;

namespace {

class TestServerQuests : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    ASSERT_TRUE(m_quests.Load(CQuestList::PathUnder("Resource/1033")));
    ASSERT_TRUE(LoadLevelup("Resource/1033/Export/Levelup_C.xml", *m_levels));
  }
  CQuestList m_quests;
  std::unique_ptr<SLevelupTable> m_levels = std::make_unique<SLevelupTable>();
};

TEST_F(TestServerQuests, TheWinsGradeNamesTheGroupAndThePoints) {
  // "First Touch" (brain) grades from 0, 2 and 4 wins; "Hold the Lead"
  // (heart) has one grade; "No Hands, No Items" trains the leg.
  struct Case {
    int32_t quest, wins;
    bool doubled;
    int32_t online, group, amount;
  };
  const Case cases[] = {
      {4, 1, false, 3600, 0, 20},  {4, 1, true, 3600, 0, 40},   {4, 1, false, 10800, 0, 20},
      {4, 1, false, 10801, 0, 10}, {4, 1, true, 10801, 0, 20},  {4, 1, false, 18000, 0, 10},
      {4, 1, false, 18001, 0, 0},  {1, 1, false, 0, 1, 10},     {1, 2, false, 0, 1, 15},
      {1, 3, false, 0, 1, 15},     {1, 4, false, 0, 1, 20},     {1, 9, true, 0, 1, 40},
      {3, 1, false, 0, 2, 40},     {2, 1, false, 0, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quest " << c.quest << ", " << c.wins << " wins, doubled " << c.doubled
                                    << ", " << c.online << " s online");
    const CQuestData* q = m_quests.Find(c.quest);
    ASSERT_NE(q, nullptr);
    const tq::Reward r = tq::RewardOf(*q, c.wins, c.doubled, c.online);
    EXPECT_EQ(r.group, c.group);
    EXPECT_EQ(r.amount, c.amount);
  }
}

TEST_F(TestServerQuests, AGradeWithoutAGroupPaysNothing) {
  CQuestData q = *m_quests.Find(4);
  for (int32_t kind : {-1, 4}) {
    q.m_aGrades[0].m_nBonusType = kind;
    const tq::Reward r = tq::RewardOf(q, 1, false, 0);
    EXPECT_EQ(r.group, -1) << kind;
    tq::Groups g;
    EXPECT_EQ(tq::Pay(g, r, *m_levels), 0);
    EXPECT_EQ(g.level, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(g.points, (std::array<int32_t, 4>{}));
  }
}

TEST_F(TestServerQuests, PointsClimbTheGroupsLevels) {
  // The shipped needs: heart 10, 11, 12, ... 19 at level 9; leg 12, 13, 14.
  struct Case {
    int32_t group;
    uint8_t level;
    int32_t points, amount;
    uint8_t levelAfter;
    int32_t pointsAfter, paid;
  };
  const Case cases[] = {
      {0, 0, 0, 20, 1, 10, 20},    // one level (10), 10 toward the next (11)
      {0, 0, 9, 1, 1, 0, 1},       // exactly the need
      {0, 0, 0, 9, 0, 9, 9},       // short of it
      {2, 0, 0, 40, 3, 1, 40},     // 12, 13 and 14 taken
      {0, 9, 0, 19, 10, 0, 19},    // the top level: a full bar, no count
      {0, 9, 5, 100, 10, 0, 100},  // past the top: the rest is not kept
      {0, 10, 0, 20, 10, 0, 0},    // already full: nothing paid
      {1, 3, 4, 0, 3, 4, 0},       // an amount of nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " level " << int(c.level) << " points " << c.points
                                    << " + " << c.amount);
    tq::Groups g;
    g.level[static_cast<size_t>(c.group)] = c.level;
    g.points[static_cast<size_t>(c.group)] = c.points;
    const tq::Groups before = g;
    EXPECT_EQ(tq::Pay(g, {c.group, c.amount}, *m_levels), c.paid);
    EXPECT_EQ(g.level[static_cast<size_t>(c.group)], c.levelAfter);
    EXPECT_EQ(g.points[static_cast<size_t>(c.group)], c.pointsAfter);
    for (size_t o = 0; o < 4; ++o)
      if (o != static_cast<size_t>(c.group)) {
        EXPECT_EQ(g.level[o], before.level[o]) << "group " << o;
        EXPECT_EQ(g.points[o], before.points[o]) << "group " << o;
      }
  }
}

TEST_F(TestServerQuests, ALevelWithoutANeedStopsTheClimb) {
  m_levels->heart[1] = 0;
  tq::Groups g;
  EXPECT_EQ(tq::Pay(g, {0, 50}, *m_levels), 50);
  EXPECT_EQ(g.level[0], 1);
  EXPECT_EQ(g.points[0], 40);  // kept toward a level the table does not price
}

TEST_F(TestServerQuests, AStartIsChargedItsGradesPriceOrRefusedWhenShort) {
  // The shipped prices: "Two on Two" 50 coins until 2 wins, then 100;
  // "Hold the Lead" none. A star-priced grade takes full stars.
  CQuestData stars = *m_quests.Find(3);
  stars.m_aGrades[0].m_nPriceType = 0;
  stars.m_aGrades[0].m_nPrice = 3;
  struct Case {
    const CQuestData* quest;
    int32_t wins, coins;
    uint16_t fullStars;
    bool charged;
    int32_t coinsAfter;
    uint16_t fullStarsAfter;
  };
  const Case cases[] = {
      {m_quests.Find(2), 0, 500, 7, true, 450, 7},   {m_quests.Find(2), 1, 50, 7, true, 0, 7},
      {m_quests.Find(2), 2, 500, 7, true, 400, 7},   {m_quests.Find(2), 2, 99, 7, false, 99, 7},
      {m_quests.Find(2), -1, 49, 0, false, 49, 0},   {m_quests.Find(4), 0, 0, 0, true, 0, 0},
      {&stars, 0, 500, 3, true, 500, 0},             {&stars, 0, 500, 2, false, 500, 2},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.quest, nullptr);
    SCOPED_TRACE(testing::Message() << "quest " << c.quest->m_nQuestIndex << ", " << c.wins << " wins, " << c.coins
                                    << " coins, " << c.fullStars << " full stars");
    int32_t coins = c.coins;
    uint16_t fullStars = c.fullStars;
    EXPECT_EQ(tq::Charge(tq::PriceOf(*c.quest, c.wins), coins, fullStars), c.charged);
    EXPECT_EQ(coins, c.coinsAfter);
    EXPECT_EQ(fullStars, c.fullStarsAfter);
  }
}

TEST_F(TestServerQuests, AGivenUpQuestGetsHalfItsChargeBack) {
  struct Case {
    tq::Price charged;
    int32_t back, coinsAfter;
    uint16_t fullStarsAfter;
  };
  const Case cases[] = {
      {{1, 50}, 25, 125, 10},  {{1, 75}, 37, 137, 10}, {{0, 3}, 1, 100, 11},
      {{1, 1}, 0, 100, 10},    {{-1, 0}, 0, 100, 10},  {{0, 0}, 0, 100, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.charged.type << ", " << c.charged.amount);
    int32_t coins = 100;
    uint16_t fullStars = 10;
    EXPECT_EQ(tq::RefundHalf(c.charged, coins, fullStars), c.back);
    EXPECT_EQ(coins, c.coinsAfter);
    EXPECT_EQ(fullStars, c.fullStarsAfter);
  }
}

}  // namespace

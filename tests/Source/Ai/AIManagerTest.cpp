// The computer-player manager: grid, ball situations, team roles and the
// field queries.
#include <gtest/gtest.h>

#include <cmath>

#include "AiPitch.h"
#include "actor/ActorContext.h"

TEST(AIManagerTest, GridCellsAndHalves) {
  SActorContext ctx;
  CAIManager m(ctx);
  // The grid runs along the pitch's long axis, x: 18 columns of 10 cells.
  ASSERT_EQ(m.Grid().size(), 180u);
  EXPECT_EQ(m.GetCellAt({-17.0f, -9.0f}), 0);
  EXPECT_EQ(m.GetCellAt({-17.0f, -7.0f}), 1);
  EXPECT_EQ(m.GetCellAt({-15.0f, -9.0f}), 10);
  EXPECT_EQ(m.GetCellAt({17.0f, 9.0f}), 179);
  EXPECT_EQ(m.GetCellAt({-17.0f, -8.0f}), -1);  // on a border
  EXPECT_EQ(m.GetCellAt({19.0f, 0.5f}), -1);    // beyond the last column
  EXPECT_TRUE(m.Grid()[0].half);
  EXPECT_FALSE(m.Grid()[179].half);
  EXPECT_TRUE(m.Grid()[89].half);   // the column from x -2 to 0
  EXPECT_FALSE(m.Grid()[90].half);  // the column from x 0 to 2
  m.SwapFieldHalves();
  EXPECT_FALSE(m.Grid()[0].half);
  m.SwapFieldHalves();
  for (const SAIFieldCell& c : m.Grid()) EXPECT_EQ(c.half, c.left < 0.0f) << c.id;
  // No ball stored: nobody has it.
  EXPECT_EQ(m.GetBallSituation(), BALL_NOBODY);
}

TEST(AIManagerTest, BallSituationsForBothSides) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  pitch.GiveBall(2);
  m.current = &pitch.P(2);
  EXPECT_EQ(m.GetBallSituation(), BALL_SELF);
  m.current = &pitch.P(1);
  EXPECT_EQ(m.GetBallSituation(), BALL_TEAMMATE);
  m.current = &pitch.P(5);
  EXPECT_EQ(m.GetBallSituation(), BALL_OPPONENT);
  m.AddGoalKeeper(pitch.P(2));
  EXPECT_EQ(m.GetBallSituation(), BALL_GOALKEEPER);
  m.current = &pitch.P(1);
  EXPECT_EQ(m.GetBallSituation(), BALL_GOALKEEPER);
  pitch.LooseBall(1.0f, 1.0f);
  EXPECT_EQ(m.GetBallSituation(), BALL_NOBODY);
}

TEST(AIManagerTest, DefenceRolesPresserTieAndOneMarkTarget) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  pitch.Spread();
  pitch.Place(5, 0.0f, 0.0f);   // holder, second of its side
  pitch.Place(1, 3.0f, 0.0f);   // as near as player 2,
  pitch.Place(2, -3.0f, 0.0f);  // registered after it
  pitch.GiveBall(5);
  CAIStateMachine& d = m.machines[0];
  d.ChangeState(AIStateById(kTeamDefend), m);
  d.Update(m);
  EXPECT_EQ(pitch.C(1).role, 3);
  EXPECT_EQ(pitch.C(2).role, 2);
  EXPECT_EQ(pitch.C(3).role, 2);
  // Both markers mark the first of the other list that does not hold it.
  EXPECT_EQ(pitch.C(2).markTarget, &pitch.P(4));
  EXPECT_EQ(pitch.C(3).markTarget, &pitch.P(4));
  EXPECT_TRUE(d.waiting);
  EXPECT_EQ(d.waitLimit, 90);

  // Attack: every computer player but the holder supports; the last wins.
  pitch.GiveBall(4);
  CAIStateMachine& a = m.machines[1];
  a.ChangeState(AIStateById(kTeamAttack), m);
  a.Update(m);
  EXPECT_EQ(pitch.C(5).role, 1);
  EXPECT_EQ(pitch.C(6).role, 1);
  EXPECT_EQ(a.support, &pitch.C(6));
  EXPECT_TRUE(a.attacking);
}

TEST(AIManagerTest, PassLaneAndForbiddenRegions) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  pitch.Spread();
  pitch.Place(1, 0.0f, 0.0f);
  pitch.Place(2, 10.0f, 0.0f);
  m.current = &pitch.P(1);
  pitch.Place(3, 5.0f, 0.5f);  // a teammate in the lane
  EXPECT_TRUE(m.IsLaneClear(&pitch.P(2)));
  pitch.Place(4, -3.0f, 1.9f);  // an opponent beside the lane, behind me
  EXPECT_TRUE(m.IsLaneClear(&pitch.P(2)));
  pitch.Place(5, 12.0f, 1.9f);  // beyond the receiver still counts
  EXPECT_FALSE(m.IsLaneClear(&pitch.P(2)));

  m.MapInfo().regions = {{2.0f, -2.0f, 6.0f, 2.0f, 4.0f, 0.0f}};
  SAIPoint t{4.0f, 0.0f};
  m.ClipToRegions({0.0f, 0.0f}, t);  // entering from outside: stops on the left edge
  EXPECT_FLOAT_EQ(t.x, 2.0f);
  EXPECT_FLOAT_EQ(t.z, 0.0f);
  SAIPoint inside{5.0f, 1.0f};
  m.ClipToRegions({3.0f, 0.0f}, inside);  // starting inside: unchanged
  EXPECT_FLOAT_EQ(inside.x, 5.0f);
}

TEST(AIManagerTest, WeightedPickAndScoreTables) {
  const int32_t w[4] = {1, 2, 3, 4};
  const int expected[10] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(aigeo::WeightedPick(r + 20, w, 4), expected[r]) << r;
  EXPECT_EQ(aigeo::WeightedPick(7, w, 1), 0);
  EXPECT_EQ(aigeo::PassScore(25.0f), 90);
  EXPECT_EQ(aigeo::PassScore(25.1f), 100);
  EXPECT_EQ(aigeo::PassScore(1.0f), 3);
  EXPECT_EQ(aigeo::ClosenessScore(0.63f), 120);
  EXPECT_EQ(aigeo::ClosenessScore(1.0f), 100);
  EXPECT_EQ(aigeo::ClosenessScore(25.0f), 3);
  EXPECT_EQ(aigeo::SideTest({0, 0}, {1, 0}, {0, 1}), 2);
  EXPECT_FLOAT_EQ(aigeo::Length(3.0f, 4.0f), 5.0f);
}

TEST(AIManagerTest, ShootTargetWithAndWithoutKeeper) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  pitch.Spread();
  m.current = &pitch.P(1);
  m.ClearGoalKeepers();
  // No keeper: the origin, and nothing drawn.
  const uint32_t before = pitch.Seed();
  const SAIPoint none = m.GetShootTarget(pitch.C(1));
  EXPECT_FLOAT_EQ(none.x, 0.0f);
  EXPECT_FLOAT_EQ(none.z, 0.0f);
  EXPECT_EQ(pitch.Seed(), before);
  EXPECT_EQ(m.GetOpposingGoalKeeper(), nullptr);
  EXPECT_TRUE(m.IsLaneClear(m.GetOpposingGoalKeeper()) || !m.IsLaneClear(nullptr));

  // A keeper on the lower post (home z 2, keeper z 0): always the upper gap.
  pitch.Place(6, 20.0f, 2.0f);
  m.AddGoalKeeper(pitch.P(6));
  pitch.Place(6, 20.0f, 0.0f);
  for (int i = 0; i < 20; ++i) {
    const uint32_t s = pitch.Seed();
    const SAIPoint t = m.GetShootTarget(pitch.C(1));
    EXPECT_EQ(DrawsBetween(s, pitch.Seed()), 3);
    EXPECT_FLOAT_EQ(t.x, 20.0f);
    EXPECT_GE(t.z, 0.0f);
    EXPECT_LE(t.z, 4.0f);
  }
}

TEST(AIManagerTest, ShootingPointsLieInTheZoneForTheAttackDirection) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  for (int i = 0; i < 30; ++i) {
    m.current = &pitch.P(1);  // side 0, first half: the zone as written
    const SAIPoint a = m.GetRandomShootPoint(pitch.C(1));
    EXPECT_GE(a.z, -3.0f);
    EXPECT_LT(a.z, 3.0f);
    EXPECT_GE(a.x, 12.0f);
    EXPECT_LT(a.x, 16.0f);
    m.current = &pitch.P(4);  // side 1: mirrored
    const SAIPoint b = m.GetRandomShootPoint(pitch.C(4));
    EXPECT_LT(b.x, -12.0f);
    EXPECT_GE(b.x, -16.0f);
  }
  // A zone narrower than a unit: x is B.x plus the truncated A.x, no draw.
  m.MapInfo().shootLT = {0.5f, 16.0f};
  m.MapInfo().shootRB = {0.0f, 12.0f};
  m.current = &pitch.P(1);
  const uint32_t s = pitch.Seed();
  EXPECT_FLOAT_EQ(m.GetRandomShootPoint(pitch.C(1)).x, 0.0f);
  EXPECT_EQ(DrawsBetween(s, pitch.Seed()), 1);
}

// The shipped pitch's forbidden regions cover both goals from a body's
// width in front of the goal line to beyond the end walls: a run toward the
// ball in a net, or through a goal, stops with the runner's body out of the
// net. (The practice mode keeps them; the normal match's second read of the
// map section names a file that ships nowhere and empties them.)
TEST(AIManagerTest, RunsIntoTheGoalsStopOutsideTheNets) {
  SAiPitch pitch;
  CAIManager& m = pitch.Mgr();
  // As the game-mode base loads them for the match's map.
  ASSERT_TRUE(m.LoadAIMapInfoXml("AIConfig.xml", 1, YB_SOURCE_DIR));
  ASSERT_EQ(m.MapInfo().regions.size(), 2u);
  struct Case {
    const char* what;
    SAIPoint from, to;
  } cases[] = {
      {"straight at the back of the goal at x = 20", {10.0f, 0.0f}, {21.0f, 0.0f}},
      {"at a ball beside a post of the goal at x = 20", {15.0f, 6.0f}, {20.4f, 1.7f}},
      {"across the mouth of the goal at x = -20", {-19.0f, 5.0f}, {-21.0f, -1.0f}},
      {"from the touch line into the goal at x = -20", {-12.0f, -8.0f}, {-20.6f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pitch.Place(1, c.from.x, c.from.z);
    m.current = &pitch.P(1);
    pitch.C(1).MoveTo(c.to);
    const float x = pitch.C(1).lastPoint[0], z = pitch.C(1).lastPoint[2];
    // Not in a goal, nor so near its line that the body reaches past it.
    EXPECT_FALSE(std::abs(z) < 2.5f && std::abs(x) > 19.5f + 1e-4f) << x << ", " << z;
  }
}

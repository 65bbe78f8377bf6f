// The ball on the embedded default map: golden trajectories (bit for bit,
// checked under gcc and clang), substep counts, bounce and rolling, the
// goal frame, the goal check at the line and the posts, possession and the
// snapshot. YB_PRINT_BALL_GOLDEN=1 prints the golden table instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/scene/BrelMath.h"

#include "BallPitch.h"

namespace {

struct SGolden {
  const char* name;
  float power, angle;
  int32_t type;
  float fromX, fromZ, toX, toZ;
  int frames;
  uint32_t bits[6];  // simulated position and velocity
};

// clang-format off
const SGolden kGolden[] = {
#include "BallGolden.inc"
};
// clang-format on

TEST_F(BallPitch, GoldenTrajectories) {
  const bool print = std::getenv("YB_PRINT_BALL_GOLDEN") != nullptr;
  for (const SGolden& g : kGolden) {
    Launch(BrelVec3(g.fromX, 0.0f, g.fromZ), g.power, g.angle, g.type, BrelVec3(g.toX, 0.0f, g.toZ));
    world.Flow().goalInProgress = 0;
    Frames(g.frames);
    const BrelVec3 p = ball->SimPosition(), v = ball->Velocity();
    const uint32_t bits[6] = {BrelMath::Bits(p.x), BrelMath::Bits(p.y), BrelMath::Bits(p.z),
                              BrelMath::Bits(v.x), BrelMath::Bits(v.y), BrelMath::Bits(v.z)};
    if (print) {
      // A float literal the table compiles back ("60.0f", never "60f").
      const auto literal = [](float f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        std::string s = text;
        if (s.find_first_of(".e") == std::string::npos) s += ".0";
        return s + "f";
      };
      std::printf("    {\"%s\", %s, %s, %d, %s, %s, %s, %s, %d,\n     {0x%08x, 0x%08x, 0x%08x, 0x%08x, "
                  "0x%08x, 0x%08x}},  // %g %g %g\n",
                  g.name, literal(g.power).c_str(), literal(g.angle).c_str(), g.type, literal(g.fromX).c_str(),
                  literal(g.fromZ).c_str(), literal(g.toX).c_str(), literal(g.toZ).c_str(), g.frames, bits[0],
                  bits[1], bits[2], bits[3], bits[4], bits[5],
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
      continue;
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bits[i], g.bits[i]) << g.name << " word " << i;
  }
}

TEST_F(BallPitch, SubstepsFollowTheFrameTime) {
  struct Row {
    float dt60;  // dt x 60
    int steps;
  };
  const Row rows[] = {{0.0f, 0}, {1.0f, 1}, {1.49f, 1}, {1.5f, 2}, {3.0f, 3}};
  ctx.collision = BrelSharedPtr<BrelPhyMap>();  // free flight only
  for (const Row& r : rows) {
    Launch(BrelVec3(0, 5, 0), 60.0f, 0.0f, 0, BrelVec3(0, 0, 10));
    CBall copy = *ball;
    for (int i = 0; i < r.steps; ++i) copy.IntegrateFlight();
    ball->Update(r.dt60 / 60.0f);
    EXPECT_EQ(ball->SimPosition(), copy.SimPosition()) << r.dt60;
    EXPECT_EQ(ball->Velocity(), copy.Velocity()) << r.dt60;
  }
}

TEST_F(BallPitch, KickTypesChangeTheLaunchVelocity) {
  ctx.collision = BrelSharedPtr<BrelPhyMap>();
  Launch(BrelVec3(0, 0, 0), 60.0f, 0.0f, 0, BrelVec3(0, 0, 10));
  const BrelVec3 plain = ball->Velocity();
  Launch(BrelVec3(0, 0, 0), 60.0f, 0.0f, 4, BrelVec3(0, 0, 10));
  const BrelVec3 half = ball->Velocity();
  EXPECT_EQ(half.y, plain.y * 0.5f);
  EXPECT_EQ(half.z, plain.z);
  Launch(BrelVec3(0, 0, 0), 60.0f, 0.0f, 5, BrelVec3(0, 0, 10));
  EXPECT_LT(ball->Velocity().y, 0.0f);  // driven into the ground
  EXPECT_EQ(ball->Velocity().z, plain.z * 1.7f);
  Launch(BrelVec3(0, 0, 0), 60.0f, 0.0f, 2, BrelVec3(0, 0, 10));
  const BrelVec3 lob = ball->Velocity();
  EXPECT_NEAR(lob.y / lob.z, 6.0f * plain.y / plain.z, 1e-4f);
  // Straight above: no horizontal direction, yaw 0.
  Launch(BrelVec3(0, 0, 0), 60.0f, 0.0f, 0, BrelVec3(0, 0, 0));
  EXPECT_EQ(ball->Velocity().x, 0.0f);
  EXPECT_GT(ball->Velocity().z, 0.0f);
  // A launch above 100 units per frame gets no spin and no first step.
  Launch(BrelVec3(0, 0, 0), 40000.0f, 0.0f, 0, BrelVec3(0, 0, 10));
  EXPECT_EQ(ball->Spin().angle, 0.0f);
  EXPECT_EQ(ball->SimPosition(), BrelVec3(0, 0.2f, 0));
}

TEST_F(BallPitch, BouncesOnTheFloorAndRollsToAStop) {
  // Dropped from 2 m: it bounces lower each time and never sinks.
  Launch(BrelVec3(0, 2, 0), 0.0f, 0.0f, 0, BrelVec3(0, 0, 1));
  float lowest = 10.0f, secondPeak = 0.0f;
  bool rising = false;
  int bounces = 0;
  for (int i = 0; i < 600; ++i) {
    const float vy = ball->Velocity().y;
    Frames(1);
    lowest = std::min(lowest, ball->SimPosition().y);
    if (vy < 0.0f && ball->Velocity().y > 0.0f) {
      ++bounces;
      rising = true;
    }
    if (rising && bounces == 1) secondPeak = std::max(secondPeak, ball->SimPosition().y);
  }
  EXPECT_GE(bounces, 2);
  EXPECT_GT(secondPeak, 0.3f);
  EXPECT_LT(secondPeak, 1.5f);
  EXPECT_GT(lowest, 0.1f);
  // A low kick along the grass rolls, slows and stops (the bounce cuts
  // the ground speed to zero; only the frame's gravity remains).
  Launch(BrelVec3(0, 0, -5), 40.0f, 0.0f, 4, BrelVec3(5, 0, -5));
  Frames(1200);
  const BrelVec3 rest = ball->SimPosition();
  Frames(60);
  EXPECT_EQ(ball->SimPosition().x, rest.x);
  EXPECT_EQ(ball->SimPosition().z, rest.z);
  EXPECT_GT(ball->SimPosition().x, 1.0f);
  EXPECT_NEAR(ball->SimPosition().y, 0.2f, 0.01f);
}

TEST_F(BallPitch, PostAndNetAreSolid) {
  CPlayer* shooter = AddPlayer(1, 0, 10, 0);
  // Straight at the right-hand post of the x = 20 goal: it comes back.
  Launch(BrelVec3(12, 0, -2.06f), 120.0f, 0.0f, 4, BrelVec3(30, 0, -2.06f));
  ball->SetLastToucher(static_cast<int32_t>(shooter->Id()));
  Frames(120);
  EXPECT_LT(ball->Velocity().x, 0.0f);
  EXPECT_LT(ball->SimPosition().x, 20.0f);
  EXPECT_EQ(flow.goals, 0);
  // Into the mouth: a goal, and the back of the net (x = 21.5) holds the
  // ball and takes most of its speed.
  world.Flow().goalInProgress = 0;
  Launch(BrelVec3(12, 0, 0), 120.0f, 0.0f, 4, BrelVec3(30, 0, 0));
  ball->SetLastToucher(static_cast<int32_t>(shooter->Id()));
  float deepest = 0.0f, before = 0.0f, after = 0.0f;
  for (int i = 0; i < 240; ++i) {
    const float vx = ball->Velocity().x;
    Frames(1);
    deepest = std::max(deepest, ball->SimPosition().x);
    if (vx > 0.0f && ball->Velocity().x <= 0.0f && before == 0.0f) {
      before = vx;
      after = -ball->Velocity().x;
    }
  }
  EXPECT_EQ(flow.goals, 1);
  // A step is tested at the start of the next one: the centre is at most
  // one step (0.4) past the net before it is put back.
  EXPECT_LT(deepest, 21.9f);
  EXPECT_GT(deepest, 21.2f);
  EXPECT_LT(ball->SimPosition().x, 21.5f);
  EXPECT_LT(after, before * 0.15f);
}

TEST_F(BallPitch, GoalCheckAtTheLine) {
  CPlayer* blue = AddPlayer(1, 0, 10, 0);
  CPlayer* red = AddPlayer(2, 1, -10, 0);
  struct Row {
    const char* what;
    float x, z, toX, toZ;
    int32_t toucher;
    int goals;          // goals counted by the mode
    int32_t outcome;    // the highest outcome the map's NPCs are told
    int32_t gateTeam;
    uint8_t scorerFlag;
  };
  const Row rows[] = {
      {"shot in by team 0 at x = 20", 16.0f, 0.0f, 30.0f, 0.0f, 1, 1, 1, 1, 1},
      {"own goal of team 0 at x = -20", -16.0f, -0.5f, -30.0f, -0.5f, 1, 1, 1, 0, 0},
      {"nobody touched it", 16.0f, 0.0f, 30.0f, 0.0f, -1, 0, 0, -1, 0},
      {"wide of the post: a near miss", 16.0f, -3.5f, 30.0f, -3.5f, 2, 0, 0, -1, 0},
  };
  for (const Row& r : rows) {
    world.Flow().goalInProgress = 0;
    flow.goals = 0;
    flow.lastGateTeam = -1;
    blue->SetClassByte(0, 0);
    red->SetClassByte(0, 0);
    Launch(BrelVec3(r.x, 0, r.z), 100.0f, 0.0f, 4, BrelVec3(r.toX, 0, r.toZ));
    ball->SetLastToucher(r.toucher);
    int32_t told = -2;
    ball->SetGoalNotify([&told](int32_t v) { told = std::max(told, v); });
    Frames(90);
    ball->SetGoalNotify(nullptr);
    EXPECT_EQ(flow.goals, r.goals) << r.what;
    EXPECT_EQ(told, r.outcome) << r.what;
    EXPECT_EQ(flow.lastGateTeam, r.gateTeam) << r.what;
    EXPECT_EQ(ball->Disabled(), r.goals == 1) << r.what;
    const CPlayer* toucher = r.toucher == 1 ? blue : r.toucher == 2 ? red : nullptr;
    if (toucher != nullptr) {
      EXPECT_EQ(toucher->ClassByte(0), r.scorerFlag) << r.what;
    }
  }
  // A ball leaving the goal through the mouth is moving away from the gate.
  world.Flow().goalInProgress = 0;
  flow.goals = 0;
  Launch(BrelVec3(21, 0, 0), 60.0f, 0.0f, 4, BrelVec3(0, 0, 0));
  ball->SetLastToucher(1);
  int32_t told = -2;
  ball->SetGoalNotify([&told](int32_t v) { told = std::max(told, v); });
  Frames(30);
  ball->SetGoalNotify(nullptr);
  EXPECT_EQ(flow.goals, 0);
  EXPECT_EQ(told, -1);
  // The second half swaps the defenders of the gates.
  world.Flow().goalInProgress = 0;
  world.Flow().phase = kPhaseSecondHalf;
  Launch(BrelVec3(16, 0, 0), 100.0f, 0.0f, 4, BrelVec3(30, 0, 0));
  ball->SetLastToucher(2);
  Frames(90);
  EXPECT_EQ(flow.goals, 1);
  EXPECT_EQ(flow.lastGateTeam, 0);
  EXPECT_EQ(red->ClassByte(0), 1);
  // Reset clears the scorer flag and the disabled state.
  ball->Reset(nullptr);
  EXPECT_EQ(red->ClassByte(0), 0);
  EXPECT_FALSE(ball->Disabled());
}

// Mission trigger names: "hit_<n>" with 0 <= n < 18 is a target, reported
// as n + 18 when hit on the x < 0 side (the goal at x = -20).
TEST(BallMissionTargetTest, TriggerNames) {
  struct Row {
    const char* name;
    float x;
    bool target;
    const char* reported;
  };
  const Row rows[] = {{"hit_5", 1.0f, true, "hit_5"},    {"hit_5", -1.0f, true, "hit_23"},
                      {"hit_0", 0.0f, true, "hit_0"},    {"hit_17_b", -0.5f, true, "hit_35"},
                      {"hit_18", 1.0f, false, ""},       {"hit_x", 1.0f, false, ""},
                      {"hit", 1.0f, false, ""},          {"miss_3", 1.0f, false, ""},
                      {"hit_-1", 1.0f, false, ""},       {"hit_", 1.0f, false, ""}};
  for (const Row& r : rows) {
    std::string t;
    EXPECT_EQ(CBall::MissionTarget(r.name, r.x, t), r.target) << r.name;
    if (r.target) { EXPECT_EQ(t, r.reported) << r.name; }
  }
}

// In a mission the ball checks the mission's target layer (none without
// one) and reports the target it went into once the mode counts the goal:
// the same target in the goal at x = -20 is told apart as n + 18.
TEST_F(BallPitch, MissionTargetsInTheGoalMouth) {
  struct CMission : IMissionTargets {
    int32_t layer = 8;
    std::vector<std::string> hits;
    int32_t TargetLayer() const override { return layer; }
    int32_t BallCollisionMask() const override { return 3; }
    void OnTargetHit(const std::string& t) override { hits.push_back(t); }
  } mission;
  std::ifstream f(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  text += "object hit_5 8\nquad 20.2 0 2  20.2 0 -2  20.2 2.4 -2  20.2 2.4 2\n"
          "quad -20.2 0 2  -20.2 0 -2  -20.2 2.4 -2  -20.2 2.4 2\n";
  auto targets = BrelSharedPtr<BrelPhyMap>(new BrelPhyMap);
  BrelString error;
  ASSERT_TRUE(targets->Parse(text, BrelString("targets.col"), error)) << error.c_str();
  targets->Prepare();
  ctx.collision = targets;
  ctx.modeKind = 3;
  ctx.mission = &mission;
  AddPlayer(1, 0, 10, 0);
  struct Row {
    float end;  // the goal line shot at
    int32_t layer;
    const char* reported;  // null: no goal
  };
  const Row rows[] = {{20.0f, 8, "hit_5"}, {-20.0f, 8, "hit_23"}, {20.0f, -1, nullptr}};
  for (const Row& r : rows) {
    mission.layer = r.layer;
    mission.hits.clear();
    world.Flow().goalInProgress = 0;
    flow.goals = 0;
    Launch(BrelVec3(r.end * 0.8f, 0, -1.0f), 100.0f, 0.0f, 4, BrelVec3(r.end * 1.5f, 0, -1.0f));
    ball->SetLastToucher(1);
    Frames(90);
    EXPECT_EQ(flow.goals, r.reported != nullptr ? 1 : 0) << r.end << " " << r.layer;
    ASSERT_EQ(mission.hits.size(), r.reported != nullptr ? 1u : 0u) << r.end << " " << r.layer;
    if (r.reported != nullptr) { EXPECT_EQ(mission.hits[0], r.reported); }
  }
  ctx.mission = nullptr;
}

TEST_F(BallPitch, IdleResetAfterThirtySeconds) {
  Launch(BrelVec3(3, 0, 3), 0.0f, 0.0f, 0, BrelVec3(3, 0, 4));
  Frames(1800);  // exactly 30.0 s: still where it lies... almost
  const float idle = ball->IdleTime();
  EXPECT_NEAR(idle, 30.0f, 0.01f);
  EXPECT_NE(ball->SimPosition().x, 0.0f);
  while (ball->IdleTime() > 0.0f && ball->IdleTime() <= 30.0f) Frames(1);
  EXPECT_EQ(ball->IdleTime(), 0.0f);
  EXPECT_LT(std::abs(ball->SimPosition().x) + std::abs(ball->SimPosition().z), 1e-3f);
  // Half time stops the idle clock.
  world.Flow().phase = kPhaseHalfTime;
  Frames(10);
  EXPECT_EQ(ball->IdleTime(), 0.0f);
}

TEST_F(BallPitch, TouchGivesTheBallAndDribbles) {
  CPlayer* a = AddPlayer(1, 0, 0, -0.7f);
  Launch(BrelVec3(0, 0, 0), 0.0f, 0.0f, 0, BrelVec3(0, 0, 1));
  ball->OnPlayerTouch(*a);
  EXPECT_EQ(ball->HolderId(), 1);
  EXPECT_EQ(ball->LastToucherId(), 1);
  EXPECT_EQ(ball->Velocity(), BrelVec3());
  Frames(5);
  const BrelVec3 hold = a->HoldPoint();
  EXPECT_EQ(ball->SimPosition().x, hold.x);
  EXPECT_EQ(ball->SimPosition().z, hold.z);
  EXPECT_NEAR(ball->SimPosition().y, 0.2f, 1e-4f);
  // A teammate's touch changes nothing.
  CPlayer* b = AddPlayer(2, 0, 1, 0);
  ball->OnPlayerTouch(*b);
  EXPECT_EQ(ball->HolderId(), 1);
}

TEST_F(BallPitch, SnapshotRestoresEveryByte) {
  CPlayer* a = AddPlayer(1, 0, 10, 0);
  Launch(BrelVec3(10, 0, -1), 110.0f, 0.3f, 2, BrelVec3(30, 0, -2));
  ball->SetLastToucher(static_cast<int32_t>(a->Id()));
  Frames(20);
  CStateWriter saved;
  ball->SaveState(saved);
  Frames(200);
  CStateWriter after;
  ball->SaveState(after);
  CStateReader in(saved.Bytes().data(), saved.Bytes().size());
  ASSERT_TRUE(ball->RestoreState(in));
  world.Flow().goalInProgress = 0;
  Frames(200);
  CStateWriter again;
  ball->SaveState(again);
  EXPECT_EQ(after.Bytes(), again.Bytes());
  // Bytes of another actor are refused.
  std::vector<uint8_t> bad = saved.Bytes();
  bad[0] ^= 0xFF;
  CStateReader badIn(bad.data(), bad.size());
  EXPECT_FALSE(ball->RestoreState(badIn));
  CStateReader shortIn(saved.Bytes().data(), 10);
  EXPECT_FALSE(ball->RestoreState(shortIn));
}

}  // namespace

TEST_F(BallPitch, ABallOnTheEdgeOfTwoFloorTrianglesTakesOneContact) {
  // The pitch's two triangles meet on its diagonal, through the kick-off
  // spot: a drop there bounces as it does anywhere else on the grass.
  const auto drop = [&](float x, float z) {
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(x, 0.4f, z));
    std::vector<float> heights;
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      heights.push_back(ball->SimPosition().y);
    }
    return heights;
  };
  const std::vector<float> off = drop(-7.0f, -3.0f);
  EXPECT_EQ(drop(0.0f, 0.0f), off);
  EXPECT_EQ(drop(11.0f, -6.5f), off);
}

TEST_F(BallPitch, ABallDroppedOnTheFloorStaysWhereItLiesOnTheSeams) {
  // The pitch's quad is cut along its diagonal from (-22, 13) to (22, -13),
  // through the kick-off spot. Beside it the neighbouring triangle's edge
  // reaches into a ball that lands from a drop: it must not push the ball
  // sideways (it used to roll some 0.16 away and settle there).
  const float len = std::sqrt(44.0f * 44.0f + 26.0f * 26.0f);
  const float ax = 44.0f / len, az = -26.0f / len;  // along the diagonal
  const float px = az, pz = -ax;                   // across it
  struct Row {
    const char* name;
    float along, across;  // from the kick-off spot
  };
  const Row rows[] = {
      {"on the diagonal at the spot", 0.0f, 0.0f},
      {"0.03 right of the spot", 0.0f, 0.03f},
      {"0.04 right of the spot", 0.0f, 0.04f},
      {"0.05 right of the spot", 0.0f, 0.05f},
      {"0.03 left of the spot", 0.0f, -0.03f},
      {"0.05 left of the spot", 0.0f, -0.05f},
      {"0.04 right, 10 up the diagonal", 10.0f, 0.04f},
      {"0.04 left, 17 down the diagonal", -17.0f, -0.04f},
      {"on the diagonal 10 up", 10.0f, 0.0f},
      {"0.15 right of the spot", 0.0f, 0.15f},
      {"far from any seam", -3.0f, 6.0f},
  };
  for (const Row& r : rows) {
    const float x = ax * r.along + px * r.across, z = az * r.along + pz * r.across;
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(x, 0.4f, z));
    Frames(1500);  // 25 s: any drift has long shown (the idle reset is at 30 s)
    const BrelVec3 p = ball->SimPosition();
    EXPECT_EQ(p.x, x) << r.name;
    EXPECT_EQ(p.z, z) << r.name;
    EXPECT_NEAR(p.y, ball->Radius(), 0.01f) << r.name;
    EXPECT_EQ(ball->Velocity().x, 0.0f) << r.name;
    EXPECT_EQ(ball->Velocity().z, 0.0f) << r.name;
  }
}

// Kicks, passes and body contact on the default map: the pass direction
// table, pass aiming, the draws of the kick button (their count is part of
// the match), the kick modifiers, body separation, and whole kicks and
// passes from the command to the ball in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BallPitch.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Kick.h"

namespace {

class KickPitch : public BallPitch {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.StepActors();
  }
  static SMatchCommand Cmd(uint8_t kind, float x, float z, uint8_t flag = 0) {
    SMatchCommand c;
    c.kind = kind;
    const float p[3] = {x, 0.0f, z};
    c.SetPoint(p);
    c.flag = flag;
    return c;
  }
  // `p` holds the ball at its feet.
  void GiveBall(CPlayer& p) {
    ball->PlaceAt(BrelVec3(p.HoldPoint().x, 0.2f, p.HoldPoint().z));
    ball->OnPlayerTouch(p);
    p.SetHoldState(1);
  }
};

TEST_F(KickPitch, PassDirectionFromTheAngle) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  struct Row {
    float degrees;  // of the point, from the facing (+z), positive to +x
    float charge;
    const char* action;
  };
  const Row rows[] = {
      {180.0f, 16.0f, "BackPass"}, {29.0f, 16.0f, "FrontPass"}, {45.0f, 16.0f, "RightPass"},
      {-45.0f, 16.0f, "LeftPass"}, {0.0f, 80.0f, "KickPrepare"},
  };
  for (const Row& r : rows) {
    GiveBall(*p);
    p->SetAttributeBase(0, 50.0f);  // charges above 50 kick instead
    p->kickPower = r.charge;
    const float a = r.degrees * BrelMath::M_DEG2RAD;
    const float point[3] = {5.0f * BrelMath::Sin(a), 0.0f, 5.0f * BrelMath::Cos(a)};
    p->ChoosePassDirection(point, 1);
    ASSERT_NE(p->Layer(0)->GetNextAction(), nullptr) << r.action;
    EXPECT_STREQ(p->Layer(0)->GetNextAction()->GetName(), r.action) << r.degrees;
    p->Layer(0)->DeleteNextChain();
  }
  // Below the least kick power nothing happens, not even the aim.
  p->kickPower = 14.0f;
  p->targetX = 3.0f;
  const float point[3] = {-5.0f, 0.0f, 5.0f};
  p->ChoosePassDirection(point, 1);
  EXPECT_EQ(p->targetX, 3.0f);
  EXPECT_EQ(p->Layer(0)->GetNextAction(), nullptr);
}

TEST_F(KickPitch, PassAimsAlongOrAtThePoint) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  GiveBall(*p);
  const float near[3] = {1.4f, 0.0f, 0.0f};
  p->PassBall(near, 0);
  EXPECT_NEAR(p->targetX, 10.0f, 1e-4f);
  EXPECT_EQ(p->kickOrigin, 11);
  const float far[3] = {1.6f, 0.0f, 0.0f};
  p->PassBall(far, 0);
  EXPECT_EQ(p->targetX, 1.6f);
  // To a teammate by match index (ids 1 and 0x7E000003: index 1): his
  // position, and the ball remembers him.
  CPlayer* mate = AddPlayer(0x7E000003, 0, 3, 4);
  const float byIndex[3] = {1.0f, 1.0f, 1.0f};
  p->PassBall(byIndex, 1);
  EXPECT_EQ(p->targetX, mate->Position().x);
  EXPECT_EQ(p->targetZ, mate->Position().z);
  EXPECT_EQ(ball->ChosenReceiverId(), mate->Id());
  // An index that names nobody does nothing.
  for (float nobody : {2.0f, -1.0f, 250.0f}) {
    p->targetX = 7.0f;
    const float point[3] = {nobody, nobody, nobody};
    p->PassBall(point, 1);
    EXPECT_EQ(p->targetX, 7.0f) << nobody;
  }
}

TEST_F(KickPitch, CallForTheBallMakesAComputerMateHoldingItPass) {
  // Server-sized ids: persons 4242 and 4243, computer players 0x7E0000NN.
  CPlayer* caller = AddPlayer(4242, 0, 0, -6);
  CPlayer* person = AddPlayer(4243, 0, 4, -6);
  CPlayer* computer = AddPlayer(0x7E000002, 0, 0, 0, 0.0f, "fixture", true);
  CPlayer* opponent = AddPlayer(0x7E000001, 1, 5, 5, 0.0f, "fixture", true);
  // A room's computer seat: a controller drives him, his set-up says person.
  CPlayer* seat = AddPlayer(0x7E000004, 0, -4, 0);
  seat->SetAiControlled(true);
  struct Row {
    const char* what;
    CPlayer* holder;
    CPlayer* named;  // null: an index past the players
    bool passes;
  };
  const Row rows[] = {
      {"a computer mate holding the ball", computer, computer, true},
      {"a mate a computer seat drives, holding the ball", seat, seat, true},
      {"a person mate (he passes himself)", person, person, false},
      {"a computer opponent", opponent, opponent, false},
      {"a computer mate without the ball", opponent, computer, false},
      {"an index past the players", computer, nullptr, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ball->Reset(nullptr);
    GiveBall(*r.holder);
    r.holder->kickOrigin = 0;
    ball->SetChosenReceiver(-1);
    // The record as every client reads it back: the holder's index packed
    // into the point.
    const int32_t index = r.named ? world.PlayerIndex(r.named->Id()) : 5;
    ASSERT_EQ(index, r.named ? ctx.PlayerIndex(static_cast<uint32_t>(r.named->Id())) : 5);
    SMatchCommand c;
    const float x = static_cast<float>(index);
    const float point[3] = {x, x, x};
    c.SetPoint(point);
    caller->PassToActor(c.point, 1);
    EXPECT_EQ(r.holder->kickOrigin == 11, r.passes);
    EXPECT_EQ(ball->ChosenReceiverId(), r.passes ? caller->Id() : -1);
    if (r.passes) {
      EXPECT_EQ(r.holder->targetX, caller->Position().x);
      EXPECT_EQ(r.holder->targetZ, caller->Position().z);
    }
    if (CAction* a = r.holder->Layer(0)) a->DeleteNextChain();
  }
}

TEST_F(KickPitch, KickButtonDrawsAFixedCount) {
  // Facing the x = 20 goal.
  CPlayer* p = AddPlayer(1, 0, 10, 0, BrelMath::HALF_PI);
  CPlayer* o = AddPlayer(2, 1, 0, -5, BrelMath::HALF_PI);
  struct Row {
    const char* what;
    float opponentX, opponentZ;
    int draws[2];  // the counts that may occur
  };
  const Row rows[] = {
      {"an opponent inside the closing distance", 10.0f, -1.0f, {2, 2}},
      {"open goal", -10.0f, -8.0f, {3, 4}},
  };
  for (const Row& r : rows) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
      o->ResetPose(BrelVec3(r.opponentX, 0.0f, r.opponentZ), BrelMath::HALF_PI);
      o->UpdateWorldMatrix();
      GiveBall(*p);
      world.Random().SetSeed(seed);
      const float point[3] = {0.0f, 0.0f, 0.0f};
      p->DoKick(point, 0);
      const int n = DrawsSince(world, seed);
      EXPECT_TRUE(n == r.draws[0] || n == r.draws[1]) << r.what << " seed " << seed << " draws " << n;
      EXPECT_EQ(p->kickOrigin, 12);
      // The aim lies on the goal line of the x = 20 goal, between the posts.
      EXPECT_NEAR(p->targetX, 20.0f, 1e-4f) << r.what;
      EXPECT_GE(p->targetZ, -2.0f);
      EXPECT_LE(p->targetZ, 2.0f);
      p->Layer(0)->DeleteNextChain();
    }
  }
}

// Nobody in goal (practice, missions): the kick button aims at post B's
// half, and the launch's turn, always toward post A's side by one of the
// table's angles, takes it back across the mouth: from four steps before
// the goal's middle it crosses the line between the posts whatever the
// draws.
TEST_F(KickPitch, WithNobodyInGoalTheAimedKickTurnsBackIntoTheMouth) {
  CPlayer* p = AddPlayer(1, 0, 16, 0, BrelMath::HALF_PI);
  const SBallGate* gate = nullptr;
  for (size_t i = 0; i < ball->Gates().size(); ++i)
    if (ball->GateTeam(i) != p->Team()) gate = &ball->Gates()[i];
  ASSERT_NE(gate, nullptr);
  ASSERT_NEAR(gate->position.x, 20.0f, 1e-3f);
  const float line = gate->position.x, low = std::min(gate->postA.z, gate->postB.z),
              high = std::max(gate->postA.z, gate->postB.z);
  const float table[] = {KickTuning(801), KickTuning(802), KickTuning(803),
                         KickTuning(804), KickTuning(805), KickTuning(807)};
  for (const float z : {-0.75f, 0.0f, 0.75f}) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
      p->ResetPose(BrelVec3(16.0f, 0.0f, z), BrelMath::HALF_PI);
      p->UpdateWorldMatrix();
      GiveBall(*p);
      world.Random().SetSeed(seed);
      const float point[3] = {0.0f, 0.0f, 0.0f};
      p->DoKick(point, 0);
      // On B's half of the line (its middle included, a little past B when
      // the spread draw adds to it).
      const float fromMiddle = p->targetZ - gate->position.z, towardB = gate->postB.z - gate->position.z;
      EXPECT_GE(fromMiddle * towardB, 0.0f) << "seed " << seed << " aim " << p->targetZ;
      const float yaw = BrelMath::Atan2(p->targetX - 16.0f, p->targetZ - z);
      for (const float degrees : table) {
        const float a = yaw + degrees * (BrelMath::PI / 180.0f);
        const float crossing = z + (line - 16.0f) / BrelMath::Sin(a) * BrelMath::Cos(a);
        EXPECT_GT(crossing, low) << "from z " << z << " seed " << seed << " turned " << degrees;
        EXPECT_LT(crossing, high) << "from z " << z << " seed " << seed << " turned " << degrees;
      }
      p->Layer(0)->DeleteNextChain();
    }
  }
}

TEST_F(KickPitch, KickModifiers) {
  CPlayer* p = AddPlayer(1, 0, 0, 0);
  p->kickPower = 30.0f;
  // Attribute 3 is the chance of a straight kick.
  p->SetAttributeBase(3, 1.0f);
  for (uint32_t seed = 1; seed < 20; ++seed) {
    world.Random().SetSeed(seed);
    CPlayer::SKickResult r;
    p->ApplyKickModifiers(0, r);
    EXPECT_EQ(r.angle, 0.0f);
    EXPECT_EQ(DrawsSince(world, seed), 1);  // the accuracy draw only
    EXPECT_GT(r.power, 0.0f);
  }
  p->SetAttributeBase(3, 0.0f);
  int crooked = 0;
  for (uint32_t seed = 1; seed < 20; ++seed) {
    world.Random().SetSeed(seed);
    CPlayer::SKickResult r;
    p->ApplyKickModifiers(2, r);
    if (r.angle != 0.0f) {
      ++crooked;
      EXPECT_EQ(DrawsSince(world, seed), 2);
    }
  }
  EXPECT_GT(crooked, 10);
  // The aimed kick always deviates by a table angle; other kinds give 0.
  CPlayer::SKickResult r;
  p->ApplyKickModifiers(4, r);
  EXPECT_EQ(r.power, KickTuning(810));
  EXPECT_GT(r.angle, 0.0f);
  p->ApplyKickModifiers(9, r);
  EXPECT_EQ(r.power, 0.0f);
  EXPECT_EQ(r.angle, 0.0f);
}

TEST_F(KickPitch, BodiesPartToExactlyPointEight) {
  struct Row {
    const char* what;
    float bx, bz;
    uint32_t flagsA, flagsB;
    float ax1, bx1;  // x after one resolution
  };
  const Row rows[] = {
      {"0.5 apart", 0.5f, 0.0f, 0, 0, -0.15f, 0.65f},
      {"b walls", 0.5f, 0.0f, 0, 0x8, -0.3f, 0.5f},
      {"both wall", 0.5f, 0.0f, 0x8, 0x8, 0.0f, 0.5f},
      {"same spot: the lower id moves toward +x", 0.0f, 0.0f, 0, 0, 0.4f, -0.4f},
  };
  for (const Row& r : rows) {
    world.Reset();
    ctx.players.clear();
    CPlayer* a = AddPlayer(1, 0, 0, 0);
    CPlayer* b = AddPlayer(2, 1, r.bx, r.bz);
    a->UpdateWorldMatrix();
    b->UpdateWorldMatrix();
    a->SetEffectFlags(r.flagsA);
    b->SetEffectFlags(r.flagsB);
    a->ResolveBodyContacts();
    a->UpdateWorldMatrix();
    b->UpdateWorldMatrix();
    EXPECT_NEAR(a->Position().x, r.ax1, 1e-5f) << r.what;
    EXPECT_NEAR(b->Position().x, r.bx1, 1e-5f) << r.what;
  }
}

TEST_F(KickPitch, ShotFromTheKickButtonFliesAtTheGoal) {
  CPlayer* p = AddPlayer(1, 0, 12, 0, BrelMath::HALF_PI, "kick_fixture");
  Steps(1);
  GiveBall(*p);
  p->kickPower = 40.0f;
  p->AddControl(Cmd(12, 0, 0));
  bool flying = false;
  for (int i = 0; i < 90 && !flying; ++i) {
    Steps(1);
    flying = ball->Holder() == nullptr && ball->Velocity().x > 0.05f;
  }
  ASSERT_TRUE(flying);
  EXPECT_EQ(p->kickOrigin, 17);
  EXPECT_EQ(p->kickPower, 0.0f);
  EXPECT_EQ(p->HoldState(), 2);
  // The aimed kick leaves within the offset table's largest angle.
  const BrelVec3 v = ball->Velocity();
  EXPECT_LE(std::abs(v.z), v.x * std::tan(KickTuning(807) * BrelMath::M_DEG2RAD) + 1e-3f);
}

TEST_F(KickPitch, StraightShotScores) {
  CPlayer* p = AddPlayer(1, 0, 12, 0, BrelMath::HALF_PI, "kick_fixture");
  p->SetAttributeBase(3, 1.0f);  // always straight
  Steps(1);
  GiveBall(*p);
  p->AddControl(Cmd(10, 20, 0, 1));
  Steps(150);
  EXPECT_EQ(flow.goals, 1);
  EXPECT_EQ(flow.lastGateTeam, 1);
  EXPECT_EQ(p->ClassByte(0), 1);  // the scorer cheers
}

TEST_F(KickPitch, PassToATeammateSteersAndArrives) {
  CPlayer* p = AddPlayer(1, 0, 0, 0, 0.0f, "kick_fixture");
  CPlayer* mate = AddPlayer(2, 0, 1.5f, 8, 0.0f, "kick_fixture");
  Steps(1);
  GiveBall(*p);
  p->AddControl(Cmd(11, 1.0f, 0, 1));  // the mate's match index
  bool steering = false;
  for (int i = 0; i < 60 && !steering; ++i) {
    Steps(1);
    steering = ball->PassSteering() == 1;
  }
  ASSERT_TRUE(steering);
  EXPECT_EQ(ball->PassReceiverId(), 2);
  EXPECT_EQ(mate->passTarget, 1);
  EXPECT_EQ(p->kickOrigin, 17);
  Steps(200);
  EXPECT_EQ(ball->HolderId(), 2);
  EXPECT_EQ(ball->AssistPasserId(), 1);
}

TEST_F(KickPitch, ASteeredPassGoingStraightUpKeepsItsFlight) {
  CPlayer* p = AddPlayer(1, 0, 0, 0, 0.0f, "kick_fixture");
  AddPlayer(2, 0, 1.5f, 8, 0.0f, "kick_fixture");
  Steps(1);
  GiveBall(*p);
  p->AddControl(Cmd(11, 1.0f, 0, 1));
  for (int i = 0; i < 60 && ball->PassSteering() != 1; ++i) Steps(1);
  ASSERT_EQ(ball->PassSteering(), 1);
  // No flat speed: there is no heading to turn, and nothing may become NaN.
  ball->SetVelocity(BrelVec3(0.0f, 0.2f, 0.0f));
  Steps(1);
  const BrelVec3 v = ball->Velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
}

}  // namespace

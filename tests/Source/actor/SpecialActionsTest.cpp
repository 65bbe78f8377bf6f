// Special and ultimate actions: the start rules (identity table, hold
// state, fury cost, ids from peers without a record), each special's
// timing and result from a small situation, and the ultimates' fury rule.
#include <gtest/gtest.h>

#include "Engine/scene/BrelMath.h"
#include "ItemPitch.h"
#include "actor/GoalKeeper.h"
#include "actor/SpecialObjects.h"

namespace {

class Specials : public ItemPitch {
 protected:
  void SetUp() override {
    ItemPitch::SetUp();
    for (int32_t id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 3000, 3001,
                       3002, 3003, 3004, 3005, 3006})
      items.SetRecord(id, SMatchItemRecord{-200.0f, 0});
    items.SetRecord(5000, SMatchItemRecord{-1000.0f, 1});
    items.SetRecord(5003, SMatchItemRecord{-1000.0f, 0});
    items.SetRecord(5002, SMatchItemRecord{0.0f, 0});
  }
  void GiveBall(CPlayer& p) {
    ball->PlaceAt(BrelVec3(p.HoldPoint().x, 0.2f, p.HoldPoint().z));
    ball->OnPlayerTouch(p);
    p.SetHoldState(1);
  }
  // The action the special started: the body's follower or a new layer.
  static const char* Started(CPlayer& p, int layersBefore) {
    if (CAction* next = p.Layer(0)->GetNextAction()) return next->GetName();
    if (p.GetCount() > layersBefore) return p.Layer(p.GetCount() - 1)->GetName();
    return "";
  }
};

TEST_F(Specials, StartRules) {
  items.SetRecord(1002, SMatchItemRecord{-100.0f, 0});
  items.SetRecord(3002, SMatchItemRecord{50.0f, 0});  // a skill that gives fury
  struct Row {
    const char* what;
    int32_t id;
    int32_t hold;
    float fury;
    const char* started;
    float furyAfter;
  };
  const Row rows[] = {
      {"with the ball", 2000, 1, 300.0f, "LoopKick", 100.0f},
      {"a with-ball skill without it", 2000, 0, 300.0f, "", 300.0f},
      {"a without-ball skill with it", 3000, 1, 300.0f, "", 300.0f},
      {"too little fury", 3000, 0, 199.0f, "", 199.0f},
      {"fury exactly the cost", 3000, 0, 200.0f, "HeadKick", 0.0f},
      {"beside the body", 1000, 0, 300.0f, "SuperRunning", 100.0f},
      {"common, with the ball", 3006, 1, 300.0f, "Gravity", 100.0f},
      {"a positive cost adds", 3002, 0, 60.0f, "Dance", 110.0f},
      {"outside the table", 1002, 0, 300.0f, "", 300.0f},
      {"no item record (a peer's id)", 4321, 0, 300.0f, "", 300.0f},
  };
  uint32_t id = 1;
  for (const Row& r : rows) {
    CPlayer* p = Player(id, 0, static_cast<float>(id), 0.0f);
    ++id;
    p->SetHoldState(r.hold);
    p->SetFury(r.fury);
    p->Layer(2)->Resume();
    const int layers = p->GetCount();
    p->UseSpecialAction(r.id);
    EXPECT_STREQ(Started(*p, layers), r.started) << r.what;
    EXPECT_FLOAT_EQ(p->Fury(), r.furyAfter) << r.what;
    // The kick meter is suspended whatever the outcome.
    EXPECT_EQ(p->Layer(2)->GetState(), kActWaiting) << r.what;
  }
}

TEST_F(Specials, LoopKickReleasesTheBallOnceAtItsMoment) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  p->SetFury(500.0f);
  Steps(1);
  GiveBall(*p);
  p->UseSpecialAction(2000);
  int frames = 0;
  while (ball->HolderId() == 1 && frames < 120) {
    Steps(1);
    ++frames;
  }
  // "loop_kick" passes frame 9 after 9 / 30 s: the 18th-19th update.
  EXPECT_GE(frames, 17);
  EXPECT_LE(frames, 21);
  EXPECT_GT(ball->GetSpeed(), 0.0f);
  EXPECT_EQ(p->HoldState(), 2);
  Steps(60);
  EXPECT_EQ(p->HoldState(), 0);
  EXPECT_STREQ(p->BodyActionName(), "Breathing");
  EXPECT_STREQ(p->Layer(1)->GetName(), "Cool");
}

TEST_F(Specials, BallSpecialsReleaseTheBallAtTheirMoment) {
  struct Row {
    int32_t id;
    bool ultimate;
    int lo, hi;  // the update that releases the ball
  };
  // Animation frames run at 30 a second, updates at 60.
  const Row rows[] = {
      {2002, false, 46, 52},   // SuddenKick: frame 24
      {2003, false, 206, 212},  // OverHead: frame 104
      {2004, false, 46, 54},   // ThroughPass: its kick passes frame 24
      {2005, false, 14, 18},   // SABackPass: 15 ticks
      {5000, true, 154, 162},  // SuperKick: frame 78 after the turn
      {5001, true, 268, 276},  // TornadoKick: frame 135 after the turn
  };
  uint32_t id = 1;
  for (const Row& r : rows) {
    CPlayer* p = Player(id, 0, -8.0f, -4.0f * static_cast<float>(id), BrelMath::HALF_PI);
    ++id;
    Steps(1);
    GiveBall(*p);
    p->SetFury(1000.0f);
    if (r.ultimate) {
      p->SetUltimateActionId(r.id);
      p->UseUltimateAction();
    } else {
      p->UseSpecialAction(r.id);
    }
    int frames = 0;
    while (ball->HolderId() == p->Id() && frames < 400) {
      Steps(1);
      ++frames;
    }
    EXPECT_GE(frames, r.lo) << r.id;
    EXPECT_LE(frames, r.hi) << r.id;
    EXPECT_GT(ball->GetSpeed(), 0.0f) << r.id;
    Steps(320);
    EXPECT_EQ(p->HoldState(), 0) << r.id;
    EXPECT_STRNE(p->BodyActionName(), "") << r.id;
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(0.0f, 0.2f, 0.0f));
  }
}

TEST_F(Specials, HeadHoldingCarriesTheBallOnTheHead) {
  CPlayer* p = Player(1, 0, 4.0f, -8.0f);
  Steps(1);
  GiveBall(*p);
  p->SetFury(1000.0f);
  p->UseSpecialAction(2001);
  Steps(70);
  // The juggle is over: the ball rides on the head while HoldingCount runs.
  EXPECT_STREQ(p->Layer(1)->GetName(), "HoldingCount");
  EXPECT_TRUE(p->HasEffectFlag(0x40));
  EXPECT_TRUE(p->BallCarried());
  // After the settings' 360 ticks the ball comes down to the feet: the
  // player keeps it.
  Steps(370);
  EXPECT_STREQ(p->Layer(1)->GetName(), "HoldBall");
  EXPECT_FALSE(p->HasEffectFlag(0x40));
  EXPECT_EQ(ball->HolderId(), p->Id());
}

TEST_F(Specials, PassSignAsksTheMateWithTheBall) {
  CPlayer* signer = Player(1, 0, 0.0f, -4.0f);
  CPlayer* holder = Player(2, 0, 4.0f, -8.0f);
  Steps(1);
  GiveBall(*holder);
  signer->SetFury(1000.0f);
  signer->SetHoldState(0);
  signer->UseSpecialAction(3001);
  bool asked = false;
  for (int i = 0; i < 200 && !asked; ++i) {
    Steps(1);
    asked = std::string(holder->BodyActionName()) == "SignPass" ||
            (holder->Layer(0)->GetNextAction() != nullptr &&
             std::string(holder->Layer(0)->GetNextAction()->GetName()) == "SignPass");
  }
  ASSERT_TRUE(asked);
  // The holder turns toward the signer, then passes.
  bool passed = false;
  for (int i = 0; i < 40 && !passed; ++i) {
    Steps(1);
    passed = std::string(holder->BodyActionName()) == "FrontPass";
  }
  EXPECT_TRUE(passed);
}

TEST_F(Specials, TeamPassBoostsEveryMateAndPassesToTheOneFacedBest) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  CPlayer* ahead = Player(2, 0, 0.0f, 8.0f);
  CPlayer* side = Player(3, 0, 8.0f, 0.0f);
  CPlayer* foe = Player(4, 1, 0.0f, 4.0f);
  Steps(1);
  GiveBall(*p);
  p->SetFury(500.0f);
  p->UseSpecialAction(2006);
  EXPECT_EQ(ahead->CountEffects(2006), 1);
  EXPECT_EQ(side->CountEffects(2006), 1);
  EXPECT_EQ(foe->CountEffects(2006), 0);
  // The pass is this player's, toward the mate ahead.
  EXPECT_FLOAT_EQ(p->targetX, ahead->Position().x);
  EXPECT_FLOAT_EQ(p->targetZ, ahead->Position().z);
  EXPECT_FLOAT_EQ(p->Fury(), 300.0f);
}

TEST_F(Specials, TimedBodySpecials) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  struct Row {
    int32_t id;
    uint32_t bit;
    int on, off;  // frames after which the bit is still set / clear again
  };
  const Row rows[] = {
      {1000, 0x2, 55, 70},    // SuperRunning: more than 60 ticks
      {1001, 0x1, 145, 160},  // Might: more than 150 ticks
      {3004, 0x8, 170, 190},  // WallDefense: fps x 3
  };
  for (const Row& r : rows) {
    p->SetFury(1000.0f);
    p->SetHoldState(0);
    p->UseSpecialAction(r.id);
    Steps(r.on);
    EXPECT_TRUE(p->HasEffectFlag(r.bit)) << r.id;
    Steps(r.off - r.on);
    EXPECT_FALSE(p->HasEffectFlag(r.bit)) << r.id;
  }
}

TEST_F(Specials, WallStandsWithItsActionAndPushesOthersOut) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  CPlayer* other = Player(2, 1, 0.0f, 1.6f);
  p->SetFury(1000.0f);
  p->UseSpecialAction(3004);
  Steps(3);
  ASSERT_EQ(group->Size(), 1);
  auto* wall = dynamic_cast<CDefenseWall*>(group->GetAt(0));
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->IsSetUp());
  // The owner stays where he is; the other player is pushed along z.
  EXPECT_FLOAT_EQ(p->Position().z, 0.0f);
  EXPECT_GT(other->Position().z, 1.6f);
  Steps(200);
  EXPECT_EQ(group->Size(), 0);
}

TEST_F(Specials, ShoutWordFellsTheFirstOpponentAhead) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  CPlayer* foe = Player(2, 1, 0.0f, 4.0f);
  CPlayer* mate = Player(3, 0, 0.5f, 2.0f);
  p->SetFury(1000.0f);
  p->UseSpecialAction(3005);
  int frames = 0;
  while (group->Size() == 0 && frames < 100) {
    Steps(1);
    ++frames;
  }
  // The word comes at tick 50.
  ASSERT_EQ(group->Size(), 1);
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 52);
  Steps(40);
  EXPECT_EQ(group->Size(), 0);
  EXPECT_STREQ(foe->BodyActionName(), "FallOver");
  EXPECT_STRNE(mate->BodyActionName(), "FallOver");
}

TEST_F(Specials, DrawsAndWindows) {
  CPlayer* p = Player(1, 0, 6.0f, 6.0f);  // away from the ball
  // DodgeRandom draws once when made, the other dodges never.
  for (int32_t id : {1003, 1004, 1005}) {
    p->SetFury(1000.0f);
    world.Random().SetSeed(5);
    p->UseSpecialAction(id);
    EXPECT_EQ(DrawsSince(world, 5), id == 1005 ? 1 : 0) << id;
    Steps(60);
  }
  // Earthquake: the quake bit within [49, 79) of the jump's clock.
  p->SetFury(1000.0f);
  p->UseSpecialAction(3003);
  bool seen = false, started = false;
  for (int i = 0; i < 260; ++i) {
    Steps(1);
    const CAction* a = p->Find("Earthquake");
    if (a == nullptr) {
      if (started) break;
      continue;
    }
    started = true;
    const float t = p->AnimController()->GetTime();
    if (p->HasEffectFlag(0x4)) {
      seen = true;
      EXPECT_GE(t, 49.0f);
      EXPECT_LE(t, 79.5f);
    }
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(p->HasEffectFlag(0x4));
}

TEST_F(Specials, GravitySlowsTheNearHolderOnly) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  CPlayer* holder = Player(2, 1, 0.0f, 5.0f);
  Steps(1);
  GiveBall(*holder);
  p->SetFury(1000.0f);
  const float speed = holder->GetAttribute(4);
  p->UseSpecialAction(3006);
  Steps(3);
  EXPECT_EQ(holder->CountEffects(3006), 1);
  EXPECT_FLOAT_EQ(holder->GetAttribute(4), speed - speed * 0.6f);
  Steps(400);
  EXPECT_EQ(holder->CountEffects(3006), 0);
  EXPECT_FLOAT_EQ(holder->GetAttribute(4), speed);
}

TEST_F(Specials, UltimatesNeedAFullBar) {
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  CPlayer* mate = Player(2, 0, 3.0f, 0.0f);
  CPlayer* foe = Player(3, 1, 6.0f, 0.0f);
  struct Row {
    int32_t id, hold;
    float fury;
    const char* started;
  };
  const Row rows[] = {
      {5003, 0, 999.0f, ""},         {5003, 0, 1000.0f, "UltraRush"}, {5003, 1, 1000.0f, ""},
      {5000, 0, 1000.0f, ""},        {5000, 1, 1000.0f, "SuperKickPrepare"}, {0, 1, 1000.0f, ""},
  };
  for (const Row& r : rows) {
    p->SetUltimateActionId(r.id);
    p->SetHoldState(r.hold);
    p->SetFury(r.fury);
    p->UseUltimateAction();
    const CAction* next = p->Layer(0)->GetNextAction();
    EXPECT_STREQ(next != nullptr ? next->GetName() : "", r.started) << r.id << " " << r.fury;
    p->Layer(0)->DeleteNextChain();
  }
  // CheerUp: 200 a second from the user to each team-mate, for 5 seconds.
  p->SetUltimateActionId(5002);
  p->SetFury(1000.0f);
  mate->SetFury(0.0f);
  foe->SetFury(0.0f);
  p->SetAttributeBase(10, 0.0f);
  mate->SetAttributeBase(10, 0.0f);
  foe->SetAttributeBase(10, 0.0f);
  p->UseUltimateAction();
  ASSERT_NE(p->Find("CheerUp"), nullptr);
  Steps(6 * 60);
  EXPECT_EQ(p->Find("CheerUp"), nullptr);
  EXPECT_FLOAT_EQ(mate->Fury(), 1000.0f);
  EXPECT_FLOAT_EQ(p->Fury(), 0.0f);
  EXPECT_FLOAT_EQ(foe->Fury(), 0.0f);
}

}  // namespace

namespace {

TEST_F(Specials, WallAndIceStandInTheBallsWay) {
  // The ball flies at the face of what stands at the origin from +z (a
  // step's path is tested after the step): back off it with the default
  // material, outside it; over it, on through. Where it is once it turned.
  auto fly = [this](float height) {
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(0.0f, height, 3.0f));
    ball->SetVelocity(BrelVec3(0.0f, 0.0f, -0.3f));
    for (int i = 0; i < 12 && ball->Velocity().z < 0.0f; ++i) Steps(1);
    return ball->SimPosition().z;
  };
  CPlayer* p = Player(1, 0, 0.0f, 0.0f);
  p->SetFury(1000.0f);
  p->UseSpecialAction(3004);
  Steps(2);
  ASSERT_EQ(ball->Walls().size(), 1u);
  // The wall is 2.6 deep: its face at z = 1.3.
  EXPECT_GE(fly(1.0f), 1.3f);
  EXPECT_GT(ball->Velocity().z, 0.0f);
  EXPECT_LT(ball->Velocity().z, 0.3f);
  const CStateWriter standing = Save();
  EXPECT_LT(fly(4.5f), 0.0f);
  Steps(200);
  EXPECT_TRUE(ball->Walls().empty());
  // A restored wall stands in the ball's way again.
  ASSERT_TRUE(Restore(standing));
  ASSERT_EQ(ball->Walls().size(), 1u);
  EXPECT_GE(fly(1.0f), 1.3f);
  Steps(200);
  ASSERT_TRUE(ball->Walls().empty());

  // The ice block (1.9 a side, from the frozen player's feet up as it is
  // drawn) stands while he is frozen: a rolling ball meets it too.
  CPlayer* user = Player(2, 1, 5.0f, 5.0f);
  Setting(6010, 9, 1, 120, 0.0f);
  user->AddItem(SCarriedItem{6010, 3});
  ASSERT_EQ(user->ApplyItemEffect(6010), 0);
  Steps(2);
  ASSERT_NE(p->Find("Ice"), nullptr);
  ASSERT_EQ(ball->IceBlocks().size(), 1u);
  EXPECT_GE(fly(1.2f), 0.95f);
  EXPECT_GT(ball->Velocity().z, 0.0f);
  EXPECT_GE(fly(0.2f), 0.95f);
  EXPECT_GT(ball->Velocity().z, 0.0f);
  for (int i = 0; i < 600 && p->Find("Ice") != nullptr; ++i) Steps(1);
  EXPECT_TRUE(ball->IceBlocks().empty());
}

}  // namespace

namespace {

TEST_F(Specials, SuperKickPrepareTurnsAThirdUntilCloseThenKicks) {
  struct Row {
    float degrees;  // of the target from the facing; positive turns first
    int turnUpdates;  // updates of a third before the last turn
  };
  // 60 degrees: 40, 26.7, 17.8 (below 22.5) left after each third.
  const Row rows[] = {{60.0f, 3}, {-60.0f, 0}};
  uint32_t id = 1;
  for (const Row& r : rows) {
    CPlayer* p = Player(id, 0, 4.0f * static_cast<float>(id), -8.0f);
    ++id;
    Steps(1);
    GiveBall(*p);
    p->SetFury(1000.0f);
    p->SetUltimateActionId(5000);
    p->UseUltimateAction();
    const float a = r.degrees * BrelMath::M_DEG2RAD;
    p->targetX = p->Position().x + 10.0f * BrelMath::Sin(a);
    p->targetZ = p->Position().z + 10.0f * BrelMath::Cos(a);
    int updates = 0;
    auto kicking = [p] {
      const CAction* next = p->Layer(0)->GetNextAction();
      return std::string(p->BodyActionName()) == "SuperKick" ||
             (next != nullptr && std::string(next->GetName()) == "SuperKick");
    };
    while (!kicking() && updates < 10) {
      Steps(1);
      ++updates;
    }
    // A third of the angle each update while at least pi/8 remains, then
    // the rest at once and the kick.
    EXPECT_EQ(updates, r.turnUpdates + 1) << r.degrees;
    EXPECT_TRUE(kicking());
    Steps(1);
    EXPECT_NEAR(p->GetRelativeAngle(BrelVec3(p->targetX, 0.0f, p->targetZ)), 0.0f, 1e-3f);
  }
}

TEST_F(Specials, LookHereDrawsOncePerOpposingKeeper) {
  for (int32_t team = 0; team < 2; ++team) world.AddActor(std::make_unique<CGoalKeeper>(ctx, SKeeperSetup::DefaultMap(team)));
  CPlayer* p = Player(1, 0, 6.0f, 6.0f);
  Steps(1);
  p->SetFury(1000.0f);
  p->UseSpecialAction(1006);
  world.Random().SetSeed(9);
  Steps(2);
  // One keeper of the other team (far away or near, the draw is taken).
  EXPECT_EQ(DrawsSince(world, 9), 1);
  EXPECT_TRUE(p->HasEffectFlag(0x20));
  Steps(130);
  EXPECT_FALSE(p->HasEffectFlag(0x20));
  EXPECT_STREQ(p->BodyActionName(), "Breathing");
}

TEST_F(Specials, LookHereAngersANearKeeperWhoWatchesTheDistracterUntilItEnds) {
  CGoalKeeper* keeper[2] = {};
  for (int32_t team = 0; team < 2; ++team) {
    auto k = std::make_unique<CGoalKeeper>(ctx, SKeeperSetup::DefaultMap(team));
    keeper[team] = k.get();
    world.AddActor(std::move(k));
  }
  // Within 10 of the other side's keeper, off his line.
  const BrelVec3 home = keeper[1]->HomePosition();
  CPlayer* p = Player(1, 0, home.x + 4.0f, home.z - 6.0f);
  Steps(1);
  // A seed whose first draw is odd: the distraction works.
  uint32_t seed = 1;
  for (;; ++seed) {
    CMatchRandom r;
    r.SetSeed(seed);
    if (r.Rand() & 1) break;
  }
  p->SetFury(1000.0f);
  p->UseSpecialAction(1006);
  world.Random().SetSeed(seed);
  Steps(2);
  ASSERT_STREQ(keeper[1]->GetAction(0)->GetName(), "Angry");
  EXPECT_EQ(keeper[1]->GetAction(0)->Parameter(), "1");
  EXPECT_STRNE(keeper[0]->GetAction(0)->GetName(), "Angry");
  Steps(10);
  EXPECT_NEAR(keeper[1]->GetRelativeAngle(p->Position()), 0.0f, 1e-3f);
  // The watched id survives a rollback with the keeper's action.
  const CStateWriter saved = Save();
  const uint64_t hash = world.Hash();
  Steps(5);
  ASSERT_TRUE(Restore(saved));
  EXPECT_EQ(world.Hash(), hash);
  EXPECT_EQ(keeper[1]->GetAction(0)->Parameter(), "1");
  Steps(130);
  EXPECT_STREQ(keeper[1]->GetAction(0)->GetName(), "GoalKeeping");
  EXPECT_NEAR(keeper[1]->GetRelativeAngle(p->Position()), 0.0f, 1e-3f);
}

}  // namespace

// The river map's aunt and skateboarder and the summoned BigMama: their
// state machines from the river map's records with a seeded generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/scene/BrelMath.h"
#include "NpcFixtures.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "npc/NpcReactions.h"
#include "npc/BackAunt.h"
#include "npc/BigMama.h"
#include "npc/MapNpcGroup.h"
#include "npc/SlipBoy.h"

using namespace npctest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The river map's record of a type.
MapNpcRecord RiverRecord(const CMapInfo& map, const char* type) {
  for (const MapNpcRecord& r : map.m_mapNpcs)
    if (r.name == type) return r;
  ADD_FAILURE() << type;
  return MapNpcRecord();
}

class RiverNpcs : public InSource {
 protected:
  void SetUp() override {
    InSource::SetUp();
    map = SampleMap("./Resource/map/river/");
  }
  std::unique_ptr<CMapInfo> map;
};

TEST(NpcAngles, WrapTakesOneTurnAtMost) {
  const float pi = BrelMath::PI;
  for (const auto& [in, out] : {std::pair{0.5f, 0.5f}, std::pair{pi + 0.5f, 0.5f - pi}, std::pair{-pi - 0.5f, pi - 0.5f},
                                std::pair{3.0f * pi, pi}})
    EXPECT_NEAR(NpcWrapAngle(in), out, 1e-5f) << in;
}

// Seats: a free one at least 5 away is taken (and the held one given
// back); when none qualifies she keeps hers after a bounded number of
// draws, the same on every client.
TEST_F(RiverNpcs, AuntPicksFreeSeatsFarEnough) {
  ASSERT_EQ(map->m_spectatorLocations.size(), 10u);
  struct Case {
    const char* what;
    int taken;   // seats 0..taken-1 occupied by others
    bool noMap;  // a group without seats
    bool picks;
    int draws;   // -1: at least one
  } cases[] = {{"free seats", 0, false, true, -1},
               {"all taken", 10, false, false, CBackAunt::kMaxSeatDraws},
               {"no seats", 0, true, false, 0}};
  for (const Case& c : cases) {
    SNpcPitch pitch(9);
    CMapNpcGroup group(pitch.ctx);
    group.SetMapInfo(c.noMap ? nullptr : map.get());
    group.CreateNpcs({RiverRecord(*map, "BackAunt")});
    auto& aunt = *dynamic_cast<CBackAunt*>(group.GetAt(0));
    EXPECT_EQ(aunt.DropPool(), (std::vector<int32_t>{6001, 6001, 6001, 6003})) << c.what;
    EXPECT_EQ(aunt.HeldSeat(), -1);
    EXPECT_NEAR(aunt.TargetAngle(), BrelMath::PI, 1e-5f);
    for (int i = 0; i < c.taken; ++i) group.OccupySeat(i);
    const BrelVec3 seatBefore = aunt.TargetSeat();
    const uint32_t before = pitch.random.GetSeed();
    aunt.PickNextSeat();
    const int draws = DrawsBetween(before, pitch.random.GetSeed());
    if (c.draws < 0) {
      EXPECT_GE(draws, 1) << c.what;
    } else {
      EXPECT_EQ(draws, c.draws) << c.what;
    }
    EXPECT_EQ(aunt.HeldSeat() >= 0, c.picks) << c.what;
    if (!c.picks) {
      EXPECT_EQ(aunt.TargetSeat().z, seatBefore.z) << c.what;
      continue;
    }
    const BrelVec3 d = aunt.TargetSeat() - aunt.Position();
    EXPECT_GE(d.x * d.x + d.y * d.y + d.z * d.z, 25.0f) << c.what;
    EXPECT_TRUE(group.IsSeatTaken(aunt.HeldSeat()));
    // The next seat gives the held one back.
    const int32_t first = aunt.HeldSeat();
    aunt.PickNextSeat();
    EXPECT_NE(aunt.HeldSeat(), first);
    EXPECT_FALSE(group.IsSeatTaken(first));
  }
  // A seat exactly 5 away may be taken, one 4.99 away never.
  SNpcPitch pitch(13);
  CMapNpcGroup near(pitch.ctx);
  near.SetMapInfo(map.get());
  near.CreateNpcs({RiverRecord(*map, "BackAunt")});
  auto& aunt = *dynamic_cast<CBackAunt*>(near.GetAt(0));
  const BrelVec3 at = aunt.Position();
  map->m_spectatorLocations.resize(2);
  map->m_spectatorLocations[0].m_position = at + BrelVec3(0.0f, 0.0f, 4.99f);
  map->m_spectatorLocations[1].m_position = at + BrelVec3(0.0f, 0.0f, -5.0f);
  for (int k = 0; k < 3; ++k) {
    near.ReleaseSeat(aunt.HeldSeat());
    aunt.PickNextSeat();
    EXPECT_EQ(aunt.HeldSeat(), 1);
  }
  // The seat 5 away is her target.
  EXPECT_NEAR(aunt.TargetSeat().z, at.z - 5.0f, 1e-5f);

  // Register: one entry per holder, the first equal one released.
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.OccupySeat(3);
  group.OccupySeat(3);
  group.ReleaseSeat(3);
  EXPECT_TRUE(group.IsSeatTaken(3));
  group.ReleaseSeat(-1);
  group.ReleaseSeat(3);
  EXPECT_FALSE(group.IsSeatTaken(3));
}

// Turning, walking backwards to the seat, falling when bumped while she
// walks; a bump while she turns does nothing.
TEST_F(RiverNpcs, AuntWalksBackwardsAndFallsWhenBumped) {
  SNpcPitch pitch(20);  // her first seat lies along her row, a quarter turn away
  CMapNpcGroup group(pitch.ctx);
  group.SetMapInfo(map.get());
  group.CreateNpcs({RiverRecord(*map, "BackAunt")});
  auto& aunt = *dynamic_cast<CBackAunt*>(group.GetAt(0));
  EXPECT_NEAR(aunt.Position().x, -12.0f, 1e-4f);
  EXPECT_NEAR(aunt.Position().z, 15.0f, 1e-4f);
  CFakeBall& ball = pitch.ball;
  ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
  aunt.UpdateNpc(kDt);
  ASSERT_EQ(StateOf(aunt), "BackAuntActive");
  // Bumped while turning: nothing.
  ball.pos = aunt.Position();
  ball.speed = 0.1f;
  aunt.UpdateNpc(kDt);
  EXPECT_EQ(ball.contacts, 0);
  ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
  int steps = 0;
  while (StateOf(aunt) == "BackAuntActive" && steps < 20) {
    aunt.UpdateNpc(kDt);
    ++steps;
  }
  ASSERT_EQ(StateOf(aunt), "BackAuntMove");
  // At most pi/12 a step: no more than twelve steps for any turn.
  EXPECT_LE(steps, 12);
  // Her back is to the seat: walking backwards brings her closer.
  const BrelVec3 seat = aunt.TargetSeat();
  const float before = NpcFlatDistance(aunt.Position(), seat);
  for (int i = 0; i < 60; ++i) aunt.UpdateNpc(kDt);
  EXPECT_LT(NpcFlatDistance(aunt.Position(), seat), before - 1.0f);
  // Bumped while walking: she drops a box (5 or 6 draws) and falls.
  ball.pos = aunt.Position();
  const uint32_t seed = pitch.random.GetSeed();
  aunt.UpdateNpc(kDt);
  EXPECT_EQ(ball.contacts, 1);
  EXPECT_EQ(pitch.boxes.Size(), 1);
  EXPECT_EQ(DrawsBetween(seed, pitch.random.GetSeed()), 6);
  aunt.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(aunt), "BackAuntFall");
  // Falling: no second bump; up again she picks a new seat.
  for (int i = 0; i < 30; ++i) aunt.UpdateNpc(kDt);
  EXPECT_EQ(ball.contacts, 1);
  ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
  for (int i = 0; i < 60 && StateOf(aunt) == "BackAuntFall"; ++i) aunt.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(aunt), "BackAuntActive");
}

// With no other seat to go to she stands at hers and tries again every
// step (a walk to where she stands would end in the same step, and again);
// a seat that comes free sends her off.
TEST_F(RiverNpcs, AuntWithoutASeatToGoToStands) {
  for (bool seats : {false, true}) {
    SNpcPitch pitch(5);
    CMapNpcGroup group(pitch.ctx);
    group.SetMapInfo(seats ? map.get() : nullptr);
    group.CreateNpcs({RiverRecord(*map, "BackAunt")});
    auto& aunt = *dynamic_cast<CBackAunt*>(group.GetAt(0));
    for (int i = 0; i < 10; ++i) group.OccupySeat(i);
    const uint32_t seed = pitch.random.GetSeed();
    for (int i = 0; i < 5; ++i) aunt.UpdateNpc(kDt);
    EXPECT_EQ(StateOf(aunt), "BackAuntActive") << seats;
    EXPECT_EQ(aunt.HeldSeat(), -1) << seats;
    if (!seats) {
      EXPECT_EQ(DrawsBetween(seed, pitch.random.GetSeed()), 0);
      continue;
    }
    group.ReleaseSeat(2);  // 12 away
    aunt.UpdateNpc(kDt);
    EXPECT_EQ(aunt.HeldSeat(), 2);
    for (int i = 0; i < 13 && StateOf(aunt) == "BackAuntActive"; ++i) aunt.UpdateNpc(kDt);
    EXPECT_EQ(StateOf(aunt), "BackAuntMove");
  }
}

TEST_F(RiverNpcs, SkateboarderSpotsAreBounded) {
  SNpcPitch pitch(4);
  CMapNpcGroup group(pitch.ctx);
  const uint32_t seed = pitch.random.GetSeed();
  group.CreateNpcs({RiverRecord(*map, "SlipBoy")});
  auto& boy = *dynamic_cast<CSlipBoy*>(group.GetAt(0));
  EXPECT_EQ(DrawsBetween(seed, pitch.random.GetSeed()), 1);  // the first spot
  ASSERT_EQ(boy.Spots().size(), 5u);
  EXPECT_TRUE(boy.DropPool().empty());
  struct Case {
    std::vector<BrelVec3> spots;
    BrelVec3 target;
    bool moves;
    int draws;  // -1: at least one
  } cases[] = {{{{0, 0, 0}, {9, 0, 0}}, {0, 0, 0}, true, -1},
               {{{0, 0, 0}}, {0, 0, 0}, false, CSlipBoy::kMaxSpotDraws},
               {{{0, 0, 0}, {4.99f, 0, 0}}, {0, 0, 0}, false, CSlipBoy::kMaxSpotDraws},
               {{}, {1, 0, 1}, false, 0}};
  for (const Case& c : cases) {
    boy.SetSpots(c.spots, c.target);
    const uint32_t before = pitch.random.GetSeed();
    boy.PickNextSpot();
    const int draws = DrawsBetween(before, pitch.random.GetSeed());
    if (c.draws < 0) {
      EXPECT_GE(draws, 1);
    } else {
      EXPECT_EQ(draws, c.draws) << c.spots.size();
    }
    EXPECT_EQ(boy.TargetSpot().x != c.target.x, c.moves) << c.spots.size();
  }
}

// The revenge: a kicked ball makes him fall and go after the kicker, who is
// waited for while immune, knocked over and loses half his fury; a ball
// without a kicker, or one that hits him in the air, changes nothing.
TEST_F(RiverNpcs, SkateboarderTakesRevengeOnTheKicker) {
  SNpcPitch pitch(8);
  CMapNpcGroup group(pitch.ctx);
  group.CreateNpcs({RiverRecord(*map, "SlipBoy")});
  auto& boy = *dynamic_cast<CSlipBoy*>(group.GetAt(0));
  CFakeBall& ball = pitch.ball;
  ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
  boy.UpdateNpc(kDt);
  ASSERT_EQ(StateOf(boy), "SlipBoySlip");
  EXPECT_EQ(boy.BoardAt(), "slip_board");
  // No kicker: he skates on, the ball passes.
  ball.pos = boy.Position();
  ball.speed = 0.1f;
  boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoySlip");
  EXPECT_EQ(ball.contacts, 0);
  // A kicker: he falls and remembers the player.
  std::unique_ptr<CPlayer> kicker = PlayerAt(pitch.ctx, 5, boy.Position() + BrelVec3(6.0f, 0.0f, 0.0f));
  kicker->SetFury(80.0f);
  ball.kicker = 5;
  ball.pos = boy.Position();
  boy.UpdateNpc(kDt);
  EXPECT_EQ(ball.contacts, 1);
  EXPECT_EQ(boy.TargetPlayerId(), 5);
  ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
  boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoyFall");
  EXPECT_EQ(boy.BoardAt(), "slip_boards");
  // Immune (effect bit 0x20): he runs up and waits.
  kicker->SetEffectFlags(0x20);
  int steps = 0;
  for (; StateOf(boy) != "SlipBoyWait" && steps < 400; ++steps) boy.UpdateNpc(kDt);
  ASSERT_EQ(StateOf(boy), "SlipBoyWait");
  for (int i = 0; i < 5; ++i) boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoyWait");
  kicker->SetEffectFlags(0);
  boy.UpdateNpc(kDt);
  boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoyAttack");
  EXPECT_NEAR(kicker->Fury(), 40.0f, 1e-4f);
  // The player leaves the match: a chase after him ends in skating.
  boy.SetTargetPlayerId(77);
  EXPECT_EQ(boy.TargetPlayer(), nullptr);
  for (int i = 0; i < 200 && StateOf(boy) != "SlipBoySlip"; ++i) boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoySlip");
  // He jumps after at most 390 updates of skating; in the air a bump only
  // bounces the ball off him.
  for (int i = 0; i < 400 && StateOf(boy) != "SlipBoyJump"; ++i) boy.UpdateNpc(kDt);
  ASSERT_EQ(StateOf(boy), "SlipBoyJump");
  ball.pos = boy.Position();
  const int contacts = ball.contacts;
  boy.UpdateNpc(kDt);
  EXPECT_EQ(ball.contacts, contacts + 1);
  boy.UpdateNpc(kDt);
  EXPECT_EQ(StateOf(boy), "SlipBoyJump");
}

// BigMama: hidden until summoned; the entrance hands over after two
// seconds of animation, the run ends 2.5 from the keeper with the hit, the
// hit hides her; a goal or a phase reset hides her at once.
TEST_F(RiverNpcs, BigMamaRunsAtTheKeeperAndHides) {
  struct Case {
    const char* what;
    bool goal;   // a goal while she hits
    bool reset;  // a phase reset while she runs
  } cases[] = {{"to the end", false, false}, {"goal", true, false}, {"reset", false, true}};
  for (const Case& c : cases) {
    SNpcPitch pitch(1);
    SKeeperSetup ks = SKeeperSetup::DefaultMap(1);
    auto* keeper = static_cast<CGoalKeeper*>(pitch.world.AddActor(std::make_unique<CGoalKeeper>(pitch.ctx, ks)));
    keeper->UpdateWorldMatrix();
    CMapNpcGroup group(pitch.ctx);
    group.CreateNpcs({RiverRecord(*map, "BigMama")});
    auto& mama = *dynamic_cast<CBigMama*>(group.GetAt(0));
    EXPECT_FALSE(mama.IsRender());
    EXPECT_EQ(mama.GetCount(), 0);
    const BrelVec3 home = keeper->Position();
    const uint32_t seed = pitch.random.GetSeed();
    ASSERT_TRUE(group.SummonNpc("BigMama", home - BrelVec3(4.0f, 0.0f, 0.0f), 0.0f, keeper->Id(), 7000));
    EXPECT_TRUE(mama.IsRender());
    EXPECT_EQ(mama.PlaceId(), 7000);
    int steps = 0;
    for (; StateOf(mama) == "BigMamaAppear" && steps < 400; ++steps) mama.UpdateNpc(kDt);
    // 120 animation frames at 30 a second: four seconds of steps.
    EXPECT_EQ(steps, 240) << c.what;
    ASSERT_EQ(StateOf(mama), "BigMamaRun") << c.what;
    EXPECT_EQ(std::string(mama.GetAction(0)->Parameter()), "7000");
    if (c.reset) {
      mama.Reset();
      mama.UpdateNpc(kDt);
      EXPECT_FALSE(mama.IsRender()) << c.what;
      EXPECT_EQ(mama.GetCount(), 0) << c.what;
      continue;
    }
    for (steps = 0; StateOf(mama) == "BigMamaRun" && steps < 100; ++steps) mama.UpdateNpc(kDt);
    ASSERT_EQ(StateOf(mama), "BigMamaHit") << c.what;
    EXPECT_LE(NpcFlatDistance(mama.Position(), home), CBigMama::kHitDistance + CBigMama::kRunPace);
    if (c.goal) pitch.world.Flow().goalInProgress = 1;
    for (steps = 0; mama.GetCount() > 0 && steps < 200; ++steps) mama.UpdateNpc(kDt);
    EXPECT_EQ(steps <= 2, c.goal) << c.what;
    EXPECT_FALSE(mama.IsRender()) << c.what;
    EXPECT_EQ(mama.PlaceId(), 0) << c.what;
    // She draws nothing.
    EXPECT_EQ(DrawsBetween(seed, pitch.random.GetSeed()), 0) << c.what;
  }
}

}  // namespace

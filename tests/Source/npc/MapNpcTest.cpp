// Map NPCs: the registries, the group built from a map's NPC records, the
// ball-path test, the passers' state machine, and two clients' worlds with
// passers hash-identical across rollback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "actor/ItemSystem.h"
#include "mode/GameModeBase.h"
#include "net/lockstep/MatchRandom.h"
#include "npc/BicycleRider.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"
#include "npc/Couple.h"
#include "npc/Passers.h"
#include "npc/TourShip.h"
#include "npc/TrainingNpcs.h"
#include "NpcFixtures.h"
#include "NpcAccess.h"

using namespace npctest;

namespace {




// The map NPC, car task and action registries are separate tables: a name known to one is not
// found in another. Lookup compares the whole text, so a different case, a trailing space or an
// empty name finds nothing, and Create then returns null.
TEST(NpcRegistries, LookUpByExactName) {
  CNpcSpawnInfo spawn;
  EXPECT_TRUE(MapNpcRegistry().Has("Passers"));
  for (const char* name : {"passers", "CarTask_HR", "", "Passers "}) EXPECT_FALSE(MapNpcRegistry().Has(name)) << name;
  EXPECT_EQ(MapNpcRegistry().Create("CarTask_HR", spawn), nullptr);
  EXPECT_EQ(CarTaskRegistry().Create("Passers", SCarTaskParams{}), nullptr);
  // The first registration of a name stays.
  EXPECT_FALSE(MapNpcRegistry().Register("Passers", nullptr));
  // Has alone would not show which factory was kept. The group built below still gets its one
  // passer, so the null factory did not replace the first one.
  EXPECT_TRUE(MapNpcRegistry().Has("Passers"));

  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({PasserRecord("", 0.0f, 0.0f)});
  ASSERT_EQ(group.Size(), 1);
  CActionList& list = *group.GetAt(0);
  for (const char* name : {"PassersStand", "PassersWalk", "PassersWait"}) {
    CAction* a = MapNpcActionRegistry().Create(name, &list);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(std::string(a->GetName()), name);
    // Create hands the new action to its caller. It takes the list as an argument but is not
    // played here, so the loop deletes it itself.
    delete a;
  }
  // A player action means nothing here.
  for (const char* name : {"FallOver", "passersstand"}) EXPECT_EQ(MapNpcActionRegistry().Create(name, &list), nullptr);
}

// Find only looks and gives the entry's index, or -1. GetOrCreate adds an empty entry for a
// missing key and returns a reference, so assigning to the result changes the stored value and a
// repeated key adds no second entry.
TEST(NpcStringMap, GetOrCreateKeepsOneEntryPerKey) {
  CStringMap m;
  EXPECT_EQ(m.Find("grass"), -1);
  EXPECT_EQ(m.GetOrCreate("grass"), "");
  m.GetOrCreate("grass") = "SleepMonkKongfu";
  EXPECT_EQ(m.GetOrCreate("grass"), "SleepMonkKongfu");
  EXPECT_EQ(m.Size(), 1);
  EXPECT_EQ(m.Find("grass"), 0);
  // The weight grows with the character's position, so order counts: "ab" gives 119 * 97 + 120 *
  // 98 = 23303, while the same sum for "ba" would give 23302.
  EXPECT_EQ(CStringMap::Hash("ab"), 119u * 'a' + 120u * 'b');
}

TEST_F(InSource, GroupFromMapRecordsAndPlacements) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  ASSERT_EQ(map->m_mapNpcs.size(), 7u);
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs(map->m_mapNpcs);
  group.CreateCarTasks(map->m_mapTaskNames);
  EXPECT_EQ(group.Size(), 6);         // the unknown type is skipped
  EXPECT_EQ(group.CarTaskCount(), 0);  // so is the unknown task
  group.StartCarTasks();
  auto* lead = dynamic_cast<CPassers*>(group.GetAt(0));
  auto* second = dynamic_cast<CPassers*>(group.GetAt(1));
  ASSERT_TRUE(lead && second);
  EXPECT_EQ(lead->GroupName(), "Passers");
  EXPECT_EQ(lead->Path().size(), 2u);
  // The pool is a plain list of ids in which duplicates stay: 1000 is in it twice.
  EXPECT_EQ(lead->DropPool(), (std::vector<int32_t>{1000, 1000, 3000}));  // Ratio 0 left out
  EXPECT_EQ(lead->DropDelayFrames(), 30);
  EXPECT_EQ(lead->DropDivisor(), 2);
  EXPECT_TRUE(lead->Leading());
  EXPECT_EQ(second->PasserBit(), 8u);
  EXPECT_EQ(second->DropDivisor(), 0);
  // The group keeps one bit per passer. The second's bit is 8, which leaves bit 1 in the total of
  // 9. Before the first step both masks are equal, so all the passers count as waiting.
  EXPECT_EQ(group.PassersAll(), 9u);
  EXPECT_EQ(group.PassersWaiting(), 9u);
  EXPECT_EQ(StateOf(*lead), "PassersStand");

  // The first member of the type is placed; an absent type changes nothing.
  EXPECT_TRUE(group.SummonNpc("Passers", BrelVec3(3.0f, 0.0f, 4.0f), 0.0f, 7, 7000));
  // The place id and the target's actor id are both stored on the NPC that was summoned. The
  // second passer keeps place id 0, so a summons touches one member even when several share the
  // type.
  EXPECT_EQ(lead->PlaceId(), 7000);
  EXPECT_EQ(lead->PlaceTargetId(), 7);
  EXPECT_EQ(second->PlaceId(), 0);
  EXPECT_FALSE(group.SummonNpc("BigMama", BrelVec3(), 0.0f, -1, 7000));
  // Hiding ends the placement: the place id goes back to 0 and the target to -1, the values that
  // stand for "not placed" and "no target".
  lead->Hide(false);
  EXPECT_EQ(lead->PlaceId(), 0);
  EXPECT_EQ(lead->PlaceTargetId(), -1);
  // Nothing is expected of the result here. The test only asks that -1, and a group with no
  // members, go through without harm.
  group.NotifyNpcs(-1);
  CMapNpcGroup empty(ctx);
  empty.NotifyNpcs(1);

  // A record for the second half that the file lacks reads as zeros.
  CNpcInfo info;
  info.GetPlacement(BrelString("First")).angle = 1.0f;
  // Reading through GetPlacement is enough to make the record: nothing was assigned to "Second",
  // yet FindPlacement finds it on the next line. The order of these two checks matters for that
  // reason.
  EXPECT_EQ(info.GetPlacement(BrelString("Second")).angle, 0.0f);
  EXPECT_NE(info.FindPlacement(BrelString("Second")), nullptr);
}

TEST_F(InSource, SpawnTextsAreBounded) {
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  MapNpcRecord r = PasserRecord("", 0.0f, 0.0f);
  r.model = std::string(1000, 'm');
  CNpcSpawnInfo spawn;
  spawn.Set(ctx, &group, r);
  // The 1000-character model text is cut to 255 characters instead of being refused, and the type
  // name beside it comes through whole.
  EXPECT_EQ(spawn.model.size(), 255u);
  EXPECT_EQ(spawn.typeName, "Passers");
}

// The hit time t is the fraction of the path at which the ball enters the cylinder, not a
// distance. From x = -2 to x = 2 the path is 4 long and meets the 0.7 radius at x = -0.7, so t =
// 1.3 / 4 = 0.325.
TEST(NpcBallPath, CylinderHits) {
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({PasserRecord("", 0.0f, 0.0f)});
  const auto& npc = *static_cast<CNpcBase*>(group.GetAt(0));
  struct Case {
    BrelVec3 from, to;
    bool hit;
    float t;
  } cases[] = {
      {{-2.0f, 0.5f, 0.0f}, {2.0f, 0.6f, 0.0f}, true, 0.325f},   // through the body
      {{-2.0f, 0.5f, 1.0f}, {2.0f, 0.6f, 1.0f}, false, 0.0f},    // passes beside (radius 0.7)
      {{-2.0f, 2.0f, 0.0f}, {2.0f, 2.1f, 0.0f}, false, 0.0f},    // above the band
      {{-2.0f, 0.5f, 0.0f}, {-1.0f, 0.6f, 0.0f}, false, 0.0f},   // stops short
      {{0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, false, 0.0f},    // straight down: no horizontal travel
      {{-2.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 0.0f}, false, 0.0f},    // level, not at height 0
      {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, true, 0.325f},   // level at height 0
  };
  for (const Case& c : cases) {
    float t = -1.0f;
    EXPECT_EQ(npc.IntersectBallPath(c.from, c.to, t), c.hit) << c.from.x << " " << c.from.y << " " << c.from.z;
    // A miss promises nothing about t, so it is compared only for paths that hit.
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-3f);
    }
  }
}

// A passer steps through Stand, Walk and Wait; the leader waits at its end
// until the slower passer arrives, then both stand together.
TEST_F(InSource, PassersKeepStep) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  // The test puts no ball, world or random source into the context, so the passers have to keep
  // step without them.
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs(map->m_mapNpcs);
  CCharacter& lead = *group.GetAt(0);
  CCharacter& second = *group.GetAt(1);
  struct Row {
    int step;
    const char* lead;
    const char* second;
  };
  // Stand for 150 steps, then walk: 5 units at 0.05 (less the 0.5 arrival
  // radius) for the leader, 16 for the second passer.
  const Row rows[] = {{1, "PassersStand", "PassersStand"}, {150, "PassersStand", "PassersStand"},
                      {153, "PassersWalk", "PassersWalk"},  {260, "PassersWait", "PassersWalk"},
                      {400, "PassersWait", "PassersWalk"},  {480, "PassersStand", "PassersStand"}};
  // The step count runs on from row to row, so the rows are snapshots of one walk and must stay in
  // rising order. The leader needs (5 - 0.5) / 0.05 = 90 steps and is waiting well before 260. The
  // second needs (16 - 0.5) / 0.05 = 310 and arrives around 460, between the last two rows.
  int step = 0;
  for (const Row& r : rows) {
    // Each step updates the whole group in list order, because a waiting leader can only go on
    // once the other passer has been stepped to its own end.
    for (; step < r.step; ++step)
      for (int i = 0; i < group.Size(); ++i) static_cast<CMapNpc*>(group.GetAt(i))->UpdateNpc(1.0f / 60.0f);
    EXPECT_EQ(StateOf(lead), r.lead) << "step " << r.step;
    EXPECT_EQ(StateOf(second), r.second) << "step " << r.step;
  }
  // The second leg of the second passer starts at its second point.
  EXPECT_EQ(static_cast<CPassers&>(second).StartPoint(), 1);
  EXPECT_NEAR(static_cast<CPassers&>(lead).Position().z, 11.0f, 1e-3f);
}

TEST_F(InSource, TwoClientsWithPassersAgreeAcrossRollback) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  const SMatchSetup setup = FourPlayerSetup(1, 7);
  SNpcClient a(setup, map.get()), b(setup, map.get());
  ASSERT_TRUE(a.ok && b.ok);
  CMapNpcGroup* npcs = a.Npcs();
  ASSERT_NE(npcs, nullptr);
  ASSERT_EQ(npcs->Size(), 6);
  // One generator feeds both clients, so the worlds get the same input and a difference between
  // them can only come from the simulation or the rollback.
  CActorInputGenerator gen(11);
  SMatchFrameInput input;
  std::set<std::string> states;
  for (uint32_t f = 1; f <= 700; ++f) {
    // A fatal check inside a helper only leaves the helper. The wrapper makes it end this test
    // too, at the first frame that fails and not after 700 of them.
    ASSERT_NO_FATAL_FAILURE(StepBoth(a, b, gen, f, input));
    // Two worlds whose passers never move would agree as well. Collecting the leader's states
    // shows that the compared run really went through standing, walking and waiting.
    states.insert(StateOf(*npcs->GetAt(0)));
  }
  for (const char* s : {"PassersStand", "PassersWalk", "PassersWait"}) EXPECT_TRUE(states.count(s)) << s;
}

}  // namespace

namespace {




// Both clients must draw the same random numbers, so the number of draws is checked as closely as
// the boxes. A drop from a single id costs 5 draws, and choosing between two ids costs one more.
// With an empty pool or with items forbidden, the ball still makes contact but nothing is drawn.
TEST(NpcBallHit, DrawsAndReArming) {
  struct Case {
    const char* what;
    std::vector<int32_t> pool;
    bool forbidden;
    float speed;
    int contacts, draws, boxes;
  } cases[] = {
      {"too slow", {1000}, false, 0.004f, 0, 0, 0},
      {"one id", {1000}, false, 0.006f, 1, 5, 1},
      {"a choice", {1000, 3000}, false, 0.006f, 1, 6, 1},
      {"empty pool", {}, false, 0.006f, 1, 0, 0},
      {"items forbidden", {1000}, true, 0.006f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SNpcPitch pitch(77);
    CMatchRandom& random = pitch.random;
    SActorContext& ctx = pitch.ctx;
    CFakeBall& ball = pitch.ball;
    CItemGroup& boxes = pitch.boxes;
    ctx.itemsForbidden = c.forbidden;
    CMapNpcGroup group(ctx);
    group.CreateNpcs({PasserRecord("", 0.0f, 0.0f)});
    auto& npc = *static_cast<CNpcBase*>(group.GetAt(0));
    for (int32_t id : c.pool) npc.AddDropItem(id);
    ball.pos = BrelVec3(1.0f, 0.3f, 0.0f);
    ball.speed = c.speed;
    // The seed is taken just before the hit, so the draws counted below are those of this one call
    // and not of the setup.
    const uint32_t before = random.GetSeed();
    npc.CheckBallHit();
    EXPECT_EQ(ball.contacts, c.contacts) << c.what;
    EXPECT_EQ(DrawsBetween(before, random.GetSeed()), c.draws) << c.what;
    EXPECT_EQ(boxes.Size(), c.boxes) << c.what;
    // A ball that is too slow makes no contact, so there is no disarmed state to test in that row.
    if (c.contacts == 0) continue;
    // Disarmed until the ball has been 1.2 or more away.
    npc.CheckBallHit();
    EXPECT_EQ(ball.contacts, 1) << c.what;
    // Exactly 1.2 already counts as away: this call arms the NPC again without a contact. The next
    // one, at 0.5, then makes the second contact. Without the step outside, the count would stay
    // at 1.
    ball.pos = BrelVec3(1.2f, 0.3f, 0.0f);
    npc.CheckBallHit();
    EXPECT_TRUE(npc.Armed()) << c.what;
    ball.pos = BrelVec3(0.5f, 0.3f, 0.0f);
    npc.CheckBallHit();
    EXPECT_EQ(ball.contacts, 2) << c.what;
  }
}

// Both limits are tested closely. A distance of 0.69 bumps and 0.71 does not, and a speed of
// exactly 0.005 is still too slow.
TEST(NpcBallHit, BumpNeedsAFreeMovingBallWithin07) {
  SActorContext ctx;
  CFakeBall ball;
  ctx.ball = &ball;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({PasserRecord("", 0.0f, 0.0f), PasserRecord("", 5.0f, 5.0f)});
  auto& npc = *static_cast<CNpcBase*>(group.GetAt(0));
  struct Case {
    float x, speed;
    bool held, bumped;
  } cases[] = {{0.69f, 0.01f, false, true},
               {0.71f, 0.01f, false, false},
               {0.3f, 0.005f, false, false},
               {0.3f, 0.01f, true, false}};
  for (const Case& c : cases) {
    ball.pos = BrelVec3(c.x, 0.0f, 0.0f);
    ball.speed = c.speed;
    // The holder is the other passer, standing at (5, 5), so a ball held by somebody else does not
    // bump this NPC either, however near it is.
    ball.holder = c.held ? group.GetAt(1) : nullptr;
    EXPECT_EQ(npc.IsBumpedByBall(), c.bumped) << c.x << " " << c.speed << " " << c.held;
  }
}

}  // namespace

namespace {


TEST(TrainingNpcs, CoachCyclesTipsWhileRunningAndKeepsItInTheSnapshot) {
  for (const auto& [code, last] : {std::pair{1033, 2075}, std::pair{2052, 2066}, std::pair{1041, 2075}})
    EXPECT_EQ(CCoach::LastTipFor(code), last) << code;
  CMatchRandom random;
  CMatchWorld world(&random);
  // The coach counts only while the world runs, so the flag has to be set before the first update.
  world.Flow().worldRun = 1;
  SActorContext ctx;
  ctx.world = &world;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({TypeRecord("Coach"), TypeRecord("Ballman")});
  ASSERT_EQ(group.Size(), 2);
  auto& coach = *dynamic_cast<CCoach*>(group.GetAt(0));
  EXPECT_NE(dynamic_cast<CBallman*>(group.GetAt(1)), nullptr);
  EXPECT_NE(group.FindByName("Ballman"), nullptr);
  // Both the first and the last tip id are in use, hence the + 1.
  const int32_t tips = coach.LastTipId() - coach.FirstTipId() + 1;
  // One tip cycle is 900 steps. The bubble shows for the first 150. Step 151 hides it and already
  // moves to the next tip id, which is not shown until step 901 starts the next cycle.
  struct Row {
    int steps;
    int32_t tipOffset;
    bool bubble;
  } rows[] = {{1, 0, true}, {150, 0, true}, {151, 1, false}, {900, 1, false}, {901, 1, true}};
  int done = 0;
  for (const Row& r : rows) {
    for (; done < r.steps; ++done) coach.UpdateNpc(1.0f / 60.0f);
    EXPECT_EQ(coach.TipId(), coach.FirstTipId() + r.tipOffset) << r.steps;
    EXPECT_EQ(coach.BubbleShown(), r.bubble) << r.steps;
  }
  // The last tip is followed by the first.
  for (; done < 900 * tips + 151; ++done) coach.UpdateNpc(1.0f / 60.0f);
  // The id changes at step 151 of each cycle, so the loop above makes tips + 1 changes. With 3
  // tips that is 2851 steps and the offsets 1, 2, 0, 1, which ends one past the first tip again.
  EXPECT_EQ(coach.TipId(), coach.FirstTipId() + 1);
  // Stopped match: the counter stands still.
  world.Flow().worldRun = 0;
  const int32_t counter = coach.TipCounter();
  coach.UpdateNpc(1.0f / 60.0f);
  EXPECT_EQ(coach.TipCounter(), counter);
  // The match must run again before the snapshot check. With the counter standing still, the 40
  // steps would change nothing and the restore would prove nothing.
  world.Flow().worldRun = 1;
  // Save, step on, restore: the same bytes.
  ExpectRestoreGivesSameBytes(group, [&] {
    for (int i = 0; i < 40; ++i) coach.UpdateNpc(1.0f / 60.0f);
  });
  EXPECT_EQ(coach.TipCounter(), counter);
}

}  // namespace

namespace {

TEST(BicycleRider, RouteTurnsAtItsEnds) {
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  MapNpcRecord r = PasserRecord("", 0.0f, 0.0f);
  // The passer record serves as a template, and its name alone decides which type the group
  // creates.
  r.name = "BicycleRider";
  group.CreateNpcs({r});
  auto& rider = *dynamic_cast<CBicycleRider*>(group.GetAt(0));
  // No data file: only waypoint 0 at the origin, added by the constructor.
  EXPECT_EQ(rider.Route().size(), 1u);
  EXPECT_EQ(rider.Direction(), 1);
  const std::map<int32_t, BrelVec3> four = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, {3, 0, 0}}};
  const std::map<int32_t, BrelVec3> one = {{0, {0, 0, 5}}};
  // At an end the direction flips first and the index then steps the new way: from 3 going up, the
  // rider goes to 2 going down. With a single waypoint the index swings between 0 and -1, so it
  // may name no waypoint, but the target stays on the one that exists.
  struct Case {
    const std::map<int32_t, BrelVec3>* route;
    int32_t index, dir, nextIndex, nextDir;
    float targetX, targetZ;
  } cases[] = {{&four, 3, 1, 2, -1, 2.0f, 0.0f},
               {&four, 1, 1, 2, 1, 2.0f, 0.0f},
               {&four, 0, -1, 1, 1, 1.0f, 0.0f},
               {&one, 0, 1, -1, -1, 0.0f, 5.0f},
               {&one, -1, -1, 0, 1, 0.0f, 5.0f}};
  for (const Case& c : cases) {
    CBicycleRiderTestAccess::SetRoute(rider, *c.route, c.index, c.dir);
    rider.NextWaypoint();
    EXPECT_EQ(rider.WaypointIndex(), c.nextIndex) << c.index << " " << c.dir;
    EXPECT_EQ(rider.Direction(), c.nextDir) << c.index << " " << c.dir;
    EXPECT_EQ(rider.Target().x, c.targetX);
    EXPECT_EQ(rider.Target().z, c.targetZ);
  }
}

TEST_F(InSource, BicycleRiderFallsWhenTheBallRunsIntoHim) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  CMatchRandom random;
  CMatchWorld world(&random);
  world.Flow().worldRun = 1;
  SActorContext ctx;
  ctx.world = &world;
  CFakeBall ball;
  ctx.ball = &ball;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({map->m_mapNpcs[3]});
  auto& rider = *dynamic_cast<CBicycleRider*>(group.GetAt(0));
  EXPECT_EQ(rider.DropPool(), std::vector<int32_t>{1003});
  EXPECT_EQ(rider.Route().size(), 4u);
  EXPECT_EQ(StateOf(rider), "BicycleRiderMove");
  for (int i = 0; i < 30; ++i) rider.UpdateNpc(1.0f / 60.0f);
  EXPECT_EQ(rider.WaypointIndex(), 1);  // reached waypoint 0, rides on
  // The ball is laid on the rider's own position and left there moving, so distance and speed both
  // allow a bump from here to the end of the test.
  ball.pos = rider.Position();
  ball.speed = 0.1f;
  rider.UpdateNpc(1.0f / 60.0f);
  // The bump and the change of state take two updates together: a state asked for in one update is
  // entered in the next.
  rider.UpdateNpc(1.0f / 60.0f);
  EXPECT_EQ(StateOf(rider), "BicycleRiderHit");
  EXPECT_EQ(ball.contacts, 1);
  // The ball still lies within reach and moves at 0.1, so only the hit state can keep the contact
  // count at 1.
  for (int i = 0; i < 30; ++i) rider.UpdateNpc(1.0f / 60.0f);
  EXPECT_EQ(ball.contacts, 1);  // lying down: no second bump
}

}  // namespace

namespace {

TEST(TourShip, RouteAndDropLegs) {
  using L = CTourShip::SLocation;
  SActorContext ctx;
  CMapNpcGroup group(ctx);
  group.CreateNpcs({TypeRecord("TourShip")});
  auto& ship = *dynamic_cast<CTourShip*>(group.GetAt(0));
  const std::map<int32_t, L> even = {{0, {{0, 0, 0}, false}}, {2, {{0, 0, 2}, true}}, {4, {{0, 0, 4}, true}}};
  const std::map<int32_t, L> odd = {{1, {{1, 0, 0}, true}}, {2, {{2, 0, 0}, false}}, {3, {{3, 0, 0}, true}}};
  // A leg is a drop leg only if the locations at both its ends are marked: 2 to 4 is one, 4 to 0
  // is not. After its last location the even route goes on at 0. The odd route has no location 0,
  // so the index stays at 3, and that leg from a marked location to itself counts as a drop leg.
  struct Case {
    const std::map<int32_t, L>* route;
    int32_t start, step;
    int hops;
    int32_t index;
    bool dropLeg;
  } cases[] = {{&even, 0, 2, 1, 2, false}, {&even, 0, 2, 2, 4, true}, {&even, 0, 2, 3, 0, false},
               {&odd, 1, 1, 1, 2, false},  {&odd, 1, 1, 2, 3, false}, {&odd, 1, 1, 3, 3, true}};
  for (const Case& c : cases) {
    // The route is set anew for each case, so the hops count from the start location and not from
    // where the case before ended.
    CTourShipTestAccess::SetRoute(ship, *c.route, c.start, c.step);
    for (int i = 0; i < c.hops; ++i) ship.NextLocation();
    EXPECT_EQ(ship.Index(), c.index) << c.start << " " << c.hops;
    EXPECT_EQ(ship.DropLeg(), c.dropLeg) << c.start << " " << c.hops;
  }
}

TEST_F(InSource, TourShipThrowsOnlyOnDropLegsInRandomDropRooms) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  for (const auto& [rule, boxesWanted] : {std::pair{2, true}, std::pair{1, false}, std::pair{3, false}}) {
    SNpcPitch pitch(5);
    pitch.items.MutableSetup().roomRule = rule;
    CItemGroup& boxes = pitch.boxes;
    CMapNpcGroup group(pitch.ctx);
    group.CreateNpcs({map->m_mapNpcs[4]});
    auto& ship = *dynamic_cast<CTourShip*>(group.GetAt(0));
    EXPECT_EQ(ship.DropPool().size(), 4u);
    int thrownOnUnmarked = 0;
    for (int i = 0; i < 1500; ++i) {
      // The leg is read before the update, because the update may take the ship on to its next
      // leg, and a box must be charged to the leg it was thrown on.
      const bool leg = ship.DropLeg();
      const int before = boxes.Size();
      ship.UpdateNpc(1.0f / 60.0f);
      if (!leg && boxes.Size() != before) ++thrownOnUnmarked;
    }
    EXPECT_EQ(thrownOnUnmarked, 0) << rule;
    // Zero throws on unmarked legs would also hold for a ship that never throws. This check shows
    // that boxes do appear under rule 2 and that rules 1 and 3 give none at all.
    EXPECT_EQ(boxes.Size() > 0, boxesWanted) << rule;
  }
}

}  // namespace

namespace {

// The couple's states from situations: how many seated updates pass, and
// whether the ball bumps them on the last one.
TEST_F(InSource, CoupleKissesAndCries) {
  std::unique_ptr<CMapInfo> map = SampleMap();
  // The kiss is asked for on seated update 301, so 300 still leaves them sitting. If the ball
  // bumps them on that same update, crying wins over the kiss. The 5 draws are the cost of one
  // dropped box.
  struct Row {
    int seated;
    bool bump;
    const char* state;
    int draws;
  } rows[] = {{10, false, "CoupleSitdown", 0},
              {10, true, "CoupleCry", 5},
              {300, false, "CoupleSitdown", 0},
              {301, false, "CoupleKiss", 0},
              {301, true, "CoupleCry", 5}};
  for (const Row& r : rows) {
    SNpcPitch pitch(3);
    CMatchRandom& random = pitch.random;
    CFakeBall& ball = pitch.ball;
    CItemGroup& boxes = pitch.boxes;
    CMapNpcGroup group(pitch.ctx);
    group.CreateNpcs({map->m_mapNpcs[5]});
    auto& couple = *dynamic_cast<CCouple*>(group.GetAt(0));
    EXPECT_EQ(couple.GetActorKind(), 5);
    EXPECT_EQ(couple.AnimationFor("Kiss"), "Nhj03_kiss");
    EXPECT_EQ(couple.AnimationFor("Wave"), "");
    EXPECT_NEAR(couple.Position().x, -19.0f, 1e-4f);
    // The ball is parked far away during the seated updates, so that the bump can only come on the
    // last one.
    ball.pos = BrelVec3(100.0f, 0.0f, 0.0f);
    for (int i = 1; i < r.seated; ++i) couple.UpdateNpc(1.0f / 60.0f);
    if (r.bump) {
      ball.pos = couple.Position();
      ball.speed = 0.1f;
    }
    const uint32_t before = random.GetSeed();
    couple.UpdateNpc(1.0f / 60.0f);  // the last seated update
    // The ball is stopped before the state changes, so the second update can add neither a contact
    // nor draws to the count.
    ball.speed = 0.0f;
    couple.UpdateNpc(1.0f / 60.0f);  // the next state enters
    EXPECT_EQ(StateOf(couple), r.state) << r.seated << " " << r.bump;
    EXPECT_EQ(DrawsBetween(before, random.GetSeed()), r.draws) << r.seated << " " << r.bump;
    if (std::string(r.state) == "CoupleCry") {
      // Crying: a further bump changes nothing.
      ball.speed = 0.1f;
      // The ball still lies at the couple's position and is fast enough again, so the unchanged
      // counts come from the crying state alone.
      couple.UpdateNpc(1.0f / 60.0f);
      EXPECT_EQ(ball.contacts, 1);
      EXPECT_EQ(boxes.Size(), 1);
    }
  }
}

}  // namespace

namespace {

// Timed drops from the "Set" element: a delay that gives no whole step, or
// no number at all, means no timed drops (and no draws).
TEST(Passers, DropSettingsFromTheFile) {
  // The process id in the file name keeps test processes that run at the same time from
  // overwriting each other's file.
  const std::string path = (std::filesystem::temp_directory_path() / ("yb_passers_" + std::to_string(::getpid()) + ".xml")).string();
  // The delay in seconds becomes steps at 60 a second, so 0.5 gives 30, and the ratio in percent
  // becomes a divisor, so 50 gives 100 / 50 = 2. A delay that is not usable sets both to 0. A
  // ratio of 0 or above 100 clears only the divisor and leaves the 150 steps of 2.5 seconds in
  // place.
  struct Case {
    const char* delay;
    const char* ratio;
    int32_t frames, divisor;
  } cases[] = {{"0.5", "50", 30, 2}, {"0", "50", 0, 0},    {"1e30", "50", 0, 0}, {"nan", "50", 0, 0},
               {"-3", "50", 0, 0},   {"2.5", "0", 150, 0}, {"2.5", "101", 150, 0}};
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, so the text is on disk before the group reads the file.
      // Opening it again for the next case replaces the old content.
      std::ofstream f(path);
      f << "<Passers><Location><Location Position=\"0 0 0\"/></Location><Set Dropdelay=\"" << c.delay
        << "\" Ratio=\"" << c.ratio << "\" ID=\"0\"/></Passers>";
    }
    SActorContext ctx;
    CMapNpcGroup group(ctx);
    group.CreateNpcs({PasserRecord(path.c_str(), 0.0f, 0.0f)});
    auto& p = *dynamic_cast<CPassers*>(group.GetAt(0));
    EXPECT_EQ(p.DropDelayFrames(), c.frames) << c.delay;
    EXPECT_EQ(p.DropDivisor(), c.divisor) << c.delay << " " << c.ratio;
  }
  std::filesystem::remove(path);
}

}  // namespace

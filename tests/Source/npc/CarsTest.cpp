// The car tasks and their cars: when cars come and what they draw, the
// river cars on a road fixture, the second map's two routes, the player
// hit, and a rollback over cars that came and went.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "NpcFixtures.h"
#include "actor/Player.h"
#include "game/MatchResourceGroups.h"
#include "npc/Cars.h"
#include "npc/MapNpcGroup.h"

using namespace npctest;

namespace {


// A road on collide layer 8 along z (x from 30 to 37), level at y = 1.2
// from z = 70 to z = -170; `doubled` lays a second road 0.5 above it
// between z = 60 and z = 50.
BrelSharedPtr<BrelPhyMap> Road(bool doubled) {
  std::string text =
      "ybcol 1\nobject road 8 road\nquad 30 1.2 70  37 1.2 70  37 1.2 -170  30 1.2 -170\n"
      "object pitch 1 grass\nquad -13 0 -22  13 0 -22  13 0 22  -13 0 22\n";
  if (doubled) text += "object bridge 8 road\nquad 30 1.7 60  37 1.7 60  37 1.7 50  30 1.7 50\n";
  auto map = BrelSharedPtr<BrelPhyMap>(new BrelPhyMap);
  BrelString error;
  EXPECT_TRUE(map->Parse(text, BrelString("road"), error)) << error.c_str();
  map->Prepare();
  return map;
}

// The match's resource groups as the world builder installs them for the
// river map: its NPC group holds the cars' travel animations, which move
// them.
class CarTasks : public InSource {
 protected:
  void SetUp() override {
    InSource::SetUp();
    CMatchResourceGroups::LoadResourceGroups(*SampleMap("./Resource/map/river/"), "./Resource/1033");
  }
  void TearDown() override {
    CMatchResourceGroups::UnloadResourceGroups();
    InSource::TearDown();
  }
};

// Per car three draws (model, start or route, next delay); the first car
// comes on update fps x delay, the next fps x (new delay) later.
TEST_F(CarTasks, CarsComeEveryTwoToSevenSeconds) {
  for (const char* name : {"CarTask_HR", "CarTask_SH"}) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
      SNpcPitch pitch(seed);
      pitch.ctx.collision = Road(false);
      CMapNpcGroup group(pitch.ctx);
      group.CreateCarTasks({BrelString(name), BrelString("CarTask_Unknown")});
      ASSERT_EQ(group.CarTaskCount(), 1) << name;
      auto& task = *static_cast<CCarTask*>(group.CarTaskAt(0));
      EXPECT_STREQ(task.GetName(), name);
      group.StartCarTasks();
      EXPECT_EQ(task.Remaining(), 37740);
      for (int car = 0; car < 3; ++car) {
        const int32_t delay = task.Delay();
        ASSERT_GE(delay, 2);
        ASSERT_LE(delay, 7);
        const int32_t made = group.NextGroupId();
        for (int i = 1; i < 60 * delay; ++i) group.Step(pitch.world);
        EXPECT_EQ(group.NextGroupId(), made) << name << " " << seed;
        const uint32_t before = pitch.random.GetSeed();
        group.Step(pitch.world);
        EXPECT_EQ(group.NextGroupId(), made + 1) << name << " " << seed;
        EXPECT_EQ(DrawsBetween(before, pitch.random.GetSeed()), 3) << name << " " << seed;
        EXPECT_EQ(task.Counter(), 0);
      }
      group.Step(pitch.world);
      // The cars stay in the group while they drive.
      EXPECT_GE(group.Size(), 1) << name;
    }
  }
}

// The task lasts the match it runs in: its plan's length, so a headless
// match of 20 minutes, longer than the default settings' 37740 frames,
// has cars to its end; a world without a plan takes the settings' length.
TEST_F(CarTasks, TaskLastsTheMatchsOwnLength) {
  for (const auto& [matchFrames, wanted] : {std::pair{1200 * 60, 1200 * 60}, std::pair{60 * 60, 60 * 60},
                                            std::pair{0, 37740}}) {
    SNpcPitch pitch(5);
    if (matchFrames > 0) pitch.world.SetPlan(SPeriodPlan::Compute(60, matchFrames, true, true, true, false));
    CMapNpcGroup group(pitch.ctx);
    group.CreateCarTasks({BrelString("CarTask_HR")});
    ASSERT_EQ(group.CarTaskCount(), 1);
    group.StartCarTasks();
    EXPECT_EQ(static_cast<CCarTask*>(group.CarTaskAt(0))->Remaining(), wanted) << matchFrames;
  }
}

// The river car sticks to the road and leaves where it ends; two road
// surfaces under it, or no road at all, remove it at once. The console
// says where a car set off and, once, that it left the road.
TEST_F(CarTasks, RiverCarsKeepToTheRoad) {
  struct Case {
    const char* what;
    bool road, doubled;
    bool keptAtStart;
    const char* firstLine;
  } cases[] = {
      {"road", true, false, true, "map NPC Car: a bg01_santana sets off along the road from its south end (frame "},
      {"two surfaces", true, true, true, "map NPC Car: a bg01_santana sets off along the road from its south end"},
      {"no road", false, false, false, "map NPC Car: no road under the car's start, it is taken off"}};
  for (const Case& c : cases) {
    SNpcPitch pitch(2);
    if (c.road) pitch.ctx.collision = Road(c.doubled);
    CMapNpcGroup group(pitch.ctx);
    std::vector<std::string> lines;
    BREL_SetPrintCapture([&lines](int, const std::string& l) { lines.push_back(l); });
    auto car = std::make_unique<CCarHR>(group, 3, true);
    EXPECT_EQ(car->Keep(), c.keptAtStart) << c.what;
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].rfind(c.firstLine, 0), 0u) << c.what << ": " << lines[0];
    if (!c.keptAtStart) {
      BREL_SetPrintCapture(nullptr);
      continue;
    }
    // Put on the road below its start point (7.2 at z = -165).
    auto at = [&] { return car->GetMatrix().GetTranslation(); };
    EXPECT_NEAR(at().y, 1.2f, 1e-4f);
    int steps = 0;
    float lowest = at().y, highest = lowest;
    for (; car->Keep() && steps < 2000; ++steps) {
      car->Step(pitch.world);
      lowest = std::min(lowest, at().y);
      highest = std::max(highest, at().y);
    }
    EXPECT_FALSE(car->Keep()) << c.what;
    // A step more before the group takes it off says nothing more.
    car->Step(pitch.world);
    BREL_SetPrintCapture(nullptr);
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[1].rfind("map NPC Car: the car leaves the road (frame ", 0), 0u) << c.what << ": " << lines[1];
    EXPECT_NEAR(lowest, 1.2f, 1e-3f) << c.what;
    if (c.doubled) {
      // Removed where the bridge lies over the road.
      EXPECT_LE(at().z, 60.5f) << c.what;
      EXPECT_GE(at().z, 49.5f) << c.what;
    } else {
      EXPECT_NEAR(highest, 1.2f, 1e-3f) << c.what;
    }
  }
}

TEST_F(CarTasks, SecondMapRoutesCurveRampAndEnd) {
  for (ECarRoute route : {ECarRoute::RouteA, ECarRoute::RouteB}) {
    SNpcPitch pitch(3);
    CMapNpcGroup group(pitch.ctx);
    CCarSH car(group, 1, route, true);
    const BrelVec3 start = car.Position();
    float maxX = start.x, maxZ = start.z;
    int steps = 0;
    for (; car.Keep() && steps < 5000; ++steps) {
      car.Step(pitch.world);
      maxX = std::max(maxX, car.Position().x);
      maxZ = std::max(maxZ, car.Position().z);
    }
    ASSERT_FALSE(car.Keep()) << static_cast<int>(route);
    if (route == ECarRoute::RouteA) {
      // Down the curve, east along the ramp: 8.12 lower at its far end.
      EXPECT_GE(maxX, 181.72f);
      EXPECT_NEAR(car.Position().y - start.y, -8.12f, 0.6f);
    } else {
      // Up the ramp west, round the curve north to z = 10.
      EXPECT_GE(maxZ, 10.0f);
      EXPECT_LE(car.Position().x, -34.76f);
      EXPECT_NEAR(car.Position().y - start.y, 8.12f, 0.6f);
    }
  }
  // While the match stands still the cars do nothing.
  SNpcPitch pitch(3);
  pitch.world.Flow().worldRun = 0;
  CMapNpcGroup group(pitch.ctx);
  CCarSH car(group, 0, ECarRoute::RouteA, true);
  const BrelVec3 at = car.Position();
  for (int i = 0; i < 10; ++i) car.Step(pitch.world);
  EXPECT_EQ(car.Position().z, at.z);
  // Running, it travels as its model's animation drives it: 15 units in a
  // second of steps, whatever the model (route A starts south along -z, on
  // the flat).
  pitch.world.Flow().worldRun = 1;
  for (int model = 0; model < kCarModelCount; ++model) {
    CCarSH driven(group, model, ECarRoute::RouteA, true);
    const BrelVec3 from = driven.Position();
    for (int i = 0; i < 60; ++i) driven.Step(pitch.world);
    driven.UpdateWorldMatrix();
    EXPECT_NEAR(from.z - driven.Position().z, 15.0f, 1e-3f) << CarModel(model).model;
    EXPECT_EQ(driven.Position().x, from.x) << CarModel(model).model;
  }
}

// The first player of the player map in the car's box falls with no fury
// left and the car explodes; an immune player is driven through.
TEST_F(CarTasks, CarKnocksOverTheFirstPlayerItTouches) {
  struct Case {
    const char* what;
    bool firstImmune;
    bool carKept;
    float fury1, fury2;
  } cases[] = {{"two players", false, false, 0.0f, 50.0f}, {"first immune", true, false, 50.0f, 0.0f}};
  for (const Case& c : cases) {
    SNpcPitch pitch(6);
    CMapNpcGroup group(pitch.ctx);
    CCarSH car(group, 2, ECarRoute::RouteA, true);
    auto p1 = PlayerAt(pitch.ctx, 1, car.Position() + BrelVec3(0.3f, 0.0f, 0.0f));
    auto p2 = PlayerAt(pitch.ctx, 2, car.Position() + BrelVec3(-0.3f, 0.0f, 0.0f));
    p1->SetFury(50.0f);
    p2->SetFury(50.0f);
    if (c.firstImmune) {
      p1->SetEffectFlags(0x001);
      p1->UpdateActionMask();
      ASSERT_NE(p1->ActionMask() & 0x100u, 0u);
    }
    pitch.world.Events().Begin(true);
    car.Step(pitch.world);
    EXPECT_EQ(car.Keep(), c.carKept) << c.what;
    // The explosion is noted for the presentation, with the knocked player.
    ASSERT_EQ(pitch.world.Events().Size(), 1u) << c.what;
    EXPECT_EQ(pitch.world.Events().begin()->kind, EMatchEvent::kCarExplosion);
    EXPECT_EQ(pitch.world.Events().begin()->actorId, c.firstImmune ? 2 : 1) << c.what;
    EXPECT_EQ(p1->Fury(), c.fury1) << c.what;
    EXPECT_EQ(p2->Fury(), c.fury2) << c.what;
  }
  // Only an immune player in the box: the car drives on.
  SNpcPitch pitch(6);
  CMapNpcGroup group(pitch.ctx);
  CCarSH car(group, 2, ECarRoute::RouteA, true);
  auto p = PlayerAt(pitch.ctx, 1, car.Position());
  p->SetEffectFlags(0x001);
  p->UpdateActionMask();
  pitch.world.Events().Begin(true);
  car.Step(pitch.world);
  EXPECT_TRUE(car.Keep());
  EXPECT_EQ(pitch.world.Events().Size(), 0u);
}

// Cars that left during the steps after a save come back with the restore,
// and cars that came go: the same bytes again.
TEST_F(CarTasks, RestoreBringsBackTheCarsOfTheSave) {
  SNpcPitch pitch(11);
  pitch.ctx.collision = Road(false);
  CMapNpcGroup group(pitch.ctx);
  group.CreateCarTasks({BrelString("CarTask_HR"), BrelString("CarTask_SH")});
  group.StartCarTasks();
  for (int i = 0; i < 900; ++i) group.Step(pitch.world);
  ASSERT_GE(group.Size(), 2);
  ExpectRestoreGivesSameBytes(group, [&] {
    for (int i = 0; i < 1200; ++i) group.Step(pitch.world);
  });
  // Not a car: nothing to make.
  EXPECT_EQ(CreateCarForRestore(group, 6, 3), nullptr);
  EXPECT_EQ(CreateCarForRestore(group, 6, CCar::kIdBase + 3 * 16), nullptr);
  EXPECT_EQ(CreateCarForRestore(group, 1, CCar::kIdBase), nullptr);
}

}  // namespace

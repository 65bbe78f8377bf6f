// The world of a match with computer players: the manager first, every
// pitch player registered by team, computer seats with their entry, and a
// seat whose attribute index is missing skipped while the build goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Ai/AIManager.h"
#include "mode/AIWorldBuilder.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

namespace {

SMatchSetup SixPlayers() {
  SMatchSetup s;
  for (int i = 1; i <= 6; ++i) s.slots.push_back({i, i <= 3 ? 0 : 1});
  return s;
}

}  // namespace

TEST(AIWorldBuilderTest, SeatsRegistrationAndMissingAttributeIndex) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchWorld world;
  CAIWorldBuilder b(1, YB_SOURCE_DIR);
  b.SetSeats({{2, 11, 1002}, {5, 99, 1001}, {6, 12, 4444}});
  b.SetAttributeLookup([](int32_t index, SAIAttributeEntry& out) {
    if (index == 99) return false;
    out.use = index == 12 ? 1 : 0;
    for (float& v : out.value) v = 7.0f;
    return true;
  });
  const SMatchSetup setup = SixPlayers();
  world.SetSlots(setup.slots.data(), 6);
  // Seat 5 is skipped ("No ai attr index:99" in the console log).
  b.Build(world, setup);
  ASSERT_EQ(b.Skipped(), std::vector<int32_t>{5});

  // The manager steps first; the skipped seat has no player.
  ASSERT_GT(world.ActorCount(), 0u);
  EXPECT_EQ(world.Actor(0).Kind(), kAIManagerKind);
  EXPECT_EQ(world.FindPlayer(5), nullptr);
  CAIManager& m = *b.Manager();
  ASSERT_EQ(m.TeamList(0).size(), 3u);
  ASSERT_EQ(m.TeamList(1).size(), 2u);
  EXPECT_EQ(m.TeamList(1)[1]->Id(), 6);
  ASSERT_EQ(m.ControllerCount(), 2u);
  EXPECT_EQ(m.Controller(0).Player().Id(), 2);
  EXPECT_EQ(m.Controller(0).teamMachine, &m.machines[0]);
  EXPECT_EQ(m.Controller(1).teamMachine, &m.machines[1]);
  // Entry 1002 over 1001; a missing entry keeps 1001's values.
  EXPECT_EQ(m.Controller(0).config.nNobodyMoveWaitFrames, 6);
  EXPECT_EQ(m.Controller(1).config.nNobodyMoveWaitFrames, 10);
  // The use flag 1 takes the table's attribute values.
  const auto* six = dynamic_cast<const CPlayer*>(world.FindPlayer(6));
  ASSERT_NE(six, nullptr);
  EXPECT_FLOAT_EQ(six->Attribute(3).base, 7.0f);
  // The seats with a controller are driven by the computer (the call for the
  // ball asks them), without the computer flag the statistics read.
  for (int32_t id : {1, 2, 6}) {
    const auto* p = dynamic_cast<const CPlayer*>(world.FindPlayer(id));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ControlledByComputer(), id != 1) << id;
    EXPECT_FALSE(p->IsComputer()) << id;
  }
  // The second, misspelled map read left the shipped map without regions.
  EXPECT_TRUE(m.MapInfo().regions.empty());
  EXPECT_FLOAT_EQ(m.MapInfo().shootLT.x, 16.0f);
}

TEST(AIWorldBuilderTest, PracticeBuildKeepsTheRegionsAndMakesNoControllers) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchWorld world;
  CAIWorldBuilder b(2, YB_SOURCE_DIR);
  const SMatchSetup setup = SixPlayers();
  world.SetSlots(setup.slots.data(), 6);
  b.Build(world, setup);
  EXPECT_EQ(b.Manager()->ControllerCount(), 0u);
  EXPECT_EQ(b.Manager()->MapInfo().regions.size(), 2u);
}

// Every map of the shipped map table has its own record in the shipped
// "AIConfig.xml", lying on the pitch its world is built on: the map
// rectangle within the pitch, the shoot zone within the rectangle in front
// of the goal at x = 20, the forbidden regions around the two goals. A map
// without a record takes the default pitch's, never the zones of another.
TEST(AIWorldBuilderTest, EveryMapHasItsRecordOnItsPitchAndAMissingOneFallsBack) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  const SMatchSetup six = SixPlayers();
  for (int32_t mapId = 0; mapId <= 10; ++mapId) {
    CMatchWorld world;
    CAIWorldBuilder b(1, YB_SOURCE_DIR);
    SMatchSetup setup = six;
    setup.mapId = mapId;
    world.SetSlots(setup.slots.data(), 6);
    b.Build(world, setup);
    EXPECT_FALSE(b.MapRecordFallback()) << mapId;
    ASSERT_TRUE(b.Actors().Context().collision) << mapId;
    const BrelAABB& pitch = b.Actors().Context().collision->GetBounds();
    const SAIMapInfo& m = b.Manager()->MapInfo();
    EXPECT_LT(m.mapLT.x, m.mapRB.x) << mapId;
    EXPECT_LT(m.mapLT.z, m.mapRB.z) << mapId;
    EXPECT_GE(m.mapLT.x, pitch.min.x) << mapId;
    EXPECT_GE(m.mapLT.z, pitch.min.z) << mapId;
    EXPECT_LE(m.mapRB.x, pitch.max.x) << mapId;
    EXPECT_LE(m.mapRB.z, pitch.max.z) << mapId;
    for (const SAIPoint& p : {m.shootLT, m.shootRB}) {
      EXPECT_GT(p.z, m.mapLT.z) << mapId;
      EXPECT_LT(p.z, m.mapRB.z) << mapId;
      EXPECT_GT(p.x, 0.0f) << mapId;  // the attacking half
      EXPECT_LT(p.x, 20.0f) << mapId;
    }
    EXPECT_GT(m.shootLT.x, m.shootRB.x) << mapId;  // the first corner carries the larger x and z
    EXPECT_GT(m.shootLT.z, m.shootRB.z) << mapId;
    // The regions (the normal match's second read empties them) guard the
    // two goal mouths.
    SAIMapInfo own;
    ASSERT_TRUE(own.Load("AIConfig.xml", mapId, YB_SOURCE_DIR)) << mapId;
    ASSERT_EQ(own.regions.size(), 2u) << mapId;
    for (const SAIRegion& r : own.regions) {
      EXPECT_NEAR(std::abs(r.cx), 21.75f, 0.5f) << mapId;
      EXPECT_LT(r.top, -2.0f) << mapId;  // wider than the posts
      EXPECT_GT(r.bottom, 2.0f) << mapId;
    }
  }
  CMatchWorld world;
  CAIWorldBuilder b(1, YB_SOURCE_DIR);
  SMatchSetup setup = six;
  setup.mapId = 42;
  world.SetSlots(setup.slots.data(), 6);
  b.Build(world, setup);
  EXPECT_TRUE(b.MapRecordFallback());
  SAIMapInfo fallback;
  ASSERT_TRUE(fallback.Load("AIConfig.xml", 0, YB_SOURCE_DIR));
  const SAIMapInfo& m = b.Manager()->MapInfo();
  EXPECT_EQ(m.shootLT.x, fallback.shootLT.x);
  EXPECT_EQ(m.shootRB.z, fallback.shootRB.z);
  EXPECT_EQ(m.mapRB.x, fallback.mapRB.x);
}

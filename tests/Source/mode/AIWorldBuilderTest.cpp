// The world of a match with computer players: the manager first, every
// pitch player registered by team, computer seats with their entry, and a
// seat whose attribute index is missing skipped while the build goes on.
#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(m.MapInfo().shootLT.z, 16.0f);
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

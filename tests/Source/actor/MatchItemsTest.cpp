// A headless match on the embedded map with match items and specials in
// play (random drops, the dropper, specials, ultimates and item uses from
// generated input): a second world that predicts and rolls back stays
// hash-identical every frame, and a replay of the recorded input ends on
// the same hash. The trace is golden (data/items_golden.txt), so gcc and
// clang builds prove the same bits; a change that moves it updates the file
// on purpose with the trace this test prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "actor/ActorGroup.h"
#include "GoldenTrace.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

namespace {

struct SItemWorld {
  CActorWorldBuilder builder;
  CMatchWorld world;
  explicit SItemWorld(const SMatchSetup& setup) {
    world.Random().SetSeed(setup.seed);
    world.SetSlots(setup.slots.data(), static_cast<int>(setup.slots.size()));
    builder.Build(world, setup);
  }
  void Step(const SMatchFrameInput& in) {
    world.ApplyInput(in);
    world.StepActors();
  }
  // Every few seconds a full fury bar for everybody (the same in every
  // world), so that the costly specials and the ultimates come into play.
  void Refill(uint32_t frame) {
    if (frame % 300 != 1) return;
    for (const auto& [id, p] : builder.Context().players) p->SetFury(1000.0f);
  }
};

SMatchSetup ItemMatchSetup() {
  SMatchSetup s;
  s.ownId = 1;
  s.seed = 4242;
  s.fps = 60;
  for (int32_t id = 1; id <= 6; ++id) s.slots.push_back(SMatchSlot{id, id <= 3 ? 0 : 1});
  s.items = SampleMatchItems({1, 2, 3, 4, 5, 6});
  return s;
}

std::string Golden() { return ReadGoldenTrace(std::string(YB_TEST_DATA_DIR) + "/items_golden.txt"); }

const std::set<std::string>& SpecialNames() {
  static const std::set<std::string> names = {
      "SuperRunning", "Might", "DodgeRight", "DodgeLeft", "DodgeRandom", "LookHere", "LoopKick", "HeadHolding",
      "SuddenKick", "OverHead", "ThroughPass", "ThroughPassKick", "SABackPass", "HeadKick", "PassSign", "Dance",
      "Earthquake", "WallDefense", "Shout", "Gravity", "SuperKickPrepare", "SuperKick", "TornadoKick", "UltraRush",
      "CheerUp", "Ink", "Ice", "Magnet", "Invisible", "GKIncitant", "ALLDance", "ALLDanceAction", "ALLDancePose"};
  return names;
}

}  // namespace

TEST(MatchItemsTest, TwoWorldsRollbackAndReplayAgree) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  const SMatchSetup setup = ItemMatchSetup();
  SItemWorld live(setup), check(setup);
  ASSERT_TRUE(live.builder.CollisionLoaded()) << live.builder.Error();
  ASSERT_NE(live.builder.Items(), nullptr);
  ASSERT_EQ(live.world.Hash(), check.world.Hash());
  CActorInputGenerator gen(99);
  gen.SetItems(true);
  std::vector<SMatchFrameInput> recorded;
  std::set<std::string> seen;
  int boxes = 0, effects = 0;
  CStateWriter snapshot;
  std::string trace;
  const uint32_t frames = 60 * 60;
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    SMatchFrameInput in;
    gen.Generate(live.world, frame, in);
    recorded.push_back(in);
    live.Refill(frame);
    live.Step(in);
    if (frame % 7 == 0) {
      // The check world predicts five frames without input, then rolls back.
      snapshot.Clear();
      check.world.Save(snapshot);
      SMatchFrameInput none;
      for (int i = 0; i < 5; ++i) check.Step(none);
      ASSERT_TRUE(check.world.Restore(snapshot.Bytes().data(), snapshot.Size())) << frame;
    }
    check.Refill(frame);
    check.Step(in);
    ASSERT_EQ(live.world.Hash(), check.world.Hash()) << "frame " << frame;
    if (frame % 600 == 0) {
      char line[64];
      std::snprintf(line, sizeof line, "frame %u hash %016llx\n", frame,
                    static_cast<unsigned long long>(live.world.Hash()));
      trace += line;
    }
    for (const auto& [id, p] : live.builder.Context().players) {
      for (int i = 0; i < p->GetCount(); ++i)
        if (SpecialNames().count(p->Layer(i)->GetName())) seen.insert(p->Layer(i)->GetName());
      effects += p->EffectCount() > 0 ? 1 : 0;
    }
    if (const CItemGroup* g = live.builder.Items()->Group()) boxes = std::max(boxes, g->NextGroupId());
  }
  // Items and specials were really in play.
  EXPECT_GE(seen.size(), 20u);
  EXPECT_GE(boxes, 6);
  EXPECT_GT(effects, 0);
  // The replay of the recorded input.
  SItemWorld replay(setup);
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    replay.Refill(frame);
    replay.Step(recorded[frame - 1]);
  }
  EXPECT_EQ(replay.world.Hash(), live.world.Hash());
  EXPECT_EQ(trace, Golden()) << "the trace now:\n" << trace;
}

// Six field players (two teams) stepping with their actions, root motion,
// wall rings and ground probes on the embedded map, the minimal ball among
// them, from generated commands: the per-frame cost and the heap
// allocations per frame once warm (goal: none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "AllocCounter.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"

namespace {

struct SSixPlayers {
  SSixPlayers() {
    // The embedded data lies under the repository's Resource folder.
    if (chdir((std::string(YB_RESOURCE_DIR) + "/..").c_str()) != 0) return;
    SMatchSetup setup;
    for (int i = 0; i < 6; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
    world.SetSlots(setup.slots.data(), static_cast<int>(setup.slots.size()));
    builder.Build(world, setup);
  }
  void Frame() {
    ++frame;
    gen.Generate(world, frame, input);
    world.ApplyInput(input);
    world.StepActors();
  }
  CActorWorldBuilder builder;  // outlives the world's actors
  CMatchWorld world;
  CActorInputGenerator gen{12345};
  SMatchFrameInput input;
  uint32_t frame = 0;
};

void BM_SixPlayersFrame(benchmark::State& state) {
  SSixPlayers m;
  // Warm: every animation, action and contact buffer met once.
  for (int i = 0; i < 3000; ++i) m.Frame();
  const uint64_t before = bench_alloc::Count();
  uint64_t frames = 0;
  for (auto _ : state) {
    m.Frame();
    ++frames;
  }
  const uint64_t allocs = bench_alloc::Count() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
  state.counters["hash"] = benchmark::Counter(static_cast<double>(m.world.Hash() & 0xFFFF));
}
BENCHMARK(BM_SixPlayersFrame);

void BM_SixPlayersSaveRestore(benchmark::State& state) {
  SSixPlayers m;
  for (int i = 0; i < 600; ++i) m.Frame();
  CStateWriter saved;
  m.world.Save(saved);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.world.Restore(saved.Bytes().data(), saved.Size()));
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(saved.Size()));
}
BENCHMARK(BM_SixPlayersSaveRestore);

}  // namespace

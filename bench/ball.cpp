// The ball on the embedded default map: the cost of one free-flight frame
// (collision pass, flight step and goal check) across a cycle of launches
// that bounce on the grass, the walls, the goal frame and the net, and a
// whole match frame with six field players and the ball from generated
// commands, with the heap allocations per frame once warm (goal: none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "AllocCounter.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "actor/Ball.h"
#include "game/MatchWorld.h"

namespace {

void BM_BallSubstep(benchmark::State& state) {
  std::ifstream f(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  SActorContext ctx;
  ctx.collision = BrelSharedPtr<BrelPhyMap>(new BrelPhyMap);
  BrelString error;
  if (!ctx.collision->Parse(text, BrelString("default_atari.col"), error)) {
    state.SkipWithError("cannot read the default map's collision");
    return;
  }
  ctx.collision->Prepare();
  CMatchWorld world;
  ctx.world = &world;
  SBallSetup setup = SBallSetup::DefaultMap();
  setup.tuning = SBallTuning();
  CBall ball(ctx, setup);
  struct Launch {
    float x, z, tx, tz, power, angle;
    int32_t type;
  };
  const Launch launches[] = {{0, 10, 0, 30, 120, 0, 4},   {2.06f, 12, 2.06f, 30, 120, 0, 4},
                             {8, 0, 20, 1, 150, 0, 4},    {-3, 8, 0, 20, 100, 0.4f, 0},
                             {0, 0, 0, 10, 90, 0, 2},     {0, -12, 0, -30, 110, 0, 8}};
  size_t next = 0;
  int frame = 0;
  uint64_t before = 0, frames = 0;
  for (auto _ : state) {
    if (frame % 240 == 0) {
      const Launch& l = launches[next++ % (sizeof launches / sizeof launches[0])];
      world.Flow().goalInProgress = 0;
      ball.Reset(nullptr);
      ball.PlaceAt(BrelVec3(l.x, 0.2f, l.z));
      ball.SetSuperDrift(l.power, l.angle, l.type, nullptr);
      ball.KickTowards(BrelVec3(l.tx, 0.0f, l.tz));
    }
    if (frame == 2400) before = bench_alloc::Count();
    if (frame >= 2400) ++frames;
    ++frame;
    ball.Update(1.0f / 60.0f);
  }
  const uint64_t allocs = frames ? bench_alloc::Count() - before : 0;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
  benchmark::DoNotOptimize(ball.SimPosition());
}
BENCHMARK(BM_BallSubstep);

void BM_MatchFrameWithBall(benchmark::State& state) {
  if (chdir((std::string(YB_RESOURCE_DIR) + "/..").c_str()) != 0) {
    state.SkipWithError("no resource folder");
    return;
  }
  CActorWorldBuilder builder;  // outlives the world's actors
  CMatchWorld world;
  SMatchSetup setup;
  for (int i = 0; i < 6; ++i) setup.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
  world.SetSlots(setup.slots.data(), static_cast<int>(setup.slots.size()));
  builder.Build(world, setup);
  CActorInputGenerator gen{777};
  SMatchFrameInput input;
  uint32_t frame = 0;
  const auto step = [&] {
    ++frame;
    gen.Generate(world, frame, input);
    world.ApplyInput(input);
    world.StepActors();
  };
  for (int i = 0; i < 3000; ++i) step();
  const uint64_t before = bench_alloc::Count();
  uint64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  const uint64_t allocs = bench_alloc::Count() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
  // Simulated seconds per real second (60 frames a simulated second).
  state.counters["x_real_time"] = benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MatchFrameWithBall);

}  // namespace

// A whole normal match of six computer players headless (the manager, the
// real field players and the ball, as the normal match mode builds them):
// the multiple of real time (frames over the match's 60 frames a second),
// the heap allocations of a warm match's frames and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "mode/AIWorldBuilder.h"
#include "MatchSim.h"
#include "bench/AllocCounter.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

constexpr double kFps = 60.0;

void ToDataRoot() { std::filesystem::current_path(std::filesystem::path(YB_RESOURCE_DIR).parent_path()); }

SMatchSimOptions Options(int32_t fps = static_cast<int32_t>(kFps)) {
  ToDataRoot();
  SMatchSimOptions o;
  o.computers = true;
  o.seed = 4242;
  ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  o.matchSeconds = 300;
  o.fps = fps;
  o.hashEvery = 0;  // hashed only where the match may end
  return o;
}

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The whole match as matchsim runs it, with the per-frame state hash, at
// the frame rate given (goal: 2000x real time at 30 frames a second).
void BM_WholeComputerMatch(benchmark::State& state) {
  const auto fps = static_cast<int32_t>(state.range(0));
  const SMatchSimOptions o = Options(fps);
  uint64_t frames = 0;
  for (auto _ : state) {
    SMatchSimResult r;
    RunMatchSim(o, r);
    frames += r.frames;
    benchmark::DoNotOptimize(r.finalHash);
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(fps), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_WholeComputerMatch)->Arg(60)->Arg(30)->Unit(benchmark::kMillisecond);

// Frames of a warm match (computer players, actors, tasks) with the state
// hash after each, as matchsim runs them, counting heap allocations.
void BM_ComputerFrameAllocations(benchmark::State& state) {
  ToDataRoot();
  SMatchSetup setup;
  for (int i = 1; i <= 6; ++i) setup.slots.push_back({i, i <= 3 ? 0 : 1});
  setup.matchFrames = 300 * static_cast<int32_t>(kFps);
  setup.intro = setup.halfTime = setup.countdown = true;
  setup.seed = 4242;
  CAIWorldBuilder builder(1);
  builder.SetAllComputer(true);
  CGameModeBase mode(1);
  SMatchFrameInput input;
  auto start = [&] {
    mode.EnterMatch();
    mode.CreateWorld(setup, builder);
    mode.LinkScene();
    for (int i = 0; i < 1200; ++i) StepFrame(mode, &input, true);
  };
  start();
  uint64_t frames = 0, allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench_alloc::Count();
    StepFrame(mode, &input, true);
    benchmark::DoNotOptimize(mode.World().Hash());
    allocs += bench_alloc::Count() - before;
    ++frames;
    if (mode.Phase() == kPhaseEnded) {
      state.PauseTiming();
      mode.ReleaseWorld();
      start();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_ComputerFrameAllocations)->Iterations(20000);

}  // namespace

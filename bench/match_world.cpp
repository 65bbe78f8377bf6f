// The match world headless with the stand-in actors: a whole match through
// the matchsim runner (frames per second, as a multiple of real time at 30
// frames a second), one rollback snapshot save + restore, and the heap
// allocations of a warm match's frames.
#include <benchmark/benchmark.h>

#include "MatchSim.h"
#include "bench/AllocCounter.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "standin/StandInActors.h"

namespace {

SMatchSimOptions Options() {
  SMatchSimOptions o;
  o.seed = 4242;
  ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  o.matchSeconds = 300;
  o.hashEvery = 0;
  return o;
}

void BM_WholeMatch(benchmark::State& state) {
  const SMatchSimOptions o = Options();
  uint64_t frames = 0;
  for (auto _ : state) {
    SMatchSimResult r;
    RunMatchSim(o, r);
    frames += r.frames;
    benchmark::DoNotOptimize(r.finalHash);
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  // Real time runs 30 frames a second.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

// Also hashing every frame, as the check world and the desync watch do.
void BM_WholeMatchWithRollback(benchmark::State& state) {
  SMatchSimOptions o = Options();
  o.predict = 6;
  o.predictEvery = 3;
  uint64_t frames = 0;
  for (auto _ : state) {
    SMatchSimResult r;
    RunMatchSim(o, r);
    frames += r.frames;
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatchWithRollback)->Unit(benchmark::kMillisecond);

struct WarmMatch {
  WarmMatch() {
    const SMatchSimOptions o = Options();
    setup.slots = o.players;
    setup.matchFrames = 300 * 60;
    setup.intro = setup.halfTime = setup.countdown = true;
    setup.seed = o.seed;
    mode.EnterMatch();
    mode.CreateWorld(setup, builder);
    mode.LinkScene();
    Run(3000);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      gen.Generate(mode.World(), mode.World().Frame(), input);
      StepFrame(mode, &input, true);
      benchmark::DoNotOptimize(mode.World().Hash());
    }
  }
  SMatchSetup setup;
  CGameModeBase mode{1};
  CStandInBuilder builder;
  CMatchInputGenerator gen{7};
  SMatchFrameInput input;
};

void BM_SnapshotSaveRestore(benchmark::State& state) {
  WarmMatch m;
  for (auto _ : state) {
    m.mode.SaveMatchState();
    m.mode.RestoreMatchState();
  }
  state.counters["snapshot_bytes"] = static_cast<double>(m.mode.Snapshot().Size());
  state.counters["actors"] = static_cast<double>(m.mode.World().ActorCount());
  const uint64_t before = bench_alloc::Count();
  m.mode.SaveMatchState();
  m.mode.RestoreMatchState();
  state.counters["allocs_per_rollback"] = static_cast<double>(bench_alloc::Count() - before);
}
BENCHMARK(BM_SnapshotSaveRestore);

// Frames of a warm match (input, actors, tasks, the hash), counting heap
// allocations; item drops and flow events are actors and tasks being made.
void BM_FrameAllocations(benchmark::State& state) {
  WarmMatch m;
  uint64_t frames = 0, allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench_alloc::Count();
    m.Run(1);
    allocs += bench_alloc::Count() - before;
    ++frames;
    if (m.mode.Phase() == kPhaseEnded) {
      state.PauseTiming();
      m.mode.ReleaseWorld();
      m.mode.EnterMatch();
      m.mode.CreateWorld(m.setup, m.builder);
      m.mode.LinkScene();
      m.Run(600);
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_FrameAllocations)->Iterations(10000);

}  // namespace

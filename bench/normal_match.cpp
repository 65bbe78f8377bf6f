// A normal match as the program plays it: two people on generated input,
// four computer players, the real field players, ball and keepers, and the
// mode's presentation (scene, cameras, markers, actor queries) updated
// after every step. Figures: the multiple of real time, the heap
// allocations of a warm match's frames (with and without the
// presentation) and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "mode/AIWorldBuilder.h"
#include "Engine/scene/BrelScene.h"
#include "MatchSim.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "bench/AllocCounter.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "present/GameModePresentation.h"

namespace {

constexpr double kFps = 60.0;
const char* const kPlayers = "4242:0,4243:1,11:0,12:0,13:1,14:1";

void ToDataRoot() { std::filesystem::current_path(std::filesystem::path(YB_RESOURCE_DIR).parent_path()); }

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_WholeNormalMatch(benchmark::State& state) {
  ToDataRoot();
  SMatchSimOptions o;
  o.computers = true;
  o.people = 2;
  o.presentation = state.range(0) != 0;
  o.seed = 3;
  ParsePlayers(kPlayers, o.players);
  o.matchSeconds = 300;
  o.fps = static_cast<int32_t>(kFps);
  o.hashEvery = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    SMatchSimResult r;
    RunMatchSim(o, r);
    frames += r.frames;
    benchmark::DoNotOptimize(r.finalHash);
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / kFps, benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_WholeNormalMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Frames of a warm match, counting heap allocations (first argument 1: with
// the presentation and the scene's update, as in the program; the second
// the map: 0 the default pitch, 3, 6 and 7 the maps whose cars and NPCs
// come and go in play).
void BM_NormalMatchFrameAllocations(benchmark::State& state) {
  ToDataRoot();
  const bool presentation = state.range(0) != 0;
  SMatchSetup setup;
  setup.mapId = static_cast<int32_t>(state.range(1));
  ParsePlayers(kPlayers, setup.slots);
  setup.ownId = 4242;
  setup.fps = static_cast<int32_t>(kFps);
  setup.matchFrames = 300 * setup.fps;
  setup.intro = setup.halfTime = setup.countdown = true;
  setup.seed = 3;
  CAIWorldBuilder builder(1);
  std::vector<SAISeat> seats;
  for (size_t i = 2; i < setup.slots.size(); ++i) {
    SAISeat s;
    s.playerId = setup.slots[i].playerId;
    seats.push_back(s);
  }
  builder.SetSeats(seats);
  CGameModeBase mode(1);
  CActorInputGenerator people(7);
  SMatchFrameInput input;
  uint32_t frame = 0;
  auto step = [&] {
    people.Generate(mode.World(), ++frame, input);
    for (int s = 2; s < matchinput::kMaxSlots; ++s) input.slots[s] = SSlotInput();
    StepFrame(mode, &input, true);
    if (CModePresentation* p = mode.Presentation()) {
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / static_cast<float>(kFps), false, true);
    }
  };
  auto start = [&] {
    mode.EnterMatch();
    mode.CreateWorld(setup, builder);
    if (presentation) {
      InstallModePresentation();
      mode.BuildPresentation();
    }
    mode.LinkScene();
    frame = 0;
    for (int i = 0; i < 1200; ++i) step();
  };
  start();
  uint64_t frames = 0, allocs = 0, allocating = 0;
  for (auto _ : state) {
    const uint64_t before = bench_alloc::Count();
    step();
    const uint64_t n = bench_alloc::Count() - before;
    allocs += n;
    allocating += n != 0;
    ++frames;
    if (mode.Phase() == kPhaseEnded) {
      state.PauseTiming();
      mode.ReleasePresentation();
      mode.ReleaseWorld();
      start();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["allocating_frames"] = static_cast<double>(allocating);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_NormalMatchFrameAllocations)->ArgsProduct({{0, 1}, {0, 3, 6, 7}})->Iterations(15000);

}  // namespace

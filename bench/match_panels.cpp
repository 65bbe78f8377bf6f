// The in-match screens of a presented normal match: the heap allocations
// of the panels' per-frame update (item bar, special-action bar, camcorder
// and whatever else is shown) and of the whole presentation frame, once
// warm. Six field players on generated input.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Engine/gui/GuiSystem.h"
#include "mode/ActorWorldBuilder.h"
#include "standin/ActorInputGenerator.h"
#include "bench/AllocCounter.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

void ToDataRoot() { std::filesystem::current_path(std::filesystem::path(YB_RESOURCE_DIR).parent_path()); }

SMatchSetup SixPlayers() {
  SMatchSetup s;
  s.ownId = 1;
  s.mapId = 1;
  s.fps = 60;
  s.matchFrames = 300 * 60;
  s.seed = 7;
  for (int i = 0; i < 6; ++i) s.slots.push_back(SMatchSlot{i + 1, i < 3 ? 0 : 1});
  return s;
}

// Argument 0: the panels' update alone; 1: the whole presentation frame.
void BM_InMatchPanelsWarmFrame(benchmark::State& state) {
  ToDataRoot();
  BRELGUI::CGuiSystem::Get().Reset();
  CActorWorldBuilder builder;
  CGameModeBase mode{1};
  mode.EnterMatch();
  if (!mode.CreateWorld(SixPlayers(), builder)) {
    state.SkipWithError("no match world");
    return;
  }
  mode.LinkScene();
  CMatchPresentation pres;
  pres.Begin(mode);
  CActorInputGenerator gen(99);
  SMatchFrameInput input;
  uint32_t f = 0;
  const auto step = [&] {
    ++f;
    gen.Generate(mode.World(), f, input);
    StepFrame(mode, &input, true);
  };
  // Warm: every screen has shown its first states.
  for (int i = 0; i < 600; ++i) {
    step();
    pres.Frame();
  }
  const bool whole = state.range(0) != 0;
  uint64_t frames = 0, allocs = 0, allocating = 0;
  for (auto _ : state) {
    step();
    uint64_t before = 0;
    if (whole) {
      before = bench_alloc::Count();
      pres.Frame();
    } else {
      pres.Frame();
      before = bench_alloc::Count();
      pres.Panels()->Update();
    }
    const uint64_t n = bench_alloc::Count() - before;
    allocs += n;
    allocating += n != 0;
    ++frames;
  }
  pres.End();
  BRELGUI::CGuiSystem::Get().Reset();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["allocating_frames"] = static_cast<double>(allocating);
}
BENCHMARK(BM_InMatchPanelsWarmFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Frame times of the game window under the software GL at hand (Mesa's
// llvmpipe or softpipe): an empty frame, the login screen, and a match
// frame (stadium, six players, the ball), each also as a ratio to an
// empty frame measured beside it. And a check that rendering leaves the
// match alone: a headless match gives the same state hash before and after
// hundreds of rendered frames in the same process. And the renderer's own
// heap allocations on a warm match frame (the scene's update not counted).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "Engine/render/DialogView.h"
#include "Engine/render/WindowFrontEnd.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelScene.h"
#include "MatchSim.h"
#include "bench/AllocCounter.h"

namespace {

constexpr int kW = 800, kH = 600;

yb::render::WindowFrontEnd* Front() {
  // Never destroyed: the engine's singletons it lets go of at close may be
  // gone by the time static objects are destroyed.
  static yb::render::WindowFrontEnd* front = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    front = new yb::render::WindowFrontEnd();
    yb::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    if (!front->Open(o)) front = nullptr;
  }
  return front;
}

struct MatchScene {
  BrelScene scene;
  BrelCamera camera;
  std::vector<BrelModelNode*> players;
  MatchScene() {
    camera.SetFov(45);
    camera.SetAspect(static_cast<float>(kW) / kH);
    camera.SetClip(0.5f, 200);
    camera.LookAt(BrelVec3(0, 18, -30), BrelVec3(0, 0, 0), BrelVec3(0, 1, 0));
    scene.SetCamera(&camera);
    scene.AddChild(new BrelModelNode(BrelString(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_stadium.model")));
    for (int i = 0; i < 6; ++i) {
      auto* p = new BrelModelNode(BrelString(std::string(YB_RESOURCE_DIR) + "/character/player/player.model"));
      p->SetPosition(BrelVec3(static_cast<float>(i % 3) * 4 - 4, 0, i < 3 ? -6.0f : 6.0f));
      p->CreateAnimation(BrelString("Running"))->Loop(true)->Play(0);
      scene.AddChild(p);
      players.push_back(p);
    }
    scene.AddChild(new BrelModelNode(BrelString(std::string(YB_RESOURCE_DIR) + "/character/ball/ball.model")));
    camera.Update(0, true, true);
  }
};

void Empty(yb::render::GlRenderer& r) {
  r.BeginFrame(kW, kH, {0, 0, 0, 1});
  r.EndFrame();
}

void Login(yb::render::GlRenderer& r) {
  static yb::render::DialogView view;
  static std::vector<yb::render::DialogItem> items = [] {
    using K = yb::render::DialogItem::Kind;
    std::vector<yb::render::DialogItem> v(7);
    v[0] = yb::render::DialogItem::Make(1003, K::Edit, u"Account", u"tester");
    v[1] = yb::render::DialogItem::Make(1004, K::Password, u"Password", u"secret");
    v[2] = yb::render::DialogItem::Make(1007, K::Check, u"Remember account", u"");
    v[3] = yb::render::DialogItem::Make(1008, K::Check, u"Windowed", u"");
    v[4] = yb::render::DialogItem::Make(201, K::List, u"", u"");
    v[4].items = {u"800 x 600", u"1024 x 768", u"1280 x 1024", u"1600 x 1200"};
    v[5] = yb::render::DialogItem::Make(1, K::Button, u"Log in", u"");
    v[6] = yb::render::DialogItem::Make(2, K::Button, u"Close", u"");
    view.Layout(v, kW, kH);
    return v;
  }();
  r.BeginFrame(kW, kH, {0.05f, 0.08f, 0.12f, 1});
  view.Draw(r, u"Yardball", items);
  r.EndFrame();
}

MatchScene& Match() {
  static MatchScene m;
  return m;
}

void SceneFrame(yb::render::GlRenderer& r) {
  Match().scene.Update(1.0f / 60, true, true);
  r.BeginFrame(kW, kH, {0, 0, 0, 1});
  r.DrawScene(Match().scene);
  r.EndFrame();
}

double MeanSeconds(void (*frame)(yb::render::GlRenderer&), int n) {
  yb::render::GlRenderer& r = Front()->Renderer();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    frame(r);
    glFinish();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void Run(benchmark::State& state, void (*frame)(yb::render::GlRenderer&)) {
  if (!Front()) {
    state.SkipWithError("no display for a GL 3.3 window");
    return;
  }
  yb::render::GlRenderer& r = Front()->Renderer();
  frame(r);  // first-use work (buffers, textures, glyphs) outside the timing
  glFinish();
  for (auto _ : state) {
    frame(r);
    glFinish();
  }
  const double empty = MeanSeconds(Empty, 30);
  const double self = MeanSeconds(frame, 30);
  state.counters["vs_empty_frame"] = empty > 0 ? self / empty : 0;
}

void BM_EmptyFrame(benchmark::State& state) { Run(state, Empty); }
void BM_LoginScreenFrame(benchmark::State& state) { Run(state, Login); }
void BM_MatchFrameSixPlayers(benchmark::State& state) { Run(state, SceneFrame); }

void BM_MatchFrameAllocations(benchmark::State& state) {
  if (!Front()) {
    state.SkipWithError("no display for a GL 3.3 window");
    return;
  }
  yb::render::GlRenderer& r = Front()->Renderer();
  for (int i = 0; i < 3; ++i) SceneFrame(r);  // first uses outside the count
  glFinish();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    Match().scene.Update(1.0f / 60, true, true);
    const uint64_t before = bench_alloc::Count();
    r.BeginFrame(kW, kH, {0, 0, 0, 1});
    r.DrawScene(Match().scene);
    r.EndFrame();
    allocs += bench_alloc::Count() - before;
    ++frames;
    glFinish();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
}

uint64_t MatchHash() {
  SMatchSimOptions o;
  o.seed = 7;
  o.matchSeconds = 20;
  o.hashEvery = 0;
  ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  SMatchSimResult r;
  return RunMatchSim(o, r) ? r.finalHash : 0;
}

void BM_RenderingLeavesTheMatchHash(benchmark::State& state) {
  if (!Front()) {
    state.SkipWithError("no display for a GL 3.3 window");
    return;
  }
  const uint64_t before = MatchHash();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      SceneFrame(Front()->Renderer());
      Login(Front()->Renderer());
    }
    glFinish();
  }
  const uint64_t after = MatchHash();
  if (before == 0 || before != after) state.SkipWithError("the match state hash changed after rendering");
  state.counters["hash_unchanged"] = before != 0 && before == after ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrameSixPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrameAllocations)->Iterations(200);
BENCHMARK(BM_RenderingLeavesTheMatchHash)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cost of the client's own frame while it idles in the lobby: one
// rendered frame of the engine loop with the whole client on it (input
// pump, frame routines, scheduler, the application's frame routine with the
// GUI draw list, the game system's network poll and mailbox, the GUI state
// and the network event task as game-frame tasks, the render task, the GUI
// update, the rate meters). The client is logged in to the loopback test
// server (a child process), so allocs_per_frame is the client's alone, once
// warm: the goal is 0.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/AllocCounter.h"
#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiSystem.h"
#include "gui/GUISystem.h"
#include "net/client/GameClient.h"
#include "system/GameClientScreens.h"
#include "net/lockstep/MatchComm.h"
#include "system/GameApp.h"
#include "system/GameObjects.h"
#include "system/GameStartup.h"
#include "tests/tools/TestServerProcess.h"

namespace fs = std::filesystem;

namespace {

// An installation folder: the files that sit beside the executable and a
// link to the embedded data.
struct Install {
  fs::path root;
  fs::path previous = fs::current_path();
  Install() {
    char pattern[] = "/tmp/yb_bench_client_XXXXXX";
    root = mkdtemp(pattern);
    const fs::path data = YB_RESOURCE_DIR;
    for (const auto& e : fs::directory_iterator(data / "root")) fs::copy(e.path(), root / e.path().filename());
    fs::create_directory_symlink(data, root / "Resource");
    fs::current_path(root);
  }
  ~Install() {
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(root, ec);
  }
};

struct Client {
  Install install;
  BrelManualClock clock;
  testserver::ServerProcess server{"yb-bench-client"};
  CGameApp* app = nullptr;
  bool ready = false;

  Client() {
    BREL_SetClock(&clock);
    const fs::path scn = fs::path(YB_RESOURCE_DIR).parent_path() / "tools/testserver/scenarios/login.scn";
    // Ten minutes bound the server if this program dies without stopping it.
    if (!server.Start(testserver::ReadFile(scn.string()), 600000)) {
      std::fprintf(stderr, "client_frame: the test server (%s) did not start\n", testserver::kServer.c_str());
      return;
    }
    app = new CGameApp();
    InstallGameClientScreens();
    new CGameClient();
    new CMatchComm();
    // The login step as the dialog runs it: the request, then polls until
    // the server accepts (bounded in real time: the sockets are real).
    OnLoginRequest(u"tester", u"letmein", u"", "127.0.0.1", server.port, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!g_pGameClient->IsLoggedIn() && std::chrono::steady_clock::now() < end) {
      UpdateNetClient(nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!g_pGameClient->IsLoggedIn()) {
      std::fprintf(stderr, "client_frame: the test server did not accept the login\n%s", server.Log().c_str());
      return;
    }
    app->Init(false, false, 2, false, 800, 600, nullptr);
    // Through the logo state into the GUI state, then let the lobby's
    // first requests and answers settle.
    for (int i = 0; i < 600; ++i) {
      app->RunFrames(1);
      if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ready = g_pGUISystem != nullptr && app->m_bReady && g_pGameClient->IsLoggedIn();
  }

  ~Client() {
    if (app) {
      DestroyGameObjects();
      app->Term();
      delete app;
    }
    delete g_pGameClient;
    g_pGameClient = nullptr;
    delete g_pMatchComm;
    g_pMatchComm = nullptr;
    server.Stop();
    BREL_SetClock(nullptr);
  }
};

void BM_IdleLobbyFrame(benchmark::State& state) {
  Client c;
  if (!c.ready) {
    state.SkipWithError("the client did not reach the lobby");
    return;
  }
  const uint64_t before = bench_alloc::Count();
  uint64_t frames = 0;
  for (auto _ : state) {
    c.app->RunFrames(1);
    ++frames;
  }
  const uint64_t allocs = bench_alloc::Count() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  state.counters["gui_windows_drawn"] = static_cast<double>(BRELGUI::CGuiSystem::Get().GetRenderedCount());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleLobbyFrame);

}  // namespace

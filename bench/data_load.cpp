// The whole start-up load of the embedded data set: the settings dictionary
// with setting.xml, then the data manager with every table and the option
// file (written back when the manager goes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/GameDataManager.h"
#include "data/GameSetting.h"

namespace {

struct Scratch {
  Scratch() {
    char tmpl[] = "/tmp/yb_bench_data_XXXXXX";
    path = mkdtemp(tmpl) ? tmpl : "";
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, path + "/Resource");
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~Scratch() {
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
  std::filesystem::path old;
};

void BM_LoadEmbeddedData(benchmark::State& state) {
  Scratch dir;
  size_t items = 0;
  for (auto _ : state) {
    new CGameSetting();
    auto* m = new CGameDataManager(dir.path);
    items = m->m_apItems.Count();
    benchmark::DoNotOptimize(m);
    delete m;
    g_pGameDataManager = nullptr;
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_LoadEmbeddedData)->Unit(benchmark::kMillisecond);

void BM_LoadSettingsOnly(benchmark::State& state) {
  Scratch dir;
  for (auto _ : state) {
    new CGameSetting();
    benchmark::DoNotOptimize(g_pGameSetting->fps);
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
  }
}
BENCHMARK(BM_LoadSettingsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

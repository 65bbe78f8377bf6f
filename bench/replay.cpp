// Replay save and load of a 10-minute match: six players, 60 game frames a
// second (36,000 frames), each player sending a control record on every
// third frame and now and then a special action or an item, as a busy live
// match does. Record: the match's recording (its command records deflate
// as they come); build: the file's bytes right after the recording ended,
// the moment a player saves; save: the same plus writing the file; load:
// reading and checking the file and rebuilding the store (memory and disk,
// and the official movie the installation ships).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Replay.h"

namespace {

constexpr int32_t kFrames = 10 * 60 * 60;
constexpr int kPlayers = 6;

std::tm When() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mday = 1;
  return t;
}

void Record(CReplay& r) {
  r.BeginRecording(false);
  r.SetHeaderValue(0, 1234);
  r.SetHeaderValue(1, 5678);
  SReplaySetup setup;
  for (int i = 0; i < kPlayers; ++i) {
    SReplayPlayer p;
    p.key = i + 1;
    p.name = u"Player";
    setup.players.push_back(p);
  }
  setup.roomType = 1;
  setup.matchLength = kFrames;
  setup.roomName = u"Benchmark";
  r.SetMatchSetup(setup);
  uint32_t noise = 1;
  for (int32_t f = 0; f < kFrames; ++f) {
    for (int p = 0; p < kPlayers; ++p) {
      noise = noise * 1103515245u + 12345u;
      if ((f + p) % 3 == 0) {
        CCommandRecord c;
        const float at[3] = {static_cast<float>(noise % 8000) * 0.01f - 40.0f, 0.0f,
                             static_cast<float>((noise >> 13) % 5000) * 0.01f - 25.0f};
        c.Set(0, (noise >> 7) % 2 ? 0 : 7, p + 1, at, static_cast<uint8_t>(noise & 1));
        r.AddCommandRecord(f, c);
      }
      if (noise % 97 == 0) r.AddSpecialActionRecord(f, SActionRecord{static_cast<uint8_t>(p + 1), 0, 500});
      if (noise % 211 == 0) r.AddItemRecord(f, SActionRecord{static_cast<uint8_t>(p + 1), 1, 40001});
    }
  }
  r.EndSession();
}

const std::vector<uint8_t>& FileBytes() {
  static const std::vector<uint8_t> bytes = [] {
    CReplay r;
    Record(r);
    std::vector<uint8_t> b;
    r.BuildFile(When(), b);
    return b;
  }();
  return bytes;
}

std::filesystem::path BenchPath() { return std::filesystem::temp_directory_path() / "yb_bench_replay.kjp"; }

void BM_ReplayRecord(benchmark::State& state) {
  CReplay r;
  for (auto _ : state) Record(r);
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplayRecord)->Unit(benchmark::kMillisecond);

void BM_ReplayBuild(benchmark::State& state) {
  CReplay r;
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    state.PauseTiming();
    Record(r);
    state.ResumeTiming();
    r.BuildFile(When(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["command_frames"] = static_cast<double>(r.CommandMap().size());
}
BENCHMARK(BM_ReplayBuild)->Unit(benchmark::kMillisecond);

void BM_ReplaySaveToDisk(benchmark::State& state) {
  CReplay r;
  const std::u16string path = BenchPath().u16string();
  for (auto _ : state) {
    state.PauseTiming();
    Record(r);
    state.ResumeTiming();
    if (!r.Save(path)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ReplaySaveToDisk)->Unit(benchmark::kMillisecond);

void BM_ReplayLoadFromMemory(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = FileBytes();
  CReplay r;
  for (auto _ : state) {
    if (!r.LoadFromMemory(bytes.data(), bytes.size())) state.SkipWithError("load failed");
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReplayLoadFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReplayLoadFromDisk(benchmark::State& state) {
  {
    CReplay r;
    Record(r);
    r.Save(BenchPath().u16string());
  }
  CReplay r;
  for (auto _ : state) {
    if (!r.Load(BenchPath().string())) state.SkipWithError("load failed");
  }
  std::filesystem::remove(BenchPath());
}
BENCHMARK(BM_ReplayLoadFromDisk)->Unit(benchmark::kMillisecond);

// The shipped official movie, read from the installation's folder through
// the loader the replay browser calls.
void BM_ReplayLoadOfficial(benchmark::State& state) {
  std::string path;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(YB_RESOURCE_DIR) / "Replay"))
    if (e.path().extension() == ".kjp" && (path.empty() || e.path().string() < path)) path = e.path().string();
  if (path.empty()) {
    state.SkipWithError("no official replay in Resource/Replay");
    return;
  }
  CReplay r;
  for (auto _ : state) {
    if (!r.Load(path)) state.SkipWithError(r.LastError().c_str());
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["command_frames"] = static_cast<double>(r.CommandMap().size());
}
BENCHMARK(BM_ReplayLoadOfficial)->Unit(benchmark::kMillisecond);

}  // namespace

// matchsim: runs one whole match headless and prints its hash trace and
// result (formats in README.md beside this file).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "MatchSim.h"
// The heap counter of --stats (the replaced operator new of the benchmarks).
#include "bench/AllocCounter.h"

namespace {

// One file of the shipped data every match reads.
constexpr const char* kMatchSimDataProbe = "Resource/map/default/xml/transport.xml";

void Usage() {
  std::fprintf(stderr,
               "usage: matchsim [--mode 1-4] [--map ID] [--seed N] [--players ID:TEAM,...] [--seconds N] [--fps N]\n"
               "                [--hash-every N] [--predict N] [--predict-every N] [--input FILE] [--record FILE]\n"
               "                [--report-dir DIR] [--dump-at FRAME] [--no-intro] [--no-half-time] [--no-countdown] [--single-period]\n"
               "                [--actors] [--computers [--people N]] [--presentation] [--items] [--stats] [--console]\n");
}

bool ToInt(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SMatchSimOptions o;
  ParsePlayers("1:0,2:0,3:1,4:1", o.players);
  bool playersGiven = false;
  bool stats = false;
  bool console = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long long v = 0;
    auto number = [&](long long lo, long long hi) {
      if (!hasValue || !ToInt(argv[++i], lo, hi, v)) {
        std::fprintf(stderr, "matchsim: %s needs a number from %lld to %lld\n", a.c_str(), lo, hi);
        std::exit(1);
      }
      return v;
    };
    if (a == "--mode") o.mode = static_cast<int>(number(1, 4));
    else if (a == "--map") o.mapId = static_cast<int32_t>(number(-1, 65535));
    else if (a == "--seed") o.seed = static_cast<uint32_t>(number(0, 4294967295ll));
    else if (a == "--seconds") o.matchSeconds = static_cast<int32_t>(number(0, 3600));
    else if (a == "--fps") o.fps = static_cast<int32_t>(number(1, 240));
    else if (a == "--hash-every") o.hashEvery = static_cast<int32_t>(number(0, 1000000));
    else if (a == "--predict") o.predict = static_cast<int32_t>(number(0, 30));
    else if (a == "--dump-at") o.dumpAt = static_cast<uint32_t>(number(0, 4294967295ll));
    else if (a == "--predict-every") o.predictEvery = static_cast<int32_t>(number(1, 1000000));
    else if (a == "--players" && hasValue) {
      playersGiven = true;
      if (!ParsePlayers(argv[++i], o.players)) {
        std::fprintf(stderr, "matchsim: --players wants 1 to 8 ID:TEAM pairs, team 0 or 1\n");
        return 1;
      }
    } else if (a == "--input" && hasValue) o.inputFile = argv[++i];
    else if (a == "--record" && hasValue) o.recordFile = argv[++i];
    else if (a == "--report-dir" && hasValue) o.reportDir = argv[++i];
    else if (a == "--no-intro") o.intro = false;
    else if (a == "--no-half-time") o.halfTime = false;
    else if (a == "--no-countdown") o.countdown = false;
    else if (a == "--single-period") o.singlePeriod = true;
    else if (a == "--actors") o.actors = true;
    else if (a == "--computers") o.computers = true;
    else if (a == "--people") o.people = static_cast<int32_t>(number(0, 8));
    else if (a == "--presentation") o.presentation = true;
    else if (a == "--items") o.items = true;
    else if (a == "--stats") stats = true;
    else if (a == "--console") console = true;
    else {
      Usage();
      return 1;
    }
  }
  if (o.computers && !playersGiven) ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  // The match reads the game's data by relative paths: without it the run
  // would be another match, not a failure, so it does not start.
  if (FILE* data = std::fopen(kMatchSimDataProbe, "rb")) {
    std::fclose(data);
  } else {
    std::fprintf(stderr, "matchsim: %s is missing: start matchsim in the folder that holds the game's Resource/\n",
                 kMatchSimDataProbe);
    return 2;
  }
  if (stats) o.allocationCount = bench_alloc::Count;
  // The engine console's lines (what the match's actors report) on
  // standard error, as the program's console shows them.
  if (console) BREL_SetPrintCapture([](int, const std::string& line) { std::fputs(line.c_str(), stderr); });
  SMatchSimResult r;
  const bool ok = RunMatchSim(o, r);
  if (console) BREL_SetPrintCapture(nullptr);
  std::fputs(FormatMatchSim(r).c_str(), stdout);
  if (!r.dump.empty()) std::fputs(r.dump.c_str(), stdout);
  if (stats) std::fputs(FormatMatchSimStats(r, o.fps).c_str(), stderr);
  if (!ok) {
    std::fprintf(stderr, "matchsim: %s\n", r.error.c_str());
    if (!r.desyncReport.empty()) std::fprintf(stderr, "matchsim: desync report %s\n", r.desyncReport.c_str());
    return r.desyncFrame ? 3 : 2;
  }
  return 0;
}

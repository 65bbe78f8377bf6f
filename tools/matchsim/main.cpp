// matchsim: runs one whole match headless and prints its hash trace and
// result (formats in README.md beside this file).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "MatchSim.h"
#include "ScenarioMatch.h"
#include "TestScenario.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"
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
               "                [--actors] [--computers [--people N]] [--presentation] [--items] [--stats] [--console]\n"
               "       matchsim --scenario FILE.scn [--seed N | --seeds A-B] [--want TEXT]... [--period S]\n"
               "                [--item-at F | --item-at A-B[/STEP]] [--call-after A-B[/STEP]] [--trace FILE] [--hash-every N] [--console]\n");
}

// A scenario's room match, hands off, on one seed or a sweep: which seeds
// print every wanted console line (grep patterns, as the jobs' wants are
// matched), and at which frame.
struct SScenarioRun {
  std::string file;
  uint32_t first = 0, last = 0;
  bool seedGiven = false;
  bool hashEveryGiven = false;
  std::vector<std::string> wants;
  int32_t period = 0;  // 0: the scenario's .period file, else 20 (the main job's)
  std::string traceFile;
  int32_t hashEvery = 0;
  bool console = false;
  // The own person's item use: on each STEP-th console frame of this
  // range in turn (0: none).
  uint64_t itemFirst = 0, itemLast = 0, itemStep = 1;
  // The own person's call for the ball: this many frames after a team
  // mate first holds it, and twice more ten frames apart, as the call job's
  // script presses the key (0: no call); each delay of the range in turn.
  uint64_t callFirst = 0, callLast = 0, callStep = 1;
};

int32_t ScenarioPeriod(const std::string& file) {
  // scenario_job.sh: a <name>.period file beside the scenario names the
  // halves' length; main_job.sh makes 20 seconds otherwise.
  const std::string base = file.size() > 4 && file.compare(file.size() - 4, 4, ".scn") == 0 ? file.substr(0, file.size() - 4) : file;
  std::ifstream in(base + ".period");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') return std::atoi(line.c_str()) > 0 ? std::atoi(line.c_str()) : 20;
  return 20;
}

int RunScenario(SScenarioRun& run) {
  TestScenario scenario;
  std::string error;
  if (!scenario.Load(run.file, error)) {
    std::fprintf(stderr, "matchsim: %s\n", error.c_str());
    return 1;
  }
  if (!run.seedGiven) run.first = run.last = scenario.matchSeed;
  if (run.period <= 0) run.period = ScenarioPeriod(run.file);
  std::vector<std::regex> patterns;
  for (const std::string& w : run.wants) {
    try {
      patterns.emplace_back(w, std::regex::basic);
    } catch (const std::regex_error&) {
      std::fprintf(stderr, "matchsim: --want \"%s\" is no pattern\n", w.c_str());
      return 1;
    }
  }
  CScenarioProgramData data;
  if (!data.Load(run.period, 4, error)) {
    std::fprintf(stderr, "matchsim: %s\n", error.c_str());
    return 2;
  }
  std::FILE* trace = run.traceFile.empty() ? nullptr : std::fopen(run.traceFile.c_str(), "w");
  if (!run.traceFile.empty() && trace == nullptr) {
    std::fprintf(stderr, "matchsim: cannot write %s\n", run.traceFile.c_str());
    return 1;
  }
  int found = 0, failed = 0;
  for (uint64_t seed = run.first; seed <= run.last; ++seed) {
    SScenarioMatch match;
    if (!BuildScenarioMatch(scenario, static_cast<uint32_t>(seed), match, error)) {
      std::fprintf(stderr, "matchsim: %s: %s\n", run.file.c_str(), error.c_str());
      return 1;
    }
    if (seed == run.first) {
      for (const std::string& line : match.log) std::printf("scenario %s\n", line.c_str());
      if (run.itemFirst > 0 && match.ownItem == 0) std::printf("scenario: the own person carries no item: --item-at has no use\n");
    }
    // One run without the item, or one for each frame of the item's range
    // (and each call delay of the call's range).
    int seedRuns = 0, seedFound = 0;
    for (uint64_t item = run.itemFirst; item <= run.itemLast; item += run.itemStep)
    for (uint64_t call = run.callFirst; call <= run.callLast; call += run.callStep, ++seedRuns) {
      char label[96];
      int n = std::snprintf(label, sizeof label, "seed %llu", static_cast<unsigned long long>(seed));
      if (item) n += std::snprintf(label + n, sizeof label - n, " item %llu", static_cast<unsigned long long>(item));
      if (call) std::snprintf(label + n, sizeof label - n, " call %llu", static_cast<unsigned long long>(call));
      SMatchSimOptions o;
      ApplyScenarioMatch(match, o, static_cast<uint32_t>(item));
      // The call: the frame a team mate of the own player first holds the
      // ball, seen after each frame, sets the frames the calls go in.
      uint32_t mateFrame = 0;
      int32_t mateIndex = -1;
      if (call) {
        auto itemInput = o.addInput;
        const uint8_t own = static_cast<uint8_t>(match.setup.ownId & 0xFF);
        o.addInput = [itemInput, own, call, &mateFrame, &mateIndex](uint32_t frame, SMatchFrameInput& input) {
          if (itemInput) itemInput(frame, input);
          if (mateFrame == 0) return;
          const uint32_t after = frame - 1 - mateFrame;
          if (frame <= mateFrame || (after != call && after != call + 10 && after != call + 20)) return;
          SSlotInput& slot = input.slots[0];
          if (slot.controlCount >= matchinput::kMaxRecords) return;
          SMatchCommand& c = slot.control[slot.controlCount++];
          c = SMatchCommand{};
          c.kind = kCmdCallBall;
          c.playerId = own;
          c.flag = 1;
          const auto index = static_cast<float>(mateIndex);
          const float p[3] = {index, index, index};
          c.SetPoint(p);
        };
      }
      o.hashEvery = run.hashEvery;
      // Each wanted line's first frame as the program's console names
      // frames (the frame before the step that printed it).
      constexpr uint32_t kMissing = UINT32_MAX;
      std::vector<uint32_t> at(patterns.size(), kMissing);
      uint32_t lastFrame = 0;
      bool ended = false;
      if (trace) std::fprintf(trace, "match live\n");
      // Each player's counters as last seen: a rise in goals names the
      // scorer, and the match's end gives every player's counters, so a
      // sweep can want the lines a job's result rows check.
      std::vector<std::pair<int32_t, std::array<int32_t, 9>>> counters;
      bool statsDone = false;
      o.afterFrame = [&](const CMatchWorld& w, uint32_t frame) {
        lastFrame = frame;
        if (call && mateFrame == 0) {
          const int32_t holder = HolderOf(w.Ball());
          const IMatchActor* h = holder >= 0 ? w.FindPlayer(holder) : nullptr;
          const IMatchActor* self = w.FindPlayer(match.setup.ownId);
          if (h != nullptr && self != nullptr && holder != match.setup.ownId && h->Team() == self->Team()) {
            mateFrame = frame;
            mateIndex = w.PlayerIndex(holder);
          }
        }
        for (IMatchActor* a : w.ActorsOf(EMatchActorKind::Player)) {
          const auto* p = dynamic_cast<const CPlayer*>(a);
          if (p == nullptr) continue;
          auto it = std::find_if(counters.begin(), counters.end(), [&](const auto& c) { return c.first == p->Id(); });
          if (it == counters.end()) it = counters.insert(counters.end(), {p->Id(), {}});
          if (p->Stats()[CPlayer::kStatGoals] > it->second[CPlayer::kStatGoals])
            BREL_Print("matchsim goal: player %d of team %d\n", p->Id(), p->Team());
          if (p->Stats()[CPlayer::kStatOwnGoals] > it->second[CPlayer::kStatOwnGoals])
            BREL_Print("matchsim own goal: player %d of team %d\n", p->Id(), p->Team());
          std::copy(p->Stats(), p->Stats() + 9, it->second.begin());
        }
        if (!statsDone && w.Flow().phase == kPhaseEnded) {
          statsDone = true;
          for (const auto& [id, c] : counters)
            BREL_Print("matchsim counters: player %d: goals %d, own goals %d, assists %d, passes %d, steals %d, "
                       "pushes %d, specials %d, items %d\n",
                       id, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        }
        if (trace == nullptr || ended) return;
        std::fprintf(trace, "%u %016llx\n", w.Frame(), static_cast<unsigned long long>(w.Hash()));
        if (w.Flow().phase == kPhaseEnded) {
          ended = true;
          std::fprintf(trace, "end %u\n", w.Frame());
        }
      };
      BREL_SetPrintCapture([&](int, const std::string& line) {
        if (run.console) std::fputs(line.c_str(), stderr);
        for (size_t i = 0; i < patterns.size(); ++i)
          if (at[i] == kMissing && std::regex_search(line, patterns[i])) at[i] = lastFrame;
      });
      SMatchSimResult r;
      const bool ok = RunMatchSim(o, r);
      BREL_SetPrintCapture(nullptr);
      if (run.hashEvery > 0) std::fputs(FormatMatchSim(r).c_str(), stdout);
      std::printf("%s: result %d score %d:%d goals %d frames %u hash %016llx\n", label, r.result, r.score[0],
                  r.score[1], r.goals, r.frames, static_cast<unsigned long long>(r.finalHash));
      if (!ok) {
        std::printf("%s: the run failed: %s\n", label, r.error.c_str());
        ++failed;
        continue;
      }
      bool all = true;
      for (size_t i = 0; i < patterns.size(); ++i) {
        if (at[i] != kMissing)
          std::printf("%s: \"%s\" at frame %u\n", label, run.wants[i].c_str(), at[i]);
        else
          std::printf("%s: \"%s\" missing\n", label, run.wants[i].c_str());
        all = all && at[i] != kMissing;
      }
      if (!patterns.empty() && all) {
        std::printf("%s: every wanted line\n", label);
        ++seedFound;
      }
      std::fflush(stdout);
    }
    if ((run.itemFirst > 0 || run.callFirst > 0) && !patterns.empty())
      std::printf("seed %llu: every wanted line with %d of %d item frames and call delays\n",
                  static_cast<unsigned long long>(seed), seedFound, seedRuns);
    // A seed counts when every run of it showed every wanted line.
    if (!patterns.empty() && seedFound == seedRuns) ++found;
  }
  if (trace) std::fclose(trace);
  if (failed) return 2;
  return patterns.empty() || found > 0 ? 0 : 4;
}

bool ToInt(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "N" or "A-B" (A no more than B), digits only.
bool ToRange(const char* text, unsigned long long& lo, unsigned long long& hi) {
  const std::string t = text;
  const size_t dash = t.find('-');
  const std::string a = t.substr(0, dash), b = dash == std::string::npos ? a : t.substr(dash + 1);
  const auto digits = [](const std::string& d) {
    return !d.empty() && d.size() <= 10 && d.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(a) || !digits(b)) return false;
  lo = std::stoull(a);
  hi = std::stoull(b);
  return lo <= hi;
}

// N, A-B or A-B/STEP, from 1 and at most `most`.
bool ToSteppedRange(const char* text, unsigned long long most, uint64_t& first, uint64_t& last, uint64_t& step) {
  std::string range = text;
  unsigned long long lo = 0, hi = 0, by = 1;
  if (const size_t slash = range.find('/'); slash != std::string::npos) {
    if (!ToRange(range.c_str() + slash + 1, by, hi) || by != hi || by == 0) return false;
    range.resize(slash);
  }
  if (!ToRange(range.c_str(), lo, hi) || lo == 0 || hi > most) return false;
  first = lo;
  last = hi;
  step = by;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SMatchSimOptions o;
  ParsePlayers("1:0,2:0,3:1,4:1", o.players);
  bool playersGiven = false;
  bool seedGiven = false;
  bool hashEveryGiven = false;
  bool stats = false;
  bool console = false;
  SScenarioRun scenario;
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
    else if (a == "--seed") {
      o.seed = static_cast<uint32_t>(number(0, 4294967295ll));
      seedGiven = true;
    }
    else if (a == "--seconds") o.matchSeconds = static_cast<int32_t>(number(0, 3600));
    else if (a == "--fps") o.fps = static_cast<int32_t>(number(1, 240));
    else if (a == "--hash-every") {
      o.hashEvery = static_cast<int32_t>(number(0, 1000000));
      hashEveryGiven = true;
    }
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
    else if (a == "--scenario" && hasValue) scenario.file = argv[++i];
    else if (a == "--want" && hasValue) scenario.wants.emplace_back(argv[++i]);
    else if (a == "--period") scenario.period = static_cast<int32_t>(number(1, 3600));
    else if (a == "--trace" && hasValue) scenario.traceFile = argv[++i];
    else if (a == "--item-at" && hasValue) {
      if (!ToSteppedRange(argv[++i], 4294967294ull, scenario.itemFirst, scenario.itemLast, scenario.itemStep)) {
        std::fprintf(stderr, "matchsim: --item-at wants a frame F or a range A-B[/STEP] from 1\n");
        return 1;
      }
    }
    else if (a == "--call-after" && hasValue) {
      if (!ToSteppedRange(argv[++i], 100000ull, scenario.callFirst, scenario.callLast, scenario.callStep)) {
        std::fprintf(stderr, "matchsim: --call-after wants frames N or a range A-B[/STEP] from 1\n");
        return 1;
      }
    }
    else if (a == "--seeds" && hasValue) {
      unsigned long long lo = 0, hi = 0;
      if (!ToRange(argv[++i], lo, hi) || hi > 4294967295ull) {
        std::fprintf(stderr, "matchsim: --seeds wants A-B, A no more than B\n");
        return 1;
      }
      scenario.first = static_cast<uint32_t>(lo);
      scenario.last = static_cast<uint32_t>(hi);
      scenario.seedGiven = true;
    } else {
      Usage();
      return 1;
    }
  }
  if (!scenario.file.empty() && seedGiven) {
    scenario.first = scenario.last = o.seed;
    scenario.seedGiven = true;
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
  if (!scenario.file.empty()) {
    scenario.hashEvery = o.hashEvery == 60 && !hashEveryGiven ? 0 : o.hashEvery;
    scenario.console = console;
    return RunScenario(scenario);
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

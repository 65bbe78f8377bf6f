#pragma once
// The headless match runner behind tools/matchsim, its golden tests and
// the match benchmark: a whole match of a mode, map, seed and player set
// with the stand-in actors, from generated or recorded inputs, as fast as
// the machine allows. Optionally a second world runs beside it, predicting
// ahead and rolling back, and every frame's hashes are compared.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/MatchInput.h"
#include "game/MatchWorld.h"

class CReplay;
class IMatchWorldBuilder;
struct SMatchSetup;

struct SMatchSimOptions {
  int mode = 1;  // 1 normal, 2 practice, 3 mission, 4 quest
  int32_t mapId = 0;
  uint32_t seed = 1;
  std::vector<SMatchSlot> players;
  int32_t fps = 60;
  int32_t matchSeconds = 120;
  bool intro = true;
  bool halfTime = true;
  bool countdown = true;
  bool singlePeriod = false;
  int32_t hashEvery = 60;  // 0: no trace lines
  // Check world: predicts `predict` frames every `predictEvery` frames and
  // rolls back; 0 runs no check world.
  int32_t predict = 0;
  int32_t predictEvery = 7;
  std::string inputFile;   // recorded inputs (empty: generated)
  std::string recordFile;  // writes the inputs used (empty: none)
  std::string reportDir = ".";
  uint32_t dumpAt = 0;  // non-zero: the readable state after that frame goes to `dump`
  uint32_t maxFrames = 0;  // 0: the match length plus ten minutes
  // The real field players (and the minimal ball) on the embedded map
  // instead of the stand-in actors.
  bool actors = false;
  // Every slot a computer player (the manager, the real field players and
  // the minimal ball); no generated input.
  bool computers = false;
  // With `computers`: the first this many slots are people playing the
  // generated input of `actors`, the others computer players (0: all).
  int32_t people = 0;
  // Builds the mode's presentation (scene, cameras, markers, queries) and
  // updates it after every step, as the program does.
  bool presentation = false;
  // Match items and specials in play (item group, dropper, random drops,
  // specials, ultimates and item uses in the generated input).
  bool items = false;
  // Non-null: the process's heap allocations so far, read around every
  // frame so the run can say which frames allocate (matchsim --stats).
  uint64_t (*allocationCount)() = nullptr;
  // Non-null: the live match records into it, as the program's match
  // records into the process's replay store (the caller begins the
  // recording and saves it after the return).
  CReplay* replay = nullptr;
  // Non-empty: changes the match set-up before the world is built (room
  // name and type, the players' looks and names).
  std::function<void(SMatchSetup&)> adjustSetup;
  // Non-empty: each world is built by a builder it makes (the program's
  // own mode builder of a scenario's room) instead of matchsim's; with
  // `computers` and no `people` no input is generated.
  std::function<std::unique_ptr<IMatchWorldBuilder>()> makeBuilder;
  // The room's match start seeds the match random generator again once the
  // world was built while loading (the program's start message carries the
  // seed a second time), so the build's draws do not carry into the match.
  bool reseedAtStart = false;
  // Non-empty: adds records to each frame's input after it was made (a
  // person's presses on given frames).
  std::function<void(uint32_t frame, SMatchFrameInput& input)> addInput;
  // Non-empty: sees the live world after each of its running frames (a
  // check over the whole match, e.g. where every figure stands).
  std::function<void(const CMatchWorld&, uint32_t frame)> afterFrame;
};

// What the frame loop cost: its CPU time and its heap allocations (those
// only with `allocationCount`).
struct SMatchSimStats {
  double cpuSeconds = 0;
  uint64_t allocations = 0;
  uint32_t allocatingFrames = 0;
  // Those of the frames of the match's second half while it runs (its last
  // frame, which ends the match and lets its presentation go, not
  // counted): a warm match makes none.
  uint64_t lateAllocations = 0;
  // The first few frames that allocated, with their counts.
  std::vector<std::pair<uint32_t, uint64_t>> firstAllocating;
};

struct SMatchSimResult {
  bool ok = false;
  std::string error;
  std::vector<std::pair<uint32_t, uint64_t>> trace;  // (frame, hash)
  uint32_t frames = 0;
  uint64_t finalHash = 0;
  int32_t score[2] = {0, 0};
  int32_t result = 0;
  int32_t goals = 0;
  // Every field player's goals, own goals and assists as the match last
  // stood (their statistics).
  struct SCredit {
    int32_t goals = 0, ownGoals = 0, assists = 0;
  };
  std::map<int32_t, SCredit> credits;
  uint32_t desyncFrame = 0;  // non-zero: the check world went apart here
  std::string desyncReport;
  int32_t rejected = 0;
  std::string dump;
  SMatchSimStats stats;
};

// Generated input: the slots' players chase the ball and shoot at the
// other goal, from a generator of its own (the match random is not drawn).
class CMatchInputGenerator {
 public:
  explicit CMatchInputGenerator(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
  void Generate(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out);

 private:
  uint32_t Next();
  uint32_t m_state;
};

// The default player set: "1:0,2:1" style, "id:team" pairs.
bool ParsePlayers(const std::string& text, std::vector<SMatchSlot>& out);

bool RunMatchSim(const SMatchSimOptions& options, SMatchSimResult& result);
// The trace as matchsim prints it.
std::string FormatMatchSim(const SMatchSimResult& result);
// The stats line of --stats: frames, the loop's CPU time, the multiple of
// real time at the run's frame rate, the allocations and the frames that
// made them.
std::string FormatMatchSimStats(const SMatchSimResult& result, int32_t fps);

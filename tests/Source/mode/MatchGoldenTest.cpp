// The golden hash trace of a whole stand-in match: the same bits from every
// build and compiler, from recorded inputs, and with prediction and
// rollback on. A change to the simulation that moves the trace must update
// data/match_golden.txt on purpose (regenerate with the command in it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GoldenTrace.h"
#include "MatchSim.h"

namespace {

SMatchSimOptions GoldenOptions() {
  SMatchSimOptions o;
  o.mode = 1;
  o.mapId = 3;
  o.seed = 20261228;
  ParsePlayers("1:0,2:0,3:1,4:1", o.players);
  o.matchSeconds = 120;
  o.hashEvery = 300;
  return o;
}

std::string Golden() { return ReadGoldenTrace(std::string(YB_SOURCE_DIR) + "/tests/Source/mode/data/match_golden.txt"); }

TEST(MatchGoldenTest, TraceMatchesTheGoldenFile) {
  SMatchSimResult r;
  ASSERT_TRUE(RunMatchSim(GoldenOptions(), r)) << r.error;
  EXPECT_EQ(FormatMatchSim(r), Golden());
  EXPECT_GT(r.goals, 0);  // the trace covers goals, not only running about
}

TEST(MatchGoldenTest, RecordedInputsAndRollbackReproduceTheTrace) {
  const auto dir = std::filesystem::temp_directory_path() / ("yb_golden_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SMatchSimOptions live = GoldenOptions();
  live.recordFile = (dir / "inputs.ybmi").string();
  SMatchSimResult a;
  ASSERT_TRUE(RunMatchSim(live, a)) << a.error;

  SMatchSimOptions replay = GoldenOptions();
  replay.inputFile = live.recordFile;
  replay.predict = 8;
  replay.predictEvery = 5;
  replay.reportDir = dir.string();
  SMatchSimResult b;
  ASSERT_TRUE(RunMatchSim(replay, b)) << b.error << " " << b.desyncReport;
  EXPECT_EQ(FormatMatchSim(a), FormatMatchSim(b));
  std::filesystem::remove_all(dir);
}

TEST(MatchGoldenTest, BadInputFilesAreRejected) {
  const auto path = std::filesystem::temp_directory_path() / ("yb_badinput_" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"not an input file", "hello"},
      {"record cut short", std::string("YBMI\x01\x00\x00\x00\x01\x00\x00\x00\x04\x05", 14)},
      {"more records than a batch holds", std::string("YBMI\x01\x00\x00\x00\x01\x00\x00\x00\x01\x0b\x00\x00", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    SMatchSimOptions o = GoldenOptions();
    o.inputFile = path.string();
    SMatchSimResult r;
    EXPECT_FALSE(RunMatchSim(o, r));
    EXPECT_FALSE(r.error.empty());
  }
  std::filesystem::remove(path);
}

}  // namespace

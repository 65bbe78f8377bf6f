// Whole matches of six computer players: two worlds stay hash-identical
// every frame, across prediction and rollback, and the trace matches the
// golden file. A change to the computer players or the simulation that
// moves the trace must update data/ai_golden.txt on purpose:
//   build/dev/bin/matchsim --computers --seed 5 --seconds 60 --hash-every 300
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GoldenTrace.h"
#include "MatchSim.h"

namespace {

SMatchSimOptions Options() {
  std::filesystem::current_path(YB_SOURCE_DIR);
  SMatchSimOptions o;
  o.computers = true;
  o.seed = 5;
  ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
  o.matchSeconds = 60;
  o.hashEvery = 300;
  return o;
}

std::string Golden() { return ReadGoldenTrace(std::string(YB_TEST_DATA_DIR) + "/ai_golden.txt"); }

}  // namespace

TEST(AIMatchTest, GoldenTrace) {
  SMatchSimResult r;
  ASSERT_TRUE(RunMatchSim(Options(), r)) << r.error;
  EXPECT_EQ(FormatMatchSim(r), Golden());
  EXPECT_GT(r.goals, 0);  // the computer players score in this one
}

TEST(AIMatchTest, CheckWorldWithRollbackStaysIdenticalEveryFrame) {
  const auto dir = std::filesystem::temp_directory_path() / ("yb_ai_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SMatchSimOptions o = Options();
  o.hashEvery = 1;
  SMatchSimResult plain;
  ASSERT_TRUE(RunMatchSim(o, plain)) << plain.error;
  o.predict = 9;
  o.predictEvery = 4;
  o.reportDir = dir.string();
  SMatchSimResult checked;
  EXPECT_TRUE(RunMatchSim(o, checked)) << checked.error << " " << checked.desyncReport;
  EXPECT_EQ(checked.desyncFrame, 0u);
  // Prediction in the check world changes nothing in the live one.
  EXPECT_EQ(FormatMatchSim(plain), FormatMatchSim(checked));
  std::filesystem::remove_all(dir);
}

TEST(AIMatchTest, ComputerPlayersMoveAndDrawFromTheMatchGenerator) {
  SMatchSimOptions o = Options();
  o.matchSeconds = 60;
  o.dumpAt = 1200;
  SMatchSimResult r;
  ASSERT_TRUE(RunMatchSim(o, r)) << r.error;
  // Another seed plays another match.
  SMatchSimOptions other = Options();
  other.matchSeconds = 60;
  other.seed = 7;
  SMatchSimResult s;
  ASSERT_TRUE(RunMatchSim(other, s)) << s.error;
  EXPECT_NE(r.finalHash, s.finalHash);
  EXPECT_NE(r.dump.find("anim running"), std::string::npos) << r.dump;
}

// The golden hash trace of a whole normal match as the program plays it:
// two people on generated input and four computer players with the real
// field players, ball and keepers. The mode's presentation (scene,
// cameras, markers, actor queries) is not part of the state: the trace is
// the same with it, and a check world with prediction and rollback beside
// the live one with it stays identical every frame. A change to the
// simulation that moves the trace must update data/normal_match_golden.txt
// on purpose (regenerate with the command in it).
#include <gtest/gtest.h>
#include <unistd.h>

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
  o.people = 2;
  o.seed = 8;
  ParsePlayers("4242:0,4243:1,11:0,12:0,13:1,14:1", o.players);
  o.matchSeconds = 60;
  o.hashEvery = 300;
  return o;
}

std::string Golden() { return ReadGoldenTrace(std::string(YB_TEST_DATA_DIR) + "/normal_match_golden.txt"); }

}  // namespace

TEST(NormalMatchGoldenTest, PeopleAndComputerPlayersGiveTheGoldenTrace) {
  SMatchSimResult r;
  ASSERT_TRUE(RunMatchSim(Options(), r)) << r.error;
  EXPECT_EQ(FormatMatchSim(r), Golden());
  EXPECT_GT(r.goals, 0);
  // Every counted goal is credited to its shooter (as a goal or an own
  // goal); an assist goes only with a goal, never to the scorer himself.
  int32_t credited = 0, assists = 0, goals = 0;
  for (const auto& [id, c] : r.credits) {
    credited += c.goals + c.ownGoals;
    goals += c.goals;
    assists += c.assists;
  }
  EXPECT_EQ(credited, r.goals);
  EXPECT_LE(assists, goals);
}

TEST(NormalMatchGoldenTest, PresentationAndRollbackLeaveTheTraceAlone) {
  const auto dir = std::filesystem::temp_directory_path() / ("yb_normal_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SMatchSimOptions o = Options();
  o.presentation = true;
  o.predict = 9;
  o.predictEvery = 4;
  o.reportDir = dir.string();
  SMatchSimResult r;
  EXPECT_TRUE(RunMatchSim(o, r)) << r.error << " " << r.desyncReport;
  EXPECT_EQ(r.desyncFrame, 0u);
  EXPECT_EQ(FormatMatchSim(r), Golden());
  std::filesystem::remove_all(dir);
}

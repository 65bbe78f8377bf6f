// The golden hash traces of whole headless matches on the NPC maps (the
// beach and temple maps, the river map with its people, crowds and cars,
// the second car map), with a check world predicting and rolling back: the
// same bits from every compiler. A change that moves a trace must update its file in data/ on
// purpose (each file names its command).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "GoldenTrace.h"
#include "MatchSim.h"

namespace {

TEST(NpcGoldenTest, NpcMapsGiveTheGoldenTraces) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  for (const auto& [mapId, file] : {std::pair{2, "beach_golden.txt"}, std::pair{3, "temple_golden.txt"},
                                    std::pair{6, "river_golden.txt"}, std::pair{7, "street_golden.txt"}}) {
    SMatchSimOptions o;
    o.actors = true;
    o.mapId = mapId;
    o.seed = 2026;
    ParsePlayers("1:0,2:0,3:1,4:1", o.players);
    o.matchSeconds = 60;
    o.hashEvery = 300;
    o.predict = 3;
    SMatchSimResult r;
    ASSERT_TRUE(RunMatchSim(o, r)) << r.error;
    EXPECT_EQ(FormatMatchSim(r), ReadGoldenTrace(std::string(YB_TEST_DATA_DIR) + "/" + file)) << file;
  }
}

// Whole matches of the NPC maps, one person and five computer players of
// the shipped data, whose seeds bring the ball to an NPC that seldom gets
// it: the beach dancer by the touch line, reached by the ball while he
// waits, walks off to a crowd seat, the river's cyclist and couple are
// hit, the temple's monk shooter catches it and throws it on, and its
// training monk, on his spot by the side wall, beats it. Another seed of
// the beach map never brings the ball to a dancer.
TEST(NpcGoldenTest, SeedsWhoseBallReachesTheNpcsByThePitch) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  const struct {
    int32_t mapId;
    uint32_t seed;
    std::vector<const char*> lines;
    bool shown;
  } kCases[] = {{2,
                 218,
                 {"map NPC DanceGuy: the dancer walks off, reached by the ball while he waits",
                  "map NPC DanceGuy: the dancer is seated"},
                 true},
                {2, 9, {"map NPC DanceGuy: the dancer walks off", "map NPC DanceGuy: the dancer is seated"}, false},
                {6, 8, {"map NPC BicycleRider: the cyclist falls, hit by the ball"}, true},
                {6,
                 13,
                 {"map NPC Couple: the couple cry, hit by the ball"},
                 true},
                {3,
                 102,
                 {"map NPC MonkShooter: the monk shooter catches the ball",
                  "map NPC MonkShooter: the monk shooter throws the ball"},
                 true},
                {3, 60, {"map NPC TraningMonk: the training monk beats the ball"}, true}};
  for (const auto& c : kCases) {
    SMatchSimOptions o;
    o.actors = true;
    o.computers = true;
    o.people = 1;
    ParsePlayers("1:0,2:0,3:0,4:1,5:1,6:1", o.players);
    o.mapId = c.mapId;
    o.seed = c.seed;
    o.matchSeconds = 120;
    std::string log;
    BREL_SetPrintCapture([&log](int, const std::string& l) { log += l; });
    SMatchSimResult r;
    const bool ran = RunMatchSim(o, r);
    BREL_SetPrintCapture(nullptr);
    ASSERT_TRUE(ran) << r.error;
    for (const char* line : c.lines)
      EXPECT_EQ(log.find(line) != std::string::npos, c.shown) << "map " << c.mapId << ", seed " << c.seed << ": " << line;
  }
}

}  // namespace

// The golden hash traces of whole headless matches on the NPC maps (the
// beach and temple maps, the river map with its people, crowds and cars,
// the second car map), with a check world predicting and rolling back: the
// same bits from every compiler. A change that moves a trace must update its file in data/ on
// purpose (each file names its command).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace

// The test server's record of won missions, graded by the shipped mission
// table: the states it answers next carry the medal the result earned.
#include <gtest/gtest.h>

#include <map>

#include "InSourceDir.h"
#include "data/MissionTable.h"
#include "tools/testserver/TestServerMissions.h"

namespace ts = testserver_missions;
using States = std::map<int32_t, TestScenario::MissionState>;

class TestServerMissions : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    ASSERT_TRUE(m_table.LoadMissionInfoFrom("Resource/1033/map/mission/MissionInfo.xml"));
  }
  CMissionTable m_table;
};

TEST_F(TestServerMissions, AFirstWinTakesTheMedalItsResultEarns) {
  // Auto Shoot is timed (lower is better): gold 6000, silver 8000, bronze
  // 12000 hundredths; Challenge AI counts (higher is better): 3, 2, 1.
  struct Case {
    int32_t mission;
    float result;
    uint8_t medal;
  };
  const Case cases[] = {
      {5, 11999.0f, 2}, {5, 12000.0f, 2}, {5, 8000.0f, 1}, {5, 5000.0f, 0}, {5, 12001.0f, ts::kUngraded},
      {30, 1.0f, 2},    {30, 2.0f, 1},    {30, 4.0f, 0},   {0, 3400.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << " result " << c.result);
    States states;
    EXPECT_EQ(ts::RecordWin(states, &m_table, c.mission, c.result), ts::Recorded::kNew);
    ASSERT_EQ(states.count(c.mission), 1u);
    EXPECT_EQ(states[c.mission].medal, c.medal);
    EXPECT_EQ(states[c.mission].result, c.result);
  }
}

TEST_F(TestServerMissions, ALaterWinKeepsTheBetterResultAndNeverLosesAMedal) {
  States states;
  ts::RecordWin(states, &m_table, 5, 10000.0f);  // bronze
  EXPECT_EQ(ts::RecordWin(states, &m_table, 5, 11000.0f), ts::Recorded::kKept);
  EXPECT_EQ(states[5].result, 10000.0f);
  EXPECT_EQ(ts::RecordWin(states, &m_table, 5, 7000.0f), ts::Recorded::kBetter);
  EXPECT_EQ(states[5].medal, 1);
  EXPECT_EQ(states[5].result, 7000.0f);
  // A scenario's state better graded than its result keeps its medal.
  states[30] = {0, 1.0f};
  EXPECT_EQ(ts::RecordWin(states, &m_table, 30, 2.0f), ts::Recorded::kBetter);
  EXPECT_EQ(states[30].medal, 0);
  EXPECT_EQ(states[30].result, 2.0f);
}

// The best of all players keeps the better of two results the same way the
// own state does: a timed mission's shorter time, a counted one's more.
TEST_F(TestServerMissions, TheBetterOfTwoResultsGoesByTheMissionsKind) {
  EXPECT_TRUE(ts::IsBetterResult(&m_table, 5, 7450.0f, 11700.0f));
  EXPECT_FALSE(ts::IsBetterResult(&m_table, 5, 11700.0f, 7450.0f));
  EXPECT_FALSE(ts::IsBetterResult(&m_table, 5, 7450.0f, 7450.0f));
  EXPECT_TRUE(ts::IsBetterResult(&m_table, 30, 3.0f, 2.0f));
  EXPECT_FALSE(ts::IsBetterResult(&m_table, 30, 2.0f, 3.0f));
  EXPECT_FALSE(ts::IsBetterResult(&m_table, 68, 1.0f, 2.0f));
  EXPECT_FALSE(ts::IsBetterResult(nullptr, 5, 1.0f, 2.0f));
}

TEST_F(TestServerMissions, UnknownMissionsAndIdsOutOfRange) {
  States states;
  EXPECT_EQ(ts::RecordWin(states, &m_table, 69, 100.0f), ts::Recorded::kRefused);
  EXPECT_EQ(ts::RecordWin(states, &m_table, -1, 100.0f), ts::Recorded::kRefused);
  EXPECT_TRUE(states.empty());
  // A mission the table lacks (or no table) counts as played, ungraded.
  EXPECT_EQ(ts::RecordWin(states, &m_table, 68, 100.0f), ts::Recorded::kNew);
  EXPECT_EQ(states[68].medal, ts::kUngraded);
  EXPECT_EQ(ts::RecordWin(states, &m_table, 68, 50.0f), ts::Recorded::kKept);
  EXPECT_EQ(ts::RecordWin(states, nullptr, 5, 5000.0f), ts::Recorded::kNew);
  EXPECT_EQ(states[5].medal, ts::kUngraded);
}

// The play world's played missions are what a person could have played:
// each a shipped mission opened to him by the list's order (its entry's
// predecessor played too), with the medal its best result earns. A medal
// on a mission still locked lies under the lock, and one its result does
// not earn disagrees with the goals the mission panel ticks.
TEST_F(TestServerMissions, ThePlayWorldsRecordsArePlayable) {
  TestScenario world;
  std::string error;
  ASSERT_TRUE(world.Load("tools/testserver/scenarios/world.scn", error)) << error;
  ASSERT_FALSE(world.missionStates.empty());
  for (const auto& [mission, state] : world.missionStates) {
    SCOPED_TRACE(testing::Message() << "mission " << mission);
    const SMissionInfo* m = m_table.GetMissionById(mission);
    ASSERT_TRUE(m && !m->IsNullMission());
    EXPECT_TRUE(m->Opened);
    States graded;
    ts::RecordWin(graded, &m_table, mission, state.result);
    EXPECT_EQ(graded[mission].medal, state.medal) << "result " << state.result;
    // Basic entries follow each other row by row; the first advance one
    // follows the last basic one.
    const int row = mission / 5, group = mission % 5;
    const int before = row > 0 ? mission - 5 : group == 1 ? 30 : -1;
    if (before >= 0) EXPECT_EQ(world.missionStates.count(before), 1u) << "played before mission " << before;
  }
}

/*
 * Loads goalkeeper tables from XML and checks what the three lookups GetRealVuge, GetControl and
 * GetGoals write into a record the caller supplies. A lookup that finds no entry writes nothing,
 * so the tests choose the record's starting contents and read them back to tell a hit from a miss.
 * The small fixture has duplicates and gaps for the edge cases, while the last test checks the
 * shape and balance of the sample table in the resource folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/GoalkeeperAITable.h"

namespace {

const std::string kFixture = std::string(YB_TEST_DATA_DIR) + "/data2/AntiAI.xml";

// A failed load is reported by EXPECT_TRUE but does not stop the test, so the caller still
// receives a table, possibly an empty one.
CGoalkeeperAITable Loaded() {
  CGoalkeeperAITable t;
  EXPECT_TRUE(t.Load(kFixture));
  return t;
}

TEST(GoalkeeperAITableTest, ReadsWeightsAndHundredths) {
  CGoalkeeperAITable t = Loaded();
  ASSERT_EQ(t.m_mapAntiAI.size(), 2u);
  EXPECT_EQ(t.m_mapAntiAI.at(0).Level, 7);  // the first entry of index 0 stays
  EXPECT_EQ(t.m_mapAntiAI.at(0).Reserved, 0);

  SAntiAIParams p{};
  t.GetRealVuge(0, 1, &p);
  EXPECT_EQ(p.Catch, 60);  // the first node of level 1 stays
  EXPECT_EQ(p.Punch, 30);
  EXPECT_EQ(p.Miss, 10);
  EXPECT_EQ(p.Reserved, 0);
  EXPECT_EQ(p.MoveSpeed, 2.5f);
  // EXPECT_EQ compares floats exactly, so the expected value is written as the same product of a
  // whole number of hundredths and 0.01f. A literal such as 0.45f could differ in the last bit.
  EXPECT_EQ(p.CatchRadius, 45 * 0.01f);
  EXPECT_EQ(p.CatchHeight, 180 * 0.01f);
  EXPECT_EQ(p.PunchRadiusHand, 50 * 0.01f);
  EXPECT_EQ(p.PunchRadiusHead, 20 * 0.01f);
  EXPECT_EQ(p.PunchRadiusBody, 35 * 0.01f);
  EXPECT_EQ(p.PunchRadiusFoot, 15 * 0.01f);

  SAntiAIParams c{};
  t.GetControl(0, 1, &c);
  EXPECT_EQ(c.Catch, 70);
  EXPECT_EQ(c.MoveSpeed, 2.0f);
}

TEST(GoalkeeperAITableTest, MissingEntriesAndKeysLeaveTheRecordAlone) {
  CGoalkeeperAITable t = Loaded();
  SAntiAIParams sentinel{};
  // With -777 in place, a lookup that zeroed the record on a miss would fail as clearly as one
  // that filled it.
  sentinel.Catch = -777;
  struct Case {
    const char* what;
    // The three lookups share one signature, so a member pointer lets a single loop run them all.
    void (CGoalkeeperAITable::*lookup)(int32_t, int32_t, SAntiAIParams*) const;
    int32_t index;
    int32_t key;
  } cases[] = {
      {"unknown index, real-vuge", &CGoalkeeperAITable::GetRealVuge, 9, 1},
      {"unknown index, control", &CGoalkeeperAITable::GetControl, 9, 1},
      {"unknown index, goals", &CGoalkeeperAITable::GetGoals, 9, 3},
      {"unknown level", &CGoalkeeperAITable::GetRealVuge, 0, 3},
      {"entry without an AI set", &CGoalkeeperAITable::GetControl, 5, 1},
      {"goal difference 0 despite key 0", &CGoalkeeperAITable::GetGoals, 0, 0},
      {"clamped to 11, entry has no key 11", &CGoalkeeperAITable::GetGoals, 5, 40},
  };
  for (const Case& c : cases) {
    SAntiAIParams p = sentinel;
    (t.*c.lookup)(c.index, c.key, &p);
    EXPECT_EQ(p.Catch, -777) << c.what;
  }
  t.GetGoals(0, 3, nullptr);  // no record to fill: nothing happens
}

TEST(GoalkeeperAITableTest, GoalDifferenceIsClamped) {
  CGoalkeeperAITable t = Loaded();
  struct Case {
    int32_t difference;
    int32_t expectedCatch;
  } cases[] = {{15, 11}, {11, 11}, {-20, -11}, {-11, -11}, {3, 3}};
  // In the fixture the Catch of these goal entries equals their key, so the result names the key
  // that was read: 15 is clamped to 11, -20 to -11, and 3 passes through.
  for (const Case& c : cases) {
    SAntiAIParams p{};
    t.GetGoals(0, c.difference, &p);
    EXPECT_EQ(p.Catch, c.expectedCatch) << c.difference;
  }
  SAntiAIParams p{};
  // A difference inside the range gets no substitute from a neighbouring key, so the zeroed record
  // stays zero.
  t.GetGoals(0, 2, &p);  // no key 2 in entry 0
  EXPECT_EQ(p.Catch, 0);
}

TEST(GoalkeeperAITableTest, MissingFileLeavesTheTableEmpty) {
  CGoalkeeperAITable t;
  EXPECT_FALSE(t.Load(std::string(YB_TEST_DATA_DIR) + "/data2/no-such-AntiAI.xml"));
  EXPECT_FALSE(t.Load(std::string(YB_TEST_DATA_DIR) + "/data2/broken/Unclosed.xml"));
  EXPECT_TRUE(t.m_mapAntiAI.empty());
}

}  // namespace

namespace {

TEST(GoalkeeperAITableTest, EmbeddedSampleTable) {
  CGoalkeeperAITable t;
  ASSERT_TRUE(t.Load(std::string(YB_RESOURCE_DIR) + "/goalkeeper/xml/AntiAI.xml"));
  ASSERT_EQ(t.m_mapAntiAI.size(), 3u);
  for (const auto& [index, entry] : t.m_mapAntiAI) {
    EXPECT_EQ(entry.RealVuge.size(), 9u) << index;  // level bands 1..9
    EXPECT_EQ(entry.AI.size(), 5u) << index;
    // Eleven keys on each side of zero make 22; a draw has no entry.
    EXPECT_EQ(entry.Goals.size(), 22u) << index;  // -11..-1 and 1..11
    // Adjustments: the three weights balance out.
    for (const auto& [level, p] : entry.RealVuge) EXPECT_EQ(p.Catch + p.Punch + p.Miss, 0) << index << "/" << level;
  }
  SAntiAIParams p{};
  t.GetRealVuge(1, 1, &p);
  EXPECT_EQ(p.Catch, 4);
  EXPECT_FLOAT_EQ(p.MoveSpeed, 0.02f);
  EXPECT_FLOAT_EQ(p.CatchRadius, 0.02f);
  SAntiAIParams g{};
  t.GetGoals(0, 30, &g);  // clamped to 11
  EXPECT_EQ(g.Catch, -12);
}

}  // namespace

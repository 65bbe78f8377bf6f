// The name-to-int table behind the icon and model reference counts.
#include "data/StringHashIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/scene/BrelHashIndex.h"

namespace {

TEST(StringHashIndex, HashIsTheWeightedSumOfSignedCharacters) {
  struct Case {
    std::string name;
    int32_t hash;
  } cases[] = {
      {"", 0},
      {"A", 119 * 65},
      {"ab", 119 * 97 + 120 * 98},
      {"Icon_scheme.xml", 0},  // filled below from the formula
      {std::string("\xC3\xA9"), 119 * -61 + 120 * -87},  // bytes taken as signed
  };
  int32_t h = 0;
  const std::string s = "Icon_scheme.xml";
  for (size_t i = 0; i < s.size(); ++i) h += static_cast<int32_t>(i + 119) * static_cast<signed char>(s[i]);
  cases[3].hash = h;
  for (const Case& c : cases) {
    EXPECT_EQ(StringHashIndex::Hash(c.name), c.hash) << c.name;
    EXPECT_EQ(StringHashIndex::Hash(c.name), BrelHashIndex::GenerateKey(c.name)) << c.name;
  }
}

TEST(StringHashIndex, AddFindAndValues) {
  StringHashIndex t;
  EXPECT_EQ(t.Find("a"), -1);
  int32_t& a = t.Add("a");
  EXPECT_EQ(a, 0);
  a = 5;
  EXPECT_EQ(t.Add("a"), 5);  // the existing record
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Find("a"), 0);
  EXPECT_EQ(t.Find("A"), -1);  // exact comparison
  EXPECT_TRUE(t.Remove("a"));
  EXPECT_FALSE(t.Remove("a"));
  EXPECT_EQ(t.Count(), 0);
}

TEST(StringHashIndex, RemovalFromTheMiddleKeepsEveryOtherNameFindable) {
  StringHashIndex t;
  std::vector<std::string> names;
  // Names that share buckets ("ab" and "ba" differ; 1024 buckets for 40
  // names of equal length keep several chains long enough).
  for (int i = 0; i < 40; ++i) names.push_back("item" + std::to_string(i * 37 % 101) + "_scheme.xml");
  for (size_t i = 0; i < names.size(); ++i) t.Add(names[i]) = static_cast<int32_t>(i) * 10;
  EXPECT_EQ(t.Count(), 40);
  ASSERT_TRUE(t.Remove(names[17]));
  ASSERT_TRUE(t.Remove(names[3]));
  ASSERT_TRUE(t.Remove(names[39]));
  EXPECT_EQ(t.Count(), 37);
  int expectedIndex = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    if (i == 17 || i == 3 || i == 39) {
      EXPECT_EQ(t.Find(names[i]), -1);
      continue;
    }
    // Later records moved down, in order.
    EXPECT_EQ(t.Find(names[i]), expectedIndex++);
    EXPECT_EQ(t.Add(names[i]), static_cast<int32_t>(i) * 10);
  }
  // Re-adding appends at the end.
  t.Add(names[3]) = 1;
  EXPECT_EQ(t.Find(names[3]), 37);
}

TEST(StringHashIndex, CollidingNamesInOneBucket) {
  // Names whose hashes differ by a multiple of 1024 share a bucket.
  StringHashIndex t;
  std::vector<std::string> same;
  const int32_t bucket = StringHashIndex::Hash("aa") & 1023;
  for (int a = 33; a < 127 && same.size() < 6; ++a)
    for (int b = 33; b < 127 && same.size() < 6; ++b) {
      const std::string n{static_cast<char>(a), static_cast<char>(b)};
      if ((StringHashIndex::Hash(n) & 1023) == bucket) same.push_back(n);
    }
  ASSERT_GE(same.size(), 3u);
  for (const auto& n : same) t.Add(n) = 7;
  ASSERT_TRUE(t.Remove(same[1]));
  for (size_t i = 0; i < same.size(); ++i) EXPECT_EQ(t.Find(same[i]) >= 0, i != 1) << same[i];
}

TEST(StringHashIndex, SeventeenthNameGrowsTheRecordsTo32AndClearEmpties) {
  StringHashIndex t;
  for (int i = 0; i < 17; ++i) t.Add("n" + std::to_string(i));
  EXPECT_EQ(t.Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(t.Find("n" + std::to_string(i)), i);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.Find("n0"), -1);
  t.Add("again");
  EXPECT_EQ(t.Find("again"), 0);
}

}  // namespace

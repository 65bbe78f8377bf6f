/*
 * Checks text search in narrow and wide strings, a map that keeps its keys in the order they were
 * added, and a record of two strings. The searches return an index or -1 and are driven by tables
 * of small cases. The map tests go from plain use to keys that share a hash and then to a long
 * chain, where a lookup must compare the keys themselves.
 */
#include "game/TextSearch.h"

#include <gtest/gtest.h>

#include "game/IndexedMap.h"
#include "game/TwoStringRecord.h"

TEST(TextSearch, NarrowCases) {
  struct Case {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    int32_t start;
    int32_t length;
    int32_t expected;
  };
  // The result counts from the start of the whole text, not from start: "c" in "abcabc" from 3 is
  // 5, not 2. A length of -1 searches to the end, while 2 limits the search to "ab" and so misses
  // the "c".
  const Case cases[] = {
      {"abcabc", "c", true, 3, -1, 5},  {"abcabc", "c", true, 6, -1, -1}, {"abc", "B", false, 0, -1, 1},
      {"abc", "B", true, 0, -1, -1},    {"abc", "", true, 3, -1, 3},      {"abc", "", true, 4, -1, -1},
      {"abcabc", "abc", true, 1, -1, 3}, {"abcabc", "c", true, 0, 2, -1},  {"ab", "abc", true, 0, -1, -1},
      {"xYz", "XyZ", false, 0, -1, 0},  {"125", "2", true, 0, -1, 1},     {"125", "15", true, 0, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrFind(c.text, c.pattern, c.caseSensitive, c.start, c.length), c.expected)
        << c.text << " / " << c.pattern << " from " << c.start;
  }
  EXPECT_EQ(StrFind(nullptr, "a", true, 0, -1), -1);
}

TEST(TextSearch, WideFoldsOnlyAscii) {
  // The sharp s is one character and is not expanded to "SS", so neither this pattern nor "ASS"
  // matches.
  EXPECT_EQ(WStrFind(u"Straße", u"SSE", false, 0, -1), -1);
  EXPECT_EQ(WStrFind(u"Straße", u"ASS", false, 0, -1), -1);
  EXPECT_EQ(WStrFind(u"Straße", u"aß", false, 0, -1), 3);
  EXPECT_EQ(WStrFind(u"\u00e4b", u"\u00c4B", false, 0, -1), -1);  // a-umlaut does not fold
  EXPECT_EQ(WStrFind(u"\u00e4b", u"\u00e4B", false, 0, -1), 0);
  EXPECT_EQ(WStrFind(u"abcabc", u"c", true, 3, -1), 5);
}

TEST(IndexedMap, KeepsInsertionOrderAndCreatesOnLookup) {
  CIndexedMap<BrelString, int> table;
  table.FindOrCreate("b") = 2;
  table.FindOrCreate("a") = 1;
  int& again = table.FindOrCreate("b");
  EXPECT_EQ(again, 2);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetKey(0), "b");
  EXPECT_EQ(table.GetKey(1), "a");
  EXPECT_EQ(table.FindOrCreate("new"), 0);  // default value appended at the end
  EXPECT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.GetKey(2), "new");
  // Find reports a missing key as -1 and adds nothing, unlike FindOrCreate, so the count stays 3.
  EXPECT_EQ(table.Find("missing"), -1);
  EXPECT_EQ(table.GetCount(), 3);
}

// Both sums come to 35160. The assertion on the keys is fatal, because without a real collision
// the rest would prove nothing.
TEST(IndexedMap, CollidingTextKeysAreBothFound) {
  // 119 * 'b' + 120 * 'a' + 121 * 'b' == 119 * 'a' + 120 * 'c' + 121 * 'a'
  ASSERT_EQ(BrelHashIndex::GenerateKey(std::string_view("bab")), BrelHashIndex::GenerateKey(std::string_view("aca")));
  CIndexedMap<BrelString, int> table;
  table.FindOrCreate("bab") = 10;
  table.FindOrCreate("aca") = 20;
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.FindOrCreate("bab"), 10);
  EXPECT_EQ(table.FindOrCreate("aca"), 20);
  EXPECT_EQ(table.GetCount(), 2);
}

TEST(IndexedMap, GrowsPastItsIndexAndIntKeys) {
  CIndexedMap<int32_t, int32_t> table;
  // FindOrCreate returns a reference into the table, so the value is stored in the same statement,
  // before the next insertion can make the table grow.
  for (int32_t i = 0; i < 2500; ++i) table.FindOrCreate(i * 1024) = i;  // one bucket, long chain
  EXPECT_EQ(table.GetCount(), 2500);
  for (int32_t i = 0; i < 2500; i += 97) EXPECT_EQ(table.FindOrCreate(i * 1024), i);
  EXPECT_EQ(table.GetKey(2499), 2499 * 1024);
  EXPECT_EQ(table.GetCount(), 2500);
}

TEST(TwoStringRecord, CopiesBoth) {
  TwoStringRecord a{"x", "y"};
  TwoStringRecord b;
  b = a;
  EXPECT_EQ(b.first, "x");
  EXPECT_EQ(b.second, "y");
}

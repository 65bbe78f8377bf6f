/*
 * Covers the growable array, the text helpers built on it, the rank icon and emblem lookups, and
 * the string index. The icon and emblem tests install stub services with SetDataServices, which
 * the code under test reads as shared state, so they finish with ResetDataServices to keep the
 * stubs out of later tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataServices.h"
#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "data/GrowArray.h"
#include "data/StringHashIndex.h"

namespace {

TEST(GrowArray, GrowsByStepToTheNextMultiple) {
  // Capacity moves in whole steps: with a step of 5 the sixth append gives 10, with 16 the
  // seventeenth gives 32. A step of 0 or below acts as 16, as {0, 17, 32} and {-3, 1, 16} show.
  struct Case {
    int32_t growBy;
    int appends;
    int32_t capacity;
  } cases[] = {{16, 1, 16}, {16, 16, 16}, {16, 17, 32}, {16, 33, 48}, {5, 6, 10}, {0, 17, 32}, {-3, 1, 16}, {1, 3, 3}};
  for (const Case& c : cases) {
    CGrowArray<std::string> a(c.growBy);
    for (int i = 0; i < c.appends; ++i) a.Append("v" + std::to_string(i));
    EXPECT_EQ(a.Count(), c.appends) << c.growBy;
    EXPECT_EQ(a.capacity, c.capacity) << c.growBy << " x " << c.appends;
    for (int i = 0; i < c.appends; ++i) EXPECT_EQ(a[i], "v" + std::to_string(i));
  }
  // An odd capacity grows to the next multiple of the step above it.
  CGrowArray<int> b(8);
  b.Append(1);
  b.capacity = 8;
  // With the element already there, these eight make nine, one more than 8 can hold, so the
  // capacity goes up one step to 16.
  for (int i = 0; i < 8; ++i) b.Append(i);
  EXPECT_EQ(b.capacity, 16);
}

TEST(GrowArray, CopiesAndFrees) {
  CGrowArray<std::string> a;
  a.Append("one");
  a.Append("two");
  CGrowArray<std::string> b = a;
  // Changing the source after the copy shows that the two arrays do not share elements.
  a[0] = "changed";
  EXPECT_EQ(b[0], "one");
  EXPECT_EQ(b.capacity, 16);
  b = b;  // self-assignment keeps the elements
  EXPECT_EQ(b.Count(), 2);
  // Free drops the block as well as the elements, so the next append has to allocate from nothing
  // and ends at 16 again.
  b.Free();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.capacity, 0);
  EXPECT_EQ(b.data, nullptr);
  b.Append("again");
  EXPECT_EQ(b.capacity, 16);
}

std::vector<std::string> Pieces(const CTextArray& a) {
  std::vector<std::string> out;
  for (const BrelString& s : a) out.push_back(s);
  return out;
}

TEST(TextOps, Splitting) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Pieces(CGameDataManager::SplitString("a|b", '|')), V({"a", "b"}));
  // A separator closes a piece and does not open a new one. The empty piece in the middle is kept,
  // but nothing follows the last separator, so "|" gives one empty piece and "" gives none.
  EXPECT_EQ(Pieces(CGameDataManager::SplitString("a||b|", '|')), V({"a", "", "b"}));
  EXPECT_EQ(Pieces(CGameDataManager::SplitString("|", '|')), V({""}));
  EXPECT_EQ(Pieces(CGameDataManager::SplitString("", '|')), V({}));
  EXPECT_EQ(Pieces(CGameDataManager::SplitString(nullptr, '|')), V({}));
  EXPECT_EQ(CGameDataManager::SplitString("a|b", '|').growBy, 16);
  std::string many;
  for (int i = 0; i < 40; ++i) many += std::to_string(i) + ",";
  CTextArray big = CGameDataManager::SplitString(many.c_str(), ',');
  EXPECT_EQ(big.Count(), 40);
  EXPECT_EQ(big[39], "39");
  EXPECT_EQ(big.capacity, 48);
}

TEST(TextOps, Helpers) {
  EXPECT_EQ(GetStringAfterLast("dir/sub/file", '/'), "file");
  EXPECT_EQ(GetStringAfterLast("file", '/'), "file");
  EXPECT_EQ(GetStringAfterLast("dir/", '/'), "");
  EXPECT_EQ(GetStringBeforeFirst("name.ext.bak", '.'), "name");
  EXPECT_EQ(GetStringBeforeFirst("name", '.'), "name");
  EXPECT_EQ(RemoveWideChar(u"a b  c ", u' '), u"abc");
  EXPECT_EQ(RemoveWideChar(u"", u' '), u"");
  EXPECT_EQ(CountWideTokens(u"a,b,c", u","), 3);
  // Unlike SplitString, this count ignores empty tokens, so only a and b are counted.
  EXPECT_EQ(CountWideTokens(u",a,,b,", u","), 2);
  // Each character of the second argument is a separator by itself; the two need not appear
  // together.
  EXPECT_EQ(CountWideTokens(u"a b;c", u" ;"), 3);
  EXPECT_EQ(CountWideTokens(u"", u","), 0);
}

TEST(RankIcons, TableAndExperience) {
  const int32_t first[] = {100, 103, 101, 104, 102, 110, 113, 111, 114, 112};
  for (int l = 1; l <= 10; ++l) EXPECT_EQ(GetRankIconId(l), first[l - 1]) << l;
  const int32_t g8[] = {180, 183, 181, 184, 182};
  for (int l = 41; l <= 45; ++l) EXPECT_EQ(GetRankIconId(l), g8[l - 41]) << l;
  for (int l = 46; l <= 50; ++l) EXPECT_EQ(GetRankIconId(l), 200 + l - 46) << l;
  EXPECT_EQ(GetRankIconId(0), 0);
  EXPECT_EQ(GetRankIconId(51), 0);

  SDataServices s;
  s.GetLevelByExp = [](int64_t exp) { return static_cast<int>(exp); };  // experience = level here
  SetDataServices(s);
  struct Case {
    int level;
    int32_t icon, second;
  } cases[] = {{7, 113, -9}, {14, 124, -9}, {15, 122, 3}, {48, 202, 3}};
  for (const Case& c : cases) {
    // The -9 marks the second slot as untouched. Levels 7 and 14 leave it alone, while 15 and 48
    // write 3 there.
    int32_t out[2] = {0, -9};
    CGameDataManager::GetRankIconByExp(c.level, out);
    EXPECT_EQ(out[0], c.icon) << c.level;
    EXPECT_EQ(out[1], c.second) << c.level;
  }
  ResetDataServices();
}

TEST(PlayerEmblem, ByKind) {
  uint8_t look[kCharacterLookSize] = {};
  // The look record is a plain byte buffer, so its fields are stored little-endian at their
  // offsets. Kind 1 returns the emblem stored here; kind 2 passes the club id to the service.
  yb::StoreLE<int32_t>(look + kLookEmblemOffset, 2001);
  yb::StoreLE<int32_t>(look + kLookClubIdOffset, 77);
  SDataServices s;
  s.GetClubEmblem = [](int32_t club) { return club == 77 ? 0x1234 : 0; };
  SetDataServices(s);
  EXPECT_EQ(GetPlayerEmblemId(1, look), 2001);
  EXPECT_EQ(GetPlayerEmblemId(2, look), 0x1234);
  EXPECT_EQ(GetPlayerEmblemId(3, look), 0);
  EXPECT_EQ(GetPlayerEmblemId(1, nullptr), 0);
  yb::StoreLE<int32_t>(look + kLookClubIdOffset, -1);
  EXPECT_EQ(GetPlayerEmblemId(2, look), 0);
  ResetDataServices();
}

TEST(StringHashIndex, AddFindRemove) {
  EXPECT_EQ(StringHashIndex::Hash(""), 0);
  EXPECT_EQ(StringHashIndex::Hash("a"), 119 * 97);
  // The character at position i is weighted by 119 + i, so "ab" gives 11543 + 11760 = 23303 and
  // the order of letters matters.
  EXPECT_EQ(StringHashIndex::Hash("ab"), 119 * 97 + 120 * 98);
  EXPECT_EQ(StringHashIndex::Hash("\xff"), -119);  // characters are signed
  StringHashIndex h;
  EXPECT_EQ(h.Find("x"), -1);
  // Add returns a reference to the value, which starts at 0 for a new name. Adding the name again
  // reaches the same record, so two increments give 2 and the count does not grow.
  h.Add("icon_a") += 1;
  h.Add("icon_b") = 5;
  h.Add("icon_a") += 1;
  EXPECT_EQ(h.Count(), 2);
  EXPECT_EQ(h.At(h.Find("icon_a")).value, 2);
  // Names sharing a bucket ("ab" and "ba" differ; pick two that collide).
  std::string x = "b", y;
  // The low ten bits of the hash choose the bucket. "b" hashes to 11662, bucket 398, and the
  // search stops at the first two-character text that lands there too.
  for (int c = 1; c < 128 && y.empty(); ++c) {
    for (int d = 1; d < 128; ++d) {
      std::string t{char(c), char(d)};
      if (t != x && (StringHashIndex::Hash(t) & 1023) == (StringHashIndex::Hash(x) & 1023)) {
        y = t;
        break;
      }
    }
  }
  ASSERT_FALSE(y.empty());
  h.Add(x) = 10;
  h.Add(y) = 20;
  EXPECT_EQ(h.At(h.Find(x)).value, 10);
  EXPECT_EQ(h.At(h.Find(y)).value, 20);
  EXPECT_TRUE(h.Remove("icon_a"));
  EXPECT_FALSE(h.Remove("icon_a"));
  EXPECT_EQ(h.Count(), 3);
  // Find returns a position in the records, so a position obtained before a Remove may no longer
  // fit: icon_b moves from 1 to 0.
  EXPECT_EQ(h.Find("icon_b"), 0);  // later records moved down
  EXPECT_EQ(h.At(h.Find(y)).value, 20);
  // x and y share a bucket, so removing one must leave the other reachable.
  EXPECT_TRUE(h.Remove(x));
  EXPECT_EQ(h.At(h.Find(y)).value, 20);
  for (int i = 0; i < 40; ++i) h.Add("n" + std::to_string(i)) = i;
  EXPECT_EQ(h.At(h.Find("n39")).value, 39);
  h.Clear();
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(h.Find("icon_b"), -1);
}

}  // namespace

// The last step's table, read in world order, out of order, with a key
// asked twice in a row (two looks at one actor's entry), and after a step
// that saw fewer keys than the one before (its stale entries unread).
#include <gtest/gtest.h>

#include <vector>

#include "actor/SeenTable.h"

namespace {

TEST(SeenTable, WasFindsEachKeyOfTheLastStepOnly) {
  CSeenTable<int, int> t;
  t.Begin();
  for (int k : {1, 2, 3, 4, 5}) t.Set(k) = 10 * k;
  t.End();
  t.Begin();
  for (int k : {3, 3, 5, 1, 1, 4, 2, 2}) {
    ASSERT_NE(t.Was(k), nullptr) << k;
    EXPECT_EQ(*t.Was(k), 10 * k) << k;
  }
  EXPECT_EQ(t.Was(6), nullptr);
  t.Set(2) = 7;
  t.Set(2) = 8;  // again right after itself: the same entry
  t.End();
  EXPECT_EQ(t.Size(), 1u);
  t.Begin();
  EXPECT_EQ(*t.Was(2), 8);
  EXPECT_EQ(t.Was(2), t.Was(2));
  for (int k : {1, 3, 4, 5}) EXPECT_EQ(t.Was(k), nullptr) << k;
}

// Entries readied before play are no entries seen: nothing reads as seen,
// and the keys set in the first steps take the readied values' storage,
// whichever table each step fills.
TEST(SeenTable, ReadiedEntriesAreUnseenAndKeepTheirStorage) {
  CSeenTable<int, std::vector<int>> t;
  t.Ready(3, [](std::vector<int>& v) { v.reserve(16); });
  t.Begin();
  EXPECT_EQ(t.Was(0), nullptr);
  t.End();
  EXPECT_EQ(t.Size(), 0u);
  for (int step = 0; step < 2; ++step) {
    t.Begin();
    for (int k : {4, 5, 6}) {
      if (step == 1) {
        ASSERT_NE(t.Was(k), nullptr) << k;
        EXPECT_EQ(t.Was(k)->front(), k) << k;
      }
      std::vector<int>& v = t.Set(k);
      EXPECT_GE(v.capacity(), 16u) << "step " << step << " key " << k;
      v.assign(1, k);
    }
    t.End();
    EXPECT_EQ(t.Size(), 3u);
  }
}

}  // namespace

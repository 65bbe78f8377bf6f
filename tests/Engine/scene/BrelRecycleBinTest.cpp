#include "Engine/scene/BrelRecycleBin.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/scene/BrelTriColResBuf.h"

namespace {
// A type of its own, so other tests' containers are not in its bin.
struct SItem {
  int value = 0;
};
using Items = std::vector<SItem>;
}  // namespace

TEST(BrelRecycleBinTest, TakesBackDroppedStorageThatIsLargeEnough) {
  Items big = BrelRecycleBin<Items>::Take(64);
  big.push_back({7});
  const SItem* storage = big.data();
  BrelRecycleBin<Items>::Give(big);
  EXPECT_EQ(big.capacity(), 0u);  // the storage went into the bin

  // A request it holds takes it; a larger one does not.
  Items larger = BrelRecycleBin<Items>::Take(65);
  EXPECT_NE(larger.data(), storage);
  Items smaller = BrelRecycleBin<Items>::Take(8);
  EXPECT_TRUE(smaller.empty());
  EXPECT_EQ(smaller.capacity(), 64u);
  smaller.push_back({1});
  EXPECT_EQ(smaller.data(), storage);
  EXPECT_EQ(smaller[0].value, 1);

  // A container without storage of its own is not kept.
  Items none;
  BrelRecycleBin<Items>::Give(none);
  EXPECT_EQ(BrelRecycleBin<Items>::Take(1).capacity(), 1u);
  BrelRecycleBin<Items>::Give(larger);
  BrelRecycleBin<Items>::Give(smaller);
}

// A contact buffer made after another was dropped uses its storage and
// starts empty, at its own capacity, with no contact of the old one.
TEST(BrelRecycleBinTest, ContactBufferReusesADroppedOneAndStartsEmpty) {
  const BrelTriColData* old = nullptr;
  {
    BrelTriColResBuf first(64);
    BrelTriColData d;
    d.name = "an old contact with a name longer than short text";
    ASSERT_TRUE(first.Push(d));
    old = first.GetData(0);
  }
  BrelTriColResBuf next(8);
  EXPECT_EQ(next.GetCapacity(), 8);
  EXPECT_EQ(next.GetCount(), 0);
  EXPECT_EQ(next.GetData(0), nullptr);
  BrelTriColData d;
  d.depth = 0.5f;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(next.Push(d)) << i;
  EXPECT_FALSE(next.Push(d));
  EXPECT_EQ(next.GetData(0), old);
  EXPECT_TRUE(next.GetData(0)->name.empty());
  EXPECT_FLOAT_EQ(next.GetData(7)->depth, 0.5f);
}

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

// Stocking keeps the asked count ready once, however often it is asked:
// the stocked containers are taken as dropped ones are, and a bin stocked
// twice holds no more than the count.
TEST(BrelRecycleBinTest, StockKeepsTheCountReadyOnce) {
  struct SStocked {
    int value = 0;
  };
  using Stocked = std::vector<SStocked>;
  BrelRecycleBin<Stocked>::Stock(2, 32);
  BrelRecycleBin<Stocked>::Stock(2, 32);
  Stocked a = BrelRecycleBin<Stocked>::Take(32);
  Stocked b = BrelRecycleBin<Stocked>::Take(16);
  EXPECT_TRUE(a.empty());
  EXPECT_GE(a.capacity(), 32u);
  EXPECT_GE(b.capacity(), 32u);
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(BrelRecycleBin<Stocked>::Take(8).capacity(), 8u);  // the bin is empty
  // Too small for a larger stock: those are made besides.
  BrelRecycleBin<Stocked>::Give(a);
  BrelRecycleBin<Stocked>::Stock(1, 64);
  EXPECT_GE(BrelRecycleBin<Stocked>::Take(64).capacity(), 64u);
  EXPECT_GE(BrelRecycleBin<Stocked>::Take(32).capacity(), 32u);
  BrelRecycleBin<Stocked>::Give(b);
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

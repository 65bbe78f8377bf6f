/*
 * Pins the random sequence by fixed numbers and by its formula, and checks that the float form and
 * the one-slot backup follow the same state. A changed multiplier, increment or shift would show
 * up here as different draws.
 */
#include "net/lockstep/MatchRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Draws(uint32_t seed, size_t n) {
  CMatchRandom r;
  r.SetSeed(seed);
  std::vector<int32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(r.Rand());
  return out;
}

TEST(MatchRandomTest, FollowsTheCRunTimeSequence) {
  EXPECT_EQ(Draws(1, 10), (std::vector<int32_t>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
  // From state 0 the next state is 2531011, and 2531011 >> 16 is 38.
  EXPECT_EQ(Draws(0, 5), (std::vector<int32_t>{38, 7719, 21238, 2437, 8855}));
}

TEST(MatchRandomTest, StateWrapsAndStaysInRange) {
  CMatchRandom r;
  r.SetSeed(0xFFFFFFFFu);
  for (int i = 0; i < 10000; ++i) {
    const int32_t v = r.Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
  // One step by hand from the top of the range.
  r.SetSeed(0xFFFFFFFFu);
  // The product wraps modulo 2^32: the new state is 2531011 - 214013 = 2316998, whose upper half
  // gives the draw 35.
  const uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(r.Rand(), static_cast<int32_t>((next >> 16) & 0x7FFF));
  EXPECT_EQ(r.GetSeed(), next);
}

TEST(MatchRandomTest, FloatFormIsTheSameDrawScaled) {
  CMatchRandom r;
  // No seed is set here, so this relies on a new generator starting at state 0.
  EXPECT_EQ(r.RandFloat(), 38.0f / 32768.0f);
  EXPECT_EQ(38.0f / 32768.0f, 0.00115966796875f);
  CMatchRandom a, b;
  a.SetSeed(12345);
  b.SetSeed(12345);
  for (int i = 0; i < 1000; ++i) {
    const float f = a.RandFloat();
    // Dividing by a power of two is exact, so the floats can be compared for equality; the largest
    // is 32767/32768.
    ASSERT_EQ(f, static_cast<float>(b.Rand()) / 32768.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST(MatchRandomTest, OneSlotBackupRepeatsTheDraws) {
  CMatchRandom r;
  EXPECT_EQ(r.GetSeed(), 0u);
  EXPECT_EQ(r.GetBackup(), 0u);
  r.SetSeed(777);
  r.Rand();
  r.SaveRandState();
  const int32_t a1 = r.Rand(), a2 = r.Rand();
  r.RestoreRandState();
  EXPECT_EQ(r.Rand(), a1);
  EXPECT_EQ(r.Rand(), a2);
  // Restoring twice returns to the same point again: the slot is not consumed.
  r.RestoreRandState();
  EXPECT_EQ(r.Rand(), a1);
}

TEST(MatchRandomTest, ServesTheMapLoaderThroughItsInterface) {
  CMatchRandom r;
  r.SetSeed(1);
  IMatchRandom& i = r;
  EXPECT_EQ(i.Rand(), 41);
  EXPECT_EQ(i.RandFloat(), 18467.0f / 32768.0f);
}

}  // namespace

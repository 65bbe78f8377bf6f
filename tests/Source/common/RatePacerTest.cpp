#include "common/RatePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kSecond = 1000000;

// The steps follow the clock at the rate, whatever the calls' spacing: a
// burst of quick calls runs none after the first, a slow call catches up
// to the cap and drops the rest.
TEST(RatePacer, StepsFollowTheClockNotTheCalls) {
  yb::CRatePacer pacer(3);
  EXPECT_EQ(pacer.Due(5 * kSecond, 30), 1);  // the first at once
  int quick = 0;
  for (int i = 1; i <= 100; ++i) quick += pacer.Due(5 * kSecond + i * 300, 30);  // 100 polls in 30 ms
  EXPECT_EQ(quick, 0);
  // A second of polls every 10 ms: thirty steps in all.
  int second = 0;
  for (int i = 1; i <= 100; ++i) second += pacer.Due(5 * kSecond + i * (kSecond / 100), 30);
  EXPECT_EQ(second, 30);
  // Two seconds without a poll: three steps, the lag dropped.
  EXPECT_EQ(pacer.Due(8 * kSecond, 30), 3);
  EXPECT_EQ(pacer.Due(8 * kSecond + kSecond / 30 + 1, 30), 1);  // the next step in its time
}

// Stopped (rate 0) it gives nothing; a new rate starts afresh with a step
// at once.
TEST(RatePacer, ANewRateStartsAfresh) {
  yb::CRatePacer pacer(3);
  EXPECT_EQ(pacer.Due(0, 60), 1);
  EXPECT_EQ(pacer.Due(kSecond / 120, 60), 0);
  EXPECT_EQ(pacer.Due(kSecond, 0), 0);
  EXPECT_EQ(pacer.Rate(), 0);
  EXPECT_EQ(pacer.Due(kSecond + 1, 60), 1);
  EXPECT_EQ(pacer.Due(kSecond + 2, 30), 1);  // another rate: afresh too
  EXPECT_EQ(pacer.Due(kSecond + 3, 30), 0);
}

}  // namespace

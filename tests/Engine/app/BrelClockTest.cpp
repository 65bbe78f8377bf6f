#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "Engine/app/BrelClock.h"

namespace {

int64_t SteadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Every test leaves the real clock at real time.
struct ScaleGuard {
  ~ScaleGuard() { BREL_SetClockScale(1); }
};

TEST(BrelClockScale, ParsesOnlyAWholeFactorInRange) {
  const struct {
    const char* text;
    int factor;
  } cases[] = {{nullptr, 1}, {"", 1},  {"1", 1},   {"4", 4},   {"16", 16},  {"04", 4},
               {"0", 0},     {"17", 0}, {"-2", 0}, {" 4", 0}, {"4x", 0},   {"2.5", 0},
               {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(BREL_ParseClockScale(c.text), c.factor) << (c.text ? c.text : "(null)");
}

TEST(BrelClockScale, RefusesAFactorOutOfRangeAndKeepsTheOneSet) {
  ScaleGuard guard;
  ASSERT_TRUE(BREL_SetClockScale(3));
  EXPECT_FALSE(BREL_SetClockScale(0));
  EXPECT_FALSE(BREL_SetClockScale(-1));
  EXPECT_FALSE(BREL_SetClockScale(kBrelMaxClockScale + 1));
  EXPECT_EQ(BREL_GetClockScale(), 3);
}

// The factor's change never sends the time back, and an injected clock
// put back (as the application's end does) finds the scale still set.
TEST(BrelClockScale, TimeNeverGoesBackAcrossChangesAndTheScaleOutlivesSetClock) {
  ScaleGuard guard;
  BrelRealClock clock;
  int64_t last = clock.NowUs();
  for (int factor : {8, 1, 16, 2, 1}) {
    ASSERT_TRUE(BREL_SetClockScale(factor));
    const int64_t now = clock.NowUs();
    EXPECT_GE(now, last) << "after the change to " << factor;
    last = now;
  }
  ASSERT_TRUE(BREL_SetClockScale(4));
  BrelManualClock manual(5);
  BREL_SetClock(&manual);
  EXPECT_EQ(BREL_GetClock().NowUs(), 5);
  BREL_SetClock(nullptr);
  EXPECT_EQ(BREL_GetClockScale(), 4);
}

// Readings bracketed by real instants: the clock moves exactly the factor
// times the real span between them (to the microseconds' rounding).
TEST(BrelClockScale, TheRealClockRunsTheFactorTimesFaster) {
  ScaleGuard guard;
  ASSERT_TRUE(BREL_SetClockScale(4));
  BrelRealClock clock;
  const int64_t outerStart = SteadyUs();
  const int64_t c0 = clock.NowUs();
  const int64_t innerStart = SteadyUs();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int64_t innerEnd = SteadyUs();
  const int64_t c1 = clock.NowUs();
  const int64_t outerEnd = SteadyUs();
  constexpr int64_t kRounding = 8;
  EXPECT_GE(c1 - c0 + kRounding, 4 * (innerEnd - innerStart));
  EXPECT_LE(c1 - c0, 4 * (outerEnd - outerStart) + kRounding);
}

// A wait on a faster clock sleeps the real share of the span and still
// never ends before its time on that clock.
TEST(BrelClockScale, AWaitEndsNoEarlierThanItsTimeOnTheFasterClock) {
  ScaleGuard guard;
  BrelRealClock clock;
  for (int factor : {1, 3, 16}) {
    ASSERT_TRUE(BREL_SetClockScale(factor));
    for (int64_t span : {1, 7, 20000}) {
      const int64_t target = clock.NowUs() + span;
      clock.SleepUntilUs(target);
      EXPECT_GE(clock.NowUs(), target) << "factor " << factor << ", " << span << " us";
    }
  }
}

}  // namespace

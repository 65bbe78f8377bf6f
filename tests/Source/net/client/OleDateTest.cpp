/*
 * Checks the conversions between a day number counted from 30 December 1899 and calendar fields or
 * Unix seconds. Fixed dates go both ways through ToCalendar and FromCalendar; rounding, refused
 * input and the local zone follow in tests of their own. When FromCalendar or ToLocalUnixSeconds
 * refuses its input, the output variable must keep its value, which the tests see by filling it
 * with a marker first.
 */
#include "net/client/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LocalZone.h"

namespace {

struct DateCase {
  double date;
  SOleCalendar cal;
};

TEST(OleDateTest, KnownDatesBothWays) {
  const DateCase cases[] = {
      {0.0, {1899, 12, 30, 0, 0, 0}},
      {25569.0, {1970, 1, 1, 0, 0, 0}},
      {2.5, {1900, 1, 1, 12, 0, 0}},
      {60.0, {1900, 2, 28, 0, 0, 0}},   // no 29 February 1900
      {61.0, {1900, 3, 1, 0, 0, 0}},
      {36526.75, {2000, 1, 1, 18, 0, 0}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},  // the fraction runs forwards before the epoch
      {-2.5, {1899, 12, 28, 12, 0, 0}},
  };
  for (const DateCase& c : cases) {
    SOleCalendar out;
    ASSERT_TRUE(OleDate::ToCalendar(c.date, out)) << c.date;
    EXPECT_EQ(out.year, c.cal.year) << c.date;
    EXPECT_EQ(out.month, c.cal.month) << c.date;
    EXPECT_EQ(out.day, c.cal.day) << c.date;
    EXPECT_EQ(out.hour, c.cal.hour) << c.date;
    EXPECT_EQ(out.minute, c.cal.minute) << c.date;
    EXPECT_EQ(out.second, c.cal.second) << c.date;
    // No case has the date -99, so a call that returned true without writing its answer would fail
    // the comparison below.
    double back = -99.0;
    ASSERT_TRUE(OleDate::FromCalendar(c.cal, back)) << c.date;
    EXPECT_DOUBLE_EQ(back, c.date);
  }
}

TEST(OleDateTest, SecondsRoundAndCarryOverMidnight) {
  SOleCalendar out;
  // 23:59:59.9 rounds to the next day's midnight.
  ASSERT_TRUE(OleDate::ToCalendar(1.0 - 0.1 / 86400.0, out));
  // Day 0 is 30 December, and rounding lifts the date to 1.0, so the day has to move along with
  // the hour.
  EXPECT_EQ(out.day, 31);
  EXPECT_EQ(out.hour, 0);
  ASSERT_TRUE(OleDate::ToCalendar(25569.0 + (13 * 3600 + 14 * 60 + 15) / 86400.0, out));
  EXPECT_EQ(out.hour, 13);
  EXPECT_EQ(out.minute, 14);
  EXPECT_EQ(out.second, 15);
}

TEST(OleDateTest, UnixSecondsAndRefusals) {
  EXPECT_DOUBLE_EQ(OleDate::FromUnixSeconds(0), 25569.0);
  EXPECT_DOUBLE_EQ(OleDate::FromUnixSeconds(86400 + 43200), 25570.5);
  // -2209161600 / 86400 is -25569, which cancels the 25569 days between the two epochs.
  EXPECT_DOUBLE_EQ(OleDate::FromUnixSeconds(-2209161600), 0.0);  // 1899-12-30
  SOleCalendar out;
  EXPECT_FALSE(OleDate::ToCalendar(1.0 / 0.0, out));
  EXPECT_FALSE(OleDate::ToCalendar(3e6, out));
  double d = 7.0;
  EXPECT_FALSE(OleDate::FromCalendar({2023, 2, 29, 0, 0, 0}, d));
  EXPECT_FALSE(OleDate::FromCalendar({2024, 13, 1, 0, 0, 0}, d));
  EXPECT_FALSE(OleDate::FromCalendar({2024, 1, 1, 24, 0, 0}, d));
  EXPECT_DOUBLE_EQ(d, 7.0);
  EXPECT_TRUE(OleDate::FromCalendar({2024, 2, 29, 0, 0, 0}, d));
  EXPECT_GT(OleDate::NowLocal(), 45000.0);  // after 2023
}

// Item start dates are the server's local calendar time: the same date is
// a different moment in each zone, daylight saving included.
TEST(OleDateTest, StartDatesAreReadAsLocalCalendarTime) {
  const struct {
    const char* zone;
    double date;
    int64_t seconds;
  } cases[] = {
      {"UTC0", 25569.0, 0},
      {"JST-9", 25569.0, -9 * 3600},
      {"UTC0", 46204.5, 1782907200},                              // 2026-07-01 12:00
      {"JST-9", 46204.5, 1782907200 - 9 * 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 46204.5, 1782907200 - 2 * 3600},  // summer time
      {"CET-1CEST,M3.5.0,M10.5.0/3", 46037.5, 1768478400 - 3600},      // 2026-01-15 12:00, winter
  };
  for (const auto& c : cases) {
    // The conversions take no zone argument, so the zone must be in force before they run. These
    // strings count hours west of UTC: JST-9 is nine hours ahead, and its midnight falls at -9 *
    // 3600.
    const LocalZone zone(c.zone);
    int64_t out = 7;
    ASSERT_TRUE(OleDate::ToLocalUnixSeconds(c.date, out)) << c.zone << " " << c.date;
    EXPECT_EQ(out, c.seconds) << c.zone << " " << c.date;
    EXPECT_EQ(OleDate::StartSeconds(c.date), c.date > 1.0 ? c.seconds : 0) << c.zone;
  }
  // No start (1.0 and less), no number and no calendar date all read as
  // not started, and the conversion leaves its answer untouched.
  const LocalZone zone("JST-9");
  for (double d : {1.0, 0.0, -3.0, std::nan(""), 1e9}) {
    EXPECT_EQ(OleDate::StartSeconds(d), 0) << d;
    int64_t out = 7;
    // Only 1e9 gets in here: 1.0, 0.0 and -3.0 lie at or below the limit, and a comparison with
    // NaN is false.
    if (d > 1.0) {
      EXPECT_FALSE(OleDate::ToLocalUnixSeconds(d, out)) << d;
    }
    EXPECT_EQ(out, 7);
  }
}

}  // namespace

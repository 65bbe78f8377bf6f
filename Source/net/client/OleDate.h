#pragma once
// OLE automation dates: days since 1899-12-30 00:00 as a double, the whole
// part counting days and the fraction the time of that day. The server sends
// item dates in this form (local time). Before the epoch the whole part
// counts days backwards but the fraction still runs forwards, so -1.25 is
// 1899-12-29 06:00, not 1899-12-28 18:00.
#include <cstdint>
#include <string>

struct SOleCalendar {
  int32_t year = 1899;
  int32_t month = 12;  // 1 to 12
  int32_t day = 30;    // 1 to 31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

class OleDate {
 public:
  static constexpr double kUnixEpoch = 25569.0;  // 1970-01-01 00:00
  static constexpr double kSecondsPerDay = 86400.0;

  // Calendar fields to a date; false (out untouched) for fields outside
  // their ranges.
  static bool FromCalendar(const SOleCalendar& c, double& out);
  // A date to calendar fields, rounded to the nearest second; false for a
  // value that is not finite or lies outside years 100 to 9999.
  static bool ToCalendar(double date, SOleCalendar& out);

  // Seconds since 1970-01-01 00:00 of the same clock (no zone applied).
  static double FromUnixSeconds(int64_t seconds);
  // The current local time.
  static double NowLocal();
  // A date of local time (item start dates) to the Unix seconds of that
  // moment: its calendar fields read in the local zone, daylight saving as
  // the zone has it then. False (out untouched) for a value that is no
  // calendar date or a time the zone cannot give.
  static bool ToLocalUnixSeconds(double date, int64_t& out);
  // The Unix seconds of an item's start date, 0 for one that has not
  // started the count (1.0 or less, no number, no calendar date).
  static int64_t StartSeconds(double date);
  // A date as the club command list shows it: "%d-%d-%d %d:%d:%d" (year,
  // month, day, hour, minute, second); "0-0-0 0:0:0" for a value that is no
  // date.
  static std::string FormatDateTime(double date);
};

#include "net/client/OleDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil
// algorithm), and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the OLE epoch 1899-12-30.
constexpr int64_t kEpochOffset = -25569;

}  // namespace

bool OleDate::FromCalendar(const SOleCalendar& c, double& out) {
  if (c.year < 100 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
      c.second < 0 || c.second > 59)
    return false;
  const int64_t days = DaysFromCivil(c.year, c.month, c.day) - kEpochOffset;
  const double fraction = (c.hour * 3600.0 + c.minute * 60.0 + c.second) / kSecondsPerDay;
  // The fraction runs forwards from the day's midnight on both sides of the
  // epoch: day -1 at 06:00 is -1.25.
  out = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
  return true;
}

bool OleDate::ToCalendar(double date, SOleCalendar& out) {
  // Years 100 to 9999, the range the format defines.
  if (!std::isfinite(date) || date < -657435.0 || date >= 2958466.0) return false;
  const double whole = std::trunc(date);
  const double fraction = std::fabs(date - whole);
  int64_t days = static_cast<int64_t>(whole);
  int64_t seconds = static_cast<int64_t>(std::llround(fraction * kSecondsPerDay));
  if (seconds >= 86400) {  // rounded up to the next midnight (forwards on both sides)
    seconds -= 86400;
    days += 1;
  }
  SOleCalendar c;
  CivilFromDays(days + kEpochOffset, c.year, c.month, c.day);
  c.hour = static_cast<int32_t>(seconds / 3600);
  c.minute = static_cast<int32_t>(seconds / 60 % 60);
  c.second = static_cast<int32_t>(seconds % 60);
  out = c;
  return true;
}

double OleDate::FromUnixSeconds(int64_t seconds) {
  // Floor division keeps the fraction forwards for times before 1970.
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const int64_t oleDays = days - kEpochOffset;
  const double fraction = static_cast<double>(rest) / kSecondsPerDay;
  return oleDays >= 0 ? static_cast<double>(oleDays) + fraction : static_cast<double>(oleDays) - fraction;
}

double OleDate::NowLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return FromUnixSeconds(static_cast<int64_t>(now));
  SOleCalendar c;
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  double d = 0.0;
  return FromCalendar(c, d) ? d : FromUnixSeconds(static_cast<int64_t>(now));
}

bool OleDate::ToLocalUnixSeconds(double date, int64_t& out) {
  SOleCalendar c;
  if (!ToCalendar(date, c)) return false;
  std::tm local{};
  local.tm_year = c.year - 1900;
  local.tm_mon = c.month - 1;
  local.tm_mday = c.day;
  local.tm_hour = c.hour;
  local.tm_min = c.minute;
  local.tm_sec = c.second;
  local.tm_isdst = -1;  // the zone decides whether daylight saving applies
  const std::time_t t = std::mktime(&local);
  // mktime answers -1 for a time it cannot give; the one real second of
  // that value (1969-12-31 23:59:59 UTC) is no item's start.
  if (t == static_cast<std::time_t>(-1)) return false;
  out = static_cast<int64_t>(t);
  return true;
}

int64_t OleDate::StartSeconds(double date) {
  int64_t seconds = 0;
  if (!(date > 1.0) || !ToLocalUnixSeconds(date, seconds)) return 0;
  return seconds;
}

std::string OleDate::FormatDateTime(double date) {
  SOleCalendar c;
  if (!ToCalendar(date, c)) return "0-0-0 0:0:0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

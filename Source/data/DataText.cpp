/*
 * Turns table and settings text into numbers and flags, and numbers back into text. Two scanners
 * do the reading: LeadingInteger yields a sign and a magnitude, LeadingDouble a signed double, and
 * both can report how many characters they consumed. The TextTo functions take the scanner's
 * result and clamp it to the target type, while the numeric Parse functions trim both ends first
 * and compare the consumed count with the remaining length. No state is kept between calls, so the
 * functions can be used in any order.
 */
#include "data/DataText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace yb::data {
namespace {

// ' ' and the five control characters '\t', '\n', '\v', '\f', '\r' (9 to 13).
bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

std::string_view TrimLeft(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  // i may equal the size, which substr accepts, so an all-blank or empty text gives an empty view.
  return t.substr(i);
}

std::string_view Trim(std::string_view t) {
  t = TrimLeft(t);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Whether t is the lower-case word, in any case.
bool IsWord(std::string_view t, const char* word) {
  const size_t n = std::char_traits<char>::length(word);
  // Comparing lengths first keeps t[i] in range below and rules out mere prefixes such as "tru".
  if (t.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = t[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Sign and magnitude of the leading integer; false when no digit follows.
bool LeadingInteger(std::string_view text, bool& negative, uint64_t& magnitude, size_t* used) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const char* const digits = p;
  magnitude = 0;
  constexpr uint64_t kCap = uint64_t(1) << 40;  // far beyond any 32-bit value
  while (p < end && *p >= '0' && *p <= '9') {
    // Once magnitude reaches kCap it stops growing, so no run of digits can overflow it, yet the
    // scan goes on so that *used covers the whole number. Thirteen nines still go in, because
    // twelve are below 2^40; a fourteenth changes nothing. A capped value stays far above the
    // 32-bit limits, so the callers still clamp or refuse it.
    if (magnitude < kCap) magnitude = magnitude * 10 + uint64_t(*p - '0');
    ++p;
  }
  // Counted from the start of text, blanks and sign included: "  -12x" gives 5.
  if (used) *used = static_cast<size_t>(p - text.data());
  return p > digits;
}

// LeadingInteger on text that ends at its terminator, which is neither a
// blank, a sign nor a digit, so the scan stops there as at a view's end.
bool LeadingInteger(const char* t, bool& negative, uint64_t& magnitude) {
  while (IsBlank(*t)) ++t;
  negative = false;
  if (*t == '+' || *t == '-') {
    negative = *t == '-';
    ++t;
  }
  const char* const digits = t;
  magnitude = 0;
  // Must match the cap of the overload above, so that both forms of TextToInt and TextToUInt agree
  // on long numbers.
  constexpr uint64_t kCap = uint64_t(1) << 40;
  while (*t >= '0' && *t <= '9') {
    if (magnitude < kCap) magnitude = magnitude * 10 + uint64_t(*t - '0');
    ++t;
  }
  return t > digits;
}

int32_t SaturatedInt(bool negative, uint64_t m) {
  // The limit is tested before the cast, so the negation only sees magnitudes up to 2147483647 and
  // cannot overflow; 2147483648 itself already maps to the minimum.
  if (negative) return m >= uint64_t(1) << 31 ? std::numeric_limits<int32_t>::min() : -int32_t(m);
  return m > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(m);
}

uint32_t SaturatedUInt(bool negative, uint64_t m) {
  if (negative) return 0;
  return m > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(m);
}

// Leading floating number in the C locale's syntax; false when none.
bool LeadingDouble(std::string_view text, double& out, size_t* used) {
  std::string_view t = TrimLeft(text);
  size_t skipped = text.size() - t.size();
  bool negative = false;
  size_t sign = 0;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    sign = 1;
  }
  // from_chars skips no blanks and accepts no '+', which is why both are taken off by hand before
  // it runs.
  std::string_view body = t.substr(sign);
  // from_chars takes no sign of its own after ours; refuse a second one.
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) return false;
  double value = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ptr == body.data()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Keep the direction: huge becomes the largest finite value, tiny 0.
    bool huge = false;
    for (const char* p = body.data(); p < ptr; ++p) {
      if (*p == 'e' || *p == 'E') {
        // from_chars leaves value untouched when out of range, so the exponent's sign decides:
        // "1e999" becomes the largest double, "1e-999" becomes 0.
        huge = p + 1 < ptr && p[1] != '-';
        break;
      }
    }
    value = huge ? std::numeric_limits<double>::max() : 0.0;
  }
  out = negative ? -value : value;
  // The three parts add up to an offset into the caller's text: " -2.5kg" gives 1 + 1 + 3 = 5.
  if (used) *used = skipped + sign + size_t(ptr - body.data());
  return true;
}

}  // namespace

int32_t TextToInt(std::string_view text) {
  bool negative;
  uint64_t m;
  return LeadingInteger(text, negative, m, nullptr) ? SaturatedInt(negative, m) : 0;
}

uint32_t TextToUInt(std::string_view text) {
  bool negative;
  uint64_t m;
  return LeadingInteger(text, negative, m, nullptr) ? SaturatedUInt(negative, m) : 0;
}

int32_t TextToInt(const char* text) {
  bool negative;
  uint64_t m;
  // Null is tested first because LeadingInteger dereferences its pointer at once.
  return text && LeadingInteger(text, negative, m) ? SaturatedInt(negative, m) : 0;
}

uint32_t TextToUInt(const char* text) {
  bool negative;
  uint64_t m;
  return text && LeadingInteger(text, negative, m) ? SaturatedUInt(negative, m) : 0;
}

double TextToDouble(std::string_view text) {
  double v = 0;
  if (!LeadingDouble(text, v, nullptr)) return 0;
  return v;
}

float TextToFloat(std::string_view text) {
  double v = 0;
  if (!LeadingDouble(text, v, nullptr)) return 0.0f;
  // NaN has to be handled before the limits, since it compares false with both of them. Infinity
  // does compare greater and is clamped like any other large value.
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  // Parse straight into a float where possible so the value is rounded once.
  std::string_view t = TrimLeft(text);
  const bool negative = !t.empty() && t[0] == '-';
  // One sign at most is left to remove, because LeadingDouble has already refused a second one.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  float f = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), f, std::chars_format::general);
  if (ptr != t.data() && ec == std::errc()) return negative ? -f : f;
  // Reached when the value is too small for a float, as with "1e-50"; the double then converts to
  // the nearest float, and v already carries its sign.
  return static_cast<float>(v);
}

bool TextToBool(std::string_view text) {
  std::string_view t = Trim(text);
  auto eq = [&](const char* word) { return IsWord(t, word); };
  if (eq("true") || eq("yes") || eq("on")) return true;
  // Other text is judged by its leading number: "0.5" is true, while "off" holds no number and
  // gives false.
  return TextToDouble(t) != 0.0;
}

bool ParseInt(std::string_view text, int32_t& out) {
  std::string_view t = Trim(text);
  bool negative;
  uint64_t m;
  size_t used = 0;
  // t has no blanks at its ends, so any difference in length means foreign characters: "12x" uses
  // 2 of 3 and fails.
  if (!LeadingInteger(t, negative, m, &used) || used != t.size()) return false;
  if (negative ? m > (uint64_t(1) << 31) : m > uint64_t(std::numeric_limits<int32_t>::max())) return false;
  // Negating in 64 bits lets a magnitude of 2147483648 become the smallest int32_t without
  // overflow.
  out = negative ? int32_t(-int64_t(m)) : int32_t(m);
  return true;
}

bool ParseUInt(std::string_view text, uint32_t& out) {
  std::string_view t = Trim(text);
  bool negative;
  uint64_t m;
  size_t used = 0;
  // Any minus sign is refused, so "-0" fails too.
  if (!LeadingInteger(t, negative, m, &used) || used != t.size() || negative) return false;
  if (m > std::numeric_limits<uint32_t>::max()) return false;
  out = uint32_t(m);
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  const std::string_view t = Trim(text);
  auto eq = [&](const char* word) { return IsWord(t, word); };
  // Narrower than TextToBool: "on" and numbers such as "2" are not accepted here.
  if (eq("true") || eq("yes") || eq("1")) {
    out = true;
    return true;
  }
  if (eq("false") || eq("no") || eq("0")) {
    out = false;
    return true;
  }
  return false;
}

bool ParseFloat(std::string_view text, float& out) {
  std::string_view t = Trim(text);
  double d;
  size_t used = 0;
  if (!LeadingDouble(t, d, &used) || used != t.size()) return false;
  // d only proves that the text is a number; reading it again keeps TextToFloat's single rounding.
  out = TextToFloat(t);
  return true;
}

std::string UIntToText(uint32_t value) {
  char buf[16];
  // The longest result has 10 digits, so buf always suffices and r.ec needs no test. to_chars
  // writes no terminator, hence the length taken from r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string IntToText(int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FloatToText(float value, int precision) {
  char buf[64];
  if (precision < 1) precision = 1;
  // The upper bound keeps the longest result within buf.
  if (precision > 30) precision = 30;
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string BoolToText(bool value) { return value ? "true" : "false"; }

std::string FormatNumberInto(std::string_view pattern, int value) {
  std::string out;
  bool done = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      char n = pattern[i + 1];
      // The pair "%%" is consumed before "%d" is looked for, so "%%d" comes out as the literal
      // "%d".
      if (n == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (n == 'd' && !done) {
        out += IntToText(value);
        done = true;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void SplitText(std::string_view text, char separator, std::string* first, std::string* rest) {
  size_t pos = text.find(separator);
  // text must not view the string behind first, because this assignment replaces that string
  // before rest is cut from text. Without a separator pos is npos and first receives everything.
  if (first) *first = std::string(text.substr(0, pos));
  if (rest) *rest = pos == std::string_view::npos ? std::string() : std::string(text.substr(pos + 1));
}

}  // namespace yb::data

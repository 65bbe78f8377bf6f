/*
 * Converts between text and numbers, vectors, colours, booleans and pointers without consulting
 * the process locale. Integer reads go through one saturating 64-bit parser and are then narrowed;
 * float, vector and colour reads share ParseFloat. Writing builds the digits first and pads the
 * finished text last, so a width covers a whole vector and not each component.
 */
#include "Engine/scene/BrelStringConverter.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

std::string_view SkipBlanks(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n' || t[i] == '\v' || t[i] == '\f'))
    ++i;
  return t.substr(i);
}

// Parses a signed decimal integer at the start of t into a 64-bit value,
// saturating; false when there is no digit.
bool ParseInt64(std::string_view t, int64_t& out, size_t* used = nullptr) {
  t = SkipBlanks(t);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    neg = t[i] == '-';
    ++i;
  }
  const size_t start = i;
  uint64_t v = 0;
  bool sat = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    const uint64_t d = static_cast<uint64_t>(t[i] - '0');
    // Tests before multiplying, so v * 10 + d cannot wrap. Once sat is set the remaining digits
    // are still consumed, and the result is pinned to a limit below.
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) sat = true;
    else v = v * 10 + d;
    ++i;
  }
  if (i == start) return false;
  if (used) *used = i;
  const uint64_t lim = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The negative side reaches one further: 9223372036854775808 is a valid magnitude after a minus
  // sign but saturates without one. The unsigned 0 - v avoids overflow when negating that
  // magnitude.
  if (sat || v > lim + (neg ? 1 : 0)) out = neg ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  else out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

float ParseFloat(std::string_view t, size_t* used = nullptr) {
  t = SkipBlanks(t);
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
  if (b != e && *b == '+') ++b;
  float v = 0.0f;
  auto r = std::from_chars(b, e, v, std::chars_format::general);
  // from_chars leaves v untouched in this case, so the text is read again as a double to tell too
  // large from too small: 1e39 gives infinity, 1e-50 gives 0.
  if (r.ec == std::errc::result_out_of_range) {
    // Keep the sign and magnitude class of what was written.
    double d = 0.0;
    std::from_chars(b, e, d, std::chars_format::general);
    v = d > 1.0 ? std::numeric_limits<float>::infinity()
                : (d < -1.0 ? -std::numeric_limits<float>::infinity() : 0.0f);
  } else if (r.ec != std::errc()) {
    if (used) *used = 0;
    return 0.0f;
  }
  if (used) *used = static_cast<size_t>(r.ptr - t.data());
  return v;
}

// Reads up to n floats separated by blanks or commas.
int ParseFloats(std::string_view t, float* out, int n) {
  // A run of separators counts as one, so "1,,3" yields two values, 1 and 3. Reading stops at the
  // first piece that is not a number, and the slots after it keep what the caller put there.
  int k = 0;
  while (k < n) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == ',' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n' || t[i] == ';'))
      ++i;
    t = t.substr(i);
    if (t.empty()) break;
    size_t used = 0;
    const float v = ParseFloat(t, &used);
    if (used == 0) break;
    out[k++] = v;
    t = t.substr(used);
  }
  return k;
}

// The fill goes before the whole text, sign included: -5 at width 4 with '0' gives "00-5". Text
// longer than the width is left uncut.
BrelString Pad(std::string s, unsigned width, char fill) {
  if (s.size() < width) s.insert(0, width - s.size(), fill);
  return BrelString(std::move(s));
}

// The text of v at `out` (room for kFloatRoom bytes); its length.
constexpr size_t kFloatRoom = 96;
size_t FloatChars(char* out, float v, unsigned precision) {
  // The limits of 1 and 40 digits keep the text within kFloatRoom, with space left for sign,
  // point, leading zeros and exponent.
  if (precision == 0) precision = 1;
  if (precision > 40) precision = 40;
  auto r = std::to_chars(out, out + kFloatRoom, v, std::chars_format::general, static_cast<int>(precision));
  if (r.ec != std::errc()) {
    out[0] = '0';
    return 1;
  }
  return static_cast<size_t>(r.ptr - out);
}

std::string FloatText(float v, unsigned precision) {
  char buf[kFloatRoom];
  return std::string(buf, FloatChars(buf, v, precision));
}

}  // namespace

int32_t BrelStringConverter::ToInt(std::string_view text) {
  int64_t v = 0;
  if (!ParseInt64(text, v)) return 0;
  // The 64-bit value is clamped rather than cut, so "3000000000" gives 2147483647.
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

uint32_t BrelStringConverter::ToUInt(std::string_view text) {
  int64_t v = 0;
  if (!ParseInt64(text, v)) return 0;
  // Only the upper side is clamped; a negative value keeps its low 32 bits, so "-1" gives
  // 4294967295.
  if (v > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(static_cast<uint64_t>(v));
}

float BrelStringConverter::ToFloat(std::string_view text) { return ParseFloat(text); }

bool BrelStringConverter::ToBool(std::string_view text) {
  text = SkipBlanks(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  // Only the input is folded to lower case, so the words passed in must be lower case already. The
  // whole text has to match: "yes!" is false.
  auto eq = [&](const char* w) {
    const size_t n = std::strlen(w);
    if (text.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != w[i]) return false;
    }
    return true;
  };
  return eq("true") || eq("yes") || eq("1");
}

BrelVec3 BrelStringConverter::ToVec3(std::string_view text) {
  float f[3] = {0, 0, 0};
  ParseFloats(text, f, 3);
  return {f[0], f[1], f[2]};
}

BrelVec4 BrelStringConverter::ToVec4(std::string_view text) {
  float f[4] = {0, 0, 0, 0};
  ParseFloats(text, f, 4);
  return {f[0], f[1], f[2], f[3]};
}

BrelColor BrelStringConverter::ToColor(std::string_view text) {
  // Presets stand for missing components, so "255 0 0" becomes 1, 0, 0 with alpha 1. Values above
  // 255 are not clamped: 510 gives 2.
  float f[4] = {0, 0, 0, 255};
  ParseFloats(text, f, 4);
  return {f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f, f[3] / 255.0f};
}

BrelString BrelStringConverter::ToString(int32_t value, unsigned width, char fill) {
  return Pad(std::to_string(value), width, fill);
}

BrelString BrelStringConverter::ToString(uint32_t value, unsigned width, char fill) {
  return Pad(std::to_string(value), width, fill);
}

BrelString BrelStringConverter::ToString(int64_t value, unsigned width, char fill) {
  return Pad(std::to_string(value), width, fill);
}

BrelString BrelStringConverter::ToString(uint64_t value, unsigned width, char fill) {
  return Pad(std::to_string(value), width, fill);
}

BrelString BrelStringConverter::ToString(float value, unsigned precision, unsigned width, char fill) {
  return Pad(FloatText(value, precision), width, fill);
}

BrelString BrelStringConverter::ToString(bool value) { return BrelString(value ? "true" : "false"); }

BrelString BrelStringConverter::ToString(const BrelVec3& v, unsigned precision, unsigned width, char fill) {
  // Goes through WriteText, so both ways of writing a vector give the same characters.
  char buf[kVec3TextRoom];
  return Pad(std::string(buf, WriteText(buf, v, precision)), width, fill);
}

// The buffer holds three floats of up to 96 bytes and two blanks. No terminator is written, so
// callers must use the returned length.
size_t BrelStringConverter::WriteText(char (&out)[kVec3TextRoom], const BrelVec3& v, unsigned precision) {
  size_t n = FloatChars(out, v.x, precision);
  out[n++] = ' ';
  n += FloatChars(out + n, v.y, precision);
  out[n++] = ' ';
  n += FloatChars(out + n, v.z, precision);
  return n;
}

BrelString BrelStringConverter::ToString(const BrelVec4& v, unsigned precision, unsigned width, char fill) {
  return Pad(FloatText(v.x, precision) + " " + FloatText(v.y, precision) + " " + FloatText(v.z, precision) + " " +
                 FloatText(v.w, precision),
             width, fill);
}

BrelString BrelStringConverter::ToString(const void* pointer) {
  // A 64-bit address needs at most 16 hexadecimal digits, so the buffer is ample; a null pointer
  // gives "0x0".
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, reinterpret_cast<uintptr_t>(pointer), 16);
  return BrelString("0x" + std::string(buf, r.ptr));
}

/*
 * Implements the byte-wise operations of the engine string. Replace, the case changes and Trim
 * edit the string in place and return it for chaining, while Left, Right and Format build a new
 * one.
 */
#include "Engine/scene/BrelString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Engine/scene/BrelWString.h"
#include "Platform/TextConvert.h"

int BrelString::Cmp(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // Skipped for a zero length, where an empty view's data may be null. When the shared bytes
  // match, the shorter text sorts first: "ab" before "abc".
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

BrelWString BrelString::ToWString() const { return BrelWString(yb::Utf8ToUtf16(*this)); }

BrelString BrelString::Right(size_t n) const { return n >= size() ? *this : BrelString(substr(size() - n)); }

BrelString BrelString::Left(size_t n) const { return n >= size() ? *this : BrelString(substr(0, n)); }

BrelString& BrelString::Replace(std::string_view from, std::string_view to) {
  if (from.empty()) return *this;
  size_t pos = 0;
  while ((pos = find(from, pos)) != npos) {
    replace(pos, from.size(), to);
    // Continues after the inserted text, so replacing "a" with "aa" ends instead of matching its
    // own output.
    pos += to.size();
  }
  return *this;
}

BrelString& BrelString::ToLower() {
  for (char& c : *this)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return *this;
}

BrelString& BrelString::ToUpper() {
  for (char& c : *this)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return *this;
}

BrelString& BrelString::Trim() {
  const char* ws = " \t\r\n";
  const size_t b = find_first_not_of(ws);
  if (b == npos) {
    clear();
    return *this;
  }
  const size_t e = find_last_not_of(ws);
  *this = BrelString(substr(b, e - b + 1));
  return *this;
}

BrelString BrelString::Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The measuring call uses up ap, so the writing call needs its own copy.
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  BrelString out;
  if (n > 0) {
    // One extra byte for the terminator, which is not copied into the result.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(ap2);
  return out;
}

/*
 * Compares, converts, replaces in and cuts the ends of UTF-16 strings, with sizes counted in code
 * units, not characters.
 */
#include "Engine/scene/BrelWString.h"

#include "Platform/TextConvert.h"

int BrelWString::Cmp(std::u16string_view a, std::u16string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

BrelString BrelWString::ToString() const { return BrelString(yb::Utf16ToUtf8(*this)); }

BrelWString BrelWString::FromString(std::string_view utf8) { return BrelWString(yb::Utf8ToUtf16(utf8)); }

BrelWString& BrelWString::Replace(std::u16string_view from, std::u16string_view to) {
  if (from.empty()) return *this;
  size_t pos = 0;
  while ((pos = find(from, pos)) != npos) {
    replace(pos, from.size(), to);
    // Goes on after the inserted text, so replacing "a" with "aa" ends instead of matching its own
    // output.
    pos += to.size();
  }
  return *this;
}

// Testing n first keeps size() - n from wrapping below zero.
BrelWString BrelWString::Right(size_t n) const { return n >= size() ? *this : BrelWString(substr(size() - n)); }

BrelWString BrelWString::Left(size_t n) const { return n >= size() ? *this : BrelWString(substr(0, n)); }

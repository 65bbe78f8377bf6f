#pragma once
// The engine's wide string: UTF-16 code units (char16_t).
#include <string>
#include <string_view>

#include "Engine/scene/BrelString.h"

class BrelWString : public std::u16string {
 public:
  using std::u16string::u16string;
  BrelWString() = default;
  BrelWString(const std::u16string& s) : std::u16string(s) {}  // NOLINT: implicit on purpose
  BrelWString(std::u16string&& s) : std::u16string(std::move(s)) {}  // NOLINT
  BrelWString(std::u16string_view s) : std::u16string(s) {}  // NOLINT
  BrelWString(const char16_t* s) : std::u16string(s ? s : u"") {}  // NOLINT: a null text is empty

  // Code-unit-wise comparison: <0, 0, >0.
  static int Cmp(std::u16string_view a, std::u16string_view b);
  int Cmp(std::u16string_view other) const { return Cmp(*this, other); }

  // UTF-16 to UTF-8 (invalid units become U+FFFD).
  BrelString ToString() const;
  static BrelWString FromString(std::string_view utf8);
  // Replaces every occurrence of `from` (not empty) with `to`.
  BrelWString& Replace(std::u16string_view from, std::u16string_view to);
  BrelWString Right(size_t n) const;
  BrelWString Left(size_t n) const;
};

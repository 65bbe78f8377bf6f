#pragma once
// The engine's narrow string: UTF-8 bytes, a std::string with the engine's
// extra operations. Comparison (Cmp) is exact and byte-wise (case
// sensitive), like strcmp on unsigned bytes.
#include <string>
#include <string_view>

class BrelWString;

class BrelString : public std::string {
 public:
  using std::string::string;
  BrelString() = default;
  BrelString(const std::string& s) : std::string(s) {}  // NOLINT: implicit on purpose
  BrelString(std::string&& s) : std::string(std::move(s)) {}  // NOLINT
  BrelString(const char* s) : std::string(s ? s : "") {}  // NOLINT: a null text is empty
  BrelString(std::string_view s) : std::string(s) {}  // NOLINT

  // <0, 0, >0 as a is before, equal to or after b (byte-wise).
  static int Cmp(std::string_view a, std::string_view b);
  int Cmp(std::string_view other) const { return Cmp(*this, other); }

  // UTF-8 to UTF-16.
  BrelWString ToWString() const;
  // The last n (first n) bytes, or the whole string when shorter.
  BrelString Right(size_t n) const;
  BrelString Left(size_t n) const;
  // Replaces every occurrence of `from` (not empty) with `to`.
  BrelString& Replace(std::string_view from, std::string_view to);
  BrelString& ToLower();  // ASCII only
  BrelString& ToUpper();  // ASCII only
  BrelString& Trim();     // blanks, tabs and line ends at both ends
  bool StartsWith(std::string_view p) const { return compare(0, p.size(), p) == 0 && size() >= p.size(); }
  bool EndsWith(std::string_view p) const {
    return size() >= p.size() && compare(size() - p.size(), p.size(), p) == 0;
  }
  // printf-style formatting into a new string.
  static BrelString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};

// Byte-wise ordering for ordered maps keyed by BrelString.
struct BrelStringLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return BrelString::Cmp(a, b) < 0; }
};

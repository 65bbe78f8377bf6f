#pragma once
// Line and token reader for the engine's text formats (FORMATS.md):
// comments from '#', blank lines skipped, tokens split at blanks and tabs,
// numbers in the "C" locale with the whole token required to be a number.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/scene/BrelString.h"

class BrelTextLines {
 public:
  BrelTextLines(const std::string& text, const BrelString& fileName) : text_(text), file_(fileName) {}
  // Next non-empty line's tokens; false at the end.
  bool Next(std::vector<std::string_view>& tokens);
  int Line() const { return line_; }
  BrelString Error(const char* reason) const;

  static bool Float(std::string_view t, float& out);
  static bool Int(std::string_view t, long long& out);     // decimal
  static bool Mask(std::string_view t, uint32_t& out);     // decimal or 0x hex

 private:
  const std::string& text_;
  BrelString file_;
  size_t pos_ = 0;
  int line_ = 0;
};

#pragma once
// Splitting texts at delimiter characters.
//
// Split: every character of `delims` separates; empty pieces (two
// delimiters in a row, or one at either end) are skipped. With maxSplits > 0
// at most that many splits are made and the rest of the text, from its next
// non-delimiter character, is the last piece. SplitKeepEmpty keeps empty
// pieces (n delimiters always give n + 1 pieces; an empty text gives one
// empty piece) for field lists where a field may be empty.
#include <vector>

#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelWString.h"

class BrelStringUtil {
 public:
  static std::vector<BrelString> Split(std::string_view text, std::string_view delims = "\t\n ",
                                       unsigned maxSplits = 0);
  static std::vector<BrelWString> Split(std::u16string_view text, std::u16string_view delims = u"\t\n ",
                                        unsigned maxSplits = 0);
  static std::vector<BrelString> SplitKeepEmpty(std::string_view text, std::string_view delims);
};

/*
 * Cuts a text into pieces by scanning for delimiter characters. Both Split overloads run the same
 * template, one for narrow and one for UTF-16 text, while SplitKeepEmpty has its own loop because
 * it must not skip over runs of delimiters.
 */
#include "Engine/scene/BrelStringUtil.h"

namespace {
template <typename Out, typename View>
std::vector<Out> SplitImpl(View text, View delims, unsigned maxSplits) {
  std::vector<Out> out;
  size_t start = 0;
  unsigned splits = 0;
  while (true) {
    start = text.find_first_not_of(delims, start);
    if (start == View::npos) break;
    // Splitting "a b  c" at blanks with maxSplits 1 gives "a", then "b  c", whose inner delimiters
    // stay in the piece.
    if (maxSplits && splits == maxSplits) {
      out.emplace_back(text.substr(start));
      break;
    }
    const size_t end = text.find_first_of(delims, start);
    if (end == View::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, end - start));
    ++splits;
    start = end + 1;
  }
  return out;
}
}  // namespace

std::vector<BrelString> BrelStringUtil::Split(std::string_view text, std::string_view delims, unsigned maxSplits) {
  return SplitImpl<BrelString>(text, delims, maxSplits);
}

std::vector<BrelWString> BrelStringUtil::Split(std::u16string_view text, std::u16string_view delims,
                                               unsigned maxSplits) {
  return SplitImpl<BrelWString>(text, delims, maxSplits);
}

std::vector<BrelString> BrelStringUtil::SplitKeepEmpty(std::string_view text, std::string_view delims) {
  std::vector<BrelString> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of(delims, start);
    if (end == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, end - start));
    // After a trailing delimiter start equals the text's size, where substr is still valid and
    // gives the empty last piece.
    start = end + 1;
  }
  return out;
}

/*
 * Runs a text through one pattern list and tells whether it came through without a match. The
 * string and buffer forms meet in FilterList, which fetches the list anew on each call; the buffer
 * form copies the text out first and writes the cut result back.
 */
#include <algorithm>

#include "data/AppResources.h"
#include "data/RegReplace.h"
#include "data/WordFilter.h"

bool FilterTextWith(const std::vector<std::u16string>& patterns, std::u16string& text, char16_t replacement) {
  bool clean = true;
  // Every pattern runs, also after a match, so all forbidden words go.
  for (const std::u16string& pattern : patterns)
    if (!RegReplace(text, pattern, replacement)) clean = false;
  return clean;
}

namespace {

const std::vector<std::u16string>* ListOf(int list) { return AppResources() ? &AppResources()->WordList(list) : nullptr; }

bool FilterList(int list, std::u16string& text, char16_t replacement) {
  const std::vector<std::u16string>* patterns = ListOf(list);
  return patterns ? FilterTextWith(*patterns, text, replacement) : true;
}

bool FilterBuffer(int list, char16_t* text, size_t size, char16_t replacement) {
  // Returning here for size 0 also keeps size - 1 below from wrapping around.
  if (!text || size == 0) return true;
  size_t n = 0;
  while (n < size && text[n]) ++n;
  std::u16string s(text, n);
  const bool clean = FilterList(list, s, replacement);
  // One unit is kept for the terminator: 8 units in a buffer of 8 are cut to 7, and text[7]
  // becomes 0.
  const size_t keep = std::min(s.size(), size - 1);
  std::copy(s.begin(), s.begin() + static_cast<long>(keep), text);
  text[keep] = 0;
  return clean;
}

}  // namespace

bool FilterText(std::u16string& text, char16_t replacement) { return FilterList(2, text, replacement); }
bool FilterTextList4(std::u16string& text, char16_t replacement) { return FilterList(4, text, replacement); }
bool FilterText(char16_t* text, size_t size, char16_t replacement) { return FilterBuffer(2, text, size, replacement); }
bool FilterTextList4(char16_t* text, size_t size, char16_t replacement) {
  return FilterBuffer(4, text, size, replacement);
}

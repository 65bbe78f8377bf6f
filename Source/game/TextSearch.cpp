/*
 * Both public functions forward to one template, so narrow and 16-bit searches follow the same
 * rules; it compares the pattern at each position in turn and allocates nothing.
 */
#include "game/TextSearch.h"

namespace {

// Only a to z fold: a locale's toupper must not change what a pattern
// matches from one machine to the next.
template <typename Ch>
int32_t FoldAscii(Ch c) {
  int32_t v = static_cast<int32_t>(c);
  return (v >= 'a' && v <= 'z') ? v - ('a' - 'A') : v;
}

template <typename Ch>
int32_t Length(const Ch* text) {
  int32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

template <typename Ch>
int32_t Find(const Ch* text, const Ch* pattern, bool caseSensitive, int32_t start, int32_t textLength) {
  if (text == nullptr || pattern == nullptr) return -1;
  if (textLength == -1) textLength = Length(text);
  if (textLength < 0 || start < 0) return -1;
  const int32_t patternLength = Length(pattern);
  // For "hello" and "lo" the last start tried is 5 - 2 = 3, which matches. A pattern longer than
  // the text makes the limit negative, so nothing is tried; an empty pattern matches at start if
  // start is within the text length.
  for (int32_t p = start; textLength - patternLength >= p; ++p) {
    int32_t i = 0;
    for (; i < patternLength; ++i) {
      const Ch a = text[p + i];
      const Ch b = pattern[i];
      if (caseSensitive ? (a != b) : (FoldAscii(a) != FoldAscii(b))) break;
    }
    if (i == patternLength) return p;
  }
  return -1;
}

}  // namespace

int32_t StrFind(const char* text, const char* pattern, bool caseSensitive, int32_t start, int32_t textLength) {
  return Find(text, pattern, caseSensitive, start, textLength);
}

int32_t WStrFind(const char16_t* text, const char16_t* pattern, bool caseSensitive, int32_t start,
                 int32_t textLength) {
  return Find(text, pattern, caseSensitive, start, textLength);
}

/*
 * Runs the UTF-8 and UTF-16 converters over tables of input and expected output, where malformed
 * text must come out as U+FFFD, then sends one string through both and expects its bytes back.
 */
#include "Platform/TextConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextConvert, Utf8ToUtf16ReplacesBadInputAndNeverReadsPast) {
  struct Case {
    std::string in;
    std::u16string out;
  };
  // Each rejected byte gives its own U+FFFD, so the cut E2 82 becomes two. The NUL row passes its
  // length because a plain literal would end there.
  const Case cases[] = {
      {"plain", u"plain"},
      {"\xED\x95\x9C\xEA\xB8\x80", u"\uD55C\uAE00"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"a\xE2\x82", u"a\uFFFD\uFFFD"},          // cut at the end
      {"\xFF", u"\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(yb::Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(TextConvert, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates) {
  struct Case {
    std::u16string in;
    std::string out;
  };
  const Case cases[] = {
      {u"Vora", "Vora"},
      {u"\uD55C", "\xED\x95\x9C"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xDC00)) + u"x", "\xEF\xBF\xBDx"},
  };
  for (const Case& c : cases) EXPECT_EQ(yb::Utf16ToUtf8(c.in), c.out);
  // One character each of one to four bytes; the last needs a surrogate pair.
  std::string s = "A\xC3\xA9\xE4\xB8\xAD\xF0\x90\x8D\x88";
  EXPECT_EQ(yb::Utf16ToUtf8(yb::Utf8ToUtf16(s)), s);
}

}  // namespace

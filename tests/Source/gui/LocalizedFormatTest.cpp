// Table texts filled with the expected arguments only.
#include <gtest/gtest.h>

#include "gui/LocalizedFormat.h"

TEST(LocalizedFormat, SubstitutesOnlyConversionsThatFitTheNextArgument) {
  const std::u16string name = u"Kim";
  struct Case {
    std::u16string format;
    std::u16string expected;
  } cases[] = {
      {u"%d more", u"12 more"},
      {u"%5.2f%%", u"%5.2f%"},       // an integer never fills a real conversion
      {u"%s %n %p", u"%s %n %p"},    // a text or pointer conversion takes nothing
      {u"%d %d", u"12 %d"},          // one argument, one substitution
      {u"100%", u"100%"},            // a trailing percent stays
      {u"%03d|%-4d|", u"012|%-4d|"},
      {u"%999999999d", u"%999999999d"},  // widths beyond two digits are not a conversion
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLocalized(c.format, {12}), c.expected);
  EXPECT_EQ(FormatLocalized(u"%5.2f%%", {45.5}), u"45.50%");
  EXPECT_EQ(FormatLocalized(u"%3.1f|%2.2f", {0.0, 0.01}), u"0.0|0.01");
  EXPECT_EQ(FormatLocalized(u"%s %s ", {u"Really?", name}), u"Really? Kim ");
}

/*
 * Checks that CFontManager finds fonts by family and size names such as "DejaVuSans_12", and that
 * the measuring, line breaking and hit methods of CFont agree with each other. Expected widths are
 * taken from the font's own GetTextExtent, so the cases do not depend on exact glyph sizes. The
 * manager hands out plain pointers that the tests check for null and never free.
 */
#include <gtest/gtest.h>

#include "Engine/gui/GuiFont.h"

using BRELGUI::CFont;
using BRELGUI::CFontManager;

TEST(GuiFont, MetricsComeFromTheFontFile) {
  CFont* f = CFontManager::Get().GetFont("DejaVuSans_12");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->IsValid());
  EXPECT_NE(f->GetFile().find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_GT(f->GetLineSpacing(), 10.0f);
  EXPECT_GT(f->GetCharAdvance(u'W'), f->GetCharAdvance(u'i'));
  EXPECT_FLOAT_EQ(f->GetTextExtent(u"Wi"), f->GetCharAdvance(u'W') + f->GetCharAdvance(u'i'));
  // A larger size is wider.
  CFont* big = CFontManager::Get().GetFont("DejaVuSans_24");
  ASSERT_NE(big, nullptr);
  // Twice the size should give about twice the width; 1.8 leaves room for advances that do not
  // scale exactly.
  EXPECT_GT(big->GetTextExtent(u"Hello"), 1.8f * f->GetTextExtent(u"Hello"));
}

TEST(GuiFont, SystemFontNamesMapToFreeEquivalents) {
  // The settings' "times_%d" names open times.ttf, served by Liberation Serif.
  CFont* f = CFontManager::Get().GetFont("times_12");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->GetFile().find("LiberationSerif"), std::string::npos);
  // Unknown families fall back to the default font rather than failing.
  CFont* unknown = CFontManager::Get().GetFont("nosuchfamily_12");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown, CFontManager::Get().GetDefaultFont());
}

TEST(GuiFont, BreakLinesFillsGreedilyAndCutsLongWords) {
  CFont* f = CFontManager::Get().GetFont("DejaVuSans_12");
  ASSERT_NE(f, nullptr);
  const float w = f->GetTextExtent(u"aaa aaa");
  struct Case {
    std::u16string text;
    float width;
    std::vector<std::u16string> lines;
  };
  // A line exactly as wide as the limit still fits; one pixel less moves the second word down. The
  // space at a break is dropped, and empty text still gives one empty line.
  const Case cases[] = {
      {u"aaa aaa aaa", w, {u"aaa aaa", u"aaa"}},
      {u"aaa aaa aaa", w - 1.0f, {u"aaa", u"aaa", u"aaa"}},
      {u"aaa\nbbb", 1000.0f, {u"aaa", u"bbb"}},
      {u"", 100.0f, {u""}},
      {u"a\n\nb", 100.0f, {u"a", u"", u"b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f->BreakLines(c.text, c.width), c.lines);
  }
  // A word wider than the line is cut, and every piece fits.
  const float narrow = f->GetTextExtent(u"mmm");
  const auto pieces = f->BreakLines(u"mmmmmmmmmm", narrow);
  ASSERT_GE(pieces.size(), 3u);
  std::u16string joined;
  for (const auto& p : pieces) {
    EXPECT_LE(f->GetTextExtent(p), narrow);
    joined += p;
  }
  // Cutting loses no letter and adds no hyphen.
  EXPECT_EQ(joined, u"mmmmmmmmmm");
}

TEST(GuiFont, CharAtPixel) {
  CFont* f = CFontManager::Get().GetFont("DejaVuSans_12");
  ASSERT_NE(f, nullptr);
  const std::u16string t = u"abcd";
  EXPECT_EQ(f->GetCharAtPixel(t, 0.0f), 0u);
  EXPECT_EQ(f->GetCharAtPixel(t, f->GetTextExtent(u"ab") + 0.1f), 2u);
  // Past the end the result is the text's length, one beyond the last index.
  EXPECT_EQ(f->GetCharAtPixel(t, 1000.0f), 4u);
}

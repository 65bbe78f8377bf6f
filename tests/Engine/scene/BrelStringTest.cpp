/*
 * Pins the exact results of the string helpers: comparing and replacing, UTF-8 to UTF-16 and back,
 * numbers to text and back, splitting, the hash index and parameters set by name. Most tests are
 * tables or single calls on literals, so a changed rule shows as a changed value. The parameter
 * test is the one with shared state: its Settings objects use one dictionary, filled by the first
 * of them to be constructed.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdint>
#include <string_view>

#include "DecimalCommaLocale.h"
#include "Engine/scene/BrelHashIndex.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringInterface.h"
#include "Engine/scene/BrelStringUtil.h"
#include "Engine/scene/BrelWString.h"

namespace {
// The address a pointer's text names (hex, "0x" optional), null for other
// text: what reads ToString's pointer text back.
void* ToPointer(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // from_chars does not accept a "0x" prefix in base 16: it would read the 0, stop at the x and
  // give address 0.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  uintptr_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // An error means no hex digit at the start or a value too large for an address. Text after the
  // digits is ignored.
  if (r.ec != std::errc()) return nullptr;
  return reinterpret_cast<void*>(v);
}
}  // namespace

TEST(BrelStringTest, CompareIsByteWiseAndCaseSensitive) {
  EXPECT_EQ(BrelString::Cmp("abc", "abc"), 0);
  EXPECT_LT(BrelString::Cmp("Abc", "abc"), 0);
  EXPECT_LT(BrelString::Cmp("ab", "abc"), 0);
  EXPECT_GT(BrelString::Cmp("\xC3\xA9", "z"), 0);  // bytes compare unsigned
  EXPECT_EQ(BrelString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(BrelString("hello").Right(3), "llo");
  // Asking for more characters than there are gives the whole string.
  EXPECT_EQ(BrelString("hello").Right(30), "hello");
  BrelString r("a\\nb\\n");
  // The search text is two characters, a backslash and an n, and both places where it stands
  // become one line feed.
  EXPECT_EQ(r.Replace("\\n", "\n"), "a\nb\n");
}

TEST(BrelStringTest, WideTextIsUtf16) {
  // The two escapes are U+00E9 in two bytes and U+1F600 in four. In UTF-16 the first takes one
  // unit and the second a surrogate pair, so 10 bytes become 7 units.
  const BrelString narrow("caf\xC3\xA9 \xF0\x9F\x98\x80");
  const BrelWString wide = narrow.ToWString();
  EXPECT_EQ(wide, BrelWString(u"caf\u00E9 \U0001F600"));
  EXPECT_EQ(wide.ToString(), narrow);
  BrelWString w(u"a\\nb");
  EXPECT_EQ(w.Replace(u"\\n", u"\n"), BrelWString(u"a\nb"));
  EXPECT_LT(BrelWString::Cmp(u"a", u"b"), 0);
}

TEST(BrelStringTest, ConverterReadsNumbers) {
  // Reading skips leading blanks and stops at the first character that does not fit; no number at
  // all gives 0. Integers too large are clamped to the type's maximum, while -7 read as unsigned
  // wraps to 2^32 - 7 = 4294967289. "1e3" is 1 as an integer, which stops at the e, but 1000 as a
  // float.
  struct Case {
    const char* text;
    int32_t i;
    uint32_t u;
    float f;
  } cases[] = {
      {"42", 42, 42u, 42.0f},          {"  -7", -7, 4294967289u, -7.0f},
      {"+3.5x", 3, 3u, 3.5f},          {"", 0, 0u, 0.0f},
      {"abc", 0, 0u, 0.0f},            {"99999999999", 2147483647, 4294967295u, 99999999999.0f},
      {"1e3", 1, 1u, 1000.0f},         {"0.0027222224", 0, 0u, 0.0027222224f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrelStringConverter::ToInt(c.text), c.i) << c.text;
    EXPECT_EQ(BrelStringConverter::ToUInt(c.text), c.u) << c.text;
    EXPECT_EQ(BrelStringConverter::ToFloat(c.text), c.f) << c.text;
  }
  EXPECT_TRUE(BrelStringConverter::ToBool("TRUE"));
  EXPECT_TRUE(BrelStringConverter::ToBool("true"));
  EXPECT_TRUE(BrelStringConverter::ToBool("1"));
  EXPECT_FALSE(BrelStringConverter::ToBool("FALSE"));
  EXPECT_FALSE(BrelStringConverter::ToBool(""));
  // Commas and blanks both separate components, and missing ones become 0.
  EXPECT_EQ(BrelStringConverter::ToVec3("1.5, -2 3"), BrelVec3(1.5f, -2.0f, 3.0f));
  EXPECT_EQ(BrelStringConverter::ToVec3("4"), BrelVec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(BrelStringConverter::ToVec4("1 2 3 4"), BrelVec4(1, 2, 3, 4));
  // Colour components are written 0 to 255 and divided by 255, so 51 gives 0.2. A missing alpha
  // becomes 1, not 0.
  const BrelColor c = BrelStringConverter::ToColor("255 0 51");
  EXPECT_EQ(c, BrelColor(1.0f, 0.0f, 0.2f, 1.0f));
}

TEST(BrelStringTest, ConverterWritesInTheCLocaleAndRoundTrips) {
  {
    // A locale with a decimal comma must not change the texts.
    DecimalCommaLocale comma;
    EXPECT_EQ(BrelStringConverter::ToString(0.5f), "0.5");
    EXPECT_EQ(BrelStringConverter::ToFloat("0.5"), 0.5f);
    EXPECT_EQ(BrelStringConverter::ToVec3("0.5 1.5"), BrelVec3(0.5f, 1.5f, 0.0f));
  }

  EXPECT_EQ(BrelStringConverter::ToString(10023, 0, ' '), "10023");
  // The second argument is a minimum width and the third the fill: 7 at width 3 becomes "007",
  // while width 0 above adds nothing.
  EXPECT_EQ(BrelStringConverter::ToString(7u, 3, '0'), "007");
  EXPECT_EQ(BrelStringConverter::ToString(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(BrelStringConverter::ToString(true), "true");
  EXPECT_TRUE(BrelStringConverter::ToBool(BrelStringConverter::ToString(true)));
  EXPECT_FALSE(BrelStringConverter::ToBool(BrelStringConverter::ToString(false)));
  const BrelVec3 v(1.25f, -0.000123f, 98765.4f);
  const BrelVec3 back = BrelStringConverter::ToVec3(BrelStringConverter::ToString(v, 6));
  // The tolerances follow the size of each component: near 98765 neighbouring floats are already
  // about 0.008 apart, and the text carries few digits after the point.
  EXPECT_NEAR(back.x, v.x, 1e-6f);
  EXPECT_NEAR(back.y, v.y, 1e-9f);
  EXPECT_NEAR(back.z, v.z, 0.1f);
  int x = 0;
  EXPECT_EQ(ToPointer(BrelStringConverter::ToString(static_cast<const void*>(&x))), &x);
  EXPECT_EQ(ToPointer("nonsense"), nullptr);
}

TEST(BrelStringTest, Split) {
  using V = std::vector<BrelString>;
  EXPECT_EQ(BrelStringUtil::Split("a;b;;c;", ";"), (V{"a", "b", "c"}));
  EXPECT_EQ(BrelStringUtil::Split("  1 2\t3\n", "\t\n "), (V{"1", "2", "3"}));
  EXPECT_EQ(BrelStringUtil::Split("x,y;z", ",;"), (V{"x", "y", "z"}));
  // The limit counts splits, not pieces: after two of them the rest stays whole, with its
  // delimiter.
  EXPECT_EQ(BrelStringUtil::Split("a:b:c:d", ":", 2), (V{"a", "b", "c:d"}));
  EXPECT_EQ(BrelStringUtil::Split("a: :b", ":"), (V{"a", " ", "b"}));
  EXPECT_TRUE(BrelStringUtil::Split("", ";").empty());
  // Here empty pieces count, also the one after the last delimiter, so four come back where Split
  // would give two.
  EXPECT_EQ(BrelStringUtil::SplitKeepEmpty("0@@x@", "@"), (V{"0", "", "x", ""}));
  const auto w = BrelStringUtil::Split(std::u16string_view(u"a b  c"), std::u16string_view(u" "));
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2], BrelWString(u"c"));
}

TEST(BrelStringTest, HashIndexChains) {
  // Keys for "Running", "Kick", "Breathing": positions 0, 1, 2, each found
  // along its key's chain.
  const char* names[] = {"Running", "Kick", "Breathing"};
  BrelHashIndex idx(1024, 1024);
  EXPECT_EQ(idx.First(BrelHashIndex::GenerateKey("Running")), -1);
  for (int i = 0; i < 3; ++i) idx.Add(BrelHashIndex::GenerateKey(names[i]), i);
  auto find = [&](const char* n) {
    // Different keys can share a chain, so a position found on it is only a candidate until its
    // name is compared; -1 ends the chain.
    for (int i = idx.First(BrelHashIndex::GenerateKey(n)); i != -1; i = idx.Next(i)) {
      if (i >= 0 && i < 3 && std::string(names[i]) == n) return i;
    }
    return -1;
  };
  EXPECT_EQ(find("Kick"), 1);
  EXPECT_EQ(find("Breathing"), 2);
  EXPECT_EQ(find("Running"), 0);
  // Positions beyond the initial index size grow the index.
  BrelHashIndex small(4, 2);
  small.Add(5, 100);
  EXPECT_EQ(small.First(5), 100);
  // Position 100 needs at least 101 entries, far more than the index was made with.
  EXPECT_GE(small.GetIndexSize(), 101);
  // The key of the tables: (position + 119) * signed byte.
  EXPECT_EQ(BrelHashIndex::GenerateKey("ab"), 119 * 'a' + 120 * 'b');
  // The byte 0xFF counts as -1, so the key is 119 * -1. Read as unsigned it would be 119 * 255.
  EXPECT_EQ(BrelHashIndex::GenerateKey("\xFF"), -119);
}

namespace {
struct Settings : BrelStringInterface {
  uint32_t fps = 60;
  Settings() {
    // True only for the first object of this class name; later ones find the dictionary filled and
    // must not add the parameter again.
    if (createParamDictionary("test_setting"))
      getParamDictionary()->addParameter(BrelParameter("fps", "", 4), &fpsCmd);
  }
  struct FpsCmd : BrelParamCommand {
    void doSet(BrelStringInterface* t, const BrelString& v) override {
      // The cast holds because this command is registered only in the dictionary of Settings.
      static_cast<Settings*>(t)->fps = BrelStringConverter::ToUInt(v);
    }
    BrelString doGet(const BrelStringInterface* t) const override {
      return BrelStringConverter::ToString(static_cast<const Settings*>(t)->fps);
    }
  };
  // The dictionary is given this command's address and is shared between objects, so the command
  // is static and not a member of any one of them.
  static FpsCmd fpsCmd;
};
Settings::FpsCmd Settings::fpsCmd;
}  // namespace

TEST(BrelStringTest, ParameterDictionaryIsSharedByClassName) {
  Settings a, b;
  EXPECT_EQ(a.getParamDictionary(), b.getParamDictionary());
  EXPECT_EQ(a.getParamDictionary()->getParameters().size(), 1u);  // registered once
  EXPECT_TRUE(a.SetParameter("fps", "50"));
  EXPECT_EQ(a.fps, 50u);
  EXPECT_EQ(b.fps, 60u);  // the command works on the object asked
  // Parameter names are case-sensitive, and an unknown one is refused with false, leaving fps at
  // 50.
  EXPECT_FALSE(a.SetParameter("FPS", "10"));
  EXPECT_EQ(a.GetParameter("fps"), "50");
  // Copies from the object called to the one passed in: b goes from 60 to 50.
  a.CopyParameters(&b);
  EXPECT_EQ(b.fps, 50u);
}

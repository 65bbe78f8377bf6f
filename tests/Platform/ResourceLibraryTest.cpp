/*
 * Checks a table of strings keyed by number and read from text: each line holds an id, a tab and
 * the string, with backslash escapes. The lookups copy an entry into the caller's buffer, cut to
 * its size, as UTF-8 bytes or as UTF-16 units. The same parser is fed from a file and from memory.
 */
#include "Platform/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The fixture is built anew for each test, so each starts with a freshly loaded table. The
// assertion in SetUp keeps the test body from running without one.
class LangTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.LoadFile(std::string(YB_TEST_DATA_DIR) + "/lang_test.dll")); }
  yb::ResourceLibrary lib;
};

TEST_F(LangTable, ParsesEntriesEscapesAndReportsBadLines) {
  EXPECT_EQ(lib.Size(), 7u);
  ASSERT_NE(lib.Find(103), nullptr);
  EXPECT_EQ(*lib.Find(103), "Vora");  // first entry wins, CR dropped, BOM skipped
  EXPECT_EQ(*lib.Find(216), "Vora %d.%d.%d.%d%s");
  EXPECT_EQ(*lib.Find(300), "line one\nline two\ttabbed \\ back\\q");
  EXPECT_EQ(lib.Errors().size(), 3u);  // no tab, id too big, repeated id
  EXPECT_NE(lib.Errors()[0].find("line 9"), std::string::npos);
}

TEST_F(LangTable, NarrowLookupHasLoadStringSemantics) {
  struct Case {
    uint32_t id;
    int size;
    int expectLen;
    const char* expectText;
  };
  const Case cases[] = {
      {103, 1024, 4, "Vora"},
      {103, 5, 4, "Vora"},       // exactly fits with its terminator
      {103, 4, 3, "Vor"},        // cut to size - 1
      {103, 1, 0, ""},
      {999, 1024, 0, ""},        // missing id
      {301, 1024, 0, ""},        // empty text counts as not found
      {302, 1024, 6, "\xED\x95\x9C\xEA\xB8\x80"},
      {302, 6, 3, "\xED\x95\x9C"},  // never cuts inside a UTF-8 sequence
      {302, 3, 0, ""},
  };
  for (const Case& c : cases) {
    char buf[1024];
    std::memset(buf, 'x', sizeof buf);
    // Lengths are in bytes. Entry 302 is two characters of three bytes: size 6 leaves room for
    // five bytes of text, so only the first character is copied and 3 returned.
    EXPECT_EQ(lib.LoadStringA(c.id, buf, c.size), c.expectLen) << c.id << "/" << c.size;
    EXPECT_STREQ(buf, c.expectText) << c.id << "/" << c.size;
  }
  char untouched = 'q';
  // Size 0 has no room even for a terminator, so nothing is written.
  EXPECT_EQ(lib.LoadStringA(103, &untouched, 0), 0);
  EXPECT_EQ(untouched, 'q');
  EXPECT_EQ(lib.LoadStringA(103, nullptr, 10), 0);
}

// U+1F600 takes two units, so entry 303 has length 3 and needs size 4. Size 3 keeps the pair and
// drops the "x"; size 2 would hold half the pair, so the result is empty.
TEST_F(LangTable, WideLookupCountsUtf16UnitsAndKeepsPairsWhole) {
  struct Case {
    uint32_t id;
    int size;
    std::u16string expect;
  };
  const Case cases[] = {
      {108, 1024, u"Can't find language folder!"},
      {108, 4, u"Can"},
      {302, 1024, u"\uD55C\uAE00"},
      {303, 1024, u"\U0001F600x"},
      {303, 4, u"\U0001F600x"},
      {303, 3, u"\U0001F600"},
      {303, 2, u""},  // half a pair is never copied
      {999, 1024, u""},
  };
  for (const Case& c : cases) {
    char16_t buf[1024];
    int n = lib.LoadStringW(c.id, buf, c.size);
    EXPECT_EQ(n, static_cast<int>(c.expect.size())) << c.id << "/" << c.size;
    // The buffer is not filled beforehand, so the text is built from n units and the terminator
    // checked separately.
    EXPECT_EQ(std::u16string(buf, static_cast<size_t>(n)), c.expect);
    EXPECT_EQ(buf[n], 0);
  }
}

TEST(ResourceLibrary, MissingFileAndInMemoryTable) {
  yb::ResourceLibrary lib;
  EXPECT_FALSE(lib.LoadFile("Resource\\language\\No_such.dll"));
  EXPECT_FALSE(lib.IsLoaded());
  // Text can be loaded into an object whose LoadFile failed.
  lib.LoadText("109\t1033\n42\thttp://127.0.0.1/bye\n");
  EXPECT_TRUE(lib.IsLoaded());
  char buf[16];
  EXPECT_EQ(lib.LoadStringA(109, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "1033");
  EXPECT_EQ(yb::ResourceLibrary::Escape("a\nb\\c\t"), "a\\nb\\\\c\\t");
  // The text holds a backslash followed by 'n' as well as a real line feed. Escape doubles the
  // backslash, so the two stay different when read back.
  lib.LoadText(std::string("1\t") + yb::ResourceLibrary::Escape("x\\ny\n") + "\n");
  EXPECT_EQ(*lib.Find(1), "x\\ny\n");
}

}  // namespace

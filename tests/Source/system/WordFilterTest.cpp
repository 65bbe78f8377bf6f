// The chat word filter: pattern replacement over tables of texts, list order
// and the shipped pattern lists.
#include "data/WordFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/GameApp.h"
#include "data/RegReplace.h"
#include "TempInstall.h"

namespace {

struct Case {
  const char16_t* pattern;
  const char16_t* text;
  const char16_t* expected;
  bool needsRegex;
};

TEST(RegReplace, OverwritesEveryMatchCharacterByCharacter) {
  const Case cases[] = {
      // Literal patterns (both engines).
      {u"bad", u"a bad day", u"a *** day", false},
      {u"bad", u"badbad bad", u"****** ***", false},
      {u"bad", u"nothing here", u"nothing here", false},
      {u"(?i)bad", u"BaD Bad", u"*** ***", false},
      {u"bad", u"", u"", false},
      // Multi-byte and mixed-language text: one mark per character.
      {u"他妈的", u"你他妈的好", u"你***好", false},
      {u"씨발", u"ok 씨발 ok", u"ok ** ok", false},
      {u"くそ", u"abcくそdef", u"abc**def", false},
      {u"x", u"\U0001F600x\U0001F600", u"\U0001F600*\U0001F600", false},
      // Expression syntax.
      {u"(?i)f+u+c+k+", u"FFuuck you", u"****** you", true},
      {u"(?i)\\bass\\b", u"class ass", u"class ***", true},
      {u"傻[逼屄]", u"你是傻逼吗 傻屄", u"你是**吗 **", true},
      {u".", u"a\U0001F600b", u"***", true},  // a surrogate pair is one character
      {u"(?i)é+", u"CAFÉ café", u"CAF* caf*", true},
      {u"a*", u"bbb", u"bbb", true},  // empty matches overwrite nothing
      {u"a*", u"baab", u"b**b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    if (c.needsRegex && !RegReplaceHasRegex()) continue;
    std::u16string text = c.text;
    const bool unchanged = RegReplace(text, c.pattern, u'*');
    EXPECT_EQ(text, std::u16string(c.expected));
    EXPECT_EQ(unchanged, std::u16string(c.text) == c.expected);
  }
}

TEST(RegReplace, BadPatternMatchesNothing) {
  std::u16string text = u"a(b";
  EXPECT_TRUE(RegReplace(text, u"(b", u'*'));
  EXPECT_EQ(text, u"a(b");
  // Lone surrogates in the text neither crash nor shift the marks.
  std::u16string broken = u"x";
  broken += char16_t(0xD800);
  broken += u"bad";
  EXPECT_FALSE(RegReplace(broken, u"bad", u'#'));
  EXPECT_EQ(broken.substr(2), u"###");
  EXPECT_EQ(broken[1], char16_t(0xD800));
}

TEST(RegReplace, LongHostileTextStaysLinear) {
  if (!RegReplaceHasRegex()) GTEST_SKIP() << "regular-expression library not linked";
  // A pattern that backtracking engines take exponential time on.
  std::u16string text(20000, u'a');
  EXPECT_TRUE(RegReplace(text, u"(a+)+b", u'*'));
  EXPECT_EQ(text, std::u16string(20000, u'a'));
}

TEST(WordFilter, EveryPatternRunsInListOrderOnTheChangedText) {
  // Two matches of two patterns: both replaced, the result false.
  std::u16string text = u"bad and worse";
  EXPECT_FALSE(FilterTextWith({u"bad", u"worse"}, text, u'*'));
  EXPECT_EQ(text, u"*** and *****");
  // A later pattern sees the text as the earlier one left it.
  text = u"abc";
  EXPECT_FALSE(FilterTextWith({u"bc", u"ab"}, text, u'*'));
  EXPECT_EQ(text, u"a**");
  text = u"abc";
  EXPECT_FALSE(FilterTextWith({u"ab", u"bc"}, text, u'*'));
  EXPECT_EQ(text, u"**c");
  // An empty list lets everything through.
  text = u"anything bad";
  EXPECT_TRUE(FilterTextWith({}, text, u'*'));
  EXPECT_EQ(text, u"anything bad");
}

struct WordFilterAppTest : ::testing::Test {
  TempInstall install;
  BoxCapture capture;
  std::unique_ptr<CGameApp> app;
  void Build() {
    install.Enter();
    app = std::make_unique<CGameApp>();
  }
};

TEST_F(WordFilterAppTest, ShippedListsFilterChatAndMail) {
  install.AddDefaultData();
  Build();
  ASSERT_FALSE(app->WordList(2).empty());
  EXPECT_EQ(app->WordList(2), app->WordList(4));
  EXPECT_TRUE(app->WordList(1).empty());
  EXPECT_TRUE(app->WordList(3).empty());
  EXPECT_TRUE(capture.boxes.empty());

  std::u16string text = u"gg 他妈的 씨발 well played";
  EXPECT_FALSE(FilterText(text, u'*'));
  EXPECT_EQ(text, u"gg *** ** well played");
  text = u"see you in the next match";
  EXPECT_TRUE(FilterTextList4(text, u'*'));
  EXPECT_EQ(text, u"see you in the next match");
  if (RegReplaceHasRegex()) {
    text = u"What the FUCK, shit happens, classic pass";
    EXPECT_FALSE(FilterText(text, u'*'));
    EXPECT_EQ(text, u"What the ****, **** happens, classic pass");
  }

  // The buffer form writes the filtered text back in place.
  char16_t buffer[32] = u"x 操你 y";
  EXPECT_FALSE(FilterTextList4(buffer, 32, u'*'));
  EXPECT_EQ(std::u16string(buffer), u"x ** y");
}

TEST_F(WordFilterAppTest, OnlyItsOwnListFiltersAndEmptyList4PassesMail) {
  install.AddDefaultData();
  install.Write("RegFilter.dll", "10001\t500\n10002\t501\n500\tbad\n501\tugly\n30001\t3\n30002\t2\n");
  Build();
  std::u16string text = u"bad ugly";
  EXPECT_TRUE(FilterTextList4(text, u'*'));
  EXPECT_EQ(text, u"bad ugly");
  EXPECT_FALSE(FilterText(text, u'#'));
  EXPECT_EQ(text, u"### ####");
}

TEST_F(WordFilterAppTest, MissingLibraryOrAppPassesEverything) {
  install.AddDefaultData();
  install.Remove("RegFilter.dll");
  Build();
  std::u16string text = u"他妈的";
  EXPECT_TRUE(FilterText(text, u'*'));
  EXPECT_EQ(text, u"他妈的");
  app.reset();
  EXPECT_TRUE(FilterTextList4(text, u'*'));
}

}  // namespace

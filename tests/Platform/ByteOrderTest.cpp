/*
 * Pins the byte layout and bounds checks of the little-endian helpers, and what the UTF-8/UTF-16
 * converters put in place of broken input.
 */
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"

#include <gtest/gtest.h>

TEST(ByteOrder, RoundTripsAndBounds) {
  unsigned char buf[8] = {};
  // Offsets 1 and 0 cannot both be aligned for four bytes, so at least one of the stores here is
  // unaligned.
  yb::StoreLE<uint32_t>(buf + 1, 0x11223344u);
  EXPECT_EQ(buf[1], 0x44);
  EXPECT_EQ(buf[4], 0x11);
  EXPECT_EQ(yb::LoadLE<uint32_t>(buf + 1), 0x11223344u);
  yb::StoreLE<float>(buf, 1.0f);
  EXPECT_EQ(yb::LoadLE<uint32_t>(buf), 0x3F800000u);
  int16_t v = 0;
  // Two bytes at offset 6 end exactly at 8; at offset 7 they would need a ninth.
  EXPECT_TRUE(yb::ReadFieldLE(buf, sizeof buf, 6, v));
  EXPECT_FALSE(yb::ReadFieldLE(buf, sizeof buf, 7, v));
  EXPECT_FALSE(yb::WriteFieldLE<int32_t>(buf, sizeof buf, 5, 1));
  // SIZE_MAX + 2 wraps to 1, so a check that adds offset and size first would accept this.
  EXPECT_FALSE(yb::ReadFieldLE(buf, sizeof buf, SIZE_MAX, v));
}

TEST(TextConvert, Utf8Utf16) {
  EXPECT_EQ(yb::Utf8ToUtf16("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), std::u16string(u"a\u00e9\u4e2d\U0001F600"));
  EXPECT_EQ(yb::Utf16ToUtf8(u"a\u00e9\u4e2d\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(yb::Utf8ToUtf16("\xE4\xB8"), std::u16string(u"\uFFFD\uFFFD"));  // truncated sequence
  // A lone high surrogate becomes U+FFFD.
  EXPECT_EQ(yb::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

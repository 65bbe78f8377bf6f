/*
 * Holds stateless helpers that cut and count text, and two lookups that turn a level or a raw look
 * block into an icon or emblem id.
 */
#include "data/DataTextOps.h"

#include "Platform/ByteOrder.h"
#include "data/DataServices.h"

CTextArray SplitTextArray(std::string_view text, char separator) {
  CTextArray out(16);
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      out.Append(BrelString(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (start < text.size()) out.Append(BrelString(text.substr(start)));
  return out;
}

BrelWString RemoveWideChar(std::u16string_view text, char16_t ch) {
  BrelWString out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != ch) out.push_back(c);
  return out;
}

BrelString GetStringAfterLast(std::string_view text, char ch) {
  const size_t p = text.rfind(ch);
  return BrelString(p == std::string_view::npos ? text : text.substr(p + 1));
}

BrelString GetStringBeforeFirst(std::string_view text, char ch) {
  const size_t p = text.find(ch);
  return BrelString(p == std::string_view::npos ? text : text.substr(0, p));
}

int CountWideTokens(std::u16string_view text, std::u16string_view separators) {
  int count = 0;
  bool inToken = false;
  for (char16_t c : text) {
    const bool sep = separators.find(c) != std::u16string_view::npos;
    if (!sep && !inToken) ++count;
    inToken = !sep;
  }
  return count;
}

int32_t GetRankIconId(int level) {
  if (level < 1 || level > 50) return 0;
  // Levels 46 to 50 give 200 to 204 directly. Below that, each group of five levels starts ten ids
  // higher and kOrder gives the place inside it: level 7 has g = 1 and remainder 1, so 100 + 10 +
  // 3 = 113.
  if (level > 45) return 200 + (level - 46);
  static const int32_t kOrder[5] = {0, 3, 1, 4, 2};
  const int g = (level - 1) / 5;
  return 100 + 10 * g + kOrder[(level - 1) % 5];
}

int32_t GetPlayerEmblemId(int kind, const uint8_t* block) {
  if (!block) return 0;
  // The block is read as raw little-endian bytes, so it needs no alignment but must reach past the
  // offset used.
  if (kind == 1) return yb::LoadLE<int32_t>(block + kLookEmblemOffset);
  if (kind == 2) return DataServices().GetClubEmblem(yb::LoadLE<int32_t>(block + kLookClubIdOffset));
  return 0;
}

/*
 * Finds the matches of a pattern in a UTF-16 text and overwrites their characters. RegReplace
 * turns the pattern into UTF-8, takes the lock, collects ranges with FindMatches and hands them to
 * Overwrite. With RE2 the text is searched as UTF-8 and byte offsets are mapped back to UTF-16
 * units; without it, a literal search works on the units directly. The pattern cache and the set
 * of reported patterns are shared by all calls and are touched only under g_lock.
 */
#include "data/RegReplace.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Engine/app/BrelOutput.h"

#if defined(YB_HAVE_RE2)
#include <re2/re2.h>
#endif

namespace {

// The text as UTF-8 with, for every byte, the index of the UTF-16 unit
// that starts its character; a lone surrogate becomes U+FFFD so the regex
// engine always sees valid UTF-8.
struct Utf8View {
  std::string bytes;
  std::vector<size_t> unitOfByte;  // size bytes.size() + 1 (end maps to text size)
};

// Writes each character's bytes and, for each byte, the unit where the character began. An a
// followed by U+00E9 gives the bytes 61 C3 A9 and the map 0, 1, 1, 2, the last being the end.
Utf8View ToUtf8(std::u16string_view text) {
  Utf8View v;
  // Three bytes per unit is the most that can occur: a surrogate pair takes four bytes but uses
  // two units.
  v.bytes.reserve(text.size() * 3);
  v.unitOfByte.reserve(text.size() * 3 + 1);
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t cp = text[i++];
    // The index already stands on the following unit here. The pair D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600 and consumes both units; a high half at the end of the text falls
    // to the next branch.
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    char buf[4];
    int n;
    if (cp < 0x80) {
      buf[0] = static_cast<char>(cp);
      n = 1;
    } else if (cp < 0x800) {
      buf[0] = static_cast<char>(0xC0 | (cp >> 6));
      buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
      n = 2;
    } else if (cp < 0x10000) {
      buf[0] = static_cast<char>(0xE0 | (cp >> 12));
      buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
      n = 3;
    } else {
      buf[0] = static_cast<char>(0xF0 | (cp >> 18));
      buf[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      buf[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[3] = static_cast<char>(0x80 | (cp & 0x3F));
      n = 4;
    }
    v.bytes.append(buf, size_t(n));
    for (int k = 0; k < n; ++k) v.unitOfByte.push_back(start);
  }
  // The extra entry lets a match that ends with the text look up its end offset, one past the last
  // byte.
  v.unitOfByte.push_back(text.size());
  return v;
}

// Matched ranges in UTF-16 units, [first, second), left to right.
using Ranges = std::vector<std::pair<size_t, size_t>>;

// Rebuilds the text with one replacement character for each character
// (code point) inside the ranges.
bool Overwrite(std::u16string& text, const Ranges& ranges, char16_t replacement) {
  // The result is true for an unchanged text, the sense RegReplace passes on.
  if (ranges.empty()) return true;
  std::u16string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (const auto& [b, e] : ranges) {
    // Relies on sorted ranges that do not overlap; otherwise b - pos would wrap around.
    out.append(text, pos, b - pos);
    for (size_t i = b; i < e; ++i) {
      // The second half of a pair inside the range adds nothing, so a pair becomes one replacement
      // character and the text gets one unit shorter. Lone surrogates each get their own.
      const bool lowHalf = text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > b && text[i - 1] >= 0xD800 &&
                           text[i - 1] <= 0xDBFF;
      if (!lowHalf) out.push_back(replacement);
    }
    pos = e;
  }
  out.append(text, pos, std::u16string::npos);
  text.swap(out);
  return false;
}

std::mutex g_lock;
std::set<std::string> g_reported;

void ReportBadPattern(const std::string& pattern, const char* why) {
  // Each pattern is reported once, and after 256 different ones reporting stops until
  // RegReplaceClearCache empties the set. This bounds both the log and the memory.
  if (g_reported.size() < 256 && g_reported.insert(pattern).second)
    BREL_Print("RegReplace: pattern \"%s\" ignored: %s\n", pattern.c_str(), why);
}

#if defined(YB_HAVE_RE2)

constexpr size_t kMaxCached = 1024;
std::map<std::string, std::unique_ptr<RE2>> g_cache;

// The cache owns the returned object, and a later call may clear the cache, so the pointer must be
// used while g_lock is still held. Patterns that fail to compile are stored as well and are not
// compiled again.
const RE2* Compiled(const std::string& pattern) {
  auto it = g_cache.find(pattern);
  if (it != g_cache.end()) return it->second.get();
  // A full cache is emptied at once, without choosing entries: the 1025th pattern leaves only
  // itself. It has to come before the new entry is stored, as result would dangle otherwise.
  if (g_cache.size() >= kMaxCached) g_cache.clear();
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_unique<RE2>(pattern, options);
  const RE2* result = re.get();
  if (!re->ok()) {
    ReportBadPattern(pattern, re->error().c_str());
    result = nullptr;
  }
  g_cache.emplace(pattern, std::move(re));
  return result;
}

Ranges FindMatches(const Utf8View& text, const std::string& pattern) {
  Ranges ranges;
  const RE2* re = Compiled(pattern);
  if (!re) return ranges;
  const re2::StringPiece input(text.bytes);
  size_t pos = 0;
  // The position grows with each round. An empty match at the very end moves it to size + 1, which
  // ends the loop.
  while (pos <= text.bytes.size()) {
    re2::StringPiece m;
    if (!re->Match(input, pos, text.bytes.size(), RE2::UNANCHORED, &m, 1)) break;
    const size_t b = static_cast<size_t>(m.data() - input.data());
    const size_t e = b + m.size();
    if (e > b) {
      // The end offset is the first byte of the next character, so its unit is the exclusive end
      // of the range.
      ranges.emplace_back(text.unitOfByte[b], text.unitOfByte[e]);
      pos = e;
    } else {
      // Step over one whole character after an empty match.
      pos = b + 1;
      while (pos < text.bytes.size() && (static_cast<unsigned char>(text.bytes[pos]) & 0xC0) == 0x80) ++pos;
    }
  }
  return ranges;
}

#else

// Changes only A to Z, for example 65 to 97; other letters compare exactly.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

Ranges FindMatches(std::u16string_view text, std::u16string_view pattern, const std::string& utf8Pattern) {
  Ranges ranges;
  bool fold = false;
  // The prefix is removed before the syntax check, which would refuse its parentheses and question
  // mark.
  if (pattern.substr(0, 4) == u"(?i)") {
    fold = true;
    pattern.remove_prefix(4);
  }
  for (char16_t c : pattern) {
    if (std::u16string_view(u"\\^$.|?*+()[]{}").find(c) != std::u16string_view::npos) {
      ReportBadPattern(utf8Pattern, "expression syntax needs the regular-expression library");
      return ranges;
    }
  }
  // A pattern of "(?i)" alone is empty by now. Without this return the search would match zero
  // units and never advance.
  if (pattern.empty()) return ranges;
  for (size_t i = 0; i + pattern.size() <= text.size();) {
    size_t k = 0;
    while (k < pattern.size() && (fold ? FoldAscii(text[i + k]) == FoldAscii(pattern[k]) : text[i + k] == pattern[k])) ++k;
    if (k == pattern.size()) {
      ranges.emplace_back(i, i + k);
      // Going on behind the match keeps ranges apart: "aa" in "aaa" gives only [0, 2).
      i += k;
    } else {
      ++i;
    }
  }
  return ranges;
}

#endif

}  // namespace

bool RegReplace(std::u16string& text, std::u16string_view pattern, char16_t replacement) {
  const std::string utf8Pattern = ToUtf8(pattern).bytes;
  // Held through the search, not just the cache lookup, because another thread could otherwise
  // clear the cache while its compiled pattern is in use.
  std::lock_guard<std::mutex> hold(g_lock);
#if defined(YB_HAVE_RE2)
  const Ranges ranges = FindMatches(ToUtf8(text), utf8Pattern);
#else
  const Ranges ranges = FindMatches(text, pattern, utf8Pattern);
#endif
  return Overwrite(text, ranges, replacement);
}

bool RegReplaceHasRegex() {
#if defined(YB_HAVE_RE2)
  return true;
#else
  return false;
#endif
}

void RegReplaceClearCache() {
  std::lock_guard<std::mutex> hold(g_lock);
#if defined(YB_HAVE_RE2)
  g_cache.clear();
#endif
  // Bad patterns can be logged again after this, and the count towards the limit of 256 starts
  // anew.
  g_reported.clear();
}

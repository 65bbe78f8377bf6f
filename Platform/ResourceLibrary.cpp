/*
 * Parses a text table of numbered strings into a map and copies entries out with a size limit.
 * LoadFile reads the bytes and hands them to LoadText, which fills the map and notes bad lines;
 * the LoadString methods then search it through Find. Loading again replaces the previous table.
 */
#include "Platform/ResourceLibrary.h"

#include <fstream>
#include <iterator>

#include "Platform/PlatformPath.h"
#include "Platform/TextConvert.h"
#include "Platform/TextEscape.h"

namespace yb {

namespace {
// Length of the longest prefix of at most `limit` bytes that ends on a
// UTF-8 character boundary.
size_t Utf8Prefix(const std::string& s, size_t limit) {
  if (s.size() <= limit) return s.size();
  // n is the index of the first byte left out; while that is a continuation byte the cut is inside
  // a character. "aé" is 61 C3 A9, so a limit of 2 steps back to 1.
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}
}  // namespace

std::string ResourceLibrary::Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Without this a backslash followed by n in the text would read back as a newline.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

void ResourceLibrary::Clear() {
  m_entries.clear();
  m_errors.clear();
  m_path.clear();
  m_loaded = false;
}

bool ResourceLibrary::LoadFile(const std::string& systemPath) {
  Clear();
  std::ifstream f(ToNativePath(systemPath), std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) return false;
  LoadText(data);
  m_path = systemPath;
  return true;
}

void ResourceLibrary::LoadText(std::string_view text) {
  m_entries.clear();
  m_errors.clear();
  // Set even when lines are rejected; bad lines show only in Errors().
  m_loaded = true;
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    std::string_view idText = line.substr(0, tab);
    // Five digits are enough for 65535. A longer id has already failed here, so it does not matter
    // if the sum below wraps.
    bool ok = tab != std::string_view::npos && !idText.empty() && idText.size() <= 5;
    uint32_t id = 0;
    for (char c : idText) {
      if (c < '0' || c > '9') {
        ok = false;
        break;
      }
      id = id * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!ok || id > 65535) {
      m_errors.push_back("line " + std::to_string(lineNo) + ": not an entry \"<id><TAB><text>\"");
      continue;
    }
    if (m_entries.count(id)) {
      m_errors.push_back("line " + std::to_string(lineNo) + ": id " + std::to_string(id) + " repeated");
      continue;
    }
    m_entries.emplace(id, UnescapeText(line.substr(tab + 1)));
  }
}

const std::string* ResourceLibrary::Find(uint32_t id) const {
  auto it = m_entries.find(id);
  return it == m_entries.end() ? nullptr : &it->second;
}

int ResourceLibrary::LoadStringW(uint32_t id, char16_t* buffer, int size) const {
  if (!buffer || size < 1) return 0;
  const std::string* s = Find(id);
  if (!s || s->empty()) {
    buffer[0] = 0;
    return 0;
  }
  std::u16string w = Utf8ToUtf16(*s);
  size_t n = w.size();
  size_t limit = static_cast<size_t>(size) - 1;
  if (n > limit) {
    n = limit;
    // A high surrogate last has lost its partner: "a" plus U+1F600 is three units, and with size 3
    // the limit of 2 would end on D83D, so only "a" is copied.
    if (n > 0 && w[n - 1] >= 0xD800 && w[n - 1] <= 0xDBFF) --n;  // keep pairs whole
  }
  for (size_t i = 0; i < n; ++i) buffer[i] = w[i];
  buffer[n] = 0;
  return static_cast<int>(n);
}

int ResourceLibrary::LoadStringA(uint32_t id, char* buffer, int size) const {
  if (!buffer || size < 1) return 0;
  const std::string* s = Find(id);
  if (!s || s->empty()) {
    buffer[0] = 0;
    return 0;
  }
  size_t n = Utf8Prefix(*s, static_cast<size_t>(size) - 1);
  for (size_t i = 0; i < n; ++i) buffer[i] = (*s)[i];
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace yb

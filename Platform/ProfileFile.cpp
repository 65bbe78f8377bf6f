/*
 * Reads and edits INI files without keeping state between calls. For reading, ReadProfile parses
 * the whole file into sections of key and value entries, FindSection and FindKey pick the first
 * match, and CopyOut or CopyList writes the answer into the caller's buffer. Writing does not use
 * that parsed form: it edits the raw lines, so comments and the order of lines survive, and
 * replaces the file through a temporary one.
 */
#include "Platform/ProfileFile.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/PlatformPath.h"

namespace yb {

namespace {
struct Entry {
  std::string key;
  std::string value;
};
struct Section {
  std::string name;
  std::vector<Entry> entries;
};

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The file's lines without their line ends ("\n" or "\r\n").
std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

bool ReadProfile(const char* fileName, std::vector<Section>& out) {
  out.clear();
  if (!fileName) return false;
  std::ifstream f(ToNativePath(fileName), std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
  Section* current = nullptr;
  for (std::string line : SplitLines(data)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // For "[abc]" close is 4, so 3 characters from index 1 are taken; without a ']' the rest of
      // the line is the name.
      std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      out.push_back(Section{name, {}});
      // push_back may move the sections, so the pointer is taken afresh after each one; entries
      // added later do not move them.
      current = &out.back();
      continue;
    }
    if (!current) continue;  // keys before any section belong to none
    size_t eq = line.find('=');
    Entry e;
    if (eq == std::string::npos) {
      // A line without '=' is a key with an empty value. GetPrivateProfileString then answers ""
      // and not the default, while GetPrivateProfileInt answers the default.
      e.key = line;
    } else {
      e.key = Trim(line.substr(0, eq));
      e.value = Trim(line.substr(eq + 1));
      // The length test keeps a lone quote from counting as both ends. Blanks inside the quotes
      // stay, as the trimming came before.
      if (e.value.size() >= 2 && (e.value.front() == '"' || e.value.front() == '\'') &&
          e.value.back() == e.value.front())
        e.value = e.value.substr(1, e.value.size() - 2);
    }
    current->entries.push_back(std::move(e));
  }
  return true;
}

const Section* FindSection(const std::vector<Section>& s, const char* name) {
  for (const Section& sec : s)
    if (EqualNoCase(sec.name, name)) return &sec;
  return nullptr;
}

const Entry* FindKey(const Section& sec, const char* key) {
  for (const Entry& e : sec.entries)
    if (EqualNoCase(e.key, key)) return &e;
  return nullptr;
}

unsigned CopyOut(const std::string& text, char* buffer, unsigned size) {
  if (!buffer || size == 0) return 0;
  size_t n = text.size();
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<unsigned>(n);
}

unsigned CopyList(const std::vector<std::string>& names, char* buffer, unsigned size) {
  if (!buffer || size == 0) return 0;
  // A single byte holds just the terminator, and size - 2 below would wrap.
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  unsigned used = 0;
  for (const std::string& n : names) {
    // The last byte is kept for the list's own terminator. With size 8 and names "ab" and "cdefg",
    // used is 3 and 3 + 5 + 1 exceeds 7, so "cde" is copied, bytes 6 and 7 become 0 and the result
    // is 6.
    if (used + n.size() + 1 > size - 1) {
      // Cut: what fits of this name, then the double terminator. When the
      // names before it filled the buffer to its last byte, nothing of it fits.
      const unsigned room = used < size - 2 ? size - 2 - used : 0;
      std::memcpy(buffer + used, n.data(), room);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    std::memcpy(buffer + used, n.data(), n.size());
    used += static_cast<unsigned>(n.size());
    buffer[used++] = 0;
  }
  buffer[used] = 0;
  return used;
}
}  // namespace

unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* fileName) {
  std::vector<Section> secs;
  bool have = ReadProfile(fileName, secs);
  // A failed read leaves secs empty, so the list comes out empty and defaultValue plays no part in
  // either listing.
  if (!section) {
    std::vector<std::string> names;
    for (const Section& s : secs) names.push_back(s.name);
    return CopyList(names, buffer, size);
  }
  const Section* sec = have ? FindSection(secs, section) : nullptr;
  if (!key) {
    std::vector<std::string> names;
    if (sec)
      for (const Entry& e : sec->entries) names.push_back(e.key);
    return CopyList(names, buffer, size);
  }
  const Entry* e = sec ? FindKey(*sec, key) : nullptr;
  // A key that is present answers even when its value is empty; the default is for absent keys.
  if (e) return CopyOut(e->value, buffer, size);
  std::string def = defaultValue ? defaultValue : "";
  while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.pop_back();
  return CopyOut(def, buffer, size);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (!section || !key) return defaultValue;
  std::vector<Section> secs;
  if (!ReadProfile(fileName, secs)) return defaultValue;
  const Section* sec = FindSection(secs, section);
  const Entry* e = sec ? FindKey(*sec, key) : nullptr;
  if (!e || e->value.empty()) return defaultValue;
  const std::string& v = e->value;
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) neg = v[i++] == '-';
  long long value = 0;
  if (i + 1 < v.size() && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
    i += 2;
    for (; i < v.size() && std::isxdigit(static_cast<unsigned char>(v[i])); ++i) {
      int d = std::isdigit(static_cast<unsigned char>(v[i])) ? v[i] - '0' : (std::tolower(v[i]) - 'a' + 10);
      // Masking after each digit keeps the low 32 bits, so a long number wraps instead of
      // overflowing value.
      value = (value * 16 + d) & 0xFFFFFFFFLL;
    }
  } else {
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
      value = (value * 10 + (v[i] - '0')) & 0xFFFFFFFFLL;
  }
  uint32_t u = static_cast<uint32_t>(value);
  // Negation is done unsigned, where wrapping is defined: "-5" gives 0xFFFFFFFB, which is -5 as
  // int. In the same way "4294967295" comes out as -1.
  if (neg) u = 0u - u;
  return static_cast<int>(u);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (!section || !key || !value || !fileName || !*section || !*key) return false;
  auto bad = [](const char* t, const char* refused) { return std::strpbrk(t, refused) != nullptr; };
  // These characters would change how the file is split into lines, headers and keys when it is
  // read back.
  if (bad(section, "\r\n[]") || bad(key, "\r\n[]=") || bad(value, "\r\n")) return false;
  const std::string path = ToNativePath(fileName);
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> lines =
      SplitLines(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  f.close();
  const std::string entry = std::string(key) + "=" + value;
  // The first section of the name, then its first line of the key.
  size_t sec = lines.size(), insertAt = lines.size();
  // sec equal to lines.size() means not found yet. Once it is found, the next header of whatever
  // name ends the section and sets insertAt.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string t = Trim(lines[i]);
    if (t.empty() || t[0] != '[') continue;
    if (sec != lines.size()) {
      insertAt = i;
      break;
    }
    const size_t close = t.find(']');
    if (EqualNoCase(Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), section)) sec = i;
  }
  bool done = false;
  if (sec != lines.size()) {
    for (size_t i = sec + 1; i < insertAt && !done; ++i) {
      const std::string t = Trim(lines[i]);
      if (t.empty() || t[0] == ';') continue;
      if (EqualNoCase(Trim(t.substr(0, t.find('='))), key)) {
        lines[i] = entry;
        done = true;
      }
    }
    if (!done) {
      // After the section's last non-blank line.
      size_t at = insertAt;
      while (at > sec + 1 && Trim(lines[at - 1]).empty()) --at;
      // For "[A]", "x=1", "", "[B]" insertAt is 3 and at moves back to 2, so the new key joins x
      // and the blank line still precedes "[B]".
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  } else {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
  }
  // The new text goes to a temporary file beside the old one, and the rename puts it in place only
  // once complete; a failure before that leaves the old file untouched.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Each line gets CRLF, whatever line end it was read with.
    for (const std::string& l : lines) out << l << "\r\n";
    if (!out.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

std::string GetProfileValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& fileName) {
  std::vector<Section> secs;
  if (ReadProfile(fileName.c_str(), secs)) {
    const Section* sec = FindSection(secs, section.c_str());
    const Entry* e = sec ? FindKey(*sec, key.c_str()) : nullptr;
    if (e) return e->value;
  }
  // Unlike GetPrivateProfileString this returns the default as given, with its trailing blanks.
  return defaultValue;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName) {
  return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), fileName.c_str());
}

}  // namespace yb

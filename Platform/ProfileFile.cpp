#include "Platform/ProfileFile.h"

#include <cctype>
#include <cstdio>
#include <cstdint>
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

bool ReadProfile(const char* fileName, std::vector<Section>& out) {
  out.clear();
  if (!fileName) return false;
  std::ifstream f(ToNativePath(fileName), std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos <= data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      out.push_back(Section{name, {}});
      current = &out.back();
      continue;
    }
    if (!current) continue;  // keys before any section belong to none
    size_t eq = line.find('=');
    Entry e;
    if (eq == std::string::npos) {
      e.key = line;
    } else {
      e.key = Trim(line.substr(0, eq));
      e.value = Trim(line.substr(eq + 1));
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
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  unsigned used = 0;
  for (const std::string& n : names) {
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
      value = (value * 16 + d) & 0xFFFFFFFFLL;
    }
  } else {
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
      value = (value * 10 + (v[i] - '0')) & 0xFFFFFFFFLL;
  }
  uint32_t u = static_cast<uint32_t>(value);
  if (neg) u = 0u - u;
  return static_cast<int>(u);
}

std::string GetProfileValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& fileName) {
  std::vector<Section> secs;
  if (ReadProfile(fileName.c_str(), secs)) {
    const Section* sec = FindSection(secs, section.c_str());
    const Entry* e = sec ? FindKey(*sec, key.c_str()) : nullptr;
    if (e) return e->value;
  }
  return defaultValue;
}

namespace {

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName) {
  std::vector<std::string> lines;
  const std::string path = ToNativePath(fileName);
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(in);
  }
  const std::string entry = key + "=" + value;
  size_t at = lines.size();
  bool inSection = false, done = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string t = Trimmed(lines[i]);
    if (!t.empty() && t.front() == '[') {
      if (inSection) {
        at = i;
        break;
      }
      inSection = t.back() == ']' && SameName(Trimmed(t.substr(1, t.size() - 2)), section);
      if (inSection) at = i + 1;
      continue;
    }
    if (!inSection || t.empty() || t.front() == ';') continue;
    const size_t eq = t.find('=');
    if (eq != std::string::npos && SameName(Trimmed(t.substr(0, eq)), key)) {
      lines[i] = entry;
      done = true;
    } else {
      at = i + 1;
    }
  }
  if (!done) {
    if (at == lines.size() && !inSection) {
      lines.push_back("[" + section + "]");
      at = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
  }
  const std::string temp = path + ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  bool ok = true;
  for (const std::string& l : lines) ok = std::fputs((l + "\n").c_str(), out) >= 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace yb

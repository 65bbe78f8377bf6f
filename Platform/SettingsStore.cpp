/*
 * Holds the values of one key in memory and mirrors them to that key's text file. Open and Create
 * both close whatever was open before, then fill the map from disk; Open allows queries alone,
 * while Create also makes the folders and the file and permits changes. The setters and
 * DeleteValue touch the map and mark it dirty, and Flush later writes the whole map out. Queries
 * are answered from the map, so a change made to the file by others shows up after reopening. The
 * root folder is shared by the whole process under a lock, whereas a store object has no lock of
 * its own.
 */
#include "Platform/SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Platform/ResourceLibrary.h"
#include "Platform/TextEscape.h"

namespace yb {

namespace {
std::mutex g_rootLock;
std::string g_root;

// Looked up in order of preference. A relative XDG_CONFIG_HOME is passed over in favour of HOME,
// and with neither usable the folder is relative to the working directory.
std::string DefaultRoot() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/yardball";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/yardball";
  return "./.config/yardball";
}

// Creates every prefix that ends at a slash, parents first: "/a/b" yields "", "/a" and "/a/b", and
// the empty one is skipped. EEXIST counts as success, so repeating the call on an existing path
// works.
bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  std::string cur;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    cur = path.substr(0, next);
    if (!cur.empty() && ::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
    pos = next + 1;
  }
  return true;
}

// Load splits a line at its first '=' and ends it at the line break, so a name holding either
// would come back as something else. Text values need no such check because Flush escapes them.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '=' || c == '\n' || c == '\r') return false;
  return true;
}
}  // namespace

void SettingsStore::SetSettingsRoot(const std::string& folder) {
  std::lock_guard<std::mutex> lk(g_rootLock);
  g_root = folder;
}

std::string SettingsStore::GetSettingsRoot() {
  std::lock_guard<std::mutex> lk(g_rootLock);
  // An empty root means the default, which is worked out from the environment on each call and not
  // stored.
  return g_root.empty() ? DefaultRoot() : g_root;
}

std::string SettingsStore::FileForKey(const std::string& keyPath) {
  std::string rel;
  size_t pos = 0;
  if (keyPath.empty()) return "";
  // The <= gives a trailing separator one more round: "A\" yields the parts "A" and "", and the
  // empty part refuses the whole path.
  while (pos <= keyPath.size()) {
    size_t next = keyPath.find_first_of("\\/", pos);
    if (next == std::string::npos) next = keyPath.size();
    std::string part = keyPath.substr(pos, next - pos);
    if (part.empty() || part == "." || part == "..") return "";
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // be taken for control characters.
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20) return "";
    rel += (rel.empty() ? "" : "/") + part;
    pos = next + 1;
  }
  return GetSettingsRoot() + "/" + rel + ".reg";
}

SettingsStore::~SettingsStore() { Close(); }

// The map is emptied before the file is tried, so a failed load leaves no values from an earlier
// key.
bool SettingsStore::Load(const std::string& file) {
  m_values.clear();
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    // A line without '=' or with an empty name is dropped, which matches what ValidName lets in.
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = line.substr(0, eq);
    std::string rest = line.substr(eq + 1);
    Value v;
    if (rest.compare(0, 3, "sz:") == 0) {
      v.type = SettingType::String;
      v.text = UnescapeText(rest.substr(3));
    } else if (rest.compare(0, 6, "dword:") == 0) {
      std::string digits = rest.substr(6);
      // The largest value, 4294967295, has ten digits. Ten digits cannot overflow the 64-bit sum,
      // so the range test after the loop is reliable.
      if (digits.empty() || digits.size() > 10) continue;
      unsigned long long n = 0;
      bool ok = true;
      for (char c : digits) {
        if (c < '0' || c > '9') { ok = false; break; }
        n = n * 10 + static_cast<unsigned>(c - '0');
      }
      if (!ok || n > 0xFFFFFFFFULL) continue;
      v.type = SettingType::Dword;
      v.number = static_cast<uint32_t>(n);
    } else {
      continue;
    }
    // emplace does not replace an entry, so the first of several lines with the same name wins.
    m_values.emplace(name, std::move(v));
  }
  return true;
}

bool SettingsStore::Open(const std::string& keyPath) {
  Close();
  std::string file = FileForKey(keyPath);
  if (file.empty() || !Load(file)) return false;
  m_file = file;
  m_open = true;
  m_writable = false;
  return true;
}

// A file that exists but cannot be read makes this fail; starting with an empty map instead would
// let the next Flush wipe its values.
bool SettingsStore::Create(const std::string& keyPath) {
  Close();
  std::string file = FileForKey(keyPath);
  if (file.empty()) return false;
  size_t slash = file.rfind('/');
  if (!MakeDirs(file.substr(0, slash))) return false;
  struct stat st{};
  if (::stat(file.c_str(), &st) == 0) {
    if (!Load(file)) return false;
  } else {
    m_values.clear();
    // Append mode creates the file without cutting existing content, so the key can be opened
    // later even if no value is ever set.
    std::ofstream touch(file, std::ios::binary | std::ios::app);
    if (!touch) return false;
  }
  m_file = file;
  m_open = true;
  m_writable = true;
  m_dirty = false;
  return true;
}

// On failure m_dirty stays set and the old file stays in place, so the call can be repeated.
bool SettingsStore::Flush() {
  if (!m_open || !m_writable) return false;
  if (!m_dirty) return true;
  // The temporary file sits beside the target, so the rename stays within one folder and replaces
  // the old file in a single step.
  std::string tmp = m_file + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    for (const auto& [name, v] : m_values) {
      if (v.type == SettingType::String)
        f << name << "=sz:" << ResourceLibrary::Escape(v.text) << "\n";
      else if (v.type == SettingType::Dword)
        f << name << "=dword:" << v.number << "\n";
    }
    // Brings out write errors such as a full disk before the old file is replaced.
    if (!f.flush()) return false;
  }
  if (std::rename(tmp.c_str(), m_file.c_str()) != 0) return false;
  m_dirty = false;
  return true;
}

// State is dropped even when the final write fails. A caller that wants to retry must call Flush
// first and check its result.
bool SettingsStore::Close() {
  bool ok = true;
  if (m_open && m_writable) ok = Flush();
  m_open = false;
  m_writable = false;
  m_dirty = false;
  m_values.clear();
  m_file.clear();
  return ok;
}

bool SettingsStore::QueryString(const std::string& name, std::string& out) const {
  auto it = m_values.find(name);
  if (!m_open || it == m_values.end() || it->second.type != SettingType::String) return false;
  out = it->second.text;
  return true;
}

bool SettingsStore::QueryDword(const std::string& name, uint32_t& out) const {
  auto it = m_values.find(name);
  if (!m_open || it == m_values.end() || it->second.type != SettingType::Dword) return false;
  out = it->second.number;
  return true;
}

SettingType SettingsStore::QueryType(const std::string& name) const {
  auto it = m_values.find(name);
  return (!m_open || it == m_values.end()) ? SettingType::None : it->second.type;
}

bool SettingsStore::QueryValueSize(const std::string& name, SettingType& type, uint32_t& size) const {
  auto it = m_values.find(name);
  if (!m_open || it == m_values.end()) return false;
  type = it->second.type;
  // "abc" reports 4 bytes and an empty string 1, as the terminator is counted.
  size = type == SettingType::Dword ? 4u : static_cast<uint32_t>(it->second.text.size() + 1);
  return true;
}

bool SettingsStore::SetString(const std::string& name, const std::string& value) {
  if (!m_open || !m_writable || !ValidName(name)) return false;
  // Creates the entry or reuses the existing one, so setting a name can also change its type.
  Value& v = m_values[name];
  v.type = SettingType::String;
  v.text = value;
  m_dirty = true;
  return true;
}

bool SettingsStore::SetDword(const std::string& name, uint32_t value) {
  if (!m_open || !m_writable || !ValidName(name)) return false;
  Value& v = m_values[name];
  v.type = SettingType::Dword;
  v.text.clear();
  v.number = value;
  m_dirty = true;
  return true;
}

bool SettingsStore::DeleteValue(const std::string& name) {
  if (!m_open || !m_writable) return false;
  if (m_values.erase(name) == 0) return false;
  m_dirty = true;
  return true;
}

}  // namespace yb

/*
 * Serves data reads from packs held in memory or from the file system, and reads and writes the
 * pack format. Loading reads the whole file and parses it into a fresh Pack before taking g_lock,
 * so a refused file leaves the shared list as it was. A data read walks that list front to back
 * and falls through to the disk when no pack has the name. Writer, parser and lookup all pass
 * names through BrelPackNormalName; a change to it must suit all three.
 */
#include "Engine/app/BrelPack.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>

#include "Engine/app/BrelOutput.h"
#include "Platform/ByteOrder.h"
#include "Platform/PlatformPath.h"

namespace {
struct Pack {
  std::string name;  // normal form of the pack's path
  std::map<std::string, std::string> files;
};

// Guards both g_loadFromPack and g_packs; neither is touched without it.
std::mutex g_lock;
bool g_loadFromPack = false;
std::vector<std::shared_ptr<Pack>> g_packs;  // highest precedence first

// The whole of a regular file at a native path: 0, or the reason it could
// not be opened or read. Opened without blocking and checked on its
// descriptor: a folder, a device or a pipe is refused, never waited on.
int ReadOpened(const std::string& native, std::string& out) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st{};
  // EINVAL for something other than a regular file also makes ReadWhole stop there, since only
  // ENOENT and ENOTDIR lead on to the case-blind search.
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (error == 0) {
    // One read of the size the file has; a file that grows meanwhile is
    // read to its end all the same.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    // For a 100-byte file the buffer holds 101: a read returning 100 is short of what was asked
    // and ends the loop, while one returning 101 shows growth, so the buffer doubles to 202 and
    // reading goes on.
    size_t got = 0;
    for (;;) {
      if (got == out.size()) out.resize(out.size() * 2);
      const size_t want = out.size() - got;
      const ssize_t n = ::read(fd, out.data() + got, want);
      if (n < 0 && errno == EINTR) continue;
      // Kept at once, as the close below may change errno.
      if (n < 0) error = errno;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      // All the bytes the file had, and no more there (the buffer asked one
      // past them): no second call just to hear that it ends.
      if (got == static_cast<size_t>(st.st_size) && static_cast<size_t>(n) < want) break;
    }
    out.resize(error == 0 ? got : 0);
  }
  ::close(fd);
  return error;
}

bool ReadWhole(const std::string& path, std::string& out) {
  // The exact spelling first; the case-blind search of the folders only
  // when that names nothing.
  const std::string exact = yb::ToNativePath(path);
  const int error = ReadOpened(exact, out);
  if (error != ENOENT && error != ENOTDIR) return error == 0;
  const std::string native = yb::FindNativePath(path);
  return native != exact && ReadOpened(native, out) == 0;
}

// Fills pack.files as it goes, so on false the earlier entries may be in it already; the caller
// then drops the whole Pack.
bool ParsePack(const std::string& data, Pack& pack, std::string& why) {
  const size_t n = data.size();
  const char* p = data.data();
  if (n < 12 || data.compare(0, 4, "YBXP") != 0) {
    why = "not a pack";
    return false;
  }
  uint32_t version = yb::LoadLE<uint32_t>(p + 4);
  uint32_t count = yb::LoadLE<uint32_t>(p + 8);
  if (version != 1) {
    why = "unknown pack version " + std::to_string(version);
    return false;
  }
  size_t pos = 12;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t nameLen = 0;
    // The subtraction is unsigned, so the field itself must be known to fit before it is made.
    // With n = 20 and pos = 12, a name of up to 6 bytes passes.
    if (!yb::ReadFieldLE<uint16_t>(p, n, pos, nameLen) || nameLen > n - pos - 2) {
      why = "entry " + std::to_string(i) + " runs past the end";
      return false;
    }
    pos += 2;
    std::string name(p + pos, nameLen);
    pos += nameLen;
    uint32_t dataLen = 0;
    if (!yb::ReadFieldLE<uint32_t>(p, n, pos, dataLen) || dataLen > n - pos - 4) {
      why = "entry " + std::to_string(i) + " runs past the end";
      return false;
    }
    pos += 4;
    std::string key = BrelPackNormalName(name);
    // The check is on the normal form, so two names that differ only in ASCII case count as
    // repeated.
    if (!pack.files.emplace(key, std::string(p + pos, dataLen)).second) {
      why = "name repeated: " + key;
      return false;
    }
    pos += dataLen;
  }
  return true;
}
}  // namespace

// After ToNativePath, "./Data//A.XML" becomes "./data/a.xml" and then "data/a.xml". Bytes outside
// A to Z are kept, so UTF-8 sequences stay whole.
std::string BrelPackNormalName(const std::string& path) {
  std::string s = yb::ToNativePath(path);
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  while (out.compare(0, 2, "./") == 0) out.erase(0, 2);
  return out;
}

bool BrelReadDataFile(const char* path, std::string& out) {
  out.clear();
  if (!path) return false;
  {
    // The lock ends with this block, so a slow disk read does not hold up other threads.
    std::lock_guard<std::mutex> lk(g_lock);
    if (g_loadFromPack && !g_packs.empty()) {
      std::string key = BrelPackNormalName(path);
      for (const auto& pack : g_packs) {
        auto it = pack->files.find(key);
        if (it != pack->files.end()) {
          // Copied under the lock, as the pack may be unloaded once it is released.
          out = it->second;
          return true;
        }
      }
    }
  }
  return ReadWhole(path, out);
}

void BREL_SetLoadXmlFromPack(bool on) {
  std::lock_guard<std::mutex> lk(g_lock);
  g_loadFromPack = on;
}

bool BREL_IsLoadXmlFromPack() {
  std::lock_guard<std::mutex> lk(g_lock);
  return g_loadFromPack;
}

bool BREL_LoadXdbPack(const char* packName, bool replace) {
  if (!packName) return false;
  std::string data;
  if (!ReadWhole(packName, data)) return false;
  auto pack = std::make_shared<Pack>();
  pack->name = BrelPackNormalName(packName);
  std::string why;
  if (!ParsePack(data, *pack, why)) {
    BREL_Print(0, "Pack %s refused: %s\n", packName, why.c_str());
    return false;
  }
  std::lock_guard<std::mutex> lk(g_lock);
  // Names are unique in the list, so one erase is enough. The new copy does not inherit the old
  // place: with [a, b] loaded, loading b with replace gives [b, a].
  for (auto it = g_packs.begin(); it != g_packs.end(); ++it) {
    if ((*it)->name == pack->name) {
      g_packs.erase(it);
      break;
    }
  }
  if (replace)
    g_packs.insert(g_packs.begin(), pack);
  else
    g_packs.push_back(pack);
  return true;
}

void BREL_UnloadAllXdbPack() {
  std::lock_guard<std::mutex> lk(g_lock);
  g_packs.clear();
}

const char* BREL_GetPackExtension() { return ".xdb"; }

std::vector<std::string> BrelLoadedPacks() {
  std::lock_guard<std::mutex> lk(g_lock);
  std::vector<std::string> names;
  for (const auto& p : g_packs) names.push_back(p->name);
  return names;
}

// The whole image is built before the file is opened, so a name or content too long for its length
// field returns false with an existing file untouched. Names must differ in normal form, or
// ParsePack refuses the result.
bool BrelWritePack(const char* path, const std::vector<std::pair<std::string, std::string>>& files) {
  if (!path) return false;
  std::string out = "YBXP";
  char b[4];
  yb::StoreLE<uint32_t>(b, 1);
  out.append(b, 4);
  yb::StoreLE<uint32_t>(b, static_cast<uint32_t>(files.size()));
  out.append(b, 4);
  for (const auto& [name, data] : files) {
    std::string key = BrelPackNormalName(name);
    if (key.size() > 0xFFFF || data.size() > 0xFFFFFFFFu) return false;
    yb::StoreLE<uint16_t>(b, static_cast<uint16_t>(key.size()));
    out.append(b, 2);
    out += key;
    yb::StoreLE<uint32_t>(b, static_cast<uint32_t>(data.size()));
    out.append(b, 4);
    out += data;
  }
  std::ofstream f(yb::ToNativePath(path), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushed here so that a late write error reaches the return value instead of being lost in the
  // destructor.
  return static_cast<bool>(f.flush());
}

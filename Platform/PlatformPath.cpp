/*
 * Turns system-form paths into native ones and looks them up on disk. FindNativePath tries the
 * exact spelling first and walks the path folder by folder only when that fails, listing a folder
 * just for components whose spelling does not exist. PathExists does no such walk, so it is
 * case-sensitive where the file system is.
 */
#include "Platform/PlatformPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>

namespace yb {

std::string ToNativePath(const std::string& systemPath) {
  std::string out = systemPath;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

namespace {

bool Exists(const std::string& native) {
  struct stat st{};
  return ::stat(native.c_str(), &st) == 0;
}

// The entry of `folder` spelled like `name` but for ASCII case; empty when none.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
  if (!dir) return std::string();
  while (const dirent* e = ::readdir(dir.get()))
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
  return std::string();
}

}  // namespace

std::string FindNativePath(const std::string& systemPath) {
  const std::string native = ToNativePath(systemPath);
  if (native.empty() || Exists(native)) return native;
  std::string out = native[0] == '/' ? "/" : "";
  size_t pos = out.size();
  while (pos <= native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    const std::string part = native.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    const std::string folder = out.empty() ? std::string() : out;
    // With folder "Data" and part "3D" this is "Data/3D"; if the disk holds "3d" instead,
    // MatchEntry finds it and the walk goes on from "Data/3d".
    std::string next = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + part;
    if (part != "." && part != ".." && !Exists(next)) {
      const std::string found = MatchEntry(folder.empty() ? "." : folder, part);
      // One component without a match gives up the whole walk, so corrected and uncorrected parts
      // are not mixed.
      if (found.empty()) return native;
      next = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + found;
    }
    out = next;
  }
  return out;
}

bool PathExists(const std::string& systemPath) {
  struct stat st{};
  return ::stat(ToNativePath(systemPath).c_str(), &st) == 0;
}

}  // namespace yb

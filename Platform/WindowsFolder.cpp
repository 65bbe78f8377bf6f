/*
 * Picks the folder from the environment and trims trailing separators, though a lone "/" is kept;
 * GetWindowsDirectory copies that result into a caller's buffer.
 */
#include "Platform/WindowsFolder.h"

#include <cstdlib>
#include <cstring>

namespace yb {

std::string GetWindowsFolder() {
  std::string dir;
  const char* env = std::getenv("YB_WINDOWS_DIR");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (env && *env)
    dir = env;
  else if (xdg && *xdg == '/')
    dir = std::string(xdg) + "/yardball/windows";
  else if (home && *home)
    dir = std::string(home) + "/.local/share/yardball/windows";
  else
    dir = "./windows";
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

unsigned GetWindowsDirectory(char* buffer, unsigned size) {
  std::string dir = GetWindowsFolder();
  unsigned need = static_cast<unsigned>(dir.size() + 1);
  // For the folder "/w" need is 3: a size of 3 copies and returns 2, a size of 2 returns 3. A
  // result below size therefore means success.
  if (!buffer || size < need) return need;
  std::memcpy(buffer, dir.c_str(), need);
  return need - 1;
}

}  // namespace yb

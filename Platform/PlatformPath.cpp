#include "Platform/PlatformPath.h"

#include <sys/stat.h>

namespace yb {

std::string ToNativePath(const std::string& systemPath) {
  std::string out = systemPath;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool PathExists(const std::string& systemPath) {
  struct stat st{};
  return ::stat(ToNativePath(systemPath).c_str(), &st) == 0;
}

}  // namespace yb

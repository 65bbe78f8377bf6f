#include "Platform/TextFormat.h"

#include <cstdio>
#include <vector>

namespace yb {

bool FormatTextV(std::string& out, const char* format, va_list args) {
  out.clear();
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return false;
  if (n == 0) return true;
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  va_copy(copy, args);
  std::vsnprintf(buf.data(), buf.size(), format, copy);
  va_end(copy);
  out.assign(buf.data(), static_cast<size_t>(n));
  return true;
}

}  // namespace yb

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
  // Written in place: the string's own storage holds the terminator too.
  out.resize(static_cast<size_t>(n));
  va_copy(copy, args);
  std::vsnprintf(out.data(), static_cast<size_t>(n) + 1, format, copy);
  va_end(copy);
  return true;
}

}  // namespace yb

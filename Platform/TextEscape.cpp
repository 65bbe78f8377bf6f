/*
 * Undoes backslash escapes in one pass from left to right; replaced characters are not examined
 * again, so an escaped backslash followed by n stays a backslash and an n.
 */
#include "Platform/TextEscape.h"

namespace yb {

std::string UnescapeText(std::string_view text, std::string_view letters, std::string_view values) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const size_t k = letters.find(text[i + 1]);
      if (k != std::string_view::npos && k < values.size()) {
        out += values[k];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace yb

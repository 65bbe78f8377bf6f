#pragma once
// UTF-8 and UTF-16 conversion. Wide text of the system is UTF-16
// (char16_t); invalid input is replaced with U+FFFD, never dropped silently
// or read past its end.
#include <string>
#include <string_view>

namespace yb {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace yb

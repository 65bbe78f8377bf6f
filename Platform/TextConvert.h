#pragma once
// UTF-8 and UTF-16 conversion. Wide text of the system is UTF-16
// (char16_t); invalid input is replaced with U+FFFD, never dropped silently
// or read past its end.
#include <string>
#include <string_view>

namespace yb {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// The system's buffer forms, each with one process-wide result buffer that
// the next call of the same function overwrites (main thread only):
// WideToUtf8 (terminated UTF-16 text) returns its 1024-byte buffer; a text
// whose UTF-8 form needs more than 1023 bytes is cut at the last whole
// character that fits. Null input gives "".
const char* WideToUtf8(const char16_t* text);
// Utf8ToWide (terminated UTF-8 text) returns its 1024-unit buffer, or null
// when the input is null or its UTF-16 form needs more than 1023 units.
const char16_t* Utf8ToWide(const char* text);

constexpr size_t kUtf8BufferSize = 1024;
constexpr size_t kWideBufferSize = 1024;

}  // namespace yb

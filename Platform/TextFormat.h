#pragma once
// printf-style formatting into a string of any length.
#include <cstdarg>
#include <string>

namespace yb {

// Formats `format` with `args` (left usable: it is copied) into out. False,
// with out empty, when the format cannot be applied (an encoding error).
bool FormatTextV(std::string& out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

}  // namespace yb

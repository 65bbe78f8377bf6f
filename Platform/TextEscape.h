#pragma once
// Backslash escapes of the line-based text files (resource tables, settings,
// input scripts): one escape letter stands for one character.
#include <string>
#include <string_view>

namespace yb {

// Replaces each "\x" whose letter x stands at letters[i] with values[i]; any
// other backslash pair, and a backslash that ends the text, is kept as
// written. letters and values have the same length.
std::string UnescapeText(std::string_view text, std::string_view letters, std::string_view values);

// The escapes the settings and resource files use: "\n" newline, "\t" tab,
// "\r" carriage return, "\\" backslash.
inline std::string UnescapeText(std::string_view text) { return UnescapeText(text, "ntr\\", "\n\t\r\\"); }

}  // namespace yb

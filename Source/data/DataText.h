#pragma once
// Number and flag conversion of the data tables and the settings. Every
// table reads its numbers through these, never through the C library's
// locale-dependent conversions, so a value reads the same on every machine.
// Rules: leading blanks are skipped, then an optional sign; conversion
// stops at the first character that does not belong to the number; text
// with no number gives 0. Values beyond the target type saturate.
#include <cstdint>
#include <string>
#include <string_view>

namespace yb::data {

int32_t TextToInt(std::string_view text);
// A negative number gives 0.
uint32_t TextToUInt(std::string_view text);
// The same for text that ends at its terminator (a table's attribute), read
// without measuring it first; null reads as "".
int32_t TextToInt(const char* text);
uint32_t TextToUInt(const char* text);
float TextToFloat(std::string_view text);
double TextToDouble(std::string_view text);
// "true", "yes", "on" (any case) and any non-zero number are true.
bool TextToBool(std::string_view text);
// The table flag convention: a number, 0 false, any other value true.
inline bool TextToFlag(std::string_view text) { return TextToInt(text) != 0; }
inline bool TextToFlag(const char* text) { return TextToInt(text) != 0; }

// Strict forms: true only when the whole text (blanks around allowed) is one
// number of the target type; `out` is left alone otherwise.
bool ParseInt(std::string_view text, int32_t& out);
// No sign but '+': a negative number is no unsigned one.
bool ParseUInt(std::string_view text, uint32_t& out);
bool ParseFloat(std::string_view text, float& out);
// "true", "yes" or "1" and "false", "no" or "0", in any case.
bool ParseBool(std::string_view text, bool& out);

std::string UIntToText(uint32_t value);
std::string IntToText(int32_t value);
// Shortest of fixed and exponent forms with `precision` significant digits
// ("%g"-like), '.' as the decimal point whatever the locale.
std::string FloatToText(float value, int precision = 6);
std::string BoolToText(bool value);

// Replaces the first "%d" of a text taken from a string table with the
// number; "%%" becomes "%", any other '%' is kept as it is. A table text
// never reaches printf as a format.
std::string FormatNumberInto(std::string_view pattern, int value);

// Splits on one separator character; empty pieces are kept.
void SplitText(std::string_view text, char separator, std::string* first, std::string* rest);

}  // namespace yb::data

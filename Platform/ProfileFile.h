#pragma once
// INI files ("client.ini", "T_Setting.ini", "logo.ini") read with the
// private-profile semantics the system's texts rely on:
// - the file is read on every call (no caching), so an edited file is seen;
// - section and key names compare case-insensitively (ASCII); names and
//   values are trimmed of blanks; a value enclosed in one pair of matching
//   quotes ('...' or "...") loses them; lines starting with ';' are comments;
// - the first occurrence of a section and of a key in it answers;
// - a missing file, section or key gives the default (null default = "");
//   trailing blanks of the default are dropped;
// - the result is cut to size - 1 characters and terminated; the return
//   value is the number of characters copied (without the terminator);
// - a null section lists the section names, a null key the keys of the
//   section, each terminated and the list ended by a second terminator;
//   when the list does not fit, it is cut and the return value is size - 2.
// Texts are bytes (UTF-8 in our files); nothing is converted.
#include <string>

namespace yb {

unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* fileName);

// The integer of the key's value: optional blanks, optional sign, then
// decimal digits (or "0x" and hex digits); the digits stop at the first
// other character. A missing key or an empty value gives the default; a
// value without digits gives 0.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Convenience: the value as a string (no length limit), or the default.
std::string GetProfileValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& fileName);

// Writes key = value into the section: the first line of the key in the
// first such section is replaced, otherwise the key is added at the end of
// the section, or a new section at the end of the file. Other lines stay
// as written. Section and key names must not hold line breaks, '[', ']' or
// '='; values no line breaks. False when the names are refused or the file
// cannot be written; the old file then stays.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& fileName);

}  // namespace yb

#pragma once
// Text <-> value conversions, always in the "C" locale (decimal point '.',
// no grouping), whatever locale the process runs in.
//
// Reading: leading blanks are skipped and an optional sign is accepted; the
// number ends at the first character that cannot continue it; text that
// holds no number gives 0 (false, a zero vector). Integers out of range
// saturate; ToUInt of a negative number wraps modulo 2^32, as strtoul does.
// ToBool is true for "true", "yes" or "1" in any letter case (so "TRUE"),
// false otherwise. Vectors and colours are numbers separated by blanks or
// commas; missing components are 0.
//
// Writing: floats in the shortest "%g"-like form with the given number of
// significant digits (default 6); vectors as their components joined by one
// blank, so ToVec3(ToString(v)) gives v back to six digits; booleans as
// "true"/"false"; pointers as "0x" and hexadecimal digits. Width and fill
// pad on the left.
#include <cstdint>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec4.h"

class BrelStringConverter {
 public:
  static int32_t ToInt(std::string_view text);
  static uint32_t ToUInt(std::string_view text);
  static float ToFloat(std::string_view text);
  static bool ToBool(std::string_view text);
  static BrelVec3 ToVec3(std::string_view text);
  static BrelVec4 ToVec4(std::string_view text);
  // Four numbers 0 to 255 (r g b a; alpha 255 when missing) scaled to 0..1.
  static BrelColor ToColor(std::string_view text);

  static BrelString ToString(int32_t value, unsigned width = 0, char fill = ' ');
  static BrelString ToString(uint32_t value, unsigned width = 0, char fill = ' ');
  static BrelString ToString(int64_t value, unsigned width = 0, char fill = ' ');
  static BrelString ToString(uint64_t value, unsigned width = 0, char fill = ' ');
  static BrelString ToString(float value, unsigned precision = 6, unsigned width = 0, char fill = ' ');
  static BrelString ToString(double value, unsigned precision = 6, unsigned width = 0, char fill = ' ') {
    return ToString(static_cast<float>(value), precision, width, fill);
  }
  static BrelString ToString(bool value);
  static BrelString ToString(const BrelVec3& value, unsigned precision = 6, unsigned width = 0, char fill = ' ');
  // ToString's text of a vector (no width) written at `out` without a
  // string made; its length.
  static constexpr size_t kVec3TextRoom = 3 * 96 + 2;
  static size_t WriteText(char (&out)[kVec3TextRoom], const BrelVec3& value, unsigned precision = 6);
  static BrelString ToString(const BrelVec4& value, unsigned precision = 6, unsigned width = 0, char fill = ' ');
  static BrelString ToString(const void* pointer);
  // Keeps string literals and const char* from picking the pointer or bool
  // overloads by accident.
  static BrelString ToString(const char*) = delete;
};

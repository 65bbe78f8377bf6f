#pragma once
// Fills a string-table text that carries printf-style conversions. The text
// comes from a data file, so it never reaches printf: each conversion is
// matched against the next expected argument and substituted only when its
// kind fits (d/i/u for integers, f for reals, s for texts, with flags,
// width and precision); "%%" becomes "%". Any other conversion, or one
// beyond the arguments, stays in the text as written.
#include <cstdint>
#include <initializer_list>
#include <string>

struct SFormatArg {
  enum EKind { kInt, kReal, kText } kind;
  int64_t i = 0;
  double f = 0.0;
  const char16_t* s = nullptr;

  SFormatArg(int v) : kind(kInt), i(v) {}
  SFormatArg(unsigned v) : kind(kInt), i(v) {}
  SFormatArg(int64_t v) : kind(kInt), i(v) {}
  SFormatArg(double v) : kind(kReal), f(v) {}
  SFormatArg(const char16_t* v) : kind(kText), s(v) {}
  SFormatArg(const std::u16string& v) : kind(kText), s(v.c_str()) {}
};

std::u16string FormatLocalized(const std::u16string& format, std::initializer_list<SFormatArg> args);

// ASCII text widened to UTF-16.
std::u16string WidenAscii(const std::string& text);

#pragma once
// Text fields of the request senders: UTF-16 characters appended
// little-endian, with the length found the way the C strings they come as
// are measured (a null text is empty).
#include <cstddef>

#include "net/transport/NetMessage.h"

namespace yb {

inline size_t Length16(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// The first n characters of text, no terminator.
inline void AppendChars(CNetMessage& m, const char16_t* text, size_t n) {
  for (size_t i = 0; i < n; ++i) m.AppendLE<char16_t>(text[i]);
}

}  // namespace yb

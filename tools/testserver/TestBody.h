/*
 * Builds a message body by appending to one byte vector; the methods return the object, so a body
 * can be written as one chain.
 */
#pragma once
// The test server's message bodies: little-endian fields appended in order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ByteOrder.h"

class Body {
 public:
  template <typename T>
  Body& Put(T v) {
    uint8_t b[sizeof(T)];
    yb::StoreLE<T>(b, v);
    bytes.insert(bytes.end(), b, b + sizeof(T));
    return *this;
  }
  Body& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  Body& Narrow(const std::string& s, size_t width) {
    // One byte is kept for the closing zero: width 4 turns "abcd" into "abc" and a zero. width
    // must be at least 1.
    const size_t n = std::min(s.size(), width - 1);
    bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<long>(n));
    return Zeros(width - n);
  }
  // A 64-byte wide text area (at most 32 characters).
  Body& Text64(const std::u16string& s) {
    const size_t n = std::min<size_t>(s.size(), 32);
    for (size_t i = 0; i < n; ++i) Put<char16_t>(s[i]);
    // 32 characters fill the area with no closing zero.
    return Zeros(64 - 2 * n);
  }
  Body& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  std::vector<uint8_t> bytes;
};


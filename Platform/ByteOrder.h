#pragma once
// Little-endian field access for records that travel or are stored.
// Every fixed-offset read and write of the project goes through these, so
// the byte order is decided in one place and unaligned offsets are safe.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace yb {

template <typename T>
inline T LoadLE(const void* src) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char b[sizeof(T)];
  std::memcpy(b, src, sizeof(T));
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U u = LoadLE<U>(b);
    T v;
    std::memcpy(&v, &u, sizeof(T));
    return v;
  } else if constexpr (std::endian::native == std::endian::little) {
    // The bytes are already in order: one load (the hot paths of the match
    // state and the packets read here).
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
  } else {
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i));
    return static_cast<T>(u);
  }
}

template <typename T>
inline void StoreLE(void* dst, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char b[sizeof(T)];
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U u;
    std::memcpy(&u, &value, sizeof(T));
    StoreLE<U>(b, u);
  } else if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(b, &value, sizeof(T));
  } else {
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
  }
  std::memcpy(dst, b, sizeof(T));
}

// Bounded field access at an offset of a block of known size: false when the
// field does not lie wholly inside the block, and nothing is read or written.
template <typename T>
inline bool ReadFieldLE(const void* block, size_t blockSize, size_t offset, T& out) {
  if (offset > blockSize || blockSize - offset < sizeof(T)) return false;
  out = LoadLE<T>(static_cast<const unsigned char*>(block) + offset);
  return true;
}

template <typename T>
inline bool WriteFieldLE(void* block, size_t blockSize, size_t offset, T value) {
  if (offset > blockSize || blockSize - offset < sizeof(T)) return false;
  StoreLE<T>(static_cast<unsigned char*>(block) + offset, value);
  return true;
}

}  // namespace yb

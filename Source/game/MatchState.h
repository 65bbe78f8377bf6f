#pragma once
// The byte form of match state: every actor, task and world field saves
// itself through CStateWriter and comes back through CStateReader. The same
// bytes serve the rollback snapshot, the state hash and the desync dump, so
// whatever a frame can change must be written here or the hash misses it.
//
// Little-endian, floats by their bit pattern (so -0.0 and NaN payloads
// round-trip and hash exactly). The writer keeps its capacity between
// frames; the reader fails softly: after the first short read every further
// read gives zeros and Ok() is false.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/ByteOrder.h"

class CStateWriter {
 public:
  // The storage only grows: a writer cleared and refilled every frame (the
  // hash, the rollback snapshot) writes into memory it already has. The
  // cursor is a pair of pointers, so a value costs one bounds check.
  CStateWriter() = default;
  CStateWriter(const CStateWriter& o) { *this = o; }
  CStateWriter(CStateWriter&& o) noexcept { *this = std::move(o); }
  CStateWriter& operator=(const CStateWriter& o) {
    if (this != &o) {
      m_bytes.assign(o.m_bytes.data(), o.m_bytes.data() + o.Size());
      m_cur = m_bytes.data() + m_bytes.size();
      m_end = m_cur;
    }
    return *this;
  }
  CStateWriter& operator=(CStateWriter&& o) noexcept {
    if (this != &o) {
      const size_t size = o.Size();
      m_bytes = std::move(o.m_bytes);
      m_cur = m_bytes.data() + size;
      m_end = m_bytes.data() + m_bytes.size();
      o.m_bytes.clear();
      o.m_cur = o.m_end = nullptr;
    }
    return *this;
  }
  void Clear() { m_cur = m_bytes.data(); }
  void Reserve(size_t n) {
    if (n > m_bytes.size()) Resize(n);
  }
  const std::vector<uint8_t>& Bytes() const {
    if (m_bytes.size() != Size()) Resize(Size());  // a shrink: no allocation
    return m_bytes;
  }
  const uint8_t* Data() const { return m_bytes.data(); }
  size_t Size() const { return m_cur ? static_cast<size_t>(m_cur - m_bytes.data()) : 0; }

  void U8(uint8_t v) { *Grow(1) = v; }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(uint16_t v) { Put(v); }
  void U32(uint32_t v) { Put(v); }
  void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) { Put(v); }
  void F32(float v) { StoreF32(Grow(4), v); }
  void Vec3(const float v[3]) { F32s(v, 3); }
  // n floats in a row (one bounds check for all).
  void F32s(const float* v, size_t n) {
    uint8_t* p = Grow(4 * n);
    for (size_t i = 0; i < n; ++i) StoreF32(p + 4 * i, v[i]);
  }
  void Raw(const void* data, size_t n) {
    if (n != 0) std::memcpy(Grow(n), data, n);
  }
  // A length-prefixed block (u32 length, then the bytes).
  void Block(const void* data, size_t n) {
    uint8_t* p = Grow(4 + n);
    yb::StoreLE<uint32_t>(p, static_cast<uint32_t>(n));
    if (n != 0) std::memcpy(p + 4, data, n);
  }
  // Overwrites a u32 written before (a length filled in afterwards).
  void PatchU32(size_t at, uint32_t v) {
    if (at + 4 <= Size()) yb::StoreLE<uint32_t>(m_bytes.data() + at, v);
  }
  // Room for n more bytes at the end, for a record written in one go
  // (with the Store* helpers below); the pointer to them.
  uint8_t* Claim(size_t n) { return Grow(n); }
  static void StoreF32(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    yb::StoreLE<uint32_t>(p, bits);
  }

 private:
  uint8_t* Grow(size_t n) {
    if (static_cast<size_t>(m_end - m_cur) < n) Expand(n);
    uint8_t* p = m_cur;
    m_cur += n;
    return p;
  }
  void Expand(size_t more) {
    const size_t need = Size() + more;
    size_t cap = m_bytes.capacity() < 256 ? 256 : m_bytes.capacity();
    while (cap < need) cap *= 2;
    Resize(cap);
  }
  // Resizes the storage and keeps the written size (cut to the new size).
  void Resize(size_t n) const {
    const size_t size = Size() < n ? Size() : n;
    m_bytes.resize(n);
    m_cur = m_bytes.data() + size;
    m_end = m_bytes.data() + m_bytes.size();
  }
  template <typename T>
  void Put(T v) {
    yb::StoreLE<T>(Grow(sizeof(T)), v);
  }
  // Bytes() trims the vector to the written size; writing grows it again.
  mutable std::vector<uint8_t> m_bytes;
  mutable uint8_t* m_cur = nullptr;
  mutable uint8_t* m_end = nullptr;
};

class CStateReader {
 public:
  CStateReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit CStateReader(const std::vector<uint8_t>& bytes) : CStateReader(bytes.data(), bytes.size()) {}

  bool Ok() const { return m_ok; }
  bool AtEnd() const { return m_pos == m_size; }
  size_t Left() const { return m_size - m_pos; }
  size_t Pos() const { return m_pos; }

  uint8_t U8() { return Get<uint8_t>(); }
  bool Bool() { return U8() != 0; }
  uint16_t U16() { return Get<uint16_t>(); }
  uint32_t U32() { return Get<uint32_t>(); }
  int32_t I32() { return static_cast<int32_t>(Get<uint32_t>()); }
  uint64_t U64() { return Get<uint64_t>(); }
  float F32() {
    const uint32_t bits = Get<uint32_t>();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void Vec3(float v[3]) {
    v[0] = F32();
    v[1] = F32();
    v[2] = F32();
  }
  // The bytes of a Block; null (and not Ok) when it overruns.
  const uint8_t* Block(uint32_t& n) {
    n = U32();
    if (!m_ok || n > Left()) {
      Fail();
      n = 0;
      return nullptr;
    }
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  void Fail() {
    m_ok = false;
    m_pos = m_size;
  }

 private:
  template <typename T>
  T Get() {
    if (!m_ok || Left() < sizeof(T)) {
      Fail();
      return T{};
    }
    const T v = yb::LoadLE<T>(m_data + m_pos);
    m_pos += sizeof(T);
    return v;
  }
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

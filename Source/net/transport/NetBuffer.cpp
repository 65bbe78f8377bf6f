/*
 * Holds a contiguous block with a used size and a capacity. Append gets its room from Extend,
 * which calls Grow when the block is too small, and only then advances the size. Growth moves the
 * block, so pointers taken from Data or Extend before it are no longer valid.
 */
#include "net/transport/NetBuffer.h"

#include <new>

CNetBuffer::CNetBuffer(const CNetBuffer& other) {
  if (other.size_) Append(other.data_, other.size_);
}

CNetBuffer& CNetBuffer::operator=(const CNetBuffer& other) {
  if (this != &other) {
    size_ = 0;
    if (other.size_) Append(other.data_, other.size_);
  }
  return *this;
}

CNetBuffer::~CNetBuffer() { Release(); }

void CNetBuffer::Grow(uint64_t needed) {
  // With capacity 16 and 30 bytes needed, the new block has 30 + 32 = 62. Near 4 GiB the result is
  // capped, and only a need above the cap throws.
  uint64_t cap = needed + 2ull * capacity_;
  if (cap > UINT32_MAX) cap = UINT32_MAX;
  if (cap < needed) throw std::bad_alloc();
  uint8_t* block = new uint8_t[cap];
  if (size_) std::memcpy(block, data_, size_);
  delete[] data_;
  data_ = block;
  capacity_ = static_cast<uint32_t>(cap);
}

void CNetBuffer::Reserve(uint32_t n) {
  if (n > capacity_) Grow(n);
}

uint8_t* CNetBuffer::Extend(uint32_t n) {
  const uint64_t needed = uint64_t{size_} + n;
  if (needed > UINT32_MAX) throw std::bad_alloc();
  if (needed > capacity_) Grow(needed);
  return data_ + size_;
}

void CNetBuffer::Append(const void* bytes, uint32_t n) {
  if (n == 0) return;
  uint8_t* dst = Extend(n);
  std::memcpy(dst, bytes, n);
  size_ += n;
}

void CNetBuffer::Consume(uint32_t n) {
  if (n >= size_) {
    size_ = 0;
    return;
  }
  // Source and destination overlap whenever more remains than is dropped, hence memmove.
  std::memmove(data_, data_ + n, size_ - n);
  size_ -= n;
}

void CNetBuffer::Release() {
  delete[] data_;
  data_ = nullptr;
  capacity_ = 0;
  size_ = 0;
}

void CNetBuffer::GrowTo(uint32_t n) {
  if (n < size_) n = size_;
  if (n <= capacity_) return;
  uint8_t* block = new uint8_t[n];
  if (size_) std::memcpy(block, data_, size_);
  delete[] data_;
  data_ = block;
  capacity_ = n;
}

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
  if (borrowed_) {
    // A borrowing buffer becomes an owning copy before it can grow.
    const uint8_t* old = data_;
    const uint32_t n = size_;
    data_ = nullptr;
    capacity_ = 0;
    borrowed_ = false;
    const uint64_t cap = needed;
    if (cap > UINT32_MAX) throw std::bad_alloc();
    data_ = new uint8_t[cap];
    capacity_ = static_cast<uint32_t>(cap);
    if (n) std::memcpy(data_, old, n);
    return;
  }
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
  if (n > capacity_ || borrowed_) Grow(n);
}

uint8_t* CNetBuffer::Extend(uint32_t n) {
  const uint64_t needed = uint64_t{size_} + n;
  if (needed > UINT32_MAX) throw std::bad_alloc();
  if (needed > capacity_ || borrowed_) Grow(needed);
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
  if (borrowed_) {
    data_ += n;
    size_ -= n;
    capacity_ -= n;
    return;
  }
  std::memmove(data_, data_ + n, size_ - n);
  size_ -= n;
}

void CNetBuffer::Release() {
  if (!borrowed_) delete[] data_;
  data_ = nullptr;
  capacity_ = 0;
  size_ = 0;
  borrowed_ = false;
}

void CNetBuffer::Borrow(const uint8_t* bytes, uint32_t size) {
  Release();
  data_ = const_cast<uint8_t*>(bytes);
  size_ = size;
  capacity_ = size;
  borrowed_ = true;
}

void CNetBuffer::GrowTo(uint32_t n) {
  if (n < size_) n = size_;
  if (n <= capacity_ && !borrowed_) return;
  uint8_t* block = new uint8_t[n];
  if (size_) std::memcpy(block, data_, size_);
  if (!borrowed_) delete[] data_;
  data_ = block;
  capacity_ = n;
  borrowed_ = false;
}

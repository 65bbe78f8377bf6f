#pragma once
// CNetBuffer: the network library's growable byte buffer, under message
// bodies, the link queues, the packages being built and the receive areas.
// It only grows: a new block holds (size + n) + 2 x capacity bytes, so steady
// traffic stops allocating once the largest content has been seen.
#include <cstdint>
#include <cstring>

class CNetBuffer {
 public:
  CNetBuffer() = default;
  CNetBuffer(const CNetBuffer& other);
  CNetBuffer& operator=(const CNetBuffer& other);
  virtual ~CNetBuffer();

  // Appends n bytes, growing by the rule above. Throws std::bad_alloc when
  // the size would pass 4 GiB (or memory is exhausted).
  void Append(const void* bytes, uint32_t n);
  // Makes room for n more bytes at the end without changing the size and
  // returns where they go.
  uint8_t* Extend(uint32_t n);
  // Makes the capacity at least n (growing by the rule above), keeping the
  // content.
  void Reserve(uint32_t n);
  // Capacity becomes exactly n (never below the size), keeping the content.
  void GrowTo(uint32_t n);
  // Size becomes n (n must not exceed the capacity).
  void SetSize(uint32_t n) { size_ = n; }
  // Drops the first n bytes, moving the rest to the front.
  void Consume(uint32_t n);
  // Empties the buffer, keeping its block for reuse.
  void Clear() { size_ = 0; }
  // Frees the block: capacity 0 and size 0.
  void Release();

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint32_t Capacity() const { return capacity_; }
  bool Empty() const { return size_ == 0; }

 private:
  void Grow(uint64_t needed);

  uint32_t capacity_ = 0;
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

// A read position in a buffer, as the unpack operations take it.
struct CNetBufferCursor {
  uint32_t position = 0;
  CNetBuffer* buffer = nullptr;

  CNetBufferCursor() = default;
  explicit CNetBufferCursor(CNetBuffer& b) : position(0), buffer(&b) {}
  uint32_t Remaining() const { return buffer && buffer->Size() > position ? buffer->Size() - position : 0; }
  uint8_t* At() const { return buffer->Data() + position; }
  void Clear() {
    position = 0;
    buffer = nullptr;
  }
};

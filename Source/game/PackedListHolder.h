#pragma once
// Packed lists: a count byte followed by fixed-size elements without gaps.
// The special-action and item-use lists of a frame travel in this form (the
// 8-byte records of game/MatchInput.h), and
// the process keeps one global list (CPackedListHolder) to read them with.
// The count byte limits a list to 255 elements; an append beyond that is
// refused (it would wrap the count and lose the elements already there).
#include <cstddef>
#include <cstdint>

#include "common/Singleton.h"

class CPackedList {
 public:
  CPackedList() = default;
  virtual ~CPackedList() = default;

  // Binds the list to `buffer` of `capacity` bytes (count byte included);
  // unless `keep`, the count byte becomes 0. With `keep` the write position
  // still starts after the count byte: callers that keep a list read it,
  // they do not append to it. A buffer without room for the count byte
  // leaves the list unbound.
  void Init(uint8_t* buffer, int32_t elementSize, bool keep, size_t capacity);
  // Copies one element to the write position; the bytes used so far (count
  // byte included), or 0 with nothing changed when the list is unbound,
  // the element is missing, the buffer has no room for it or the list
  // already holds 255 elements.
  int32_t Append(const void* element);
  int32_t Count() const;
  bool Get(int32_t index, void* destination) const;
  // Bytes of a list of Count() elements, count byte included.
  int32_t UsedBytes() const { return 1 + Count() * m_nElementSize; }

 private:
  uint8_t* m_pBuffer = nullptr;
  uint8_t* m_pWrite = nullptr;
  uint8_t* m_pEnd = nullptr;
  int32_t m_nElementSize = 0;
};

class CPackedListHolder;
extern CPackedListHolder* g_pPackedListHolder;

class CPackedListHolder : public CPackedList, public CSingleton<CPackedListHolder> {
 public:
  CPackedListHolder();
  ~CPackedListHolder() override;
};

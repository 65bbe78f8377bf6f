#pragma once
// Packed lists: a count byte followed by fixed-size elements without gaps.
// The special-action and item-use lists of a frame travel in this form, and
// the process keeps one global list (CPackedListHolder) to read them with.
// The count byte limits a list to 255 elements; an append beyond that is
// refused (it would wrap the count and lose the elements already there).
#include <cstdint>

#include "common/Singleton.h"

class CPackedList {
 public:
  CPackedList() = default;
  virtual ~CPackedList() = default;

  // Binds the list to `buffer`; unless `keep`, the count byte becomes 0.
  // With `keep` the write position still starts after the count byte:
  // callers that keep a list read it, they do not append to it.
  void Init(uint8_t* buffer, int32_t elementSize, bool keep);
  // Copies one element to the write position; the bytes used so far (count
  // byte included), or 0 with nothing changed when the list is unbound,
  // the element is missing or the list already holds 255 elements.
  int32_t Append(const void* element);
  int32_t Count() const;
  bool Get(int32_t index, void* destination) const;
  // Bytes of a list of Count() elements, count byte included.
  int32_t UsedBytes() const { return 1 + Count() * m_nElementSize; }

 private:
  uint8_t* m_pBuffer = nullptr;
  uint8_t* m_pWrite = nullptr;
  int32_t m_nElementSize = 0;
};

// The 8-byte element of the special-action and item-use lists: player id,
// a second byte (the caller's value or the carried item's second field), two
// bytes left zero and the action or item id.
struct SActionRecord {
  static constexpr int32_t kWireSize = 8;
  uint8_t key = 0;
  uint8_t second = 0;
  int32_t id = 0;

  void Pack(uint8_t out[kWireSize]) const;
  void Unpack(const uint8_t in[kWireSize]);
  bool operator==(const SActionRecord&) const = default;
};

class CPackedListHolder;
extern CPackedListHolder* g_pPackedListHolder;

class CPackedListHolder : public CPackedList, public CSingleton<CPackedListHolder> {
 public:
  CPackedListHolder();
  ~CPackedListHolder() override;
};

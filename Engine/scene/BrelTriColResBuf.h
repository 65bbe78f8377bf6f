#pragma once
// A contact buffer of fixed capacity that queries fill from the start.
#include <cstddef>
#include <vector>

#include "Engine/scene/BrelTriColData.h"

class BrelTriColResBuf {
 public:
  explicit BrelTriColResBuf(int capacity = 8);
  ~BrelTriColResBuf();
  // The storage of `count` buffers of `capacity` made ahead: buffers made
  // in play (with item actors and obstacles) take theirs from it.
  static void Stock(size_t count, int capacity);
  BrelTriColResBuf(const BrelTriColResBuf&) = default;
  BrelTriColResBuf& operator=(const BrelTriColResBuf&) = default;
  int GetCapacity() const { return static_cast<int>(data_.size()); }
  int GetCount() const { return count_; }
  // The contact at index, or null outside 0..count-1.
  const BrelTriColData* GetData(int index) const;
  const BrelBoxColDataDbg* GetDebugData(int index) const;
  void Clear() { count_ = 0; }
  // Appends; false when full.
  bool Push(const BrelTriColData& d, const BrelBoxColDataDbg* dbg = nullptr);
  // The same with the names given apart (d's own are not read): a query
  // copies its object's names once, into the buffer.
  bool Push(const BrelTriColData& d, const BrelString& name, const BrelString& material,
            const BrelBoxColDataDbg* dbg);

 private:
  std::vector<BrelTriColData> data_;
  std::vector<BrelBoxColDataDbg> dbg_;
  int count_ = 0;
};

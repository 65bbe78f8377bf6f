#include "Engine/scene/BrelTriColResBuf.h"

BrelTriColResBuf::BrelTriColResBuf(int capacity)
    : data_(static_cast<size_t>(capacity > 0 ? capacity : 0)), dbg_(static_cast<size_t>(capacity > 0 ? capacity : 0)) {}

const BrelTriColData* BrelTriColResBuf::GetData(int index) const {
  return index >= 0 && index < count_ ? &data_[static_cast<size_t>(index)] : nullptr;
}

const BrelBoxColDataDbg* BrelTriColResBuf::GetDebugData(int index) const {
  return index >= 0 && index < count_ ? &dbg_[static_cast<size_t>(index)] : nullptr;
}

bool BrelTriColResBuf::Push(const BrelTriColData& d, const BrelBoxColDataDbg* dbg) {
  if (count_ >= static_cast<int>(data_.size())) return false;
  data_[static_cast<size_t>(count_)] = d;
  dbg_[static_cast<size_t>(count_)] = dbg ? *dbg : BrelBoxColDataDbg{};
  ++count_;
  return true;
}

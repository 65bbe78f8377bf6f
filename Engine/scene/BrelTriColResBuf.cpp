#include "Engine/scene/BrelTriColResBuf.h"

#include "Engine/scene/BrelRecycleBin.h"

// Buffers come and go with the objects a match makes while it runs: their
// storage is recycled.
void BrelTriColResBuf::Stock(size_t count, int capacity) {
  const size_t n = static_cast<size_t>(capacity > 0 ? capacity : 0);
  BrelRecycleBin<std::vector<BrelTriColData>>::Stock(count, n);
  BrelRecycleBin<std::vector<BrelBoxColDataDbg>>::Stock(count, n);
}

BrelTriColResBuf::BrelTriColResBuf(int capacity) {
  const size_t n = static_cast<size_t>(capacity > 0 ? capacity : 0);
  data_ = BrelRecycleBin<std::vector<BrelTriColData>>::Take(n);
  dbg_ = BrelRecycleBin<std::vector<BrelBoxColDataDbg>>::Take(n);
  data_.resize(n);
  dbg_.resize(n);
}

BrelTriColResBuf::~BrelTriColResBuf() {
  BrelRecycleBin<std::vector<BrelTriColData>>::Give(data_);
  BrelRecycleBin<std::vector<BrelBoxColDataDbg>>::Give(dbg_);
}

const BrelTriColData* BrelTriColResBuf::GetData(int index) const {
  return index >= 0 && index < count_ ? &data_[static_cast<size_t>(index)] : nullptr;
}

const BrelBoxColDataDbg* BrelTriColResBuf::GetDebugData(int index) const {
  return index >= 0 && index < count_ ? &dbg_[static_cast<size_t>(index)] : nullptr;
}

bool BrelTriColResBuf::Push(const BrelTriColData& d, const BrelBoxColDataDbg* dbg) {
  return Push(d, d.name, d.material, dbg);
}

bool BrelTriColResBuf::Push(const BrelTriColData& d, const BrelString& name, const BrelString& material,
                            const BrelBoxColDataDbg* dbg) {
  if (count_ >= static_cast<int>(data_.size())) return false;
  BrelTriColData& to = data_[static_cast<size_t>(count_)];
  to.point = d.point;
  to.normal = d.normal;
  to.depth = d.depth;
  to.t = d.t;
  to.triangle = d.triangle;
  to.layers = d.layers;
  // A slot mostly gets the same object's names again (the ground under a
  // body, frame after frame): they are only copied when they differ.
  if (to.name != name) to.name = name;
  if (to.material != material) to.material = material;
  dbg_[static_cast<size_t>(count_)] = dbg ? *dbg : BrelBoxColDataDbg{};
  ++count_;
  return true;
}

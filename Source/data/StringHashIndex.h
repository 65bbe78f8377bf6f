#pragma once
// A name-to-int table (the data manager's reference counts of item icon
// schemes and model groups): records in insertion order, found through 1024
// hash buckets with chains of record indices.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/scene/BrelString.h"
#include "data/GrowArray.h"

struct StringIntPair {
  BrelString name;
  int32_t value = 0;
};

class StringHashIndex {
 public:
  static constexpr int kBucketCount = 1024;

  StringHashIndex();
  // Sum over the characters (signed 8-bit) of (position + 119) x character.
  static int32_t Hash(std::string_view name);

  // Record index of the name, -1 when absent.
  int32_t Find(std::string_view name) const;
  // The value of the name's record, a new record with value 0 when absent.
  int32_t& Add(std::string_view name);
  // True when the name was present and is gone; later records move down.
  bool Remove(std::string_view name);
  void Clear();

  int32_t Count() const { return m_records.Count(); }
  const StringIntPair& At(int32_t index) const { return m_records[index]; }

 private:
  int32_t Bucket(std::string_view name) const { return Hash(name) & (kBucketCount - 1); }
  void Relink();

  std::vector<int32_t> m_buckets;  // first record index per bucket, -1 none
  std::vector<int32_t> m_chain;    // next record index in the chain, -1 none
  CGrowArray<StringIntPair> m_records{16};
};

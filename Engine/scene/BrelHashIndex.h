#pragma once
// A hash index over an array kept elsewhere: each bucket holds the array
// position of the first entry of its chain or -1, each index slot the
// position of the next entry of the same chain or -1. Keys are hashes the
// caller computes; equal keys are told apart by the caller comparing the
// entries.
//
// The bucket of a key is key & hashMask & lookupMask; lookupMask is 0 until
// the first Add allocates the tables (so First finds nothing in an empty
// index without touching memory). The index tables grow by the granularity
// when a position beyond their size is added.
#include <cstdint>
#include <string_view>
#include <vector>

class BrelHashIndex {
 public:
  static constexpr int DEFAULT_HASH_SIZE = 1024;
  static constexpr int DEFAULT_INDEX_SIZE = 1024;

  explicit BrelHashIndex(int hashSize = DEFAULT_HASH_SIZE, int indexSize = DEFAULT_INDEX_SIZE);
  // hashSize is rounded up to a power of two.
  void Init(int hashSize, int indexSize);

  void Add(int32_t key, int index);
  void Remove(int32_t key, int index);
  int First(int32_t key) const;
  int Next(int index) const;
  void Clear();  // empties the chains, keeps the tables
  void Free();   // releases the tables

  int GetHashSize() const { return hashSize_; }
  int GetIndexSize() const { return static_cast<int>(indexChain_.size()); }
  void SetGranularity(int g) { granularity_ = g > 0 ? g : 1; }

  // The hash the game's tables use: sum over the bytes of (position + 119)
  // times the byte taken as signed char, the first byte at position 0.
  static int32_t GenerateKey(std::string_view text);
  static int32_t GenerateKey(int32_t n) { return n; }

 private:
  void Allocate();
  void ResizeIndex(int newSize);

  int hashSize_ = DEFAULT_HASH_SIZE;
  int hashMask_ = DEFAULT_HASH_SIZE - 1;
  int lookupMask_ = 0;
  int initialIndexSize_ = DEFAULT_INDEX_SIZE;
  int granularity_ = 1024;
  std::vector<int> hash_;
  std::vector<int> indexChain_;
};

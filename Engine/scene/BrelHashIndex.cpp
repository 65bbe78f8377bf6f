/*
 * Keeps chains of array positions per hash bucket, using two integer tables and no copy of the
 * entries. Add allocates the tables on first use and puts the newest position at the head of its
 * chain; a search starts with First and follows Next until -1. Different keys can share a bucket,
 * so a position found is only a candidate.
 */
#include "Engine/scene/BrelHashIndex.h"

BrelHashIndex::BrelHashIndex(int hashSize, int indexSize) { Init(hashSize, indexSize); }

void BrelHashIndex::Init(int hashSize, int indexSize) {
  // A hashSize of 1000 gives 1024 buckets and mask 1023; the mask only works with a power of two.
  int h = 1;
  while (h < hashSize && h < (1 << 30)) h <<= 1;
  hashSize_ = h;
  hashMask_ = h - 1;
  initialIndexSize_ = indexSize > 0 ? indexSize : 1;
  hash_.clear();
  indexChain_.clear();
  lookupMask_ = 0;
}

void BrelHashIndex::Allocate() {
  hash_.assign(static_cast<size_t>(hashSize_), -1);
  indexChain_.assign(static_cast<size_t>(initialIndexSize_), -1);
  lookupMask_ = -1;
}

void BrelHashIndex::ResizeIndex(int newSize) {
  if (newSize <= static_cast<int>(indexChain_.size())) return;
  int size = newSize;
  // With granularity 1024, a newSize of 1025 leaves mod 1 and grows to 2048.
  const int mod = size % granularity_;
  if (mod) size += granularity_ - mod;
  indexChain_.resize(static_cast<size_t>(size), -1);
}

void BrelHashIndex::Add(int32_t key, int index) {
  if (index < 0) return;
  if (hash_.empty()) Allocate();
  if (index >= static_cast<int>(indexChain_.size())) ResizeIndex(index + 1);
  const int h = key & hashMask_;
  // Each position has a single link slot, so it must be removed before it is added again.
  indexChain_[static_cast<size_t>(index)] = hash_[static_cast<size_t>(h)];
  hash_[static_cast<size_t>(h)] = index;
}

// Needs the key given to Add: the link is cleared at the end even when the position was not found
// in this key's chain.
void BrelHashIndex::Remove(int32_t key, int index) {
  if (hash_.empty() || index < 0 || index >= static_cast<int>(indexChain_.size())) return;
  const size_t k = static_cast<size_t>(key & hashMask_);
  if (hash_[k] == index) {
    hash_[k] = indexChain_[static_cast<size_t>(index)];
  } else {
    for (int i = hash_[k]; i != -1; i = indexChain_[static_cast<size_t>(i)]) {
      if (indexChain_[static_cast<size_t>(i)] == index) {
        indexChain_[static_cast<size_t>(i)] = indexChain_[static_cast<size_t>(index)];
        break;
      }
    }
  }
  indexChain_[static_cast<size_t>(index)] = -1;
}

int BrelHashIndex::First(int32_t key) const {
  if (hash_.empty()) return -1;
  return hash_[static_cast<size_t>(key & hashMask_ & lookupMask_)];
}

int BrelHashIndex::Next(int index) const {
  if (index < 0 || index >= static_cast<int>(indexChain_.size())) return -1;
  return indexChain_[static_cast<size_t>(index)];
}

void BrelHashIndex::Clear() {
  for (int& h : hash_) h = -1;
  for (int& c : indexChain_) c = -1;
}

void BrelHashIndex::Free() {
  hash_.clear();
  hash_.shrink_to_fit();
  indexChain_.clear();
  indexChain_.shrink_to_fit();
  lookupMask_ = 0;
}

// "AB" gives 119 * 65 + 120 * 66 = 15655, which lands in bucket 295 of 1024; "BA" gives 15654.
// Bytes above 127 count as negative.
int32_t BrelHashIndex::GenerateKey(std::string_view text) {
  uint32_t sum = 0;  // unsigned arithmetic: wraps instead of overflowing
  for (size_t i = 0; i < text.size(); ++i)
    sum += static_cast<uint32_t>(static_cast<int32_t>(i) + 119) *
           static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
  return static_cast<int32_t>(sum);
}

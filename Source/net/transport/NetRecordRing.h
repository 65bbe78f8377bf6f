#pragma once
// A queue of records on a ring that only grows: steady traffic takes and
// puts records without allocating. Records are taken oldest first or newest
// first, as each socket manager's take order says; an optional limit drops
// new records once that many wait.
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class CNetRecordRing {
 public:
  explicit CNetRecordRing(size_t limit = 0) : limit_(limit) {}

  // False when the limit is reached (the record is dropped).
  bool Push(T record) {
    if (limit_ && count_ >= limit_) return false;
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = std::move(record);
    ++count_;
    return true;
  }
  bool TakeOldest(T& out) {
    if (!count_) return false;
    out = std::move(slots_[head_]);
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
  }
  bool TakeNewest(T& out) {
    if (!count_) return false;
    out = std::move(slots_[(head_ + count_ - 1) % slots_.size()]);
    --count_;
    return true;
  }
  template <typename Pred>
  void RemoveIf(Pred drop) {
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      T& r = slots_[(head_ + i) % slots_.size()];
      if (drop(r)) continue;
      if (kept != i) slots_[(head_ + kept) % slots_.size()] = std::move(r);
      ++kept;
    }
    count_ = kept;
  }
  size_t Count() const { return count_; }
  void Clear() {
    head_ = 0;
    count_ = 0;
  }

 private:
  void Grow() {
    std::vector<T> bigger(slots_.empty() ? 16 : slots_.size() * 2);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
  size_t limit_ = 0;
};

/*
 * Keeps byte records in arrival order and reuses both the boxes that hold them and the list nodes
 * that link them. Push copies the bytes into a free box at the tail. Front shows the oldest box
 * and Pop returns it to the free list, so bytes seen through Front must be used before a later
 * Push refills that box.
 */
#include "net/transport/DataQue.h"

#include <cstring>
#include <new>

DataBox::~DataBox() { delete[] data_; }

void DataBox::Assign(const void* bytes, uint32_t n) {
  if (capacity_ < n) {
    // Asking for 100 bytes with a capacity of 40 allocates 100 + 80 = 180.
    const uint64_t cap = uint64_t{n} + 2ull * capacity_;
    if (cap > UINT32_MAX) throw std::bad_alloc();
    delete[] data_;
    data_ = nullptr;
    length_ = 0;
    data_ = new uint8_t[cap];
    capacity_ = static_cast<uint32_t>(cap);
  }
  if (n) std::memcpy(data_, bytes, n);
  length_ = n;
}

DataQue::~DataQue() {
  for (auto it = all_.rbegin(); it != all_.rend(); ++it) delete *it;
}

DataBox* DataQue::AcquireBox() {
  if (!free_.empty()) {
    DataBox* b = free_.back();
    free_.pop_back();
    return b;
  }
  DataBox* b = new DataBox();
  all_.push_back(b);
  return b;
}

void DataQue::Recycle(DataBox* box) { free_.push_back(box); }

void DataQue::Push(const void* bytes, uint32_t n) {
  DataBox* b = AcquireBox();
  b->Assign(bytes, n);
  if (!spareNodes_.empty()) {
    // The spare node still holds an old pointer, so it is overwritten before the splice moves it
    // to the tail.
    spareNodes_.front() = b;
    queue_.splice(queue_.end(), spareNodes_, spareNodes_.begin());
  } else {
    queue_.push_back(b);
  }
}

const uint8_t* DataQue::Front(uint32_t& length) const {
  if (queue_.empty()) {
    length = 0;
    return nullptr;
  }
  length = queue_.front()->Length();
  return queue_.front()->Data();
}

void DataQue::Pop() {
  if (queue_.empty()) return;
  Recycle(queue_.front());
  spareNodes_.splice(spareNodes_.end(), queue_, queue_.begin());
}

void DataQue::Clear() {
  for (DataBox* b : queue_) Recycle(b);
  spareNodes_.splice(spareNodes_.end(), queue_);
}

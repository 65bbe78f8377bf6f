#pragma once
// DataBox and DataQue: a growable byte block and a first-in first-out queue
// of such blocks that recycles them, for the room channel's received records.
// Boxes only grow and the queue never frees a box before its own end, so
// steady traffic reaches a state without allocations.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class DataBox {
 public:
  DataBox() = default;
  DataBox(const DataBox&) = delete;
  DataBox& operator=(const DataBox&) = delete;
  virtual ~DataBox();

  // Replaces the content. A block too small is dropped (its content is not
  // kept) and a new one of n + 2 x capacity bytes takes its place.
  void Assign(const void* bytes, uint32_t n);

  const uint8_t* Data() const { return data_; }
  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

class DataQue {
 public:
  DataQue() = default;
  DataQue(const DataQue&) = delete;
  DataQue& operator=(const DataQue&) = delete;
  virtual ~DataQue();

  void Push(const void* bytes, uint32_t n);
  // The oldest entry, or null with length 0 when the queue is empty.
  const uint8_t* Front(uint32_t& length) const;
  void Pop();
  void Clear();
  size_t Count() const { return queue_.size(); }
  size_t BoxCount() const { return all_.size(); }

  DataBox* AcquireBox();
  void Recycle(DataBox* box);

 private:
  std::list<DataBox*> queue_;
  std::vector<DataBox*> all_;
  std::vector<DataBox*> free_;
  // List nodes are kept too, so a warm queue does not allocate them either.
  std::list<DataBox*> spareNodes_;
};

#pragma once
// The growable array that table records, name indexes and text splitting
// share: count, capacity and a growth step (16 unless set; 0 counts as 16).
// Growth goes to the next multiple of the step above the capacity, and the
// elements are copied over, so element types with strings copy them.
#include <cstdint>
#include <string>
#include <utility>

#include "Engine/scene/BrelString.h"

template <typename T>
class CGrowArray {
 public:
  static constexpr int32_t kDefaultGrowBy = 16;

  explicit CGrowArray(int32_t growBy = kDefaultGrowBy) : growBy(growBy) {}
  ~CGrowArray() { Free(); }
  CGrowArray(const CGrowArray& other) : growBy(other.growBy) { CopyFrom(other); }
  CGrowArray& operator=(const CGrowArray& other) {
    if (this != &other) {
      Free();
      growBy = other.growBy;
      CopyFrom(other);
    }
    return *this;
  }
  CGrowArray(CGrowArray&& other) noexcept
      : count(other.count), capacity(other.capacity), growBy(other.growBy), data(other.data) {
    other.count = other.capacity = 0;
    other.data = nullptr;
  }
  CGrowArray& operator=(CGrowArray&& other) noexcept {
    if (this != &other) {
      Free();
      count = other.count;
      capacity = other.capacity;
      growBy = other.growBy;
      data = other.data;
      other.count = other.capacity = 0;
      other.data = nullptr;
    }
    return *this;
  }

  int32_t Step() const { return growBy > 0 ? growBy : kDefaultGrowBy; }

  void Append(const T& value) {
    const int32_t step = Step();
    if (data == nullptr && capacity != step) Reallocate(step);
    if (count == capacity) Reallocate((capacity + step) / step * step);
    data[count] = value;
    ++count;
  }

  // Destroys the elements, frees the block; count and capacity become 0.
  void Free() {
    delete[] data;
    data = nullptr;
    count = 0;
    capacity = 0;
  }

  int32_t Count() const { return count; }
  bool Empty() const { return count == 0; }
  T& operator[](int32_t i) { return data[i]; }
  const T& operator[](int32_t i) const { return data[i]; }
  T* begin() { return data; }
  T* end() { return data + count; }
  const T* begin() const { return data; }
  const T* end() const { return data + count; }

  int32_t count = 0;
  int32_t capacity = 0;
  int32_t growBy = kDefaultGrowBy;
  T* data = nullptr;

 private:
  void Reallocate(int32_t newCapacity) {
    T* block = new T[newCapacity];
    for (int32_t i = 0; i < count; ++i) block[i] = std::move(data[i]);
    delete[] data;
    data = block;
    capacity = newCapacity;
  }
  void CopyFrom(const CGrowArray& other) {
    if (other.count == 0) return;
    data = new T[other.capacity];
    capacity = other.capacity;
    for (int32_t i = 0; i < other.count; ++i) data[i] = other.data[i];
    count = other.count;
  }
};

using CTextArray = CGrowArray<BrelString>;

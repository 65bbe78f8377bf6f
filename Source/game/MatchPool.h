#pragma once
// Blocks for the objects a match makes and drops while it runs (tasks,
// actions): freed blocks wait in a list by size class and the next object
// of that class takes one, so a warm match allocates nothing. Classes
// derive from CMatchPooled; Reserve fills the lists when a world is built.
#include <cstddef>
#include <memory>
#include <utility>

namespace matchpool {
void* Take(std::size_t size);
void Give(void* p, std::size_t size) noexcept;
// At least `count` free blocks for objects of `size` bytes.
void Reserve(std::size_t size, std::size_t count);
// The blocks a match's tasks and actions take, made when a world is built.
void ReserveMatch();
}  // namespace matchpool

// A standard allocator over the same blocks, for the containers and
// shared shapes of objects a match makes and drops while it runs.
template <class T>
struct SMatchPoolAllocator {
  using value_type = T;
  SMatchPoolAllocator() = default;
  template <class U>
  SMatchPoolAllocator(const SMatchPoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(matchpool::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { matchpool::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SMatchPoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T, class... Args>
std::shared_ptr<T> MakeMatchShared(Args&&... args) {
  return std::allocate_shared<T>(SMatchPoolAllocator<T>(), std::forward<Args>(args)...);
}

class CMatchPooled {
 public:
  static void* operator new(std::size_t size) { return matchpool::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { matchpool::Give(p, size); }
};

#pragma once
// Blocks for the objects a match makes and drops while it runs (tasks,
// actions): freed blocks wait in a list by size class and the next object
// of that class takes one, so a warm match allocates nothing. Classes
// derive from CMatchPooled; Reserve fills the lists when a world is built.
#include <cstddef>

namespace matchpool {
void* Take(std::size_t size);
void Give(void* p, std::size_t size) noexcept;
// At least `count` free blocks for objects of `size` bytes.
void Reserve(std::size_t size, std::size_t count);
// The blocks a match's tasks and actions take, made when a world is built.
void ReserveMatch();
}  // namespace matchpool

class CMatchPooled {
 public:
  static void* operator new(std::size_t size) { return matchpool::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { matchpool::Give(p, size); }
};

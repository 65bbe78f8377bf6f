#pragma once
// Counts heap allocations by replacing the global operator new, so a
// benchmark can report the allocations of a path once it is warm. The
// replacements are definitions: include this header from exactly one file
// of a benchmark program (each bench/*.cpp is its own program).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<uint64_t> g_allocs{0};
inline uint64_t Count() { return g_allocs.load(); }
}  // namespace bench_alloc

// gcc pairs the inlined free with the operator new it sees at the call
// site and warns, though both ends of these replacements are malloc/free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  bench_alloc::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  bench_alloc::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

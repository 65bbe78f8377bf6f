#include "game/MatchPool.h"

#include <mutex>
#include <new>

namespace matchpool {
namespace {

constexpr std::size_t kGrain = 16;
// Blocks up to 8 KiB are kept (the item actors a match makes while it runs
// are the largest); larger ones use the heap directly.
constexpr std::size_t kClasses = 512;
// What a match keeps ready when its world is built: every class up to
// 1 KiB, enough for all players' and keepers' actions made anew at a
// kick-off and the tasks of a goal or a half-time; most actions are small,
// and every character holds several at once.
constexpr std::size_t kMatchClasses = 63;
constexpr std::size_t kSmallClasses = 16;  // up to 256 bytes
constexpr std::size_t kPerSmallClass = 96;
constexpr std::size_t kPerClass = 16;

struct SFreeBlock {
  SFreeBlock* next;
};
struct SPool {
  std::mutex lock;  // matches of several threads (tests) share it
  SFreeBlock* heads[kClasses] = {};
  std::size_t counts[kClasses] = {};
};
// Never destroyed: objects may die after static destruction has begun, and
// the lists keep every block reachable.
SPool& Pool() {
  static SPool* pool = new SPool;
  return *pool;
}
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  SPool& pool = Pool();
  {
    std::lock_guard<std::mutex> g(pool.lock);
    if (SFreeBlock* b = pool.heads[c]) {
      pool.heads[c] = b->next;
      --pool.counts[c];
      return b;
    }
  }
  return ::operator new(c * kGrain);
}

void Give(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  SPool& pool = Pool();
  std::lock_guard<std::mutex> g(pool.lock);
  auto* b = static_cast<SFreeBlock*>(p);
  b->next = pool.heads[c];
  pool.heads[c] = b;
  ++pool.counts[c];
}

void Reserve(std::size_t size, std::size_t count) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c >= kClasses) return;
  SPool& pool = Pool();
  std::lock_guard<std::mutex> g(pool.lock);
  while (pool.counts[c] < count) {
    auto* b = static_cast<SFreeBlock*>(::operator new(c * kGrain));
    b->next = pool.heads[c];
    pool.heads[c] = b;
    ++pool.counts[c];
  }
}

void ReserveMatch() {
  for (std::size_t c = 1; c <= kMatchClasses; ++c) Reserve(c * kGrain, c <= kSmallClasses ? kPerSmallClass : kPerClass);
}

}  // namespace matchpool

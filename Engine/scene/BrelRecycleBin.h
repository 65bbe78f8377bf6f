#pragma once
// The storage of dropped containers (vectors, strings) kept for the next
// container of the same type: objects a match makes and drops while it runs
// (item actors, contact buffers) take their buffers from here, so a warm
// match allocates nothing for them. Only storage travels: a taken container
// is empty, with at least the capacity asked for.
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <class C>
class BrelRecycleBin {
 public:
  // Containers kept at most; a drop beyond them frees its storage.
  static constexpr std::size_t kKeep = 256;

  static C Take(std::size_t capacity) {
    Bin& bin = Get();
    {
      std::lock_guard<std::mutex> g(bin.lock);
      for (std::size_t i = bin.kept.size(); i-- > 0;) {
        if (bin.kept[i].capacity() < capacity) continue;
        C c = std::move(bin.kept[i]);
        bin.kept[i] = std::move(bin.kept.back());
        bin.kept.pop_back();
        return c;
      }
    }
    C c;
    c.reserve(capacity);
    return c;
  }

  // At least `count` containers of `capacity` kept, made now: the first
  // objects made in play find theirs here too.
  static void Stock(std::size_t count, std::size_t capacity) {
    Bin& bin = Get();
    std::lock_guard<std::mutex> g(bin.lock);
    std::size_t have = 0;
    for (const C& c : bin.kept) have += c.capacity() >= capacity ? 1 : 0;
    for (; have < count && bin.kept.size() < kKeep; ++have) {
      C c;
      c.reserve(capacity);
      bin.kept.push_back(std::move(c));
    }
  }

  static void Give(C& c) noexcept {
    if (c.capacity() <= C().capacity()) return;  // no storage of its own
    c.clear();
    Bin& bin = Get();
    std::lock_guard<std::mutex> g(bin.lock);
    if (bin.kept.size() < kKeep) bin.kept.push_back(std::move(c));
  }

 private:
  struct Bin {
    Bin() { kept.reserve(kKeep); }
    std::mutex lock;  // matches of several threads (tests) share it
    std::vector<C> kept;
  };
  // Never destroyed: containers may be dropped after static destruction has
  // begun.
  static Bin& Get() {
    static Bin* bin = new Bin;
    return *bin;
  }
};

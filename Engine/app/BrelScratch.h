#pragma once
// Working lists a pass of the engine needs for itself (snapshots of the
// task and listener lists, the frame's input), reused from frame to frame
// so that a frame allocates nothing once warm. Passes may nest (a task
// that runs a game frame, a listener that dispatches an event), so each
// nesting depth has a list of its own. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class BrelScratchPool {
 public:
  // One list for the life of a pass: empty at the start, emptied at the
  // end (dropping what it held) with its capacity kept.
  class Lease {
   public:
    explicit Lease(BrelScratchPool& pool) : m_pool(pool) {
      if (pool.m_depth == pool.m_lists.size()) pool.m_lists.push_back(std::make_unique<std::vector<T>>());
      m_list = pool.m_lists[pool.m_depth++].get();
      m_list->clear();
    }
    ~Lease() {
      m_list->clear();
      --m_pool.m_depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return *m_list; }
    std::vector<T>* operator->() { return m_list; }

   private:
    BrelScratchPool& m_pool;
    std::vector<T>* m_list;
  };

 private:
  std::vector<std::unique_ptr<std::vector<T>>> m_lists;
  size_t m_depth = 0;
};

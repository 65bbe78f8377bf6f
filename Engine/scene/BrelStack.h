#pragma once
// The engine's matrix stack. During a scene update the top is the world
// matrix of the node whose children are being updated, so a node's world
// matrix is its local matrix times GetCurrent() on entry to its Update.
// Main thread only; one stack per element type.
#include <vector>

#include "Engine/scene/BrelMat4.h"

template <typename T>
class BrelStack {
 public:
  static const T& GetCurrent() {
    auto& s = Storage();
    return s.empty() ? Base() : s.back();
  }
  static void Push(const T& value) { Storage().push_back(value); }
  // Pushes value * current (the child's world from its local matrix).
  static void PushMultiply(const T& local) { Push(T(local * GetCurrent())); }
  static void Pop() {
    auto& s = Storage();
    if (!s.empty()) s.pop_back();
  }
  static size_t Depth() { return Storage().size(); }
  static void Clear() { Storage().clear(); }

 private:
  static std::vector<T>& Storage() {
    // Deeper than any scene's hierarchy: a frame's traversal never grows it.
    static std::vector<T> s = [] {
      std::vector<T> v;
      v.reserve(64);
      return v;
    }();
    return s;
  }
  static const T& Base() {
    static const T identity{};
    return identity;
  }
};

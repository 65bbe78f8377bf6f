#pragma once
// The number of key bindings an input map holds over all its commands.
#include <cstddef>

#include "net/lockstep/InputMap.h"

inline size_t BindingCount(const CInputMap& map) {
  size_t n = 0;
  for (const auto& [command, list] : map.Bindings()) n += list.size();
  return n;
}

#pragma once
// dynamic_cast with its answer kept per dynamic type. The presentation asks
// of every actor on every frame what it is, and each dynamic_cast walks the
// class hierarchy comparing type names, a third of a presented match frame.
// The answer never changes for a type: a complete object's layout is fixed
// by its type, so the offset found for the first object of a type holds for
// every other (a type compare, then the same pointer dynamic_cast gives).
#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class To, class From>
To* CachedCast(From* p) {
  if (p == nullptr) return nullptr;
  struct SMemo {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  // Four slots probed from the type's own: two types whose slots meet
  // would otherwise evict each other on every call, each then paying the
  // full cast again.
  constexpr unsigned kSlots = 32, kProbe = 4;
  static thread_local SMemo memo[kSlots];
  const std::type_info& type = typeid(*p);
  const unsigned home = static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 59);
  SMemo* slot = nullptr;
  for (unsigned i = 0; i < kProbe; ++i) {
    SMemo& m = memo[(home + i) % kSlots];
    if (m.type == &type) {
      slot = &m;
      break;
    }
    if (m.type == nullptr) {
      slot = &m;
      break;
    }
  }
  if (slot == nullptr) slot = &memo[home];
  SMemo& m = *slot;
  if (m.type != &type) {
    To* to = dynamic_cast<To*>(p);
    m.type = &type;
    m.is = to != nullptr;
    m.offset = m.is ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(to) -
                                                  reinterpret_cast<std::uintptr_t>(p))
                    : 0;
    return to;
  }
  if (!m.is) return nullptr;
  return reinterpret_cast<To*>(reinterpret_cast<std::uintptr_t>(p) + static_cast<std::uintptr_t>(m.offset));
}

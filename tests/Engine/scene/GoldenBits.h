#pragma once
// Digests of float bits for the golden tests: the simulation must give the
// same bits in every build, so a digest produced once by a gcc build is
// checked by every other (clang included). YB_PRINT_GOLDENS=1 prints them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Engine/scene/BrelMath.h"

inline constexpr uint64_t kFnvStart = 1469598103934665603ull;

inline uint64_t Fnv(uint64_t h, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    h ^= (v >> (8 * i)) & 0xFFu;
    h *= 1099511628211ull;
  }
  return h;
}

inline uint64_t FnvFloat(uint64_t h, float f) { return Fnv(h, BrelMath::Bits(f)); }

inline bool PrintGoldens() { return std::getenv("YB_PRINT_GOLDENS") != nullptr; }

inline void CheckGolden(const char* what, uint64_t got, uint64_t golden) {
  if (PrintGoldens()) std::printf("%s 0x%016llXull\n", what, static_cast<unsigned long long>(got));
  EXPECT_EQ(got, golden) << what;
}

#pragma once
// The match's synchronised random generator as the map loader sees it. The
// generator itself lives with the lockstep code; loading a map only draws
// from it, in a fixed order that every client of the match repeats.
#include <cstdint>

class IMatchRandom {
 public:
  virtual ~IMatchRandom() = default;
  // One draw: 0 to 32767.
  virtual int32_t Rand() = 0;
  // One draw as a float in [0, 1): the integer form times 2^-15.
  virtual float RandFloat() = 0;
};

#pragma once
// Commands for the real field players of a match world (run to the ball,
// move, stop, keep running, tackle the holder, shoot near the other goal)
// from a generator of its own; with items on it also uses specials,
// ultimates and carried items. The tests, the benchmarks and matchsim
// --actors drive their matches with it.
#include <cstdint>

#include "game/MatchInput.h"

class CMatchWorld;
class CPlayer;

class CActorInputGenerator {
 public:
  explicit CActorInputGenerator(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
  void Generate(const CMatchWorld& world, uint32_t frame, SMatchFrameInput& out);
  void SetItems(bool on) { m_items = on; }

 private:
  uint32_t Next();
  void GenerateItems(const CPlayer& player, uint8_t id, SSlotInput& in);
  uint32_t m_state;
  bool m_items = false;
};


/*
 * Advances one state per draw, so integer and float draws use up the sequence alike.
 */
#include "net/lockstep/MatchRandom.h"

uint32_t CMatchRandom::Step() {
  m_seed = m_seed * kMultiplier + kIncrement;  // unsigned: wraps modulo 2^32
  return (m_seed >> 16) & 0x7FFFu;
}

int32_t CMatchRandom::Rand() { return static_cast<int32_t>(Step()); }

float CMatchRandom::RandFloat() { return static_cast<float>(Step()) * kFloatScale; }

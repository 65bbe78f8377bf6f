#pragma once
// Generators for the map loader's tests: the match generator's own
// arithmetic with a seed, and a scripted one that hands out given draws.
#include <cstdint>
#include <deque>

#include "common/MatchRandom.h"

class SeededRandom : public IMatchRandom {
 public:
  explicit SeededRandom(uint32_t seed) : m_state(seed) {}
  int32_t Rand() override {
    ++m_draws;
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int32_t>((m_state >> 16) & 0x7fff);
  }
  float RandFloat() override { return static_cast<float>(Rand()) * (1.0f / 32768.0f); }
  int m_draws = 0;

 private:
  uint32_t m_state;
};

class ScriptedRandom : public IMatchRandom {
 public:
  std::deque<int32_t> values;
  int draws = 0;
  int32_t Rand() override {
    ++draws;
    if (values.empty()) return 0;
    const int32_t v = values.front();
    values.pop_front();
    return v;
  }
  float RandFloat() override { return static_cast<float>(Rand()) * (1.0f / 32768.0f); }
};

#pragma once
// The match's own pseudo-random generator. Every client of a match draws
// from it in the same order, so it must produce the same run everywhere:
// the step and the output bits are those of the classic C run-time rand()
// (state * 214013 + 2531011, bits 16..30), on a state of its own that no
// library generator shares. The server seeds it with the match set-up and
// start; the lockstep pacing saves and restores it around frames run ahead
// of their commands. Main thread only.
#include <cstdint>

#include "common/MatchRandom.h"

class CMatchRandom : public IMatchRandom {
 public:
  static constexpr uint32_t kMultiplier = 214013u;
  static constexpr uint32_t kIncrement = 2531011u;
  static constexpr float kFloatScale = 1.0f / 32768.0f;  // 2^-15, exact

  // 0 to 32767.
  int32_t Rand() override;
  // k / 32768 for the same k as Rand would give.
  float RandFloat() override;

  void SaveRandState() { m_backup = m_seed; }
  void RestoreRandState() { m_seed = m_backup; }

  uint32_t GetSeed() const { return m_seed; }
  void SetSeed(uint32_t seed) { m_seed = seed; }
  uint32_t GetBackup() const { return m_backup; }

 private:
  uint32_t Step();

  uint32_t m_seed = 0;
  uint32_t m_backup = 0;
};

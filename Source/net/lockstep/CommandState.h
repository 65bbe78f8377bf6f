#pragma once
// CCommandState: which command kinds the local player may produce now. A
// move engages the gate (state 1) and its release frees it; an action locks
// it (state 4) for fps x fps / 60 frames, during which every kind is refused.
// One instance is current at a time.
#include <cstdint>

class CCommandState;
extern CCommandState* g_pCommandState;

class CCommandState {
 public:
  enum : uint8_t { kFree = 0, kEngaged = 1, kLocked = 4 };

  CCommandState();
  virtual ~CCommandState();
  CCommandState(const CCommandState&) = delete;
  CCommandState& operator=(const CCommandState&) = delete;

  bool CanAccept(int32_t kind) const;
  void Apply(int32_t kind);
  // Once per game frame, before the delays are stepped.
  void Tick();
  void Reset() {
    m_byState = kFree;
    m_nLockCounter = 0;
  }

  // The frames of a lock: fps x fps / 60 with the game setting's fps.
  static int32_t LockFrames();

  uint8_t m_byState = kFree;
  int32_t m_nLockCounter = 0;
};

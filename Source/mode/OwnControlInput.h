#pragma once
// CInputLatch: the engine's input buffers sampled once a rendered frame and
// held until the own control reads them, so an input that goes down and up
// between two reads is still seen. Held edges are handed out as one pass of
// buffers, or two when a key or button changed twice (a press then its
// release, or a release then a new press); a further change of the same
// code cancels the pair, the state staying as it is now. Repeated downs of a
// held key count once.
#include <cstdint>

#include "net/lockstep/InputMap.h"

class CInputLatch {
 public:
  // One rendered frame's buffers.
  void Sample(const SInputBuffers& live);
  bool Sampled() const { return m_bSampled; }
  // 1, or 2 when some code changed twice since the last Clear.
  int Passes() const;
  // The buffers of pass 0 or 1 (valid until the next call).
  SInputBuffers Pass(int pass);
  void Clear();

 private:
  static constexpr uint32_t kMax = 256;
  struct SDevice {
    uint32_t size = 0;
    uint8_t state[kMax] = {};
    uint8_t first[kMax] = {};
    uint8_t second[kMax] = {};
    uint8_t passState[kMax] = {};
    uint8_t passTrigger[kMax] = {};
  };
  static void SampleDevice(SDevice& d, const SInputDevice& live);
  static SInputDevice PassOf(SDevice& d, int pass);

  SDevice m_mouse, m_keyboard, m_joystick;
  bool m_bSampled = false;
};

#pragma once
// CCommandDelay: two frame counters with which a game mode tells a tap from
// a long press. A restarted channel stays active for `length` steps and
// turns inactive on the next; only one channel advances per step, channel 0
// first. CCommandDelayB is the same counter kept as a separate type for the
// spacing of held-movement commands.
#include <cstdint>

class CCommandDelay {
 public:
  explicit CCommandDelay(int32_t length) : m_nLength(length) {}
  virtual ~CCommandDelay() = default;

  void Restart(int channel);
  bool IsActive(int channel) const;
  void Expire(int channel);
  // Once per game frame.
  void Step();

  int32_t Length() const { return m_nLength; }
  int32_t Counter(int channel) const { return channel == 0 ? m_nCounter0 : channel == 1 ? m_nCounter1 : 0; }

 private:
  int32_t m_nLength;
  int32_t m_nCounter0 = 0;
  int32_t m_nCounter1 = 0;
  uint8_t m_bActive0 = 0;
  uint8_t m_bActive1 = 0;
};

class CCommandDelayB : public CCommandDelay {
 public:
  using CCommandDelay::CCommandDelay;
};

#pragma once
// Steps at a fixed rate on a clock, however often the caller asks: the
// first step at once, then one each 1/rate seconds from the start; a lag
// longer than the cap is dropped rather than caught up.
#include <cstdint>

namespace yb {

class CRatePacer {
 public:
  explicit CRatePacer(int maxSteps) : m_maxSteps(maxSteps) {}

  // The steps due at `nowUs` (microseconds) for `rate` steps a second; a
  // rate of 0 or less stops the pacing (the next rate starts afresh) and
  // gives 0.
  int Due(int64_t nowUs, int rate) {
    if (rate <= 0) {
      m_rate = 0;
      return 0;
    }
    if (rate != m_rate) {
      m_rate = rate;
      m_startUs = nowUs;
      m_steps = 0;
    }
    const int64_t due = (nowUs - m_startUs) * rate / 1000000 + 1;
    int64_t steps = due - m_steps;
    if (steps > m_maxSteps) steps = m_maxSteps;
    m_steps = due;
    return static_cast<int>(steps < 0 ? 0 : steps);
  }
  int Rate() const { return m_rate; }

 private:
  int m_maxSteps;
  int m_rate = 0;
  int64_t m_startUs = 0;
  int64_t m_steps = 0;
};

}  // namespace yb

/*
 * Counts frames on two channels that share one length, armed by Restart and advanced by Step.
 */
#include "net/lockstep/CommandDelay.h"

void CCommandDelay::Restart(int channel) {
  if (channel == 0) {
    m_nCounter0 = 0;
    m_bActive0 = 1;
  } else if (channel == 1) {
    m_nCounter1 = 0;
    m_bActive1 = 1;
  }
}

bool CCommandDelay::IsActive(int channel) const {
  if (channel == 0) return m_bActive0 != 0;
  if (channel == 1) return m_bActive1 != 0;
  return false;
}

void CCommandDelay::Expire(int channel) {
  if (channel == 0) m_bActive0 = 0;
  if (channel == 1) m_bActive1 = 0;
}

void CCommandDelay::Step() {
  if (m_bActive0) {
    // With a length of 3 the tests see 0, 1 and 2, and the fourth step sees 3 and ends the
    // channel.
    const int32_t c = m_nCounter0++;
    if (c >= m_nLength) m_bActive0 = 0;
  } else if (m_bActive1) {
    const int32_t c = m_nCounter1++;
    if (c >= m_nLength) m_bActive1 = 0;
  }
}

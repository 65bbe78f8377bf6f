/*
 * Turns the count of newly received frames into zero or more confirmed frames per poll. SyncFrame
 * adapts the delay and window, then picks catch-up, a single frame or an unconfirmed one. Reset
 * applies the tuning values, so SetTuning comes before it.
 */
#include "net/lockstep/FramePacer.h"

void CFramePacer::SetTuning(uint32_t packFrames, uint32_t quickLevel, float delayRate) {
  m_packFrames = packFrames;
  m_quickLevel = quickLevel;
  m_delayRate = delayRate;
}

void CFramePacer::Reset() {
  m_delay = m_packFrames;
  m_window = (m_quickLevel + 2) * m_packFrames;
  m_pending = 0;
  m_idlePolls = 0;
}

uint32_t CFramePacer::CatchUpSteps(uint32_t excess, uint32_t p) {
  // With p = 3 the limits are 120, 60, 30 and 15, so an excess of 16 runs 3 frames.
  if (excess >= 40 * p) return excess;
  if (excess >= 20 * p) return 12;
  if (excess >= 10 * p) return 6;
  if (excess >= 5 * p) return 3;
  return 2;
}

void CFramePacer::RunConfirmedFrame() {
  --m_pending;
  m_host->OnFrameConfirm(true);
  m_host->DispatchFrameCommands();
  m_host->OnSceneUpdate();
}

void CFramePacer::SyncFrame() {
  m_host->OnSyncBegin();
  if (m_host->IsPeerToPeer()) {
    m_host->OnSceneUpdate();
  } else {
    const bool match = m_host->IsMatchRunning();
    const uint32_t n = m_host->CountReceivedFrames();
    m_mostNew = n;
    if (n == 0) {
      ++m_idlePolls;
    } else {
      // The delay grows at once to a longer gap but shrinks gradually: delay 10, 4 idle polls and
      // a rate of 0.7 give 8.2, cut to 8.
      if (m_delay > m_idlePolls) {
        // Single precision, truncated: every client computes the same delay.
        const float d = (1.0f - m_delayRate) * static_cast<float>(m_idlePolls) +
                        m_delayRate * static_cast<float>(m_delay);
        m_delay = static_cast<uint32_t>(d);
      } else {
        m_delay = m_idlePolls;
      }
      if (m_delay < m_packFrames) m_delay = m_packFrames;
      m_window = (m_quickLevel + 2) * m_delay;
      m_idlePolls = 0;
    }
    m_pending += n;
    if (m_pending > m_window + 1) {
      m_catchUp = CatchUpSteps(m_pending - m_window, m_packFrames);
      // The burst stops with one frame still pending, so the buffer is not emptied by catching up.
      for (uint32_t i = 0; i < m_catchUp && m_pending > 1; ++i) {
        // The backlog a match left behind is worked off at the normal rate:
        // what the match raised or lowered does not outlive it.
        if (match)
          m_host->RaiseFrameRate();
        else
          m_host->ResetFrameRate();
        RunConfirmedFrame();
      }
    } else if (m_pending >= 1) {
      if (match) {
        // With quick level 0 and a delay of 3, the rate drops at 1 pending frame if none arrived
        // and rises from 6.
        if (m_pending <= ((m_quickLevel + 1) * m_delay) / 2 && n == 0)
          m_host->LowerFrameRate();
        else if (m_pending >= (m_quickLevel + 2) * m_delay)
          m_host->RaiseFrameRate();
      } else {
        m_host->ResetFrameRate();
      }
      RunConfirmedFrame();
    } else {
      if (match) m_host->LowerFrameRate();
      m_host->OnFrameConfirm(false);
      m_host->OnSceneUpdate();
    }
  }
  m_host->OnSyncEnd();
  m_host->FlushRoomCommands();
  m_host->UpdateNetwork();
  if (m_host->IsMatchRunning()) m_host->MarkFrame();
}

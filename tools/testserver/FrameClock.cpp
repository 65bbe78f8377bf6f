/*
 * Compares the frames due since the start with those already given and hands out the shortfall,
 * and counts the markers in raw command runs.
 */
#include "FrameClock.h"

#include <algorithm>

void CFrameClock::Start(int64_t nowMs, int framesPerSecond) {
  m_startMs = nowMs;
  m_given = 0;
  m_rate = std::max(0, framesPerSecond);
}

int CFrameClock::TickFrames(int64_t nowMs, int memberFrames) {
  memberFrames = std::clamp(memberFrames, 0, kMostPerBundle);
  m_given += memberFrames;
  // Counting from the start rather than from the last tick keeps rounding from adding up: at 30 a
  // second, 50 ms gives 1 and 100 ms gives 3.
  const int64_t due = std::max<int64_t>(0, nowMs - m_startMs) * m_rate / 1000;
  if (due <= m_given) return 0;
  const int add = static_cast<int>(std::min<int64_t>(due - m_given, kMostPerBundle - memberFrames));
  m_given += add;
  return add;
}

int CountFrameMarkers(const uint8_t* commands, size_t size) {
  int markers = 0;
  for (size_t at = 0; at + 1 < size;) {
    const uint8_t length = commands[at + 1];
    if (length < 2 || at + length > size) break;
    if (commands[at] == 0) ++markers;
    at += length;
  }
  return markers;
}

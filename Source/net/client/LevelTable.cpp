/*
 * Maps experience to a level, and a level to its experience range, by position in the stored
 * thresholds.
 */
#include "net/client/LevelTable.h"

#include <cstddef>

void CLevelTable::Store(uint16_t count, const int32_t* thresholds) {
  if (count == 0 || !thresholds) {
    m_thresholds.clear();
    return;
  }
  m_thresholds.assign(thresholds, thresholds + count);
}

uint16_t CLevelTable::GetLevelByExp(int32_t exp) const {
  if (exp <= 0) return 1;
  uint16_t level = 0;
  while (level < m_thresholds.size() && m_thresholds[level] <= exp) ++level;
  return level;
}

void CLevelTable::GetExpRange(uint16_t level, int32_t& low, int32_t& high) const {
  if (level < 1) level = 1;
  const size_t n = m_thresholds.size();
  if (n == 0) {
    low = 0;
    high = kNoUpperBound;
    return;
  }
  // With thresholds 0, 100 and 300, level 2 gives 100 to 300, and level 3 gives 300 with no upper
  // bound.
  low = level - 1u < n ? m_thresholds[level - 1u] : m_thresholds[n - 1];
  high = level < n ? m_thresholds[level] : kNoUpperBound;
}

#pragma once
// The level table the server sends once after login: entry i is the
// experience at which level i + 1 begins, ascending as sent.
#include <cstdint>
#include <vector>

class CLevelTable {
 public:
  static constexpr int32_t kNoUpperBound = 0x7FFFFFFF;

  // Replaces the table (count 0 empties it).
  void Store(uint16_t count, const int32_t* thresholds);
  void Clear() { m_thresholds.clear(); }
  uint16_t Count() const { return static_cast<uint16_t>(m_thresholds.size()); }
  int32_t At(uint16_t i) const { return i < m_thresholds.size() ? m_thresholds[i] : 0; }

  // 1 for experience 0 or less, 0 for an empty table, else the number of
  // leading thresholds at or below the experience.
  uint16_t GetLevelByExp(int32_t exp) const;
  // The experience range [low, high) of a level (below 1 counts as 1).
  // A level past the table, or an empty table, gives the last threshold (0
  // when empty) and kNoUpperBound instead of reading outside the table.
  void GetExpRange(uint16_t level, int32_t& low, int32_t& high) const;

 private:
  std::vector<int32_t> m_thresholds;
};

#pragma once
// The rule code of each game type index of a room or match. The top four
// bits of a code are its rule category (1 to 6); match code also tests the
// bottom four bits. Indices 16 to 20 are the layouts with computer players.
// Header-only, so the map reader (which does not link the network client)
// reads the same one table.
#include <cstdint>

inline constexpr uint16_t kGameTypeCount = 22;

inline constexpr uint16_t GameRuleTable[kGameTypeCount] = {
    0x0000, 0x1001, 0x1002, 0x1003, 0x1004, 0x2002, 0x1005, 0x3002, 0x4001, 0x4002, 0x4003,
    0x5000, 0x5001, 0x5002, 0x5003, 0x6000, 0x6102, 0x6202, 0x6302, 0x6402, 0x6502, 0x6FFF,
};

// The first index whose code equals the given one, kGameTypeCount when none.
constexpr uint16_t FindGameTypeIndex(uint16_t code) {
  for (uint16_t i = 0; i < kGameTypeCount; ++i)
    if (GameRuleTable[i] == code) return i;
  return kGameTypeCount;
}

// The rule category of a code: its top four bits (6 is the co-op family).
constexpr uint32_t GameRuleCategory(uint32_t code) { return (code >> 12) & 0xF; }

// The code of a game type index; an index outside the table reads as rule 0.
constexpr uint16_t GameRuleCode(int32_t index) {
  return index >= 0 && index < kGameTypeCount ? GameRuleTable[index] : GameRuleTable[0];
}

#pragma once
// The rule code of each game type index of a room or match. The top four
// bits of a code are its rule category (1 to 6); match code also tests the
// bottom four bits. Indices 16 to 20 are the layouts with computer players.
#include <cstdint>

constexpr uint16_t kGameTypeCount = 22;

extern const uint16_t GameRuleTable[kGameTypeCount];

// The first index whose code equals the given one, kGameTypeCount when none.
uint16_t FindGameTypeIndex(uint16_t code);

#pragma once
// The test server's four match awards (attacker, assist, defender,
// player) from what each result row did in the match.
#include <array>
#include <cstdint>

namespace testserver_awards {

// A row's counts, in the order the result block keeps them.
enum Count { kGoals, kAssists, kPasses, kSteals, kPushes, kItems, kSpecials, kCountKinds };
using RowCounts = std::array<std::array<int16_t, kCountKinds>, 6>;

// Writes into the 352-byte result block every row's award values (offsets
// 274, 286, 298, 310) and the first and second winner rows (322 to 336).
// A row with id 0 is empty. outcomeOf: 0 won, 1 lost, 2 a draw.
void Write(uint8_t* result, const std::array<int32_t, 6>& rowIds, const RowCounts& rowCounts,
           const std::array<uint8_t, 6>& outcomeOf);

}  // namespace testserver_awards

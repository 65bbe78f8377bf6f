#include "TestServerAwards.h"

#include <algorithm>

#include "Platform/ByteOrder.h"

namespace testserver_awards {

// Each award is judged first by what it is for, then by what backs it:
//   attacker: goals, then special actions;
//   assist:   assists, then passes;
//   defender: balls won, then pushes;
//   player:   the three awards' values together, 50 more for a win that
//             row helped to.
// An award's value says that order: 100 for each of the first count and
// 10 for each of the second, at most 90, so no number of passes outweighs
// an assist, nor special actions a goal. The first and second places are
// the rows of the two highest values (a tie goes to the earlier row) among
// those that did what the award is for: a goal for the attacker's, an
// assist for the assist's, a ball won or a push for the defender's,
// anything for the player's. A best assist without an assist is no award:
// a place nobody earned names no row (-1), and the client shows "None"
// there. Values stop at the block's 16-bit limit.
void Write(uint8_t* result, const std::array<int32_t, 6>& rowIds, const RowCounts& rowCounts,
           const std::array<uint8_t, 6>& outcomeOf) {
  // Where the block keeps the award values (by award: attacker, assist,
  // defender, player) and the winner rows (first places then second
  // places, each in the order attacker, defender, assister, player).
  static constexpr size_t kValueAt[4] = {274, 286, 298, 310};
  static constexpr size_t kFirstAt[4] = {322, 326, 324, 328};
  std::array<std::array<int32_t, 6>, 4> value{};
  std::array<std::array<bool, 6>, 4> earned{};
  for (size_t row = 0; row < 6; ++row) {
    if (rowIds[row] == 0) continue;
    const auto& n = rowCounts[row];
    const auto judged = [](int32_t first, int32_t then) { return 100 * first + 10 * std::min<int32_t>(then, 9); };
    value[0][row] = judged(n[kGoals], n[kSpecials]);
    value[1][row] = judged(n[kAssists], n[kPasses]);
    value[2][row] = judged(n[kSteals], n[kPushes]);
    const int32_t all = value[0][row] + value[1][row] + value[2][row];
    value[3][row] = all + (all > 0 && outcomeOf[row] == 0 ? 50 : 0);
    earned[0][row] = n[kGoals] > 0;
    earned[1][row] = n[kAssists] > 0;
    earned[2][row] = n[kSteals] > 0 || n[kPushes] > 0;
    earned[3][row] = all > 0;
  }
  for (size_t a = 0; a < 4; ++a) {
    int first = -1, second = -1;
    for (int row = 0; row < 6; ++row) {
      const size_t r = static_cast<size_t>(row);
      const int32_t v = value[a][r] = std::min<int32_t>(value[a][r], INT16_MAX);
      yb::StoreLE<int16_t>(result + kValueAt[a] + 2 * r, static_cast<int16_t>(v));
      if (!earned[a][r] || v <= 0) continue;
      if (first < 0 || v > value[a][static_cast<size_t>(first)]) {
        second = first;
        first = row;
      } else if (second < 0 || v > value[a][static_cast<size_t>(second)]) {
        second = row;
      }
    }
    yb::StoreLE<int16_t>(result + kFirstAt[a], static_cast<int16_t>(first));
    yb::StoreLE<int16_t>(result + kFirstAt[a] + 8, static_cast<int16_t>(second));
  }
}

}  // namespace testserver_awards

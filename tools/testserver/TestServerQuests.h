#pragma once
// The test server's pay of a won quest: the reward of the quest's grade
// (its BonusType names the attribute group, heart 0, brain 1, leg 2,
// foot 3; its BonusValue, or BonusEx with a double reward, the group's
// points) goes into the character's group points, each level's need, as
// the shipped level table gives it, taking the group one level up. The
// character record the client asks for after the pay notice (0x8082)
// carries the new level and points; the client's result screen grows the
// group's bar from the old values to them.
#include <array>
#include <cstdint>

class CQuestData;
struct SLevelupTable;

namespace testserver_quests {

// A group at this level is full: it takes no more points.
constexpr int32_t kTopLevel = 10;

struct Groups {
  std::array<uint8_t, 4> level{};   // heart, brain, leg, foot
  std::array<int32_t, 4> points{};  // toward the next level
};

struct Reward {
  int32_t group = -1;  // -1: the grade names no group
  int32_t amount = 0;
};

// The reward a win pays when the character's wins of the quest, this one
// counted, are `wins`: the grade the quest's records then select, doubled
// by its BonusEx with `doubled`, halved above 10800 s online and nothing
// above 18000 s, as the client's result screen reckons it.
Reward RewardOf(const CQuestData& quest, int32_t wins, bool doubled, int32_t onlineSeconds);

// A play's price: what the quest's grade asks when it starts, the wins
// before this play selecting the grade as the quest screen does.
struct Price {
  int32_t type = -1;  // 0 full stars, 1 coins, else none
  int32_t amount = 0;
};
Price PriceOf(const CQuestData& quest, int32_t wins);

// Takes the price from the balance of its currency; false, with nothing
// taken, when that balance is short of it. A quest without a price (or
// a price below 1) costs nothing.
bool Charge(const Price& price, int32_t& coins, uint16_t& fullStars);

// A quest given up loses half of what its start was charged: the other
// half (rounded down) goes back to its currency. Returns the amount back.
int32_t RefundHalf(const Price& charged, int32_t& coins, uint16_t& fullStars);

// Adds the reward to its group and returns the amount paid: 0 for
// no group, a group at the top level or an amount below 1. Levels whose
// need is 0 or missing from the table stop the climb with the rest kept.
int32_t Pay(Groups& groups, const Reward& reward, const SLevelupTable& table);

}  // namespace testserver_quests

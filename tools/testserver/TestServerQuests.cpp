/*
 * Prices, charges, refunds and rewards quests by working only on the balances and groups the
 * caller passes in, keeping no state between calls. A start is priced from the wins so far and
 * charged; the caller holds on to that price so a quest given up can be refunded from it. A win
 * becomes a reward, which is then added to the group's points and levels.
 */
#include "TestServerQuests.h"

#include <algorithm>

#include "data/CharacterTables.h"
#include "data/QuestListRecords.h"

namespace testserver_quests {

Reward RewardOf(const CQuestData& quest, int32_t wins, bool doubled, int32_t onlineSeconds) {
  // The win count in m_nState selects the grade, so a copy takes this character's count and the
  // shared quest entry stays untouched.
  CQuestData counted = quest;
  counted.m_nState = wins;
  const CQuestInfo& g = quest.m_aGrades[static_cast<size_t>(counted.CurrentGrade())];
  Reward r;
  if (g.m_nBonusType < 0 || g.m_nBonusType > 3) return r;
  r.group = g.m_nBonusType;
  r.amount = doubled ? g.m_nBonusEx : g.m_nBonusValue;
  // The group stays set when the amount falls to 0, unlike a grade without a group. A bonus of 25
  // pays 12 at 10801 s.
  if (onlineSeconds > 18000) r.amount = 0;
  else if (onlineSeconds > 10800) r.amount >>= 1;
  if (r.amount < 0) r.amount = 0;
  return r;
}

Price PriceOf(const CQuestData& quest, int32_t wins) {
  CQuestData counted = quest;
  counted.m_nState = wins;
  const CQuestInfo& g = quest.m_aGrades[static_cast<size_t>(counted.CurrentGrade())];
  Price p;
  if (g.m_nPriceType != 0 && g.m_nPriceType != 1) return p;
  p.type = g.m_nPriceType;
  p.amount = g.m_nPrice;
  return p;
}

bool Charge(const Price& price, int32_t& coins, uint16_t& fullStars) {
  if ((price.type != 0 && price.type != 1) || price.amount < 1) return true;
  if (price.type == 1) {
    if (coins < price.amount) return false;
    coins -= price.amount;
    return true;
  }
  if (fullStars < price.amount) return false;
  fullStars = static_cast<uint16_t>(fullStars - price.amount);
  return true;
}

int32_t RefundHalf(const Price& charged, int32_t& coins, uint16_t& fullStars) {
  if ((charged.type != 0 && charged.type != 1) || charged.amount < 2) return 0;
  const int32_t back = charged.amount / 2;
  if (charged.type == 1)
    coins += back;
  else
    fullStars = static_cast<uint16_t>(std::min<int32_t>(fullStars + back, 0xFFFF));
  return back;
}

int32_t Pay(Groups& groups, const Reward& reward, const SLevelupTable& table) {
  if (reward.group < 0 || reward.group > 3 || reward.amount < 1) return 0;
  const auto g = static_cast<size_t>(reward.group);
  uint8_t& level = groups.level[g];
  int32_t& points = groups.points[g];
  if (level >= kTopLevel) return 0;
  const int32_t* column = g == 0 ? table.heart : g == 1 ? table.brain : g == 2 ? table.leg : table.foot;
  points += reward.amount;
  // The level is checked against the table's size before it indexes the column. With needs of 100
  // at level 1 and 150 at level 2, 290 points at level 1 become 40 at level 3.
  while (level < kTopLevel && level < SLevelupTable::kLevelCount && column[level] > 0 && points >= column[level]) {
    points -= column[level];
    ++level;
  }
  // The top level shows a full bar and no count: nothing is kept toward
  // a level past it.
  if (level >= kTopLevel) points = 0;
  return reward.amount;
}

}  // namespace testserver_quests

// The owned-item rules: pieces used up, stack counts from the server,
// yelling cards, tickets and the days a time-limited object has left.
#include "net/client/OwnedItemRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LocalZone.h"
#include "net/client/ItemBlock.h"
#include "net/client/OleDate.h"

namespace {

class OwnedItemRulesTest : public ::testing::Test {
 protected:
  SInventoryItem& Own(uint32_t serial, uint32_t itemId, int16_t count, uint8_t kind = 17, int16_t position = 100) {
    SInventoryItem item;
    CItemBlock b(item.m_aBlock);
    b.Set<uint32_t>(CItemBlock::kSerial, serial);
    b.Set<uint32_t>(CItemBlock::kItemId, itemId);
    b.SetCount(count);
    b.Set<uint8_t>(CItemBlock::kKind, kind);
    b.SetPosition(position);
    if (kind < 19) rec.m_aContainers[0][kind][position] = serial;
    return rec.m_mapInventory[serial] = item;
  }
  int16_t Count(uint32_t serial) { return CItemBlock(rec.m_mapInventory.at(serial).m_aBlock).Count(); }
  SCharacterRecord rec;
};

TEST_F(OwnedItemRulesTest, UsingTheLastPieceRemovesTheObject) {
  Own(1, 8504, 2, 17, 104);
  EXPECT_TRUE(COwnedItems::UsePiece(rec, 1));
  EXPECT_EQ(Count(1), 1);
  EXPECT_TRUE(COwnedItems::UsePiece(rec, 1));
  EXPECT_EQ(rec.m_mapInventory.count(1), 0u);
  EXPECT_EQ(rec.m_aContainers[0][17].count(104), 0u);
  EXPECT_FALSE(COwnedItems::UsePiece(rec, 1));  // nothing left to use
  Own(2, 10, 5, 19);                             // in no bag: treated as absent
  EXPECT_FALSE(COwnedItems::UsePiece(rec, 2));
  EXPECT_EQ(Count(2), 5);
}

TEST_F(OwnedItemRulesTest, StackCountsFromTheServerAndZeroRemoves) {
  Own(1, 10, 5, 15, 101);
  EXPECT_TRUE(COwnedItems::SetStackCount(rec, 1, 7));
  EXPECT_EQ(Count(1), 7);
  EXPECT_TRUE(COwnedItems::SetStackCount(rec, 1, 0));
  EXPECT_EQ(rec.m_mapInventory.count(1), 0u);
  EXPECT_EQ(rec.m_aContainers[0][15].count(101), 0u);
}

TEST_F(OwnedItemRulesTest, YellingCardsAreTheSumOfTheirCounts) {
  EXPECT_EQ(COwnedItems::CountYellingCards(rec), 0);
  Own(1, 8504, 3, 17, 100);
  Own(2, 8504, 12, 17, 101);
  Own(3, 8505, 40, 17, 102);  // another item type
  Own(4, 8504, -2, 17, 103);  // a count below 0 adds nothing
  EXPECT_EQ(COwnedItems::CountYellingCards(rec), 15);
}

TEST_F(OwnedItemRulesTest, DaysRemainingCountWholeDaysSinceTheStart) {
  const LocalZone utc("UTC0");  // the start date is local calendar time
  SInventoryItem& item = Own(1, 10, 1, 3, 100);
  CItemBlock b(item.m_aBlock);
  b.SetRenewValue(30);
  const double start = OleDate::kUnixEpoch + 100.0;  // day 100 after 1970-01-01
  const int64_t startSeconds = 100 * COwnedItems::kSecondsPerDay;
  // Not counting yet: all the days, whatever the date says.
  b.SetDate(start);
  EXPECT_EQ(COwnedItems::DaysRemaining(item, startSeconds + 5 * 86400), 30);
  b.SetOpened(true);
  const struct {
    int64_t now;
    int32_t left;
  } cases[] = {
      {startSeconds, 30},              {startSeconds + 86399, 30},  // under a whole day
      {startSeconds + 86400, 29},      {startSeconds + 29 * 86400 + 1, 1},
      {startSeconds + 30 * 86400, 0},  {startSeconds + 400 * 86400, 0},  // never below 0
      {startSeconds - 86400 * 3, 30},  // a clock before the start takes no day
      {std::numeric_limits<int64_t>::max(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(COwnedItems::DaysRemaining(item, c.now), c.left) << c.now;
  // A start date of 1.0 or less, or no number, has not started the count.
  for (double d : {1.0, 0.0, std::nan(""), -5.0}) {
    b.SetDate(d);
    EXPECT_EQ(COwnedItems::DaysRemaining(item, startSeconds + 10 * 86400), 30) << d;
  }
  b.SetDate(start);
  b.SetExpired(true);
  EXPECT_EQ(COwnedItems::DaysRemaining(item, startSeconds), 0);
}

// A rental started at 23:00 on 30 December in a zone nine hours ahead began
// at 14:00 UTC: at 14:30 UTC the next day a whole day is used. Read as UTC,
// the start would be nine hours later and no day used yet.
TEST_F(OwnedItemRulesTest, DaysRemainingReadTheStartAsLocalCalendarTime) {
  const LocalZone zone("JST-9");
  SInventoryItem& item = Own(1, 10, 1, 3, 100);
  CItemBlock b(item.m_aBlock);
  b.SetRenewValue(30);
  b.SetOpened(true);
  double start = 0.0;
  ASSERT_TRUE(OleDate::FromCalendar({2026, 12, 30, 23, 0, 0}, start));
  b.SetDate(start);
  const int64_t startUtc = 1798588800 + 14 * 3600;  // 2026-12-30 14:00 UTC
  EXPECT_EQ(COwnedItems::DaysRemaining(item, startUtc + 86400 + 1800), 29);
  EXPECT_EQ(COwnedItems::DaysRemaining(item, startUtc + 86399), 30);
}

TEST_F(OwnedItemRulesTest, ATicketInUseIsCountingAndActive) {
  SInventoryItem& item = Own(1, 10, 1, 16, 100);
  COwnedItems::StartTicket(item);
  CItemBlock b(item.m_aBlock);
  EXPECT_TRUE(b.Opened());
  EXPECT_TRUE(b.Active());
}

}  // namespace

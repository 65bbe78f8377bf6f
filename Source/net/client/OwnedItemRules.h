#pragma once
// The rules of an owned item's record that its users follow: a piece used
// up, the counts the server gives a stack, the yelling cards a character
// holds, a ticket put to use, and the days a time-limited object has left.
#include <cstdint>

#include "data/AccountData.h"

class COwnedItems {
 public:
  // The item type of the yelling card.
  static constexpr uint32_t kYellingCardItem = 8504;
  static constexpr int64_t kSecondsPerDay = 86400;

  // One piece of the object's stack is used: its count drops by one, and an
  // object left with no piece leaves the inventory and its bag. False when
  // the character has no such object in a bag.
  static bool UsePiece(SCharacterRecord& record, uint32_t serial);
  // The count a separating or stacking reply gives the object; 0 (or less)
  // removes it. False when the character has no such object in a bag.
  static bool SetStackCount(SCharacterRecord& record, uint32_t serial, int32_t count);
  // The pieces of every yelling card the character owns (a count below 0
  // counts none).
  static int64_t CountYellingCards(const SCharacterRecord& record);
  // A ticket put to use: counting and active.
  static void StartTicket(SInventoryItem& item);
  // The days a time-limited object has left at `nowSeconds`: its days less
  // the whole days since its start date, never below 0; all of them while
  // the count has not begun (counting clear, or a start date of 1.0 or
  // less); 0 once expired. The start date is an OLE date, `nowSeconds`
  // seconds since 1970-01-01 of the same clock (the server's, which sends
  // both).
  static int32_t DaysRemaining(const SInventoryItem& item, int64_t nowSeconds);
  // The same at the time the game client keeps (the local clock without one).
  static int32_t DaysRemainingNow(const SInventoryItem& item);
};

/*
 * Reads and changes the item blocks in a character's inventory map and works out how long a timed
 * object still lasts. UsePiece goes through SetStackCount, so one place decides when an emptied
 * stack is removed. DaysRemainingNow only supplies the clock for DaysRemaining.
 */
#include "net/client/OwnedItemRules.h"

#include <cmath>
#include <ctime>

#include "net/client/GameClient.h"
#include "net/client/InventoryHandlers.h"
#include "net/client/ItemBlock.h"
#include "net/client/OleDate.h"

bool COwnedItems::UsePiece(SCharacterRecord& record, uint32_t serial) {
  SInventoryItem* item = CInventoryHandlers::FindBagItem(record, serial);
  if (!item) return false;
  // A stack of 1 passes 0 here, which removes the object, so item must not be used after this
  // call.
  return SetStackCount(record, serial, CItemBlock(item->m_aBlock).Count() - 1);
}

bool COwnedItems::SetStackCount(SCharacterRecord& record, uint32_t serial, int32_t count) {
  SInventoryItem* item = CInventoryHandlers::FindBagItem(record, serial);
  if (!item) return false;
  if (count <= 0) {
    CInventoryHandlers::RemoveItem(record, serial);
    return true;
  }
  // The block holds the count as 16 bits; without the clamp 40000 would wrap to a negative count.
  CItemBlock(item->m_aBlock).SetCount(static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count));
  return true;
}

int64_t COwnedItems::CountYellingCards(const SCharacterRecord& record) {
  int64_t pieces = 0;
  for (const auto& [serial, item] : record.m_mapInventory) {
    const int16_t count = CItemBlock::Read<int16_t>(item.m_aBlock, CItemBlock::kCount);
    if (CItemBlock::Read<uint32_t>(item.m_aBlock, CItemBlock::kItemId) == kYellingCardItem && count > 0)
      pieces += count;
  }
  return pieces;
}

void COwnedItems::StartTicket(SInventoryItem& item) {
  CItemBlock b(item.m_aBlock);
  b.SetOpened(true);
  b.Set<uint8_t>(CItemBlock::kActive, 1);
}

int32_t COwnedItems::DaysRemaining(const SInventoryItem& item, int64_t nowSeconds) {
  const CItemBlock b(const_cast<uint8_t*>(item.m_aBlock));
  if (b.Expired()) return 0;
  const int32_t days = b.RenewValue();
  const double start = b.Date();
  // A date that is no number (or 1.0 and less, or no calendar date) has not
  // started the count. The date is local calendar time.
  int64_t startSeconds = 0;
  // The negated comparison also catches NaN, which fails every ordering test.
  if (!b.Opened() || !(start > 1.0) || !OleDate::ToLocalUnixSeconds(start, startSeconds)) return days;
  const double elapsed = static_cast<double>(nowSeconds) - static_cast<double>(startSeconds);
  if (!(elapsed > 0.0)) return days;
  const double whole = std::floor(elapsed / static_cast<double>(kSecondsPerDay));
  // Comparing as doubles first keeps the cast below in range. With 30 days and 2.5 elapsed, whole
  // is 2 and 28 remain.
  if (whole >= static_cast<double>(days)) return 0;
  return days - static_cast<int32_t>(whole);
}

int32_t COwnedItems::DaysRemainingNow(const SInventoryItem& item) {
  const int64_t now = g_pGameClient ? g_pGameClient->GetServerTime64() : static_cast<int64_t>(std::time(nullptr));
  return DaysRemaining(item, now);
}

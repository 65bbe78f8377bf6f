/*
 * Applies the server's replies about items, shops and money to the account's character records and
 * passes the outcome to the event queue or the GUI. A typical reply handler clears its pending
 * bit, finds the character, checks kind and position, changes the record and pushes a numbered
 * event; a failed check ends it with a log line. Items live by serial in m_mapInventory, bag kinds
 * also by position in the per-kind maps of m_aContainers[0], and worn serials in the character
 * block too, so a change has to keep these in step. Character lists come as begin, items, end.
 */
#include "net/client/InventoryHandlers.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "data/GameDataManager.h"
#include "net/client/ItemBlock.h"
#include "net/client/OleDate.h"
#include "net/client/OwnedItemRules.h"
#include "net/client/ScreenInterfacesCommunity.h"

namespace {

// Splits the bag kinds in two: items below 12 cover avatar parts through their mask and get a date
// when opened, while those from 12 up are taken off one position.
constexpr int kEmblemKind = 12;
constexpr int kStringFixNeedsMoney = 604;
constexpr int kStringFixed = 1405;
constexpr int kStringCommonError = 120;

void LogNoObject(const char* from, uint32_t character, uint32_t serial) {
  BREL_Print("No this object in selected character, from %s.CharID is %d.ObjID is %d\n", from,
             static_cast<int>(character), static_cast<int>(serial));
}

CharacterSlotMap* PositionMap(SCharacterRecord& record, int kind) {
  return CItemBlock::IsBagKind(kind) ? &record.m_aContainers[0][static_cast<size_t>(kind)] : nullptr;
}

// The maps are keyed by position, so finding a serial means walking them; a missing serial changes
// nothing.
void EraseFirstWithSerial(CharacterSlotMap& map, uint32_t serial) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it->second == serial) {
      map.erase(it);
      return;
    }
  }
}

// A balance less a price; a balance already at the bottom of its range
// stays there instead of wrapping round to a large credit.
int32_t Charged(int32_t balance, uint16_t price) {
  // The subtraction runs in 64 bits because it could leave the range of int32_t: a balance of
  // INT32_MIN + 3 less 10 gives INT32_MIN - 7, which comes back as INT32_MIN. A balance of 5 less
  // 10 simply becomes -5.
  const int64_t left = static_cast<int64_t>(balance) - price;
  return left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left);
}

std::unique_ptr<ItemBlockBytes> CopyBlock(const ItemBlockBytes& block) {
  return std::make_unique<ItemBlockBytes>(block);
}

}  // namespace

CInventoryHandlers::CInventoryHandlers(const SInventoryServices& services) : m_s(services) {}

// ---- Shared steps ----

SCharacterRecord* CInventoryHandlers::FindCharacter(uint32_t id) const {
  // Without an account there is no character, so a non-null result also proves that m_s.account is
  // set; OnCharacterItem and OnMSG_VORA_DB2B2F2C_FIXITEM_OK rely on that and don't test it again.
  if (!m_s.account) return nullptr;
  for (int slot = 0; slot < 3; ++slot) {
    // An empty slot (-1) names no character, whatever a reply carries.
    const int32_t slotId = m_s.account->m_Record.GetCharacterId(slot);
    // The ids are compared as unsigned, where -1 becomes 4294967295, so an id with that value
    // would match an empty slot without the first test.
    if (slotId == -1 || static_cast<uint32_t>(slotId) != id) continue;
    // The record of the slot holds that character's data; look the id up
    // among the records so a record filled out of slot order still counts.
    for (SCharacterRecord& r : m_s.account->m_aCharacters)
      if (static_cast<uint32_t>(r.GetCharacterId()) == id) return &r;
    return &m_s.account->m_aCharacters[slot];
  }
  return nullptr;
}

SCharacterRecord* CInventoryHandlers::CheckCharacter(uint32_t id, const char* from) const {
  SCharacterRecord* r = FindCharacter(id);
  if (!r) BREL_Print("No character in this account, from %s.CharID is %d\n", from, static_cast<int>(id));
  return r;
}

bool CInventoryHandlers::IsAcceptedPosition(int position) {
  return CCharacterBlock::IsEquipPosition(position) || position >= EquipSlotResolver::kFirstBagPosition;
}

bool CInventoryHandlers::CheckPosition(uint32_t character, int position, const char* from) const {
  if (IsAcceptedPosition(position)) return true;
  BREL_Print("No character in this account, from %s.CharID is %d.Position %d refused\n", from,
             static_cast<int>(character), position);
  return false;
}

bool CInventoryHandlers::CheckItemKind(uint32_t character, const ItemBlockBytes& block, const char* from) const {
  const int kind = CItemBlock::KindOf(block.data());
  if (CItemBlock::IsAcceptedKind(kind)) return true;
  BREL_Print("No character in this account, from %s.CharID is %d.Item kind %d refused\n", from,
             static_cast<int>(character), kind);
  return false;
}

// Null both for an unknown serial and for an item whose kind has no bag. A non-null result
// therefore lets the caller use the item's kind as an index into m_aContainers[0] without another
// check. The pointer refers into the inventory and dies with the entry.
SInventoryItem* CInventoryHandlers::FindBagItem(SCharacterRecord& record, uint32_t serial) {
  auto it = record.m_mapInventory.find(serial);
  if (it == record.m_mapInventory.end()) return nullptr;
  if (!CItemBlock::IsBagKind(CItemBlock(it->second.m_aBlock).Kind())) return nullptr;
  return &it->second;
}

SInventoryItem CInventoryHandlers::MakeItem(const SItemPayload& p) {
  return SInventoryItem(p.block.data(), p.values.data(), p.values.size());
}

// Files the item by serial and, for a bag kind, by position too. Both use emplace, which keeps an
// existing entry: a serial already held or a place already taken isn't overwritten, so callers
// that replace something must remove the old entry first.
void CInventoryHandlers::AddItem(SCharacterRecord& record, const SInventoryItem& item) {
  SInventoryItem copy;
  copy.CopyFrom(item);
  CItemBlock b(copy.m_aBlock);
  // b works on the bytes inside copy, so serial, kind and position are read out before copy is
  // moved into the inventory.
  const uint32_t serial = b.Serial();
  const int kind = b.Kind();
  const int16_t position = b.Position();
  record.m_mapInventory.emplace(serial, std::move(copy));
  if (CharacterSlotMap* map = PositionMap(record, kind)) map->emplace(position, serial);
}

void CInventoryHandlers::RemoveItem(SCharacterRecord& record, uint32_t serial) {
  auto it = record.m_mapInventory.find(serial);
  if (it == record.m_mapInventory.end()) return;
  CItemBlock b(it->second.m_aBlock);
  // The place goes first because its key is read from the block inside the inventory entry; once
  // that entry is erased, b would refer to freed bytes.
  if (CharacterSlotMap* map = PositionMap(record, b.Kind())) map->erase(b.Position());
  record.m_mapInventory.erase(it);
}

// Handlers of awaited replies call this before any check, so a reply that is then refused still
// ends the wait. Several bits can be cleared at once, as OnMSG_VORA_STSC_COMMON_ERROR does.
void CInventoryHandlers::ClearPending(int32_t bits) {
  if (m_s.pendingRequests) *m_s.pendingRequests &= ~bits;
}

void CInventoryHandlers::Push(const CDeferredEventText& text, std::unique_ptr<ItemBlockBytes> record) {
  if (m_s.events) m_s.events->PushEvent(text.Text(), std::move(record));
}

IGuiStateView* CInventoryHandlers::ActiveGui() const { return m_s.gui && m_s.gui->IsActive() ? m_s.gui : nullptr; }

double CInventoryHandlers::Now() const { return m_s.now ? m_s.now() : OleDate::NowLocal(); }

// Finds items only while m_pRecord is set, which OnMSG_VORA_S2C_EQUIP_OK does around its
// ApplyEquip call; at other times a lookup gives null.
SInventoryItem* CInventoryHandlers::CRecordResolver::GetItem(uint32_t serial) {
  if (!m_pRecord) return nullptr;
  auto it = m_pRecord->m_mapInventory.find(serial);
  return it == m_pRecord->m_mapInventory.end() ? nullptr : &it->second;
}

// ---- Buying, selling, dropping ----

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_BUYITEM_OK(uint32_t character, int8_t currency, uint16_t b, uint16_t c,
                                                        uint32_t balance, const SItemPayload& payload) {
  ClearPending(PENDING_BUY);
  SCharacterRecord* r = CheckCharacter(character, "OnGameBuyItemOK");
  if (!r || !CheckItemKind(character, payload.block, "OnGameBuyItemOK")) return;
  SInventoryItem item = MakeItem(payload);
  BREL_Print("Buy item success!ItemID:%d; currency %d, balance %u\n", static_cast<int>(CItemBlock(item.m_aBlock).ItemId()),
             static_cast<int>(currency), balance);
  AddItem(*r, item);
  CDeferredEventText t(0);
  t.I(character).U(static_cast<uint32_t>(static_cast<int32_t>(currency))).U(b).I(c).U(balance);
  for (uint16_t v : payload.values) t.I(v);
  Push(t, CopyBlock(payload.block));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(uint32_t character, uint32_t a, int32_t b) {
  ClearPending(PENDING_BUY);
  if (!CheckCharacter(character, "OnGameBuyItemError")) return;
  Push(CDeferredEventText(1).I(character).U(a).U(static_cast<uint32_t>(b)));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_SELLITEM_OK(uint32_t character, uint32_t serial) {
  ClearPending(PENDING_SELL);
  // The sold item stays: the server's following list or drop removes it.
  if (!CheckCharacter(character, "OnGameSellItemOK")) return;
  Push(CDeferredEventText(4).I(character).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(uint32_t character, uint32_t a, int32_t b) {
  ClearPending(PENDING_SELL);
  if (!CheckCharacter(character, "OnGameSellItemError")) return;
  Push(CDeferredEventText(5).I(character).U(a).U(static_cast<uint32_t>(b)));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_DROPITEM_OK(uint32_t character, uint32_t serial) {
  ClearPending(PENDING_DROP);
  SCharacterRecord* r = CheckCharacter(character, "OnGameDropItemOK");
  if (!r) return;
  if (!FindBagItem(*r, serial)) {
    LogNoObject("OnGameDropItemOK", character, serial);
    return;
  }
  RemoveItem(*r, serial);
  Push(CDeferredEventText(6).I(character).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(uint32_t character, uint32_t a, int32_t b) {
  ClearPending(PENDING_DROP);
  if (!CheckCharacter(character, "OnGameDropItemError")) return;
  Push(CDeferredEventText(7).I(character).U(a).U(static_cast<uint32_t>(b)));
}

// ---- Wearing and taking off ----

void CInventoryHandlers::OnMSG_VORA_S2C_EQUIP_OK(uint32_t character, uint16_t position, uint32_t serial) {
  ClearPending(PENDING_EQUIP);
  SCharacterRecord* r = CheckCharacter(character, "OnGameEquipOK");
  if (!r) return;
  const int16_t p = static_cast<int16_t>(position);
  SInventoryItem* item = FindBagItem(*r, serial);
  if (!item) {
    BREL_Print("No this object in selected character, from OnGameEquipOK.CharID is %d.SlotID is %d.ObjID is %d\n",
               static_cast<int>(character), static_cast<int>(p), static_cast<int>(serial));
    return;
  }
  // Only equipment positions take an equip: a bag place would index past
  // the equipped serials.
  if (!CCharacterBlock::IsEquipPosition(p)) {
    BREL_Print("No character in this account, from OnGameEquipOK.CharID is %d.Position %d refused\n",
               static_cast<int>(character), static_cast<int>(p));
    return;
  }
  const int kind = CItemBlock(item->m_aBlock).Kind();
  CharacterSlotMap& map = r->m_aContainers[0][static_cast<size_t>(kind)];
  // Read before ApplyEquip, which gets these same maps to work on, since afterwards the place may
  // hold the new serial. Zero means the place was empty.
  uint32_t replaced = 0;
  if (auto at = map.find(p); at != map.end()) replaced = at->second;

  // The resolver looks up serials through m_pRecord, so it must point at this record during the
  // call. It is reset at once, ahead of the early return, so that no pointer to the record stays
  // behind.
  m_resolver.m_pRecord = r;
  const bool ok = m_resolver.ApplyEquip(*r, *item, p, r->m_aContainers[0]);
  m_resolver.m_pRecord = nullptr;
  if (!ok) return;

  // A consumable stack pushed out of its place is merged back into the bag
  // stacks of the same item that still have room.
  if (kind >= 15 && replaced != 0) {
    auto rep = r->m_mapInventory.find(replaced);
    if (rep != r->m_mapInventory.end()) {
      const uint32_t itemId = CItemBlock(rep->second.m_aBlock).ItemId();
      // Walks the places of this kind and asks the server for a merge into each bag stack that
      // fits; the counts don't change here but when OnMSG_VORA_S2C_STACKUP_ITEM_OK brings new
      // ones. Worn positions and the replaced stack itself are passed over.
      for (const auto& [position, serial] : map) {
        if (serial == replaced || position < EquipSlotResolver::kFirstBagPosition) continue;
        auto other = r->m_mapInventory.find(serial);
        if (other == r->m_mapInventory.end()) continue;
        CItemBlock ob(other->second.m_aBlock);
        if (ob.ItemId() != itemId || ob.Count() >= kStackLimit) continue;
        if (m_s.pendingRequests) *m_s.pendingRequests |= PENDING_MERGE;
        if (m_s.sender) m_s.sender->SendStackUpItem(replaced, serial);
      }
    }
  }
  if (kind == kEmblemKind) r->m_aValues[1] = m_s.data ? m_s.data->GetPlayerInfoValue(1) : 0;
  Push(CDeferredEventText(8).I(character).I(p).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_S2C_EQUIP_ERROR(uint32_t character, uint16_t position, uint32_t serial) {
  ClearPending(PENDING_EQUIP);
  if (!CheckCharacter(character, "OnGameEquipError")) return;
  Push(CDeferredEventText(9).I(character).I(static_cast<int16_t>(position)).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_S2C_UNLOAD_OK(uint32_t character, uint16_t newPosition, uint16_t oldPosition,
                                                  uint32_t serial) {
  ClearPending(PENDING_UNEQUIP);
  const int16_t n = static_cast<int16_t>(newPosition);
  const int16_t o = static_cast<int16_t>(oldPosition);
  BREL_Print("OnGameUnloadOK %d<->%d", n, o);
  SCharacterRecord* r = CheckCharacter(character, "OnGameUnloadOK");
  if (!r) return;
  SInventoryItem* item = FindBagItem(*r, serial);
  if (!item) {
    LogNoObject("OnGameUnloadOK", character, serial);
    return;
  }
  // Both positions are checked before the first write, so a refused one leaves block, map and worn
  // serials as they were.
  if (!CheckPosition(character, n, "OnGameUnloadOK") || !CheckPosition(character, o, "OnGameUnloadOK")) return;
  CItemBlock b(item->m_aBlock);
  CCharacterBlock c(r->m_aData);
  b.SetPosition(n);
  // From kind 12 up only the old position is cleared. Below that an item can cover several avatar
  // parts, and each set bit of its mask names one: a mask of 5 (binary 101) clears parts 0 and 2.
  if (b.Kind() >= kEmblemKind) {
    c.SetEquipped(o, 0);
  } else {
    for (int j = 0; j < CCharacterBlock::kAvatarParts; ++j)
      if ((b.Mask() >> j) & 1u) c.SetEquipped(j, 0);
  }
  CharacterSlotMap& map = r->m_aContainers[0][b.Kind()];
  map.erase(o);
  map.emplace(n, serial);
  Push(CDeferredEventText(10).I(character).I(n).I(o).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_S2C_UNLOAD_ERROR(uint32_t character, uint16_t position) {
  ClearPending(PENDING_UNEQUIP);
  if (!CheckCharacter(character, "OnGameUnloadError")) return;
  Push(CDeferredEventText(11).I(character).I(static_cast<int16_t>(position)));
}

// ---- Opening, moving, splitting, merging ----

void CInventoryHandlers::OnMSG_VORA_S2C_OPENPACKAGE_OK(uint32_t character, uint32_t serial) {
  ClearPending(PENDING_OPEN);
  SCharacterRecord* r = CheckCharacter(character, "OnGameOpenPackageOK");
  if (!r) return;
  SInventoryItem* item = FindBagItem(*r, serial);
  if (!item) {
    LogNoObject("OnGameOpenPackageOK", character, serial);
    return;
  }
  CItemBlock b(item->m_aBlock);
  b.SetOpened(true);
  if (b.Kind() < kEmblemKind) {
    b.SetDate(Now());
    const uint8_t sub = b.SubKind();
    // Sub-kinds 100 and 101 and items without attributes show no message. Otherwise at most two
    // attributes are passed, in the order of the container: 5, 9 and 12 give a count of 2 with 5
    // and 9, while a single 5 gives a count of 1 with 5 and 0.
    if (sub != 100 && sub != 101 && !item->m_setAttributes.empty() && m_s.gui) {
      auto it = item->m_setAttributes.begin();
      const int first = *it++;
      const int second = it != item->m_setAttributes.end() ? *it : 0;
      m_s.gui->ShowAttributeMessage(b.ItemId(), item->m_setAttributes.size() >= 2 ? 2 : 1, first, second);
    }
  }
  Push(CDeferredEventText(12).I(character).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_S2C_OPENPACKAGE_ERROR(uint32_t character, uint32_t serial) {
  ClearPending(PENDING_OPEN);
  if (!CheckCharacter(character, "OnGameOpenPackageError")) return;
  Push(CDeferredEventText(13).I(character).U(serial));
}

void CInventoryHandlers::OnMSG_VORA_S2C_MOVEITEM_UPDATE(uint32_t character, uint16_t positionA, uint32_t serialA,
                                                        uint16_t positionB, uint32_t serialB) {
  ClearPending(PENDING_MOVE);
  SCharacterRecord* r = CheckCharacter(character, "OnGameMoveItemUpdate");
  if (!r) return;
  const int16_t a = static_cast<int16_t>(positionA);
  const int16_t bpos = static_cast<int16_t>(positionB);
  // Only item B has to exist; serialA may be 0, which leaves place a empty. Item B's kind picks
  // the map for both places.
  SInventoryItem* itemB = FindBagItem(*r, serialB);
  if (!itemB) {
    LogNoObject("OnGameMoveItemUpdate", character, serialB);
    return;
  }
  if (!CheckPosition(character, a, "OnGameMoveItemUpdate") ||
      !CheckPosition(character, bpos, "OnGameMoveItemUpdate"))
    return;
  CharacterSlotMap& map = r->m_aContainers[0][CItemBlock(itemB->m_aBlock).Kind()];
  // Both places are emptied before either is filled, because emplace keeps an existing entry: with
  // serial 7 at place 20 and 9 at 21, swapping them without the erases would change nothing in the
  // map.
  map.erase(a);
  map.erase(bpos);
  if (serialA != 0) map.emplace(a, serialA);
  if (serialB != 0) map.emplace(bpos, serialB);
  if (auto it = r->m_mapInventory.find(serialA); it != r->m_mapInventory.end())
    CItemBlock(it->second.m_aBlock).SetPosition(a);
  CItemBlock(itemB->m_aBlock).SetPosition(bpos);
  CCharacterBlock c(r->m_aData);
  // After CheckPosition, a position below kFirstBagPosition can only be an equipment position, so
  // the worn serials can be written there. A serialA of 0 marks the position as empty.
  if (a < EquipSlotResolver::kFirstBagPosition) c.SetEquipped(a, serialA);
  if (bpos < EquipSlotResolver::kFirstBagPosition) c.SetEquipped(bpos, serialB);
  Push(CDeferredEventText(14).I(character).I(a).U(serialA).I(bpos).U(serialB));
}

void CInventoryHandlers::OnMSG_VORA_S2C_MOVEITEM_ERROR(uint32_t character, uint16_t position, int16_t serial) {
  ClearPending(PENDING_MOVE);
  if (!CheckCharacter(character, "OnGameMoveItemError")) return;
  Push(CDeferredEventText(15).I(character).I(static_cast<int16_t>(position))
           .U(static_cast<uint32_t>(static_cast<int32_t>(serial))));
}

void CInventoryHandlers::OnMSG_VORA_S2C_SEPARATE_ITEM_OK(uint32_t character, uint32_t sourceSerial, uint16_t remaining,
                                                         const SItemPayload& item) {
  ClearPending(PENDING_SPLIT);
  SCharacterRecord* r = CheckCharacter(character, "OnGameSeparateItemOK");
  if (!r) return;
  SInventoryItem* source = FindBagItem(*r, sourceSerial);
  if (!source) {
    LogNoObject("OnGameSeparateItemOK", character, sourceSerial);
    return;
  }
  // The new item's kind and position are checked before the source's count is changed, so a
  // refused reply leaves the stack as it was.
  if (!CheckItemKind(character, item.block, "OnGameSeparateItemOK")) return;
  SInventoryItem added = MakeItem(item);
  CItemBlock nb(added.m_aBlock);
  if (!CheckPosition(character, nb.Position(), "OnGameSeparateItemOK")) return;
  // Read now because SetStackCount may remove the source when remaining is 0, after which the
  // pointer must not be used.
  const int kind = CItemBlock(source->m_aBlock).Kind();
  // The count the server gives; a source left with none is gone.
  COwnedItems::SetStackCount(*r, sourceSerial, remaining);
  r->m_aContainers[0][static_cast<size_t>(kind)][nb.Position()] = nb.Serial();
  r->m_mapInventory.emplace(nb.Serial(), std::move(added));
  CDeferredEventText t(16);
  t.I(character).U(sourceSerial).I(remaining);
  for (uint16_t v : item.values) t.I(v);
  Push(t, CopyBlock(item.block));
}

void CInventoryHandlers::OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(uint32_t character, uint32_t serial, uint16_t count,
                                                            uint16_t value) {
  ClearPending(PENDING_SPLIT);
  if (!CheckCharacter(character, "OnGameSeparateItemError")) return;
  Push(CDeferredEventText(17).U(serial).I(count).I(value));
}

void CInventoryHandlers::OnMSG_VORA_S2C_STACKUP_ITEM_OK(uint32_t character, uint32_t sourceSerial, uint16_t sourceCount,
                                                        uint32_t target, uint16_t targetCount) {
  ClearPending(PENDING_MERGE);
  SCharacterRecord* r = CheckCharacter(character, "OnGameStackUpItemOK");
  if (!r) return;
  // Only the source has to be found here. The pointer isn't read after the test, since a count of
  // 0 may remove the item.
  SInventoryItem* source = FindBagItem(*r, sourceSerial);
  if (!source) {
    LogNoObject("OnGameStackUpItemOK", character, sourceSerial);
    return;
  }
  // The counts the server gives; a stack left with none is gone.
  COwnedItems::SetStackCount(*r, sourceSerial, sourceCount);
  COwnedItems::SetStackCount(*r, target, targetCount);
  Push(CDeferredEventText(18).I(character).U(sourceSerial).I(sourceCount).U(target).I(targetCount));
}

void CInventoryHandlers::OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(uint32_t character, uint32_t a, int32_t b) {
  ClearPending(PENDING_MERGE);
  if (!CheckCharacter(character, "OnGameStackUpItemError")) return;
  Push(CDeferredEventText(19).I(character).U(a).U(static_cast<uint32_t>(b)));
}

// ---- Renewing and expiry ----

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_FIXITEM_OK(uint32_t character, uint32_t serial, uint8_t currency,
                                                        uint16_t value, uint16_t price, uint32_t value2, double date) {
  ClearPending(PENDING_FIX);
  SCharacterRecord* r = CheckCharacter(character, "OnGameFixItemOK");
  if (!r) return;
  SInventoryItem* item = FindBagItem(*r, serial);
  if (!item) {
    LogNoObject("OnGameFixItemOK", character, serial);
    return;
  }
  // Takes back what OnMSG_VORA_S2X_ITEM_TIMEOUT does: the item gets the server's date and renew
  // value and loses its expired mark. b writes straight into the stored block, so nothing has to
  // be copied back.
  CItemBlock b(item->m_aBlock);
  b.SetDate(date);
  b.SetRenewValue(value);
  b.SetExpired(false);
  b.SetOpened(true);
  CCharacterBlock c(r->m_aData);
  // The currency picks who pays: the character's star points for 0, the character's full stars for
  // 1, the account's coins for 2. Another value charges nothing, yet the renewal stands and the
  // event is still queued.
  switch (currency) {
    case 0:
      c.SetStarPoints(Charged(c.StarPoints(), price));
      break;
    case 1:  // never below zero: the count is unsigned
      // With 50 full stars a price of 20 leaves 30; with 10 it leaves 0, where a plain uint16_t
      // subtraction would wrap to 65526.
      c.SetFullStars(c.FullStars() > price ? static_cast<uint16_t>(c.FullStars() - price) : 0);
      break;
    case 2:
      m_s.account->m_Record.SetCoins(Charged(m_s.account->m_Record.GetCoins(), price));
      break;
    default:
      break;
  }
  if (m_s.gui) m_s.gui->ShowMessageW(kStringFixed);
  Push(CDeferredEventText(2).I(character).U(serial).U(currency).U(value).I(price).U(value2).F(date));
}

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(uint32_t character, uint32_t a, int32_t b) {
  ClearPending(PENDING_FIX);
  // Shown before the character check, so it appears even if the reply names a character that isn't
  // in the account.
  if (m_s.gui) m_s.gui->ShowMessageW(kStringFixNeedsMoney);
  if (!CheckCharacter(character, "OnGameFixItemError")) return;
  Push(CDeferredEventText(3).I(character).U(a).U(static_cast<uint32_t>(b)));
}

void CInventoryHandlers::OnMSG_VORA_S2X_ITEM_TIMEOUT(uint32_t character, uint32_t serial, uint32_t value) {
  // No pending bit belongs to this message, so none is cleared. An item that isn't held is no
  // error: the event is queued all the same.
  SCharacterRecord* r = CheckCharacter(character, "OnGameItemTimeout");
  if (!r) return;
  if (auto it = r->m_mapInventory.find(serial); it != r->m_mapInventory.end())
    CItemBlock(it->second.m_aBlock).SetExpired(true);
  Push(CDeferredEventText(22).I(character).U(serial).U(value));
}

// ---- Using items, levelling up ----

void CInventoryHandlers::OnMSG_VORA_S2C_USEITEM_OK(uint32_t a, uint32_t b) {
  ClearPending(PENDING_USE);
  IGuiStateView* gui = ActiveGui();
  if (!gui) return;
  // The backpack comes first and the room is tried when the backpack can't take the reply, so at
  // most one page hears of it. The character record isn't touched here.
  if (gui->IsStageOpen(GUISLOT_BACKPACK) && gui->Backpack())
    gui->Backpack()->OnMSG_UseItemOK(a, b);
  else if (gui->IsStageOpen(GUISLOT_ROOM) && gui->Room())
    gui->Room()->OnMSG_UseItemOK(a, b);
}

void CInventoryHandlers::OnMSG_VORA_S2C_USEITEM_ERROR(uint32_t, uint32_t, uint16_t) {
  ClearPending(PENDING_USE);
  IGuiStateView* gui = ActiveGui();
  if (gui && (gui->IsStageOpen(GUISLOT_BACKPACK) || gui->IsStageOpen(GUISLOT_ROOM))) gui->ClearWaitBits(kGuiWaitBuy);
}

void CInventoryHandlers::OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(uint32_t a, uint32_t b, uint32_t c) {
  IGuiStateView* gui = ActiveGui();
  if (!gui) return;
  gui->ClearWaitBits(kGuiWaitItem);
  if (gui->IsStageOpen(GUISLOT_BACKPACK) && gui->Backpack())
    gui->Backpack()->OnMSG_UseItemToCharOK(a, b, c);
  else if (gui->IsStageOpen(GUISLOT_ROOM) && gui->Room())
    gui->Room()->OnMSG_UseItemToCharOK(a, b, c);
}

void CInventoryHandlers::OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(uint32_t a, uint32_t b, uint32_t c, uint16_t d) {
  IGuiStateView* gui = ActiveGui();
  if (!gui) return;
  gui->ClearWaitBits(kGuiWaitItem);
  if (gui->IsStageOpen(GUISLOT_BACKPACK) && gui->Backpack())
    gui->Backpack()->OnMSG_UseItemToCharError(a, b, c, d);
  else if (gui->IsStageOpen(GUISLOT_ROOM) && gui->Room())
    gui->Room()->OnMSG_UseItemToCharError(a, b, c, d);
}

void CInventoryHandlers::OnMSG_VORA_S2C_LEVELUP_OK(uint32_t a, int16_t b, uint16_t c) {
  Push(CDeferredEventText(20).I(a).I(b).I(c));
}

void CInventoryHandlers::OnMSG_VORA_S2C_LEVELUP_ERROR(uint32_t a, int16_t b) {
  Push(CDeferredEventText(21).I(a).I(b));
}

// ---- Mail items and sets ----

void CInventoryHandlers::OnMSG_VORA_DB2B2F2C_RECVITEM_OK(uint32_t mail, const SItemPayload& item) {
  // The reply carries a mail number and no character id, so the item goes to the current
  // character.
  SCharacterRecord* r = m_s.account ? m_s.account->GetCurCharacter() : nullptr;
  if (!r) {
    BREL_Print("No character in this account, from OnRecvItemOK.CharID is %d\n", -1);
  } else if (CheckItemKind(static_cast<uint32_t>(r->GetCharacterId()), item.block, "OnRecvItemOK")) {
    AddItem(*r, MakeItem(item));
  }
  // The mailbox is told whatever happened above, also when there was no current character or the
  // item's kind was refused.
  if (m_s.gui && m_s.gui->Mailbox())
    m_s.gui->Mailbox()->RecvItem(mail, item.block.data(), item.values.data(), item.values.size());
}

void CInventoryHandlers::OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(const SSeparateSetItemOK& m) {
  ClearPending(PENDING_SET_SPLIT);
  SCharacterRecord* r = m_s.account ? m_s.account->GetCurCharacter() : nullptr;
  if (!r || r->m_mapInventory.find(m.setSerial) == r->m_mapInventory.end()) {
    BREL_Print("No this object in selected character, from OnSeparateItemOK.SetObjID is %d\n",
               static_cast<int>(m.setSerial));
    return;
  }
  auto it = r->m_mapInventory.find(m.setSerial);
  // All parts are checked before the set is erased: one refused part ends the handler with the set
  // still whole.
  for (const SSetPart& part : m.parts) {
    if (!CheckItemKind(static_cast<uint32_t>(r->GetCharacterId()), part.block, "OnSeparateItemOK")) return;
  }
  const int kind = CItemBlock(it->second.m_aBlock).Kind();
  r->m_mapInventory.erase(it);
  if (!CItemBlock::IsBagKind(kind)) {
    BREL_Print("No this object in selected character, from OnSeparateItemOK.SetObjID is %d\n",
               static_cast<int>(m.setSerial));
    return;
  }
  // The set's place is freed before the parts are added. AddItem won't take a place that is in
  // use, so a part of the same kind filed at the set's old position would otherwise be missing
  // from the map.
  EraseFirstWithSerial(r->m_aContainers[0][static_cast<size_t>(kind)], m.setSerial);
  for (const SSetPart& part : m.parts) {
    uint16_t values[2];
    size_t n = 0;
    // Zero values are dropped and the rest close up: 0 and 7 become one value, 7, with n at 1. A
    // block whose attribute count is 0 gets no values at all.
    if (CItemBlock::AttributeCountOf(part.block.data()) != 0)
      for (uint16_t v : part.values)
        if (v != 0) values[n++] = v;
    AddItem(*r, SInventoryItem(part.block.data(), values, n));
  }
  if (IGuiStateView* gui = ActiveGui()) {
    gui->ClearWaitBits(kGuiWaitItem);
    if (gui->IsStageOpen(GUISLOT_CLOTH) && gui->Cloth())
      gui->Cloth()->OnMSG_SeparateSetItemOK(
          m.setSerial, m.partCount, CNetBytes{m.entries.data(), static_cast<uint32_t>(m.entries.size())});
  }
}

void CInventoryHandlers::OnMSG_VORA_S2C_COMBINE_SETITEM_OK(const SCombineSetItemOK& m) {
  ClearPending(PENDING_SET_COMBINE);
  SCharacterRecord* r = m_s.account ? m_s.account->GetCurCharacter() : nullptr;
  if (!r) {
    BREL_Print("No this object in selected character, from OnCombineItemOK.ObjID is %d\n", 0);
    return;
  }
  // Checked before the first part is removed, since erased parts can't be put back.
  if (!CheckItemKind(static_cast<uint32_t>(r->GetCharacterId()), m.set.block, "OnCombineItemOK")) return;
  int workingKind = CItemBlock::kNoBagKind;
  for (uint32_t serial : m.parts) {
    if (serial == 0) continue;
    if (auto it = r->m_mapInventory.find(serial); it != r->m_mapInventory.end()) {
      workingKind = CItemBlock(it->second.m_aBlock).Kind();
      r->m_mapInventory.erase(it);
    }
    if (!CItemBlock::IsBagKind(workingKind)) {
      BREL_Print("No this object in selected character, from OnCombineItemOK.ObjID is %d\n",
                 static_cast<int>(serial));
      return;
    }
    EraseFirstWithSerial(r->m_aContainers[0][static_cast<size_t>(workingKind)], serial);
  }
  AddItem(*r, MakeItem(m.set));
  if (IGuiStateView* gui = ActiveGui()) {
    gui->ClearWaitBits(kGuiWaitItem);
    if (gui->IsStageOpen(GUISLOT_CLOTH) && gui->Cloth())
      gui->Cloth()->OnMSG_CombineSetItemOK(m.set.block.data(), m.parts, m.set.values.data(), m.set.values.size());
  }
}

// ---- Character item lists and shops ----

void CInventoryHandlers::OnCharacterItemListBegin(uint32_t character) {
  // Starts a fresh list, which OnCharacterItem then fills. Inventory and places are emptied
  // together so that no place names a lost item, and because emplace would keep old entries under
  // the same serials.
  SCharacterRecord* r = FindCharacter(character);
  if (!r) return;
  for (CharacterSlotMap& map : r->m_aContainers[0]) map.clear();
  r->m_mapInventory.clear();
}

void CInventoryHandlers::OnCharacterItem(uint32_t character, const SItemPayload& item) {
  // Only a character of the account; then every record that holds it.
  if (!FindCharacter(character) || !CheckItemKind(character, item.block, "OnCharacterItem")) return;
  SInventoryItem record = MakeItem(item);
  CItemBlock b(record.m_aBlock);
  for (SCharacterRecord& r : m_s.account->m_aCharacters) {
    if (static_cast<uint32_t>(r.GetCharacterId()) != character) continue;
    SInventoryItem copy;
    copy.CopyFrom(record);
    r.m_mapInventory.emplace(b.Serial(), std::move(copy));
    // Unlike AddItem this assigns, so if two items of a list claim one position, the later one
    // holds it.
    if (CharacterSlotMap* map = PositionMap(r, b.Kind())) (*map)[b.Position()] = b.Serial();
  }
}

void CInventoryHandlers::OnCharacterItemListEnd(uint32_t character) {
  if (m_s.gui && m_s.gui->Character()) m_s.gui->Character()->OnGameAddCharItemObjectEnd(character);
}

void CInventoryHandlers::OnMSG_BREL_B2F2C_SHOPLIST(const std::vector<uint16_t>& shops) {
  if (!m_s.sender) return;
  for (uint16_t shop : shops) m_s.sender->SendGetShopInfo(shop);
}

void CInventoryHandlers::OnShopInfo(const SShopRecord& shop) {
  if (!m_s.gui) return;
  // The shop kind is the low half of the record's first field.
  switch (shop.shopId & 0xFFFFu) {
    case 1:
    case 2:
    case 7:
      if (m_s.gui->CommonShop()) m_s.gui->CommonShop()->OnShopInfo(shop);
      break;
    // An id of 0x00050003 has kind 3 and ends up here, as the upper half plays no part in the
    // choice.
    case 3:
      if (m_s.gui->ItemStore()) m_s.gui->ItemStore()->OnShopList(shop);
      break;
    case 6:
      if (m_s.gui->ActionCoach()) m_s.gui->ActionCoach()->OnShopInfo(shop);
      break;
    default:
      break;
  }
}

// ---- Money ----

void CInventoryHandlers::OnMSG_VORA_S2S_STARPOINT_UPDATE(uint32_t character, int32_t change) {
  if (SCharacterRecord* r = FindCharacter(character)) {
    CCharacterBlock c(r->m_aData);
    // Summed in 64 bits so that a large change can't overflow; a sum below 0 counts as 0.
    int64_t points = static_cast<int64_t>(c.StarPoints()) + change;
    if (points < 0) points = 0;
    uint16_t empty = c.EmptyStars();
    uint16_t full = c.FullStars();
    // Each pass trades kStarsPerFullStar points and one empty star for a full one. With points
    // worth 2.5 full stars and one empty star, the first pass fills it and leaves 1.5; the second
    // finds no empty star and holds the points at exactly kStarsPerFullStar, so the surplus is
    // dropped.
    while (points >= kStarsPerFullStar) {
      if (empty == 0) {
        points = kStarsPerFullStar;
        break;
      }
      --empty;
      if (full < UINT16_MAX) ++full;
      points -= kStarsPerFullStar;
    }
    c.SetStarPoints(static_cast<int32_t>(points));
    c.SetEmptyStars(empty);
    c.SetFullStars(full);
  }
  IGuiStateView* gui = ActiveGui();
  // Runs even when the character wasn't found, but only while the common shop is the current
  // stage.
  if (gui && gui->CurrentStage() == GUISLOT_COMMONSHOP && gui->CommonShop()) gui->CommonShop()->OnMSG_StarPointUpdate();
}

void CInventoryHandlers::OnMSG_VORA_STSC_COMMON_ERROR(uint32_t code) {
  // The message brings nothing but a code, so the bits of both set requests are cleared together.
  ClearPending(PENDING_SET_SPLIT | PENDING_SET_COMBINE);
  // The code is an offset from the base string: code 3 shows string 123.
  if (m_s.gui) m_s.gui->ShowMessageW(kStringCommonError + static_cast<int>(code));
}

void CInventoryHandlers::OnMSG_VORA_S2C_MONEY(int32_t amount) {
  if (!m_s.chat) return;
  char narrow[kMoneyTextChars];
  std::snprintf(narrow, sizeof narrow, "The request money is %d.", amount);
  std::u16string text;
  // Widens the text one character at a time; it is plain ASCII, so each byte is a whole UTF-16
  // unit.
  for (const char* p = narrow; *p; ++p) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  m_s.chat->AddMessage(0, u"", text.c_str(), 0, 7, 0);
}

void CInventoryHandlers::OnMSG_VORA_S2C_SELF_BALANCE(uint32_t a, uint32_t b, uint32_t c) {
  if (m_s.gui && m_s.gui->Menu()) m_s.gui->Menu()->OnMSG_SelfBalance(a, b, c);
}

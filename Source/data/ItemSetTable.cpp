/*
 * Loads item sets and set combinations, and turns twelve equipped ids into the item worn in each
 * avatar slot. Plain items go to the slot they were listed in, while set members and package
 * contents are spread over the slots of their equip masks by FillMaskSlots. Item and inventory
 * data come in through lookup functions, which ItemFactsOf and OwnedItemsOf build over the real
 * tables. The slots are handled in ascending order and earlier results affect later ones, so the
 * order matters.
 */
#include "data/ItemSetTable.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/AccountData.h"
#include "data/DataText.h"
#include "data/ItemTable.h"

using yb::data::TextToInt;

namespace {

// Writes `itemId` into every output slot its equip mask covers; false when
// the item has no record.
bool FillMaskSlots(int32_t itemId, int32_t* outSlots, const ItemFactsLookup& items) {
  SItemSlotFacts facts;
  if (!items || !items(itemId, facts)) return false;
  // An Equip of 0x5 has bits 0 and 2 set, so the id is written to slots 0 and 2. Bits above 11 are
  // ignored.
  for (int n = 0; n < CItemSetTable::kAvatarSlots; ++n)
    if (facts.Equip & (1u << n)) outSlots[n] = itemId;
  return true;
}

}  // namespace

void CItemSetTable::Load(const ItemFactsLookup& items, const std::string& itemSetPath,
                         const std::string& setCombinePath) {
  LoadItemSets(itemSetPath, items);
  LoadSetCombine(setCombinePath);
}

bool CItemSetTable::LoadItemSets(const std::string& path, const ItemFactsLookup& items) {
  m_mapItemSet.clear();
  return yb::ForEachXmlEntry(path, "ItemSet", "Node", [&](const BREL_CXmlElem& n, const BREL_CXmlElemList&, int i) {
    const int32_t set = TextToInt(n["ITEMID"]);
    const int32_t member = TextToInt(n["SubItemID"]);
    SItemSlotFacts facts;
    // Without a lookup the check is skipped and every member is kept.
    if (items && !items(member, facts)) {
      // Resolution reads every member's equip mask.
      BREL_Print(1, "%s: node %d: set %d member %d has no item record, skipped", path.c_str(), i, set, member);
      return;
    }
    // The values are appended, so a second node for the same set and member makes the list four
    // values long.
    std::vector<int32_t>& bonus = m_mapItemSet[set][member];
    bonus.push_back(TextToInt(n["SubBonus_1"]));
    bonus.push_back(TextToInt(n["SubBonus_2"]));
  });
}

bool CItemSetTable::LoadSetCombine(const std::string& path) {
  m_mapSetCombine.clear();
  return yb::ForEachXmlEntry(path, "SetCombine", "Node", [&](const BREL_CXmlElem& n) {
    SSetCombineInfo info;
    info.ReqSlot = TextToInt(n["ReqSlot"]);
    info.Data = SplitCombineData(n["Data"]);
    m_mapSetCombine[TextToInt(n["SetID"])] = std::move(info);
  });
}

std::vector<int32_t> CItemSetTable::SplitCombineData(const std::string& text) {
  std::vector<int32_t> ids;
  std::string_view rest(text);
  size_t comma;
  // For "12,,0,7" the loop keeps 12, skips the empty piece and the 0, and leaves 7 for the code
  // after it, as no comma follows the last piece.
  while ((comma = rest.find(',')) != std::string_view::npos) {
    if (comma > 0) {
      const int32_t id = TextToInt(rest.substr(0, comma));
      if (id != 0) ids.push_back(id);
    }
    rest.remove_prefix(comma + 1);
  }
  if (!rest.empty()) {
    const int32_t id = TextToInt(rest);
    if (id != 0) ids.push_back(id);
  }
  return ids;
}

void CItemSetTable::ResolveEquipSlots(const int32_t* itemIds, int32_t* outSlots, const ItemFactsLookup& items) const {
  for (int i = 0; i < kAvatarSlots; ++i) {
    const int32_t id = itemIds[i];
    // The output test also sees slots filled earlier in this loop: if a set in slot 2 has a member
    // covering slot 4, the item listed in slot 4 is passed over.
    if (id == 0 || outSlots[i] != 0) continue;
    SItemSlotFacts facts;
    const bool known = items && items(id, facts);
    if (known && IsSetItem(facts)) {
      auto set = m_mapItemSet.find(id);
      // A set item without loaded members puts nothing in the slots, not even its own id.
      if (set == m_mapItemSet.end()) continue;
      for (const auto& [member, bonus] : set->second) FillMaskSlots(member, outSlots, items);
      continue;
    }
    // An id without a record is worn as it is; drawing finds no model for it.
    outSlots[i] = id;
  }
}

void CItemSetTable::ResolveOwnedEquipSlots(const int32_t* ownedIds, int32_t* outSlots, const OwnedItemLookup& owned,
                                           const ItemFactsLookup& items) const {
  for (int i = 0; i < kAvatarSlots; ++i) {
    const int32_t ownedId = ownedIds[i];
    if (ownedId == 0 || outSlots[i] != 0) continue;
    SOwnedItemFacts item;
    // An owned id that no inventory holds leaves its slot as it was.
    if (!owned || !owned(ownedId, item)) continue;
    if (!item.IsPackage) {
      outSlots[i] = item.ItemID;
      continue;
    }
    std::string_view rest(item.Contents);
    // The loop ends after the piece that has no ";" behind it, so "5;9" handles 5 and then 9. When
    // cut is npos, substr takes the whole rest.
    while (true) {
      const size_t cut = rest.find(';');
      const int32_t id = TextToInt(rest.substr(0, cut));
      // The result is ignored: a listed id without a record fills no slot and the next one is
      // still tried.
      if (id != 0) FillMaskSlots(id, outSlots, items);
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
  }
}

ItemFactsLookup CItemSetTable::ItemFactsOf(const CItemTable& items) {
  // The table is captured by reference, so it must outlive the returned lookup.
  return [&items](int32_t itemId, SItemSlotFacts& out) {
    const SItemRecord* record = items.Get(itemId);
    if (!record) return false;
    out.Type = record->Type;
    out.SubType = record->SubType;
    out.Equip = record->Equip;
    return true;
  };
}

OwnedItemLookup CItemSetTable::OwnedItemsOf(const SAccountData& account) {
  // The account is captured by reference and searched anew on each call, so the lookup sees
  // inventory changes but must not outlive the account.
  return [&account](int32_t ownedId, SOwnedItemFacts& out) {
    for (const SCharacterRecord& character : account.m_aCharacters) {
      auto it = character.m_mapInventory.find(static_cast<uint32_t>(ownedId));
      if (it == character.m_mapInventory.end()) continue;
      out.ItemID = static_cast<int32_t>(it->second.GetItemId());
      out.IsPackage = it->second.IsPackage();
      // Cleared for other items, so an out record used again cannot keep an earlier package's
      // text.
      out.Contents = out.IsPackage ? it->second.GetContents() : std::string();
      return true;
    }
    return false;
  };
}

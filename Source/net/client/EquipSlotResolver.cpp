#include "net/client/EquipSlotResolver.h"

#include "net/client/ItemBlock.h"

int16_t EquipSlotResolver::FindFreePosition(const CharacterSlotMap& map) {
  int32_t candidate = kFirstBagPosition;
  for (const auto& [position, serial] : map) {
    if (position < kFirstBagPosition) continue;
    if (position > candidate) break;
    candidate = position + 1;
  }
  return candidate > INT16_MAX ? INT16_MAX : static_cast<int16_t>(candidate);
}

bool EquipSlotResolver::ApplyEquip(SCharacterRecord& record, SInventoryItem& item, int16_t target,
                                   PositionMaps& maps) {
  CItemBlock n(item.m_aBlock);
  CCharacterBlock character(record.m_aData);
  const int kind = n.Kind();
  if (!CItemBlock::IsBagKind(kind) || !CCharacterBlock::IsEquipPosition(target)) return false;
  CharacterSlotMap& m = maps[static_cast<size_t>(kind)];
  const uint32_t nSerial = n.Serial();
  const uint32_t characterId = character.CharacterId();

  // 1-2. The new position, swapping with the item that holds it. An item
  // whose own position is missing from the map still hands that position
  // to the item it swaps with, which so stays reachable.
  auto at = m.find(target);
  if (at != m.end()) {
    SInventoryItem* e = GetItem(at->second);
    if (!e) {
      if (m_nContextA != 0) ReportError(kReportCode, m_nContextA, m_nContextB, characterId, target, nSerial);
      return false;
    }
    CItemBlock eb(e->m_aBlock);
    const int16_t old = n.Position();
    eb.SetPosition(old);
    m[old] = eb.Serial();
    OnItemChanged(eb.Serial());
    m[target] = nSerial;
    n.SetPosition(target);
  } else {
    m.erase(n.Position());
    n.SetPosition(target);
    m[target] = nSerial;
  }
  OnItemChanged(nSerial);

  // 4. The equipped serials.
  const uint32_t nMask = n.Mask();
  for (int i = 0; i < CCharacterBlock::kEquipPositions; ++i) {
    const uint32_t e = character.Equipped(i);
    const bool covers = (nMask >> i) & 1u;
    if (kind == 14 || kind == 15) {
      if (i == target) character.SetEquipped(target, nSerial);
      continue;
    }
    if (i == kind && kind >= CCharacterBlock::kAvatarParts) {
      // The kinds past the avatar parts have one fixed position each.
      character.SetEquipped(target, nSerial);
      continue;
    }
    if (e == 0) {
      if (covers) character.SetEquipped(i, nSerial);
    } else {
      SInventoryItem* o = GetItem(e);
      if (!o) {
        ReportError(kReportCode, m_nContextA, m_nContextB, characterId, target, nSerial);
        return false;
      }
      CItemBlock ob(o->m_aBlock);
      if ((ob.Mask() & nMask) != 0) {
        if (o != &item && ob.Position() < kFirstBagPosition) {
          const int oKind = ob.Kind();
          if (CItemBlock::IsBagKind(oKind)) {
            CharacterSlotMap& om = maps[static_cast<size_t>(oKind)];
            const int16_t p = FindFreePosition(om);
            om.erase(ob.Position());
            ob.SetPosition(p);
            OnItemChanged(ob.Serial());
            om[p] = ob.Serial();
          }
        }
        character.SetEquipped(i, covers ? nSerial : 0);
      }
    }
    // An avatar part is also written at its target when the walk reaches
    // the position of its own kind, whether or not its mask covers that
    // position; the position itself went by the masks first, so an item
    // worn there that the new one overlaps is back in its bag.
    if (i == kind) character.SetEquipped(target, nSerial);
  }
  return true;
}

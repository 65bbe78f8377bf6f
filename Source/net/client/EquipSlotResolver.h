#pragma once
// The bookkeeping of a confirmed equip on the game's copy of a character:
// the item takes its new position (swapping with the item that held it),
// and every equipment position it covers is freed of other items, which go
// back to the first free place of their bag. The game's client derives from
// this class and supplies the item lookup.
#include <array>
#include <cstdint>

#include "data/AccountData.h"

class EquipSlotResolver {
 public:
  static constexpr int32_t kReportCode = 10;
  static constexpr int16_t kFirstBagPosition = 100;
  using PositionMaps = std::array<CharacterSlotMap, SCharacterRecord::kContainerCount>;

  virtual ~EquipSlotResolver() = default;
  virtual void SetContext(int32_t a, int32_t b) {
    m_nContextA = a;
    m_nContextB = b;
  }
  // The owned item of a serial, null when there is none.
  virtual SInventoryItem* GetItem(uint32_t serial) = 0;
  virtual void ReportError(int32_t code, int32_t a, int32_t b, uint32_t characterId, int32_t position,
                           uint32_t serial) = 0;
  virtual void OnItemChanged(uint32_t serial) = 0;

  // Applies the equip of `item` at equipment position `target` (0 to 19) to
  // the record. Avatar parts (kinds 0 to 11) are placed by their masks and
  // also written at the target when the walk reaches the position equal to
  // their kind (so a part whose mask misses its own kind is still worn);
  // the kinds past them (but 14 and 15, placed only at the target) write
  // the target at that position alone. False when a serial on the way has
  // no owned item (the changes made before stay), and for a target or item
  // kind without a place: a target outside 0 to 19 or a kind outside the 19
  // bags.
  bool ApplyEquip(SCharacterRecord& record, SInventoryItem& item, int16_t target, PositionMaps& maps);

  // The smallest position of 100 or more that the map does not use.
  static int16_t FindFreePosition(const CharacterSlotMap& map);

  int32_t ContextA() const { return m_nContextA; }
  int32_t ContextB() const { return m_nContextB; }

 private:
  int32_t m_nContextA = 0;
  int32_t m_nContextB = 0;
};

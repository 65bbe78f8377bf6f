#pragma once
// The item records the game client turns the views of its receive
// callbacks into: an item block with its attribute values, and the parts of
// a set split or combine. Every field is read through the bounds-checked
// body reader; a view that does not hold its record is refused with one log
// line and the message is dropped.
#include <array>
#include <cstdint>
#include <vector>

#include "net/client/ScreenInterfaces.h"

// An item block and the attribute values that follow it in a message.
struct SItemPayload {
  ItemBlockBytes block{};
  std::vector<uint16_t> values;
};

// One part of a set split: its block and two attribute values.
struct SSetPart {
  ItemBlockBytes block{};
  uint16_t values[2] = {};
};

struct SSeparateSetItemOK {
  static constexpr uint32_t kEntrySize = 152;
  uint32_t setSerial = 0;
  uint16_t partCount = 0;
  std::vector<SSetPart> parts;
  std::vector<uint8_t> entries;  // the raw entries, for the wardrobe
};

struct SCombineSetItemOK {
  static constexpr int kParts = 12;
  SItemPayload set;
  uint32_t parts[kParts] = {};
};

class CInventoryMessages {
 public:
  // An item from the block and value views a receive callback hands on
  // (the values view may run past the item's own values).
  static bool ItemFromBytes(CNetBytes block, CNetBytes values, SItemPayload& out);
  // A set split from its serial, part count and the entries' view.
  static bool SetSplitFromBytes(uint32_t setSerial, uint16_t partCount, CNetBytes entries, SSeparateSetItemOK& out);
  // A set combine from the views of the new set's block (+56), the twelve
  // part serials (+4) and the set's values (+200).
  static bool SetCombineFromBytes(CNetBytes block, CNetBytes serials, CNetBytes values, SCombineSetItemOK& out);
};

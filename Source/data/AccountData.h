#pragma once
// The logged-in account as the data manager keeps it: the account record as
// the server sends it, the current channel, the selected character and the
// three character records with their inventories.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Platform/ByteOrder.h"
#include "data/ChannelInfo.h"
#include "data/InventoryItem.h"

// The account-data message's record, 28 bytes little-endian: an int32, the
// three character ids of slots 0 to 2 (-1 empty), the account's coins, an
// int32, and the slot last played (one byte, then padding).
struct SAccountRecord {
  static constexpr size_t kSize = 28;
  uint8_t m_aBytes[kSize] = {};

  int32_t GetCharacterId(int slot) const {
    return slot >= 0 && slot < 3 ? yb::LoadLE<int32_t>(m_aBytes + 4 + 4 * slot) : -1;
  }
  void SetCharacterId(int slot, int32_t id) {
    if (slot >= 0 && slot < 3) yb::StoreLE<int32_t>(m_aBytes + 4 + 4 * slot, id);
  }
  int32_t GetCoins() const { return yb::LoadLE<int32_t>(m_aBytes + 16); }
  void SetCoins(int32_t coins) { yb::StoreLE<int32_t>(m_aBytes + 16, coins); }
  uint8_t GetLastSlot() const { return m_aBytes[24]; }
};
static_assert(sizeof(SAccountRecord) == 28, "the account record is 28 bytes");

// A twelve-byte container of the character record (its users give it
// meaning): an ordered map from an int key to an owned-item id.
using CharacterSlotMap = std::map<int32_t, uint32_t>;

struct SCharacterRecord {
  static constexpr size_t kDataSize = 1096;
  static constexpr int kContainerCount = 19;

  // The character data block as the character messages deliver it; its
  // first field is the character id.
  uint8_t m_aData[kDataSize] = {};
  int32_t m_iState = -2;  // -2 before the account data, -1 empty, 0 requested
  uint8_t m_bFlag = 0;
  int32_t m_aValues[6] = {};
  // Where the character screen keeps the rank item and the unlocked carry
  // slots (2, 3 above level 14) that the backpack opens.
  static constexpr int kRankItemValue = 0, kCarrySlotsValue = 5;
  std::map<uint32_t, SInventoryItem> m_mapInventory;  // object id -> owned item
  std::array<CharacterSlotMap, kContainerCount> m_aContainers[3];
  // The four emblem slots the profile screens show: 0 the rank emblem (the
  // status screen writes it), 2 two 16-bit item ids (high and low half).
  std::array<int32_t, 4> m_aEmblemSlots{};

  int32_t GetCharacterId() const { return yb::LoadLE<int32_t>(m_aData); }
  // The character's name: UTF-16 from byte 4, at most 32 units, ended by a
  // zero unit.
  std::u16string GetName() const {
    std::u16string name;
    for (size_t i = 0; i < 32; ++i) {
      const char16_t c = yb::LoadLE<uint16_t>(m_aData + 4 + 2 * i);
      if (c == 0) break;
      name += c;
    }
    return name;
  }
};

struct SAccountData {
  SAccountRecord m_Record;
  CChannelInfo m_CurChannel;
  int32_t m_iCurCharacter = -1;
  int32_t m_aScreenValues[2] = {};
  SCharacterRecord m_aCharacters[3];

  // The selected character record, null when none is selected.
  SCharacterRecord* GetCurCharacter() {
    return m_iCurCharacter >= 0 && m_iCurCharacter < 3 ? &m_aCharacters[m_iCurCharacter] : nullptr;
  }
  const SCharacterRecord* GetCurCharacter() const {
    return m_iCurCharacter >= 0 && m_iCurCharacter < 3 ? &m_aCharacters[m_iCurCharacter] : nullptr;
  }
};

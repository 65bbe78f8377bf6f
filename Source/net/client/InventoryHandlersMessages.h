#pragma once
// The decoded item, shop and money replies, and their decoders from the
// payload bytes. Every field is read through the bounds-checked body
// reader; a payload too short for its fields, or with an attribute or entry
// count that runs past its end, is dropped with one log line.
#include <array>
#include <cstdint>
#include <vector>

#include "net/client/ScreenInterfaces.h"

class CInventoryHandlers;

// An item block and the attribute values that follow it in a message.
struct SItemPayload {
  ItemBlockBytes block{};
  std::vector<uint16_t> values;
};

struct SBuyItemOK {
  uint32_t character = 0;
  int8_t currency = 0;
  uint16_t b = 0;  // the block's 16-bit value at 22, passed on its own
  uint16_t c = 0;
  uint32_t balance = 0;
  SItemPayload item;
};

// A reply of a character and one serial (sell, drop, open and their errors).
struct SCharacterSerial {
  uint32_t character = 0;
  uint32_t serial = 0;
};

// An error reply of a character and two values, passed on as received.
struct SCharacterTwoValues {
  uint32_t character = 0;
  uint32_t a = 0;
  int32_t b = 0;  // a signed 16-bit field widened, or a 32-bit one
};

struct SEquipReply {
  uint32_t character = 0;
  uint16_t position = 0;
  uint32_t serial = 0;
  uint16_t value = 0;  // the error's last field
};

struct SUnloadOK {
  uint32_t character = 0;
  uint16_t newPosition = 0;
  uint16_t oldPosition = 0;
  uint32_t serial = 0;
};

struct SUnloadError {
  uint32_t character = 0;
  uint16_t position = 0;
  uint16_t value = 0;
};

struct SMoveUpdate {
  uint32_t character = 0;
  uint16_t positionA = 0;
  uint32_t serialA = 0;
  uint16_t positionB = 0;
  uint32_t serialB = 0;
};

struct SMoveError {
  uint32_t character = 0;
  uint16_t position = 0;
  int16_t serial = 0;
};

struct SSeparateItemOK {
  uint32_t character = 0;
  uint32_t source = 0;
  uint16_t remaining = 0;
  SItemPayload item;
};

struct SSeparateItemError {
  uint32_t character = 0;
  uint32_t serial = 0;
  uint16_t count = 0;
  uint16_t value = 0;
};

struct SStackUpItemOK {
  uint32_t character = 0;
  uint32_t source = 0;
  uint16_t sourceCount = 0;
  uint32_t target = 0;
  uint16_t targetCount = 0;
};

struct SFixItemOK {
  uint32_t character = 0;
  uint32_t serial = 0;
  uint8_t currency = 0;
  uint16_t value = 0;  // the renewed days
  uint16_t price = 0;
  uint32_t value2 = 0;
  double date = 0.0;
};

struct SItemTimeout {
  uint32_t character = 0;
  uint32_t serial = 0;
  uint32_t value = 0;
};

// The use-item replies: two, three or four values as received.
struct SUseItemReply {
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
  uint16_t d = 0;
};

struct SLevelUpReply {
  uint32_t a = 0;
  int16_t b = 0;
  uint16_t c = 0;
};

struct SRecvItemOK {
  uint32_t mail = 0;
  SItemPayload item;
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

struct SStarPointUpdate {
  uint32_t character = 0;
  int32_t change = 0;
};

struct SSelfBalance {
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
};

struct SShopList {
  std::vector<uint16_t> shops;
};

// A character item list as the base client unpacks it.
struct SCharacterItemList {
  uint32_t character = 0;
  bool present = false;
  std::vector<SItemPayload> items;
};

class CInventoryMessages {
 public:
  // Message ids of the replies decoded here.
  enum : uint16_t {
    BUYITEM_OK = 0x8003,
    SELLITEM_OK = 0x8004,
    DROPITEM_OK = 0x8005,
    BUYITEM_ERROR = 0x8006,
    SELLITEM_ERROR = 0x8007,
    DROPITEM_ERROR = 0x8008,
    EQUIP_OK = 0x800c,
    UNLOAD_OK = 0x800d,
    OPENPACKAGE_OK = 0x800e,
    EQUIP_ERROR = 0x800f,
    UNLOAD_ERROR = 0x8010,
    OPENPACKAGE_ERROR = 0x8011,
    MOVEITEM_UPDATE = 0x8013,
    MOVEITEM_ERROR = 0x8014,
    SEPARATE_ITEM_OK = 0x8017,
    STACKUP_ITEM_OK = 0x8018,
    SEPARATE_ITEM_ERROR = 0x8019,
    STACKUP_ITEM_ERROR = 0x801a,
    ITEM_TIMEOUT = 0x801b,
    LEVELUP_OK = 0x8031,
    LEVELUP_ERROR = 0x8032,
    FIXITEM_OK = 0x8034,
    FIXITEM_ERROR = 0x8035,
    RECVITEM_OK = 0x803e,
    USEITEM_OK = 0x804c,
    USEITEM_ERROR = 0x804d,
    USEITEM_TOCHAR_OK = 0x8057,
    USEITEM_TOCHAR_ERROR = 0x8058,
    STARPOINT_UPDATE = 0x8061,
    SEPARATE_SETITEM_OK = 0x80db,
    COMBINE_SETITEM_OK = 0x80dc,
    COMMON_ERROR = 0x80dd,
    MONEY = 0x80e0,
    SELF_BALANCE = 0x80e2,
    // Base messages whose unpacking the base client does.
    SHOPLIST = 0x2036,
    CHARACTERITEMLIST = 0x3023,
  };

  // Decodes the payload of message `id` and calls its handler. False for an
  // id that is not one of these replies or a payload that does not hold its
  // fields (logged; nothing is called).
  static bool Dispatch(uint16_t id, const uint8_t* body, uint32_t length, CInventoryHandlers& handlers);

  // The item block at `blockOffset` and its attribute values at
  // `valuesOffset` (as many as the block's count at +137).
  static bool ReadItem(CNetBodyReader& r, uint32_t blockOffset, uint32_t valuesOffset, SItemPayload& out);
  // An item from the block and value views a receive callback hands on
  // (the values view may run past the item's own values).
  static bool ItemFromBytes(CNetBytes block, CNetBytes values, SItemPayload& out);
  // The character item list body (character id at 4, item count at 8,
  // present flag at 12, items from 16: each block followed by its values).
  static bool DecodeCharacterItemList(const uint8_t* body, uint32_t length, SCharacterItemList& out);
  // The shop list body: count at 4, 16-bit shop ids from 8.
  static bool DecodeShopList(const uint8_t* body, uint32_t length, SShopList& out);
  // A set split from its serial, part count and the entries' view.
  static bool SetSplitFromBytes(uint32_t setSerial, uint16_t partCount, CNetBytes entries, SSeparateSetItemOK& out);
  // A set combine from the views of the new set's block (+56), the twelve
  // part serials (+4) and the set's values (+200).
  static bool SetCombineFromBytes(CNetBytes block, CNetBytes serials, CNetBytes values, SCombineSetItemOK& out);
  // The part entries of a set split.
  static bool DecodeSeparateSetItem(const uint8_t* body, uint32_t length, SSeparateSetItemOK& out);
  static bool DecodeCombineSetItem(const uint8_t* body, uint32_t length, SCombineSetItemOK& out);
};

#include "net/client/InventoryHandlersMessages.h"

#include <cstring>

#include "net/client/InventoryHandlers.h"
#include "net/client/ItemBlock.h"

namespace {

constexpr uint32_t kBlock = static_cast<uint32_t>(SInventoryItem::kBlockSize);

bool ReadBlock(CNetBodyReader& r, uint32_t offset, ItemBlockBytes& out) {
  CNetBytes bytes;
  if (!r.BytesAt(offset, kBlock, bytes)) return false;
  std::memcpy(out.data(), bytes.data, kBlock);
  return true;
}

bool ReadValues(CNetBodyReader& r, uint32_t offset, uint32_t count, std::vector<uint16_t>& out) {
  if (!r.CheckCount(offset, count, 2)) return false;
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!r.ReadAt(offset + 2 * i, out[i])) return false;
  return true;
}

bool Decode(CNetBodyReader& r, SCharacterSerial& m) { return r.ReadAt(4, m.character) && r.ReadAt(8, m.serial); }

// (d4, d8, sw12)
bool DecodeTwoShort(CNetBodyReader& r, SCharacterTwoValues& m) {
  int16_t b = 0;
  if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.a) && r.ReadAt(12, b))) return false;
  m.b = b;
  return true;
}

// (d4, d8, d12)
bool DecodeTwoLong(CNetBodyReader& r, SCharacterTwoValues& m) {
  return r.ReadAt(4, m.character) && r.ReadAt(8, m.a) && r.ReadAt(12, m.b);
}

}  // namespace

bool CInventoryMessages::ReadItem(CNetBodyReader& r, uint32_t blockOffset, uint32_t valuesOffset, SItemPayload& out) {
  if (!ReadBlock(r, blockOffset, out.block)) return false;
  return ReadValues(r, valuesOffset, CItemBlock::AttributeCountOf(out.block.data()), out.values);
}

bool CInventoryMessages::ItemFromBytes(CNetBytes block, CNetBytes values, SItemPayload& out) {
  CNetBodyReader b(block, "item block");
  if (!ReadBlock(b, 0, out.block)) return false;
  CNetBodyReader v(values, "item attribute values");
  return ReadValues(v, 0, CItemBlock::AttributeCountOf(out.block.data()), out.values);
}

bool CInventoryMessages::DecodeCharacterItemList(const uint8_t* body, uint32_t length, SCharacterItemList& out) {
  CNetBodyReader r(body, length, "BREL_DB2X_CHARACTERITEMLIST");
  uint32_t count = 0, flag = 0;
  if (!(r.ReadAt(4, out.character) && r.ReadAt(8, count) && r.ReadAt(12, flag))) return false;
  out.present = flag != 0;
  out.items.clear();
  if (!out.present) return true;
  // Each item is at least a block: a count from the wire never runs a walk
  // past what arrived.
  if (!r.CheckCount(16, count, kBlock)) return false;
  uint32_t at = 16;
  for (uint32_t i = 0; i < count; ++i) {
    SItemPayload item;
    if (!ReadItem(r, at, at + kBlock, item)) return false;
    at += kBlock + 2 * static_cast<uint32_t>(item.values.size());
    out.items.push_back(std::move(item));
  }
  return true;
}

bool CInventoryMessages::DecodeShopList(const uint8_t* body, uint32_t length, SShopList& out) {
  CNetBodyReader r(body, length, "BREL_B2F2C_SHOPLIST");
  uint32_t count = 0;
  if (!r.ReadAt(4, count)) return false;
  return ReadValues(r, 8, count, out.shops);
}

bool CInventoryMessages::SetSplitFromBytes(uint32_t setSerial, uint16_t partCount, CNetBytes entries,
                                           SSeparateSetItemOK& out) {
  constexpr uint32_t kEntry = SSeparateSetItemOK::kEntrySize;
  CNetBodyReader r(entries, "VORA_S2C_SEPARATE_SETITEM_OK entries");
  if (!r.CheckCount(0, partCount, kEntry)) return false;
  out.setSerial = setSerial;
  out.partCount = partCount;
  out.entries.assign(entries.data, entries.data + static_cast<size_t>(partCount) * kEntry);
  out.parts.resize(partCount);
  for (uint32_t i = 0; i < partCount; ++i) {
    const uint32_t at = i * kEntry;
    SSetPart& p = out.parts[i];
    if (!(ReadBlock(r, at, p.block) && r.ReadAt(at + kBlock, p.values[0]) && r.ReadAt(at + kBlock + 2, p.values[1])))
      return false;
  }
  return true;
}

bool CInventoryMessages::DecodeSeparateSetItem(const uint8_t* body, uint32_t length, SSeparateSetItemOK& out) {
  CNetBodyReader r(body, length, "VORA_S2C_SEPARATE_SETITEM_OK");
  uint32_t serial = 0;
  uint16_t count = 0;
  CNetBytes entries;
  if (!(r.ReadAt(8, serial) && r.ReadAt(4, count) && r.RestAt(16, entries))) return false;
  return SetSplitFromBytes(serial, count, entries, out);
}

bool CInventoryMessages::SetCombineFromBytes(CNetBytes block, CNetBytes serials, CNetBytes values,
                                             SCombineSetItemOK& out) {
  CNetBodyReader s(serials, "VORA_S2C_COMBINE_SETITEM_OK serials");
  for (int i = 0; i < SCombineSetItemOK::kParts; ++i)
    if (!s.ReadAt(4 * static_cast<uint32_t>(i), out.parts[i])) return false;
  return ItemFromBytes(block, values, out.set);
}

bool CInventoryMessages::DecodeCombineSetItem(const uint8_t* body, uint32_t length, SCombineSetItemOK& out) {
  CNetBodyReader r(body, length, "VORA_S2C_COMBINE_SETITEM_OK");
  CNetBytes block, serials, values;
  if (!(r.BytesAt(56, kBlock, block) && r.BytesAt(4, 48, serials) && r.RestAt(200, values))) return false;
  return SetCombineFromBytes(block, serials, values, out);
}

bool CInventoryMessages::Dispatch(uint16_t id, const uint8_t* body, uint32_t length, CInventoryHandlers& h) {
  switch (id) {
    case BUYITEM_OK: {
      CNetBodyReader r(body, length, "VORA_DB2B2F2C_BUYITEM_OK");
      SBuyItemOK m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.currency) && r.ReadAt(38, m.b) && r.ReadAt(10, m.c) &&
            r.ReadAt(12, m.balance) && ReadItem(r, 16, 160, m.item)))
        return false;
      h.OnMSG_VORA_DB2B2F2C_BUYITEM_OK(m);
      return true;
    }
    case BUYITEM_ERROR:
    case SELLITEM_ERROR:
    case DROPITEM_ERROR:
    case FIXITEM_ERROR: {
      CNetBodyReader r(body, length, "item error reply");
      SCharacterTwoValues m;
      if (!DecodeTwoShort(r, m)) return false;
      if (id == BUYITEM_ERROR) h.OnMSG_VORA_DB2B2F2C_BUYITEM_ERROR(m);
      if (id == SELLITEM_ERROR) h.OnMSG_VORA_DB2B2F2C_SELLITEM_ERROR(m);
      if (id == DROPITEM_ERROR) h.OnMSG_VORA_DB2B2F2C_DROPITEM_ERROR(m);
      if (id == FIXITEM_ERROR) h.OnMSG_VORA_DB2B2F2C_FIXITEM_ERROR(m);
      return true;
    }
    case SELLITEM_OK:
    case DROPITEM_OK:
    case OPENPACKAGE_OK:
    case OPENPACKAGE_ERROR: {
      CNetBodyReader r(body, length, "item reply");
      SCharacterSerial m;
      if (!Decode(r, m)) return false;
      if (id == SELLITEM_OK) h.OnMSG_VORA_DB2B2F2C_SELLITEM_OK(m);
      if (id == DROPITEM_OK) h.OnMSG_VORA_DB2B2F2C_DROPITEM_OK(m);
      if (id == OPENPACKAGE_OK) h.OnMSG_VORA_S2C_OPENPACKAGE_OK(m);
      if (id == OPENPACKAGE_ERROR) h.OnMSG_VORA_S2C_OPENPACKAGE_ERROR(m);
      return true;
    }
    case EQUIP_OK:
    case EQUIP_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_EQUIP reply");
      SEquipReply m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(12, m.position) && r.ReadAt(8, m.serial))) return false;
      if (id == EQUIP_ERROR && !r.ReadAt(14, m.value)) return false;
      if (id == EQUIP_OK) h.OnMSG_VORA_S2C_EQUIP_OK(m);
      else h.OnMSG_VORA_S2C_EQUIP_ERROR(m);
      return true;
    }
    case UNLOAD_OK: {
      CNetBodyReader r(body, length, "VORA_S2C_UNLOAD_OK");
      SUnloadOK m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(12, m.newPosition) && r.ReadAt(14, m.oldPosition) &&
            r.ReadAt(8, m.serial)))
        return false;
      h.OnMSG_VORA_S2C_UNLOAD_OK(m);
      return true;
    }
    case UNLOAD_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_UNLOAD_ERROR");
      SUnloadError m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.position) && r.ReadAt(10, m.value))) return false;
      h.OnMSG_VORA_S2C_UNLOAD_ERROR(m);
      return true;
    }
    case MOVEITEM_UPDATE: {
      CNetBodyReader r(body, length, "VORA_S2C_MOVEITEM_UPDATE");
      SMoveUpdate m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(16, m.positionA) && r.ReadAt(8, m.serialA) &&
            r.ReadAt(18, m.positionB) && r.ReadAt(12, m.serialB)))
        return false;
      h.OnMSG_VORA_S2C_MOVEITEM_UPDATE(m);
      return true;
    }
    case MOVEITEM_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_MOVEITEM_ERROR");
      SMoveError m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.position) && r.ReadAt(12, m.serial))) return false;
      h.OnMSG_VORA_S2C_MOVEITEM_ERROR(m);
      return true;
    }
    case SEPARATE_ITEM_OK: {
      CNetBodyReader r(body, length, "VORA_S2C_SEPARATE_ITEM_OK");
      SSeparateItemOK m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.source) && r.ReadAt(12, m.remaining) &&
            ReadItem(r, 16, 160, m.item)))
        return false;
      h.OnMSG_VORA_S2C_SEPARATE_ITEM_OK(m);
      return true;
    }
    case SEPARATE_ITEM_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_SEPARATE_ITEM_ERROR");
      SSeparateItemError m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.serial) && r.ReadAt(12, m.count) && r.ReadAt(14, m.value)))
        return false;
      h.OnMSG_VORA_S2C_SEPARATE_ITEM_ERROR(m);
      return true;
    }
    case STACKUP_ITEM_OK: {
      CNetBodyReader r(body, length, "VORA_S2C_STACKUP_ITEM_OK");
      SStackUpItemOK m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.source) && r.ReadAt(12, m.sourceCount) &&
            r.ReadAt(16, m.target) && r.ReadAt(20, m.targetCount)))
        return false;
      h.OnMSG_VORA_S2C_STACKUP_ITEM_OK(m);
      return true;
    }
    case STACKUP_ITEM_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_STACKUP_ITEM_ERROR");
      SCharacterTwoValues m;
      if (!DecodeTwoLong(r, m)) return false;
      h.OnMSG_VORA_S2C_STACKUP_ITEM_ERROR(m);
      return true;
    }
    case ITEM_TIMEOUT: {
      CNetBodyReader r(body, length, "VORA_S2X_ITEM_TIMEOUT");
      SItemTimeout m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.serial) && r.ReadAt(12, m.value))) return false;
      h.OnMSG_VORA_S2X_ITEM_TIMEOUT(m);
      return true;
    }
    case FIXITEM_OK: {
      CNetBodyReader r(body, length, "VORA_DB2B2F2C_FIXITEM_OK");
      SFixItemOK m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.serial) && r.ReadAt(22, m.currency) && r.ReadAt(20, m.value) &&
            r.ReadAt(12, m.price) && r.ReadAt(16, m.value2) && r.ReadAt(24, m.date)))
        return false;
      h.OnMSG_VORA_DB2B2F2C_FIXITEM_OK(m);
      return true;
    }
    case USEITEM_OK:
    case USEITEM_ERROR:
    case USEITEM_TOCHAR_OK:
    case USEITEM_TOCHAR_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_USEITEM reply");
      SUseItemReply m;
      if (!(r.ReadAt(4, m.a) && r.ReadAt(8, m.b))) return false;
      if (id == USEITEM_OK) {
        h.OnMSG_VORA_S2C_USEITEM_OK(m);
      } else if (id == USEITEM_ERROR) {
        uint16_t c = 0;
        if (!r.ReadAt(12, c)) return false;
        m.c = c;
        h.OnMSG_VORA_S2C_USEITEM_ERROR(m);
      } else {
        if (!r.ReadAt(12, m.c)) return false;
        if (id == USEITEM_TOCHAR_OK) {
          h.OnMSG_VORA_S2C_USEITEM_TOCHAR_OK(m);
        } else {
          if (!r.ReadAt(16, m.d)) return false;
          h.OnMSG_VORA_S2C_USEITEM_TOCHAR_ERROR(m);
        }
      }
      return true;
    }
    case LEVELUP_OK:
    case LEVELUP_ERROR: {
      CNetBodyReader r(body, length, "VORA_S2C_LEVELUP reply");
      SLevelUpReply m;
      if (!(r.ReadAt(4, m.a) && r.ReadAt(8, m.b))) return false;
      if (id == LEVELUP_OK) {
        if (!r.ReadAt(10, m.c)) return false;
        h.OnMSG_VORA_S2C_LEVELUP_OK(m);
      } else {
        h.OnMSG_VORA_S2C_LEVELUP_ERROR(m);
      }
      return true;
    }
    case RECVITEM_OK: {
      CNetBodyReader r(body, length, "VORA_DB2B2F2C_RECVITEM_OK");
      SRecvItemOK m;
      if (!(r.ReadAt(4, m.mail) && ReadItem(r, 8, 152, m.item))) return false;
      h.OnMSG_VORA_DB2B2F2C_RECVITEM_OK(m);
      return true;
    }
    case SEPARATE_SETITEM_OK: {
      SSeparateSetItemOK m;
      if (!DecodeSeparateSetItem(body, length, m)) return false;
      h.OnMSG_VORA_S2C_SEPARATE_SETITEM_OK(m);
      return true;
    }
    case COMBINE_SETITEM_OK: {
      SCombineSetItemOK m;
      if (!DecodeCombineSetItem(body, length, m)) return false;
      h.OnMSG_VORA_S2C_COMBINE_SETITEM_OK(m);
      return true;
    }
    case STARPOINT_UPDATE: {
      CNetBodyReader r(body, length, "VORA_S2S_STARPOINT_UPDATE");
      SStarPointUpdate m;
      if (!(r.ReadAt(4, m.character) && r.ReadAt(8, m.change))) return false;
      h.OnMSG_VORA_S2S_STARPOINT_UPDATE(m);
      return true;
    }
    case COMMON_ERROR:
    case MONEY: {
      CNetBodyReader r(body, length, id == MONEY ? "VORA_S2C_MONEY" : "VORA_STSC_COMMON_ERROR");
      uint32_t v = 0;
      if (!r.ReadAt(4, v)) return false;
      if (id == MONEY) h.OnMSG_VORA_S2C_MONEY(static_cast<int32_t>(v));
      else h.OnMSG_VORA_STSC_COMMON_ERROR(v);
      return true;
    }
    case SELF_BALANCE: {
      CNetBodyReader r(body, length, "VORA_S2C_SELF_BALANCE");
      SSelfBalance m;
      if (!(r.ReadAt(4, m.a) && r.ReadAt(8, m.b) && r.ReadAt(12, m.c))) return false;
      h.OnMSG_VORA_S2C_SELF_BALANCE(m);
      return true;
    }
    case SHOPLIST: {
      SShopList m;
      if (!DecodeShopList(body, length, m)) return false;
      h.OnMSG_BREL_B2F2C_SHOPLIST(m);
      return true;
    }
    case CHARACTERITEMLIST: {
      SCharacterItemList m;
      if (!DecodeCharacterItemList(body, length, m)) return false;
      h.OnCharacterItemList(m);
      return true;
    }
    default:
      return false;
  }
}

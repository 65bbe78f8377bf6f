/*
 * Turns the byte views of a receive callback into item records whose sizes have been checked. Each
 * public function wraps its views in bounds-checked readers and fills the caller's record field by
 * field, the block coming before the values because the block says how many there are. The first
 * read that fails ends the call with false, and the record may then be partly filled, so callers
 * must drop it.
 */
#include "net/client/InventoryHandlersMessages.h"

#include <cstring>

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
  // The count is checked against the view before the vector grows, so a false count cannot cause a
  // large allocation.
  if (!r.CheckCount(offset, count, 2)) return false;
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!r.ReadAt(offset + 2 * i, out[i])) return false;
  return true;
}

}  // namespace

bool CInventoryMessages::ItemFromBytes(CNetBytes block, CNetBytes values, SItemPayload& out) {
  CNetBodyReader b(block, "item block");
  if (!ReadBlock(b, 0, out.block)) return false;
  CNetBodyReader v(values, "item attribute values");
  // The block's one-byte attribute count decides how many values are read, so 3 takes 6 bytes and
  // leaves the rest of the view alone.
  return ReadValues(v, 0, CItemBlock::AttributeCountOf(out.block.data()), out.values);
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
    // Of the 152 bytes of an entry, 0 to 143 are the block and 144 and 146 hold the two values;
    // the last four stay only in the raw copy.
    if (!(ReadBlock(r, at, p.block) && r.ReadAt(at + kBlock, p.values[0]) && r.ReadAt(at + kBlock + 2, p.values[1])))
      return false;
  }
  return true;
}

bool CInventoryMessages::SetCombineFromBytes(CNetBytes block, CNetBytes serials, CNetBytes values,
                                             SCombineSetItemOK& out) {
  CNetBodyReader s(serials, "VORA_S2C_COMBINE_SETITEM_OK serials");
  for (int i = 0; i < SCombineSetItemOK::kParts; ++i)
    if (!s.ReadAt(4 * static_cast<uint32_t>(i), out.parts[i])) return false;
  return ItemFromBytes(block, values, out.set);
}

/*
 * Turns channel bytes into the per-slot records of one frame and back, and saves and loads such a
 * frame as state. AddChannelData picks the decoder by channel and appends to that slot's list, so
 * several packets can fill one slot until kMaxRecords is reached. Save and Load must keep the same
 * field order, since the stream carries counts but no field names. Points are stored and sent as
 * packed 16-bit integers, from which SetPacked derives the floats.
 */
#include "game/MatchInput.h"

#include <cstring>

#include "Engine/app/BrelSerialize.h"
#include "net/lockstep/CommandRecord.h"

// An explicit list rather than a range, so a kind added later is refused until it is entered here.
bool IsIssuedCommandKind(int kind) {
  switch (kind) {
    case kCmdRunTo:
    case kCmdStop:
    case kCmdHoldBall:
    case kCmdPassDirection:
    case kCmdMoveTo:
    case kCmdKeepRunning:
    case kCmdShoot:
    case kCmdPassToPlayer:
    case kCmdKick:
    case kCmdCallBall:
    case kCmdUltimate:
      return true;
    default:
      return false;
  }
}

void SMatchCommand::SetPacked(int16_t x, int16_t y, int16_t z) {
  packed[0] = x;
  packed[1] = y;
  packed[2] = z;
  // The floats come from the integers, never the other way round in this step, so equal packed
  // values give equal points wherever a record is built.
  for (int i = 0; i < 3; ++i) point[i] = static_cast<float>(packed[i]) * CCommandRecord::kUnpackScale;
}

// Packs first and unpacks again, so a locally issued point is rounded just as it will be for
// whoever decodes it.
void SMatchCommand::SetPoint(const float p[3]) {
  SetPacked(CCommandRecord::PackCoordinate(p[0]), CCommandRecord::PackCoordinate(p[1]),
            CCommandRecord::PackCoordinate(p[2]));
}

// Empties the slots only; the frame number stays.
void SMatchFrameInput::Clear() {
  for (SSlotInput& s : slots) s.Clear();
}

namespace {

bool DecodeActionList(const uint8_t* data, size_t size, SActionRecord* out, uint8_t& count) {
  if (data == nullptr || size < 1) return false;
  const size_t n = data[0];
  // The size must match the count byte exactly. This one check keeps the record reads below inside
  // the data and also refuses trailing bytes.
  if (size != 1 + n * matchinput::kActionRecordSize) return false;
  size_t kept = count;
  // Appends after the records already held. Those beyond the room are dropped, yet the list still
  // counts as accepted.
  for (size_t i = 0; i < n && kept < matchinput::kMaxRecords; ++i, ++kept) {
    const uint8_t* r = data + 1 + i * matchinput::kActionRecordSize;
    out[kept].playerId = r[0];
    out[kept].value = r[1];
    // Bytes 2 and 3 are not read; EncodeActionList writes them as zero.
    out[kept].id = yb::LoadLE<int32_t>(r + 4);
  }
  count = static_cast<uint8_t>(kept);
  return true;
}

bool DecodeControlBatch(const uint8_t* data, size_t size, SMatchCommand* out, uint8_t& count) {
  const int n = BREL_CSerializeX::CountObjects(data, size);
  if (n < 0) return false;
  // Check every object before keeping any, so a bad batch is dropped whole.
  CCommandRecord record;
  SMatchCommand decoded[matchinput::kMaxRecords];
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!BREL_CSerializeX::ReadObject(data, size, i, &record)) return false;
    // Continues rather than stops, so surplus objects are still read and a bad one late in the
    // batch still refuses the whole batch.
    if (count + kept >= matchinput::kMaxRecords) continue;
    SMatchCommand& c = decoded[kept++];
    c.kind = record.m_byKind;
    c.playerId = record.m_byId;
    c.flag = record.m_byFlag;
    c.SetPacked(record.m_packed[0], record.m_packed[1], record.m_packed[2]);
  }
  // The slot's list and count change only now, after the loop has read every object.
  for (int i = 0; i < kept; ++i) out[count + i] = decoded[i];
  count = static_cast<uint8_t>(count + kept);
  return true;
}

}  // namespace

bool SMatchFrameInput::AddChannelData(int slot, int channel, const uint8_t* data, size_t size) {
  if (slot < 0 || slot >= matchinput::kMaxSlots) return false;
  SSlotInput& s = slots[slot];
  switch (channel) {
    case matchinput::kControl:
      return DecodeControlBatch(data, size, s.control, s.controlCount);
    case matchinput::kSpecialAction:
      return DecodeActionList(data, size, s.sa, s.saCount);
    case matchinput::kItem:
      return DecodeActionList(data, size, s.item, s.itemCount);
    default:
      return false;
  }
}

void SMatchFrameInput::Save(CStateWriter& out, int slotCount) const {
  // The clamped count is what gets written, so Load reads back exactly the slots that follow.
  if (slotCount < 0) slotCount = 0;
  if (slotCount > matchinput::kMaxSlots) slotCount = matchinput::kMaxSlots;
  out.U32(frame);
  out.U8(static_cast<uint8_t>(slotCount));
  for (int i = 0; i < slotCount; ++i) {
    const SSlotInput& s = slots[i];
    out.U8(s.controlCount);
    out.U8(s.saCount);
    out.U8(s.itemCount);
    for (int k = 0; k < s.controlCount; ++k) {
      const SMatchCommand& c = s.control[k];
      out.U8(c.kind);
      out.U8(c.playerId);
      // The casts keep the 16 bits: -1 is written as 65535, and Load's cast turns it back into -1.
      out.U16(static_cast<uint16_t>(c.packed[0]));
      out.U16(static_cast<uint16_t>(c.packed[1]));
      out.U16(static_cast<uint16_t>(c.packed[2]));
      out.U8(c.flag);
    }
    for (int k = 0; k < s.saCount; ++k) {
      out.U8(s.sa[k].playerId);
      out.U8(s.sa[k].value);
      out.I32(s.sa[k].id);
    }
    for (int k = 0; k < s.itemCount; ++k) {
      out.U8(s.item[k].playerId);
      out.U8(s.item[k].value);
      out.I32(s.item[k].id);
    }
  }
}

bool SMatchFrameInput::Load(CStateReader& in) {
  // Load fills only the slots in the stream, so the rest must not keep records of an earlier
  // frame.
  Clear();
  frame = in.U32();
  const int slotCount = in.U8();
  if (!in.Ok() || slotCount > matchinput::kMaxSlots) return false;
  for (int i = 0; i < slotCount; ++i) {
    SSlotInput& s = slots[i];
    s.controlCount = in.U8();
    s.saCount = in.U8();
    s.itemCount = in.U8();
    // The counts bound the loops over fixed arrays below, so they are checked before any record is
    // read.
    if (s.controlCount > matchinput::kMaxRecords || s.saCount > matchinput::kMaxRecords ||
        s.itemCount > matchinput::kMaxRecords) {
      in.Fail();
      Clear();
      return false;
    }
    for (int k = 0; k < s.controlCount; ++k) {
      SMatchCommand& c = s.control[k];
      c.kind = in.U8();
      c.playerId = in.U8();
      // Three separate statements, because C++ does not fix the order in which function arguments
      // are evaluated and the reads must follow the stream.
      const auto x = static_cast<int16_t>(in.U16());
      const auto y = static_cast<int16_t>(in.U16());
      const auto z = static_cast<int16_t>(in.U16());
      c.SetPacked(x, y, z);
      c.flag = in.U8();
    }
    for (int k = 0; k < s.saCount; ++k) {
      s.sa[k].playerId = in.U8();
      s.sa[k].value = in.U8();
      s.sa[k].id = in.I32();
    }
    for (int k = 0; k < s.itemCount; ++k) {
      s.item[k].playerId = in.U8();
      s.item[k].value = in.U8();
      s.item[k].id = in.I32();
    }
  }
  // Running out of bytes inside the record loops is noticed only here; the slots are then emptied
  // so that no half-read input remains.
  if (!in.Ok()) Clear();
  return in.Ok();
}

namespace {

// The 9-byte wire form from a record's packed point as it stands, so a
// decoded record encodes back to the same bytes (packing the unpacked
// floats again could move a coordinate by one step).
class CPackedCommand : public BREL_CSerialObject {
 public:
  // Only a reference is kept, so the command must outlive this object.
  explicit CPackedCommand(const SMatchCommand& c) : m_c(c) {}
  bool Serialize() override {
    uint8_t b[CCommandRecord::kWireSize];
    b[0] = m_c.kind;
    b[1] = m_c.playerId;
    // The coordinates take two bytes each, little-endian, at offsets 2, 4 and 6, which leaves byte
    // 8 for the flag.
    for (int i = 0; i < 3; ++i) yb::StoreLE<int16_t>(b + 2 + 2 * i, m_c.packed[i]);
    b[8] = m_c.flag;
    return Write(b, sizeof b);
  }
  // This wrapper only writes; DecodeControlBatch reads the same form through CCommandRecord.
  bool Deserialize() override { return false; }
  int GetSize() const override { return static_cast<int>(CCommandRecord::kWireSize); }

 private:
  const SMatchCommand& m_c;
};

}  // namespace

size_t EncodeControlBatch(const SMatchCommand* records, int count, uint8_t* out, size_t capacity) {
  BREL_CSerializeX batch;
  batch.Reset();
  for (int i = 0; i < count; ++i) {
    CPackedCommand record(records[i]);
    // One refused record gives up the whole batch, so 0 means that nothing was written to the
    // output.
    if (!batch.AddSerialObject(&record)) return 0;
  }
  return batch.Write(out, capacity);
}

size_t EncodeActionList(const SActionRecord* records, int count, uint8_t* out, size_t capacity) {
  // The count has to fit the single byte at the front.
  if (count < 0 || count > 255) return 0;
  const size_t size = 1 + static_cast<size_t>(count) * matchinput::kActionRecordSize;
  // Checked before the first write, so a buffer that is too small stays untouched.
  if (size > capacity) return 0;
  out[0] = static_cast<uint8_t>(count);
  for (int i = 0; i < count; ++i) {
    uint8_t* r = out + 1 + static_cast<size_t>(i) * matchinput::kActionRecordSize;
    // Clears the unused bytes too, so equal records encode to equal bytes.
    std::memset(r, 0, matchinput::kActionRecordSize);
    r[0] = records[i].playerId;
    r[1] = records[i].value;
    yb::StoreLE<int32_t>(r + 4, records[i].id);
  }
  return size;
}

int32_t matchindex::FromCoordinate(float x) {
  // Rounds to the nearest index, halves upward: 3.4 becomes 3.9 and gives 3, while 3.5 becomes 4.0
  // and gives 4. From -0.5 the result is 0, but -0.6 is refused with -1. At the upper end, kMax +
  // 0.5 is already refused.
  const float v = x + 0.5f;
  // Not `v < 0`: a NaN fails every comparison and is refused too.
  if (!(v >= 0.0f) || v >= static_cast<float>(kMax + 1)) return -1;
  // The value is not negative here, so cutting off the fraction is the same as rounding down.
  return static_cast<int32_t>(v);
}

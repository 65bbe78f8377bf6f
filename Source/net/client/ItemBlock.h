#pragma once
// The fixed-offset blocks that item replies change: the 144-byte item block
// of an owned item and the 1096-byte character data block, both kept byte
// for byte as the server sends them. Every field is read and written here,
// through one bounds-checked accessor, so no offset can reach past a block.
#include <cstddef>
#include <cstdint>

#include "Platform/ByteOrder.h"

// A little-endian view of a block of N bytes. A field that does not lie
// wholly inside the block reads as 0 and is not written.
template <size_t N>
class CFixedBlock {
 public:
  static constexpr size_t kSize = N;
  explicit CFixedBlock(uint8_t* bytes) : m_p(bytes) {}

  template <typename T>
  T Get(size_t offset) const {
    T v{};
    if (m_p) yb::ReadFieldLE(m_p, N, offset, v);
    return v;
  }
  template <typename T>
  bool Set(size_t offset, T value) {
    return m_p && yb::WriteFieldLE(m_p, N, offset, value);
  }
  uint8_t* Data() const { return m_p; }
  // A field of a block only read.
  template <typename T>
  static T Read(const uint8_t* bytes, size_t offset) {
    T v{};
    if (bytes) yb::ReadFieldLE(bytes, N, offset, v);
    return v;
  }

 private:
  uint8_t* m_p;
};

// The item block's fields the client reads and changes.
class CItemBlock : public CFixedBlock<144> {
 public:
  static constexpr size_t kSerial = 0;
  static constexpr size_t kItemId = 4;
  static constexpr size_t kCount = 12;
  static constexpr size_t kKind = 14;
  static constexpr size_t kSubKind = 15;
  static constexpr size_t kMask = 16;
  static constexpr size_t kPosition = 20;
  static constexpr size_t kRenewValue = 22;  // the days of a time limit
  static constexpr size_t kDate = 24;        // OLE automation date
  static constexpr size_t kExpired = 32;
  static constexpr size_t kOpened = 35;      // counting has begun
  static constexpr size_t kActive = 36;
  static constexpr size_t kAttributeCount = 137;

  // Kind 19: the object lies in no bag and has no position map.
  static constexpr uint8_t kNoBagKind = 19;
  static constexpr int kBagKinds = 19;

  using CFixedBlock<144>::CFixedBlock;

  uint32_t Serial() const { return Get<uint32_t>(kSerial); }
  uint32_t ItemId() const { return Get<uint32_t>(kItemId); }
  int16_t Count() const { return Get<int16_t>(kCount); }
  uint8_t Kind() const { return Get<uint8_t>(kKind); }
  uint8_t SubKind() const { return Get<uint8_t>(kSubKind); }
  uint32_t Mask() const { return Get<uint32_t>(kMask); }
  int16_t Position() const { return Get<int16_t>(kPosition); }
  uint16_t RenewValue() const { return Get<uint16_t>(kRenewValue); }
  double Date() const { return Get<double>(kDate); }
  bool Expired() const { return Get<uint8_t>(kExpired) != 0; }
  bool Opened() const { return Get<uint8_t>(kOpened) != 0; }
  bool Active() const { return Get<uint8_t>(kActive) != 0; }
  uint8_t AttributeCount() const { return Get<uint8_t>(kAttributeCount); }

  void SetCount(int16_t v) { Set(kCount, v); }
  void SetPosition(int16_t v) { Set(kPosition, v); }
  void SetRenewValue(uint16_t v) { Set(kRenewValue, v); }
  void SetDate(double v) { Set(kDate, v); }
  void SetExpired(bool v) { Set<uint8_t>(kExpired, v ? 1 : 0); }
  void SetOpened(bool v) { Set<uint8_t>(kOpened, v ? 1 : 0); }

  static uint8_t KindOf(const uint8_t* block) { return Read<uint8_t>(block, kKind); }
  static uint8_t AttributeCountOf(const uint8_t* block) { return Read<uint8_t>(block, kAttributeCount); }

  // A kind that names one of the 19 bags (and so a position map).
  static bool IsBagKind(int kind) { return kind >= 0 && kind < kBagKinds; }
  // Kinds a block from the wire may carry: a bag, or 19 for none.
  static bool IsAcceptedKind(int kind) { return kind >= 0 && kind <= kNoBagKind; }
};

// The character data block's money and equipment fields.
class CCharacterBlock : public CFixedBlock<1096> {
 public:
  static constexpr size_t kCharacterId = 0;
  static constexpr size_t kStarPoints = 104;
  static constexpr size_t kEmptyStars = 108;
  static constexpr size_t kFullStars = 110;
  static constexpr size_t kEquipped = 268;  // 20 x 32-bit serials
  static constexpr size_t kClubDuty = 1080;
  static constexpr int kEquipPositions = 20;
  static constexpr int kAvatarParts = 12;

  using CFixedBlock<1096>::CFixedBlock;

  uint32_t CharacterId() const { return Get<uint32_t>(kCharacterId); }
  int32_t StarPoints() const { return Get<int32_t>(kStarPoints); }
  uint16_t EmptyStars() const { return Get<uint16_t>(kEmptyStars); }
  uint16_t FullStars() const { return Get<uint16_t>(kFullStars); }
  int8_t ClubDuty() const { return Get<int8_t>(kClubDuty); }
  static int8_t ClubDutyOf(const uint8_t* data) { return Read<int8_t>(data, kClubDuty); }
  void SetStarPoints(int32_t v) { Set(kStarPoints, v); }
  void SetEmptyStars(uint16_t v) { Set(kEmptyStars, v); }
  void SetFullStars(uint16_t v) { Set(kFullStars, v); }

  // Equipment positions 0 to 19; any other position reads 0 and is not
  // written.
  static bool IsEquipPosition(int position) { return position >= 0 && position < kEquipPositions; }
  uint32_t Equipped(int position) const {
    return IsEquipPosition(position) ? Get<uint32_t>(kEquipped + 4 * static_cast<size_t>(position)) : 0;
  }
  bool SetEquipped(int position, uint32_t serial) {
    return IsEquipPosition(position) && Set(kEquipped + 4 * static_cast<size_t>(position), serial);
  }
};

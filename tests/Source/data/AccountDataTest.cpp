#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"

using datatest::ScratchDir;

namespace {

SInventoryItem Owned(uint32_t objectId, uint32_t itemId, char kind = 'a', const std::string& contents = "") {
  SInventoryItem it;
  it.SetObjectId(objectId);
  it.SetItemId(itemId);
  it.SetKindLetter(kind);
  it.SetContents(contents);
  return it;
}

TEST(InventoryItem, BlockAndAttributes) {
  uint8_t block[SInventoryItem::kBlockSize];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = uint8_t(i * 7);
  block[37 + 99] = 'x';  // contents without a terminator inside its 100 bytes
  const uint16_t attrs[] = {5, 3, 5};
  SInventoryItem a(block, attrs, 3);
  EXPECT_EQ(a.m_setAttributes.size(), 2u);  // a value listed twice is held once
  SInventoryItem b;
  b.CopyFrom(a);
  EXPECT_EQ(0, std::memcmp(b.m_aBlock, block, sizeof block));
  b.CopyFrom(b);
  EXPECT_EQ(b.m_setAttributes.size(), 2u);
  EXPECT_EQ(a.GetContents().size(), 100u);  // never read past the field
  SInventoryItem c = Owned(9, 1201, 'd', std::string(150, '1'));
  EXPECT_TRUE(c.IsPackage());
  EXPECT_EQ(c.GetContents().size(), 99u);
  EXPECT_EQ(c.GetItemId(), 1201u);
  EXPECT_EQ(c.GetObjectId(), 9u);
}

TEST(AccountData, RecordFields) {
  SAccountRecord r;
  r.SetCharacterId(0, 11);
  r.SetCharacterId(2, -1);
  r.SetCoins(500);
  EXPECT_EQ(r.GetCharacterId(0), 11);
  EXPECT_EQ(r.GetCharacterId(2), -1);
  EXPECT_EQ(r.GetCharacterId(3), -1);
  EXPECT_EQ(yb::LoadLE<int32_t>(r.m_aBytes + 16), 500);
}

// Slot resolution and the emblem through the account's inventories and the
// item table of a small fixture.
TEST(AccountData, OwnedSlotsAndEmblem) {
  ScratchDir dir;
  dir.CopyFrom(datatest::Fixture("base"));
  int32_t askedClub = 0;
  SDataServices s;
  s.GetClubEmblem = [&](int32_t club) {
    askedClub = club;
    return club == 42 ? 777 : 0;
  };
  SetDataServices(s);
  {
    CGameDataManager m(dir.Path());
    SCharacterRecord& c0 = m.m_Account.m_aCharacters[0];
    SCharacterRecord& c1 = m.m_Account.m_aCharacters[1];
    c1.m_mapInventory[100] = Owned(100, 5);                   // Equip mask 4: slot 2
    c1.m_mapInventory[101] = Owned(101, 0, 'd', "7;0;5;x");  // a package of items 7 and 5
    c0.m_mapInventory[102] = Owned(102, 2001);
    int32_t owned[12] = {0, 100, 0, 0, 0, 0, 101};
    int32_t out[12] = {};
    m.ResolveOwnedEquipSlots(owned, out);
    EXPECT_EQ(out[1], 5);  // a plain owned item fills its own slot
    EXPECT_EQ(out[2], 5);  // item 5 of the package covers slot 2
    EXPECT_EQ(out[6], 0);

    EXPECT_EQ(m.GetPlayerInfoValue(1), 0);  // no current character
    m.m_Account.m_iCurCharacter = 0;
    EXPECT_EQ(m.GetPlayerInfoValue(1), 0);  // nothing worn at the emblem position
    c0.m_aContainers[0][12][12] = 102;
    EXPECT_EQ(m.GetPlayerInfoValue(1), 2001);
    c0.m_aContainers[0][12][12] = 555;  // an owned id the inventory lacks
    EXPECT_EQ(m.GetPlayerInfoValue(1), 0);
    yb::StoreLE<int32_t>(c0.m_aData + 1056, 42);
    EXPECT_EQ(m.GetPlayerInfoValue(2), 777);
    EXPECT_EQ(askedClub, 42);
    EXPECT_EQ(m.GetPlayerInfoValue(3), 0);
  }
  g_pGameDataManager = nullptr;
  ResetDataServices();
}

}  // namespace

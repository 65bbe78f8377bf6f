#include "net/client/EquipSlotResolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/client/ItemBlock.h"

namespace {

// Looks items up in one record and records what the resolver reports.
class RecordResolver : public EquipSlotResolver {
 public:
  explicit RecordResolver(SCharacterRecord& r) : m_r(r) {}
  SInventoryItem* GetItem(uint32_t serial) override {
    auto it = m_r.m_mapInventory.find(serial);
    return it == m_r.m_mapInventory.end() ? nullptr : &it->second;
  }
  void ReportError(int32_t code, int32_t a, int32_t b, uint32_t ch, int32_t pos, uint32_t serial) override {
    reports.push_back(std::to_string(code) + "," + std::to_string(a) + "," + std::to_string(b) + "," +
                      std::to_string(ch) + "," + std::to_string(pos) + "," + std::to_string(serial));
  }
  void OnItemChanged(uint32_t serial) override { changed.push_back(serial); }
  std::vector<std::string> reports;
  std::vector<uint32_t> changed;

 private:
  SCharacterRecord& m_r;
};

class EquipSlotResolverTest : public ::testing::Test {
 protected:
  EquipSlotResolverTest() : res(rec) { CCharacterBlock(rec.m_aData).Set<uint32_t>(0, 77); }

  // An owned item in the record's inventory and position map.
  SInventoryItem& Add(uint32_t serial, uint8_t kind, uint32_t mask, int16_t position) {
    SInventoryItem item;
    CItemBlock b(item.m_aBlock);
    b.Set<uint32_t>(CItemBlock::kSerial, serial);
    b.Set<uint8_t>(CItemBlock::kKind, kind);
    b.Set<uint32_t>(CItemBlock::kMask, mask);
    b.SetPosition(position);
    rec.m_aContainers[0][kind][position] = serial;
    return rec.m_mapInventory[serial] = item;
  }
  int16_t Pos(uint32_t serial) { return CItemBlock(rec.m_mapInventory.at(serial).m_aBlock).Position(); }
  uint32_t Eq(int i) { return CCharacterBlock(rec.m_aData).Equipped(i); }
  void SetEq(int i, uint32_t s) { CCharacterBlock(rec.m_aData).SetEquipped(i, s); }
  bool Apply(uint32_t serial, int16_t t) {
    return res.ApplyEquip(rec, rec.m_mapInventory.at(serial), t, rec.m_aContainers[0]);
  }
  CharacterSlotMap& Map(int kind) { return rec.m_aContainers[0][kind]; }

  SCharacterRecord rec;
  RecordResolver res;
};

TEST(EquipSlotResolverFreePosition, SmallestUnusedBagPlace) {
  struct Case {
    std::vector<int32_t> positions;
    int16_t expected;
  } cases[] = {
      {{100, 101, 103}, 102}, {{5, 100}, 101}, {{}, 100}, {{3, 4, 102}, 100}, {{100, 101, 102}, 103},
  };
  for (const Case& c : cases) {
    CharacterSlotMap m;
    for (int32_t p : c.positions) m[p] = 1;
    EXPECT_EQ(EquipSlotResolver::FindFreePosition(m), c.expected);
  }
}

TEST_F(EquipSlotResolverTest, EquipIntoAFreePositionMovesTheEntry) {
  Add(10, 3, 0x4, 105);  // a jersey in the bag, covering position 2
  ASSERT_TRUE(Apply(10, 2));
  EXPECT_EQ(Pos(10), 2);
  EXPECT_EQ(Map(3).count(105), 0u);
  EXPECT_EQ(Map(3).at(2), 10u);
  EXPECT_EQ(Eq(2), 10u);
  EXPECT_EQ(Eq(3), 0u);  // kind 3, but avatar parts go by their masks
}

TEST_F(EquipSlotResolverTest, EquipSwapsWithTheItemAtTheTarget) {
  Add(10, 3, 0x4, 105);
  Add(11, 3, 0x4, 2);
  SetEq(2, 11);
  ASSERT_TRUE(Apply(10, 2));
  EXPECT_EQ(Pos(10), 2);
  EXPECT_EQ(Pos(11), 105);
  EXPECT_EQ(Map(3).at(105), 11u);
  EXPECT_EQ(Map(3).at(2), 10u);
  EXPECT_EQ(Eq(2), 10u);
  EXPECT_EQ(res.changed, (std::vector<uint32_t>{11, 10}));
}

TEST_F(EquipSlotResolverTest, OverlappingEquippedItemGoesBackToTheBag) {
  Add(20, 4, 0x8, 3);      // shorts worn at position 3 (kind 4)
  Add(21, 4, 0x0, 100);    // the shorts bag already uses 100
  SetEq(3, 20);
  Add(30, 1, 0xC, 104);    // a tracksuit of kind 1 covering 2 and 3
  ASSERT_TRUE(Apply(30, 2));
  EXPECT_EQ(Pos(20), 101);  // first free place of its own bag
  EXPECT_EQ(Map(4).at(101), 20u);
  EXPECT_EQ(Map(4).count(3), 0u);
  EXPECT_EQ(Eq(2), 30u);
  EXPECT_EQ(Eq(3), 30u);
}

TEST_F(EquipSlotResolverTest, OverlappingItemAlreadyInTheBagKeepsItsPlace) {
  Add(20, 4, 0x8, 107);  // in the bag, but still named by the equipped entry
  SetEq(3, 20);
  Add(30, 1, 0x4, 104);  // covers only position 2, shares no bit with 20
  Add(31, 5, 0x8, 108);  // covers position 3
  ASSERT_TRUE(Apply(31, 3));
  EXPECT_EQ(Pos(20), 107);
  EXPECT_EQ(Eq(3), 31u);
  // An overlapping entry outside the new item's mask is emptied; one that
  // shares no bit stays.
  SetEq(6, 20);
  SetEq(8, 30);
  Add(32, 9, 0x18, 109);  // covers 3 and 4
  ASSERT_TRUE(Apply(32, 4));
  EXPECT_EQ(Eq(6), 0u);
  EXPECT_EQ(Eq(8), 30u);
  EXPECT_EQ(Eq(3), 32u);
  EXPECT_EQ(Eq(4), 32u);
  EXPECT_EQ(Pos(31), 100);  // worn at 3 since the first equip: back to its bag
}

TEST_F(EquipSlotResolverTest, AvatarPartOfKindEqualToACoveredPositionStillFreesIt) {
  Add(20, 4, 0x8, 3);  // shorts worn at 3
  SetEq(3, 20);
  Add(30, 3, 0xC, 104);  // kind 3 covering 2 and 3
  ASSERT_TRUE(Apply(30, 2));
  EXPECT_EQ(Eq(3), 30u);
  EXPECT_EQ(Pos(20), 100);
}

TEST_F(EquipSlotResolverTest, AvatarPartWhoseMaskMissesItsKindIsStillWornAtItsTarget) {
  // Kind 2 covering only position 3: written at 3 by its mask and at its
  // target 2 when the walk reaches its own kind.
  Add(50, 2, 0x8, 110);
  ASSERT_TRUE(Apply(50, 2));
  EXPECT_EQ(Eq(2), 50u);
  EXPECT_EQ(Eq(3), 50u);
  // A part without any mask bit is worn at its target alone.
  Add(51, 6, 0x0, 111);
  ASSERT_TRUE(Apply(51, 6));
  EXPECT_EQ(Eq(6), 51u);
  for (int i : {4, 5, 7}) EXPECT_EQ(Eq(i), 0u) << i;
}

TEST_F(EquipSlotResolverTest, AnOverlappedItemAtThePartsOwnKindStillGoesBackToTheBag) {
  // Shorts of kind 5 worn at position 4 only; a kind 4 item covering 4 is
  // put on: the shorts leave position 4 and go back to their bag.
  Add(60, 5, 0x10, 4);
  SetEq(4, 60);
  Add(61, 4, 0x10, 112);
  ASSERT_TRUE(Apply(61, 4));
  EXPECT_EQ(Eq(4), 61u);
  EXPECT_EQ(Pos(60), 100);
  EXPECT_EQ(Map(5).at(100), 60u);
}

TEST_F(EquipSlotResolverTest, FixedPositionKindsWriteOnlyTheirTarget) {
  Add(40, 15, 0x0, 120);  // a consumable into carry position 17
  ASSERT_TRUE(Apply(40, 17));
  EXPECT_EQ(Eq(17), 40u);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(Eq(i), 0u) << i;
  Add(41, 12, 0x0, 101);  // an emblem: written at i == kind, into its target
  ASSERT_TRUE(Apply(41, 12));
  EXPECT_EQ(Eq(12), 41u);
}

TEST_F(EquipSlotResolverTest, UnknownSerialsFail) {
  Add(10, 3, 0x4, 105);
  SetEq(5, 999);  // an equipped serial without an item
  EXPECT_FALSE(Apply(10, 2));
  ASSERT_EQ(res.reports.size(), 1u);
  EXPECT_EQ(res.reports[0], "10,0,0,77,2,10");
  EXPECT_EQ(Pos(10), 2);  // the changes before the failure stay

  // A target entry without its item: reported only with context a set.
  Map(3)[4] = 555;
  res.reports.clear();
  EXPECT_FALSE(Apply(10, 4));
  EXPECT_TRUE(res.reports.empty());
  res.SetContext(8, 9);
  EXPECT_FALSE(Apply(10, 4));
  ASSERT_EQ(res.reports.size(), 1u);
  EXPECT_EQ(res.reports[0], "10,8,9,77,4,10");
}

TEST_F(EquipSlotResolverTest, TargetsAndKindsWithoutAPlaceAreRefused) {
  Add(10, 3, 0x4, 105);
  EXPECT_FALSE(Apply(10, 20));
  EXPECT_FALSE(Apply(10, 100));
  EXPECT_FALSE(Apply(10, -1));
  EXPECT_EQ(Pos(10), 105);
  CItemBlock(rec.m_mapInventory.at(10).m_aBlock).Set<uint8_t>(CItemBlock::kKind, 19);
  EXPECT_FALSE(Apply(10, 2));
}

}  // namespace

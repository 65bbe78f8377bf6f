#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "data/AccountData.h"
#include "data/ItemSetTable.h"
#include "data/ItemTable.h"

namespace {

const std::string kDir = std::string(YB_TEST_DATA_DIR) + "/data2/itemset";

// Item id -> {type, equip mask}.
const std::map<int32_t, SItemSlotFacts> kItems = {
    {9000, {100, 0}},    // set item
    {9001, {1, 0x001}},  // member: slot 0
    {9002, {1, 0x006}},  // member: slots 1 and 2
    {9003, {1, 0x008}},  // member of set 9100: slot 3
    {9100, {100, 0}},    // set item
    {9200, {100, 0}},    // set item not in the set table
    {9300, {2, 0x01C, 100}},  // a set kept in the upper-body bag: marked by its SubType
    {500, {2, 0x010}},   // plain item for slot 4
    {501, {2, 0x020}},   // plain item for slot 5
    {600, {3, 0x040}},   // package contents
    {601, {3, 0x0C0}},   // package contents: slots 6 and 7
    {602, {3, 0x800}},   // slot 11
};

ItemFactsLookup Items() {
  return [](int32_t id, SItemSlotFacts& out) {
    auto it = kItems.find(id);
    if (it == kItems.end()) return false;
    out = it->second;
    return true;
  };
}

CItemSetTable Loaded(std::vector<std::string>* lines = nullptr) {
  CItemSetTable t;
  if (lines) BREL_SetPrintCapture([lines](int, const std::string& line) { lines->push_back(line); });
  t.Load(Items(), kDir + "/ItemSet.xml", kDir + "/SetCombine.xml");
  BREL_SetPrintCapture(nullptr);
  return t;
}

TEST(ItemSetTableTest, LoadsSetsAndSkipsMembersWithoutRecords) {
  std::vector<std::string> lines;
  CItemSetTable t = Loaded(&lines);
  ASSERT_EQ(t.m_mapItemSet.size(), 2u);
  const auto& set = t.m_mapItemSet.at(9000);
  ASSERT_EQ(set.size(), 2u);                                    // 4444 has no item record
  EXPECT_EQ(set.begin()->first, 9001);                          // ascending member ids
  EXPECT_EQ(set.at(9001), (std::vector<int32_t>{1, 2, 3, 4}));  // two nodes, file order
  EXPECT_EQ(set.at(9002), (std::vector<int32_t>{5, 6}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ItemSet.xml"), std::string::npos);
  EXPECT_NE(lines[0].find("4444"), std::string::npos);

  ASSERT_EQ(t.m_mapSetCombine.size(), 3u);
  EXPECT_EQ(t.m_mapSetCombine.at(1).ReqSlot, 2);
  EXPECT_EQ(t.m_mapSetCombine.at(1).Data, (std::vector<int32_t>{12, 34}));
  EXPECT_EQ(t.m_mapSetCombine.at(2).ReqSlot, 4);  // a later node wins
  EXPECT_EQ(t.m_mapSetCombine.at(2).Data, (std::vector<int32_t>{9003}));
  EXPECT_TRUE(t.m_mapSetCombine.at(3).Data.empty());
}

TEST(ItemSetTableTest, SplitCombineData) {
  struct Case {
    const char* text;
    std::vector<int32_t> ids;
  } cases[] = {
      {",12,,0,34,", {12, 34}}, {"7", {7}}, {"", {}}, {",", {}}, {"0,0", {}}, {"5,x,6", {5, 6}}, {" 8 , 9", {8, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(CItemSetTable::SplitCombineData(c.text), c.ids) << c.text;
}

TEST(ItemSetTableTest, MissingFilesLeaveTheTablesEmpty) {
  CItemSetTable t = Loaded();
  t.Load(Items(), kDir + "/none.xml", kDir + "/none2.xml");
  EXPECT_TRUE(t.m_mapItemSet.empty());
  EXPECT_TRUE(t.m_mapSetCombine.empty());
}

TEST(ItemSetTableTest, ResolvesSetItemsIntoMemberSlots) {
  CItemSetTable t = Loaded();
  int32_t equipped[12] = {9000, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0};
  int32_t out[12] = {};
  t.ResolveEquipSlots(equipped, out, Items());
  EXPECT_EQ(out[0], 9001);
  EXPECT_EQ(out[1], 9002);
  EXPECT_EQ(out[2], 9002);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 500);
}

TEST(ItemSetTableTest, ASetKeptInAPartsBagResolvesLikeATypeHundredSet) {
  CItemSetTable t = Loaded();
  t.m_mapItemSet[9300] = t.m_mapItemSet.at(9000);
  int32_t equipped[12] = {0, 0, 9300, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t out[12] = {};
  t.ResolveEquipSlots(equipped, out, Items());
  EXPECT_EQ(out[0], 9001);
  EXPECT_EQ(out[1], 9002);
  EXPECT_EQ(out[2], 9002);  // the members, never the set's own id
}

TEST(ItemSetTableTest, FilledSlotsKeepTheirItemButSetMembersOverwrite) {
  CItemSetTable t = Loaded();
  int32_t equipped[12] = {0, 0, 0, 501, 9100, 0, 0, 0, 0, 0, 0, 0};
  int32_t out[12] = {};
  out[3] = 77;  // already holds an item
  t.ResolveEquipSlots(equipped, out, Items());
  // Slot 3's own item does not replace 77, but set 9100's member covers slot 3.
  EXPECT_EQ(out[3], 9003);
  EXPECT_EQ(out[4], 0);

  int32_t out2[12] = {};
  out2[3] = 77;
  int32_t only3[12] = {0, 0, 0, 501};
  t.ResolveEquipSlots(only3, out2, Items());
  EXPECT_EQ(out2[3], 77);
}

TEST(ItemSetTableTest, UnknownSetsAndItemsWithoutRecords) {
  CItemSetTable t = Loaded();
  int32_t equipped[12] = {9200, 31337, 0};
  int32_t out[12] = {};
  t.ResolveEquipSlots(equipped, out, Items());
  EXPECT_EQ(out[0], 0);      // a set item not in the table writes nothing
  EXPECT_EQ(out[1], 31337);  // an id without a record is worn as it is
  // No item lookup at all: no crash, ids go to their own slots.
  int32_t out2[12] = {};
  t.ResolveEquipSlots(equipped, out2, nullptr);
  EXPECT_EQ(out2[0], 9200);
}

TEST(ItemSetTableTest, ResolvesOwnedItemsAndPackages) {
  CItemSetTable t = Loaded();
  // owned id -> facts; the lookup stands for the three inventories.
  std::map<int32_t, SOwnedItemFacts> owned = {
      {11, {500, false, ""}},
      {12, {700, true, "600;0;;601;x;602;99999"}},  // 0, empty, x and 99999 (no record) skipped
      {13, {501, false, ""}},
  };
  OwnedItemLookup lookup = [&](int32_t id, SOwnedItemFacts& out) {
    auto it = owned.find(id);
    if (it == owned.end()) return false;
    out = it->second;
    return true;
  };
  int32_t ownedIds[12] = {11, 0, 12, 0, 0, 13, 0, 0, 0, 0, 0, 4040};
  int32_t out[12] = {};
  out[11] = 0;
  t.ResolveOwnedEquipSlots(ownedIds, out, lookup, Items());
  EXPECT_EQ(out[0], 500);
  EXPECT_EQ(out[2], 0);    // the package itself is not worn
  EXPECT_EQ(out[6], 601);  // 601 listed after 600 wins slot 6
  EXPECT_EQ(out[7], 601);
  EXPECT_EQ(out[5], 501);
  EXPECT_EQ(out[11], 602);  // 4040 is in no inventory: slot 11 keeps the package's item
}

TEST(ItemSetTableTest, OwnedItemNotInAnyInventoryLeavesTheSlot) {
  CItemSetTable t = Loaded();
  OwnedItemLookup none = [](int32_t, SOwnedItemFacts&) { return false; };
  int32_t ownedIds[12] = {5, 6};
  int32_t out[12] = {};
  out[1] = 0;
  t.ResolveOwnedEquipSlots(ownedIds, out, none, Items());
  for (int32_t v : out) EXPECT_EQ(v, 0);
}

}  // namespace

namespace {

std::unique_ptr<SItemRecord> Record(int32_t id, int32_t type, uint16_t equip) {
  auto r = std::make_unique<SItemRecord>();
  r->Index = id;
  r->Type = type;
  r->Equip = equip;
  return r;
}

SInventoryItem Owned(uint32_t objectId, uint32_t itemId, char kind = 'a', const std::string& contents = "") {
  SInventoryItem item;
  item.SetObjectId(objectId);
  item.SetItemId(itemId);
  item.SetKindLetter(kind);
  item.SetContents(contents);
  return item;
}

TEST(ItemSetTableTest, ResolvesThroughTheItemTableAndTheAccount) {
  CItemTable items;
  items.Put(Record(9000, 100, 0));
  items.Put(Record(9001, 1, 0x001));
  items.Put(Record(9002, 1, 0x006));
  items.Put(Record(9003, 1, 0x008));
  items.Put(Record(500, 2, 0x010));
  items.Put(Record(601, 3, 0x0C0));
  items.Put(Record(602, 3, 0xF800));  // bits above 11 do not count

  CItemSetTable t;
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  t.Load(CItemSetTable::ItemFactsOf(items), kDir + "/ItemSet.xml", kDir + "/SetCombine.xml");
  BREL_SetPrintCapture(nullptr);
  EXPECT_EQ(lines.size(), 1u);  // member 4444
  EXPECT_EQ(t.m_mapItemSet.at(9000).size(), 2u);

  int32_t equipped[12] = {9000};
  int32_t out[12] = {};
  t.ResolveEquipSlots(equipped, out, CItemSetTable::ItemFactsOf(items));
  EXPECT_EQ(out[0], 9001);
  EXPECT_EQ(out[2], 9002);

  // Owned items live in the inventories of the three character records;
  // the first inventory holding an owned id wins.
  SAccountData account;
  account.m_aCharacters[1].m_mapInventory[70] = Owned(70, 500);
  account.m_aCharacters[2].m_mapInventory[70] = Owned(70, 9003);
  account.m_aCharacters[2].m_mapInventory[71] = Owned(71, 8000, 'e', "601;602");
  int32_t ownedIds[12] = {70, 71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t owned[12] = {};
  t.ResolveOwnedEquipSlots(ownedIds, owned, CItemSetTable::OwnedItemsOf(account), CItemSetTable::ItemFactsOf(items));
  EXPECT_EQ(owned[0], 500);
  EXPECT_EQ(owned[1], 0);
  EXPECT_EQ(owned[6], 601);
  EXPECT_EQ(owned[7], 601);
  EXPECT_EQ(owned[11], 602);
}

}  // namespace

namespace {

TEST(ItemSetTableTest, EmbeddedSampleTablesAgainstTheEmbeddedItems) {
  CItemTable items;
  ASSERT_TRUE(items.LoadItemInfo(std::string(YB_RESOURCE_DIR) + "/1033/Export/ItemInfo.xml"));
  CItemSetTable t;
  std::vector<std::string> lines;
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  t.Load(CItemSetTable::ItemFactsOf(items), std::string(YB_RESOURCE_DIR) + "/xml/Export/ItemSet.xml",
         std::string(YB_RESOURCE_DIR) + "/xml/Export/SetCombine.xml");
  BREL_SetPrintCapture(nullptr);
  EXPECT_TRUE(lines.empty());  // every member has an item record
  ASSERT_EQ(t.m_mapItemSet.size(), 3u);
  EXPECT_EQ(t.m_mapItemSet.at(1901).size(), 3u);
  EXPECT_EQ(t.m_mapItemSet.at(1902).size(), 3u);
  EXPECT_EQ(t.m_mapItemSet.at(8801).size(), 3u);
  EXPECT_EQ(t.m_mapItemSet.at(1901).at(1401), (std::vector<int32_t>{2, 1}));
  ASSERT_EQ(t.m_mapSetCombine.size(), 3u);
  EXPECT_EQ(t.m_mapSetCombine.at(1902).Data, (std::vector<int32_t>{1202, 1302, 1402}));

  // The set item covers the members' slots as the item table gives them.
  const SItemRecord* set = items.Get(1901);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->SubType, CItemSetTable::kSetMarker);
  int32_t equipped[12] = {};
  equipped[2] = 1901;
  int32_t out[12] = {};
  t.ResolveEquipSlots(equipped, out, CItemSetTable::ItemFactsOf(items));
  for (int32_t member : {1201, 1301, 1401}) {
    const SItemRecord* r = items.Get(member);
    ASSERT_NE(r, nullptr) << member;
    for (int n = 0; n < 12; ++n) {
      if (r->Equip & (1u << n)) {
        EXPECT_EQ(out[n], member) << "slot " << n;
      }
    }
  }
}

}  // namespace

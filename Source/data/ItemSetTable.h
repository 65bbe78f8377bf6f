#pragma once
// Item sets and set combinations, read at start-up from
// ".\Resource\xml\Export\ItemSet.xml" and ".\Resource\xml\Export\SetCombine.xml",
// and the resolution of a character's equipped items into the twelve avatar
// slots: a set item (type 100, or a part's type with the set marker
// SubType 100, as the wardrobe's combinable sets are kept) stands for its
// members, a package item for
// the items its contents text lists, each member or listed item filling the
// slots of its equip mask.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SSetCombineInfo {
  int32_t ReqSlot = 0;
  std::vector<int32_t> Data;  // item ids
};

// What slot resolution needs of an item record.
struct SItemSlotFacts {
  int32_t Type = 0;
  uint16_t Equip = 0;   // bit n: occupies avatar slot n (bits 0 to 11)
  int32_t SubType = 0;  // 100: the set marker
};
// Fills the facts of an item id; false when there is no such item.
using ItemFactsLookup = std::function<bool(int32_t itemId, SItemSlotFacts& out)>;

// What resolution needs of an owned item.
struct SOwnedItemFacts {
  int32_t ItemID = 0;
  bool IsPackage = false;  // kind letter "d" or "e"
  std::string Contents;    // a package's item ids separated by ";"
};
// Finds an owned-item id in the account's inventories (slots 0, 1, 2 in
// order); false when none holds it.
using OwnedItemLookup = std::function<bool(int32_t ownedId, SOwnedItemFacts& out)>;

class CItemTable;
struct SAccountData;

class CItemSetTable {
 public:
  static constexpr int kAvatarSlots = 12;
  static constexpr int32_t kSetItemType = 100;
  static constexpr int32_t kSetMarker = 100;  // SubType of a set item
  static bool IsSetItem(const SItemSlotFacts& f) { return f.Type == kSetItemType || f.SubType == kSetMarker; }
  static constexpr const char* kItemSetPath = ".\\Resource\\xml\\Export\\ItemSet.xml";
  static constexpr const char* kSetCombinePath = ".\\Resource\\xml\\Export\\SetCombine.xml";

  // Replaces both tables from their files. Set members without an item
  // record are skipped and logged (when `items` is given).
  void Load(const ItemFactsLookup& items, const std::string& itemSetPath = kItemSetPath,
            const std::string& setCombinePath = kSetCombinePath);
  bool LoadItemSets(const std::string& path, const ItemFactsLookup& items);
  bool LoadSetCombine(const std::string& path);

  // The item ids of a "Data" text: pieces between commas, empty pieces and
  // pieces reading 0 skipped.
  static std::vector<int32_t> SplitCombineData(const std::string& text);

  // Resolve 12 equipped item ids (0 empty) into 12 output slots. A slot
  // whose output already holds an item is not filled from its own item;
  // set members and package items overwrite every slot their masks cover.
  void ResolveEquipSlots(const int32_t* itemIds, int32_t* outSlots, const ItemFactsLookup& items) const;
  void ResolveOwnedEquipSlots(const int32_t* ownedIds, int32_t* outSlots, const OwnedItemLookup& owned,
                              const ItemFactsLookup& items) const;

  // The lookups over the data manager's item table and account block.
  static ItemFactsLookup ItemFactsOf(const CItemTable& items);
  // Searches the inventories of character records 0, 1, 2 in this order.
  static OwnedItemLookup OwnedItemsOf(const SAccountData& account);

  // set item id -> member item id -> bonus values
  std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> m_mapItemSet;
  std::map<int32_t, SSetCombineInfo> m_mapSetCombine;
};

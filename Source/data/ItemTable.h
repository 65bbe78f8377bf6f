#pragma once
// Item records by item id (0 to 99999) and the price offers attached to
// them. Only defined ids hold a record; every other id reads as none.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "data/ItemRecord.h"

class BREL_CXmlElem;
class BREL_CXmlElemList;

class CItemTable {
 public:
  static constexpr int32_t kSlotCount = 100000;

  // The record of an item id, null when there is none (or the id lies
  // outside the table).
  SItemRecord* Get(int32_t itemId);
  const SItemRecord* Get(int32_t itemId) const;
  SItemRecord* operator[](int32_t itemId) { return Get(itemId); }
  const SItemRecord* operator[](int32_t itemId) const { return Get(itemId); }
  size_t Count() const { return m_records.size(); }
  void Clear() { m_records.clear(); }
  // Stores a record in its own slot (a later record of an id replaces the
  // earlier one); false, storing nothing, for an id outside the table.
  bool Put(std::unique_ptr<SItemRecord> record);

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [id, rec] : m_records) f(*rec);
  }

  // Adds the "Item" entries of an ItemInfo file; false when it does not parse.
  bool LoadItemInfo(const std::string& path);
  // Attaches the offers of an ItemPriceInfo file; false when it does not parse.
  bool LoadItemPriceInfo(const std::string& path);

  static void ParseItemRecord(const BREL_CXmlElem& elem, SItemRecord& out);
  // Appends the offers of one item's "ItemPrice" list; offers whose list
  // number lies outside 0 to 29 are skipped and logged with `where`.
  static void ParseItemPrices(SItemRecord& item, const BREL_CXmlElemList& prices, const char* where);

 private:
  std::unordered_map<int32_t, std::unique_ptr<SItemRecord>> m_records;
};

// The five-digit texture name of a numbered model: the model text's leading
// number (as atoi reads it) plus the offset, "%05lld" (wide, so no sum
// overflows). Garments in a match and skins in the menus use the same rule.
std::string NumberedTextureName(const std::string& model, int32_t offset);

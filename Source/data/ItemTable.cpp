/*
 * Fills the table from two XML files and builds texture names. Item definitions must be loaded
 * before prices, because offers are attached only to records that already exist; prices read into
 * an empty table are all skipped. Loaded records enter through Put, which checks the id and takes
 * ownership, so a pointer from Get lasts only until that record is replaced or the table is
 * cleared.
 */
#include "data/ItemTable.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "common/XmlEntries.h"
#include "data/DataText.h"

using yb::data::TextToFlag;
using yb::data::TextToFloat;
using yb::data::TextToInt;
using yb::data::TextToUInt;

SItemRecord* CItemTable::Get(int32_t itemId) {
  auto it = m_records.find(itemId);
  return it == m_records.end() ? nullptr : it->second.get();
}

const SItemRecord* CItemTable::Get(int32_t itemId) const {
  auto it = m_records.find(itemId);
  return it == m_records.end() ? nullptr : it->second.get();
}

bool CItemTable::Put(std::unique_ptr<SItemRecord> record) {
  if (!record || record->Index < 0 || record->Index >= kSlotCount) return false;
  // The key is copied out before the move, since record is null afterwards. Replacing an id
  // destroys the former record together with its price lists.
  const int32_t id = record->Index;
  m_records[id] = std::move(record);
  return true;
}

void CItemTable::ParseItemRecord(const BREL_CXmlElem& e, SItemRecord& r) {
  r.Index = TextToInt(e["Index"]);
  r.Name = e["Name"];
  r.Description = e["Description"];
  r.Type = TextToInt(e["Type"]);
  r.SubType = TextToInt(e["SubType"]);
  r.Quality = TextToInt(e["Quality"]);
  r.Model = e["Model"];
  r.Icon = e["Icon"];
  r.TextureOffset = TextToInt(e["TextureOffset"]);
  r.ReqLevel = TextToInt(e["ReqLevel"]);
  r.ReqSex = TextToInt(e["ReqSex"]);
  r.ReqMap = TextToInt(e["ReqMap"]);
  r.ReqEmblem = TextToInt(e["ReqEmblem"]);
  r.ReqPR = TextToInt(e["ReqPR"]);
  // Only the low 16 bits survive the cast: 65536 becomes 0 and -1 becomes 65535.
  r.Equip = static_cast<uint16_t>(TextToInt(e["Equip"]));
  r.Bonus = TextToInt(e["Bonus"]);
  r.Local = TextToFlag(e["Local"]);
  r.CanExchange = TextToFlag(e["CanExchange"]);
  r.CanThrow = TextToFlag(e["CanThrow"]);
  r.Newbie = TextToFlag(e["Newbie"]);
  r.Stack = TextToInt(e["Stack"]);
  r.ParserValues[0] = 10;
  r.ParserValues[1] = 100;
  r.ParserValues[2] = 100;
  r.Fury = TextToFloat(e["Fury"]);
  r.HasBall = TextToInt(e["HasBall"]);
  r.ActionItem = TextToInt(e["ActionItem"]);
  r.BuyLevel = TextToInt(e["BuyLevel"]);
}

bool CItemTable::LoadItemInfo(const std::string& path) {
  return yb::ForEachXmlEntry(path, "ItemInfo", "Item", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList&, int i) {
    auto rec = std::make_unique<SItemRecord>();
    ParseItemRecord(e, *rec);
    // Kept for the log line, because rec no longer owns the record once it has been moved into
    // Put.
    const int32_t id = rec->Index;
    if (!Put(std::move(rec))) {
      BREL_Print(1, "%s: Item %d has Index %d outside 0 to %d, skipped", path.c_str(), i, id, kSlotCount - 1);
    }
  });
}

void CItemTable::ParseItemPrices(SItemRecord& item, const BREL_CXmlElemList& prices, const char* where) {
  for (int j = 0; j < prices.GetElemNum(); ++j) {
    BREL_CXmlElem p;
    prices.GetElem(j, p);
    SItemPrice offer;
    // The mask wraps larger values, so 257 is stored as 1, and VIP cannot be negative in the list
    // sum below.
    offer.VIP = static_cast<uint8_t>(TextToInt(p["VIP"]) & 0xff);
    offer.ACTION = TextToInt(p["ACTION"]);
    offer.PAYMENT = TextToInt(p["PAYMENT"]);
    offer.PRICE = p["PRICE"];
    if (offer.PRICE.find('-') != std::string::npos) continue;  // not on sale
    // Each VIP level starts two lists after the previous one: VIP 3 with ACTION 1 gives list 7.
    // ACTION is not limited to 0 and 1, so VIP 0 with ACTION 2 lands in list 2, as VIP 1 with
    // ACTION 0 does. The 64-bit sum cannot overflow for a large ACTION.
    const int64_t list = int64_t(offer.VIP) * 2 + offer.ACTION;
    if (list < 0 || list >= SItemRecord::kPriceListCount) {
      BREL_Print(1, "%s: item %d ItemPrice %d has VIP %d ACTION %d, list %lld outside 0 to 29, skipped", where,
                 item.Index, j, offer.VIP, offer.ACTION, static_cast<long long>(list));
      continue;
    }
    // Offers are appended, so reading the same price file twice onto the same records doubles
    // them.
    item.Prices[static_cast<size_t>(list)].push_back(std::move(offer));
  }
}

bool CItemTable::LoadItemPriceInfo(const std::string& path) {
  return yb::ForEachXmlEntry(
      path, "ItemPriceInfo", "Item", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& items, int i) {
        const uint32_t id = TextToUInt(e["Index"]);
        // The unsigned comparison comes before the cast, so a large id cannot wrap to a negative
        // key.
        SItemRecord* item = id < uint32_t(kSlotCount) ? Get(static_cast<int32_t>(id)) : nullptr;
        if (!item) {
          BREL_Print(1, "%s: Item %d prices item %s, which the item table does not define, skipped", path.c_str(), i,
                     e["Index"]);
          return;
        }
        BREL_CXmlElemList prices;
        items.GetChildElemList(i, "ItemPrice", prices);
        ParseItemPrices(*item, prices, path.c_str());
      });
}

std::string NumberedTextureName(const std::string& model, int32_t offset) {
  // Base 10 keeps leading zeros from meaning octal: "012" with offset 5 gives "00017". Text
  // without a leading number counts as 0.
  const long long number = std::strtoll(model.c_str(), nullptr, 10);
  char b[32];
  // Five is a minimum width, so 123456 keeps its six digits.
  std::snprintf(b, sizeof b, "%05lld", number + offset);
  return b;
}

// The test server's shops and inventory: the shop list after the login,
// each shop's goods, and the item requests of the client's shop and
// inventory screens, answered from the scenario's goods and each
// character's items. The server keeps the balances: a purchase is charged
// at the shipped item price table's price (the one the client shows),
// scaled by the shop's percentage and rounded down.
#include <algorithm>
#include <cstring>

#include "Platform/ByteOrder.h"
#include "Platform/ExeDirectory.h"
#include "Source/data/ItemSetTable.h"
#include "Source/data/ItemTable.h"
#include "Source/net/client/OleDate.h"
#include "TestBody.h"
#include "TestServer.h"

namespace {

constexpr uint16_t kShopList = 0x2036, kShopInfo = 0x3025;
constexpr uint16_t kBuyOk = 0x8003, kDropOk = 0x8005, kBuyError = 0x8006, kEquipOk = 0x800c, kUnloadOk = 0x800d,
                   kOpenOk = 0x800e, kEquipError = 0x800f, kOpenError = 0x8011, kMoveUpdate = 0x8013,
                   kMoveError = 0x8014, kSplitOk = 0x8017, kStackOk = 0x8018, kSplitError = 0x8019,
                   kStackError = 0x801a, kUseOk = 0x804c, kUseError = 0x804d, kUseToCharOk = 0x8057,
                   kSeparateOk = 0x80db, kCombineOk = 0x80dc, kSelfBalance = 0x80e2, kFixOk = 0x8034,
                   kFixError = 0x8035;
constexpr int kStackLimit = 99;

// Buy errors: 0 wrong goods, 1 not enough money, 4 the bag place is taken.
constexpr int16_t kErrorType = 0, kErrorMoney = 1, kErrorPosition = 4;

// The shipped item table with its prices, beside the executable as the
// client's data is (read once).
const CItemTable& ShippedItems() {
  static const CItemTable table = [] {
    CItemTable t;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string root = std::string(dir) + "/Resource/1033/Export/";
    if (!t.LoadItemInfo(root + "ItemInfo.xml") || !t.LoadItemPriceInfo(root + "ItemPriceInfo.xml"))
      std::fprintf(stderr, "testserver: the item price table under %s does not read\n", root.c_str());
    return t;
  }();
  return table;
}

// The shipped item sets beside the executable (read once): a set item
// bought whole arrives as a package naming its pieces.
const CItemSetTable& ShippedSets() {
  static const CItemSetTable sets = [] {
    CItemSetTable s;
    char dir[260] = {};
    yb::GetExeDirectory(dir, sizeof dir);
    const std::string path = std::string(dir) + "/Resource/xml/Export/ItemSet.xml";
    if (!s.LoadItemSets(path, CItemSetTable::ItemFactsOf(ShippedItems())))
      std::fprintf(stderr, "testserver: the item sets in %s do not read\n", path.c_str());
    return s;
  }();
  return sets;
}

// The (price, amount) pairs of a PRICE text.
std::vector<std::pair<uint32_t, uint32_t>> PricePairs(const std::string& text) {
  std::vector<uint32_t> n;
  std::string token;
  for (char ch : text + ";") {
    if (ch == '/' || ch == ';' || ch == '\n' || ch == '\r') {
      if (!token.empty()) n.push_back(static_cast<uint32_t>(std::strtoul(token.c_str(), nullptr, 10)));
      token.clear();
    } else {
      token.push_back(ch);
    }
  }
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (size_t i = 0; i + 1 < n.size(); i += 2) out.emplace_back(n[i], n[i + 1]);
  return out;
}

}  // namespace

bool CTestServer::IsShopRequest(uint16_t id) {
  switch (id) {
    case 0x3018: case 0x8000: case 0x8002: case 0x8033: case 0x8009: case 0x800a: case 0x800b: case 0x8012: case 0x8015:
    case 0x8016: case 0x804b: case 0x8056: case 0x80d9: case 0x80da: case 0x80e1:
      return true;
    default:
      return false;
  }
}

void CTestServer::SendShopList(CNetSocketLink* link) {
  std::vector<uint16_t> shops;
  for (const auto& g : m_scenario.goods)
    if (g.shop != 4 && std::find(shops.begin(), shops.end(), g.shop) == shops.end()) shops.push_back(g.shop);
  if (shops.empty()) return;
  Body b;
  b.Zeros(4).Put<uint32_t>(static_cast<uint32_t>(shops.size()));
  for (uint16_t s : shops) b.Put<uint16_t>(s);
  Send(link, kShopList, b.bytes);
}

bool CTestServer::TablePrice(uint32_t item, uint8_t currency, uint16_t amount, uint8_t percent, int32_t& price) {
  const SItemRecord* r = ShippedItems().Get(static_cast<int32_t>(item));
  if (!r || r->Prices.empty()) return false;
  for (const SItemPrice& p : r->Prices[0])
    if (p.PAYMENT == currency)
      for (const auto& [amountPrice, days] : PricePairs(p.PRICE))
        if (days == amount) {
          const uint32_t product = amountPrice * percent;
          price = static_cast<int32_t>((product - product % 100) / 100);
          return true;
        }
  return false;
}

bool CTestServer::DrawPrice(uint8_t& currency, uint16_t& amount, int32_t& price) {
  for (int32_t kind = 60010; kind < CItemTable::kSlotCount; kind += 10) {
    const SItemRecord* r = ShippedItems().Get(kind);
    if (!r || r->Prices.empty() || r->Prices[0].empty()) continue;
    const SItemPrice& p = r->Prices[0].front();
    const auto pairs = PricePairs(p.PRICE);
    if (pairs.empty()) return false;
    currency = static_cast<uint8_t>(p.PAYMENT);
    price = static_cast<int32_t>(pairs.back().first);
    amount = static_cast<uint16_t>(pairs.back().second);
    return true;
  }
  return false;
}

bool CTestServer::FixPrice(uint32_t item, uint8_t currency, uint16_t days, int32_t& price) {
  const SItemRecord* r = ShippedItems().Get(static_cast<int32_t>(item));
  if (!r || r->Prices.size() < 2 || r->Prices[1].empty()) return false;
  const SItemPrice& p = r->Prices[1].front();
  if (p.PAYMENT != currency) return false;
  // The fix panel's factors of attribute row 0 by currency kind.
  static constexpr float kFactor[4] = {1.0f, 1.0f, 0.5f, 0.0f};
  for (const auto& [amountPrice, amountDays] : PricePairs(p.PRICE))
    if (amountDays == days) {
      price = static_cast<int32_t>(static_cast<float>(amountPrice) * kFactor[currency < 4 ? currency : 3]);
      return true;
    }
  return false;
}

CTestServer::ShopCharacter& CTestServer::ShopStateOf(int32_t character) {
  ShopCharacter& c = m_shopCharacters[character];
  if (c.loaded) return c;
  c.loaded = true;
  const TestScenario::Character values = m_scenario.CharacterOf(character);
  c.starPoints = values.starPoints;
  c.fullStars = values.fullStars;
  c.emptyStars = values.emptyStars;
  auto it = m_scenario.items.find(character);
  if (it != m_scenario.items.end())
    for (const TestScenario::Item& i : it->second)
      c.items[i.serial] = OwnedItem::Of(i);
  return c;
}

std::vector<uint8_t> CTestServer::ItemBlock(const OwnedItem& item) {
  std::vector<uint8_t> b(144, 0);
  yb::StoreLE<uint32_t>(b.data(), item.serial);
  yb::StoreLE<uint32_t>(b.data() + 4, item.itemId);
  yb::StoreLE<int16_t>(b.data() + 12, item.count);
  b[14] = item.kind;
  yb::StoreLE<uint32_t>(b.data() + 16, item.mask);
  yb::StoreLE<int16_t>(b.data() + 20, item.position);
  yb::StoreLE<uint16_t>(b.data() + 22, item.days);
  yb::StoreLE<double>(b.data() + 24, item.date);
  b[32] = item.wornOut ? 1 : 0;
  b[35] = item.opened ? 1 : 0;
  if (!item.contents.empty()) {  // a set: a package naming its pieces
    b[15] = 'd';
    std::memcpy(b.data() + 37, item.contents.data(), std::min<size_t>(item.contents.size(), 99));
  }
  return b;
}

void CTestServer::OnShopRequest(uint16_t id, const uint8_t* body, uint32_t length, CNetSocketLink* link, Peer& peer) {
  auto u32 = [&](uint32_t at) { return at + 4 <= length ? yb::LoadLE<uint32_t>(body + at) : 0u; };
  auto u16 = [&](uint32_t at) { return at + 2 <= length ? yb::LoadLE<uint16_t>(body + at) : uint16_t{0}; };
  if (id == 0x3018) {  // one shop's goods: item id, percentage, mark
    const uint16_t shop = u16(4);
    std::map<uint32_t, const TestScenario::Goods*> entries;
    for (const auto& g : m_scenario.goods)
      if (g.shop == shop) entries.emplace(g.itemId, &g);
    Body record;
    record.Zeros(8).Put<int16_t>(static_cast<int16_t>(entries.size()));
    for (const auto& [item, g] : entries) record.Put<uint32_t>(item).Put<uint8_t>(g->percent).Put<uint8_t>(g->mark).Zeros(14);
    if (record.bytes.size() < 64) record.Zeros(64 - record.bytes.size());
    Send(link, kShopInfo, Body().Zeros(4).Put<uint16_t>(shop).Zeros(2).Put<uint32_t>(1).Raw(record.bytes).bytes);
    Log("shop %u: %zu goods", shop, entries.size());
    return;
  }
  int32_t& coins = m_accountCoins.try_emplace(peer.account, m_scenario.coins).first->second;
  if (id == 0x80e1) {  // the balances of a character of the account
    const int32_t character = static_cast<int32_t>(u32(4));
    if (!OwnsCharacter(peer, static_cast<uint32_t>(character))) return;
    ShopCharacter& c = ShopStateOf(character);
    Send(link, kSelfBalance,
         Body().Zeros(4).Put<int32_t>(coins).Put<int32_t>(c.starPoints).Put<uint32_t>(c.fullStars).bytes);
    Log("balance of %d: coins %d, star points %d, full stars %u", character, coins, c.starPoints, c.fullStars);
    return;
  }
  if (peer.character == -1) {
    Log("item request 0x%04x without a character dropped", id);
    return;
  }
  const int32_t me = peer.character;
  ShopCharacter& c = ShopStateOf(me);
  auto at = [&](uint8_t kind, int16_t position) -> OwnedItem* {
    for (auto& [serial, item] : c.items)
      if (item.kind == kind && item.position == position) return &item;
    return nullptr;
  };
  auto owned = [&](uint32_t serial) -> OwnedItem* {
    auto it = c.items.find(serial);
    return it == c.items.end() ? nullptr : &it->second;
  };
  auto head = [&] { return Body().Zeros(4).Put<uint32_t>(static_cast<uint32_t>(me)); };
  switch (id) {
    case 0x8000: {  // buy: shop, item, bag place, days or units, currency
      const uint16_t shop = u16(8);
      uint32_t item = u32(12);
      const int16_t position = static_cast<int16_t>(u16(16));
      const uint16_t amount = u16(18);
      uint8_t currency = length > 20 ? body[20] : 0;
      // A lottery draw (shop 4, item 0) wins the shop's first prize at its price.
      const bool draw = shop == 4 && item == 0;
      const TestScenario::Goods* goods = nullptr;
      for (const auto& g : m_scenario.goods)
        if (g.shop == shop && (draw || g.itemId == item)) {
          goods = &g;
          break;
        }
      auto refuse = [&](int16_t error) {
        Send(link, kBuyError, head().Put<uint32_t>(item).Put<int16_t>(error).Zeros(2).bytes);
        Log("buy of %u refused: error %d", item, error);
      };
      if (!goods) return refuse(kErrorType);
      // The price the table gives the asked currency and amount (a draw's
      // is the draw kind's), not one of the scenario's own.
      int32_t price = 0;
      uint16_t paid = amount;
      if (draw ? !DrawPrice(currency, paid, price) : !TablePrice(item, currency, amount, goods->percent, price)) {
        Log("buy of %u: the item price table offers no amount %u in currency %u", item, amount, currency);
        return refuse(kErrorType);
      }
      item = goods->itemId;
      if (!draw && goods->currency == currency && goods->amount == amount &&
          static_cast<int32_t>(static_cast<uint64_t>(goods->price) * goods->percent / 100) != price)
        Log("goods %u: the scenario's price %u is not the table's", item, goods->price);
      int32_t* balance = currency == 2 ? &coins : currency == 0 ? &c.starPoints : nullptr;
      int32_t fullStars = c.fullStars;
      if (currency == 1) balance = &fullStars;
      if (!balance || *balance < price) return refuse(kErrorMoney);
      // The lottery asks with a place of its own bag map (the client does not
      // know the prize): the prize takes its bag's first free place from 100
      // when that one is not free there.
      int16_t place = position;
      if (draw && (place < 100 || at(goods->kind, place)))
        for (place = 100; at(goods->kind, place); ++place) {
        }
      if (place < 100 || at(goods->kind, place)) return refuse(kErrorPosition);
      *balance -= price;
      if (currency == 1) c.fullStars = static_cast<uint16_t>(fullStars);
      OwnedItem bought{m_nextSerial++, item, goods->kind, place, 1, 0, false, 0, {}};
      // Days or units as asked; a draw's prize as its goods line gives.
      const uint16_t units = draw ? goods->amount : amount;
      if (goods->kind == 15 || goods->kind == 17) bought.count = static_cast<int16_t>(std::max<uint16_t>(units, 1));
      else bought.days = units;
      const SItemRecord* record = ShippedItems().Get(static_cast<int32_t>(item));
      // The bought block carries the slots the item covers, as the table
      // gives them: a tracksuit worn covers the lower body too.
      if (record) bought.mask = static_cast<uint32_t>(record->Equip);
      const auto set = ShippedSets().m_mapItemSet.find(static_cast<int32_t>(item));
      if (record && record->SubType == CItemSetTable::kSetMarker && set != ShippedSets().m_mapItemSet.end())
        for (const auto& [piece, bonuses] : set->second) {
          bought.contents += (bought.contents.empty() ? "" : ";") + std::to_string(piece);
          if (const SItemRecord* p = ShippedItems().Get(piece)) bought.mask |= p->Equip;
        }
      c.items[bought.serial] = bought;
      Send(link, kBuyOk,
           head().Put<int8_t>(static_cast<int8_t>(currency)).Zeros(1).Put<uint16_t>(0).Put<uint32_t>(static_cast<uint32_t>(*balance))
               .Raw(ItemBlock(bought)).bytes);
      Log("bought %u for %d (currency %u, balance %d) as %u at %d", item, price, currency, *balance, bought.serial,
          place);
      return;
    }
    case 0x8033: {  // fix a worn-out item: serial, price factor, days, currency
      const uint32_t serial = u32(8);
      const uint16_t days = u16(16);
      const uint8_t currency = length > 18 ? body[18] : 0;
      OwnedItem* item = owned(serial);
      auto refuse = [&](int16_t error, const char* why) {
        Send(link, kFixError, head().Put<uint32_t>(serial).Put<int16_t>(error).Zeros(2).bytes);
        Log("fix of %u refused: %s", serial, why);
      };
      int32_t price = 0;
      if (!item || !item->wornOut) return refuse(kErrorType, "not a worn-out item of the character");
      // The server prices the fix itself from the table; the factor the
      // client sends is not taken on trust.
      if (!FixPrice(item->itemId, currency, days, price)) return refuse(kErrorType, "no such fix price in the table");
      int32_t fullStars = c.fullStars;
      int32_t* balance = currency == 2 ? &coins : currency == 0 ? &c.starPoints : currency == 1 ? &fullStars : nullptr;
      if (!balance || *balance < price) return refuse(kErrorMoney, "not enough money");
      *balance -= price;
      if (currency == 1) c.fullStars = static_cast<uint16_t>(fullStars);
      item->wornOut = false;
      item->opened = true;
      item->days = days;
      // Now, as an OLE automation date of local calendar time, as item
      // start dates are kept.
      item->date = OleDate::NowLocal();
      Send(link, kFixOk,
           head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(price)).Zeros(2)
               .Put<uint32_t>(static_cast<uint32_t>(*balance)).Put<uint16_t>(days).Put<uint8_t>(currency).Zeros(1)
               .Put<double>(item->date).bytes);
      Log("fixed %u (item %u) for %u days at %d (currency %u, balance %d)", serial, item->itemId, days, price, currency,
          *balance);
      return;
    }
    case 0x800b: {  // open a package: the item starts counting
      const uint32_t serial = u32(8);
      OwnedItem* item = owned(serial);
      if (!item) {
        Send(link, kOpenError, head().Put<uint32_t>(serial).bytes);
        return;
      }
      item->opened = true;
      Send(link, kOpenOk, head().Put<uint32_t>(serial).bytes);
      Log("opened %u (item %u%s%s)", serial, item->itemId, item->contents.empty() ? "" : ", pieces ",
          item->contents.c_str());
      return;
    }
    case 0x8009: {  // equip into a position below 100; what was there takes the item's place
      const uint32_t serial = u32(8);
      const int16_t position = static_cast<int16_t>(u16(12));
      OwnedItem* item = owned(serial);
      if (!item || position < 0 || position >= 100) {
        Send(link, kEquipError, head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(position)).Zeros(2).bytes);
        return;
      }
      if (OwnedItem* there = at(item->kind, position)) there->position = item->position;
      item->position = position;
      Send(link, kEquipOk, head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(position)).Zeros(2).bytes);
      Log("equipped %u at %d", serial, position);
      return;
    }
    case 0x800a: {  // unload a position into a free bag place
      const int16_t key = static_cast<int16_t>(u16(12)), slot = static_cast<int16_t>(u16(14));
      OwnedItem* item = nullptr;
      for (auto& [serial, i] : c.items)
        if (i.position == slot && (!item || (slot >= 17 && slot <= 19 && i.kind == 15))) item = &i;
      if (!item || key < 100 || at(item->kind, key)) {
        Send(link, kMoveError, head().Put<uint16_t>(static_cast<uint16_t>(slot)).Zeros(2).Put<int16_t>(0).bytes);
        return;
      }
      item->position = key;
      Send(link, kUnloadOk,
           head().Put<uint32_t>(item->serial).Put<uint16_t>(static_cast<uint16_t>(key)).Put<uint16_t>(static_cast<uint16_t>(slot)).bytes);
      return;
    }
    case 0x8012: {  // move to a place, changing places with what is there
      const uint32_t serial = u32(8);
      const int16_t key = static_cast<int16_t>(u16(12));
      OwnedItem* item = owned(serial);
      if (!item) {
        Send(link, kMoveError, head().Put<uint16_t>(static_cast<uint16_t>(key)).Zeros(2).Put<int16_t>(0).bytes);
        return;
      }
      const int16_t from = item->position;
      OwnedItem* there = at(item->kind, key);
      if (there) there->position = from;
      item->position = key;
      Send(link, kMoveUpdate,
           head().Put<uint32_t>(there ? there->serial : 0).Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(from))
               .Put<uint16_t>(static_cast<uint16_t>(key)).bytes);
      return;
    }
    case 0x8015: {  // split units off a stack into a free place
      const uint32_t serial = u32(8);
      const int16_t key = static_cast<int16_t>(u16(12));
      const int16_t count = static_cast<int16_t>(u16(14));
      OwnedItem* item = owned(serial);
      if (!item || count <= 0 || count >= item->count || key < 100 || at(item->kind, key)) {
        Send(link, kSplitError, head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(count)).Zeros(2).bytes);
        return;
      }
      item->count = static_cast<int16_t>(item->count - count);
      OwnedItem part = *item;
      part.serial = m_nextSerial++;
      part.count = count;
      part.position = key;
      c.items[part.serial] = part;
      Send(link, kSplitOk,
           head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(item->count)).Zeros(2).Raw(ItemBlock(part)).bytes);
      return;
    }
    case 0x8016: {  // stack one item onto another of its kind
      const uint32_t serial = u32(8), target = u32(12);
      OwnedItem* item = owned(serial);
      OwnedItem* onto = owned(target);
      if (!item || !onto || item == onto || item->itemId != onto->itemId) {
        Send(link, kStackError, head().Put<uint32_t>(serial).Put<uint32_t>(target).bytes);
        return;
      }
      const int16_t moved = static_cast<int16_t>(std::min<int>(item->count, kStackLimit - onto->count));
      onto->count = static_cast<int16_t>(onto->count + moved);
      item->count = static_cast<int16_t>(item->count - moved);
      const int16_t left = item->count;
      if (left <= 0) c.items.erase(serial);
      Send(link, kStackOk,
           head().Put<uint32_t>(serial).Put<uint16_t>(static_cast<uint16_t>(std::max<int16_t>(left, 0))).Zeros(2)
               .Put<uint32_t>(target).Put<uint16_t>(static_cast<uint16_t>(onto->count)).Zeros(2).bytes);
      return;
    }
    case 0x80da: {  // combine owned pieces, one a part, into the set at a free bag place
      const uint32_t setId = u32(8);
      const int16_t key = static_cast<int16_t>(u32(12));
      std::vector<OwnedItem> pieces;
      uint32_t serials[12] = {};
      bool ok = key >= 100;
      for (int part = 0; part < 12 && ok; ++part) {
        serials[part] = u32(16 + 4 * static_cast<uint32_t>(part));
        if (serials[part] == 0) continue;
        const OwnedItem* piece = owned(serials[part]);
        ok = piece && piece->kind == part && piece->position >= 100 && piece->contents.empty();
        if (ok) pieces.push_back(*piece);
      }
      if (!ok || pieces.empty() || at(pieces.front().kind, key)) {
        Log("combining set %u refused", setId);
        return;
      }
      // The set is kept in its first piece's part and covers every piece's.
      OwnedItem set{m_nextSerial++, setId, pieces.front().kind, key, 1, pieces.front().days, true, 0, {}};
      for (const OwnedItem& piece : pieces) {
        set.mask |= piece.mask;
        set.contents += (set.contents.empty() ? "" : ";") + std::to_string(piece.itemId);
        c.items.erase(piece.serial);
      }
      c.items[set.serial] = set;
      c.sets[set.serial] = pieces;
      Body body;
      body.Zeros(4);
      for (uint32_t serial : serials) body.Put<uint32_t>(serial);
      Send(link, kCombineOk, body.Zeros(4).Raw(ItemBlock(set)).bytes);
      Log("combined set %u as %u at %d", setId, set.serial, key);
      return;
    }
    case 0x80d9: {  // separate a set into its pieces, each at the given free place of its part
      const uint32_t serial = u32(8);
      auto kept = c.sets.find(serial);
      if (!owned(serial) || kept == c.sets.end()) {
        Log("separating %u refused", serial);
        return;
      }
      c.items.erase(serial);  // its place is free for a piece
      Body entries;
      for (OwnedItem piece : kept->second) {
        piece.position = static_cast<int16_t>(u32(12 + 4 * static_cast<uint32_t>(piece.kind)));
        if (piece.position < 100 || at(piece.kind, piece.position)) {
          piece.position = 100;
          while (at(piece.kind, piece.position)) ++piece.position;
        }
        c.items[piece.serial] = piece;
        entries.Raw(ItemBlock(piece)).Zeros(8);
      }
      const auto count = static_cast<uint16_t>(kept->second.size());
      c.sets.erase(kept);
      Send(link, kSeparateOk,
           Body().Zeros(4).Put<uint16_t>(count).Zeros(2).Put<uint32_t>(serial).Zeros(4).Raw(entries.bytes).bytes);
      Log("separated %u into %u pieces", serial, count);
      return;
    }
    case 0x8002: {  // drop an item
      const uint32_t serial = u32(8);
      if (!owned(serial)) return;
      c.items.erase(serial);
      Send(link, kDropOk, head().Put<uint32_t>(serial).bytes);
      Log("dropped %u", serial);
      return;
    }
    case 0x804b:
    case 0x8056: {  // use an item (on another character)
      const uint32_t serial = id == 0x804b ? u32(8) : u32(12);
      const uint32_t target = id == 0x8056 ? u32(8) : 0;
      OwnedItem* item = owned(serial);
      const TestScenario::Usable* usable = nullptr;
      for (const auto& u : m_scenario.usables)
        if (item && u.itemId == item->itemId) usable = &u;
      if (!usable) {
        Send(link, kUseError, head().Put<uint32_t>(serial).Put<uint16_t>(1).Zeros(2).bytes);
        Log("use of %u refused", serial);
        return;
      }
      c.starPoints += usable->starPoints;
      // A star points card fills one empty star at most, as the client
      // shows it.
      const bool filled = usable->starPoints > 0 && c.starPoints >= 30000 && c.emptyStars > 0;
      if (filled) {
        c.starPoints -= 30000;
        ++c.fullStars;
        --c.emptyStars;
      }
      const uint32_t itemId = item->itemId;
      // Tickets and star-point bonus cards run from now on: the character
      // block lists them among its 16 ticket places.
      const bool ticket = (itemId >= 9000 && itemId <= 9011 && itemId != 9006);
      if (ticket && std::find(c.tickets.begin(), c.tickets.end(), itemId) == c.tickets.end())
        if (auto free = std::find(c.tickets.begin(), c.tickets.end(), 0); free != c.tickets.end())
          *free = static_cast<uint16_t>(itemId);
      if (item->kind == 16) {
        item->opened = true;
      } else if (--item->count <= 0) {
        c.items.erase(serial);
      }
      if (id == 0x804b) Send(link, kUseOk, head().Put<uint32_t>(serial).bytes);
      else Send(link, kUseToCharOk, head().Put<uint32_t>(target).Put<uint32_t>(serial).bytes);
      Log("used %u (item %u): star points %d%s%s", serial, itemId, c.starPoints, ticket ? ", ticket active" : "",
          filled ? ", an empty star filled" : "");
      return;
    }
    default:
      return;
  }
}

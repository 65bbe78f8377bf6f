/*
 * Runs the item shop screen: it turns server shop records into goods lists and prices, lets the
 * player try items on a figure, and sends purchases one at a time. Handlers for widgets and server
 * answers mostly change state such as the selection, the try set and the basket; Update then
 * compares that state with what was last drawn and redraws what differs. Open must build the lists
 * before it fills prices and picks a tab. A basket purchase is a chain in which each server answer
 * marks its entry and sends the next. Wearing bought items is a second chain, of open and equip
 * requests.
 */
#include "gui/shop/StageCommonShop.h"

#include <algorithm>
#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "gui/StageWidgets.h"
#include "gui/GlobalGUI.h"
#include "gui/front/StageMenu.h"
#include "gui/TipsPanel.h"

using namespace shop;

namespace {

// The three images of one goods category: the empty try slot's background, the tab at rest and the
// active tab.
struct SCategoryIcons {
  const char* trySlot;
  const char* tab;
  const char* activeTab;
};
// Indexed by category 0 to 12, so the row order must not change. Rows 9 and 11 have no images, and
// no tab set in PrepareWidgets uses them. Row 12 holds the sets, which CategoryOf picks by
// subtype; they borrow the upper garment's slot image.
const SCategoryIcons kIcons[13] = {
    {"set:backpack_02 image:change_hair", "set:change_cloth_05 image:icon_n_hair", "set:change_cloth_06 image:icon_b_hair"},
    {"set:backpack_02 image:change_face", "set:change_cloth_05 image:icon_n_face", "set:change_cloth_06 image:icon_b_face"},
    {"set:backpack_02 image:change_upper", "set:change_cloth_05 image:icon_n_upper", "set:change_cloth_06 image:icon_b_upper"},
    {"set:backpack_02 image:change_lower", "set:change_cloth_05 image:icon_n_lower", "set:change_cloth_06 image:icon_b_lower"},
    {"set:backpack_02 image:change_shoes", "set:change_cloth_05 image:icon_n_shoes", "set:change_cloth_06 image:icon_b_shoes"},
    {"set:backpack_02 image:change_pr", "set:change_cloth_05 image:icon_n_pr", "set:change_cloth_06 image:icon_b_pr"},
    {"set:accessory_02 image:accessory_noface", "set:change_cloth_05 image:icon_n_glass", "set:change_cloth_06 image:icon_b_glass"},
    {"set:accessory_02 image:accessory_nobody", "set:change_cloth_05 image:icon_n_effect", "set:change_cloth_06 image:icon_b_effect"},
    {"set:accessory_02 image:accessory_nohands", "set:change_cloth_05 image:icon_n_ring", "set:change_cloth_06 image:icon_b_ring"},
    {kNoImage, kNoImage, kNoImage},
    {"set:accessory_02 image:accessory_nofeet", "set:change_cloth_05 image:icon_n_foot", "set:change_cloth_06 image:icon_b_foot"},
    {kNoImage, kNoImage, kNoImage},
    {"set:backpack_02 image:change_upper", "set:change_cloth_05 image:icon_n_set", "set:change_cloth_06 image:icon_b_set"},
};
// Indexed by a goods' mark. DrawGrid checks for 0 to 5 before reading it, because BuildGoodsLists
// lists marks up to 9 and the higher ones have no image.
const char* const kMarkImages[6] = {"set:shop_09 image:trial", "set:shop_09 image:unique", "set:shop_09 image:set",
                                    "set:shop_07 image:new",   "set:shop_07 image:hot",    "set:shop_07 image:sale"};
// Indexed by currency: 0 star points, 1 full stars, 2 coins. The basket and result lists use these
// marks too.
const char* const kGridCurrency[3] = {"set:shop_07 image:icon_part", "set:shop_07 image:icon_star",
                                      "set:shop_07 image:icon_coin"};
const char* const kInfoCurrency[3] = {"set:actioncoach_03 image:icon_part", "set:actioncoach_03 image:icon_star",
                                      "set:actioncoach_03 image:icon_coin"};
// Indexed by m_nShop, the shop's own index 0 to 2, not by the kind the server uses.
const char* const kFrames[3] = {"set:kuang_temp_02 image:kuang_fashionplaza_temp",
                                "set:kuang_temp_02 image:kuang_luxury_temp", "set:star_temp image:kuang_accessory_temp"};

// Subtype 100 wins over the type: a set whose Type is 2 is listed under 12, not 2. The result is
// not range checked here, so callers check or clamp it before using it as an index.
int CategoryOf(const SItemRecord& item) { return item.SubType == 100 ? 12 : item.Type; }

// A star piece is 6000 star points (five make a full star): the grid and
// the basket and result lists count star-point prices in whole pieces,
// beside the piece mark; the info panel and the item tooltip give the
// points charged.
constexpr uint32_t kStarPiece = 6000;
// The info panel's currency mark looks like the grid's, but its figure is
// the points charged, not pieces: its tip names the unit.
constexpr int kInfoCurrencyTip[3] = {CTipsPanel::kStarPointPriceTip, 1, 2};
// The division drops the remainder: 30000 points give "5" and 15000 give "2". Other currencies are
// shown as they are.
std::string ListPrice(const SShopPriceOption& o) {
  return std::to_string(o.currency == 0 ? o.price / kStarPiece : o.price);
}
// A card's figure with its unit in words beside the currency mark: the
// mark alone did not tell pieces from the points the info panel gives.
constexpr int kCardUnitText[3] = {4840, 4842, 4844};  // plural; the singular follows
// Each currency has two neighbouring text ids, so a price of one coin takes 4844 + 1 = 4845 and
// three coins take 4844. The test is on the shown figure, so 6000 star points count as "1" and
// take the singular. An unknown currency gives the bare number and never reaches the table.
std::u16string CardPrice(const SShopPriceOption& o) {
  const std::string n = ListPrice(o);
  if (o.currency < 0 || o.currency > 2) return shop::Widen(n);
  return shop::Widen(n) + shop::Text(kCardUnitText[o.currency] + (n == "1" ? 1 : 0));
}

// The info panel's figure with its unit: star points charged, or the
// card's coins and stars (the mark alone read the same for all three).
constexpr int kTextInfoPoints = 4900;  // plural; the singular follows
// Differs from CardPrice for star points only: a price of 6000 reads as 6000 with text 4900 here,
// but as 1 with text 4841 on the card.
std::u16string InfoPrice(const SShopPriceOption& o) {
  if (o.currency != 0) return CardPrice(o);
  const std::string n = std::to_string(o.price);
  return shop::Widen(n) + shop::Text(kTextInfoPoints + (n == "1" ? 1 : 0));
}

}  // namespace

// A null client falls back to the program's own, so m_pClient is usable afterwards without a
// check. The strings bound below are handler names that must match those of the layout exactly.
// Some share a method: moving over a try slot runs the same code as moving over a grid cell.
CStageCommonShop::CStageCommonShop(IShopClient* client)
    : CShopStage<CStageCommonShop>("common_shop"), m_pClient(client ? client : &ProgramShopClient()) {
  Bind("OnSexChange", &CStageCommonShop::OnSexChange);
  Bind("OnBigBlueScrollbarPosChanged", &CStageCommonShop::OnGridScroll);
  Bind("OnItemSelectEnter", &CStageCommonShop::OnCellEnter);
  Bind("OnItemSelectLeave", &CStageCommonShop::OnCellLeave);
  Bind("OnItemSelectMove", &CStageCommonShop::OnCellMove);
  Bind("OnItemSelectDown", &CStageCommonShop::OnCellDown);
  Bind("OnItemTryEnter", &CStageCommonShop::OnTryEnter);
  Bind("OnItemTryLeave", &CStageCommonShop::OnTryLeave);
  Bind("OnItemTryMove", &CStageCommonShop::OnCellMove);
  Bind("OnItemTryDown", &CStageCommonShop::OnTryDown);
  Bind("OnTabChanged", &CStageCommonShop::OnTabChanged);
  Bind("OnShowInfo", &CStageCommonShop::OnShowInfo);
  Bind("OnInfoWindowClosed", &CStageCommonShop::OnInfoClosed);
  Bind("OnColorChange", &CStageCommonShop::OnColorChange);
  Bind("OnPriceChange", &CStageCommonShop::OnPriceChange);
  Bind("OnPriceSelect", &CStageCommonShop::OnPriceSelect);
  Bind("OnPriceSelectSet", &CStageCommonShop::OnNothing);
  Bind("OnPriceSelectClear", &CStageCommonShop::OnPriceSelectClear);
  Bind("TipsEnter", &CStageCommonShop::OnTipsEnter);
  Bind("TipsLeave", &CStageCommonShop::OnTipsLeave);
  Bind("TipsMove", &CStageCommonShop::OnTipsMove);
  Bind("OnTryItem", &CStageCommonShop::OnTryItem);
  Bind("OnRemoveItem", &CStageCommonShop::OnRemoveItem);
  Bind("OnResetButtonClick", &CStageCommonShop::OnReset);
  Bind("OnChangePageClick", &CStageCommonShop::OnChangePage);
  Bind("OnMouseOverCharacter", &CStageCommonShop::OnOverCharacter);
  Bind("OnMouseLeaveCharacter", &CStageCommonShop::OnLeaveCharacter);
  Bind("OnBuyItem", &CStageCommonShop::OnBuyItem);
  Bind("OnGiftItem", &CStageCommonShop::OnGiftItem);
  Bind("OnMessageBuy", &CStageCommonShop::OnMessageBuy);
  Bind("OnMessageNo", &CStageCommonShop::OnMessageNo);
  Bind("OnBuyALLButtonClick", &CStageCommonShop::OnBuyAll);
  Bind("OnBuyAllCancelButtonClick", &CStageCommonShop::OnBuyAllCancel);
  Bind("OnBuyAllYesButtonClick", &CStageCommonShop::OnBuyAllYes);
  Bind("OnBuyAllNoButtonClick", &CStageCommonShop::OnBuyAllNo);
  Bind("OnShoplistScrollbarPosChanged", &CStageCommonShop::OnListScroll);
  Bind("OnMessageClose", &CStageCommonShop::OnMessageClose);
  Bind("OnCharge", &CStageCommonShop::OnCharge);
  Bind("OnEquipItem", &CStageCommonShop::OnEquipItem);
  Bind("OnNotEquipItem", &CStageCommonShop::OnNotEquipItem);
  Bind("OnResultClose", &CStageCommonShop::OnResultClose);
  Bind("OnMoney", &CStageCommonShop::OnNothing);
  Bind("OnBackButtonMouseUp", &CStageCommonShop::OnBack);
  // Starting tabs, one category per tab position. PrepareWidgets sets them again for the shop
  // being opened.
  m_aTabs = {0, 1, 2, 3, 4, 5, 12};
}

// The figure is owned here. OnClose also deletes it but nulls the pointer, so a destruction after
// closing deletes nothing twice.
CStageCommonShop::~CStageCommonShop() {
  delete m_pCharacter;
}

// ---- Goods lists and prices ----

void CStageCommonShop::ReadPriceOptions(SShopGoods& g, const SItemRecord& item, int vip, uint32_t percent) {
  // Each VIP level owns two neighbouring price lists and the first of them is read: level 0 reads
  // list 0, level 3 reads list 6. A level without a list leaves the goods with no options and the
  // currency they came with.
  const size_t list = static_cast<size_t>(vip) * 2;
  if (list >= item.Prices.size()) return;
  for (const SItemPrice& p : item.Prices[list]) {
    if (p.ACTION != 0) continue;
    const std::vector<int64_t> n = PriceNumbers(p.PRICE);
    const int kind = p.PAYMENT;
    // The numbers come in pairs of price and days, and an odd one left at the end is ignored. With
    // {100, 7, 300, 30} and 80 percent the goods cost 80 for 7 days and 240 for 30 days.
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
      const uint32_t product = static_cast<uint32_t>(n[i]) * percent;
      // Rounds down to a whole unit: 55 at 90 percent is 4950, less the rest of 50 is 4900, which
      // gives 49.
      const uint32_t price = (product - product % 100) / 100;
      const int32_t days = static_cast<int32_t>(n[i + 1]);
      if (kind >= 0 && kind < 4) g.options[static_cast<size_t>(kind)].emplace(days, SShopPriceOption{price, kind, days});
      // The last pair read decides the currency whose options are offered. It is stored even when
      // it lies outside the four option tables, which is why readers clamp it to 0 to 3 before
      // indexing.
      g.currency = kind;
    }
  }
}

void CStageCommonShop::OnShopInfo(const SShopRecord& record) {
  // The low 16 bits of the shop id are the server's kind. Kinds 2 and 7 map to shops 1 and 2, and
  // any other to shop 0. The kind itself is kept in the goods, since purchases are sent with it
  // and not with the index.
  const int kind = static_cast<int>(record.shopId & 0xFFFF);
  const int shop = kind == 2 ? 1 : kind == 7 ? 2 : 0;
  BREL_Print("In Shop No %d.\n", shop);
  const SCharacterRecord* r = Character();
  const int vip = r ? CharacterFields::Vip(*r) : 0;
  // Remembers what the lists were built from. Open compares both parts, because a change of VIP
  // level alters prices even when the record's entries stay the same.
  m_builtFrom[record.shopId] = SBuiltFrom{record.entries, vip};
  // A later record replaces the shop's lists and prices.
  for (auto& byCategory : m_lists[static_cast<size_t>(shop)])
    for (auto& list : byCategory) list.clear();
  auto& prices = m_prices[static_cast<size_t>(shop)];
  prices.clear();
  for (const auto& [id, entry] : record.entries) {
    const SItemRecord* item = Item(entry.key);
    // An item the game data does not know is left out rather than listed without name or type.
    if (!item) continue;
    SShopGoods g;
    g.itemId = entry.key;
    g.shopKind = kind;
    g.category = CategoryOf(*item);
    // Bit 0 stands for sex 1 and bit 1 for sex 2; any other requirement gives 3, both bits.
    // BuildGoodsLists tests the bits to choose the lists an item goes into.
    g.sexMask = item->ReqSex == 1 ? 1 : item->ReqSex == 2 ? 2 : 3;
    g.mark = entry.b;
    ReadPriceOptions(g, *item, vip, entry.a);
    // This check must come before the goods are stored: BuildGoodsLists and FindPrice later use
    // the stored category as an array index without testing it again.
    if (g.category < 0 || g.category >= kCategories) continue;
    prices[g.itemId] = g;
  }
  BuildGoodsLists(shop);
}

void CStageCommonShop::BuildGoodsLists(int shop) {
  // One grid entry in the making: the items whose ids differ only in the last digit, which the
  // colour button steps through. Category, sex mask and mark are taken from the first item of the
  // family.
  struct SFamily {
    SShopListEntry entry;
    int category, sexMask, mark;
  };
  std::vector<SFamily> families;
  uint32_t previous = 0;
  for (const auto& [id, g] : m_prices[static_cast<size_t>(shop)]) {
    // Each id is compared only with the one before it, so members of a family must come one after
    // another. Ids 12340, 12341 and 12350 give two families, 1234 and 1235.
    if (families.empty() || id / 10 != previous / 10) {
      SFamily f{};
      f.category = g.category;
      f.sexMask = g.sexMask;
      f.mark = g.mark;
      families.push_back(f);
    }
    SShopListEntry& e = families.back().entry;
    // Puts the id into the first free variant slot. Ten slots are enough, because a family's ids
    // differ in one decimal digit only.
    for (size_t v = 0; v < 10; ++v)
      if (e.variants[v] == 0) {
        e.variants[v] = id;
        break;
      }
    previous = id;
  }
  auto& lists = m_lists[static_cast<size_t>(shop)];
  // The lists are ordered by mark from 0 to 9, and within a mark the families run backwards, last
  // built first. A family for both sexes is copied into both lists, so each copy keeps its own
  // shown variant and chosen option.
  for (int mark = 0; mark <= 9; ++mark)
    for (auto it = families.rbegin(); it != families.rend(); ++it) {
      if (it->mark != mark) continue;
      for (int sex = 0; sex < 2; ++sex)
        if (it->sexMask & (1 << sex)) lists[static_cast<size_t>(it->category)][static_cast<size_t>(sex)].push_back(it->entry);
    }
}

void CStageCommonShop::FillPriceOptions() {
  // When the previous stage is this same shop, the options are left as they stand, which keeps a
  // number of days the player has picked.
  if (g_pGUISystem && g_pGUISystem->m_nPreviousStage == GUI_STAGE_COMMON_SHOP) return;
  for (int shop = 0; shop < kShops; ++shop)
    for (auto& byCategory : m_lists[static_cast<size_t>(shop)])
      for (auto& list : byCategory)
        for (SShopListEntry& e : list) {
          auto it = m_prices[static_cast<size_t>(shop)].find(e.ShownId());
          // Reset first, so an entry whose shown item has no price or no options ends up with the
          // default option instead of a stale one. Otherwise the first option of the goods'
          // currency is taken, until SelectPriceDays replaces it.
          e.option = SShopPriceOption{};
          if (it == m_prices[static_cast<size_t>(shop)].end()) continue;
          const auto& options = it->second.options[static_cast<size_t>(std::clamp(it->second.currency, 0, 3))];
          if (!options.empty()) e.option = options.begin()->second;
        }
}

const std::vector<SShopListEntry>& CStageCommonShop::CurrentList() const {
  // Static, because the method returns a reference that must outlive the call. It is returned for
  // a tab out of range, such as the -1 that Open sets before it selects a tab.
  static const std::vector<SShopListEntry> kEmpty;
  if (m_nTab < 0 || m_nTab >= kCategories) return kEmpty;
  return List(m_nShop, m_nTab, m_nShownSex);
}

SShopListEntry* CStageCommonShop::FindEntry(uint32_t itemId) {
  // Matches the variant an entry currently shows: an item may be in m_prices and still give null
  // while another colour of its family is shown. The pointer leads into m_lists, so do not keep it
  // across OnShopInfo, which clears and refills those lists.
  for (int shop = 0; shop < kShops; ++shop) {
    auto it = m_prices[static_cast<size_t>(shop)].find(itemId);
    if (it == m_prices[static_cast<size_t>(shop)].end()) continue;
    for (int sex = 0; sex < 2; ++sex)
      for (SShopListEntry& e : m_lists[static_cast<size_t>(shop)][static_cast<size_t>(it->second.category)][static_cast<size_t>(sex)])
        if (e.ShownId() == itemId) return &e;
  }
  return nullptr;
}

const SShopGoods* CStageCommonShop::FindGoods(uint32_t itemId) const {
  // Shops are searched in index order, so an item sold in several gives the goods of the first.
  for (const auto& prices : m_prices) {
    auto it = prices.find(itemId);
    if (it != prices.end()) return &it->second;
  }
  return nullptr;
}

bool CStageCommonShop::FindPrice(uint32_t itemId, SShopPriceOption& option, int32_t& shopKind) const {
  // Gives the option held by the list entry, that is, the number of days now chosen, and not the
  // goods' whole table. When it returns false the outputs are untouched, so callers start from
  // default values.
  for (int shop = 0; shop < kShops; ++shop) {
    auto it = m_prices[static_cast<size_t>(shop)].find(itemId);
    if (it == m_prices[static_cast<size_t>(shop)].end()) continue;
    for (int sex = 0; sex < 2; ++sex)
      for (const SShopListEntry& e : List(shop, it->second.category, sex))
        if (e.ShownId() == itemId) {
          option = e.option;
          shopKind = it->second.shopKind;
          return true;
        }
  }
  return false;
}

// ---- Opening and the per-frame refresh ----

void CStageCommonShop::ReadBalances() {
  for (int c = 0; c < 3; ++c) m_aBalance[c] = Balance(c);
}

void CStageCommonShop::PrepareWidgets() {
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_show", true);
  for (int i = 0; i < kCells; ++i) {
    // User data packs two numbers: the low 16 bits hold the cell and the high 16 bits the tip
    // number. Cell 5 gets 5 + 93 * 65536 = 6094853. The cell handlers mask with 0xFFFF, the tip
    // handlers shift right by 16, and TipAllowed recognises grid cells by the 93.
    SetUserData(Numbered("common_shop_select%d", i), static_cast<uint32_t>(i) | (93u << 16));
    SetUserData(Numbered("common_shop_select_label%d", i), static_cast<uint32_t>(i));
  }
  SetImage("common_shop_kuang_common_shop_temp", kFrames[m_nShop]);
  // Shop 2 has four tabs for accessories; -1 marks the positions it leaves unused, whose widgets
  // are hidden below.
  if (m_nShop == 2) m_aTabs = {6, 7, 8, 10, -1, -1, -1};
  else m_aTabs = {0, 1, 2, 3, 4, 5, 12};
  for (int i = 0; i < kTabs; ++i) {
    const int c = m_aTabs[static_cast<size_t>(i)];
    const bool on = c >= 0 && c <= 12;
    for (const char* f : {"common_shop_say_select_label%d", "common_shop_say_%d", "common_shop_say_select_label%d_rank",
                          "common_shop_say_select%d", "common_shop_say_select_gray%d", "common_shop_lab_normal_bg%d",
                          "common_shop_lab_normal_icon%d", "common_shop_lab_up_icon%d", "common_shop_lab_empty%d"})
      ShowWidget(Numbered(f, i), on);
    // An unused position holds -1 and must not reach kIcons[c].
    if (!on) continue;
    SetImage(Numbered("common_shop_say_%d", i), kIcons[c].trySlot);
    SetUserData(Numbered("common_shop_say_select%d", i), static_cast<uint32_t>(c));
    SetImage(Numbered("common_shop_lab_normal_icon%d", i), kIcons[c].tab);
    SetImage(Numbered("common_shop_lab_up_icon%d", i), kIcons[c].activeTab);
    // The same packing as for the cells: OnTabChanged reads the category from the low half and the
    // tip number, category + 16, is in the high half. Category 12 thus has tip 28.
    SetUserData(Numbered("common_shop_lab_empty%d", i), static_cast<uint32_t>(c) | (static_cast<uint32_t>(c + 16) << 16));
  }
  // Buttons 01 to 05 carry rows 0 to 4. RemoveFromBasket adds the scroll position to reach the
  // basket entry.
  for (int i = 1; i <= 5; ++i) SetUserData(Numbered("common_shop_shoplist_cancel0%d", i), static_cast<uint32_t>(i - 1));
  // The value is the sex OnSexChange switches to. Update shows the button carrying 0 while sex 1
  // is displayed and the other way round, so the visible button leads to the other sex.
  SetUserData("common_shop_B", 0);
  SetUserData("common_shop_G", 1);
  PrepareScrollBar("common_shop_scroll_big", 3, 3);
  PrepareScrollBar("common_shop_shoplist_scroll", 5, 1);
  PrepareScrollBar("common_shop_shopresult_scroll", 5, 1);
  for (const char* box : {"common_shop_info_text", "common_shop_message_text", "common_shop_shoplist_textinfo",
                          "common_shop_buyall_result_text"})
    BRELGUIX::CMultiLineEditboxWidget{std::string(box)}.SetReadOnly(true);
  SetTextW("common_shop_shoplist_textinfo", Text(614));
  ShowWidget("common_shop_info", false);
}

void CStageCommonShop::Open() {
  const SCharacterRecord* character = Character();
  const int vip = character ? CharacterFields::Vip(*character) : 0;
  // A shop is rebuilt only when it was never built or when its entries or the VIP level differ
  // from the last build. Skipping the rebuild also keeps the shown colours and options held in the
  // list entries.
  TakeShopRecords(*m_pClient, {1, 2, 7}, [this, vip](const SShopRecord& r) {
    auto built = m_builtFrom.find(r.shopId);
    if (built == m_builtFrom.end() || built->second.vip != vip || built->second.goods != r.entries) OnShopInfo(r);
  });
  ReadBalances();
  // Must follow the records above: it writes into the entries that OnShopInfo creates.
  FillPriceOptions();
  const int selector = g_pGUISystem ? g_pGUISystem->m_nShopKind : 0;
  m_nShop = selector == 34 ? 1 : selector == 35 ? 2 : 0;
  // The half of the try slots that ClearHalf empties: 0 means slots 6 to 11, where the categories
  // of shop 2 lie, and 1 means slots 0 to 5.
  m_nHalf = m_nShop == 2 ? 0 : 1;
  if (const SCharacterRecord* r = Character()) {
    const uint8_t sex = CharacterFields::Sex(*r);
    // The character stores its sex as 1 or 2, while masks, lists and looks here use 0 or 1. Any
    // other value keeps the previous sex.
    if (sex == 1 || sex == 2) m_nOwnSex = m_nShownSex = sex - 1;
    else BREL_Print("Player Sex Error.\n");
  }
  // These values differ on purpose from any real state, so the first Update draws everything. The
  // shown hover is -2 because -1 already means no hover, and m_drawnTry is filled with 1 because
  // an empty try set is all zeros. The two list windows count as shown, so the first pass hides
  // them.
  m_nTab = -1;
  m_nDrawnSelected = 0xFFFFFFFFu;
  m_nDrawnSex = m_nDrawnRow = m_nDrawnTab = m_nPressedCell = m_nDropTarget = m_nHover = -1;
  m_nShownHover = -2;
  m_nSelected = 0;
  m_nRow = 0;
  m_bBusy = m_bDragging = m_bOverCharacter = false;
  m_bMessage = m_bInfoWindow = m_bDaysList = m_bSuccess = m_bBasketList = m_bResultList = m_bResultMessage = false;
  m_bRedrawGrid = m_bRedrawInfo = false;
  m_bShownBasketList = m_bShownResultList = true;
  m_drawnTry.fill(1);
  PrepareWidgets();
  // Search order for the first tab with goods for the character's own sex. If none has goods, the
  // default chosen above it stays: 6 in shop 2, otherwise 0.
  static const int kOrder[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 9, 11, 5};
  int first = m_nShop == 2 ? 6 : 0;
  for (int c : kOrder)
    if (!List(m_nShop, c, m_nOwnSex).empty()) {
      first = c;
      break;
    }
  SelectTab(first);
  // Runs after the tab is chosen and before Update, which on its sex check rebuilds the look of
  // the figure made here.
  BuildCharacter();
  UpdateGridScrollbar();
  Update();
}

void CStageCommonShop::SetState(int state) {
  // States 2 and 3 open the screen, 1 and 4 leave it and release the icons, and 0 builds the
  // figure while the widgets are hidden.
  CStage::SetState(state);
  switch (state) {
    case 0:
      m_bActive = false;
      m_preview.Show(0);
      BuildCharacter();
      SetWidgetChildrenVisible("gui_common_shop", false);
      break;
    case 1:
    case 4:
      m_bActive = false;
      m_preview.Show(0);
      ReleaseIcons(m_gridIcons);
      ReleaseIcons(m_tryIcons);
      SetWidgetChildrenVisible("gui_common_shop", false);
      // An item box shown over a cell goes with the screen.
      if (m_nShownHover >= 0)
        if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) tips->HideTips2Box();
      m_nHover = m_nShownHover = -1;
      break;
    case 2:
    case 3:
      SetWidgetChildrenVisible("gui_common_shop", true);
      // Set before Open, because Open ends with Update and that returns at once while the stage is
      // inactive.
      m_bActive = true;
      Open();
      break;
    default:
      break;
  }
}

void CStageCommonShop::OnCameraAnimaionOver(int camera) { FinishCameraMove(*this, GUI_STAGE_COMMON_SHOP, camera); }

void CStageCommonShop::OnClose() {
  m_dragIcon.Hide();  // a drag cut short by the screen closing
  // The figure is taken out of its parent before it is deleted, or the parent would keep a pointer
  // to freed memory. The null below lets a later opening build a new one.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
  m_preview.Show(0);
  m_preview.Unhang();
  ReleaseIcons(m_gridIcons);
  ReleaseIcons(m_tryIcons);
}

void CStageCommonShop::Update() {
  if (!m_bActive) return;
  // The drawn sex and tab are updated further down, not here: their own checks below still need
  // the old values. The drawn row is set before DrawGrid, which computes its cells from it.
  if (m_nTab != m_nDrawnTab || m_nRow != m_nDrawnRow || m_nShownSex != m_nDrawnSex || m_bRedrawGrid) {
    m_nDrawnRow = m_nRow;
    DrawGrid();
  }
  DrawInfo();
  // The shown sex counts as changed on the first refresh: the try set starts empty.
  if (m_nShownSex != m_nDrawnSex) {
    // Changing sex empties the try set, since the tried items belong to the other figure. This
    // comes before DrawTrySlots so the slots are cleared in the same pass.
    m_nDrawnSex = m_nShownSex;
    m_try.fill(0);
    Rebuild3DScene();
    ShowWidget("common_shop_B", m_nShownSex == 1);
    ShowWidget("common_shop_G", m_nShownSex == 0);
    BREL_Print("item shop: the %s shown in %s look %u %u %u %u %u\n", m_nShownSex == 1 ? "girl" : "boy",
               m_nShownSex == m_nOwnSex ? "the own" : "the default", m_look[0], m_look[1], m_look[2], m_look[3], m_look[4]);
  }
  DrawTrySlots();
  if (m_nTab != m_nDrawnTab) {
    m_nDrawnTab = m_nTab;
    for (int i = 0; i < kTabs; ++i) ShowWidget(Numbered("common_shop_lab_up%d", i), m_aTabs[static_cast<size_t>(i)] == m_nTab);
  }
  // Must follow DrawInfo and DrawTrySlots: it has the last word on the remove button, and it reads
  // the gray overlays' visibility that DrawTrySlots has just set.
  DrawSelection();
  DrawPanels();
  DrawBasket();
  DrawResult();
  DrawItemTip();
  // Cleared last, because the grid and info checks above both depend on these requests.
  m_bRedrawGrid = m_bRedrawInfo = false;
}

// The hovered cell's or try slot's item in the tips panel's item box, with
// the prices of each shop that sells it (the points charged).
void CStageCommonShop::DrawItemTip() {
  // m_nHover holds 0 to 11 for a try slot, 100 and up for a grid cell, and -1 for nothing. Without
  // a change the box is left alone.
  if (m_nHover == m_nShownHover) return;
  m_nShownHover = m_nHover;
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (!tips) return;
  uint32_t id = 0;
  int kind = 0;
  if (m_nHover >= 0 && m_nHover <= 11) {
    id = m_try[static_cast<size_t>(m_nHover)];
    kind = 2;
  } else if (m_nHover >= 100) {
    const auto& list = CurrentList();
    // Cell 3 with the grid scrolled to row 2 is hover 103, giving 103 - 100 + 2 * 2 = 7, the
    // eighth entry of the list.
    const size_t t = static_cast<size_t>(m_nHover - 100 + 2 * std::max(m_nDrawnRow, 0));
    if (t < list.size()) id = list[t].ShownId();
    kind = 1;
  }
  bool shown = false;
  // The call stands before "|| shown" so that it runs for each shop selling the item; the other
  // way round, the first success would skip the rest.
  for (const auto& prices : m_prices) {
    auto it = id ? prices.find(id) : prices.end();
    if (it != prices.end())
      shown = tips->ShowActionTips(id, static_cast<int>(m_fMouseX), static_cast<int>(m_fMouseY), 100, kind, &it->second) || shown;
  }
  if (!shown) {
    // With nothing to show, both values fall back to -1. OnCellMove then stops placing the box,
    // and the next Update finds no change to handle.
    m_nHover = m_nShownHover = -1;
    tips->HideTips2Box();
  }
}

void CStageCommonShop::DrawPanels() {
  ShowWidget("gui_common_shop_msg", m_bMessage);
  ShowWidget("common_shop_info_root", m_bInfoWindow);
  ShowWidget("common_shop_day_list", m_bDaysList);
  ShowWidget("gui_common_shop_buy_success", m_bSuccess);
  ShowWidget("gui_common_shop_buyall_result_msg", m_bResultMessage);
}

void CStageCommonShop::DrawGrid() {
  const auto& list = CurrentList();
  std::string shown;  // one console line a drawn grid: item, shown price, currency
  for (int i = 0; i < kCells; ++i) {
    // Two cells a row: with the grid scrolled to row 1, cell 0 shows entry 2.
    const size_t t = static_cast<size_t>(2 * m_nDrawnRow + i);
    std::string icon;
    const SShopGoods* g = nullptr;
    const SItemRecord* item = nullptr;
    if (t < list.size()) {
      g = FindGoods(list[t].ShownId());
      item = Item(list[t].ShownId());
      // Loaded icons are noted so that ReleaseIcons can let them go when the screen is left. The
      // icon stays empty unless goods, item and icon were all found, and the branch below relies
      // on this when it uses g and item unchecked.
      if (g && item && LoadIcon(g->itemId, icon)) m_gridIcons.push_back(g->itemId);
      else icon.clear();
    }
    if (!icon.empty()) {
      const SShopPriceOption& o = list[t].option;
      // A figure too long for the card shrinks rather than wrap its unit away.
      stagewidgets::FitLine(Numbered("common_shop_money%d_text", i), CardPrice(o), true);
      shown += " " + std::to_string(g->itemId) + ":" + ListPrice(o) + "/" + std::to_string(o.currency);
      SetText(Numbered("common_shop_time%d_text", i), std::to_string(o.days));
      SetImage(Numbered("common_shop_newsale%d", i), g->mark >= 0 && g->mark < 6 ? kMarkImages[g->mark] : kNoImage);
      if (o.currency >= 0 && o.currency < 3) SetImage(Numbered("common_shop_money%d", i), kGridCurrency[o.currency]);
      ShowWidget(Numbered("common_shop_day%d", i), true);
      ShowWidget(Numbered("common_shop_select_label%d_rank", i), item->SubType == 100);
      ShowWidget(Numbered("common_shop_plus%d", i), item->Bonus != 0);
    } else {
      icon = kNoImage;
      SetText(Numbered("common_shop_money%d_text", i), "");
      SetText(Numbered("common_shop_time%d_text", i), "");
      SetImage(Numbered("common_shop_newsale%d", i), kNoImage);
      SetImage(Numbered("common_shop_money%d", i), kNoImage);
      ShowWidget(Numbered("common_shop_day%d", i), false);
      ShowWidget(Numbered("common_shop_plus%d", i), false);
      ShowWidget(Numbered("common_shop_select_label%d_rank", i), false);
    }
    SetImage(Numbered("common_shop_select_label%d", i), icon);
  }
  // A tab with no goods says so, rather than leave a blank grid.
  ShowWidget("common_shop_nothing_text", list.empty());
  BREL_Print(1, "Shop grid (item:price/currency):%s\n", shown.empty() ? " empty" : shown.c_str());
}

void CStageCommonShop::DrawSelection() {
  // Hidden by default and shown again below when the selected item sits in one of the visible try
  // slots.
  ShowWidget("common_shop_Remove", false);
  const auto& list = CurrentList();
  for (int i = 0; i < kCells; ++i) {
    const size_t t = static_cast<size_t>(2 * m_nDrawnRow + i);
    ShowWidget(Numbered("common_shop_select%d", i), false);
    // Cells beyond the end of the list stay hidden; the others are shown even when not selected,
    // with an empty frame.
    if (t < list.size()) {
      ShowWidget(Numbered("common_shop_select%d", i), true);
      SetImage(Numbered("common_shop_select%d", i),
               list[t].ShownId() == m_nSelected ? "set:shop_09 image:select" : kNoImage);
    }
  }
  for (int i = 0; i < kTabs; ++i) {
    const int c = m_aTabs[static_cast<size_t>(i)];
    // Sets, category 12, have no try slot of their own, and m_try has only slots 0 to 11.
    if (c < 0 || c > 11) continue;
    SetImage(Numbered("common_shop_say_select%d", i), "set:change_cloth_10 image:side");
    if (m_nSelected != 0 && m_try[static_cast<size_t>(c)] == m_nSelected) {
      // A gray slot is covered by an item of another type, so it gets no selection frame. The item
      // is still worn there, so the remove button appears either way.
      if (!BRELGUIX::CWidget(Numbered("common_shop_say_select_gray%d", i)).IsVisible())
        SetImage(Numbered("common_shop_say_select%d", i), "set:actioncoach_07 image:select");
      ShowWidget("common_shop_Remove", true);
    }
  }
}

void CStageCommonShop::DrawInfo() {
  // The panel is rebuilt for a new selection or on request. SelectPriceDays makes that request,
  // because it changes the price while the selected item stays the same.
  if (m_nSelected == m_nDrawnSelected && !m_bRedrawInfo) return;
  m_nDrawnSelected = m_nSelected;
  const SItemRecord* item = m_nSelected ? Item(m_nSelected) : nullptr;
  const SShopGoods* g = m_nSelected ? FindGoods(m_nSelected) : nullptr;
  if (item && g) {
    EnableWidget("common_shop_day", true);
    SetText("common_shop_name_text_shadow", item->Name.c_str());
    SetText("common_shop_name_text", item->Name.c_str());
    SetText("common_shop_info_text", item->Description.c_str());
    SShopPriceOption o;
    int32_t kind = 0;
    FindPrice(m_nSelected, o, kind);
    stagewidgets::FitLine("common_shop_money_info_text", InfoPrice(o), true);
    if (o.currency >= 0 && o.currency < 3) {
      SetImage("common_shop_money_info", kInfoCurrency[o.currency]);
      // The tip number goes in the high half, where OnTipsEnter reads it. The low half is not
      // needed here.
      SetUserData("common_shop_money_info", static_cast<uint32_t>(kInfoCurrencyTip[o.currency]) << 16);
    }
    SetTextW("common_shop_day", CountWithUnit(std::to_string(o.days), 1304));
    BRELGUIX::CListboxWidget days{std::string("common_shop_day_list_text")};
    days.RemoveAllItems();
    days.SetProperty("TextColour", "FF000000");
    // Offers the options of the goods' own currency only. OnPriceSelect later reads the number of
    // days back from the text, so the count has to stand at its start.
    for (const auto& [d, option] : g->options[static_cast<size_t>(std::clamp(g->currency, 0, 3))])
      days.AddItem(CountWithUnit(std::to_string(d), 1304), static_cast<uint32_t>(d));
    m_preview.Show(m_nSelected);
    ShowWidget("common_shop_Try", true);
    if (!(g->sexMask & (1 << m_nOwnSex))) ShowWidget("common_shop_Remove", false);
    for (const char* w : {"common_shop_Remove", "common_shop_Buy", "common_shop_info", "common_shop_present",
                          "common_shop_day_arrow"})
      EnableWidget(w, true);
    const auto& prices = m_prices[static_cast<size_t>(m_nShop)];
    int family = 0;
    // Counts the family members this shop sells: for item 12347 it tries 12340 to 12349. With
    // fewer than two there is no other colour to step to and the button is hidden.
    const uint32_t base = m_nSelected - m_nSelected % 10;
    for (uint32_t id = base; id <= base + 9; ++id) family += prices.count(id) ? 1 : 0;
    ShowWidget("common_shop_color", family >= 2);
  } else {
    EnableWidget("common_shop_day", false);
    for (const char* w : {"common_shop_name_text_shadow", "common_shop_name_text", "common_shop_info_text",
                          "common_shop_money_info_text", "common_shop_day"})
      SetText(w, "");
    SetImage("common_shop_money_info", kNoImage);
    SetUserData("common_shop_money_info", static_cast<uint32_t>(CTipsPanel::kNoTip) << 16);
    m_preview.Show(0);
    ShowWidget("common_shop_Try", false);
    ShowWidget("common_shop_Remove", false);
    for (const char* w : {"common_shop_Buy", "common_shop_info", "common_shop_present", "common_shop_day_arrow"})
      EnableWidget(w, false);
    ShowWidget("common_shop_color", false);
    // Without a selection the description window has nothing to describe; DrawPanels closes it
    // later in the same Update.
    m_bInfoWindow = false;
  }
}

// ---- Grid, tabs and price options ----

void CStageCommonShop::UpdateGridScrollbar() {
  // Rounds up, so 7 entries need 4 rows. Three rows fit, so the bar appears from the fourth on.
  const int rows = static_cast<int>((CurrentList().size() + 1) / 2);
  BRELGUIX::CScrollbarWidget bar{std::string("common_shop_scroll_big")};
  bar.SetVisible(rows > 3);
  if (rows > 3) {
    bar.SetDocumentSize(static_cast<float>(rows));
    bar.SetScrollPosition(0);
  }
}

void CStageCommonShop::SelectFirstEntry() {
  const auto& list = CurrentList();
  // An empty list selects 0, which the whole screen treats as no item. The row returns to 0
  // together with the scrollbar, so that the two agree.
  m_nSelected = list.empty() ? 0 : list.front().ShownId();
  m_nRow = 0;
  UpdateGridScrollbar();
}

void CStageCommonShop::SelectTab(int category) {
  BREL_Print("SetTabState: %d\n", category);
  UpdateGridScrollbar();
  // Choosing the current tab again keeps the selected item. Open sets the tab to -1 beforehand, so
  // its own call always passes this test.
  if (category != m_nTab) {
    m_nTab = category;
    SelectFirstEntry();
  }
}

void CStageCommonShop::SelectCell(int cell, int button) {
  // Uses the row that was drawn, not the requested m_nRow, so a click lands on the item the player
  // saw. Before the first draw that row is -1 and counts as 0.
  const size_t index = static_cast<size_t>((cell + 2 * std::max(m_nDrawnRow, 0)) & 0xFFFF);
  const auto& list = CurrentList();
  if (index < list.size()) {
    m_nSelected = list[index].ShownId();
    // Button 1 selects and tries on in one click; other buttons only select. A click on a cell
    // without goods clears the selection.
    if (button == 1) TryOn(m_nSelected);
  } else {
    BREL_Print("Item select clear.\n");
    m_nSelected = 0;
  }
}

void CStageCommonShop::SelectPriceDays(int days) {
  // The list of days closes even when no option matches. On a match the entry's option is
  // replaced, and since grid, info panel, basket and purchase read that option, they follow the
  // choice.
  m_bDaysList = false;
  m_bRedrawInfo = true;
  const SShopGoods* g = FindGoods(m_nSelected);
  if (!g) return;
  const auto& options = g->options[static_cast<size_t>(std::clamp(g->currency, 0, 3))];
  auto it = options.find(days);
  if (it == options.end()) return;
  if (SShopListEntry* e = FindEntry(m_nSelected)) e->option = it->second;
  m_bRedrawGrid = true;
}

void CStageCommonShop::ChangeColor() {
  if (m_nSelected == 0) return;
  const SItemRecord* item = Item(m_nSelected);
  uint32_t next = 0;
  if (item) {
    auto& list = m_lists[static_cast<size_t>(m_nShop)][static_cast<size_t>(std::clamp(CategoryOf(*item), 0, 12))]
                        [static_cast<size_t>(m_nShownSex)];
    for (SShopListEntry& e : list)
      if (e.ShownId() == m_nSelected) {
        const size_t n = static_cast<size_t>(e.shown) + 1;
        // Steps to the next variant and returns to the first at an empty slot: with two colours,
        // shown goes 0, 1, 0. Because ShownId changes with it, lookups by the old id no longer
        // find this entry.
        e.shown = n < 11 && e.variants[n] != 0 ? static_cast<int32_t>(n) : 0;
        next = e.ShownId();
        break;
      }
  }
  // Checked before the selection moves on, while m_nSelected is still the old colour. A worn item
  // is replaced on the figure by its new colour; one that is merely selected is not put on.
  const bool tried = std::find(m_try.begin(), m_try.end(), m_nSelected) != m_try.end();
  m_nSelected = next;
  if (tried && next) TryOn(next);
  m_bRedrawGrid = true;
}

// ---- Trying on and the model ----

void CStageCommonShop::TryOn(uint32_t itemId) {
  const SItemRecord* item = Item(itemId);
  if (!item) return;
  for (int k = 0; k < 12; ++k) {
    // Equip has one bit for each slot an item covers, so an item with 12 (binary 1100) goes into
    // slots 2 and 3. What lay in a slot is first removed from all its slots: putting trousers in
    // slot 3 over a dress in 2 and 3 empties 2 as well. The figure changes when DrawTrySlots
    // notices the new set.
    if (!(item->Equip & (1u << k))) continue;
    const uint32_t old = m_try[static_cast<size_t>(k)];
    if (old)
      for (uint32_t& s : m_try)
        if (s == old) s = 0;
    m_try[static_cast<size_t>(k)] = itemId;
  }
}

void CStageCommonShop::TakeOff(uint32_t itemId) {
  // Clears each slot the item covers, then rebuilds the figure from what remains.
  for (uint32_t& s : m_try)
    if (s == itemId) s = 0;
  RebuildLook();
}

void CStageCommonShop::ClearHalf() {
  const int from = m_nHalf == 1 ? 0 : 6;
  for (int k = from; k < from + 6; ++k) m_try[static_cast<size_t>(k)] = 0;
}

void CStageCommonShop::BuildWornSet() {
  SCharacterRecord* r = Character();
  if (!r) return;
  auto& own = m_worn[static_cast<size_t>(m_nOwnSex)];
  for (int k = 0; k < 12; ++k) {
    const uint32_t serial = CharacterFields::EquippedLook(*r, k);
    // The equipped look is a serial number that leads to an item id through the inventory. An
    // empty slot, or a serial the inventory lacks, shows the character's base look.
    auto it = serial ? r->m_mapInventory.find(serial) : r->m_mapInventory.end();
    own[static_cast<size_t>(k)] = it != r->m_mapInventory.end() ? it->second.GetItemId() : CharacterFields::BaseLook(*r, k);
  }
  // The other sex wears the data's default look of that sex.
  auto& other = m_worn[static_cast<size_t>(1 - m_nOwnSex)];
  other.fill(0);
  if (g_pGameDataManager)
    for (size_t k = 0; k < 12; ++k) other[k] = g_pGameDataManager->m_aDefaultLooks[static_cast<size_t>(1 - m_nOwnSex)][k];
}

void CStageCommonShop::RebuildLook() {
  // A tried item hides the worn one slot by slot; untouched slots keep what the shown sex wears.
  for (int k = 0; k < 12; ++k)
    m_look[static_cast<size_t>(k)] = m_try[static_cast<size_t>(k)] ? m_try[static_cast<size_t>(k)]
                                                                    : m_worn[static_cast<size_t>(m_nShownSex)][static_cast<size_t>(k)];
  const SCharacterRecord* r = Character();
  for (int k = 0; k < 12; ++k) {
    const SItemRecord* item = Item(m_look[static_cast<size_t>(k)]);
    if (!item) continue;
    // An item covering several slots may stay only if it holds all of them. With a worn dress in
    // slots 2 and 3 and trousers tried in 3, slot 2 still names the dress, but bit 3 finds the
    // trousers there, so slot 2 falls back to the base look. This avoids showing half a garment.
    for (int j = 0; j < 12; ++j)
      if ((item->Equip & (1u << j)) && m_look[static_cast<size_t>(j)] != static_cast<uint32_t>(item->Index)) {
        m_look[static_cast<size_t>(k)] = r ? CharacterFields::BaseLook(*r, k) : 0;
        break;
      }
  }
  const uint32_t none[12] = {};
  // Skipped while no figure exists. The returned pointer must be stored, as it takes the place of
  // the one passed in.
  if (m_pCharacter) m_pCharacter = CGuiCharacter::CreateWithItems(m_pCharacter, none, m_look.data(), nullptr);
}

void CStageCommonShop::BuildCharacter() {
  // Coming back from this same stage with a figure in place keeps it, along with the try set.
  if (g_pGUISystem && g_pGUISystem->m_nPreviousStage == GUI_STAGE_COMMON_SHOP && m_pCharacter) return;
  if (const SCharacterRecord* r = Character()) {
    const uint8_t sex = CharacterFields::Sex(*r);
    if (sex == 1 || sex == 2) m_nOwnSex = m_nShownSex = sex - 1;
    else BREL_Print("Player Sex Error.\n");
  }
  m_try.fill(0);
  BuildWornSet();
  m_look = m_worn[static_cast<size_t>(m_nOwnSex)];
  const uint32_t none[12] = {};
  m_pCharacter = BuildShopCharacter(*this, m_pCharacter, none, m_look.data());
  m_preview.Hang(*this, "show_shop_node");
}

void CStageCommonShop::Rebuild3DScene() {
  // Order matters: the worn set is read afresh from the character, the active half of the try set
  // is emptied, and only then is the look combined from both.
  BuildWornSet();
  ClearHalf();
  RebuildLook();
}

void CStageCommonShop::DrawTrySlots() {
  if (m_try == m_drawnTry) return;
  m_drawnTry = m_try;
  // The buy-all button works only while something is tried on, as the basket is filled from the
  // try set.
  EnableWidget("common_shop_BuyAll", std::any_of(m_try.begin(), m_try.end(), [](uint32_t v) { return v != 0; }));
  for (int i = 0; i < kTabs; ++i) {
    const int c = m_aTabs[static_cast<size_t>(i)];
    std::string icon = kNoImage;
    bool gray = false, rank = false;
    if (c >= 0 && c <= 11 && m_try[static_cast<size_t>(c)]) {
      const uint32_t id = m_try[static_cast<size_t>(c)];
      if (LoadIcon(id, icon)) m_tryIcons.push_back(id);
      else icon = kNoImage;
      if (const SItemRecord* item = Item(id)) {
        // A slot is gray when the item lying in it belongs to another type: a dress of type 2 that
        // also covers slot 3 shows normally in 2 and gray in 3.
        gray = item->Type != c;
        rank = item->SubType == 100;
      }
    }
    ShowWidget(Numbered("common_shop_say_select_gray%d", i), gray);
    ShowWidget(Numbered("common_shop_say_select_label%d_rank", i), rank);
    SetImage(Numbered("common_shop_say_select_label%d", i), icon);
  }
  RebuildLook();
}

void CStageCommonShop::SwitchSex(int sex) {
  if (sex == m_nShownSex || (sex != 0 && sex != 1)) return;
  // Only the wish is recorded. Update compares it with the drawn sex, redraws the grid, empties
  // the try set and dresses the other figure.
  m_nShownSex = sex;
  SelectFirstEntry();
}

// ---- Buying ----

bool CStageCommonShop::ItemFits(uint32_t itemId) const {
  const SItemRecord* item = Item(itemId);
  // ReqSex 0 fits anyone; otherwise 1 and 2 stand for the own sex 0 and 1, hence the + 1.
  return item && (item->ReqSex == 0 || item->ReqSex == m_nOwnSex + 1);
}

std::u16string CStageCommonShop::PriceLine() const {
  const SItemRecord* item = Item(m_nSelected);
  SShopPriceOption o;
  int32_t kind = 0;
  if (!item || !FindPrice(m_nSelected, o, kind)) return u"";
  // A star-point price in both the grid's pieces and the points charged.
  const char* pieces = o.price / kStarPiece == 1 ? " star piece (" : " star pieces (";
  // For 30000 points this gives "5 star pieces (30000 star points),"; for 6000 it uses the
  // singular piece. The days chosen for the item follow after the comma.
  const std::string price = o.currency == 0 ? ListPrice(o) + pieces + std::to_string(o.price) + " star points),"
                                            : std::to_string(o.price) + " " + CurrencyName(o.currency) + ",";
  return Widen(item->Name.c_str()) + u": " + Widen(price) + u" " + CountWithUnit(std::to_string(o.days), 1304);
}

void CStageCommonShop::AskBuy(int mode) {
  // Mode 0 asks about buying for oneself, any other about a gift. A running purchase blocks the
  // question, since both would use the same basket and mode. The wording also depends on the
  // displayed sex and on the shop.
  if (m_nSelected == 0 || m_bBusy) return;
  const bool own = m_nShownSex == m_nOwnSex;
  const std::u16string price = PriceLine();
  const std::u16string second = price.empty() ? u"" : u"\n" + price;
  if (mode == 0) {
    SetTextW("common_shop_message_text", Text(own ? 601 : m_nShop == 2 ? 621 : 602) + second);
  } else {
    const SItemRecord* item = Item(m_nSelected);
    // Items that cannot be exchanged are refused here, before the mode is stored or the question
    // opened.
    if (!item || !item->CanExchange) {
      ShowGuiMessage(Text(2728));
      return;
    }
    SetTextW("common_shop_message_text", Text(own ? (m_nShop == 2 ? 623 : 622) : (m_nShop == 2 ? 620 : 613)) + second);
  }
  m_nBuyMode = mode;
  m_bMessage = true;
}

void CStageCommonShop::ConfirmBuy() {
  m_bMessage = false;
  if (m_bBusy) return;
  // The mode decides what the last server answer shows: 0 the success box, 1 the gift step, 2 the
  // result list.
  if (m_nBuyMode == 2) {
    BuyBasket();
    return;
  }
  if (m_nSelected == 0) return;
  ReadBalances();
  // A single purchase is a basket with one entry, so the same answer handlers serve it and whole
  // baskets.
  m_basket.fill(0);
  m_bought.fill(0);
  m_basket[0] = m_nSelected & kIdMask;
  SPurchase p;
  if (!FindPrice(m_nSelected, p.option, p.shopKind)) {
    BREL_Print("Buy item error!ErrorID:%d ItemID:%d\n", -1, static_cast<int>(m_nSelected));
    return;  // an item no list offers is not sent
  }
  m_purchases[0] = p;
  // Set before sending and cleared by the answer that ends the sequence. Until then further
  // purchases and drags are refused.
  m_bBusy = true;
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
  for (uint32_t& s : m_try)
    if (s == m_nSelected) s = 0;
  RebuildLook();
  SendPurchase(0);
}

void CStageCommonShop::SendPurchase(int i) {
  // m_basket and m_purchases run in parallel, so index i names the item in one and its price and
  // shop kind in the other. The id is masked because basket entries carry result flags in their
  // other bits.
  const uint32_t itemId = m_basket[static_cast<size_t>(i)] & kIdMask;
  const SItemRecord* item = Item(itemId);
  SPurchase& p = m_purchases[static_cast<size_t>(i)];
  const int key = FirstFreeKey(Bag(Character(), item ? item->Type : -1));
  m_pClient->SendBuyItem(static_cast<uint16_t>(p.shopKind), itemId, static_cast<uint16_t>(key),
                         static_cast<uint8_t>(p.option.currency), static_cast<uint16_t>(p.option.days));
  p.charged = p.option.currency >= 0 && p.option.currency < 3;
  // The price is taken off the local balance at once, before the server answers. With 20 coins and
  // a price of 8 it reads 12; a refusal adds the 8 back, but only while the charged flag is set,
  // so it cannot be returned twice.
  if (p.charged) m_aBalance[p.option.currency] -= static_cast<int32_t>(p.option.price);
  BREL_Print("Buy item now!ItemID:%d;Player cash:%d;Item price:%d\n", static_cast<int>(itemId),
             p.option.currency >= 0 && p.option.currency < 3 ? m_aBalance[p.option.currency] : 0,
             static_cast<int>(p.option.price));
}

void CStageCommonShop::FillBasket() {
  m_basket.fill(0);
  size_t n = 0;
  for (uint32_t id : m_try)
    if (id && std::find(m_basket.begin(), m_basket.begin() + static_cast<long>(n), id) == m_basket.begin() + static_cast<long>(n))
      m_basket[n++] = id;
  if (n) {
    m_nListRow = 0;
    m_bBasketList = true;
  }
  SetTextW("common_shop_shoplist_textinfo", Text(614));
}

void CStageCommonShop::RemoveFromBasket(int row) {
  // The visible row plus the scroll position gives the entry: row 1 of a list scrolled by 2 is
  // entry 3. Empty entries are ignored.
  const size_t i = static_cast<size_t>(row + m_nListRow);
  if (i >= m_basket.size() || !m_basket[i]) return;
  const uint32_t id = m_basket[i] & kIdMask;
  for (uint32_t& s : m_try)
    if (s == id) s = 0;
  // Moving the rest down leaves no gaps, so an empty first entry means an empty basket, and the
  // list then closes.
  for (size_t k = i; k + 1 < m_basket.size(); ++k) m_basket[k] = m_basket[k + 1];
  m_basket.back() = 0;
  if (!m_basket[0]) m_bBasketList = false;
}

void CStageCommonShop::BuyBasket() {
  if (m_bBusy) return;
  ReadBalances();
  m_bought.fill(0);
  int first = -1;
  // Prices for the whole basket are fixed before the first request, but just one request goes out
  // here. The answers, good or bad, send the others in turn.
  for (int i = 0; i < kBasket; ++i) {
    if (!m_basket[static_cast<size_t>(i)]) continue;
    SPurchase p;
    FindPrice(m_basket[static_cast<size_t>(i)] & kIdMask, p.option, p.shopKind);
    m_purchases[static_cast<size_t>(i)] = p;
    if (first < 0) first = i;
  }
  if (first >= 0) {
    m_bBusy = true;
    if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
    SendPurchase(first);
  }
  // The tried items of the active half come off once the purchase is under way; the basket already
  // holds its own copy of the ids.
  ClearHalf();
  RebuildLook();
}

void CStageCommonShop::OnBuyItemOK(int32_t, uint32_t currency, uint32_t, int32_t, uint32_t balance,
                                   const ItemBlockBytes* record, const int32_t*, size_t) {
  const uint32_t boughtId = record ? yb::LoadLE<uint32_t>(record->data() + 4) : 0;
  const uint32_t serial = record ? yb::LoadLE<uint32_t>(record->data()) : 0;
  bool sent = false;
  for (int i = 0; i < kBasket && !sent; ++i) {
    uint32_t& e = m_basket[static_cast<size_t>(i)];
    // Entries that already carry a result are passed over. With basket A, B the answer for A marks
    // A and sends B; the answer for B marks B, finds nothing further to send and falls through to
    // the ending below.
    if (!e || (e & (kBought | kFailed))) continue;
    if ((e & kIdMask) == boughtId) {
      e |= kBought | (ItemFits(boughtId) ? kFits : 0);
      // The serial is kept at the same index as the basket entry. The wear chain needs it to open
      // and equip the item.
      m_bought[static_cast<size_t>(i)] = serial;
      continue;
    }
    SendPurchase(i);
    sent = true;
  }
  // The server's balance of the paid currency, after the next purchase was
  // charged: it replaces that charge too, which a refusal then gives back
  // no more.
  if (currency < 3) {
    m_aBalance[currency] = static_cast<int32_t>(balance);
    for (SPurchase& p : m_purchases)
      if (p.option.currency == static_cast<int32_t>(currency)) p.charged = false;
  }
  if (sent) return;
  m_bBusy = false;
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  // Reached once no entry is waiting: only now are the local balances written back, after any
  // server balance has replaced the estimate.
  for (int c = 0; c < 3; ++c) StoreBalance(c, m_aBalance[c]);
  if (m_nBuyMode == 0) {
    // A garment arrives wrapped: the box says where it is opened.
    const SItemRecord* bought = Item(boughtId);
    const bool wrapped = record && (*record)[35] == 0 && bought && bought->Type >= 0 && bought->Type <= 11;
    SetTextW("common_shop_buy_success_text", wrapped ? Text(608) + u"\n" + Text(4212) : Text(608));
    m_bSuccess = true;
    EnableWidget("common_shop_buy_success_wear", ItemFits(boughtId));
  } else if (m_nBuyMode == 1) {
    OfferGift(serial);
  } else {
    m_bResultList = true;
    m_nResultRow = 0;
    if (const SCharacterRecord* r = Character()) m_pClient->SendRequestBalance(static_cast<uint32_t>(r->GetCharacterId()));
  }
}

void CStageCommonShop::OnBuyItemError(int32_t, uint32_t itemId, uint32_t error) {
  bool sent = false;
  for (int i = 0; i < kBasket && !sent; ++i) {
    uint32_t& e = m_basket[static_cast<size_t>(i)];
    if (!e || (e & (kBought | kFailed))) continue;
    // A refusal marks its entry and the loop goes on to the next waiting one, so one refused item
    // does not stop the rest of the basket.
    if ((e & kIdMask) == itemId) {
      e |= kFailed;
      // The charge taken for a refused purchase is given back while the
      // local balance still holds it: the balance follows the server's
      // answers only.
      SPurchase& p = m_purchases[static_cast<size_t>(i)];
      if (p.charged) m_aBalance[p.option.currency] += static_cast<int32_t>(p.option.price);
      p.charged = false;
      continue;
    }
    SendPurchase(i);
    sent = true;
  }
  BREL_Print("Buy item error!ErrorID:%d ItemID:%d\n", static_cast<int>(error), static_cast<int>(itemId));
  if (sent) return;
  m_bBusy = false;
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  // A sequence that ends refused writes no balance back: the balance request
  // of a basket (or the next opening) brings the server's.
  BREL_Print("Shop balances after the purchases: star points %d, full stars %d, coins %d\n", m_aBalance[0],
             m_aBalance[1], m_aBalance[2]);
  if (m_nBuyMode == 2) {
    m_bResultList = true;
    m_nResultRow = 0;
    if (const SCharacterRecord* r = Character()) m_pClient->SendRequestBalance(static_cast<uint32_t>(r->GetCharacterId()));
  } else {
    SetTextW("common_shop_buyall_result_text", Text(m_nBuyMode == 0 ? 604 : 618));
    m_bResultMessage = true;
  }
}

void CStageCommonShop::OnMSG_StarPointUpdate() { ReadBalances(); }

void CStageCommonShop::DrawBasket() {
  if (m_bBasketList != m_bShownBasketList) {
    m_bShownBasketList = m_bBasketList;
    ShowWidget("common_shop_shoplist", m_bBasketList);
    // No real entry has this value, so the contents are drawn again each time the window opens.
    m_drawnBasket.fill(0xFFFFFFFFu);
    m_nDrawnListRow = -1;
    if (!m_bBasketList) return;
  }
  if (!m_bBasketList || (m_basket == m_drawnBasket && m_nListRow == m_nDrawnListRow)) return;
  int count = 0;
  for (uint32_t e : m_basket) count += e ? 1 : 0;
  if (m_basket != m_drawnBasket) {
    ShowWidget("common_shop_shoplist_scroll", count >= 6);
    // Keeps the last page full after a removal. With 7 entries scrolled to 2, removing one leaves
    // 6, fewer than 2 + 5, so the position becomes 1. Up to five entries always start at 0.
    if (count < m_nListRow + 5) m_nListRow = count >= 6 ? count - 5 : 0;
    BRELGUIX::CScrollbarWidget bar{std::string("common_shop_shoplist_scroll")};
    bar.SetDocumentSize(static_cast<float>(count));
    bar.SetScrollPosition(static_cast<float>(m_nListRow));
  }
  m_drawnBasket = m_basket;
  m_nDrawnListRow = m_nListRow;
  int64_t totals[3] = {};
  // The totals cover the whole basket, not just the five visible rows.
  for (int i = 0; i < kBasket; ++i)
    if (m_basket[static_cast<size_t>(i)]) {
      SShopPriceOption o;
      int32_t k = 0;
      FindPrice(m_basket[static_cast<size_t>(i)] & kIdMask, o, k);
      if (o.currency >= 0 && o.currency < 3) totals[o.currency] += o.price;
    }
  for (int row = 1; row <= 5; ++row) {
    const size_t i = static_cast<size_t>(m_nListRow + row - 1);
    const uint32_t id = i < m_basket.size() ? m_basket[i] & kIdMask : 0;
    const SItemRecord* item = Item(id);
    std::string icon = kNoImage;
    SShopPriceOption o;
    int32_t k = 0;
    if (item) {
      if (LoadIcon(id, icon)) m_gridIcons.push_back(id);
      else icon = kNoImage;
      FindPrice(id, o, k);
    }
    SetImage(Numbered("common_shop_shoplist_select_labe0%d", row), icon);
    SetText(Numbered("common_shop_shoplist_name_text0%d", row), item ? item->Name.c_str() : "");
    SetImage(Numbered("common_shop_shoplist_money_type0%d", row), item && o.currency < 3 ? kGridCurrency[o.currency] : kNoImage);
    SetText(Numbered("common_shop_shoplist_money_text0%d", row), item ? ListPrice(o) : "");
    SetText(Numbered("common_shop_shoplist_time_text0%d", row), item ? std::to_string(o.days) : "");
    EnableWidget(Numbered("common_shop_shoplist_cancel0%d", row), item != nullptr);
  }
  SetText("common_shop_shoplist_moneystar_text", std::to_string(totals[1]));
  SetText("common_shop_shoplist_moneycoin_text", std::to_string(totals[2]));
}

void CStageCommonShop::DrawResult() {
  if (m_bResultList != m_bShownResultList) {
    m_bShownResultList = m_bResultList;
    ShowWidget("common_shop_shopresult", m_bResultList);
    m_nDrawnResultRow = -1;
    if (!m_bResultList) return;
  }
  if (!m_bResultList || m_nResultRow == m_nDrawnResultRow) return;
  m_nDrawnResultRow = m_nResultRow;
  int count = 0, bought = 0, failed = 0;
  // The wear button needs two things: the figure shows the character's own sex, and each bought
  // item fits that sex.
  bool wearable = m_nShownSex == m_nOwnSex;
  for (uint32_t e : m_basket) {
    if (!e) continue;
    ++count;
    if (e & kBought) {
      ++bought;
      if (!(e & kFits)) wearable = false;
    }
    if (e & kFailed) ++failed;
  }
  // With at least one purchase the player chooses between wearing and putting away; with none,
  // only the close button is offered.
  ShowWidget("common_shop_shopresult_wear", bought > 0);
  EnableWidget("common_shop_shopresult_wear", bought > 0 && wearable);
  ShowWidget("common_shop_shopresult_put", bought > 0);
  ShowWidget("common_shop_shopresult_close", bought == 0);
  ShowWidget("common_shop_shopresult_scroll", count >= 6);
  int64_t totals[3] = {};
  for (int row = 1; row <= 5; ++row) {
    const size_t i = static_cast<size_t>(m_nResultRow + row - 1);
    const uint32_t e = i < m_basket.size() ? m_basket[i] : 0;
    const SItemRecord* item = Item(e & kIdMask);
    SShopPriceOption o;
    int32_t k = 0;
    std::string icon = kNoImage;
    if (item) {
      if (LoadIcon(e & kIdMask, icon)) m_gridIcons.push_back(e & kIdMask);
      else icon = kNoImage;
      FindPrice(e & kIdMask, o, k);
    }
    SetImage(Numbered("common_shop_shopresult_select_labe0%d", row), icon);
    SetText(Numbered("common_shop_shopresult_name_text0%d", row), item ? item->Name.c_str() : "");
    SetImage(Numbered("common_shop_shopresult_money_type0%d", row), item && o.currency < 3 ? kGridCurrency[o.currency] : kNoImage);
    SetText(Numbered("common_shop_shopresult_money_text0%d", row), item ? ListPrice(o) : "");
    SetText(Numbered("common_shop_shopresult_time_text0%d", row), item ? std::to_string(o.days) : "");
    ShowWidget(Numbered("common_shop_shopresult_vx0%d", row), item != nullptr);
    SetImage(Numbered("common_shop_shopresult_vx0%d", row), (e & kBought) ? "set:club_11 image:yes" : "set:club_11 image:no");
  }
  // Totals count what was really bought, including entries scrolled out of view; refused ones cost
  // nothing.
  for (uint32_t e : m_basket)
    if (e & kBought) {
      SShopPriceOption o;
      int32_t k = 0;
      FindPrice(e & kIdMask, o, k);
      if (o.currency >= 0 && o.currency < 3) totals[o.currency] += o.price;
    }
  SetText("common_shop_shopresult_moneystar_text", std::to_string(totals[1]));
  SetText("common_shop_shopresult_moneycoin_text", std::to_string(totals[2]));
  // Text 616 when everything was bought, 617 when nothing was and something was refused, 615 for a
  // mixed result.
  SetTextW("common_shop_shopresult_textinfo", Text(bought == count ? 616 : bought == 0 && failed ? 617 : 615));
}

// ---- Wearing what was bought ----

void CStageCommonShop::SendNextOpen() {
  // One link of the wear chain: a package is opened, its answer equips the item, and that answer
  // comes back here for the next serial. Each serial is zeroed as it is sent, so it is not opened
  // twice.
  for (uint32_t& serial : m_bought)
    if (serial) {
      m_pClient->SendOpenPackage(serial);
      serial = 0;
      return;
    }
  // Nothing left: the model wears the new equipment.
  Rebuild3DScene();
  BREL_Print("item shop: the bought items worn, the look %u %u %u %u %u\n", m_look[0], m_look[1], m_look[2], m_look[3],
             m_look[4]);
}

void CStageCommonShop::WearBought() {
  // Starts the chain with the first serial and closes the result windows. With no serial it does
  // nothing more, while SendNextOpen in that case rebuilds the figure.
  m_bResultList = false;
  m_bSuccess = false;
  for (uint32_t& serial : m_bought)
    if (serial) {
      m_pClient->SendOpenPackage(serial);
      serial = 0;
      return;
    }
}

void CStageCommonShop::KeepBought() {
  m_bResultList = false;
  m_bSuccess = false;
  // Forgetting the serials leaves the items in the inventory as they are, with nothing queued to
  // be opened.
  m_bought.fill(0);
}

void CStageCommonShop::OnGameOpenPackageOK(int32_t, uint32_t serial) {
  SCharacterRecord* r = Character();
  if (!r) return;
  // The bag to equip from is read from the inventory entry, so the item must already be there; if
  // it is missing, no equip request is sent.
  auto it = r->m_mapInventory.find(serial);
  if (it == r->m_mapInventory.end()) return;
  m_pClient->SendEquipItem(it->second.GetBag(), serial);
}

void CStageCommonShop::OnGameOpenPackageError(int32_t, uint32_t) { BREL_Print("Item open error!/n"); }

void CStageCommonShop::OnGameEquipOK(int32_t, int32_t, uint32_t) { SendNextOpen(); }

void CStageCommonShop::OnGameEquipError(int32_t, int32_t, uint32_t) { BREL_Print("Item equip error!/n"); }

// ---- Dragging ----

int CStageCommonShop::OnMouseDragStart(const BREL_UEvent& e) {
  if (m_bBusy || e.code != 0) return 1;
  if (m_nPressedCell >= 0) {
    // The icon is read from the cell widget itself, so a cell showing no item starts no drag.
    const std::string image = BRELGUIX::CWidget(Numbered("common_shop_select_label%d", m_nPressedCell)).GetProperty("Image");
    if (!image.empty() && image != kNoImage) {
      m_dragIcon.Show(image.c_str(), 0.7f);
      m_bDragging = true;
      // Dropping the hover makes the next Update hide the item box, which would otherwise lie
      // under the dragged icon.
      m_nHover = -1;
    }
  }
  BREL_Print("Drag Start.\n");
  return 1;
}

int CStageCommonShop::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  // The figure turns under the pointer even while a purchase is under way.
  if (m_bOverCharacter && m_pCharacter) TurnFigure(*m_pCharacter, e);
  if (!m_bBusy) {
    BREL_Print("OnMouseDragMove.\n");
    if (m_bDragging) m_dragIcon.Follow(e);
  }
  return 1;
}

int CStageCommonShop::OnMouseDragEnd(const BREL_UEvent& e) {
  if (m_bBusy || e.code != 0) return 1;
  // The dragged item is the selected one, as pressing the mouse on a cell selects it. It is tried
  // on only when dropped on the slot of its own type: type 2 must land on slot 2.
  if (m_nSelected && m_bDragging)
    if (const SItemRecord* item = Item(m_nSelected); item && m_nDropTarget == item->Type) TryOn(m_nSelected);
  m_nPressedCell = m_nDropTarget = -1;
  m_bDragging = false;
  m_dragIcon.Hide();
  BREL_Print("Drag End.\n");
  return 1;
}

// ---- Layout events ----

bool CStageCommonShop::OnSexChange(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SwitchSex(UserDataOf(e) ? 1 : 0);
  return true;
}
bool CStageCommonShop::OnGridScroll(const BRELGUI::CEventArgs&) {
  BRELGUIX::CScrollbarWidget bar{std::string("common_shop_scroll_big")};
  // Rounds to a whole row and writes it back, so the bar snaps: 1.6 becomes row 2.
  m_nRow = static_cast<int>(std::lround(bar.GetScrollPosition()));
  bar.SetScrollPosition(static_cast<float>(m_nRow));
  return true;
}
bool CStageCommonShop::OnCellEnter(const BRELGUI::CEventArgs& e) {
  // While dragging, the cell the drag came from is kept. The 100 added to the hover separates grid
  // cells from try slots, which use 0 to 11.
  if (!m_bDragging) {
    m_nPressedCell = static_cast<int>(UserDataOf(e) & 0xFFFF);
    m_nHover = m_nPressedCell + 100;
    MouseOf(e, m_fMouseX, m_fMouseY);
  }
  return true;
}
bool CStageCommonShop::OnCellLeave(const BRELGUI::CEventArgs&) {
  if (!m_bDragging) m_nPressedCell = -1;
  m_nHover = -1;
  return true;
}
bool CStageCommonShop::OnCellMove(const BRELGUI::CEventArgs& e) {
  // Also bound to the try slots. The item box follows the pointer only while something is hovered.
  if (m_nHover == -1) return true;
  MouseOf(e, m_fMouseX, m_fMouseY);
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr)
    tips->PlaceTips2Box(static_cast<int>(m_fMouseX), static_cast<int>(m_fMouseY));
  return true;
}
bool CStageCommonShop::OnCellDown(const BRELGUI::CEventArgs& e) {
  SelectCell(static_cast<int>(UserDataOf(e) & 0xFFFF), ButtonOf(e));
  return true;
}
bool CStageCommonShop::OnTryEnter(const BRELGUI::CEventArgs& e) {
  const int c = static_cast<int>(UserDataOf(e) & 0xFFFF);
  BREL_Print("Name:%s Data:%d\n", WidgetNameOf(e).c_str(), c);
  // The same event has two meanings: during a drag the slot becomes the drop target, otherwise it
  // is hovered and its item box appears.
  if (m_bDragging) m_nDropTarget = c;
  else {
    m_nHover = c;
    MouseOf(e, m_fMouseX, m_fMouseY);
  }
  return true;
}
bool CStageCommonShop::OnTryLeave(const BRELGUI::CEventArgs&) {
  if (m_bDragging) m_nDropTarget = -1;
  m_nHover = -1;
  return true;
}
bool CStageCommonShop::OnTryDown(const BRELGUI::CEventArgs& e) {
  const int c = static_cast<int>(UserDataOf(e) & 0xFFFF);
  // Rejects category 12 and empty slots before the try set is used. Any button selects the item;
  // button 1 also takes it off, and it remains selected.
  if (c < 0 || c > 11 || !m_try[static_cast<size_t>(c)]) return true;
  m_nSelected = m_try[static_cast<size_t>(c)];
  if (ButtonOf(e) == 1) TakeOff(m_nSelected);
  return true;
}
bool CStageCommonShop::OnTabChanged(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const int c = static_cast<int>(UserDataOf(e) & 0xFFFF);
  // Text 150 works as a switch: when it reads as the number 3, categories 5 and 12 show a message
  // instead of opening. A text that does not start with a number reads as 0 and leaves them open.
  if ((c == 5 || c == 12) && std::atoi(TextUtf8(150).c_str()) == 3) {
    ShowGuiMessage(Text(1101));
    return true;
  }
  SelectTab(c);
  return true;
}
bool CStageCommonShop::OnShowInfo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bInfoWindow = !m_bInfoWindow;
  return true;
}
bool CStageCommonShop::OnInfoClosed(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bInfoWindow = false;
  return true;
}
bool CStageCommonShop::OnColorChange(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ChangeColor();
  return true;
}
bool CStageCommonShop::OnPriceChange(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bDaysList = !m_bDaysList;
  return true;
}
bool CStageCommonShop::OnPriceSelect(const BRELGUI::CEventArgs& e) {
  BRELGUIX::CListboxWidget days{std::string("common_shop_day_list_text")};
  const int i = days.GetSelectedIndex();
  if (ButtonOf(e) != 0 || i < 0) return true;
  const std::u16string text = days.GetItemText(static_cast<size_t>(i));
  if (text.empty()) return true;
  SetTextW("common_shop_day", text);
  // Only the leading number of the list text counts: an entry starting with "7" gives 7 days,
  // whatever unit follows.
  SelectPriceDays(std::atoi(yb::Utf16ToUtf8(text).c_str()));
  return true;
}
bool CStageCommonShop::OnPriceSelectClear(const BRELGUI::CEventArgs&) {
  BRELGUIX::CListboxWidget{std::string("common_shop_day_list_text")}.SetSelectedIndex(static_cast<size_t>(-1));
  return true;
}
bool CStageCommonShop::TipAllowed(const BRELGUI::CEventArgs& e) const {
  // A grid cell's tip shows only for goods of the character's own sex.
  return !((UserDataOf(e) >> 16) == 93 && m_nShownSex != m_nOwnSex);
}
bool CStageCommonShop::OnTipsEnter(const BRELGUI::CEventArgs& e) {
  if (!TipAllowed(e)) return false;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr)
    tips->SetTip(static_cast<int>(UserDataOf(e) >> 16), static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageCommonShop::OnTipsLeave(const BRELGUI::CEventArgs& e) {
  if (!TipAllowed(e)) return false;
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) tips->ClearTip();
  return true;
}
bool CStageCommonShop::OnTipsMove(const BRELGUI::CEventArgs& e) {
  if (!TipAllowed(e)) return false;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr)
    tips->MoveTip(static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageCommonShop::OnTryItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0 && m_nSelected) TryOn(m_nSelected);
  return true;
}
bool CStageCommonShop::OnRemoveItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) TakeOff(m_nSelected);
  return true;
}
bool CStageCommonShop::OnReset(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Only the active half is emptied; what is tried on in the other six slots stays.
  ClearHalf();
  RebuildLook();
  return true;
}
bool CStageCommonShop::OnChangePage(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nHalf = 1 - m_nHalf;
  return true;
}
bool CStageCommonShop::OnOverCharacter(const BRELGUI::CEventArgs&) {
  m_bOverCharacter = true;
  return true;
}
bool CStageCommonShop::OnLeaveCharacter(const BRELGUI::CEventArgs&) {
  m_bOverCharacter = false;
  return true;
}
bool CStageCommonShop::OnBuyItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) AskBuy(0);
  return true;
}
bool CStageCommonShop::OnGiftItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) AskBuy(1);
  return true;
}
bool CStageCommonShop::OnMessageBuy(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ConfirmBuy();
  return true;
}
bool CStageCommonShop::OnMessageNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bMessage = false;
  return true;
}
bool CStageCommonShop::OnBuyAll(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) FillBasket();
  return true;
}
bool CStageCommonShop::OnBuyAllCancel(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) RemoveFromBasket(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageCommonShop::OnBuyAllYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || m_bBusy) return true;
  // The mode must be set before sending, because the answer handlers read it to decide that the
  // result list ends the sequence.
  m_nBuyMode = 2;
  m_bBasketList = false;
  BuyBasket();
  return true;
}
bool CStageCommonShop::OnBuyAllNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Declining empties the basket but not the try set, so the figure keeps its clothes and the
  // basket can be filled again.
  m_basket.fill(0);
  m_bBasketList = false;
  return true;
}
bool CStageCommonShop::OnListScroll(const BRELGUI::CEventArgs&) {
  BRELGUIX::CScrollbarWidget bar{std::string("common_shop_shoplist_scroll")};
  // Snaps to whole rows like the grid. DrawBasket notices the new row and redraws the five lines.
  m_nListRow = static_cast<int>(std::lround(bar.GetScrollPosition()));
  bar.SetScrollPosition(static_cast<float>(m_nListRow));
  return true;
}
bool CStageCommonShop::OnMessageClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bResultMessage = false;
  return true;
}
bool CStageCommonShop::OnCharge(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  m_bResultMessage = false;
  if (g_pGUISystem)
    if (auto* menu = dynamic_cast<CStageMenu*>(g_pGUISystem->GetStage(GUI_STAGE_MENU))) menu->OpenStage(39);
  return true;
}
bool CStageCommonShop::OnEquipItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) WearBought();
  return true;
}
bool CStageCommonShop::OnNotEquipItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) KeepBought();
  return true;
}
bool CStageCommonShop::OnResultClose(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_bResultList = false;
  return true;
}
bool CStageCommonShop::OnBack(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 7);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  // After the room list is asked to open, state 1 hides this screen's widgets, stops Update and
  // releases the icons.
  SetState(1);
  return true;
}

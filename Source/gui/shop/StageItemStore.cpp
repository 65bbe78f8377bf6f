/*
 * Sorts a shop record's goods into three lists, paints the current list as a six-cell page with a
 * detail panel, and sends a purchase of the selected good. Widgets carry state as user data: a
 * cell's checkbox holds its number, its label the item id, a tab button the tab index, and the
 * layout handlers read these back. Row, selection and shown item are kept per tab under m_nTab, so
 * that is set before repainting. Lists are filled before the page is painted, and cells cleared
 * before the grid. Buy raises m_bWaiting; the result and error handlers lower it.
 */
#include "gui/shop/StageItemStore.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"

using namespace shop;

namespace {

// One row per tab, indexed by tab number and not by the number in the widget names: tab 1 uses
// button 03 and tab 2 button 02. The unit is the text id AmountText passes on with an amount.
struct STabWidgets {
  const char* button;
  const char* front;
  const char* behind;
  const char* hint;
  int unit;
};
const STabWidgets kTab[3] = {{"itemstore_tab_01", "itemstore_label_front01", "itemstore_label_behind01", "itemstore_itemsay0", 1305},
                             {"itemstore_tab_03", "itemstore_label_front03", "itemstore_label_behind02", "itemstore_ticketsay0", 1306},
                             {"itemstore_tab_02", "itemstore_label_front02", "itemstore_label_behind01", "itemstore_cardsay0", 1305}};
// Indexed by mark - 3, so marks 3, 4 and 5 give new, hot and sale; RefreshItemGrid checks the
// range first.
const char* const kMarks[3] = {"set:itemstore_09 image:new", "set:itemstore_09 image:hot", "set:itemstore_09 image:sale"};
// Indexed by currency kind 0 to 2, as is the panel's table below. Kind 4, used for unpriced goods,
// lies outside both, so callers test the range before indexing.
const char* const kGridCurrency[3] = {"set:shop_07 image:icon_part", "set:shop_07 image:icon_star", "set:shop_07 image:icon_coin"};
const char* const kInfoCurrency[3] = {"set:actioncoach_03 image:icon_part", "set:actioncoach_03 image:icon_star",
                                      "set:actioncoach_03 image:icon_coin"};

}  // namespace

CStageItemStore::CStageItemStore(IShopClient* client)
    : CShopStage<CStageItemStore>("itemstore"), m_pClient(client ? client : &ProgramShopClient()) {
  // The strings are the handler names the layout's events are matched by, so a rename has to be
  // made on both sides.
  Bind("OnBuyItem", &CStageItemStore::OnBuyItem);
  Bind("OnItemSelectUp", &CStageItemStore::OnItemSelectUp);
  Bind("OnItemSelectDown", &CStageItemStore::OnItemSelectDown);
  Bind("OnItemSelectLeave", &CStageItemStore::OnItemSelectLeave);
  Bind("OnItemSelectEnter", &CStageItemStore::OnItemSelectEnter);
  Bind("OnItemSelectMove", &CStageItemStore::OnItemSelectMove);
  Bind("OnBackButtonMouseUp", &CStageItemStore::OnBackButtonMouseUp);
  Bind("OnTabChanged", &CStageItemStore::OnTabChanged);
  Bind("OnMessageOk", &CStageItemStore::OnMessageOk);
  Bind("OnMessageGift", &CStageItemStore::OnMessageGift);
  Bind("OnMessageBuy", &CStageItemStore::OnMessageBuy);
  // No and OK share a handler, since both just close the box.
  Bind("OnMessageNo", &CStageItemStore::OnMessageOk);
  Bind("OnGiftItem", &CStageItemStore::OnGiftItem);
  Bind("OnComboSelectionChanged", &CStageItemStore::OnComboSelectionChanged);
  Bind("OnScrollPosChanged", &CStageItemStore::OnScrollPosChanged);
}

CStageItemStore::~CStageItemStore() {
  // OnClose leaves the pointer null, so a stage closed before destruction deletes nothing here.
  delete m_pCharacter;
}

// ---- Goods and prices ----

void CStageItemStore::OnShopList(const SShopRecord& shop) {
  // Keeps the low 16 bits, the width Buy sends: a shopId of 0x00010003 gives 3.
  m_nShopKind = static_cast<int>(shop.shopId & 0xFFFF);
  // A later record replaces the lists.
  for (auto& list : m_lists) list.clear();
  // Numbers the goods of each tab from 0 without gaps. Skipped entries use up no position, which
  // matters because the grid finds a cell's good by position.
  uint32_t counter[kTabs] = {};
  for (const auto& [id, entry] : shop.entries) {
    const SItemRecord* item = Item(entry.key);
    if (!item) continue;
    // Item types 15, 16 and 17 become tabs 0, 1 and 2.
    const int tab = item->Type - 15;
    if (tab < 0 || tab >= kTabs) continue;  // goods with no tab are not offered
    SItemStoreGoods g;
    g.position = counter[tab]++;
    g.itemId = entry.key;
    g.mark = entry.b;
    g.percent = entry.a;
    std::string text;
    // Stored before its price is read, because GetPriceText looks the good up in these lists. The
    // entry keeps the default currency 4 until the stored copy is updated below; the price text
    // itself is dropped.
    m_lists[static_cast<size_t>(tab)].push_back(g);
    g.currency = static_cast<uint32_t>(GetPriceText(entry.key, text));
    m_lists[static_cast<size_t>(tab)].back().currency = g.currency;
  }
}

// Looks in the current tab first, then in all lists, so goods of other tabs are found as well.
// With duplicate ids in a list the first one wins. The pointer refers into a vector and must not
// be kept past the next OnShopList.
const SItemStoreGoods* CStageItemStore::Goods(uint32_t itemId) const {
  for (const SItemStoreGoods& g : m_lists[static_cast<size_t>(m_nTab)])
    if (g.itemId == itemId) return &g;
  for (const auto& list : m_lists)
    for (const SItemStoreGoods& g : list)
      if (g.itemId == itemId) return &g;
  return nullptr;
}

// Takes the item's first buy price for the character's VIP value, or for 0 without a character,
// and scales each option by the good's percent. An item that is priced but not in the lists keeps
// its unscaled text. The result is joined as "price/amount;price/amount", which BuildPriceOptions
// splits again, so the format must stay readable by PriceOptions.
int CStageItemStore::GetPriceText(uint32_t itemId, std::string& text) const {
  const SCharacterRecord* r = Character();
  const SItemPrice* p = FirstBuyPrice(Item(itemId), r ? CharacterFields::Vip(*r) : 0);
  text.clear();
  if (!p) return 4;
  text = p->PRICE;
  if (const SItemStoreGoods* g = Goods(itemId)) {
    std::string out;
    for (const SPriceText& o : PriceOptions(text)) {
      if (!out.empty()) out += ";";
      // Multiplies in 64 bits before dividing, so the percent is not lost to integer division:
      // 6000 at 80 percent gives 4800, and 99 at 50 percent gives 49, rounded down.
      const int64_t price = std::strtoll(o.price.c_str(), nullptr, 10) * g->percent / 100;
      out += std::to_string(static_cast<int32_t>(price)) + "/" + o.amount;
    }
    text = out;
  }
  return p->PAYMENT;
}

// Keeps the order of the price text, since the grid and the panel both take the first option as
// the default. An unpriced item gives an empty list.
std::vector<SPriceOption> CStageItemStore::BuildPriceOptions(uint32_t itemId) const {
  std::string text;
  GetPriceText(itemId, text);
  std::vector<SPriceOption> out;
  // The price shown is the one charged, star points included.
  for (const SPriceText& o : PriceOptions(text)) out.push_back(SPriceOption{o.amount, o.price});
  return out;
}

// ---- Painting ----

void CStageItemStore::ClearCells() {
  for (int n = 0; n < kCells; ++n) {
    BRELGUIX::CCheckboxWidget{Numbered("itemstore_select%d", n)}.SetSelected(false);
    SetImage(Numbered("itemstore_select_label%d", n), kNoImage);
    // Marks the cell as empty. SelectCell and SelectFirstCell read this back as int32_t -1, the
    // value for which RefreshItemInfo blanks the panel.
    SetUserData(Numbered("itemstore_select_label%d", n), 0xFFFFFFFFu);
    SetImage(Numbered("itemstore_status%d", n), kNoImage);
    SetImage(Numbered("itemstore_coin%d", n), kNoImage);
    SetText(Numbered("itemstore_itemname%d", n), "");
    SetText(Numbered("itemstore_money%d", n), "");
  }
}

// Fills just the cells that have a good and leaves the others as they are, so ClearCells has to
// run first or goods of the previous page would stay visible.
void CStageItemStore::RefreshItemGrid() {
  ReleaseIcons(m_icons);
  const auto& list = m_lists[static_cast<size_t>(m_nTab)];
  for (int n = 0; n < kCells; ++n) {
    // A row is two cells wide: with row 1 at the top, cells 0 to 5 show positions 2 to 7.
    const uint32_t position = static_cast<uint32_t>(n + 2 * m_aRow[m_nTab]);
    auto it = std::find_if(list.begin(), list.end(), [&](const SItemStoreGoods& g) { return g.position == position; });
    if (it == list.end()) continue;
    std::string icon;
    // Only icons that did load are noted, so ReleaseIcons gives back exactly those on the next
    // repaint or on close.
    if (LoadIcon(it->itemId, icon)) m_icons.push_back(it->itemId);
    else icon = kNoImage;
    SetImage(Numbered("itemstore_select_label%d", n), icon);
    SetUserData(Numbered("itemstore_select_label%d", n), it->itemId);
    SetImage(Numbered("itemstore_status%d", n), it->mark >= 3 && it->mark <= 5 ? kMarks[it->mark - 3] : kNoImage);
    SetImage(Numbered("itemstore_coin%d", n), it->currency < 3 ? kGridCurrency[it->currency] : kNoImage);
    const std::vector<SPriceOption> options = BuildPriceOptions(it->itemId);
    std::u16string price;
    // The cell shows the first option, for instance "6000/5 units".
    if (!options.empty()) price = Widen(options[0].price + "/") + AmountText(options[0].amount);
    SetTextW(Numbered("itemstore_money%d", n), price);
    const SItemRecord* item = Item(it->itemId);
    SetText(Numbered("itemstore_itemname%d", n), item ? item->Name.c_str() : "");
  }
  // Turns the selected position back into a cell so the check mark follows scrolling: position 5
  // is cell 3 at row 1, and at row 3 it gives -1 and no cell is checked.
  const int cell = m_aSelectedPos[m_nTab] - 2 * m_aRow[m_nTab];
  if (m_aSelectedPos[m_nTab] != -1 && cell >= 0 && cell < kCells)
    BRELGUIX::CCheckboxWidget{Numbered("itemstore_select%d", cell)}.SetSelected(true);
}

void CStageItemStore::RefreshItemInfo(int32_t itemId) {
  // Remembered per tab, so RefreshLabels can bring back the panel when the tab is opened again.
  m_aShown[m_nTab] = itemId;
  BRELGUIX::CComboboxWidget combo{std::string("itemstore_day_combox")};
  combo.RemoveAllItems();
  // -1 stands for an empty cell: the panel is blanked and both purchase buttons are disabled.
  if (itemId == -1) {
    for (const char* w : {"itemstore_coin_money_text", "itemstore_day_BG_text", "itemstore_day_combox",
                          "itemstore_itemname_left_text", "itemstore_itemname_left_text_shadow", "itemstore_itemdown_left_text0"})
      SetText(w, "");
    SetImage("itemstore_coin", kNoImage);
    EnableWidget("itemstore_buy", false);
    EnableWidget("itemstore_present", false);
    m_options.clear();
    ShowPreview(0);
    return;
  }
  // Kept as a member because ChooseAmount later looks up the price of the chosen amount here.
  m_options = BuildPriceOptions(static_cast<uint32_t>(itemId));
  std::string text;
  const int kind = GetPriceText(static_cast<uint32_t>(itemId), text);
  SetImage("itemstore_coin", kind >= 0 && kind < 3 ? kInfoCurrency[kind] : kNoImage);
  for (const SPriceOption& o : m_options) combo.AddItem(AmountText(o.amount).substr(0, 256));
  // Price and amount both start at option 0, so the pair that PriceLine and Buy read from the
  // widgets matches before the player picks anything.
  SetText("itemstore_coin_money_text", m_options.empty() ? "" : m_options[0].price);
  SetTextW("itemstore_day_combox", m_options.empty() ? std::u16string() : AmountText(m_options[0].amount));
  const SItemRecord* item = Item(static_cast<uint32_t>(itemId));
  SetText("itemstore_itemname_left_text", item ? item->Name.c_str() : "");
  SetText("itemstore_itemname_left_text_shadow", item ? item->Name.c_str() : "");
  SetText("itemstore_itemdown_left_text0", item ? item->Description.c_str() : "");
  EnableWidget("itemstore_buy", true);
  EnableWidget("itemstore_present", true);
  ShowPreview(static_cast<uint32_t>(itemId));
}

void CStageItemStore::ShowPreview(uint32_t itemId) {
  // The turntable takes the item first, as the icon is then handed the turntable along with the
  // id. Callers pass 0 when no item is to be shown.
  m_preview.Show(itemId);
  m_previewIcon.Show(itemId, m_preview);
}

void CStageItemStore::UpdateScrollbar() {
  uint32_t m = 0;
  for (const SItemStoreGoods& g : m_lists[static_cast<size_t>(m_nTab)]) m = std::max(m, g.position);
  // The floor of 4 gives short and empty lists 2 rows and a size of 3, which hides the bar. A
  // highest position of 9 gives 5 rows, size 6 and a visible bar.
  m = std::max<uint32_t>(m, 4);
  const uint32_t rows = (m + 1) / 2;
  BRELGUIX::CScrollbarWidget bar{std::string("itemstore_big_blue_scrollbar")};
  const float size = 1.0f * static_cast<float>(rows) + 1.0f;
  bar.SetDocumentSize(size);
  bar.SetVisible(size > 3);
}

void CStageItemStore::RefreshLabels(int tab) {
  // Must come first: RefreshItemInfo writes m_aShown and UpdateScrollbar reads the list through
  // m_nTab.
  m_nTab = tab;
  RefreshItemInfo(m_aShown[tab]);
  UpdateScrollbar();
  // Restores the row this tab was left at. Scroll returns early for a position equal to the stored
  // row, so an event raised by this would not repaint the grid.
  BRELGUIX::CScrollbarWidget{std::string("itemstore_big_blue_scrollbar")}.SetScrollPosition(static_cast<float>(m_aRow[tab]));
  for (int t = 0; t < kTabs; ++t) {
    ShowWidget(kTab[t].front, false);
    ShowWidget(kTab[t].hint, false);
  }
  // Tabs 0 and 2 share a behind label, so both labels are hidden before the current tab's is
  // shown; the reverse order could hide the one just shown.
  ShowWidget("itemstore_label_behind01", false);
  ShowWidget("itemstore_label_behind02", false);
  ShowWidget(kTab[tab].front, true);
  ShowWidget(kTab[tab].behind, true);
  ShowWidget(kTab[tab].hint, true);
}

// Selects the first visible cell, which is not always the first good: with row 2 at the top it is
// position 4. The id comes from the label, so the grid must already be painted.
void CStageItemStore::SelectFirstCell() {
  for (int n = 0; n < kCells; ++n) BRELGUIX::CCheckboxWidget{Numbered("itemstore_select%d", n)}.SetSelected(false);
  BRELGUIX::CCheckboxWidget{std::string("itemstore_select0")}.SetSelected(true);
  m_aSelectedPos[m_nTab] = 2 * m_aRow[m_nTab];
  const int32_t item = static_cast<int32_t>(UserData("itemstore_select_label0"));
  // For an unchanged item RefreshLabels has already repainted the panel from m_aShown, so a second
  // pass is skipped.
  if (item != m_aSelectedItem[m_nTab]) {
    m_aSelectedItem[m_nTab] = item;
    RefreshItemInfo(item);
  }
}

// Ignores indexes outside the tabs, since m_nTab is used unchecked as an array index elsewhere.
// The grid is painted after the labels and before the selection, which reads the ids from it. A
// tab keeps its row when reopened, but its selection moves to the first visible cell.
void CStageItemStore::SwitchTab(int tab) {
  if (tab < 0 || tab >= kTabs) return;
  ClearCells();
  m_nTab = tab;
  UpdateScrollbar();
  RefreshLabels(tab);
  RefreshItemGrid();
  SelectFirstCell();
}

void CStageItemStore::ShowFirstFilledTab() {
  // Searches upward from the current tab without wrapping round. If no list from there on has
  // goods, the current tab is painted anyway, which leaves its cells blank.
  for (int t = m_nTab; t < kTabs; ++t)
    if (!m_lists[static_cast<size_t>(t)].empty()) {
      SwitchTab(t);
      return;
    }
  SwitchTab(m_nTab);
}

void CStageItemStore::RefreshPage() {
  // Opening the page drops any earlier purchase state. m_nTab is left alone, so the search for a
  // filled tab starts from the last one used.
  m_bWaiting = m_bGift = m_bGiftSent = false;
  // Hidden until OnCameraAnimaionOver reports the end of camera 2, which is started further down.
  m_preview.SetShown(false);
  for (int t = 0; t < kTabs; ++t) {
    SetUserData(kTab[t].button, static_cast<uint32_t>(t));
    m_aRow[t] = 0;
    m_aShown[t] = m_aSelectedPos[t] = m_aSelectedItem[t] = -1;
  }
  // The checkbox carries the cell number and the label the item id; click and hover handlers need
  // the first to find the second.
  for (int n = 0; n < kCells; ++n) SetUserData(Numbered("itemstore_select%d", n), static_cast<uint32_t>(n));
  BRELGUIX::CMultiLineEditboxWidget{std::string("itemstore_itemdown_left_text0")}.SetReadOnly(true);
  ShowWidget("itemstore_present", true);
  PrepareScrollBar("itemstore_big_blue_scrollbar", 3, 1);
  BRELGUIX::CComboboxWidget{std::string("itemstore_day_combox")}.SetReadOnly(true);
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_show", true);
  if (const SAccountData* a = Account(); a && a->GetCurCharacter() && a->m_Record.GetCharacterId(a->m_iCurCharacter) != -1)
    Create3DScene();
  ClearCells();
  UpdateScrollbar();
  RefreshItemGrid();
  HideMessage();
}

void CStageItemStore::Create3DScene() {
  // The old character is passed in and replaced by the result, because this runs again from state
  // 0, RefreshPage and Rebuild3DScene.
  m_pCharacter = BuildCurrentCharacter(*this, m_pCharacter);
  m_preview.Hang(*this, "show_node");
}

// ---- States ----

void CStageItemStore::Init() {
  CStage::Init();
  SetWidgetChildrenVisible("gui_itemstore", false);
}

void CStageItemStore::SetState(int state) {
  CStage::SetState(state);
  switch (state) {
    case 0:
      Create3DScene();
      SetWidgetChildrenVisible("gui_itemstore", false);
      break;
    case 2:
    case 3:
      // OnShopList fills the lists without painting, so it has to come before RefreshPage and the
      // search for a filled tab.
      TakeShopRecords(*m_pClient, {3}, [this](const SShopRecord& r) { OnShopList(r); });
      SetWidgetChildrenVisible("gui_itemstore", true);
      RefreshPage();
      ShowFirstFilledTab();
      break;
    case 4:
      SetWidgetChildrenVisible("gui_itemstore", false);
      if (g_pGUISystem) g_pGUISystem->SetStageFlag(GUI_STAGE_ITEMSTORE, false);
      ShowPreview(0);
      break;
    default:
      break;
  }
}

void CStageItemStore::OnCameraAnimaionOver(int camera) {
  // Brings back the preview that RefreshPage hid; other cameras go to the shared handling.
  if (camera == 2) m_preview.SetShown(true);
  else FinishCameraMove(*this, GUI_STAGE_ITEMSTORE, camera);
}

void CStageItemStore::OnClose() {
  ReleaseIcons(m_icons);
  ShowPreview(0);
  m_preview.Unhang();
  // Detached before deletion so the parent is not left with a child that no longer exists. The
  // null afterwards keeps the destructor from deleting it again.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
}

int CStageItemStore::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // The option stage opens only in state 2 and not while a purchase reply is awaited.
  if (GetState() == 2 && e.code == 1 && !m_bWaiting && g_pGUISystem) g_pGUISystem->OpenOptionStage();
  return 1;
}

// ---- Selection and navigation ----

void CStageItemStore::SelectCell(int cell) {
  for (int n = 0; n < kCells; ++n) BRELGUIX::CCheckboxWidget{Numbered("itemstore_select%d", n)}.SetSelected(n == cell);
  const int32_t item = static_cast<int32_t>(UserData(Numbered("itemstore_select_label%d", cell)));
  // Stores the position in the list and not the cell, so the selection survives scrolling: cell 3
  // at row 1 is position 5.
  m_aSelectedPos[m_nTab] = cell + 2 * m_aRow[m_nTab];
  // Clicking the selected item again leaves the panel alone; a refresh would set the chosen amount
  // back to the first option.
  if (item != m_aSelectedItem[m_nTab]) {
    m_aSelectedItem[m_nTab] = item;
    RefreshItemInfo(item);
  }
}

void CStageItemStore::Scroll(float position) {
  // Rounds to the nearest whole row, 2.4 to 2 and 2.6 to 3, and the bar is then moved onto it.
  // Small drags within the same row end at the check below without a repaint.
  const int row = static_cast<int>(position + 0.5f);
  BRELGUIX::CScrollbarWidget bar{std::string("itemstore_big_blue_scrollbar")};
  bar.SetScrollPosition(static_cast<float>(row));
  if (row == m_aRow[m_nTab]) return;
  m_aRow[m_nTab] = row;
  UpdateScrollbar();
  ClearCells();
  RefreshItemGrid();
}

void CStageItemStore::ChooseAmount(const std::u16string& text) {
  if (text.empty()) return;
  // Takes the part before the first space, "5" from "5 units", and compares it as text with the
  // option amounts. Without a space the whole text is used, and without a match the shown price
  // stays.
  const std::string first = yb::Utf16ToUtf8(text.substr(0, text.find(u' ')));
  for (const SPriceOption& o : m_options)
    if (o.amount == first) {
      SetText("itemstore_coin_money_text", o.price);
      return;
    }
}

// ---- Buying and gifting ----

void CStageItemStore::ShowMessage(const std::u16string& text, int buttons) {
  // The buttons are bits: 1 is OK, 2 is No and 8 is Buy. The 14 and 10 passed by the two questions
  // both show No and Buy, as bit 4 is not read here.
  ShowWidget("itemstore_message_ok", buttons & 0x1);
  ShowWidget("itemstore_message_no", buttons & 0x2);
  ShowWidget("itemstore_message_buy", buttons & 0x8);
  EnableWidget("itemstore_message_text", false);
  SetTextW("itemstore_message_text", text);
  ShowWidget("gui_itemstore_msg", true);
  m_bMessage = true;
}

void CStageItemStore::HideMessage() {
  ShowWidget("gui_itemstore_msg", false);
  m_bMessage = false;
}

std::u16string CStageItemStore::AmountText(const std::string& amount) const {
  // The unit follows the current tab and not the item, so an amount has to be formatted while its
  // own tab is open.
  return CountWithUnit(amount, kTab[m_nTab].unit);
}

// The question's second line: the selected item's name and the price and
// amount the info panel shows ("Sprint Drink: 6000 star points, 5 units").
std::u16string CStageItemStore::PriceLine() const {
  if (m_aSelectedItem[m_nTab] == -1) return u"";
  const uint32_t itemId = static_cast<uint32_t>(m_aSelectedItem[m_nTab]);
  const SItemRecord* item = Item(itemId);
  // Read from the panel and not worked out anew, so the question names the price the player sees
  // for the chosen amount. Without a price the line is left out and the question stands alone.
  const std::string shown = BRELGUIX::CWidget(std::string("itemstore_coin_money_text")).GetText();
  if (!item || shown.empty()) return u"";
  std::string text;
  const int kind = GetPriceText(itemId, text);
  return u"\n" + Widen(std::string(item->Name.c_str()) + ": " + shown + " " + CurrencyName(kind) + ", ") +
         BRELGUIX::CWidget(std::string("itemstore_day_combox")).GetTextW();
}

void CStageItemStore::AskBuy() {
  if (!m_bWaiting && m_aSelectedItem[m_nTab] != -1) ShowMessage(Text(1302) + PriceLine(), 14);
  // Cleared even when no question is shown, so a gift choice left from before does not carry over
  // to an ordinary purchase.
  m_bGift = false;
}

bool CStageItemStore::AskGift() {
  // Asked even while a purchase is awaited; its answer is the box's buy,
  // which waits for that reply.
  if (m_aSelectedItem[m_nTab] == -1) return true;
  const SItemRecord* item = Item(static_cast<uint32_t>(m_aSelectedItem[m_nTab]));
  // An item that may not be exchanged is refused before anything is bought. The false returned
  // here becomes the event handler's own result.
  if (item && !item->CanExchange) {
    ShowGuiMessage(Text(2728));
    return false;
  }
  ShowMessage(Text(613) + PriceLine(), 10);
  m_bGift = true;
  return true;
}

void CStageItemStore::Buy() {
  HideMessage();
  // One purchase at a time: while a reply is awaited, Buy closes the box and sends nothing.
  if (m_bWaiting || m_aSelectedItem[m_nTab] == -1) return;
  if (g_pGUISystem) g_pGUISystem->m_nShopKind = m_nShopKind;
  const uint32_t itemId = static_cast<uint32_t>(m_aSelectedItem[m_nTab]);
  const std::u16string chosen = BRELGUIX::CWidget(std::string("itemstore_day_combox")).GetTextW();
  // Parses the number before the first space, as ChooseAmount does; text without leading digits
  // gives 0.
  const uint16_t amount = static_cast<uint16_t>(std::strtoul(yb::Utf16ToUtf8(chosen.substr(0, chosen.find(u' '))).c_str(), nullptr, 10));
  const SItemRecord* item = Item(itemId);
  const int key = FirstFreeKey(Bag(Character(), item ? item->Type : -1));
  std::string text;
  // Kept because the error reply carries no currency, and OnBuyError picks its text for error 1 by
  // it.
  m_nPendingCurrency = GetPriceText(itemId, text);
  // What the info panel shows as the price of the chosen amount, beside what
  // is asked for: the server's charge is to match it.
  BREL_Print("Item store buy asked: ItemID:%u; price %s shown (currency %d), amount %u\n", itemId,
             BRELGUIX::CWidget(std::string("itemstore_coin_money_text")).GetText().c_str(), m_nPendingCurrency,
             static_cast<unsigned>(amount));
  m_pClient->SendBuyItem(static_cast<uint16_t>(m_nShopKind), itemId, static_cast<uint16_t>(key),
                         static_cast<uint8_t>(m_nPendingCurrency), amount);
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
  m_bWaiting = true;
  // A copy taken at sending, since AskBuy and AskGift can still change m_bGift before the reply
  // arrives.
  m_bGiftSent = m_bGift;
}

void CStageItemStore::RequestBalance() {
  if (const SCharacterRecord* r = Character()) m_pClient->SendRequestBalance(static_cast<uint32_t>(r->GetCharacterId()));
}

void CStageItemStore::OnBuyResult(int32_t, uint32_t currency, uint32_t, int32_t, uint32_t balance,
                                  const ItemBlockBytes* record, const int32_t*, size_t) {
  m_bWaiting = false;
  StoreBalance(static_cast<int>(currency), static_cast<int32_t>(balance));
  // What the answered purchase was decides: a gift asked while it was in
  // flight does not send the player's own purchase away.
  const bool gift = m_bGiftSent;
  m_bGift = m_bGiftSent = false;
  // The gift offer gets the record's first four bytes as a little-endian number, or 0 when the
  // reply has no record.
  if (gift) OfferGift(record ? yb::LoadLE<uint32_t>(record->data()) : 0u);
  else ShowMessage(Text(1300), 1);
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  RequestBalance();
}

void CStageItemStore::OnBuyError(int32_t, uint32_t, uint32_t error) {
  m_bWaiting = m_bGift = m_bGiftSent = false;
  // Error 1 gets a text for the currency of the purchase, and an empty one for kinds other than 0
  // to 2. Other codes are added to 1316: error 5 gives text 1321, while error 20 falls back to
  // 1316.
  if (error == 1) {
    const int id = m_nPendingCurrency == 0 ? 1315 : m_nPendingCurrency == 1 ? 1307 : m_nPendingCurrency == 2 ? 1301 : 0;
    ShowMessage(id ? Text(id) : std::u16string(), 1);
  } else {
    // Codes past the table name the first text, so nothing goes unsaid.
    ShowGuiMessage(Text(1316 + static_cast<int>(error <= 16 ? error : 0)));
  }
  // Both reply handlers lower the wait flag that Buy raised; otherwise the GUI would stay in its
  // waiting state after a failed purchase.
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  RequestBalance();
}

// ---- Layout events ----

bool CStageItemStore::OnBuyItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) AskBuy();
  return true;
}
bool CStageItemStore::OnGiftItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  return AskGift();
}
bool CStageItemStore::OnMessageOk(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) HideMessage();
  return true;
}
bool CStageItemStore::OnMessageGift(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) ShowGuiMessage(Text(1101));
  return true;
}
bool CStageItemStore::OnMessageBuy(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Buy();
  return true;
}
bool CStageItemStore::OnItemSelectDown(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Pressing just moves the check mark; the selection and the panel change on release, in
  // SelectCell.
  for (int n = 0; n < kCells; ++n) BRELGUIX::CCheckboxWidget{Numbered("itemstore_select%d", n)}.SetSelected(false);
  BRELGUIX::CCheckboxWidget{WidgetNameOf(e)}.SetSelected(true);
  return true;
}
bool CStageItemStore::OnItemSelectUp(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SelectCell(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageItemStore::OnItemSelectEnter(const BRELGUI::CEventArgs& e) {
  const int cell = static_cast<int>(UserDataOf(e));
  // Checked because the cell number goes into a widget name and m_nTab indexes the lists.
  if (cell < 0 || cell >= kCells || m_nTab < 0 || m_nTab >= kTabs) return true;
  const uint32_t item = UserData(Numbered("itemstore_select_label%d", cell));
  // The search supplies the good's percent for the tips. An id that is not in the current list
  // shows none.
  for (const SItemStoreGoods& g : m_lists[static_cast<size_t>(m_nTab)])
    if (g.itemId == item) {
      ShowCatalogueTips(item, e, g.percent);
      break;
    }
  return true;
}
bool CStageItemStore::OnItemSelectLeave(const BRELGUI::CEventArgs&) {
  HideItemTips();
  return true;
}
bool CStageItemStore::OnBackButtonMouseUp(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  SetWidgetChildrenVisible("gui_itemstore", false);
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 13);
    g_pGUISystem->SetStageFlag(GUI_STAGE_ITEMSTORE, false);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  ShowPreview(0);
  return true;
}
bool CStageItemStore::OnTabChanged(const BRELGUI::CEventArgs& e) {
  // The index comes from the button's user data set in RefreshPage; SwitchTab drops values out of
  // range.
  if (ButtonOf(e) == 0) SwitchTab(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageItemStore::OnComboSelectionChanged(const BRELGUI::CEventArgs&) {
  ChooseAmount(BRELGUIX::CWidget(std::string("itemstore_day_combox")).GetTextW());
  return true;
}
bool CStageItemStore::OnScrollPosChanged(const BRELGUI::CEventArgs&) {
  Scroll(BRELGUIX::CScrollbarWidget(std::string("itemstore_big_blue_scrollbar")).GetScrollPosition());
  return true;
}

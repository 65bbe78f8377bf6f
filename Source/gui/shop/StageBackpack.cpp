/*
 * Runs the bag screen: three tabs of items, a scrolling page of cells, and on the first tab up to
 * three carry slots. A tab's bag maps keys to item serials, and the character's inventory maps
 * serials to items; keys 17 to 19 are carry slots and keys from 100 up are bag cells. Clicks and
 * drags send requests through m_pClient and usually clear m_bIdle, and the reply handlers set it
 * again, send the next step if one is due, and redraw. Moving one unit out of a stack and
 * returning a carried item to a stack each take two requests, tracked by m_nSplit and m_nExchange.
 * Using an item runs its handler twice, first to ask and then, after the reply, to apply the
 * effect.
 */
#include "gui/shop/StageBackpack.h"

#include <algorithm>
#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "gui/GuiServices.h"
#include "net/client/GameClient.h"
#include "net/client/OleDate.h"
#include "net/client/OwnedItemRules.h"

using namespace shop;
using F = CharacterFields;

namespace {

// These four tables are indexed by tab, and the widget numbers do not follow the tab order: tab 1
// uses front03, say2 and tab_03. Index them by tab instead of building the names from the tab
// number.
constexpr const char* kFront[3] = {"backpack_label_front01", "backpack_label_front03", "backpack_label_front02"};
// Tabs 0 and 2 share one background widget, so there are only two different names here.
constexpr const char* kBehind[3] = {"backpack_label_behind01", "backpack_label_behind02", "backpack_label_behind01"};
constexpr const char* kPanel[3] = {"gui_backpack_say0", "gui_backpack_say2", "gui_backpack_say1"};
constexpr const char* kTabButton[3] = {"backpack_tab_01", "backpack_tab_03", "backpack_tab_02"};
// Indexed by attribute number, the same order as the level table in AddAttributeExp.
constexpr int kAttributeName[4] = {1371, 1370, 1372, 1369};  // brain, heart, leg, foot
constexpr int kStackFull = 99;

// Ticket state: 2 overdue, 0 in use, 1 neither.
int TicketState(const SInventoryItem& item) {
  // Overdue is tested first, so a ticket with both bytes set counts as overdue and not as in use.
  if (item.m_aBlock[32]) return 2;
  return item.m_aBlock[36] ? 0 : 1;
}

}  // namespace

CStageBackpack::CStageBackpack(IShopClient* client)
    : CShopStage<CStageBackpack>("backpack"), m_pClient(client ? client : &ProgramShopClient()) {
  Bind("OnItemSelectClick", &CStageBackpack::OnItemSelectClick);
  Bind("OnItemSelectLeave", &CStageBackpack::OnItemSelectLeave);
  Bind("OnItemSelectEnter", &CStageBackpack::OnItemSelectEnter);
  Bind("OnItemSelectMove", &CStageBackpack::OnItemSelectMove);
  Bind("OnBackButtonMouseUp", &CStageBackpack::OnBackButtonMouseUp);
  Bind("OnEquipItem", &CStageBackpack::OnEquipItem);
  Bind("OnRemoveItem", &CStageBackpack::OnRemoveItem);
  Bind("OnDelItem", &CStageBackpack::OnDelItem);
  Bind("OnMouseDragBigScrollBar", &CStageBackpack::OnScrollBar);
  // Four buttons share one handler because each of them does nothing but close the message box.
  for (const char* key : {"OnMessageBuy", "OnMessageNo", "OnMessageGift", "OnMessageOk"}) Bind(key, &CStageBackpack::OnMessageOk);
  Bind("OnMessageConfirm", &CStageBackpack::OnMessageConfirm);
  Bind("OnMessageCancel", &CStageBackpack::OnMessageCancel);
  Bind("OnMessageYes", &CStageBackpack::OnMessageYes);
  Bind("OnTabChanged", &CStageBackpack::OnTabChanged);
  Bind("OnGiftItem", &CStageBackpack::OnGiftItem);
  Bind("OnUseItem", &CStageBackpack::OnUseItem);
  // Owned by this object and deleted in the destructor. It leads to the same method as the drag
  // event bound by name above.
  m_pScrollFunctor = new CMemberEventFunctor<CStageBackpack>(this, &CStageBackpack::OnScrollBar);

  // Ties item kinds to their use handlers. UseSelected looks a kind up here and does nothing for
  // one that is absent, so a new usable item needs an entry.
  AddUse({8500}, &CStageBackpack::UseStarPoints);
  // UseEmptyStars reads the amount with kAmount.at, which throws for a missing kind, so each kind
  // listed here needs an entry in that table too.
  AddUse({8501, 8502, 8508, 8509, 8510, 8511}, &CStageBackpack::UseEmptyStars);
  AddUse({8515, 8516, 8517}, &CStageBackpack::UseFullStars);
  AddUse({8503}, &CStageBackpack::UseMannerReset);
  AddUse({8504}, &CStageBackpack::UseYelling);
  AddUse({8505}, &CStageBackpack::UseWaitingRoom);
  AddUse({8506, 8507}, &CStageBackpack::UseOnPlayer);
  // UseExperience turns the last two digits into array indexes, so a kind registered here must
  // have a tens digit from 2 to 5 and a units digit from 0 to 3.
  AddUse({8520, 8521, 8522, 8523, 8530, 8531, 8532, 8533, 8540, 8541, 8542, 8543, 8550, 8551, 8552, 8553},
         &CStageBackpack::UseExperience);
  AddUse({9000, 9001, 9002, 9003, 9004, 9005, 9007, 9008}, &CStageBackpack::UseTicket);
  // UseBonusCard names these three kinds again when it looks for another running card, so both
  // places must change together.
  AddUse({9009, 9010, 9011}, &CStageBackpack::UseBonusCard);
}

CStageBackpack::~CStageBackpack() {
  delete m_pCharacter;
  delete m_pScrollFunctor;
}

// Registering a kind a second time replaces its earlier handler.
void CStageBackpack::AddUse(std::initializer_list<uint32_t> kinds, UseHandler h) {
  for (uint32_t k : kinds) m_handlers[k] = h;
}

// ---- Bag lookups ----

CharacterSlotMap* CStageBackpack::TabBag(int tab) const { return tab >= 0 && tab < kTabs ? Bag(Record(), 15 + tab) : nullptr; }

// Serial 0 means no item. The pointer leads into the record's own map, so it must not be used
// after ConsumeItem has erased that entry.
SInventoryItem* CStageBackpack::ItemOf(uint32_t serial) const {
  SCharacterRecord* r = Record();
  if (!r || !serial) return nullptr;
  auto it = r->m_mapInventory.find(serial);
  return it == r->m_mapInventory.end() ? nullptr : &it->second;
}

// Goes from key to serial in the tab's bag, then from serial to item in the inventory. Null
// therefore means either an empty key or a serial the inventory does not hold, and callers treat
// both as an empty cell.
SInventoryItem* CStageBackpack::ItemAt(int tab, int key) const {
  CharacterSlotMap* bag = TabBag(tab);
  if (!bag) return nullptr;
  auto it = bag->find(key);
  return it == bag->end() ? nullptr : ItemOf(it->second);
}

// The last map entry has the highest key. The floor of 100 keeps carry keys out of the result: a
// bag holding only key 18 still gives 100.
int CStageBackpack::GetHighestKey() const {
  const CharacterSlotMap* bag = CurBag();
  int h = 100;
  if (bag && !bag->empty()) h = std::max(h, static_cast<int>(static_cast<int16_t>(bag->rbegin()->first)));
  return h;
}

// Searches by value through the whole bag, carry slots included, and gives -1 when the serial is
// not there.
int CStageBackpack::FindKeyOfItem(uint32_t serial) const {
  if (const CharacterSlotMap* bag = CurBag())
    for (const auto& [key, s] : *bag)
      if (s == serial) return key;
  return -1;
}

// Returns the first gap below the highest key, or the key after it. With 100, 101 and 103 taken
// the answer is 102; with 100 to 102 taken it is 103.
int CStageBackpack::FirstFreeBagKey() const {
  const CharacterSlotMap* bag = CurBag();
  const int h = GetHighestKey();
  for (int k = 100; k < h; ++k)
    if (!bag || !bag->count(k)) return k;
  return h + 1;
}

// Gives 20, which is no carry slot, on tabs without carry slots. When all three are taken it gives
// 17, so the first slot is the one to be replaced.
int CStageBackpack::FirstFreeCarrySlot() const {
  if (m_nTab != 0) return 20;
  const CharacterSlotMap* bag = CurBag();
  for (int k = 17; k <= 19; ++k)
    if (!bag || !bag->count(k)) return k;
  return 17;
}

// Finds the first bag stack of the same kind that is not at 99. Keys below 100 are skipped, so a
// carried item is not matched with itself or another carry slot.
int CStageBackpack::FindStackTarget(uint32_t serial) const {
  const SInventoryItem* item = ItemOf(serial);
  const CharacterSlotMap* bag = CurBag();
  if (!item || !bag) return -1;
  for (const auto& [key, s] : *bag) {
    if (key < 100) continue;
    const SInventoryItem* other = ItemOf(s);
    if (other && other->GetItemId() == item->GetItemId() && other->GetCount() != kStackFull) return key;
  }
  return -1;
}

// Closes gaps in the carry slots one move at a time and returns false when it has sent one.
// Callers store the result in m_bIdle and the move's reply calls this again. With 17 empty and 18
// and 19 filled, the first call sends 18 to 17; once that is applied, the next sends 19 to 18, and
// the one after returns true.
bool CStageBackpack::CompactCarrySlots() {
  const CharacterSlotMap* bag = CurBag();
  if (!bag) return true;
  for (int i = 17; i <= 18; ++i) {
    if (bag->count(i)) continue;
    for (int j = i + 1; j <= 19; ++j) {
      auto it = bag->find(j);
      if (it == bag->end()) continue;
      m_pClient->SendMoveItem(it->second, static_cast<uint16_t>(i));
      return false;
    }
  }
  return true;
}

// Puts one unit into a carry slot. A single item is equipped directly. From a stack, one unit is
// first split off to an unused key, and OnGameSeparateItemOK then equips it into m_nMoveTarget, so
// the caller must set that field before calling. A slot already holding the same kind is left
// alone.
void CStageBackpack::DropOnCarrySlot(int, int carry, uint32_t serial) {
  if (m_nTab != 0) return;
  const SInventoryItem* item = ItemOf(serial);
  if (!item) return;
  if (const SInventoryItem* there = ItemAt(0, carry); there && there->GetItemId() == item->GetItemId()) return;
  if (item->GetCount() == 1) {
    m_pClient->SendEquipItem(static_cast<uint16_t>(carry), serial);
    m_bIdle = false;
  } else if (item->GetCount() >= 2) {
    m_pClient->SendSeparateItem(serial, static_cast<uint16_t>(GetHighestKey() + 1), 1);
    m_nSplit = 0;
    m_bIdle = false;
  }
}

// Starts a two-step return: the carried item is unloaded to a key past the highest one, then
// OnGameUnloadOK stacks it onto m_nMoveTarget. The item is taken from m_nDragged, which must be
// set beforehand even when no drag took place.
void CStageBackpack::ReturnCarryItemToStack(int carry, int bagKey) {
  if (m_nTab != 0) return;
  const SInventoryItem* stack = ItemAt(0, bagKey);
  const SInventoryItem* dragged = ItemOf(m_nDragged);
  if (!stack || !dragged || stack->GetItemId() != dragged->GetItemId()) return;
  m_nMoveTarget = bagKey;
  m_nExchange = 2;
  m_pClient->SendUnloadItem(static_cast<uint16_t>(carry), static_cast<uint16_t>(GetHighestKey() + 1));
  m_bIdle = false;
}

// ---- Opening, tabs and scrolling ----

void CStageBackpack::SetupScreen() {
  // Each tab button carries its tab index as user data, which OnTabChanged reads back.
  for (int t = 0; t < kTabs; ++t) SetUserData(kTabButton[t], static_cast<uint32_t>(t));
  m_bIdle = true;
  m_strHovered.clear();
  m_nDragged = 0;
  m_nSplit = kSplitNone;
  m_nExchange = kExchangeNone;
  m_nMoveSource = m_nMoveTarget = -1;
  m_bDragging = false;
  // The count the character screen keeps for the character, compared
  // unsigned: above 3 opens all three, 0 none.
  int carry = 0;
  if (const SCharacterRecord* r = Record())
    carry = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(r->m_aValues[SCharacterRecord::kCarrySlotsValue]), 3));
  m_nCarryOpen = carry;
  // Forgets rows and selections from an earlier visit. Selection and info use -1 for none.
  for (int t = 0; t < kTabs; ++t) {
    m_aRow[t] = 0;
    m_aRows[t] = 3;
    m_aSelected[t] = -1;
    m_aInfo[t] = -1;
  }
  // A cell's user data holds its bag key, and clicks, hovering and drags all read the key from
  // there. These are the values for row 0; AssignCellKeys rewrites them when the page scrolls.
  for (int i = 0; i < kCells; ++i)
    if (Exists(Numbered("backpack_select%d", i))) SetUserData(Numbered("backpack_select%d", i), static_cast<uint32_t>(100 + i));
  for (int j = 0; j < 3; ++j)
    if (Exists(Numbered("backpack_say_item_select%d", j))) SetUserData(Numbered("backpack_say_item_select%d", j), static_cast<uint32_t>(17 + j));
  PrepareScrollBar("backpack_big_blue_scrollbar", 3, 1);
  BRELGUIX::CComboboxWidget names{std::string("backpack_message_useitem_friendlist")};
  if (names.IsValid()) {
    names.SetProperty("EditboxHeight", "29");
    names.SetProperty("NormalEditTextColor", "FF000000");
    names.SetProperty("SelectedEditTextColor", "FFFFFFFF");
  }
  ShowWidget("backpack_time", false);
  ShowWidget("backpack_number", true);
  ShowWidget("backpack_equip", true);
  EnableWidget("backpack_equip", false);
  for (const char* w : {"backpack_remove", "backpack_use", "backpack_present"}) {
    ShowWidget(w, false);
    EnableWidget(w, false);
  }
  BRELGUIX::CMultiLineEditboxWidget{std::string("backpack_itemdown_left_text0")}.SetReadOnly(true);
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_show", true);
  ShowPreview(0);
  m_preview.SetShown(false);
  // A character id of -1 marks a slot without a character, for which there is no figure to build.
  if (const SAccountData* a = Account(); a && a->GetCurCharacter() && a->m_Record.GetCharacterId(a->m_iCurCharacter) != -1)
    BuildModel();
  RedrawBag();
  // If a gap is being closed, the screen stays busy until the move is answered. This has to come
  // after m_bIdle was set at the top, or the busy state would be overwritten.
  m_bIdle = CompactCarrySlots();
  HideMessage();
  HideUseItemDialog();
}

void CStageBackpack::BuildModel() {
  // The old figure goes in and the result replaces it. It must be stored back, because
  // RemoveFigure and the destructor delete whatever m_pCharacter holds.
  m_pCharacter = BuildCurrentCharacter(*this, m_pCharacter);
  if (const SCharacterRecord* r = Record()) BREL_Print(1, "backpack: the figure wears%s\n", WornItemIds(*r).c_str());
  m_preview.Hang(*this, "show_node");
}

// A requested tab is honoured once, as the flag is cleared on use. Otherwise the first tab with an
// item in its bag cells opens; searching from key 100 ignores carry slots, so a tab with only
// carried items does not count. Tab 0 is the fallback.
void CStageBackpack::OpenOnBagTab() {
  if (m_bOpenOnTab) {
    m_bOpenOnTab = false;
    SelectTab(m_nTab);
    return;
  }
  for (int t = 0; t < kTabs; ++t) {
    const CharacterSlotMap* bag = TabBag(t);
    if (bag && bag->lower_bound(100) != bag->end()) {
      SelectTab(t);
      return;
    }
  }
  SelectTab(0);
}

// The order matters: SwitchTab sets m_nTab, RedrawBag paints for that tab, and only then is an
// item selected among its cells.
void CStageBackpack::SelectTab(int tab) {
  SwitchTab(tab);
  RedrawBag();
  SelectFirstBagItem();
}

// An index out of range is clamped and no widget is touched: tab -1 sets m_nTab to 0 and returns.
// For a valid tab, m_nTab must be set before ShowItemInfo, which writes to the current tab's
// entry.
void CStageBackpack::SwitchTab(int tab) {
  m_nTab = tab;
  if (tab < 0 || tab >= kTabs) {
    m_nTab = std::clamp(tab, 0, kTabs - 1);
    return;
  }
  ShowItemInfo(m_aInfo[tab]);
  for (int t = 0; t < kTabs; ++t) {
    ShowWidget(kFront[t], false);
    ShowWidget(kPanel[t], false);
  }
  // Two calls cover every background, since tabs 0 and 2 share one. Hiding has to come before
  // showing, or the shared widget would vanish again.
  ShowWidget(kBehind[0], false);
  ShowWidget(kBehind[1], false);
  ShowWidget(kFront[tab], true);
  ShowWidget(kBehind[tab], true);
  ShowWidget(kPanel[tab], true);
  for (int j = 0; j < 3; ++j) {
    ShowWidget(Numbered("backpack_say_item_select%d", j), tab == 0);
    ShowWidget(Numbered("backpack_say_item_number_%d_1", j), tab == 0);
    ShowWidget(Numbered("backpack_say_item_number_%d_2", j), tab == 0);
  }
}

// Rounds the bar's position to the nearest row, so 1.4 becomes row 1 and 1.6 becomes row 2. When
// the row has not changed, the bar only snaps back to it and the page is not redrawn.
void CStageBackpack::Scroll(float position) {
  const int row = static_cast<int>(position + 0.5f);
  BRELGUIX::CScrollbarWidget bar{std::string("backpack_big_blue_scrollbar")};
  if (row == m_aRow[m_nTab]) {
    bar.SetScrollPosition(static_cast<float>(row));
    return;
  }
  // Stored before the bar is moved, so if moving it raises another scroll event, that call finds
  // the row unchanged and does not redraw.
  m_aRow[m_nTab] = row;
  bar.SetScrollPosition(static_cast<float>(row));
  RedrawBag();
}

// Five cells make a row. A highest key of 113 gives 14 / 5 + 1 = 3 rows and no bar, while 114, the
// last cell of the third row, gives 15 / 5 + 1 = 4, adding an empty row to drop into.
void CStageBackpack::RefreshScrollBar() {
  const int h = GetHighestKey();
  m_aRows[m_nTab] = (h - 99) / 5 + 1;
  // Counting the current row plus 3 keeps the present scroll position inside the document even
  // after the bag has shrunk.
  const int size = std::max(m_aRows[m_nTab], m_aRow[m_nTab] + 3);
  BRELGUIX::CScrollbarWidget bar{std::string("backpack_big_blue_scrollbar")};
  bar.SetDocumentSize(static_cast<float>(size));
  bar.SetScrollPosition(static_cast<float>(m_aRow[m_nTab]));
  bar.SetVisible(size > 3);
  bar.SetEnabled(size > 3);
}

// A cell's key follows from the scroll row: cell 3 at row 2 holds key 100 + 10 + 3 = 113.
void CStageBackpack::AssignCellKeys() {
  for (int i = 0; i < kCells; ++i) {
    BRELGUIX::CCheckboxWidget cell{Numbered("backpack_select%d", i)};
    cell.SetSelected(false);
    cell.SetUserData(static_cast<uint32_t>(100 + 5 * m_aRow[m_nTab] + i));
  }
}

void CStageBackpack::ClearCellLabels() {
  for (int i = 0; i < kCells; ++i) {
    SetImage(Numbered("backpack_select%d_label", i), kNoImage);
    SetUserData(Numbered("backpack_select%d_label", i), 0xFFFFFFFFu);
  }
}

// Matches cells by key and not by position, so a selected item that scrolls off the page loses its
// mark and regains it when it returns. The cells must already carry the keys of the current row.
void CStageBackpack::RefreshSelection() {
  const int key = m_aSelected[m_nTab];
  for (int i = 0; i < kCells; ++i) {
    BRELGUIX::CCheckboxWidget cell{Numbered("backpack_select%d", i)};
    if (cell.IsValid()) cell.SetSelected(static_cast<int>(cell.GetUserData()) == key);
  }
  for (int j = 0; j < 3; ++j) {
    BRELGUIX::CCheckboxWidget cell{Numbered("backpack_say_item_select%d", j)};
    if (cell.IsValid()) cell.SetSelected(17 + j == key);
  }
}

// Carry slots beyond the number opened for this character stay disabled.
void CStageBackpack::RefreshCarryCells() {
  if (m_nTab != 0) return;
  for (int j = 0; j < 3; ++j) EnableWidget(Numbered("backpack_say_item_select%d", j), j < m_nCarryOpen);
}

// The selection is stored before ShowItemInfo runs, because that method looks the item up by the
// selected key. An empty bag leaves everything as it was.
void CStageBackpack::SelectFirstBagItem() {
  const CharacterSlotMap* bag = CurBag();
  if (!bag) return;
  auto it = bag->lower_bound(100);
  if (it == bag->end()) return;
  m_aSelected[m_nTab] = it->first;
  RefreshSelection();
  const SInventoryItem* item = ItemOf(it->second);
  ShowItemInfo(item ? static_cast<int>(item->GetItemId()) : -1);
}

// An empty key changes nothing and returns false, so an earlier selection survives a reply that
// names a key no longer filled.
bool CStageBackpack::SelectKey(int key) {
  const SInventoryItem* item = ItemAt(m_nTab, key);
  if (!item) return false;
  m_aSelected[m_nTab] = key;
  ShowItemInfo(static_cast<int>(item->GetItemId()));
  return true;
}

// Repaints the page and drops the selection if its item has gone. Unlike RedrawBag, it leaves the
// cell keys and the scroll bar alone.
void CStageBackpack::Refresh() {
  PaintBagPage();
  const int key = m_aSelected[m_nTab];
  if (key == -1 || ItemAt(m_nTab, key)) return;
  m_aSelected[m_nTab] = -1;
  RefreshSelection();
  ShowItemInfo(-1);
}

// Cell keys come first because RefreshSelection compares against them, and labels are cleared
// before PaintBagPage fills them again.
void CStageBackpack::RedrawBag() {
  AssignCellKeys();
  ClearCellLabels();
  RefreshCarryCells();
  RefreshSelection();
  PaintBagPage();
  ShowItemInfo(m_aInfo[m_nTab]);
  RefreshScrollBar();
}

// ---- Painting ----

std::string CStageBackpack::CellName(int key) const {
  if (key >= 17 && key <= 19) return Numbered("backpack_say_item_select%d", key - 17);
  // The inverse of AssignCellKeys: key 113 at row 2 is cell 3. A key off the page gives a number
  // outside the cells, such as -5 for key 100 at row 1, so callers test the name with Exists.
  return Numbered("backpack_select%d", key - 5 * m_aRow[m_nTab] - 100);
}

void CStageBackpack::PaintCell(const std::string& label, int key, bool carry) {
  if (!Exists(label)) return;
  const SInventoryItem* item = ItemAt(m_nTab, key);
  if (!item) {
    SetImage(label, kNoImage);
    SetCountDigits(key, 0);
    if (!carry) SetCellStateImage(key, 3);
    return;
  }
  // Tickets show a state image in place of a count.
  if (m_nTab == 1 && !carry) {
    SetCellStateImage(key, TicketState(*item) == 2 ? 2 : TicketState(*item) == 0 ? 0 : 1);
  } else {
    // The state image must be set before the digits, because SetCellStateImage blanks them. State
    // 3 matches neither image and so clears the label.
    if (!carry) SetCellStateImage(key, 3);
    SetCountDigits(key, item->GetCount());
  }
  std::string icon;
  // Only kinds whose icon loaded are added to m_icons. A zero id or a failed load leaves the cell
  // without a picture.
  if (item->GetItemId() && LoadIcon(item->GetItemId(), icon)) m_icons.push_back(item->GetItemId());
  else icon = kNoImage;
  SetImage(label, icon);
}

void CStageBackpack::PaintBagPage() {
  // Icons of the previous page are released before new ones are loaded, since painting adds to the
  // same list.
  ReleaseIconSchemes();
  for (int i = 0; i < kCells; ++i) PaintCell(Numbered("backpack_select%d_label", i), 100 + 5 * m_aRow[m_nTab] + i, false);
  if (m_nTab == 0)
    for (int j = 0; j < 3; ++j) PaintCell(Numbered("backpack_say_item_select%d", j) + "_label", 17 + j, true);
  // A bag with nothing in its cells says so over them.
  bool any = false;
  // Looks at the whole bag and not just the visible page, so scrolling to an empty row does not
  // bring up the message. Carried items do not count.
  if (const CharacterSlotMap* bag = TabBag(m_nTab))
    for (const auto& [key, serial] : *bag) any = any || (key >= 100 && ItemOf(serial));
  ShowWidget("backpack_empty", !any);
  if (!any) SetTextW("backpack_empty", Text(kTextEmptyBag));
}

// Leading zeros stay blank: 5 shows only a units digit, 40 shows 4 and 0, and 0 shows nothing.
// Counts above 99 keep their last two digits, so 105 shows as 5.
void CStageBackpack::SetCountDigits(int key, int count) {
  // These keys have no digit widgets on this screen.
  if (key >= 1 && key <= 16) return;
  if (count > 99) count %= 100;
  if (count < 0) count = 0;
  std::string tens, units;
  if (key >= 17 && key <= 19) {
    tens = Numbered("backpack_say_item_number_%d_1", key - 17);
    units = Numbered("backpack_say_item_number_%d_2", key - 17);
  } else {
    const int cell = key - 5 * m_aRow[m_nTab] - 100;
    tens = Numbered("backpack_item_number_%d_1", cell);
    units = Numbered("backpack_item_number_%d_2", cell);
  }
  const int t = count / 10, u = count % 10;
  SetImage(tens, t ? Numbered("set:backpack_10 image:%d", t) : kNoImage);
  SetImage(units, (t || u) ? Numbered("set:backpack_10 image:%d", u) : kNoImage);
}

// Meant for bag keys only, because the label number is worked out from the scroll row; PaintCell
// does not call it for carry slots. The digits are cleared first, as a cell shows either a state
// or a count.
void CStageBackpack::SetCellStateImage(int key, int state) {
  SetCountDigits(key, 0);
  const std::string label = Numbered("backpack_mod_label%d", key - 5 * m_aRow[m_nTab] - 100);
  SetImage(label, state == 0 ? "set:actioncoach_02 image:using" : state == 2 ? "set:change_cloth_08 image:overtime" : kNoImage);
}

// Gives days left over total days. Zero total days gives "-/-" and an overdue ticket of 30 days
// gives "0/30"; one that has not started shows the full count on both sides.
std::string CStageBackpack::FormatDuration(const SInventoryItem& item, int64_t serverSeconds) {
  const int total = item.GetDays();
  if (total == 0) return "-/-";
  if (item.m_aBlock[32]) return "0/" + std::to_string(total);
  const double start = yb::LoadLE<double>(item.m_aBlock + 24);
  // The start date is local calendar time; one that is no date counts as
  // not started.
  if (const int64_t startSeconds = OleDate::StartSeconds(start); item.m_aBlock[35] && startSeconds != 0) {
    // Division drops the part day: 100 hours after the start is 360000 / 86400 = 4 days, so a
    // 30-day ticket shows 26/30, and one started 23 hours ago still shows 30/30.
    const int64_t elapsed = (serverSeconds - startSeconds) / 86400;
    return std::to_string(total - elapsed) + "/" + std::to_string(total);
  }
  return std::to_string(total) + "/" + std::to_string(total);
}

// The selected item on the turntable, or its icon in the window when it
// has no model.
void CStageBackpack::ShowPreview(uint32_t itemId) {
  // The model goes first because the icon is then given m_preview to decide by.
  m_preview.Show(itemId);
  m_previewIcon.Show(itemId, m_preview);
}

// Fills the detail panel and sets the buttons. The kind is remembered for the tab and tells only
// whether to clear the panel; the item itself comes from the selected key. Callers must therefore
// store m_aSelected before calling.
void CStageBackpack::ShowItemInfo(int kind) {
  m_aInfo[m_nTab] = kind;
  const int key = m_aSelected[m_nTab];
  if (kind == -1) {
    ShowWidget("gui_backpack_item", false);
    ShowWidget("gui_backpack_ticket", false);
    for (const char* w : {"backpack_time_text", "backpack_itemname_left_text", "backpack_itemname_left_text_shadow",
                          "backpack_itemdown_left_text0"})
      SetText(w, "");
    ShowWidget("backpack_ticket_delete", false);
    ShowPreview(0);
    // No selection is -1 and so counts as low: the remove button is then the one shown, disabled
    // like the rest.
    const bool low = key < 20;
    ShowWidget("backpack_remove", low);
    ShowWidget("backpack_present", !low);
    ShowWidget("backpack_use", !low && m_nTab != 0);
    ShowWidget("backpack_equip", !low && m_nTab == 0);
    for (const char* w : {"backpack_remove", "backpack_present", "backpack_use", "backpack_equip"}) EnableWidget(w, false);
    return;
  }
  const SInventoryItem* item = ItemAt(m_nTab, key);
  // With an empty selected key the panel keeps what it showed; only a kind of -1 clears it.
  if (!item) return;
  const SItemRecord* record = Item(item->GetItemId());
  if (m_nTab == 1) {
    const int state = TicketState(*item);
    ShowWidget("gui_backpack_item", false);
    ShowWidget("gui_backpack_ticket", true);
    const int64_t now = GuiServices().GetServerTime();
    SetText("backpack_ticket_time_text", FormatDuration(*item, now));
    ShowWidget("backpack_ticket_time", true);
    ShowWidget("backpack_ticket_number", false);
    ShowWidget("backpack_ticket_mod", true);
    SetImage("backpack_ticket_mod", state == 2   ? "set:actioncoach_02 image:mod_overdue"
                                    : state == 0 ? "set:actioncoach_02 image:mod_using"
                                                 : "set:actioncoach_02 image:mod_notuse");
    // A ticket in use cannot be deleted from here, and only one that is neither running nor
    // overdue can be used or given away.
    ShowWidget("backpack_ticket_delete", state != 0);
    EnableWidget("backpack_use", state == 1);
    EnableWidget("backpack_present", state == 1);
  } else {
    ShowWidget("gui_backpack_item", true);
    ShowWidget("gui_backpack_ticket", false);
    ShowWidget("backpack_time", false);
    ShowWidget("backpack_number", true);
    SetTextW("backpack_time_text", CountWithUnit(std::to_string(item->GetCount()), 1303));
  }
  // An item without a data record still gets its buttons, with blank name and description.
  SetText("backpack_itemname_left_text", record ? record->Name.c_str() : "");
  SetText("backpack_itemname_left_text_shadow", record ? record->Name.c_str() : "");
  SetText("backpack_itemdown_left_text0", record ? record->Description.c_str() : "");
  if (key > 19) {
    ShowWidget("backpack_remove", false);
    EnableWidget("backpack_remove", false);
    ShowWidget("backpack_present", true);
    if (m_nTab == 0) {
      ShowWidget("backpack_use", false);
      EnableWidget("backpack_use", false);
      ShowWidget("backpack_equip", true);
      EnableWidget("backpack_equip", true);
      EnableWidget("backpack_present", true);
    } else {
      ShowWidget("backpack_equip", false);
      EnableWidget("backpack_equip", false);
      ShowWidget("backpack_use", true);
      // Only tab 2 enables these buttons here. On tab 1 they keep the setting the ticket state
      // gave them above, so enabling them for both tabs would offer running and overdue tickets.
      if (m_nTab == 2) {
        EnableWidget("backpack_use", true);
        EnableWidget("backpack_present", true);
      }
    }
  } else {
    ShowWidget("backpack_equip", false);
    EnableWidget("backpack_equip", false);
    ShowWidget("backpack_remove", true);
    EnableWidget("backpack_remove", true);
    ShowWidget("backpack_present", false);
    EnableWidget("backpack_present", false);
  }
  ShowPreview(item->GetItemId());
}

// ---- States ----

void CStageBackpack::Init() {
  CStage::Init();
  SetWidgetChildrenVisible("gui_backpack", false);
}

void CStageBackpack::SetState(int state) {
  CStage::SetState(state);
  switch (state) {
    case 0:
      // The figure is built in this state too, though the widgets stay hidden.
      BuildModel();
      SetWidgetChildrenVisible("gui_backpack", false);
      break;
    case 2:
    case 3:
      SetWidgetChildrenVisible("gui_backpack", true);
      // SetupScreen resets rows and selections, so it must run before OpenOnBagTab picks a tab and
      // an item.
      SetupScreen();
      OpenOnBagTab();
      break;
    case 4:
      SetWidgetChildrenVisible("gui_backpack", false);
      if (g_pGUISystem) g_pGUISystem->SetStageFlag(GUI_STAGE_BACKPACK, false);
      ShowPreview(0);
      RemoveFigure();
      break;
    default:
      break;
  }
}

void CStageBackpack::OnCameraAnimaionOver(int camera) {
  // Camera 2 is the move started in SetupScreen, which hid the preview; it appears once the camera
  // has arrived. Other moves go to the shared shop handling.
  if (camera == 2) m_preview.SetShown(true);
  else FinishCameraMove(*this, GUI_STAGE_BACKPACK, camera);
}

void CStageBackpack::OnClose() {
  ReleaseIconSchemes();
  m_dragIcon.Hide();  // a drag cut short by the screen closing
  RemoveFigure();
  ShowPreview(0);
  // ShowPreview still works on the preview, so unhanging it comes last.
  m_preview.Unhang();
}

// The figure goes with the screen it stands in: left in the scene, the
// room list's camera saw its chest between the list's two panels. Every
// opening builds it again.
void CStageBackpack::RemoveFigure() {
  // The figure leaves its parent before it is deleted, or the scene would keep a pointer to a dead
  // node. Clearing the member afterwards lets RemoveFigure and the destructor run again without a
  // second delete.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
}

void CStageBackpack::Rebuild3DScene() { BuildModel(); }

int CStageBackpack::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // Waits for m_bIdle, so the option screen does not open while a tracked request is unanswered.
  if (GetState() == 2 && e.code == 1 && m_bIdle && g_pGUISystem) {
    ShowPreview(0);
    g_pGUISystem->OpenOptionStage();
  }
  return 1;
}

// ---- Clicks, drags and the carry slots ----

void CStageBackpack::TakeBackCarried(int key) {
  // Returns a carried item to the bag. If a stack of its kind has room, the item joins it in two
  // steps; otherwise it is unloaded to the first free key. An empty slot just clears the panel.
  const SInventoryItem* item = ItemAt(0, key);
  if (!item) {
    ShowItemInfo(-1);
    return;
  }
  const int stack = FindStackTarget(item->GetObjectId());
  if (stack < 0) {
    m_pClient->SendUnloadItem(static_cast<uint16_t>(key), static_cast<uint16_t>(FirstFreeBagKey()));
    m_bIdle = false;
  } else {
    // ReturnCarryItemToStack reads the item from m_nDragged, so it is set here although nothing
    // was dragged.
    m_nDragged = item->GetObjectId();
    ReturnCarryItemToStack(key, stack);
  }
}

// Button 0 selects and shows the item. Button 1 is the shortcut: it takes a carried item back, or
// puts a bag item into a carry slot. On tabs 1 and 2 the shortcut sends nothing, because
// DropOnCarrySlot acts only on tab 0. During a drag no cell is selected.
void CStageBackpack::ClickCell(const std::string& cell, int button) {
  if (cell.empty() || m_bDragging) {
    if (button == 0) ShowItemInfo(-1);
    return;
  }
  if (!Exists(cell)) return;
  const int key = static_cast<int>(UserData(cell));
  m_aSelected[m_nTab] = key;
  RefreshSelection();
  const SInventoryItem* item = ItemAt(m_nTab, key);
  if (button == 0) {
    ShowItemInfo(item ? static_cast<int>(item->GetItemId()) : -1);
  } else if (button == 1 && key >= 17 && key <= 19) {
    TakeBackCarried(key);
  } else if (button == 1 && key >= 100) {
    if (item) PutSelectedIntoCarrySlot();
    else ShowItemInfo(-1);
  }
}

void CStageBackpack::RemoveSelected() {
  const int key = m_aSelected[m_nTab];
  if (key >= 17 && key <= 19 && ItemAt(m_nTab, key)) TakeBackCarried(key);
}

void CStageBackpack::PutSelectedIntoCarrySlot() {
  int target = FirstFreeCarrySlot();
  // A slot that is not open falls back to the first one. With two slots open and both filled, the
  // free slot found is 19, which equals 17 + 2, so the target becomes 17.
  if (target >= 17 + m_nCarryOpen) target = 17;
  const int key = m_aSelected[m_nTab];
  // Refuses while a request is unanswered, since a second one would overwrite the move fields the
  // first still needs.
  if (key < 100 || !m_bIdle) return;
  const std::string cell = CellName(key);
  if (!Exists(cell)) return;
  const int source = static_cast<int>(UserData(cell));
  const SInventoryItem* item = ItemAt(m_nTab, source);
  if (!item) return;
  m_nMoveSource = source;
  // Must be set before DropOnCarrySlot: when a stack is split, the reply equips the new item into
  // this slot.
  m_nMoveTarget = target;
  ShowItemInfo(static_cast<int>(item->GetItemId()));
  DropOnCarrySlot(source, target, item->GetObjectId());
}

// The cell under the mouse is selected even when empty, but a drag starts only if it holds an
// item. The dragged item is kept by serial, so it can be looked up again when the button is
// released.
int CStageBackpack::OnMouseDragStart(const BREL_UEvent& e) {
  if (e.code != 0 || !m_bIdle || m_strHovered.empty()) return 1;
  const int key = static_cast<int>(UserData(m_strHovered));
  m_aSelected[m_nTab] = key;
  RefreshSelection();
  m_nMoveSource = m_nMoveTarget = -1;
  if (const SInventoryItem* item = ItemAt(m_nTab, key)) {
    m_nDragged = item->GetObjectId();
    ShowItemInfo(static_cast<int>(item->GetItemId()));
    m_dragIcon.Show(BRELGUIX::CWidget(m_strHovered + "_label").GetProperty("Image").c_str(), 0.5f);
    m_bDragging = true;
  }
  return 1;
}

int CStageBackpack::OnMouseDragMove(const BREL_UEvent& e) {
  if (m_dragIcon.IsShown()) m_dragIcon.Follow(e);
  return 0;
}

int CStageBackpack::OnMouseDragEnd(const BREL_UEvent& e) {
  m_dragIcon.Hide();
  if (e.code != 0 || !m_nDragged || m_strHovered.empty() || !m_bDragging) return 1;
  m_bDragging = false;
  const SInventoryItem* dragged = ItemOf(m_nDragged);
  if (!dragged) return 1;
  // The start key comes from the item itself and not from the cell where the drag began.
  const int source = static_cast<int16_t>(dragged->GetPosition());
  const int target = static_cast<int>(UserData(m_strHovered));
  m_nMoveSource = source;
  m_nMoveTarget = target;
  // Dropping an item on its own cell sends nothing.
  if (source == target) {
    m_nDragged = 0;
    return 1;
  }
  const SInventoryItem* there = ItemAt(m_nTab, target);
  bool acted = true;
  if (source >= 100) {
    if (target >= 17 && target <= 19) {
      DropOnCarrySlot(source, target, m_nDragged);
    } else if (target >= 100 && !there) {
      m_pClient->SendMoveItem(m_nDragged, static_cast<uint16_t>(target));
    } else if (target >= 100) {
      // Equal kinds merge, except on the ticket tab, where each ticket has its own state and the
      // item is moved instead.
      if (there->GetItemId() == dragged->GetItemId() && m_nTab != 1) m_pClient->SendStackUpItem(m_nDragged, there->GetObjectId());
      else m_pClient->SendMoveItem(m_nDragged, static_cast<uint16_t>(target));
      m_bIdle = false;
    } else {
      acted = false;
    }
  } else {
    if (target >= 17 && target <= 19) {
      m_pClient->SendMoveItem(m_nDragged, static_cast<uint16_t>(target));
      m_bIdle = false;
    } else if (target >= 100 && !there) {
      m_pClient->SendUnloadItem(static_cast<uint16_t>(source), static_cast<uint16_t>(target));
      m_bIdle = false;
    } else if (target >= 100) {
      ReturnCarryItemToStack(source, target);
      // Leaves before the common ending below, so the selection is not moved yet;
      // OnGameStackUpItemOK selects the merged stack when the second step is done.
      return 1;
    } else {
      acted = false;
    }
  }
  // Selecting the target key now lets the redraw after the reply mark the cell where the item
  // lands.
  if (acted) {
    m_nDragged = 0;
    m_aSelected[m_nTab] = target;
  }
  return 1;
}

// ---- Item results ----

void CStageBackpack::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t keyB, uint32_t) {
  m_bIdle = true;
  // Each move may leave another gap. While a further move is outstanding the screen stays busy,
  // and selecting and redrawing wait for the last reply.
  m_bIdle = CompactCarrySlots();
  if (!m_bIdle) return;
  SelectKey(keyB);
  RedrawBag();
}

void CStageBackpack::OnGameItemError(int32_t, int32_t, uint32_t) {
  // A failed request ends any split in progress, and the redraw puts the page back to what the
  // records hold.
  m_nSplit = kSplitNone;
  m_bIdle = true;
  RedrawBag();
}

void CStageBackpack::OnGameEquipOK(int32_t, int32_t slot, uint32_t) {
  m_bIdle = true;
  // While other requests are pending, the redraw is left to a later reply.
  if (m_pClient->PendingRequests() != 0) return;
  SelectKey(slot);
  RedrawBag();
}

void CStageBackpack::OnGameUnloadOK(int32_t character, int32_t newKey, int32_t, uint32_t serial) {
  m_bIdle = true;
  const SCharacterRecord* r = Record();
  if (!r || character != r->GetCharacterId()) return;
  // Second step of returning a carried item. It has arrived under a new key, and its serial is now
  // stacked onto the item at m_nMoveTarget. The return skips the redraw, which the stacking reply
  // does.
  if (m_nExchange == 2) {
    m_nMoveSource = static_cast<int16_t>(newKey);
    m_nExchange = 3;
    const CharacterSlotMap* bag = TabBag(0);
    // Without a bag the iterator is only a placeholder, so the test below must check the bag
    // before comparing it.
    auto it = bag ? bag->find(static_cast<int16_t>(m_nMoveTarget)) : CharacterSlotMap::const_iterator();
    if (bag && it != bag->end()) {
      m_pClient->SendStackUpItem(serial, it->second);
      m_bIdle = false;
    }
    return;
  }
  m_bIdle = CompactCarrySlots();
  if (!m_bIdle) return;
  SelectKey(newKey);
  RedrawBag();
}

void CStageBackpack::OnGameUnloadError(int32_t, int32_t) {
  m_bIdle = true;
  m_nExchange = kExchangeNone;
  RedrawBag();
}

void CStageBackpack::OnGameSeparateItemOK(int32_t, uint32_t, int32_t, const ItemBlockBytes* record, const int32_t*, size_t) {
  m_bIdle = true;
  if (m_nTab != 0) return;
  // Second step of carrying one unit from a stack: the split-off item is equipped into the slot
  // kept in m_nMoveTarget. Moving m_nSplit on to 1 keeps a later split reply from equipping again.
  if (m_nSplit == 0 && record) {
    m_nSplit = 1;
    m_bIdle = false;
    // The new item's serial is the first four bytes of its record, stored little-endian.
    m_pClient->SendEquipItem(static_cast<uint16_t>(static_cast<int16_t>(m_nMoveTarget)), yb::LoadLE<uint32_t>(record->data()));
    return;
  }
  RedrawBag();
}

void CStageBackpack::OnGameSeparateItemError(uint32_t, int32_t, int32_t) {
  m_bIdle = true;
  m_nSplit = kSplitNone;
  RedrawBag();
}

void CStageBackpack::OnGameStackUpItemOK(int32_t, uint32_t, int32_t, uint32_t target, int32_t) {
  m_bIdle = true;
  m_bIdle = CompactCarrySlots();
  if (!m_bIdle) return;
  if (m_nExchange == 3) {
    m_nExchange = kExchangeNone;
    // The reply names the merged stack by serial, so its key has to be searched for before it can
    // be selected.
    const int key = FindKeyOfItem(target);
    if (key >= 0) SelectKey(key);
  }
  RedrawBag();
}

void CStageBackpack::OnGameStackUpItemError(int32_t, uint32_t, uint32_t) {
  m_bIdle = true;
  m_nExchange = kExchangeNone;
  m_nSplit = kSplitNone;
  RedrawBag();
}

void CStageBackpack::OnGameDropItemOK(int32_t, uint32_t) {
  RedrawBag();
  // Releases the wait flag that MessageYes set when it sent the deletion; the error reply must do
  // the same, or the screen would go on waiting.
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
}

void CStageBackpack::OnGameDropItemError(int32_t, uint32_t, uint32_t) {
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
}

// ---- Message boxes, gifting and deleting ----

void CStageBackpack::ShowMessage(const std::u16string& text, int buttons, int kind) {
  // The kind decides what MessageYes will do. The button bits are 0x1 for ok, 0x2 for no and 0x10
  // for yes, so 0x12 makes a yes-or-no question.
  m_nBoxKind = kind;
  ShowWidget("backpack_message_ok", buttons & 0x1);
  ShowWidget("backpack_message_no", buttons & 0x2);
  ShowWidget("backpack_message_yes", buttons & 0x10);
  EnableWidget("backpack_message_text", false);
  SetTextW("backpack_message_text", text.substr(0, 256));
  ShowWidget("gui_backpack_msg", true);
  BREL_Print("backpack: the box says \"%s\"\n", yb::Utf16ToUtf8(text.substr(0, 256)).c_str());
}

void CStageBackpack::ShowUseItemDialog(const std::u16string& text, int buttons, int kind) {
  m_nBoxKind = kind;
  ShowWidget("backpack_message_useitem_confirm", buttons & 0x1);
  ShowWidget("backpack_message_useitem_cancel", buttons & 0x2);
  SetTextW("backpack_message_useitem_text", text);
  BRELGUIX::CComboboxWidget names{std::string("backpack_message_useitem_friendlist")};
  if (names.IsValid()) {
    // The list is rebuilt at each opening, so names found since the last time appear in it.
    names.RemoveAllItems();
    for (const auto& [name, id] : m_names) names.AddItem(name, id);
  }
  ShowWidget("gui_backpack_useitem_msg", true);
}

// Acts on the question last shown: the three use kinds send the pending use, the delete kind drops
// the pending item, and other kinds only close the box. Resetting the kind afterwards means a
// second yes without a new question sends nothing.
void CStageBackpack::MessageYes() {
  if (m_nBoxKind == kBoxUseCard || m_nBoxKind == kBoxManner || m_nBoxKind == kBoxBonusCard) {
    SendUse();
  } else if (m_nBoxKind == kBoxDelete) {
    if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
    m_pClient->SendDropItem(m_nPendingSerial);
  }
  HideMessage();
  m_nBoxKind = 0;
}

bool CStageBackpack::IsOwnCharacter(uint32_t id) const {
  const SAccountData* a = Account();
  if (!a) return false;
  for (int s = 0; s < 3; ++s)
    if (a->m_Record.GetCharacterId(s) != -1 && static_cast<uint32_t>(a->m_Record.GetCharacterId(s)) == id) return true;
  return false;
}

// Sends the item that RememberSelected stored. The wait flag stays up until a use reply clears it.
void CStageBackpack::SendUse() {
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
  m_pClient->SendUseItem(m_nPendingSerial);
}

void CStageBackpack::SendUseOn(uint32_t character) {
  if (g_pGUISystem) g_pGUISystem->m_nFlags |= kGuiWait;
  m_pClient->SendUseItemToChar(m_nPendingSerial, character);
}

// A name already known gives its id at once. An unknown one is asked from the server, and
// OnMSG_GetCharId carries on from there. The player's own characters are refused on both paths.
// The name is kept for the message UseOnPlayer shows after success.
void CStageBackpack::ConfirmTarget(const std::u16string& name) {
  if (name.empty()) {
    ShowMessage(Text(1343), 0x1, 0);
  } else {
    auto it = m_names.find(name);
    // Id 0 stands for a name not yet known.
    const uint32_t id = it == m_names.end() ? 0 : it->second;
    m_strTarget = name.substr(0, 256);
    if (id != 0) {
      if (IsOwnCharacter(id)) ShowMessageById(1351);
      else SendUseOn(id);
    } else {
      m_pClient->SendGetCharIdByName(name);
    }
  }
  HideUseItemDialog();
}

void CStageBackpack::OnMSG_GetCharId(const char16_t* name, uint32_t character, uint32_t result) {
  if (result == 0) {
    if (IsOwnCharacter(character)) {
      ShowMessageById(1351);
      return;
    }
    const std::u16string n = name ? std::u16string(name) : std::u16string();
    // Remembering the pair spares the lookup next time and adds the name to the dialog's list. An
    // entry already present is kept as it is.
    m_names.emplace(n, character);
    SendUseOn(character);
  } else if (result == 1) {
    ShowMessageById(2701);
  }
}

// Accepts only a bag cell on the visible page. Key 100 at row 1 works out as cell -5, which does
// not exist, so null comes back; a carry slot gives null as well. The output key is written only
// once the cell has been found.
SInventoryItem* CStageBackpack::SelectedCellItem(int& key) const {
  const int selected = m_aSelected[m_nTab];
  const std::string cell = Numbered("backpack_select%d", selected - 5 * m_aRow[m_nTab] - 100);
  if (selected < 100 || !Exists(cell)) return nullptr;
  key = static_cast<int>(UserData(cell));
  return ItemAt(m_nTab, key);
}

// Stores kind, serial and key, because the answer to a question and the server's reply come later,
// when the selection may have changed.
bool CStageBackpack::RememberSelected() {
  int key = 0;
  const SInventoryItem* item = SelectedCellItem(key);
  if (!item) return false;
  m_nPendingKind = item->GetItemId();
  m_nPendingSerial = item->GetObjectId();
  m_nPendingKey = key;
  return true;
}

void CStageBackpack::GiftSelected() {
  int key = 0;
  const SInventoryItem* item = SelectedCellItem(key);
  if (!item) return;
  // Only a ticket that is neither running nor overdue can be given away, the same rule as for its
  // button.
  if (m_nTab == 1 && TicketState(*item) != 1) return;
  OfferGift(item->GetObjectId());
}

void CStageBackpack::DeleteSelected() {
  if (!RememberSelected()) return;
  // Nothing is sent yet; the deletion goes out from MessageYes.
  ShowMessage(Text(1358), 0x12, kBoxDelete);
}

// ---- Using items ----

void CStageBackpack::UseSelected() {
  if (!RememberSelected()) return;
  ShowItemInfo(static_cast<int>(m_nPendingKind));
  auto h = m_handlers.find(m_nPendingKind);
  if (h == m_handlers.end()) return;
  // With ask set, a handler returns true to send at once. False means it refused or opened a box,
  // and in the second case the box sends the use later.
  if ((this->*h->second)(m_nPendingKey, m_nPendingKind, m_nPendingSerial, true)) SendUse();
}

void CStageBackpack::OnMSG_UseItemOK(uint32_t, uint32_t serial) {
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
  // Only the reply to the use in flight acts, and only once.
  if (serial == 0 || serial != m_nPendingSerial) return;
  auto h = m_handlers.find(m_nPendingKind);
  // Cleared before the handler runs, so a repeated reply fails the test above and the effect is
  // not applied twice.
  m_nPendingSerial = 0;
  if (h != m_handlers.end() && (this->*h->second)(m_nPendingKey, m_nPendingKind, serial, false)) RedrawBag();
}

// A use on another player ends the same way: the handler finishes it and the same serial check
// applies.
void CStageBackpack::OnMSG_UseItemToCharOK(uint32_t a, uint32_t, uint32_t serial) { OnMSG_UseItemOK(a, serial); }

void CStageBackpack::OnMSG_UseItemToCharError(uint32_t, uint32_t, uint32_t, uint16_t) {
  if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
}

// Takes units off an item in the local records. A count of 5 less 1 stays as 4, while an item down
// to nothing is erased from both the inventory and the bag. The bag is named by type, and the
// callers' 17 is the bag of tab 2.
bool CStageBackpack::ConsumeItem(int key, uint32_t, int bagType, int count) {
  SCharacterRecord* r = Record();
  CharacterSlotMap* bag = Bag(r, bagType);
  if (!bag) return false;
  auto it = bag->find(key);
  if (it == bag->end()) return false;
  SInventoryItem* item = ItemOf(it->second);
  if (!item) return false;
  if (item->GetCount() == 1) {
    // The inventory entry goes first, because its serial is read through the bag iterator that the
    // next line invalidates.
    r->m_mapInventory.erase(it->second);
    bag->erase(it);
    // The selected item no longer exists, so the selection and panel are cleared with it.
    m_aSelected[m_nTab] = -1;
    ShowItemInfo(-1);
    return true;
  }
  item->SetCount(static_cast<int16_t>(item->GetCount() - count));
  if (item->GetCount() <= 0) {
    r->m_mapInventory.erase(it->second);
    bag->erase(it);
  }
  return true;
}

// Running tickets are kept by kind in the record's skill fields, where 0 marks a free one.
bool CStageBackpack::IsTicketActive(uint32_t kind) const {
  const SCharacterRecord* r = Record();
  if (!r) return false;
  for (int i = 0; i < F::kSkillCount; ++i)
    if (F::Skill(*r, i) == kind) return true;
  return false;
}

void CStageBackpack::AddActiveTicket(uint32_t kind) {
  SCharacterRecord* r = Record();
  if (!r) return;
  for (int i = 0; i < F::kSkillCount; ++i)
    if (F::Skill(*r, i) == 0) {
      // Takes the first free field and stops. When none is free the kind is not recorded.
      F::SetSkill(*r, i, static_cast<uint16_t>(kind));
      return;
    }
}

// Adds experience and returns whether a level was gained. Suppose 300 is stored, 1000 is added,
// and the next two levels need 500 and 600. The first level leaves 800, the second leaves 200, and
// 200 is stored. Each level gained also raises the attribute's stat by one.
bool CStageBackpack::AddAttributeExp(SCharacterRecord& r, int a, uint32_t amount, int& level) {
  // Entry L is what level L needs to reach L + 1.
  auto need = [&](int l) -> uint32_t {
    // A missing table or a level outside it asks for the largest 32-bit value, which in practice
    // stops any further level.
    if (!g_pGameDataManager || l < 0 || l >= SLevelupTable::kLevelCount) return UINT32_MAX;
    const SLevelupTable& t = g_pGameDataManager->m_Levelup;
    const int32_t* table[4] = {t.brain, t.heart, t.leg, t.foot};
    return static_cast<uint32_t>(table[a][l]);
  };
  int l = F::AttributeLevel(r, a);
  const uint32_t exp = F::AttributeExp(r, a);
  level = l;
  // The sum is made in 64 bits so that a large stored value cannot wrap around and look too small.
  if (static_cast<uint64_t>(exp) + amount < need(l)) {
    F::SetAttributeExp(r, a, exp + amount);
    return false;
  }
  // Cannot go below zero, as the test above has shown that the sum covers this level's need.
  uint64_t rest = static_cast<uint64_t>(exp) + amount - need(l);
  ++l;
  F::SetAttributeLevel(r, a, static_cast<uint8_t>(l));
  F::SetAttributeStat(r, a, static_cast<uint8_t>(F::AttributeStat(r, a) + 1));
  bool capped = false;
  while (rest >= need(l)) {
    // From level 10 on no level is added, and a remainder that would still have paid for one is
    // not stored.
    if (l >= 10) {
      capped = true;
      break;
    }
    F::SetAttributeExp(r, a, 0);
    rest -= need(l);
    ++l;
    F::SetAttributeLevel(r, a, static_cast<uint8_t>(l));
    F::SetAttributeStat(r, a, static_cast<uint8_t>(F::AttributeStat(r, a) + 1));
  }
  if (!capped) F::SetAttributeExp(r, a, static_cast<uint32_t>(rest));
  level = l;
  return true;
}

// A card adds 6000 points, and 30000 points turn an empty star into a full one. While asking it
// returns false in every case, since the use is sent from the box when the player agrees.
bool CStageBackpack::UseStarPoints(int key, uint32_t, uint32_t serial, bool ask) {
  SCharacterRecord* r = Record();
  if (!r) return false;
  if (ask) {
    if (F::FullStars(*r) >= 999 && F::StarPoints(*r) > 24000) ShowMessageById(1334);
    else if (F::EmptyStars(*r) == 0 && F::StarPoints(*r) >= 24000) ShowMessageById(1333);
    else ShowMessage(Text(1340), 0x12, kBoxUseCard);
    return false;
  }
  // With 26000 points the sum is 32000: one star is filled and 2000 points remain.
  int32_t points = F::StarPoints(*r) + 6000;
  if (points >= 30000) {
    points -= 30000;
    F::SetFullStars(*r, static_cast<uint16_t>(F::FullStars(*r) + 1));
    F::SetEmptyStars(*r, static_cast<uint16_t>(F::EmptyStars(*r) - 1));
  }
  F::SetStarPoints(*r, points);
  BREL_Print("backpack: star points %d, full stars %u, empty stars %u\n", static_cast<int>(points),
             static_cast<unsigned>(F::FullStars(*r)), static_cast<unsigned>(F::EmptyStars(*r)));
  ShowMessageById(1349);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

bool CStageBackpack::UseEmptyStars(int key, uint32_t kind, uint32_t serial, bool ask) {
  static const std::map<uint32_t, int> kAmount = {{8501, 1}, {8502, 3}, {8508, 10}, {8509, 20}, {8510, 50}, {8511, 99}};
  SCharacterRecord* r = Record();
  if (!r) return false;
  const int amount = kAmount.at(kind);
  if (ask) {
    // The total after use may be 9999 at most: 9989 plus 10 is accepted, 9990 plus 10 is refused.
    if (F::EmptyStars(*r) + amount <= 9999) ShowMessage(Text(1340), 0x12, kBoxUseCard);
    else ShowMessageById(1346);
    return false;
  }
  F::SetEmptyStars(*r, static_cast<uint16_t>(F::EmptyStars(*r) + amount));
  ShowMessageById(1349);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

bool CStageBackpack::UseFullStars(int key, uint32_t kind, uint32_t serial, bool ask) {
  SCharacterRecord* r = Record();
  if (!r) return false;
  // Kind 8517 takes the last branch and gives ten.
  const int amount = kind == 8515 ? 1 : kind == 8516 ? 5 : 10;
  if (ask) {
    if (F::FullStars(*r) < 999) ShowMessage(Text(1340), 0x12, kBoxUseCard);
    else ShowMessageById(1334);
    return false;
  }
  F::SetFullStars(*r, static_cast<uint16_t>(F::FullStars(*r) + amount));
  ShowMessageById(1349);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

bool CStageBackpack::UseMannerReset(int key, uint32_t, uint32_t serial, bool ask) {
  SCharacterRecord* r = Record();
  if (!r) return false;
  if (ask) {
    // The question differs by whether the value is below 50, because the card sets it to exactly
    // 50 and so lowers a higher one.
    ShowMessage(Text(F::Manner(*r) < 50 ? 1352 : 1335), 0x12, kBoxManner);
    return false;
  }
  F::SetManner(*r, 50);
  ShowMessageById(1350);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

bool CStageBackpack::UseYelling(int, uint32_t, uint32_t, bool ask) {
  // Choosing this item here only shows a message. The false result keeps it from being sent, and
  // no unit is consumed.
  if (ask) ShowMessageById(1345);
  return !ask;
}

bool CStageBackpack::UseWaitingRoom(int, uint32_t, uint32_t, bool ask) {
  if (ask) ShowMessageById(1339);
  return !ask;
}

// Asking opens the name dialog, and ConfirmTarget or OnMSG_GetCharId sends the use once a
// character is known. After the reply, the message names the target stored by ConfirmTarget.
bool CStageBackpack::UseOnPlayer(int key, uint32_t kind, uint32_t serial, bool ask) {
  if (ask) {
    ShowUseItemDialog(Text(1336), 0x3, static_cast<int>(kind));
    return false;
  }
  ShowMessage(TextWith(kind == 8506 ? 1337 : 1338, m_strTarget), 0x1, 0);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

bool CStageBackpack::UseExperience(int key, uint32_t kind, uint32_t serial, bool ask) {
  SCharacterRecord* r = Record();
  if (!r) return false;
  // 852x heart, 853x brain, 854x leg, 855x foot.
  static const int kAttribute[4] = {1, 0, 2, 3};
  // The tens digit picks the attribute and the units digit the amount. For 8542, 4 - 2 = 2 gives
  // leg, and units digit 2 gives 5000.
  const int a = kAttribute[(kind / 10) % 10 - 2];
  static const uint32_t kAmounts[4] = {500, 1000, 5000, 10000};
  const uint32_t amount = kAmounts[kind % 10];
  const std::u16string name = Text(kAttributeName[a]);
  if (ask) {
    // Below level 10 the item is sent at once, without a question.
    if (F::AttributeLevel(*r, a) < 10) return true;
    ShowMessage(TextWith(1368, name), 0x1, 0);
    return false;
  }
  int level = 0;
  // Two messages are possible: one names the new level, the other the experience added when no
  // level was reached.
  if (AddAttributeExp(*r, a, amount, level)) ShowMessage(TextWith2(1367, name, level), 0x1, 0);
  else ShowMessage(TextWith2(1366, name, amount), 0x1, 0);
  ConsumeItem(key, serial, 17, 1);
  return true;
}

// A kind that is already running is refused. After the reply the ticket is started and its kind
// recorded, but the item is not consumed: it stays in the bag and shows as a ticket with a state.
bool CStageBackpack::UseTicket(int, uint32_t kind, uint32_t serial, bool ask) {
  if (ask) {
    if (!IsTicketActive(kind)) return true;
    ShowMessageById(1363);
    return false;
  }
  if (SInventoryItem* item = ItemOf(serial)) COwnedItems::StartTicket(*item);
  AddActiveTicket(kind);
  BREL_Print("backpack: ticket %u in use\n", kind);
  ShowMessageById(1349);
  return true;
}

bool CStageBackpack::UseBonusCard(int key, uint32_t kind, uint32_t serial, bool ask) {
  if (!ask) return UseTicket(key, kind, serial, false);
  // Must come before the group test, which would also match the same card and ask a question where
  // the use is to be refused.
  if (IsTicketActive(kind)) {
    ShowMessageById(1363);
    return false;
  }
  // Another bonus card is running, so the player is asked first, and a yes sends the use through
  // MessageYes.
  if (IsTicketActive(9009) || IsTicketActive(9010) || IsTicketActive(9011)) {
    ShowMessage(Text(1374), 0x12, kBoxBonusCard);
    return false;
  }
  return true;
}

// ---- Layout events ----

bool CStageBackpack::OnItemSelectClick(const BRELGUI::CEventArgs& e) {
  // The hovered cell takes precedence over the widget that raised the event, which is used only
  // when no cell is hovered.
  ClickCell(m_strHovered.empty() ? WidgetNameOf(e) : m_strHovered, ButtonOf(e));
  return true;
}
bool CStageBackpack::OnItemSelectLeave(const BRELGUI::CEventArgs&) {
  // Starting and finishing a drag both need a hovered cell, so clearing the name keeps either from
  // acting on a cell the mouse has left.
  m_strHovered.clear();
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr) tips->ShowTips();
  return true;
}
bool CStageBackpack::OnItemSelectEnter(const BRELGUI::CEventArgs& e) {
  m_strHovered = WidgetNameOf(e);
  // The item tip of the cell's item: the tab's item type, and on the first
  // tab the carry slots' (below 100) and the bag cells' right-click hints.
  const int32_t key = static_cast<int32_t>(UserData(m_strHovered));
  const CharacterSlotMap* bag = CurBag();
  const auto it = bag ? bag->find(key) : CharacterSlotMap::const_iterator{};
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  // The bag is tested first, because without one the iterator is only a placeholder and must not
  // be compared.
  if (!bag || it == bag->end() || !tips) return true;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  const int hint = m_nTab != 0 ? 0 : key < 100 ? 2 : 5;
  // The bag type is the tab plus 15, the same numbering TabBag uses.
  tips->ShowItemTips(it->second, m_nTab + 15, static_cast<int>(x), static_cast<int>(y), hint);
  return true;
}
bool CStageBackpack::OnItemSelectMove(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr)
    tips->PlaceTips2Box(static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageBackpack::OnBackButtonMouseUp(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  SetWidgetChildrenVisible("gui_backpack", false);
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 14);
    g_pGUISystem->SetStageFlag(GUI_STAGE_BACKPACK, false);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  ShowPreview(0);
  // The figure must not remain in the scene that the room list's camera is about to show.
  RemoveFigure();
  return true;
}
bool CStageBackpack::OnEquipItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // One handler serves both meanings: on tab 0 the item goes to a carry slot, on the other tabs it
  // is used.
  if (m_nTab == 0) PutSelectedIntoCarrySlot();
  else UseSelected();
  return true;
}
bool CStageBackpack::OnRemoveItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) RemoveSelected();
  return true;
}
bool CStageBackpack::OnDelItem(const BRELGUI::CEventArgs&) {
  DeleteSelected();
  return true;
}
bool CStageBackpack::OnScrollBar(const BRELGUI::CEventArgs&) {
  // The position is read from the bar itself, as the event argument is not used.
  Scroll(BRELGUIX::CScrollbarWidget(std::string("backpack_big_blue_scrollbar")).GetScrollPosition());
  return true;
}
bool CStageBackpack::OnMessageOk(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) HideMessage();
  return true;
}
bool CStageBackpack::OnMessageConfirm(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  BRELGUIX::CWidget names{std::string("backpack_message_useitem_friendlist")};
  // The text in the name box is taken as typed, so a name outside the list is accepted and looked
  // up.
  if (names.IsValid()) ConfirmTarget(names.GetTextW());
  else HideUseItemDialog();
  return true;
}
bool CStageBackpack::OnMessageCancel(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) HideUseItemDialog();
  return true;
}
bool CStageBackpack::OnMessageYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) MessageYes();
  return true;
}
bool CStageBackpack::OnTabChanged(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SelectTab(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageBackpack::OnGiftItem(const BRELGUI::CEventArgs&) {
  GiftSelected();
  return true;
}
bool CStageBackpack::OnUseItem(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) UseSelected();
  return true;
}

/*
 * Turns clicks and drops in the item pop-up into requests and repaints when the answers arrive.
 * Worn slots and bag cells share one keyed container: slots start at key 17, bag cells at key 100.
 * Where an action takes two requests, a member holds the second step until the first is answered:
 * m_nPendingEquipSlot names the slot for a piece being split off, m_nMergeKey the stack an
 * unloaded piece will join. In both, -1 means no second step; a merge key of 0 means that the
 * stack is still to be looked up when the unload is answered.
 */
#include "gui/room/StageRoomItem.h"

#include "Engine/app/BrelOutput.h"
#include "data/AccountData.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/TipsPanel.h"
#include "net/client/ItemBlock.h"

namespace {

using BRELGUIX::CWidget;

constexpr const char* kDefaultImage = "set:Default image:image";
constexpr int kSlots = 3;
// A stack that has reached this count is passed over as a merge target.
constexpr int kFullStack = 99;
constexpr int kTextEmptyBag = 4701;  // "No items in your bag."

// The two background sets list the red and the blue pictures; the null pairs fill the unused
// places of each four-entry table.
const CRoomPopup::SMember kMember = {
    GUI_STAGE_ROOM_ITEM, "gui_room_item", "gui_layout_room_item.xml", "gui_room_item_select%d",
    "gui_room_item_select_label%d", 15, 5, "gui_room_item_say_select%d", kSlots, CStageRoomItem::kFirstSlot,
    "gui_room_item_scroll_big", "gui_room_item_info", "gui_room_item_bg01",
    {{"gui_room_item_bg01", "set:room_item_01 image:red_bg01"},
     {"gui_room_item_bg02", "set:room_item_03 image:red_bg02"},
     {nullptr, nullptr},
     {nullptr, nullptr}},
    {{"gui_room_item_bg01", "set:room_item_02 image:blue_bg01"},
     {"gui_room_item_bg02", "set:room_item_03 image:blue_bg02"},
     {nullptr, nullptr},
     {nullptr, nullptr}}};

}  // namespace

CStageRoomItem::CStageRoomItem()
    : CRoomPopup(kMember),
      m_fnItem(this, &CStageRoomItem::OnItemClick),
      m_fnSelect(this, &CStageRoomItem::OnSelectClick) {
  RegisterHandler("MouseItemClick", &m_fnItem);
  RegisterHandler("MouseSelectClick", &m_fnSelect);
}

void CStageRoomItem::SetState(int state) {
  // Pack the slots first: items behind a free first slot move down.
  if (!ItemAt(kCategory, kFirstSlot)) {
    // The free slot is tracked here and each q lies above it, so the loop does not depend on
    // earlier moves having been applied. With 17 empty and 18 and 19 filled it sends 18 to 17,
    // then 19 to 18.
    int free = kFirstSlot;
    for (int q = kFirstSlot + 1; q < kFirstSlot + kSlots; ++q) {
      if (const uint32_t item = ItemAt(kCategory, q)) {
        Client().SendMove(item, static_cast<int16_t>(free));
        free = q;
      }
    }
  }
  CRoomPopup::SetState(state);
  // A second step left over from before the state change is dropped, so a late split answer only
  // redraws.
  m_nPendingEquipSlot = m_nMergeKey = -1;
}

void CStageRoomItem::MemberSetUp() {
  CWidget gray1("gui_room_item_say_gray1");
  CWidget gray2("gui_room_item_say_gray2");
  gray1.SetVisible(false);
  gray2.SetVisible(false);
  // Level 14 gives two open slots and shows gray2; level 15 gives three and hides it. The other
  // methods take the number from Client().ItemSlotCount(), so the two must agree.
  const int open = Client().Level() > 14 ? 3 : 2;
  gray2.SetVisible(open < 3);
  gray1.SetVisible(open < 2);
}

// An empty slot yields 0 and so does not match an owned item with a non-zero id; the same-kind
// tests below rely on this.
uint32_t CStageRoomItem::IndexOf(uint32_t item) const {
  const SInventoryItem* o = Owned(item);
  return o ? o->GetItemId() : 0;
}

int16_t CStageRoomItem::CountOf(uint32_t item) const {
  const SInventoryItem* o = Owned(item);
  return o ? o->GetCount() : 0;
}

void CStageRoomItem::StackDigits(int16_t count, std::string& tens, std::string& units) {
  // The count is read as unsigned and only its last two digits are shown: 7 gives units 7 and a
  // blank tens picture, 42 gives 4 and 2, 105 shows just 5.
  const int c = static_cast<uint16_t>(count);
  const int v = c < 100 ? c : c % 100;
  units = "set:backpack_10 image:" + std::to_string(v % 10);
  tens = v / 10 != 0 ? "set:backpack_10 image:" + std::to_string((v / 10) % 10) : kDefaultImage;
}

void CStageRoomItem::PaintCount(const char* tensFormat, const char* unitsFormat, int i, uint32_t item) {
  // Both digits start blank, so a cell whose item is gone loses its old number.
  std::string tens = kDefaultImage, units = kDefaultImage;
  if (Owned(item)) StackDigits(CountOf(item), tens, units);
  CWidget(PopupName(tensFormat, i)).SetProperty("Image", tens.c_str());
  CWidget(PopupName(unitsFormat, i)).SetProperty("Image", units.c_str());
}

void CStageRoomItem::RefreshBagExtras(int cell, int, uint32_t item) {
  PaintCount("gui_room_item_number_%d_1", "gui_room_item_number_%d_2", cell, item);
}

// An empty bag says so: a grid of bare cells reads as a panel still loading.
void CStageRoomItem::RefreshBagDone() {
  bool any = false;
  // The map also holds the equipped slots, whose keys are below 100; they do not count, so a bag
  // with everything equipped still shows the text.
  if (const auto* map = Category(m_nTab))
    for (const auto& [key, item] : *map) any = any || (key >= 100 && Owned(item));
  CWidget empty("gui_room_item_empty");
  empty.SetTextW(any ? std::u16string() : GuiServices().GetResString(kTextEmptyBag));
  empty.SetVisible(!any);
}

void CStageRoomItem::RefreshWorn() {
  const int open = Client().ItemSlotCount();
  for (int i = 0; i < kSlots; ++i) {
    // A slot beyond the open ones is painted as empty, picture and number alike.
    const uint32_t item = i < open ? ItemAt(kCategory, kFirstSlot + i) : 0;
    CWidget(PopupName("gui_room_item_say_select_label%d", i))
        .SetProperty("Image", item ? IconImage(item, m_vecWornIcons).c_str() : kDefaultImage);
    PaintCount("gui_room_item_select_number_%d_1", "gui_room_item_select_number_%d_2", i, item);
  }
}

void CStageRoomItem::FindFreeItemSlot() {
  // The first slot is the fallback when every open slot is taken, so the new item then goes to
  // slot 17. With two open slots the search covers 17 and 18.
  m_nPendingEquipSlot = kFirstSlot;
  const int last = kFirstSlot - 1 + Client().ItemSlotCount();
  for (int p = kFirstSlot; p <= last; ++p) {
    if (!ItemAt(kCategory, p)) {
      m_nPendingEquipSlot = p;
      return;
    }
  }
}

bool CStageRoomItem::OnItemClick(const BRELGUI::CEventArgs& e) {
  // Cell data starts at 100 and is relative to the first key in view: with m_nFirstKey 115 and
  // data 103 the selected key is 118.
  m_nSelected = m_nFirstKey + static_cast<int>(PopupUserData(e)) - 100;
  HideTips();
  const uint32_t item = ItemAt(m_nTab, m_nSelected);
  if (PopupButton(e) == 1 && Owned(item)) {
    FindFreeItemSlot();
    const int t = m_nPendingEquipSlot;
    // This can match only when no open slot was free and the search fell back to the first one.
    if (IndexOf(ItemAt(kCategory, t)) == IndexOf(item)) {
      m_nPendingEquipSlot = -1;
      return true;  // the same item is equipped there: nothing, the drag goes on
    }
    if (CountOf(item) == 1) {
      Client().SendEquip(static_cast<int16_t>(t), item);
      m_nPendingEquipSlot = -1;
    } else {
      // The pending slot stays set; OnGameSeparateItemOK equips the split-off piece there.
      Client().SendSeparate(item, FirstFreeKey(kCategory), 1);
    }
  }
  EndClickDrag();
  return true;
}

bool CStageRoomItem::OnSelectClick(const BRELGUI::CEventArgs& e) {
  const int p = static_cast<int>(PopupUserData(e));
  HideTips();
  if (PopupButton(e) == 1 && ItemAt(kCategory, p)) {
    const int16_t k = FirstFreeKey(kCategory);
    Client().SendUnload(static_cast<int16_t>(p), k);
    // Zero asks OnGameUnloadOK to look for a stack of the same kind once the piece is in the bag.
    m_nMergeKey = 0;
    m_nSelected = k;
  } else {
    m_nSelected = p;
  }
  m_nWantTab = m_nTab;
  m_bRedrawWorn = true;
  EndClickDrag();
  return true;
}

void CStageRoomItem::Drop(uint32_t s, uint32_t t) {
  // Values below 100 are item slots, the others are bag cells; the four branches cover each
  // pairing.
  const bool fromSlot = s < 100, toSlot = t < 100;
  if (fromSlot && !toSlot) {
    const int b = m_nFirstKey + static_cast<int>(t) - 100;
    const uint32_t equipped = ItemAt(kCategory, static_cast<int>(s));
    const uint32_t bagItem = ItemAt(m_nTab, b);
    if (!bagItem) {
      Client().SendUnload(static_cast<int16_t>(s), static_cast<int16_t>(b));
      m_nMergeKey = -1;
    } else if (CountOf(bagItem) == 1) {
      Client().SendEquip(static_cast<int16_t>(s), bagItem);
    } else if (IndexOf(bagItem) == IndexOf(equipped)) {
      // The piece goes to a free cell first and is stacked onto b after the unload is answered. If
      // b is full, no merge key is set here.
      Client().SendUnload(static_cast<int16_t>(s), FirstFreeKey(kCategory));
      if (CountOf(bagItem) < kFullStack) m_nMergeKey = b;
    } else {
      Client().SendSeparate(bagItem, FirstFreeKey(kCategory), 1);
      m_nPendingEquipSlot = static_cast<int>(s);
    }
  } else if (fromSlot && toSlot) {
    // A drop on an empty slot is ignored; moving 17 to 19, for example, would open a gap at the
    // front.
    if (ItemAt(kCategory, static_cast<int>(t)))
      Client().SendMove(ItemAt(kCategory, static_cast<int>(s)), static_cast<int16_t>(t));
  } else if (!toSlot) {
    const int a = m_nFirstKey + static_cast<int>(s) - 100;
    const int b = m_nFirstKey + static_cast<int>(t) - 100;
    const uint32_t source = ItemAt(m_nTab, a);
    if (b == a || !source) return;
    const uint32_t target = ItemAt(m_nTab, b);
    if (target && IndexOf(target) == IndexOf(source)) Client().SendStackUp(source, target);
    else Client().SendMove(source, static_cast<int16_t>(b));
  } else {
    const uint32_t source = ItemAt(m_nTab, m_nFirstKey + static_cast<int>(s) - 100);
    if (!source || static_cast<int>(t) >= kFirstSlot + Client().ItemSlotCount()) return;
    int target = static_cast<int>(t);
    // An empty target is replaced by the lowest free slot: with 17 filled and 18 and 19 empty, a
    // drop on 19 goes to 18.
    if (!ItemAt(kCategory, target)) {
      target = kFirstSlot;
      for (int p = kFirstSlot; p < kFirstSlot + kSlots; ++p)
        if (!ItemAt(kCategory, p)) {
          target = p;
          break;
        }
    }
    m_nPendingEquipSlot = target;
    if (IndexOf(ItemAt(kCategory, target)) == IndexOf(source)) {
      m_nPendingEquipSlot = -1;
    } else if (CountOf(source) == 1) {
      Client().SendEquip(static_cast<int16_t>(target), source);
      m_nPendingEquipSlot = -1;
    } else {
      Client().SendSeparate(source, FirstFreeKey(kCategory), 1);
    }
  }
}

void CStageRoomItem::OnGameEquipOK(int32_t, int32_t, uint32_t) {
  // While further item requests are outstanding the redraw is left to a later answer.
  if (!Client().PendingItemRequests()) RequestRedraw();
}

void CStageRoomItem::OnGameUnloadOK(int32_t, int32_t, int32_t oldPosition, uint32_t unloaded) {
  // Slots behind the vacated one close up: after 17 is unloaded, 18 moves to 17 and 19 to 18.
  for (int q = static_cast<int16_t>(oldPosition) + 1; q <= kFirstSlot + kSlots - 1; ++q)
    if (const uint32_t item = ItemAt(m_nTab, q)) Client().SendMove(item, static_cast<int16_t>(q - 1));
  if (m_nMergeKey == 0) {
    m_nMergeKey = -1;
    if (const auto* map = Category(m_nTab)) {
      for (const auto& [key, item] : *map) {
        // The unloaded piece is in the bag itself by now and must be skipped, or it could be
        // chosen as its own stack.
        if (item != unloaded && key >= 100 && IndexOf(item) == IndexOf(unloaded) && CountOf(item) < kFullStack) {
          m_nMergeKey = key;
          break;
        }
      }
    }
  }
  if (m_nMergeKey != -1) {
    // No redraw here; OnGameStackUpItemOK does it when the merge is answered.
    Client().SendStackUp(unloaded, ItemAt(m_nTab, m_nMergeKey));
    m_nMergeKey = -1;
  } else {
    RequestRedraw();
  }
}

void CStageRoomItem::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) {
  m_nSelected = static_cast<int16_t>(positionB);
  RequestRedraw();
}

void CStageRoomItem::OnGameSeparateItemOK(int32_t, uint32_t, int32_t, const ItemBlockBytes* record, const int32_t*,
                                          size_t) {
  if (m_nPendingEquipSlot != -1 && record) {
    // The first four bytes of the record, little-endian, identify the new piece for the equip
    // request.
    Client().SendEquip(static_cast<int16_t>(m_nPendingEquipSlot), yb::LoadLE<uint32_t>(record->data()));
    m_nPendingEquipSlot = -1;
  } else {
    RequestRedraw();
  }
}

void CStageRoomItem::OnGameStackUpItemOK(int32_t, uint32_t, int32_t remaining, uint32_t target, int32_t) {
  // With nothing left of the source its cell is empty, so the selection moves to the stack that
  // took it in.
  if (remaining == 0)
    if (const SInventoryItem* o = Owned(target)) m_nSelected = static_cast<int16_t>(o->GetPosition());
  RequestRedraw();
}

void CStageRoomItem::OnGameEquipError(int32_t, int32_t, uint32_t) { BREL_Print("Room item equip error!\n"); }
void CStageRoomItem::OnGameUnloadError(int32_t, int32_t) { BREL_Print("Room item unload error!\n"); }
void CStageRoomItem::OnGameMoveItemError(int32_t, int32_t, uint32_t) { BREL_Print("Room item move error!\n"); }
void CStageRoomItem::OnGameSeparateItemError(uint32_t, int32_t, int32_t) { BREL_Print("Room item separate error!\n"); }
void CStageRoomItem::OnGameStackUpItemError(int32_t, uint32_t, uint32_t) { BREL_Print("Room item stack up error!\n"); }

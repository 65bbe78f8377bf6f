/*
 * Drives the room's costume pop-up: twelve worn places on one side, and the bag cells of the
 * current part's tab on the other. Clicks and drags become equip, unload, move and open requests
 * to the client; the handlers here write no bag entry themselves. Keys below 100 stand for worn
 * places and keys from 100 up for the bag, and both the clicks and the drops rely on that split.
 * The refresh methods draw rating, wrap and lock pictures from the item's block and its table
 * record.
 */
#include "gui/room/StageRoomCloth.h"

#include "Engine/app/BrelOutput.h"
#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/TipsPanel.h"
#include "net/client/ItemBlock.h"

namespace {

using BRELGUIX::CWidget;

constexpr const char* kDefaultImage = "set:Default image:image";
constexpr int kParts = 12;
constexpr int kFirstTip = 28;  // tip ids 28 to 39 name the twelve parts
// ... but for the hair: the table's tip 28 names the wardrobe's sets, its
// tip 16 the hair.
constexpr int kHairTip = 16;
// Part 0 gives 16, part 5 gives 28 + 5 = 33.
int PartTip(int part) { return part == 0 ? kHairTip : kFirstTip + part; }
constexpr int kShopKindCostume = 36;
constexpr int kShopKindAccessory = 37;

// The two image lists name the same four ground widgets, once with red art and once with blue.
const CRoomPopup::SMember kMember = {
    GUI_STAGE_ROOM_CLOTH, "gui_room_cloth", "gui_layout_room_cloth.xml", "gui_room_cloth_select%d",
    "gui_room_cloth_select_label%d", 15, 5, "gui_room_cloth_say_select%d", kParts, 0, "gui_room_cloth_scroll_big",
    "gui_room_cloth_info", "gui_room_cloth_bg01",
    {{"gui_room_cloth_bg01", "set:room_cloth_01 image:red_bg01"},
     {"gui_room_cloth_bg02", "set:room_cloth_04 image:red_bg02"},
     {"gui_room_accessory_bg01", "set:room_cloth_08 image:red_bg01"},
     {"gui_room_accessory_bg02", "set:room_cloth_10 image:red_bg02"}},
    {{"gui_room_cloth_bg01", "set:room_cloth_02 image:blue_bg01"},
     {"gui_room_cloth_bg02", "set:room_cloth_04 image:blue_bg02"},
     {"gui_room_accessory_bg01", "set:room_cloth_09 image:blue_bg01"},
     {"gui_room_accessory_bg02", "set:room_cloth_10 image:blue_bg02"}}};

// Null while the global GUI does not exist, so callers test the result before use.
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

}  // namespace

CStageRoomCloth::CStageRoomCloth()
    : CRoomPopup(kMember),
      m_fnCloth(this, &CStageRoomCloth::OnClothClick),
      m_fnSelect(this, &CStageRoomCloth::OnSelectClick),
      m_fnRest(this, &CStageRoomCloth::OnClothRest),
      m_fnTipsEnter(this, &CStageRoomCloth::OnTipsEnter),
      m_fnTipsLeave(this, &CStageRoomCloth::OnTipsLeave),
      m_fnTipsMove(this, &CStageRoomCloth::OnTipsMove) {
  // The functors are members registered by address, so they live exactly as long as this object.
  RegisterHandler("MouseClothClick", &m_fnCloth);
  RegisterHandler("MouseSelectClick", &m_fnSelect);
  RegisterHandler("ClothRest", &m_fnRest);
  RegisterHandler("TipsEnter", &m_fnTipsEnter);
  RegisterHandler("TipsLeave", &m_fnTipsLeave);
  RegisterHandler("TipsMove", &m_fnTipsMove);
}

void CStageRoomCloth::MemberSetUp() {
  // The hint's plate stands under the panel wherever the team put the root.
  CWidget root("gui_room_cloth_root"), panel("gui_room_cloth_panel");
  // The panel's x is a fraction of the root's width: a root at 100 that is 800 wide, with the
  // panel at 0.25, puts the plate at 300.
  CWidget("gui_room_cloth_hint_plate")
      .SetXPosition(root.GetPosition().x + panel.GetPosition().x * root.GetSize().x);
  for (int i = 0; i < kParts; ++i) {
    const uint32_t tip = static_cast<uint32_t>(PartTip(i));
    // The tip id goes in the high half and the part in the low half: part 2 has tip 30, so 30 *
    // 65536 + 2 = 1966082. OnTipsEnter divides by 65536 to get the tip back.
    CWidget(PopupName("gui_room_cloth_lab%d", i)).SetUserData(tip * 65536u + static_cast<uint32_t>(i));
    CWidget(PopupName("gui_room_cloth_big_lab%d", i)).SetUserData(tip * 65536u);
    CWidget(PopupName("gui_room_cloth_say_select_lock%d", i)).SetVisible(false);
  }
  const int kind = g_pGUISystem ? g_pGUISystem->m_nShopKind : 0;
  CWidget("gui_room_cloth_root_cloth").SetVisible(kind == kShopKindCostume);
  CWidget("gui_room_cloth_root_accesory").SetVisible(kind == kShopKindAccessory);
  // Costumes open on part 0, anything else on part 6. With no GUI system the kind is 0, so both
  // roots stay hidden.
  m_nWantTab = kind == kShopKindCostume ? 0 : 6;
}

// Adds up the plus of each attribute: bonuses of 1 and 2 make 3, which shows "very". The bag
// passes true so that a set shows its marker before its attributes are looked at; the worn places
// pass false.
std::string CStageRoomCloth::RateImage(uint32_t item, bool setMarkerCounts) const {
  const SInventoryItem* o = Owned(item);
  const SItemRecord* r = RecordOf(item);
  if (!o) return kDefaultImage;
  if (setMarkerCounts && r && r->SubType == 100) return "set:change_cloth_13 image:set";
  if (o->m_setAttributes.empty()) return kDefaultImage;
  uint32_t sum = 0;
  for (uint16_t bonus : o->m_setAttributes) sum += static_cast<uint32_t>(Client().BonusPlus(bonus));
  if (sum == 0) return kDefaultImage;
  if (sum <= 2) return "set:change_cloth_10 image:rare";
  if (sum <= 4) return "set:change_cloth_10 image:very";
  return "set:change_cloth_10 image:extra";
}

void CStageRoomCloth::RefreshBagExtras(int cell, int, uint32_t item) {
  CWidget wrap(PopupName("gui_room_cloth_wrap%d", cell));
  CWidget rate(PopupName("gui_room_cloth_rate%d", cell));
  wrap.SetVisible(false);
  const SInventoryItem* o = Owned(item);
  if (!o) {
    rate.SetProperty("Image", kDefaultImage);
    return;
  }
  std::string image = RateImage(item, true);
  // The block view takes a writable pointer, hence the cast; only its state is read here.
  CItemBlock block(const_cast<uint8_t*>(o->m_aBlock));
  // Unopened is tested before expired, so an unopened item shows the wrap whatever its time. Its
  // rating is hidden too, unless it is a package.
  if (!block.Opened()) {
    wrap.SetVisible(true);
    wrap.SetProperty("Image", "set:change_cloth_10 image:wrap");
    if (!o->IsPackage()) image = kDefaultImage;
  } else if (block.Expired()) {
    wrap.SetVisible(true);
    wrap.SetProperty("Image", "set:change_cloth_08 image:item_big_disable");
  }
  rate.SetProperty("Image", image.c_str());
}

void CStageRoomCloth::RefreshBagDone() {
  for (int i = 0; i < kParts; ++i) CWidget(PopupName("gui_room_cloth_big_lab%d", i)).SetVisible(i == m_nTab);
}

void CStageRoomCloth::RefreshWorn() {
  for (int i = 0; i < kParts; ++i) {
    CWidget icon(PopupName("gui_room_cloth_say_select_label%d", i));
    CWidget lock(PopupName("gui_room_cloth_say_select_lock%d", i));
    CWidget rate(PopupName("gui_room_cloth_say_select_rate%d", i));
    const uint32_t item = WornId(i);
    const SInventoryItem* o = Owned(item);
    if (!item) {
      lock.SetVisible(false);
      icon.SetProperty("Image", kDefaultImage);
      rate.SetProperty("Image", kDefaultImage);
      continue;
    }
    icon.SetProperty("Image", IconImage(item, m_vecWornIcons).c_str());
    const SItemRecord* r = RecordOf(item);
    // A worn item can fill places beyond its own part. One of type 2 reported for place 3 gets the
    // lock there, and none at place 2.
    lock.SetVisible(r && r->Type != i);
    rate.SetProperty("Image", o && o->IsPackage() ? "set:change_cloth_13 image:set" : RateImage(item, false).c_str());
  }
}

// The required sex is a bit mask, and 0 or a missing record counts as 3, which admits both. A mask
// of 2 against sex 1 gives 0 and only the message. The item goes to the current tab's place, so
// callers must pass one from that tab.
void CStageRoomCloth::Equip(uint32_t item) {
  const SItemRecord* r = RecordOf(item);
  const int mask = r && r->ReqSex != 0 ? r->ReqSex : 3;
  if ((mask & Client().Sex()) != 0) {
    Client().SendEquip(static_cast<int16_t>(m_nTab), item);
  } else {
    Client().ShowMessage(1400);
  }
}

bool CStageRoomCloth::OnClothClick(const BRELGUI::CEventArgs& e) {
  // Cell user data starts at 100: with the first key at 115, cell 103 selects key 118.
  m_nSelected = m_nFirstKey + static_cast<int>(PopupUserData(e)) - 100;
  HideTips();
  // Button 1 also acts on the item: unopened asks for opening, opened and in date is worn, expired
  // stays merely selected.
  if (PopupButton(e) == 1) {
    const uint32_t item = ItemAt(m_nTab, m_nSelected);
    const SInventoryItem* o = Owned(item);
    if (o) {
      CItemBlock block(const_cast<uint8_t*>(o->m_aBlock));
      if (!block.Opened()) {
        const SItemRecord* r = RecordOf(item);
        if (r && r->ReqSex != 0 && r->ReqSex != Client().Sex()) Client().ShowMessage(1412);
        else Client().SendOpenPackage(item);
      } else if (!block.Expired()) {
        Equip(item);
      }
    }
  }
  EndClickDrag();
  return true;
}

bool CStageRoomCloth::OnSelectClick(const BRELGUI::CEventArgs& e) {
  const int s = static_cast<int>(PopupUserData(e));
  HideTips();
  int a = s;
  // A click on a covered place is led to the item covering it. With mask 12 (bits 2 and 3) worn at
  // part 2, a click on place 3 gives a = 2.
  for (int c = 0; c < kParts; ++c) {
    const SInventoryItem* o = Owned(ItemAt(c, c));
    if (o && (CItemBlock(const_cast<uint8_t*>(o->m_aBlock)).Mask() >> s & 1u)) {
      a = c;
      break;
    }
  }
  int page = 100;
  if (PopupButton(e) == 1 && WornId(a) != 0) {
    const auto* map = Category(a);
    // Only an entry held at the part's own key can be unloaded.
    if (!map || !map->count(a)) return true;
    const int16_t k = FirstFreeKey(a);
    Client().SendUnload(static_cast<int16_t>(a), k);
    // Scrolls so that the row of five holding the freed item comes first: key 118 gives 115, key
    // 122 gives 120. Keys below 115 are already on the first page.
    page = k < 115 ? 100 : k - (k % 5);
    m_nSelected = k;
  } else {
    m_nSelected = a;
  }
  m_nWantTab = a;
  // Within the same tab the scroll position is kept.
  if (a != m_nTab) m_nWantFirstKey = page;
  EndClickDrag();
  return true;
}

bool CStageRoomCloth::OnClothRest(const BRELGUI::CEventArgs& e) {
  if (PopupButton(e) != 0) return true;
  for (int a = 0; a < kParts; ++a) {
    const auto* map = Category(a);
    // Each part unloads into its own category, so requests sent together do not compete for one
    // free key.
    if (map && map->count(a)) Client().SendUnload(static_cast<int16_t>(a), FirstFreeKey(a));
  }
  return true;
}

// Source s and target t are worn places below 100 and bag cells from 100 up. A drag between two
// worn places does nothing.
void CStageRoomCloth::Drop(uint32_t s, uint32_t t) {
  if (s < 100 && t < 100) return;
  if (s < 100) {
    const int key = m_nFirstKey + static_cast<int>(t) - 100;
    const uint32_t item = ItemAt(m_nTab, key);
    // An empty cell receives the worn item; a filled one has its item put on instead.
    if (!item) Client().SendUnload(static_cast<int16_t>(s), static_cast<int16_t>(key));
    else Equip(item);
    return;
  }
  const uint32_t source = ItemAt(m_nTab, m_nFirstKey + static_cast<int>(s) - 100);
  if (!source) return;
  if (t >= 100) {
    // Equip always uses the current tab, so a bag item is accepted only on that tab's worn place.
    Client().SendMove(source, static_cast<int16_t>(m_nFirstKey + static_cast<int>(t) - 100));
  } else if (static_cast<int>(t) == m_nTab) {
    Equip(source);
  }
}

int CStageRoomCloth::EmptyWornTip(int key) const { return key >= 0 && key < kParts ? PartTip(key) : 0; }

bool CStageRoomCloth::OnTipsEnter(const BRELGUI::CEventArgs& e) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (CTipsPanel* t = Tips(); t && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    t->SetTip(static_cast<int>(a->GetUserData() / 65536u), static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

bool CStageRoomCloth::OnTipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* t = Tips()) t->ClearTip();
  return true;
}

bool CStageRoomCloth::OnTipsMove(const BRELGUI::CEventArgs& e) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (CTipsPanel* t = Tips(); t && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    t->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

// Refusals are just logged: asking changed no bag entry, so none has to be restored.
void CStageRoomCloth::OnGameEquipError(int32_t, int32_t, uint32_t) { BREL_Print("Room cloth equip error!\n"); }
void CStageRoomCloth::OnGameUnloadError(int32_t, int32_t) { BREL_Print("Room cloth unload error!\n"); }
void CStageRoomCloth::OnGameOpenPackageError(int32_t, uint32_t) { BREL_Print("Room cloth open error!\n"); }
void CStageRoomCloth::OnGameMoveItemError(int32_t, int32_t, uint32_t) { BREL_Print("Room cloth move error!\n"); }

void CStageRoomCloth::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) {
  // The selection follows the item to the key the reply names.
  m_nSelected = static_cast<int16_t>(positionB);
  RequestRedraw();
}

/*
 * Common part of the room's popup panels that show a character's worn items beside a scrolling,
 * tabbed bag. An SMember supplies the widget names and sizes, and the derived panel fills in the
 * hooks, such as which worn key a slot stands for and what a drop does. Handlers mostly record
 * what is wanted (tab, first key, hover), and Update compares that with what is shown and redraws
 * the difference. Bag keys start at 100, worn slots carry user data below 100, and that border
 * decides everywhere which side a widget belongs to. Game data, icons and requests go through a
 * replaceable client interface.
 */
#include "gui/room/RoomPopup.h"

#include <cstdio>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/room/StageRoom.h"
#include "gui/TipsPanel.h"
#include "gui/WidgetArgs.h"
#include "net/client/GameClient.h"
#include "net/client/ItemBlock.h"

namespace {

using BRELGUIX::CWidget;

// Shown for an empty cell, an item not in the inventory or an icon that fails to load.
constexpr const char* kDefaultImage = "set:Default image:image";
// One bit for each kind of item request, so several kinds can be outstanding at once in the game
// client's single pending field.
constexpr int32_t kPendingEquip = 0x08, kPendingUnload = 0x10, kPendingOpen = 0x20, kPendingMove = 0x40,
                  kPendingSeparate = 0x80, kPendingStackUp = 0x100;

// The client used in the running program. It forwards to the global managers and gives a neutral
// answer (null, 0, -1 or level 1) while one of them does not exist yet.
class CProgramPopupClient : public IRoomPopupClient {
 public:
  SCharacterRecord* Record() override { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }
  int8_t Sex() const override {
    // The local player's look block in the room holds the sex byte.
    const MOGClientSample* c = g_pGameClient;
    const int slot = c ? c->GetLocalSlotIndex() : -1;
    // The slot index is checked against the slot count before the lookup, and a slot without a
    // look block counts as sex 0.
    const RoomSlotInfo* info = c && slot >= 0 && slot < MOGClientSample::kSlots ? c->GetRoomSlot(slot) : nullptr;
    return info && info->hasLook ? static_cast<int8_t>(info->block[kLookSex]) : 0;
  }
  int LocalSlotTeam() const override {
    return g_pGameClient ? g_pGameClient->GetLocalSeat() : -1;
  }
  int Level() const override {
    const SCharacterRecord* r = g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
    if (!r || !g_pGameClient) return 1;
    // The experience is a little-endian 32-bit number inside the raw character block, so it is
    // read through LoadLE and not by a cast.
    return g_pGameClient->GetLevelByExp(yb::LoadLE<int32_t>(r->m_aData + kExperience));
  }
  // No field of the character block names the open item slots; the level
  // rule the slot covers follow gives them.
  int ItemSlotCount() const override { return Level() > 14 ? 3 : 2; }
  const SItemRecord* Item(uint32_t index) const override {
    return g_pGameDataManager ? g_pGameDataManager->GetItem(static_cast<int32_t>(index)) : nullptr;
  }
  int32_t BonusPlus(uint16_t bonusId) const override {
    if (!g_pGameDataManager) return 0;
    int32_t id = 0, value = 0;
    // The lookup gives back an attribute id and its value; only the value is wanted here.
    GuiServices().GetItemAttribute(bonusId, id, value);
    (void)id;
    return value;
  }
  bool LoadIcon(uint32_t index, std::string& icon) override {
    return GuiServices().LoadItemIcon(static_cast<int32_t>(index), icon);
  }
  void ReleaseIcons(std::vector<uint32_t>& items) override { shop::ReleaseIcons(items); }
  void ShowMessage(int id) override {
    if (g_pGUISystem) g_pGUISystem->ShowMessageW(GuiServices().GetResString(id), GuiServices().GetMessageFont().c_str());
  }
  int32_t PendingItemRequests() const override { return g_pGameClient ? g_pGameClient->m_nPendingRequests : 0; }
  void EnableRoomAutoReady() override {
    if (auto* room = g_pGUISystem ? dynamic_cast<CStageRoom*>(g_pGUISystem->GetStage(GUI_STAGE_ROOM)) : nullptr)
      room->EnableAutoReady(true);
  }
  void SendEquip(int16_t position, uint32_t item) override {
    // The pending bit is set before the request goes out. Mark also returns false without a game
    // client, which keeps the call behind it from using a null pointer; the other Send methods
    // rely on the same.
    if (Mark(kPendingEquip)) g_pGameClient->SendEquipItem(static_cast<uint16_t>(position), item);
  }
  void SendUnload(int16_t worn, int16_t bag) override {
    if (Mark(kPendingUnload)) g_pGameClient->SendUnloadItem(static_cast<uint16_t>(worn), static_cast<uint16_t>(bag));
  }
  void SendOpenPackage(uint32_t item) override {
    if (Mark(kPendingOpen)) g_pGameClient->SendOpenPackage(item);
  }
  void SendMove(uint32_t item, int16_t position) override {
    if (Mark(kPendingMove)) g_pGameClient->SendMoveItem(item, static_cast<uint16_t>(position));
  }
  void SendSeparate(uint32_t item, int16_t position, int16_t count) override {
    if (Mark(kPendingSeparate))
      g_pGameClient->SendSeparateItem(item, static_cast<uint16_t>(position), static_cast<uint16_t>(count));
  }
  void SendStackUp(uint32_t source, uint32_t target) override {
    if (Mark(kPendingStackUp)) g_pGameClient->SendStackUpItem(source, target);
  }

 private:
  static constexpr size_t kExperience = 216;
  static constexpr size_t kLookSex = 164;
  static bool Mark(int32_t bit) {
    if (!g_pGameClient) return false;
    g_pGameClient->m_nPendingRequests |= bit;
    return true;
  }
};

CProgramPopupClient g_programPopupClient;
IRoomPopupClient* g_pPopupClient = &g_programPopupClient;

}  // namespace

IRoomPopupClient* RoomPopupClient() { return g_pPopupClient; }
// Null brings the program's own client back, so the pointer is never null. A client set here is
// not owned and must outlive its use.
void SetRoomPopupClient(IRoomPopupClient* client) { g_pPopupClient = client ? client : &g_programPopupClient; }

std::string PopupName(const char* format, int i) { return widget_args::Name(format, i); }
int PopupButton(const BRELGUI::CEventArgs& e) { return widget_args::Button(e); }
uint32_t PopupUserData(const BRELGUI::CEventArgs& e) { return widget_args::UserData(e); }

CRoomPopup::CRoomPopup(const SMember& member)
    : m_member(member),
      m_fnEnter(this, &CRoomPopup::OnMouseEnter),
      m_fnLeave(this, &CRoomPopup::OnMouseLeave),
      m_fnMove(this, &CRoomPopup::OnMouseMove),
      m_fnLab(this, &CRoomPopup::OnLabChange),
      m_fnClose(this, &CRoomPopup::OnStageClose),
      m_fnScroll(this, &CRoomPopup::OnScrollbarPosChanged) {
  // The handlers are registered by address and are members of the popup, so they live exactly as
  // long as it does.
  RegisterHandler("MouseEnter", &m_fnEnter);
  RegisterHandler("MouseLeave", &m_fnLeave);
  RegisterHandler("MouseMove", &m_fnMove);
  RegisterHandler("LabChange", &m_fnLab);
  RegisterHandler("StageClose", &m_fnClose);
  RegisterHandler("ScrollbarPosChanged", &m_fnScroll);
}

CRoomPopup::~CRoomPopup() = default;

const char* CRoomPopup::GetLayoutFile() {
  // The path is kept in a member because the returned pointer must stay valid after the call; the
  // next call replaces it.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/" + m_member.layout;
  return m_strPath.c_str();
}

void CRoomPopup::ResetPanel() {
  // Key 100 is the first bag cell, so the bag opens scrolled to the top.
  m_nWantFirstKey = m_nFirstKey = 100;
  // No real tab is -1, so the wanted tab counts as a change and the next Update draws the bag.
  m_nTab = -1;
  m_nSelected = -1;
  m_bRedrawWorn = m_bRedrawBag = true;
  m_bDragging = false;
  m_nWantTab = DefaultTab();
}

// The order matters: the reset marks everything for redrawing, InitScrollbar gives the widgets the
// user data and images they need, and only then does Update fill them.
void CRoomPopup::SetState(int state) {
  CStage::SetState(state);
  ResetPanel();
  InitScrollbar();
  Update();
}

// Rows needed to reach the highest used key, at least the three that are visible. A full last row
// adds an empty one, so there is room to drop something. With four cells a row, key 110 gives 10 /
// 4 + 1 = 3 rows, while key 111 ends the third row and gives 4.
int CRoomPopup::RowsFor(int maxKey, int rowWidth) {
  if (maxKey < 100 || rowWidth <= 0) return 3;
  int rows = (maxKey - 100) / rowWidth + 1;
  if ((maxKey - 100) % rowWidth == rowWidth - 1) ++rows;
  return rows < 3 ? 3 : rows;
}

void CRoomPopup::InitScrollbar() {
  SetWidgetChildrenVisible(m_member.name, true);
  BRELGUIX::CScrollbarWidget bar(m_member.scrollbar);
  bar.SetProperty("NormalThumbImage", "set:Default image:big_blue_ball_normal");
  bar.SetProperty("HoverThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("PushedThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("ThumbTrackAreaImage", "set:Default image:big_stick");
  bar.SetPageSize(3.0f);
  bar.SetStepSize(1.0f);
  // Cells count from 100 and worn slots from firstSlotData. The slots' numbers must stay below
  // 100, or the mouse handlers take them for bag cells.
  for (int i = 0; i < m_member.cells; ++i)
    CWidget(PopupName(m_member.cellFormat, i)).SetUserData(static_cast<uint32_t>(100 + i));
  for (int i = 0; i < m_member.slots; ++i)
    CWidget(PopupName(m_member.slotFormat, i)).SetUserData(static_cast<uint32_t>(m_member.firstSlotData + i));
  const int team = Client().LocalSlotTeam();
  const bool red = (team & 1) != 0;  // -1 counts as odd
  // Pairs of widget name and image; an entry without a name is skipped.
  for (const auto& pair : red ? m_member.redImages : m_member.blueImages)
    if (pair[0]) CWidget(pair[0]).SetProperty("Image", pair[1]);
  CWidget root(std::string(m_member.name) + "_root");
  // The team picks the side; the layout keeps the height, between the
  // menu bar's room buttons and the room's own.
  root.SetXPosition(red ? 0.0f : 0.32875f);
  CWidget(m_member.firstBackground).Rise();
  MemberSetUp();
  CWidget(m_member.info).SetVisible(false);
}

// ---- The current character ----

const std::map<int32_t, uint32_t>* CRoomPopup::Category(int category) const {
  SCharacterRecord* r = Client().Record();
  // A tab of -1, as after a reset, also ends here and reads as an empty bag.
  if (!r || category < 0 || category >= SCharacterRecord::kContainerCount) return nullptr;
  return &r->m_aContainers[0][static_cast<size_t>(category)];
}

// Gives the id of the owned item at a key, or 0 for an empty place, a missing character or an
// unknown category.
uint32_t CRoomPopup::ItemAt(int category, int key) const {
  const auto* map = Category(category);
  if (!map) return 0;
  auto it = map->find(key);
  return it == map->end() ? 0 : it->second;
}

// The result points into the character's inventory, so it must not be kept once that item may have
// been removed.
const SInventoryItem* CRoomPopup::Owned(uint32_t item) const {
  SCharacterRecord* r = Client().Record();
  if (!r || !item) return nullptr;
  auto it = r->m_mapInventory.find(item);
  return it == r->m_mapInventory.end() ? nullptr : &it->second;
}

// Two kinds of id meet here: the containers hold the id of one owned item, and its GetItemId names
// the entry in the item table.
const SItemRecord* CRoomPopup::RecordOf(uint32_t item) const {
  const SInventoryItem* o = Owned(item);
  return o ? Client().Item(o->GetItemId()) : nullptr;
}

uint32_t CRoomPopup::WornId(int position) const {
  SCharacterRecord* r = Client().Record();
  return r ? CCharacterBlock(r->m_aData).Equipped(position) : 0;
}

// Looks for the lowest gap from 100 up: with 100, 101 and 103 taken it gives 102. The bound keeps
// the key within 16 bits.
int16_t CRoomPopup::FirstFreeKey(int category) const {
  const auto* map = Category(category);
  int key = 100;
  while (map && map->count(key) && key < 0x7FFF) ++key;
  return static_cast<int16_t>(key);
}

std::string CRoomPopup::IconImage(uint32_t item, std::vector<uint32_t>& loaded) {
  const SInventoryItem* o = Owned(item);
  if (!o) return kDefaultImage;
  std::string icon;
  if (!Client().LoadIcon(o->GetItemId(), icon)) return kDefaultImage;
  // Noted only after a successful load, so the list holds just what ReleaseIcons has to give back.
  loaded.push_back(o->GetItemId());
  return "set:" + icon + " image:" + icon;
}

// ---- Per frame ----

void CRoomPopup::Update() {
  // A tab click or a scroll only changes the wanted values; several of them before one Update cost
  // a single redraw.
  if (m_nWantTab != m_nTab || m_nWantFirstKey != m_nFirstKey || m_bRedrawBag) {
    m_nTab = m_nWantTab;
    m_nFirstKey = m_nWantFirstKey;
    RefreshBag();
  }
  if (m_bRedrawWorn) {
    Client().ReleaseIcons(m_vecWornIcons);
    RefreshWorn();
    m_bRedrawWorn = false;
  }
  RefreshHighlights();
}

void CRoomPopup::RefreshBag() {
  // The icons of the last drawing are given back first, since the loop below loads and lists them
  // anew.
  Client().ReleaseIcons(m_vecBagIcons);
  m_nMaxKey = 0;
  if (const auto* map = Category(m_nTab)) {
    for (const auto& [key, id] : *map)
      if (static_cast<uint32_t>(key) > static_cast<uint32_t>(m_nMaxKey)) m_nMaxKey = key;
  }
  m_nRowCount = RowsFor(m_nMaxKey, m_member.rowWidth);
  BRELGUIX::CScrollbarWidget bar(m_member.scrollbar);
  bar.SetDocumentSize(static_cast<float>(m_nRowCount));
  // The wanted key becomes a row, so rowWidth must not be 0. After a change of items the row may
  // lie too far down: with four cells a row, key 116 is row 4, but five rows allow at most row 2,
  // and the key becomes 108. Wanted and shown key are set together, or the next Update would see a
  // difference and redraw again.
  int row = (m_nWantFirstKey - 100) / m_member.rowWidth;
  if (row > m_nRowCount - 3) {
    row = m_nRowCount - 3;
    m_nWantFirstKey = m_nFirstKey = 100 + m_member.rowWidth * row;
  }
  bar.SetScrollPosition(static_cast<float>(row));
  // Three rows fit the view without scrolling.
  bar.SetVisible(m_nRowCount != 3);
  for (int i = 0; i < m_member.cells; ++i) {
    const int key = static_cast<int16_t>(m_nFirstKey + i);
    const uint32_t item = ItemAt(m_nTab, key);
    CWidget(PopupName(m_member.iconFormat, i)).SetProperty("Image", IconImage(item, m_vecBagIcons).c_str());
    // An id that stands in the container but has no inventory entry is passed on as 0, as for an
    // empty cell.
    RefreshBagExtras(i, key, Owned(item) ? item : 0);
  }
  RefreshBagDone();
  m_bRedrawBag = false;
}

// One selection serves both sides: it holds a bag key or a worn key, so at most one side shows it.
// It is redrawn at every Update, which lets a change of selection go without a redraw flag.
void CRoomPopup::RefreshHighlights() {
  for (int i = 0; i < m_member.cells; ++i)
    CWidget(PopupName(m_member.cellFormat, i))
        .SetProperty("Image", m_nFirstKey + i == m_nSelected ? "set:change_cloth_10 image:select"
                                                              : "set:change_cloth_10 image:side");
  for (int i = 0; i < m_member.slots; ++i)
    CWidget(PopupName(m_member.slotFormat, i))
        .SetProperty("Image", WornKeyOf(static_cast<uint32_t>(m_member.firstSlotData + i)) == m_nSelected
                                  ? "set:change_cloth_10 image:select"
                                  : "set:room_cloth_05 image:ring");
}

// ---- Handlers ----

bool CRoomPopup::OnMouseEnter(const BRELGUI::CEventArgs& e) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  const std::string name = a ? a->GetWidgetName() : std::string();
  // The hovered widget is where a drop would land. Without a drag it is also the source of the
  // next one; during a drag the source must stay what was picked up.
  m_strHover = name;
  if (!m_bDragging) m_strDragSource = name;
  // A worn slot gives its position and the remove hint, a bag cell its key
  // and the try-on hint.
  const uint32_t u = a ? a->GetUserData() : 0;
  const bool worn = u < 100;
  // A bag cell's key follows the scrolling: with the first key at 108, the cell with user data 102
  // stands for key 110.
  const int key = worn ? WornKeyOf(u) : m_nFirstKey + static_cast<int>(u) - 100;
  const uint32_t item = ItemAt(worn ? WornCategory(key) : m_nTab, key);
  CTipsPanel* tips = g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr;
  if (!tips) return true;
  const BRELGUIX::SGuiPoint p = a ? a->GetMousePosition() : BRELGUIX::SGuiPoint{};
  if (!item || !tips->ShowItemTips(item, TipsCategory(worn, key), static_cast<int>(p.x), static_cast<int>(p.y), worn ? 2 : 1))
    tips->ShowTips();
  // An empty worn slot says which part it holds.
  if (const int tip = !item && worn ? EmptyWornTip(key) : 0) {
    tips->SetTip(tip, static_cast<int>(p.x), static_cast<int>(p.y));
    // Tells OnMouseMove which of the two tips to move, and OnMouseLeave that the slot's name has
    // to be cleared.
    m_bSlotNameTip = true;
  }
  return true;
}

bool CRoomPopup::OnMouseLeave(const BRELGUI::CEventArgs&) {
  // Leaving a widget during a drag forgets only the target, so letting go over nothing drops
  // nothing. Without a drag the source is forgotten, and no drag can start from empty space.
  if (m_bDragging) m_strHover.clear();
  else m_strDragSource.clear();
  HideTips();
  if (m_bSlotNameTip && g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) g_pGlobalGUI->GetTipsPanel()->ClearTip();
  m_bSlotNameTip = false;
  return true;
}

bool CRoomPopup::OnMouseMove(const BRELGUI::CEventArgs& e) {
  const auto* a = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
  if (a && g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    if (m_bSlotNameTip) g_pGlobalGUI->GetTipsPanel()->MoveTip(static_cast<int>(p.x), static_cast<int>(p.y));
    else g_pGlobalGUI->GetTipsPanel()->PlaceTips2Box(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

bool CRoomPopup::OnLabChange(const BRELGUI::CEventArgs& e) {
  if (PopupButton(e) != 0) return true;
  m_nWantTab = static_cast<int>(TabOfLabel(PopupUserData(e)));
  // A selected bag item is given up on a tab click, because the same key means another item in
  // another tab. A worn selection stays.
  if (m_nSelected >= 100) m_nSelected = -1;
  // A click on the tab already shown keeps the scroll position.
  if (m_nWantTab != m_nTab) m_nWantFirstKey = 100;
  OnTabChosen();
  return true;
}

bool CRoomPopup::OnScrollbarPosChanged(const BRELGUI::CEventArgs&) {
  const float pos = BRELGUIX::CScrollbarWidget(m_member.scrollbar).GetScrollPosition();
  // Rounds to the nearest whole row, so the first key is always the start of a row: position 1.6
  // gives row 2, which is key 108 with four cells a row.
  m_nWantFirstKey = 100 + m_member.rowWidth * static_cast<int>(pos + 0.5f);
  return true;
}

bool CRoomPopup::OnStageClose(const BRELGUI::CEventArgs& e) {
  if (PopupButton(e) == 0) Close();
  return true;
}

// Ends the popup from its own side: the room may get ready by itself again, the stage flag goes
// off and the stages are refreshed. The icons can go because ResetPanel marks both sides for
// redrawing when the popup is set up again.
void CRoomPopup::Close() {
  Client().EnableRoomAutoReady();
  SetWidgetChildrenVisible(m_member.name, false);
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(m_member.slot, false);
    g_pGUISystem->RefreshStages();
  }
  Client().ReleaseIcons(m_vecBagIcons);
  Client().ReleaseIcons(m_vecWornIcons);
}

// Only hides the widgets and clears the flag; switching the room's auto-ready back on belongs to
// Close.
void CRoomPopup::OnClose() {
  SetWidgetChildrenVisible(m_member.name, false);
  if (g_pGUISystem) g_pGUISystem->SetStageFlag(m_member.slot, false);
}

// ---- Drag and drop ----

int CRoomPopup::OnMouseDragStart(const BREL_UEvent& e) {
  // Only the left button drags, one item at a time, and only from a widget the mouse has entered.
  if (e.code != 0 || m_bDragging || m_strDragSource.empty()) return 1;
  const uint32_t u = CWidget(m_strDragSource).GetUserData();
  const int key = u < 100 ? WornKeyOf(u) : m_nWantFirstKey + static_cast<int>(u) - 100;
  const int category = u < 100 ? WornCategory(key) : m_nWantTab;
  const uint32_t item = ItemAt(category, key);
  const SItemRecord* record = RecordOf(item);
  // An empty place or an item without a table entry cannot be picked up.
  if (!item || !record) return 1;
  m_dragIcon.Show(record->Icon, 0.7f);
  m_bDragging = true;
  return 1;
}

int CRoomPopup::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code == 0 && m_bDragging) m_dragIcon.Follow(e);
  return 1;
}

int CRoomPopup::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  // Drop gets the user data of both widgets, so it can tell by the border of 100 whether an item
  // is put on, taken off or moved. It runs before the source is overwritten below.
  if (m_bDragging && !m_strHover.empty())
    Drop(CWidget(m_strDragSource).GetUserData(), CWidget(m_strHover).GetUserData());
  EndDrag();
  // The mouse is still over the target and no new enter event need come, so that widget becomes
  // the source of the next drag.
  m_strDragSource = m_strHover;
  return 1;
}

// Ends a drag and forgets both widgets, so nothing can be dragged until the mouse enters a widget
// again.
void CRoomPopup::EndClickDrag() {
  EndDrag();
  m_strDragSource.clear();
  m_strHover.clear();
}

void CRoomPopup::HideTips() {
  if (g_pGlobalGUI && g_pGlobalGUI->GetTipsPanel()) g_pGlobalGUI->GetTipsPanel()->ShowTips();
}

void CRoomPopup::EndDrag() {
  // May be called without a drag; the icon is then left alone.
  if (m_bDragging) m_dragIcon.Hide();
  m_bDragging = false;
}

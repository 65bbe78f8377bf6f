/*
 * Runs the emblem screen: one tab lists the emblems the character holds, the other a catalogue of
 * emblem kinds, and clicks and drags become equip, unload and move requests. Input handlers only
 * note the wanted tab, row or selection, or send a request through m_pClient; Update then calls
 * ShowTab and DrawPage, which do work only when the wanted and shown values differ. Replies arrive
 * in the OnGame handlers, which make the shown row stale and run Refresh, where surplus copies of
 * a kind are dropped. After a reset the root widget stays hidden until those drops are answered.
 */
#include "gui/StageEmblem.h"

#include <algorithm>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "net/client/GameClient.h"
#include "system/ItemResources.h"

namespace {

using BRELGUIX::CWidget;

// One bit per kind of request, so different kinds can be outstanding together, while two requests
// of the same kind share a bit.
constexpr int32_t kPendingDrop = 0x4, kPendingEquip = 0x8, kPendingUnload = 0x10, kPendingMove = 0x40;

// Stands in when the constructor is given no client. Each send marks its bit first and then calls
// g_pGameClient; with no game client nothing is marked or sent.
class CProgramEmblemClient : public IEmblemClient {
 public:
  void SendEquip(uint16_t slot, uint32_t serial) override {
    if (!Mark(kPendingEquip)) return;
    g_pGameClient->SendEquipItem(slot, serial);
  }
  void SendUnload(uint16_t slot, uint16_t key) override {
    if (!Mark(kPendingUnload)) return;
    g_pGameClient->SendUnloadItem(slot, key);
  }
  void SendMove(uint32_t serial, uint16_t key) override {
    if (!Mark(kPendingMove)) return;
    g_pGameClient->SendMoveItem(serial, key);
  }
  void SendDrop(uint32_t serial) override {
    if (!Mark(kPendingDrop)) return;
    g_pGameClient->SendDropItem(serial);
  }

 private:
  static bool Mark(int32_t bit) {
    if (!g_pGameClient) return false;
    g_pGameClient->m_nPendingRequests |= bit;
    return true;
  }
};

CProgramEmblemClient g_programEmblemClient;

const BRELGUIX::CWidgetEventArgs* WidgetArgs(const BRELGUI::CEventArgs& e) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}
// An event that carries no widget arguments counts as button 0, the button that selects and
// confirms.
int ButtonOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetMouseButton() : 0;
}
uint32_t UserDataOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetUserData() : 0;
}

}  // namespace

// A client passed in is not deleted by the destructor, so it must outlive the screen.
CStageEmblem::CStageEmblem(IEmblemClient* client) : m_pClient(client ? client : &g_programEmblemClient) {
  Bind("OnBack", &CStageEmblem::OnBack);
  Bind("OnUse", &CStageEmblem::OnUseEvent);
  Bind("OnRemove", &CStageEmblem::OnRemoveEvent);
  Bind("OnEmblemSelect", &CStageEmblem::OnSelectEvent);
  Bind("OnEmblemEnter", &CStageEmblem::OnEnterEvent);
  Bind("OnEmblemLeave", &CStageEmblem::OnLeaveEvent);
  Bind("OnEmblemMove", &CStageEmblem::OnIgnored);
  Bind("OnScroll", &CStageEmblem::OnScrollEvent);
  Bind("OnLabChange", &CStageEmblem::OnTabEvent);
}

CStageEmblem::~CStageEmblem() {
  delete m_pCharacter;
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

// Each functor is owned by m_functors and freed in the destructor; the handler table gets only the
// pointer.
void CStageEmblem::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageEmblem>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

const char* CStageEmblem::GetLayoutFile() {
  // The path is kept in a member because the returned pointer must stay valid after the call; the
  // next call replaces it.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_emblem.xml";
  return m_strPath.c_str();
}

SCharacterRecord* CStageEmblem::Record() const {
  // A fixed record takes precedence over the current character, so the result need not be the
  // record the game data manager holds.
  if (m_pFixedRecord) return m_pFixedRecord;
  return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
}

std::map<int32_t, uint32_t>* CStageEmblem::Bag() const {
  SCharacterRecord* r = Record();
  return r ? &r->m_aContainers[0][kEmblemSlot] : nullptr;
}

// 0 stands for no kind: no record, or a serial that is not in the inventory. KindAt passes the
// same 0 on for an empty key.
int32_t CStageEmblem::KindOf(uint32_t serial) const {
  SCharacterRecord* r = Record();
  if (!r) return 0;
  auto it = r->m_mapInventory.find(serial);
  return it == r->m_mapInventory.end() ? 0 : static_cast<int32_t>(it->second.GetItemId());
}

uint32_t CStageEmblem::SerialAt(int32_t key) const {
  auto* bag = Bag();
  if (!bag) return 0;
  auto it = bag->find(key);
  return it == bag->end() ? 0 : it->second;
}

int32_t CStageEmblem::KindAt(int32_t key) const {
  const uint32_t serial = SerialAt(key);
  return serial ? KindOf(serial) : 0;
}

int32_t CStageEmblem::FirstFreeKey() const {
  auto* bag = Bag();
  // Bag keys are searched from 100 upwards: with 100, 101 and 103 taken the result is 102. An
  // empty bag, or no record, gives 100.
  int32_t key = 100;
  while (bag && bag->count(key)) ++key;
  return key;
}

// Keeps the first copy of each kind in key order and asks the server to drop the later ones. Two
// emblems of one kind at keys 100 and 104 leave the one at 100. The bag itself is not changed
// here, so a surplus copy is met again on each call until it has gone.
void CStageEmblem::Refresh() {
  auto* bag = Bag();
  std::vector<int32_t> seen;
  if (!bag) return;
  for (const auto& [key, serial] : *bag) {
    const int32_t kind = KindOf(serial);
    // A serial without an inventory entry has no kind to compare, so it is neither kept as a first
    // copy nor dropped.
    if (kind == 0) continue;
    if (std::find(seen.begin(), seen.end(), kind) == seen.end()) {
      seen.push_back(kind);
      continue;
    }
    // A drop already on its way is not asked for again; one the server
    // keeps refusing is given up after a few requests.
    if (m_pendingDrops.count(serial)) continue;
    // The count starts at 0 for a new serial and is kept when a drop is refused. Since a refusal
    // leads straight back here through DropReplied and AfterEvent, this limit is what ends the
    // retries.
    int& asked = m_dropRequests[serial];
    if (asked >= kMaxDropRequests) continue;
    ++asked;
    m_pendingDrops.insert(serial);
    m_pClient->SendDrop(serial);
  }
}

void CStageEmblem::ResetView() {
  m_nRequestedTab = m_nRequestedRow = 0;
  m_nSelectedKind = 0;
  // No tab or row has the number -1, so ShowTab and DrawPage below are certain to run in full; the
  // -1 for the shown kind likewise forces the description to be written.
  m_nShownTab = m_nShownRow = -1;
  m_nShownKind = -1;
  m_bDragging = false;
  m_nDragSource = m_nDropTarget = -1;
  // Clearing the counts gives drops that were given up earlier a new set of tries each time the
  // screen is reset.
  m_dropRequests.clear();
  Refresh();
  m_catalogue.clear();
  // Catalogue entries get consecutive keys from 100, whatever gaps the kinds have: if 500 and 503
  // are the first two that qualify, they get 100 and 101. Ownership is worked out here and stored
  // with the entry.
  int32_t key = 100;
  for (int32_t kind = 500; kind <= 999; ++kind) {
    const SItemRecord* item = g_pGameDataManager ? g_pGameDataManager->GetItem(kind) : nullptr;
    if (!item || item->HasBall == 0) continue;
    bool owned = false;
    if (auto* bag = Bag())
      for (const auto& [k, serial] : *bag)
        if (KindOf(serial) == kind) owned = true;
    m_catalogue[key++] = SCatalogueEntry{kind, owned};
  }
  // The tab buttons carry the tab number that OnTabEvent reads back.
  CWidget("emblem_butten_01").SetUserData(0);
  CWidget("emblem_butten_02").SetUserData(1);
  // The loop includes kCellsPerPage because cell 0 comes on top of the page's cells. The cell
  // number sits in the low 16 bits: cell 3 gets 5308419, and the handlers' 0xFFFF mask returns 3.
  for (int cell = 0; cell <= kCellsPerPage; ++cell)
    CWidget(("emblem_select_check" + std::to_string(cell)).c_str()).SetUserData(static_cast<uint32_t>(cell + 81 * 65536));
  ShowTab();
  DrawPage();
}

void CStageEmblem::ShowTab() {
  if (m_nRequestedTab == m_nShownTab) return;
  m_nShownTab = m_nRequestedTab;
  // A new tab starts at its first row with nothing selected. Setting the shown row to -1 makes the
  // following DrawPage redraw even if the row was already 0, so ShowTab has to run before it.
  m_nRequestedRow = 0;
  m_nShownRow = -1;
  m_nSelectedKind = 0;
  CWidget("gui_emblem_myemblem").SetVisible(m_nShownTab == 0);
  CWidget("gui_emblem_allemblem").SetVisible(m_nShownTab != 0);
}

void CStageEmblem::DrawPage() {
  // The row number doubles as the dirty mark: code that changes the contents without scrolling
  // alters m_nShownRow to get past this test.
  if (m_nShownRow == m_nRequestedRow) return;
  m_nShownRow = m_nRequestedRow;
  // Each cell's name shows its emblem (the catalogue marks locked kinds).
  for (int cell = 0; cell <= kCellsPerPage; ++cell) {
    int32_t kind = 0;
    bool locked = false;
    // Cell 0 is filled on the first tab only; in the catalogue it stays blank. Kinds the character
    // does not own are shown with a disabled label.
    if (m_nShownTab == 0) {
      kind = KindAt(CellKey(cell, m_nShownRow));
    } else if (cell > 0) {
      auto it = m_catalogue.find(CellKey(cell, m_nShownRow));
      if (it != m_catalogue.end()) {
        kind = it->second.kind;
        locked = !it->second.owned;
      }
    }
    const SItemRecord* item = kind && g_pGameDataManager ? g_pGameDataManager->GetItem(kind) : nullptr;
    CWidget label(("emblem_select_label" + std::to_string(cell)).c_str());
    label.SetText(item ? item->Name.c_str() : "");
    label.SetEnabled(!locked);
  }
  if (m_nSelectedKind != m_nShownKind) {
    m_nShownKind = m_nSelectedKind;
    const SItemRecord* item = m_nSelectedKind && g_pGameDataManager ? g_pGameDataManager->GetItem(m_nSelectedKind) : nullptr;
    CWidget("emblem_info_text").SetText(item ? item->Description.c_str() : "");
  }
}

void CStageEmblem::Update() {
  if (GetState() != 0) {
    ShowTab();
    DrawPage();
  }
  // The drops requested by ResetView must all be answered, accepted or refused, before the root
  // appears, so the list is not seen with its duplicates.
  if (m_bWaitingToShow && m_pendingDrops.empty()) {
    CWidget("gui_emblem").SetVisible(true);
    m_bWaitingToShow = false;
  }
}

// Builds the character model or updates the existing one with the current parts. Only a newly made
// model gets the idle animations and a place in the scene.
void CStageEmblem::LoadPlayerModel() {
  SCharacterRecord* r = Record();
  if (!r) return;
  uint32_t parts[12];
  const uint32_t none[12] = {};
  for (int j = 0; j < 12; ++j) {
    auto& slot = r->m_aContainers[0][static_cast<size_t>(j)];
    auto it = slot.find(j);
    // Slot j is looked up under its own number as key. If nothing known is there, the part comes
    // from the record's raw data, a little-endian 32-bit value at 220 + 4 * j, so slot 3 reads
    // offset 232.
    parts[j] = it != slot.end() && KindOf(it->second) ? static_cast<uint32_t>(KindOf(it->second))
                                                       : yb::LoadLE<uint32_t>(r->m_aData + 220 + 4 * j);
  }
  static const std::vector<SAnimEntry> kIdle = {{0, "rest_w", 1}, {1, "rest_w", 2}, {2, "rest_w", 3},
                                                {3, "rest_w", 4}, {4, "rest_w", 5}, {5, "waiting", 0}};
  // Noted before the call below, because m_pCharacter is overwritten by its result.
  const bool fresh = m_pCharacter == nullptr;
  m_pCharacter = CGuiCharacter::CreateWithItems(m_pCharacter, none, parts, fresh ? &kIdle : nullptr);
  if (!m_pCharacter || !fresh) return;
  for (int part = 0; part < kScenePartCount; ++part) {
    BrelNode* root = GetScenePart(part).root;
    BrelNode* at = root ? root->GetSubNode("player_shop_node") : nullptr;
    if (!at) continue;
    // The model becomes a sibling of the marker node, not its child, and copies the marker's
    // matrix to stand in the same place. The first scene part that has the node is used.
    if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(m_pCharacter);
    m_pCharacter->SetMatrix(at->GetMatrix());
    break;
  }
}

void CStageEmblem::ReleaseResources() {
  // Detached before deletion so the parent is not left with a dangling child. The pointer is then
  // cleared, which makes a second call harmless and lets LoadPlayerModel build a fresh model.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
}

// State 0 waits for the camera with the widgets hidden, and the end of the camera move leads to
// state 1. State 3 has no such wait, so it loads the model itself and joins state 1. State 2
// returns to stage 3, and state 4 only hides the widgets.
void CStageEmblem::SetState(int state) {
  CStage::SetState(state);
  switch (state) {
    case 0:
      SetWidgetChildrenVisible("gui_emblem", false);
      LoadPlayerModel();
      break;
    case 3:
      LoadPlayerModel();
      [[fallthrough]];
    case 1:
      SetWidgetChildrenVisible("gui_emblem", true);
      ResetView();
      m_bWaitingToShow = true;
      // Hidden again after its children are made visible; Update shows the root once no drop is
      // pending.
      CWidget("gui_emblem").SetVisible(false);
      break;
    case 2:
      if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
      SetWidgetChildrenVisible("gui_emblem", false);
      if (g_pGUISystem) g_pGUISystem->OpenStage(3, 4);
      break;
    case 4:
      SetWidgetChildrenVisible("gui_emblem", false);
      break;
    default:
      break;
  }
}

void CStageEmblem::OnCameraAnimaionOver(int camera) {
  // Only GUI camera 0 moves this screen along. In state 0 its arrival closes stage 3 and activates
  // this screen; in state 2 it clears the flag of this screen's own slot, 6.
  if (camera != 0 || !g_pGUISystem) return;
  if (GetState() == 0) {
    g_pGUISystem->SetStageFlag(3, false);
    g_pGUISystem->RefreshStages();
    SetState(1);
  } else if (GetState() == 2) {
    g_pGUISystem->SetStageFlag(6, false);
    g_pGUISystem->RefreshStages();
  }
}

void CStageEmblem::OnClose() { ReleaseResources(); }

void CStageEmblem::Rebuild3DScene() {
  LoadPlayerModel();
  // Makes the shown row differ from the wanted one, so the next DrawPage fills the cells again.
  --m_nShownRow;
  Refresh();
}

// ---- Operations ----

void CStageEmblem::SelectCell(int cell, int button) {
  const int32_t key = CellKey(cell, m_nRequestedRow);
  // Button 0 selects what the cell holds. Any other button acts at once, and only on the first
  // tab: cell 0 unloads the worn emblem to the lowest free key, another cell equips its emblem.
  if (button == 0) {
    m_nSelectedKind = 0;
    if (m_nShownTab != 0) {
      auto it = m_catalogue.find(key);
      if (cell != 0 && it != m_catalogue.end()) m_nSelectedKind = it->second.kind;
    } else {
      m_nSelectedKind = KindAt(key);
    }
  } else if (m_nShownTab == 0) {
    m_nSelectedKind = 0;
    if (cell != 0) {
      if (const uint32_t serial = SerialAt(key)) m_pClient->SendEquip(kEmblemSlot, serial);
    } else {
      m_pClient->SendUnload(kEmblemSlot, static_cast<uint16_t>(FirstFreeKey()));
    }
  }
  if (m_bDragging) {
    // The cell under the pointer becomes the possible source of the next drag. With m_bDragging
    // cleared, a drag end that arrives after this sends nothing.
    m_nDragSource = m_nDropTarget;
    m_nDropTarget = -1;
    m_nHoveredCell = -1;
    m_bDragging = false;
  }
}

void CStageEmblem::Use() {
  SCharacterRecord* r = Record();
  if (!r || m_nSelectedKind == 0) return;
  // Searches the whole inventory and equips the first item of the selected kind. A catalogue kind
  // the character does not own matches nothing, so no request goes out.
  for (const auto& [serial, item] : r->m_mapInventory)
    if (static_cast<int32_t>(item.GetItemId()) == m_nSelectedKind) {
      m_pClient->SendEquip(kEmblemSlot, serial);
      return;
    }
}

void CStageEmblem::Remove() { m_pClient->SendUnload(kEmblemSlot, static_cast<uint16_t>(FirstFreeKey())); }

// Cell 0 is the worn emblem. Dragging 3 to 0 equips, and 3 to 5 moves to the key of cell 5.
// Dragging 0 to 5 equips the emblem in cell 5 if there is one, otherwise unloads to that key.
// Equal cells, or -1 for either, send nothing.
void CStageEmblem::EndDrag(int s, int t) {
  if (t != -1 && s != -1) {
    const int32_t from = CellKey(s, m_nShownRow), to = CellKey(t, m_nShownRow);
    const uint32_t source = SerialAt(from);
    if (s != 0 && t == 0) {
      if (source) m_pClient->SendEquip(kEmblemSlot, source);
    } else if (s != 0 && t != s) {
      if (source) m_pClient->SendMove(source, static_cast<uint16_t>(to));
    } else if (s == 0 && t != 0 && source) {
      if (const uint32_t occupant = SerialAt(to)) m_pClient->SendEquip(kEmblemSlot, occupant);
      else m_pClient->SendUnload(kEmblemSlot, static_cast<uint16_t>(to));
    }
  }
  m_nDragSource = m_nDropTarget = -1;
  m_bDragging = false;
  BREL_Print("Drag End.\n");
}

int CStageEmblem::OnMouseDragStart(const BREL_UEvent& e) {
  // Drags exist only on the first tab and need a source cell that OnEnterEvent has noted. An empty
  // cell, or a kind without an item record, does not start one.
  if (e.code != 0 || m_nShownTab != 0 || m_nDragSource < 0) return 1;
  const int32_t kind = KindAt(CellKey(m_nDragSource, m_nShownRow));
  if (kind && g_pGameDataManager && g_pGameDataManager->GetItem(kind)) m_bDragging = true;
  return 1;
}

int CStageEmblem::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  if (m_bDragging) EndDrag(m_nDragSource, m_nDropTarget);
  return 1;
}

// ---- Item events ----

void CStageEmblem::AfterEvent() {
  // Invalidates the page so the next Update redraws it from the changed record, then looks for
  // duplicates the change may have brought.
  --m_nShownRow;
  Refresh();
}

void CStageEmblem::DropReplied(uint32_t serial, bool refused) {
  // The pending mark goes in both cases, since Update waits for it. The request count is forgotten
  // only on success, so refusals add up to the limit in Refresh.
  m_pendingDrops.erase(serial);
  if (!refused) m_dropRequests.erase(serial);
  AfterEvent();
}

void CStageEmblem::OnGameDropItemOK(int32_t, uint32_t serial) { DropReplied(serial, false); }

void CStageEmblem::OnGameDropItemError(int32_t, uint32_t serial, uint32_t error) {
  BREL_Print("OnGameDropItemError.Result id:%d\n", static_cast<int32_t>(error));
  DropReplied(serial, true);
}

void CStageEmblem::OnGameEquipOK(int32_t, int32_t, uint32_t serial) {
  m_nSelectedKind = KindOf(serial);
  // Any value other than the selected kind will do here; it makes DrawPage rewrite the description
  // even when the kind is unchanged.
  m_nShownKind = m_nSelectedKind - 1;
  AfterEvent();
}

void CStageEmblem::OnGameUnloadOK(int32_t c, int32_t, int32_t slot, uint32_t serial) {
  OnGameEquipOK(c, slot, serial);
  // The value is copied only into the current character's record; a fixed record belonging to
  // something else is left alone.
  if (SCharacterRecord* r = Record(); r && g_pGameDataManager && r == g_pGameDataManager->GetCurCharacter())
    r->m_aValues[2] = g_pGameDataManager->GetPlayerInfoValue(1);
}

void CStageEmblem::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t, uint32_t serialB) {
  m_nSelectedKind = KindOf(serialB);
  m_nShownKind = m_nSelectedKind - 1;
  AfterEvent();
}

void CStageEmblem::OnGameEquipError(int32_t, int32_t, uint32_t) {
  BREL_Print("Emblem equip error!\n");
  AfterEvent();
}

void CStageEmblem::OnGameUnloadError(int32_t, int32_t) {
  BREL_Print("Emblem unload error!\n");
  AfterEvent();
}

void CStageEmblem::OnGameMoveItemError(int32_t, int32_t, uint32_t) {
  BREL_Print("Emblem move error!\n");
  AfterEvent();
}

// ---- Layout events ----

bool CStageEmblem::OnBack(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // The model is released before the shop screen is opened and state 2 is entered.
  ReleaseResources();
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(3, 4);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  SetState(2);
  return true;
}
bool CStageEmblem::OnUseEvent(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Use();
  return true;
}
bool CStageEmblem::OnRemoveEvent(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Remove();
  return true;
}
bool CStageEmblem::OnSelectEvent(const BRELGUI::CEventArgs& e) {
  SelectCell(static_cast<int>(UserDataOf(e) & 0xFFFF), ButtonOf(e));
  return true;
}
bool CStageEmblem::OnEnterEvent(const BRELGUI::CEventArgs& e) {
  const int cell = static_cast<int>(UserDataOf(e) & 0xFFFF);
  // While dragging, the entered cell is the drop target; otherwise it is where a drag would start.
  // OnLeaveEvent resets the same field to -1.
  if (m_bDragging) m_nDropTarget = cell;
  else m_nDragSource = cell;
  m_nHoveredCell = cell;
  return true;
}
bool CStageEmblem::OnLeaveEvent(const BRELGUI::CEventArgs&) {
  if (m_bDragging) m_nDropTarget = -1;
  else m_nDragSource = -1;
  m_nHoveredCell = -1;
  return true;
}
bool CStageEmblem::OnScrollEvent(const BRELGUI::CEventArgs&) {
  // Adding 0.5 before the cast rounds to the nearest row: 2.4 gives 2 and 2.6 gives 3. Several
  // scroll events between two updates cost one redraw.
  m_nRequestedRow = static_cast<int>(BRELGUIX::CScrollbarWidget(std::string("emblem_big_blue_scrollbar")).GetScrollPosition() + 0.5f);
  return true;
}
bool CStageEmblem::OnTabEvent(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nRequestedTab = static_cast<int>(UserDataOf(e));
  return true;
}

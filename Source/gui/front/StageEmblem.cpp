/*
 * Runs the emblem screen: it shows the player's own emblems and a catalogue on two tabs, and turns
 * clicks and drags into equip, unload, move and drop requests. Input handlers record a requested
 * tab, row or kind, and Update compares these with the shown values and repaints what differs.
 * Server replies come in through the OnGame handlers, which make the shown values stale and run
 * Refresh again. Opening the screen resets the view and keeps it hidden until the drops of
 * duplicate emblems are answered or a frame limit passes. The value 0 stands for no kind and no
 * serial throughout.
 */
#include "gui/front/StageEmblem.h"

#include <algorithm>
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/GuiEvents.h"
#include "data/DataTextOps.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/StageModel.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/TipsPanel.h"
#include "net/client/GameClient.h"
#include "data/ItemResources.h"

namespace {

using BRELGUIX::CWidget;

// Bits that Mark sets in the client's m_nPendingRequests before the matching request goes out.
constexpr int32_t kPendingDrop = 0x4, kPendingEquip = 0x8, kPendingUnload = 0x10, kPendingMove = 0x40;
constexpr int kEmblemTip = 81;  // the tip kind of the cells (high half of their user data)
constexpr const char* kNoImage = "set:Default image:image";
constexpr const char* kSelected = "set:change_cloth_10 image:select";
constexpr const char* kSide = "set:change_cloth_10 image:side";
// Pixels of the 800 x 600 reference screen to relative units.
constexpr float kPixelX = 0.00125f, kPixelY = 0.0016666667f;

// The form must hold exactly one int conversion. Text beyond 95 characters is cut off, not written
// past the buffer.
std::string Numbered(const char* form, int n) {
  char b[96];
  std::snprintf(b, sizeof b, form, n);
  return b;
}
void SetImage(const std::string& widget, const std::string& image) { CWidget(widget.c_str()).SetProperty("Image", image.c_str()); }
void SetShown(const std::string& widget, bool on) { CWidget(widget.c_str()).SetVisible(on); }
std::u16string Text(int id) { return GuiServices().GetResString(id); }
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
// The picture of a bonus's group: its Index rounded down to tens.
std::string BonusPicture(int32_t index) {
  char b[48];
  // The division must come before the multiplication: index 37 gives 37 / 10 = 3, then 30, printed
  // as 030.
  std::snprintf(b, sizeof b, "set:change_cloth_14 image:%03u", static_cast<unsigned>(index) / 10u * 10u);
  return b;
}

// Passes requests on to the global game client, marking the request as pending first. Without a
// game client a request is dropped silently and no reply follows, so callers must not wait for one
// without a limit.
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

// Gives null for events that carry no widget data; the two readers below turn that into 0.
const BRELGUIX::CWidgetEventArgs* WidgetArgs(const BRELGUI::CEventArgs& e) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}
// An event without widget data counts as button 0, so handlers that test for button 0 act on it.
int ButtonOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetMouseButton() : 0;
}
uint32_t UserDataOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetUserData() : 0;
}

}  // namespace

// A null client selects the program-wide one, which has static lifetime. The stage does not own
// the client and never deletes it.
CStageEmblem::CStageEmblem(IEmblemClient* client) : m_pClient(client ? client : &g_programEmblemClient) {
  Bind("OnBack", &CStageEmblem::OnBack);
  Bind("OnUse", &CStageEmblem::OnUseEvent);
  Bind("OnRemove", &CStageEmblem::OnRemoveEvent);
  Bind("OnEmblemSelect", &CStageEmblem::OnSelectEvent);
  Bind("OnEmblemEnter", &CStageEmblem::OnEnterEvent);
  Bind("OnEmblemLeave", &CStageEmblem::OnLeaveEvent);
  Bind("OnEmblemMove", &CStageEmblem::OnMoveEvent);
  Bind("OnScroll", &CStageEmblem::OnScrollEvent);
  Bind("OnLabChange", &CStageEmblem::OnTabEvent);
}

// The functors made in Bind and the character belong to the stage, so both are deleted here.
CStageEmblem::~CStageEmblem() {
  delete m_pCharacter;
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

void CStageEmblem::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageEmblem>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

// The path is kept in a member so that the returned pointer outlives the call. It stays valid
// until the next call or the end of the stage.
const char* CStageEmblem::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_emblem.xml";
  return m_strPath.c_str();
}

// A fixed record, when set, takes precedence over the current character. The result can be null,
// and callers have to check for that.
SCharacterRecord* CStageEmblem::Record() const {
  if (m_pFixedRecord) return m_pFixedRecord;
  return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr;
}

// The map goes from cell key to item serial. It holds the worn emblem under the key kEmblemSlot
// and the stored ones under keys from 100 up. The pointer leads into the record itself, so it
// shows later changes.
std::map<int32_t, uint32_t>* CStageEmblem::Bag() const {
  SCharacterRecord* r = Record();
  return r ? &r->m_aContainers[0][kEmblemSlot] : nullptr;
}

// A serial that is missing from the inventory gives 0, the same as an empty cell, so a bag entry
// whose item is gone is drawn as empty.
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

// Finds the lowest gap from 100 up: with keys 100, 101 and 103 taken the result is 102. Without a
// bag it is 100.
int32_t CStageEmblem::FirstFreeKey() const {
  auto* bag = Bag();
  int32_t key = 100;
  while (bag && bag->count(key)) ++key;
  return key;
}

// Asks the server to drop duplicate emblems, so that one of each kind remains. The map runs in key
// order, so the copy with the lowest key stays: with the same kind at 100 and 103, the serial at
// 103 is dropped. The bag itself is not changed here.
void CStageEmblem::Refresh() {
  auto* bag = Bag();
  std::vector<int32_t> seen;
  if (!bag) return;
  for (const auto& [key, serial] : *bag) {
    const int32_t kind = KindOf(serial);
    if (kind == 0) continue;
    if (std::find(seen.begin(), seen.end(), kind) == seen.end()) {
      seen.push_back(kind);
      continue;
    }
    // A drop already on its way is not asked for again; one the server
    // keeps refusing is given up after a few requests.
    if (m_pendingDrops.count(serial)) continue;
    int& asked = m_dropRequests[serial];
    if (asked >= kMaxDropRequests) continue;
    ++asked;
    // The serial is pending before the request is sent, so the reply finds it and can remove it.
    m_pendingDrops.insert(serial);
    m_pClient->SendDrop(serial);
  }
}

// Puts the screen back to the first tab and row with nothing selected. The shown values become -1,
// which differs from the requested 0, so the draw calls at the end all repaint instead of
// returning early.
void CStageEmblem::ResetView() {
  m_nRequestedTab = m_nRequestedRow = 0;
  m_nSelectedKind = 0;
  m_nShownTab = m_nShownRow = -1;
  m_nShownKind = -1;
  m_bDragging = false;
  m_nDragSource = m_nDropTarget = -1;
  // The opposite of what the tip painter compares, so the first update looks at the tip.
  const CTipsPanel* tips = Tips();
  m_bTipDue = !tips || tips->GetDelay() != 0;
  m_dropRequests.clear();
  Refresh();
  m_catalogue.clear();
  // The catalogue gets keys from 100 without gaps, the same numbering as the bag, so CellKey and
  // the row count work for both tabs. Kinds without a ball take no key. The owned mark is a
  // snapshot of the bag at this moment.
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
  // The order matters: ShowTab resets the row, DrawEmblemPage settles which row is shown, and
  // DrawSelectedEmblem then looks up cells by that row.
  InitWidgets();
  ShowTab();
  DrawEmblemPage();
  DrawSelectedEmblem();
  DrawEmblemTip();
}

void CStageEmblem::InitWidgets() {
  // OnTabEvent reads the user data back as the tab number.
  CWidget("emblem_butten_01").SetUserData(0);
  CWidget("emblem_butten_02").SetUserData(1);
  // The loop includes kCellsPerPage because cell 0 is the worn emblem and the list cells start at
  // 1. The low 16 bits hold the cell and the high 16 the tip kind: cell 3 gives 81 * 65536 + 3 =
  // 5308419, and masking with 0xFFFF returns 3.
  for (int cell = 0; cell <= kCellsPerPage; ++cell)
    CWidget(Numbered("emblem_select_check%d", cell).c_str()).SetUserData(static_cast<uint32_t>(cell + kEmblemTip * 65536));
  BRELGUIX::CScrollbarWidget bar(std::string("emblem_big_blue_scrollbar"));
  bar.SetProperty("NormalThumbImage", "set:Default image:big_blue_ball_normal");
  bar.SetProperty("HoverThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("PushedThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("ThumbTrackAreaImage", "set:Default image:big_stick");
  // The scrollbar counts in rows. This size holds until DrawEmblemPage sets the real number of
  // rows.
  bar.SetDocumentSize(1);
  bar.SetPageSize(static_cast<float>(kRowsPerPage));
  bar.SetStepSize(static_cast<float>(kRowsPerPage));
  BRELGUIX::CMultiLineEditboxWidget(std::string("emblem_info_text")).SetReadOnly(true);
  DrawLevelPanel();
}

// Returns kNoImage when the kind is 0, the item is unknown or its icon does not load, so callers
// can use that value as a test for failure.
std::string CStageEmblem::IconImage(int32_t kind) {
  const SItemRecord* item = kind && g_pGameDataManager ? g_pGameDataManager->GetItem(kind) : nullptr;
  std::string set;
  if (!item || !GuiServices().LoadItemIcon || !GuiServices().LoadItemIcon(kind, set) || set.empty()) return kNoImage;
  // Each successful load is noted, repeats included, so ReleaseResources makes one unload call per
  // load.
  m_loadedIcons.push_back(kind);
  return "set:" + set + " image:" + set;
}

// Looks up a cell on the tab now shown. Cell 0 has no place in the catalogue and gives 0 there.
int32_t CStageEmblem::CellKind(int cell, int row) const {
  if (m_nShownTab == 0) return KindAt(CellKey(cell, row));
  if (cell == 0) return 0;
  auto it = m_catalogue.find(CellKey(cell, row));
  return it == m_catalogue.end() ? 0 : it->second.kind;
}

void CStageEmblem::ShowTab() {
  if (m_nRequestedTab == m_nShownTab) return;
  m_nShownTab = m_nRequestedTab;
  m_nRequestedRow = 0;
  // Row -1 can't equal the requested 0, so the page is redrawn even if the old tab also stood at
  // row 0.
  m_nShownRow = -1;
  m_nSelectedKind = 0;
  CWidget("gui_emblem_myemblem").SetVisible(m_nShownTab == 0);
  CWidget("gui_emblem_allemblem").SetVisible(m_nShownTab != 0);
}

// The bonuses of an owned emblem: up to three rows, or the no-bonus line.
void CStageEmblem::ShowBonuses(const char* prefix, uint32_t serial, float& height) {
  const std::string p(prefix);
  // Everything is hidden first, because the widgets may still show the rows of another emblem. If
  // the serial isn't found they stay hidden and the height is unchanged.
  for (int j = 1; j <= 3; ++j) SetShown(p + "_atrribute" + std::to_string(j), false);
  SetShown(p + "_nomagic", false);
  SCharacterRecord* r = Record();
  // decltype does not evaluate its operand, so a null record is not read here. The empty iterator
  // is not compared either, as the next line tests the record first.
  auto it = r ? r->m_mapInventory.find(serial) : decltype(r->m_mapInventory.end()){};
  if (!r || it == r->m_mapInventory.end()) return;
  const auto& bonuses = it->second.m_setAttributes;
  if (bonuses.empty()) {
    SetShown(p + "_nomagic", true);
    // The caller's height grows by 20 pixels per line shown; DrawEmblemPage divides by 20 to get
    // the number of lines back.
    height += 20.0f;
    return;
  }
  int j = 0;
  for (uint16_t id : bonuses) {
    // An emblem with more than three bonuses shows the first three in the container's order, as
    // the layout has widgets for no more.
    if (++j > 3) break;
    // A bonus id without a table entry keeps these zeros and is shown with picture 000 and the
    // text 0.
    int32_t index = 0, plus = 0;
    if (g_pGameDataManager) {
      auto b = g_pGameDataManager->m_mapBonus.find(id);
      if (b != g_pGameDataManager->m_mapBonus.end()) index = b->second.Index, plus = b->second.Plus;
    }
    SetImage(p + Numbered("_atrribute_sx_%02d", j), BonusPicture(index));
    CWidget((p + Numbered("_atrribute_lv_%02d", j)).c_str()).SetText(std::to_string(plus).c_str());
    SetShown(p + "_atrribute" + std::to_string(j), true);
    height += 20.0f;
  }
}

// Repaints the cells when the requested row differs from the shown one. Code that changes the bag
// must make the two differ, as AfterEvent does, or the old pictures stay.
void CStageEmblem::DrawEmblemPage() {
  if (m_nShownRow == m_nRequestedRow) return;
  m_nShownRow = m_nRequestedRow;
  // The rows the bag or the catalogue fill, a full last row with one empty row after it.
  int32_t highest = 0;
  if (m_nShownTab == 0) {
    if (auto* bag = Bag())
      for (const auto& [key, serial] : *bag) highest = std::max<int32_t>(highest, static_cast<int32_t>(static_cast<uint32_t>(key)));
  } else if (!m_catalogue.empty()) {
    highest = m_catalogue.rbegin()->first;
  }
  int rows = 0;
  // Highest key 104 gives 10 / 6 = 1 row; 105 fills that row, so 11 / 6 = 1 plus 1 makes 2; 106
  // gives 12 / 6 = 2. The extra row leaves free cells to drop an emblem on.
  if (highest >= 100) rows = (6 + highest - 100) / 6 + ((highest - 99) % 6 == 0 ? 1 : 0);
  rows = std::max(rows, kRowsPerPage);
  BRELGUIX::CScrollbarWidget bar(std::string("emblem_big_blue_scrollbar"));
  bar.SetDocumentSize(static_cast<float>(rows));
  // The list may have shrunk since the last scroll. Both values are clamped together; otherwise
  // they would differ and the page would be repainted at every Update. With rows equal to
  // kRowsPerPage the result is row 0.
  if (m_nShownRow > rows - kRowsPerPage) m_nRequestedRow = m_nShownRow = rows - kRowsPerPage;
  bar.SetScrollPosition(static_cast<float>(m_nShownRow));
  bar.SetVisible(rows != kRowsPerPage);
  for (int cell = 0; cell <= kCellsPerPage; ++cell) {
    int32_t kind = 0;
    if (m_nShownTab == 0 && cell == 0) {
      const uint32_t worn = SerialAt(kEmblemSlot);
      float height = 0;
      ShowBonuses("gui_emblem_myemblem", worn, height);
      // Two lines give a height of 40 and so 2. The offsets below are about 21 pixels for one
      // line, 11 for two and 0 for three, which keeps a short block near the middle.
      const int shown = static_cast<int>(height / 20.0f);
      if (shown > 0 && worn && KindOf(worn))
        CWidget("gui_emblem_myemblem_atrribute").SetPosition(0, shown == 1 ? 0.035f : shown == 2 ? 0.018333333f : 0.0f);
      // ShowBonuses goes by the inventory entry alone, so it can show the no-bonus line for an
      // entry whose item id is 0. Such an entry counts as no worn emblem.
      if (!worn || !KindOf(worn)) SetShown("gui_emblem_myemblem_nomagic", false);
      kind = KindOf(worn);
    } else if (m_nShownTab == 0) {
      kind = KindAt(CellKey(cell, m_nShownRow));
    } else if (cell > 0) {
      std::string lock = kNoImage;
      auto it = m_catalogue.find(CellKey(cell, m_nShownRow));
      if (it != m_catalogue.end()) {
        kind = it->second.kind;
        lock = it->second.owned ? "set:emblem_08 image:small_unlock" : "set:emblem_08 image:small_lock";
      }
      SetImage(Numbered("emblem_select_lock%d", cell), lock);
    }
    // The lock widgets are shared by both tabs, so the locks painted by the catalogue have to be
    // cleared here.
    if (m_nShownTab == 0 && cell > 0) SetImage(Numbered("emblem_select_lock%d", cell), kNoImage);
    SetImage(Numbered("emblem_select_label%d", cell), IconImage(kind));
    SetImage(Numbered("emblem_select%d", cell), kind != 0 && kind == m_nShownKind ? kSelected : kSide);
  }
}

void CStageEmblem::DrawSelectedEmblem() {
  if (m_nSelectedKind == m_nShownKind) return;
  m_nShownKind = m_nSelectedKind;
  // The panel is blanked first, so every early return below leaves an empty panel and not the
  // previous emblem's details.
  SetImage("emblem_emblem", kNoImage);
  CWidget("emblem_name_text_shadow").SetTextW(Text(1403));
  CWidget("emblem_name_text").SetTextW(Text(1403));
  CWidget("emblem_info_text").SetText("");
  SetImage("emblem_big_lock", kNoImage);
  SetShown("emblem_Use", false);
  SetShown("emblem_Remove", false);
  for (int cell = 0; cell <= kCellsPerPage; ++cell) {
    const int32_t kind = CellKind(cell, m_nShownRow);
    const bool selected = kind != 0 && kind == m_nShownKind;
    SetImage(Numbered("emblem_select%d", cell), selected ? kSelected : kSide);
    if (!selected) continue;
    if (m_nShownTab != 0) {
      auto it = m_catalogue.find(CellKey(cell, m_nShownRow));
      const bool owned = it != m_catalogue.end() && it->second.owned;
      SetImage("emblem_big_lock", owned ? "set:emblem_08 image:big_unlock" : "set:emblem_08 image:big_lock");
    } else {
      // The worn emblem in cell 0 can be removed, one from the list can be used. On the catalogue
      // tab both buttons stay hidden.
      SetShown("emblem_Remove", cell == 0);
      SetShown("emblem_Use", cell != 0);
    }
  }
  if (m_nShownKind == 0) return;
  const std::string icon = IconImage(m_nShownKind);
  if (icon == kNoImage) return;
  // Neither the manager nor the item is tested again, because IconImage returns something other
  // than kNoImage only after finding both.
  const SItemRecord* item = g_pGameDataManager->GetItem(m_nShownKind);
  SetImage("emblem_emblem", icon);
  CWidget("emblem_name_text_shadow").SetText(item->Name.c_str());
  CWidget("emblem_name_text").SetText(item->Name.c_str());
  CWidget("emblem_info_text").SetText(item->Description.c_str());
}

// Acts only when the tip becomes due or stops being due, not at every frame. While a tip stays up
// its content and place are left alone.
void CStageEmblem::DrawEmblemTip() {
  const CTipsPanel* tips = Tips();
  const bool due = tips && tips->GetDelay() == 0;
  if (due == m_bTipDue) return;
  m_bTipDue = due;
  CWidget box("gui_emblem_tips");
  const bool shown = due && tips->GetTipId() == kEmblemTip && m_nHoveredCell >= 0;
  box.SetVisible(shown);
  if (!shown) return;
  box.SetPosition(0, 0);
  const int cell = m_nHoveredCell;
  int32_t kind = 0;
  uint32_t serial = 0;
  bool owned = false;
  if (m_nShownTab != 0) {
    // Update draws the page before the tip, so by then the requested row is the one on screen.
    auto it = m_catalogue.find(CellKey(cell, m_nRequestedRow));
    if (it != m_catalogue.end()) kind = it->second.kind, owned = it->second.owned;
  } else {
    serial = SerialAt(CellKey(cell, m_nRequestedRow));
    kind = serial ? KindOf(serial) : 0;
  }
  const SItemRecord* item = kind && g_pGameDataManager ? g_pGameDataManager->GetItem(kind) : nullptr;
  if (!item) {
    box.SetVisible(false);
    return;
  }
  CWidget("emblem_tips_name").SetText(item->Name.c_str());
  BRELGUIX::CMultiLineEditboxWidget info(std::string("emblem_tips_info"));
  info.SetText(item->Description.c_str());
  // The line count depends on the text, so the text must be set first. Each line takes 20 of the
  // 600 reference pixels, and an empty description still counts as one line.
  const float lines = static_cast<float>(std::max<size_t>(1, info.GetLineCount()));
  info.SetSize(info.GetSize().x, lines * 0.033333335f);
  float height = 0;
  CWidget lock("emblem_tips_lockorunlock");
  if (m_nShownTab != 0) {
    lock.SetVisible(true);
    lock.SetTextW(Text(owned ? 16 : 15));
    lock.SetYPosition(0.05666667f);
    info.SetYPosition(0.09f);
    // The height is in reference pixels: two lines of text give 2 * 20 + 54 = 94 here. On the
    // other tab they give 2 * 20 + 34 = 74, and two bonuses raise that to 114.
    height = lines * 20.0f + 54.0f;
    for (int j = 1; j <= 3; ++j) SetShown("gui_emblem_tips_atrribute" + std::to_string(j), false);
    SetShown("gui_emblem_tips_nomagic", false);
  } else {
    lock.SetVisible(false);
    info.SetYPosition(0.05666667f);
    height = lines * 20.0f + 34.0f;
    // ShowBonuses adds to height, so the start of the first bonus row is saved before the call.
    const float top = height;
    ShowBonuses("gui_emblem_tips", serial, height);
    // Each shown row sits below the ones before it.
    float y = top;
    if (CWidget("gui_emblem_tips_nomagic").IsVisible()) CWidget("gui_emblem_tips_nomagic").SetYPosition(y * kPixelY);
    for (int j = 1; j <= 3; ++j) {
      CWidget row(("gui_emblem_tips_atrribute" + std::to_string(j)).c_str());
      if (!row.IsVisible()) continue;
      row.SetYPosition(y * kPixelY);
      y += 20.0f;
    }
  }
  // Widgets 3 to 5 are stretched to the computed height, and widgets 6 to 8 are moved down to sit
  // at its end.
  for (int t = 6; t <= 8; ++t) {
    CWidget side(Numbered("emblem_tips_%d", t - 3).c_str());
    side.SetSize(side.GetSize().x, (height - 14.0f) * kPixelY);
    CWidget(Numbered("emblem_tips_%d", t).c_str()).SetYPosition(height * kPixelY);
  }
  const float mx = static_cast<float>(tips->GetTipX()), my = static_cast<float>(tips->GetTipY());
  // The tip goes to the upper left of the pointer: at (300, 200) with a height of 94 it lands at
  // (96, 78). If it would cross the left or top edge, it starts at the pointer on that axis; when
  // both edges are crossed it also shifts 32 pixels right, clear of the pointer.
  float x = mx - 192.0f - 12.0f, y = my - height - 16.0f - 12.0f;
  if (x < 0) {
    if (y < 0) y = my, x = mx + 32.0f;
    else x = mx;
  } else if (y < 0) {
    y = my;
  }
  box.SetPosition(x * kPixelX, y * kPixelY);
}

// Paints the experience bar with the current and next rank. InitWidgets calls it, so the panel is
// brought up to date with each ResetView.
void CStageEmblem::DrawLevelPanel() {
  SCharacterRecord* r = Record();
  if (!r) return;
  const int32_t exp = yb::LoadLE<int32_t>(r->m_aData + 216);
  const uint16_t level = g_pGameClient ? g_pGameClient->GetLevelByExp(exp) : 1;
  int32_t lo = 0, hi = 0;
  if (g_pGameClient) g_pGameClient->GetExpRange(level, lo, hi);
  // The share of the current level already earned: exp 1500 in the range 1000 to 3000 gives 0.25.
  // From level 50 on, or with an empty range, it is 1, which also avoids a division by zero.
  const float f = level >= 50 || hi <= lo ? 1.0f : static_cast<float>(exp - lo) / static_cast<float>(hi - lo);
  int32_t rank[2] = {0, 2};
  CGameDataManager::GetRankIconByExp(exp, rank);
  // The next rank stops at level 50, so at the top the panel asks for the icon of level 50 itself.
  const int32_t next = GetRankIconId(level >= 50 ? 50 : level + 1);
  const struct {
    int32_t kind;
    const char* icon;
    const char* name;
  } icons[] = {{rank[0], "emblem_now", "emblem_exp_name0"}, {next, "emblem_next", "emblem_exp_name1"}};
  for (const auto& i : icons) {
    const SItemRecord* item = i.kind && g_pGameDataManager ? g_pGameDataManager->GetItem(i.kind) : nullptr;
    if (!item) continue;
    const std::string image = IconImage(i.kind);
    if (image != kNoImage) SetImage(i.icon, image);
    CWidget(i.name).SetText(item->Name.c_str());
  }
  char percent[16];
  std::snprintf(percent, sizeof percent, "%3.1f%%", static_cast<double>(f * 100.0f));
  CWidget("emblem_general_name").SetText(percent);
  SetShown("emblem_exp_on_0", f == 0.0f);
  SetShown("emblem_exp_on_1", f != 1.0f);
  SetShown("emblem_exp_on_2", f != 1.0f);
  // The widget covers the part still to earn, with its right edge fixed at 543. For f = 0.25 it is
  // 0.75 * 151 = 113.25 pixels wide and starts at 429.75; it narrows as experience grows.
  const float m = (1.0f - f) * 151.0f;
  CWidget bar("emblem_exp_on_1");
  bar.SetPosition((543.0f - m) * kPixelX, 0.13f);
  bar.SetSize(m * kPixelX, 0.031666666f);
  CWidget("emblem_extra_em").SetTextW(Text(13));
  CWidget("emblem_extra_master").SetTextW(Text(14));
}

// Runs once per frame. The four draw calls return early when nothing has changed, and they keep
// the order used in ResetView because a tab change resets the row and the selection.
void CStageEmblem::Update() {
  if (GetState() != 0) {
    ShowTab();
    DrawEmblemPage();
    DrawSelectedEmblem();
    DrawEmblemTip();
  }
  // The counter advances only while the screen waits with drops open. The limit also ends the wait
  // for a request that was never sent for lack of a game client.
  if (m_bWaitingToShow && !m_pendingDrops.empty() && ++m_nWaitFrames > kMaxWaitFrames) {
    BREL_Print(1, "Emblem screen: %zu drop(s) unanswered; shown anyway\n", m_pendingDrops.size());
    m_pendingDrops.clear();
  }
  if (m_bWaitingToShow && m_pendingDrops.empty()) {
    CWidget("gui_emblem").SetVisible(true);
    m_bWaitingToShow = false;
  }
}

void CStageEmblem::LoadPlayerModel() {
  SCharacterRecord* r = Record();
  if (!r) return;
  uint32_t parts[12];
  const uint32_t none[12] = {};
  for (int j = 0; j < 12; ++j) {
    auto& slot = r->m_aContainers[0][static_cast<size_t>(j)];
    auto it = slot.find(j);
    // A worn item sits in container slot j under key j. If there is none, or its kind is unknown,
    // the part comes from the record's bytes: slot 3 is read at 220 + 12 = 232.
    parts[j] = it != slot.end() && KindOf(it->second) ? static_cast<uint32_t>(KindOf(it->second))
                                                       : yb::LoadLE<uint32_t>(r->m_aData + 220 + 4 * j);
  }
  const bool fresh = m_pCharacter == nullptr;
  m_pCharacter = CGuiCharacter::CreateWithItems(m_pCharacter, none, parts, fresh ? &stage_model::IdleCycle() : nullptr);
  // Only a newly made character is placed in the scene. One that existed before the call was
  // attached earlier.
  if (!m_pCharacter || !fresh) return;
  for (int part = 0; part < kScenePartCount; ++part) {
    // The first scene part that has the marker node decides the place: the character joins the
    // marker's parent and takes over its matrix.
    BrelNode* root = GetScenePart(part).root;
    BrelNode* at = root ? root->GetSubNode("player_shop_node") : nullptr;
    if (!at) continue;
    if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(m_pCharacter);
    m_pCharacter->SetMatrix(at->GetMatrix());
    break;
  }
}

// Can run twice in a row, as OnBack and OnClose both call it: the second time the icon list is
// empty and the character is null.
void CStageEmblem::ReleaseResources() {
  for (int32_t kind : m_loadedIcons)
    if (GuiServices().UnloadItemIcon) GuiServices().UnloadItemIcon(kind);
  std::vector<int32_t>().swap(m_loadedIcons);
  EndDragState();
  // The character must leave its parent before it is deleted, or the scene would keep a dangling
  // pointer.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
}

// State 0 waits for the camera with the screen hidden, 1 opens the screen, 3 does the same after
// loading the model, 2 leaves for the shop and 4 just hides the widgets.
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
      // The children are made visible before ResetView, since that call hides some of them again.
      // The other way round, unused bonus rows and the wrong tab would show.
      SetWidgetChildrenVisible("gui_emblem", true);
      ResetView();
      // ResetView has just filled the set of pending drops. The root widget stays hidden until
      // Update finds that set empty, so duplicates on their way out are not seen.
      m_bWaitingToShow = true;
      m_nWaitFrames = 0;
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

// Completes the two camera moves: the one on entry takes state 0 to state 1, the one on leaving in
// state 2 clears flag 6. Other cameras and states are ignored.
void CStageEmblem::OnCameraAnimaionOver(int camera) {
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
  // Makes the shown row stale so that the next Update repaints the cells.
  --m_nShownRow;
  Refresh();
}

// ---- Operations ----

void CStageEmblem::SelectCell(int cell, int button) {
  const int32_t key = CellKey(cell, m_nRequestedRow);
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
  // A click also ends a drag in progress. The cell under the pointer becomes the source of a next
  // drag, and with m_bDragging cleared a later OnMouseDragEnd sends nothing.
  if (m_bDragging) {
    m_nDragSource = m_nDropTarget;
    m_nDropTarget = -1;
    m_nHoveredCell = -1;
    m_bDragging = false;
    m_dragIcon.Hide();
  }
}

void CStageEmblem::EndDragState() {
  m_nDragSource = m_nDropTarget = -1;
  m_bDragging = false;
  m_dragIcon.Hide();
}

// The selection holds a kind and not a serial, so the inventory is searched and the first item of
// that kind is equipped.
void CStageEmblem::Use() {
  SCharacterRecord* r = Record();
  if (!r || m_nSelectedKind == 0) return;
  for (const auto& [serial, item] : r->m_mapInventory)
    if (static_cast<int32_t>(item.GetItemId()) == m_nSelectedKind) {
      m_pClient->SendEquip(kEmblemSlot, serial);
      return;
    }
}

void CStageEmblem::Remove() { m_pClient->SendUnload(kEmblemSlot, static_cast<uint16_t>(FirstFreeKey())); }

// Cell 0 is the worn emblem and -1 means no cell. List to cell 0 equips, list to another list cell
// moves, and a drop on the source cell or outside the cells sends nothing. An empty source cell
// sends nothing either.
void CStageEmblem::EndDrag(int s, int t) {
  if (t != -1 && s != -1) {
    const int32_t from = CellKey(s, m_nShownRow), to = CellKey(t, m_nShownRow);
    const uint32_t source = SerialAt(from);
    if (s != 0 && t == 0) {
      if (source) m_pClient->SendEquip(kEmblemSlot, source);
    } else if (s != 0 && t != s) {
      if (source) m_pClient->SendMove(source, static_cast<uint16_t>(to));
    } else if (s == 0 && t != 0 && source) {
      // A taken key can't receive the worn emblem, so its occupant is equipped instead. With
      // serial 9 at key 103 this sends an equip of 9; with 103 empty it sends an unload to 103.
      if (const uint32_t occupant = SerialAt(to)) m_pClient->SendEquip(kEmblemSlot, occupant);
      else m_pClient->SendUnload(kEmblemSlot, static_cast<uint16_t>(to));
    }
  }
  EndDragState();
  BREL_Print("Drag End.\n");
}

// A drag can start only on the owned tab and over a cell that EnterCell has recorded. Without a
// known item m_bDragging stays false, so the move and end handlers do nothing for this drag.
int CStageEmblem::OnMouseDragStart(const BREL_UEvent& e) {
  if (e.code != 0 || m_nShownTab != 0 || m_nDragSource < 0) return 1;
  if (!BRELGUIX::IsExistentWidget(Numbered("emblem_select_label%d", m_nDragSource).c_str())) return 1;
  const int32_t kind = KindAt(CellKey(m_nDragSource, m_nShownRow));
  const SItemRecord* item = kind && g_pGameDataManager ? g_pGameDataManager->GetItem(kind) : nullptr;
  if (!item) return 1;
  // The dragged emblem's picture under the pointer.
  m_dragIcon.Show(BrelString(("set:" + std::string(item->Icon.c_str()) + " image:" + item->Icon.c_str()).c_str()), 0.7f);
  // From now on EnterCell and LeaveCell change the drop target and leave the source as it is.
  m_bDragging = true;
  return 1;
}

int CStageEmblem::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  BREL_Print("OnMouseDragMove.\n");
  if (m_bDragging) m_dragIcon.Follow(e);
  return 1;
}

int CStageEmblem::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  if (m_bDragging) EndDrag(m_nDragSource, m_nDropTarget);
  return 1;
}

// ---- Item events ----

void CStageEmblem::AfterEvent() {
  // Where the shown row matched the requested one, this makes them differ, so the next Update
  // repaints the cells from the changed bag.
  --m_nShownRow;
  Refresh();
}

void CStageEmblem::DropReplied(uint32_t serial, bool refused) {
  m_pendingDrops.erase(serial);
  // A refusal keeps the request count, because AfterEvent runs Refresh, which asks again at once
  // while the duplicate remains. The count is what ends that cycle at kMaxDropRequests.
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
  // One less than the selected kind can't equal it, so the panel is redrawn even if the same
  // emblem stays selected. This is needed because equipping moves it to cell 0, where Remove
  // replaces Use.
  m_nShownKind = m_nSelectedKind - 1;
  AfterEvent();
}

void CStageEmblem::OnGameUnloadOK(int32_t c, int32_t, int32_t slot, uint32_t serial) {
  OnGameEquipOK(c, slot, serial);
  // The value is copied only when the record shown is the current character's, so a fixed record
  // doesn't receive another character's number.
  if (SCharacterRecord* r = Record(); r && g_pGameDataManager && r == g_pGameDataManager->GetCurCharacter())
    r->m_aValues[2] = g_pGameDataManager->GetPlayerInfoValue(1);
}

void CStageEmblem::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t, uint32_t serialB) {
  // The selection follows the second serial of the move. If that serial is not in the inventory
  // the kind is 0 and the selection is cleared.
  m_nSelectedKind = KindOf(serialB);
  m_nShownKind = m_nSelectedKind - 1;
  AfterEvent();
}

// A refusal leaves the selection alone and only repaints from the bag; the unload and move errors
// below do the same.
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
  // Ends any drag and frees the icons and the character before state 2 starts the way back to the
  // shop.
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
// Without a drag the hovered cell is recorded as a possible drag source, which OnMouseDragStart
// relies on. During a drag it is the drop target.
void CStageEmblem::EnterCell(int cell, int x, int y) {
  if (m_bDragging) m_nDropTarget = cell;
  else m_nDragSource = cell;
  m_nHoveredCell = cell;
  if (CTipsPanel* t = Tips()) t->SetTip(kEmblemTip, x, y);
}
// Clears the cell without checking which one was left, so the leave event of the old cell must
// come before the enter event of the next. Leaving during a drag sets the target to -1, and a
// release there sends nothing.
void CStageEmblem::LeaveCell() {
  if (m_bDragging) m_nDropTarget = -1;
  else m_nDragSource = -1;
  m_nHoveredCell = -1;
  if (CTipsPanel* t = Tips()) t->ClearTip();
}
bool CStageEmblem::OnEnterEvent(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  shop::MouseOf(e, x, y);
  EnterCell(static_cast<int>(UserDataOf(e) & 0xFFFF), static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageEmblem::OnLeaveEvent(const BRELGUI::CEventArgs&) {
  LeaveCell();
  return true;
}
bool CStageEmblem::OnMoveEvent(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  shop::MouseOf(e, x, y);
  if (CTipsPanel* t = Tips()) t->MoveTip(static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageEmblem::OnScrollEvent(const BRELGUI::CEventArgs&) {
  // Adding 0.5 rounds to the nearest row: position 2.6 becomes 3.1 and is cut to 3. The page
  // follows at the next Update.
  m_nRequestedRow = static_cast<int>(BRELGUIX::CScrollbarWidget(std::string("emblem_big_blue_scrollbar")).GetScrollPosition() + 0.5f);
  return true;
}
bool CStageEmblem::OnTabEvent(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nRequestedTab = static_cast<int>(UserDataOf(e));
  return true;
}

/*
 * Turns pointer, scrollbar and drag events into item requests, and redraws the widgets from the
 * character record when the results arrive. Widgets carry a container key as user data: keys below
 * 100 are equip slots, keys from 100 up are bag cells, and ActionAt turns a key into the id of an
 * owned item. Entering a widget stores its name, and the icon click and drag handlers then work on
 * that stored name. Handlers ask for a preview by raising m_bMovieRequest, which Update serves.
 * The scroll row must be settled before the grid is redrawn, because the keys of the cells depend
 * on it.
 */
#include "gui/room/StageSkill.h"

#include <cstdio>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Platform/ByteOrder.h"
#include "Platform/TextConvert.h"
#include "gui/shop/ShopCommon.h"
#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiServices.h"
#include "gui/room/RoomPopup.h"
#include "gui/StageModel.h"
#include "gui/TipsPanel.h"
#include "gui/WidgetArgs.h"

namespace {

using BRELGUIX::CWidget;

constexpr const char* kDefaultImage = "set:Default image:image";
// Item indexes from 1 up to this value are looked up; 0 and larger ones are treated as no item.
constexpr uint32_t kMaxItemIndex = 100000;
// Bit in the GUI system's m_nFlags that Update holds up while a requested preview has not been
// tried yet.
constexpr uint32_t kWaitAnimated = 0x1;
// Shared by all instances of the screen: once a first PlayMovie call has set it, later calls go
// straight on until ResetFirstPreview clears it.
bool g_bPreviewArmed = false;

using widget_args::Args;
using widget_args::Button;
using widget_args::Name;
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
// Dereferences the pointer without a check, so a room pop-up client has to be in place before the
// screen draws or sends.
IRoomPopupClient& Client() { return *RoomPopupClient(); }

}  // namespace

void CStageSkill::ResetFirstPreview() { g_bPreviewArmed = false; }

CStageSkill::CStageSkill()
    : m_fnDone(this, &CStageSkill::OnMouseClickDone),
      m_fnTab(this, &CStageSkill::OnMouseClickTab),
      m_fnIcon(this, &CStageSkill::OnMouseClickIcon),
      m_fnEnter(this, &CStageSkill::OnMouseEnterIcon),
      m_fnLeave(this, &CStageSkill::OnMouseLeaveIcon),
      m_fnMove(this, &CStageSkill::OnMouseMoveIcon),
      m_fnEquip(this, &CStageSkill::OnMouseClickEquip),
      m_fnRemove(this, &CStageSkill::OnMouseClickRemove),
      m_fnScroll(this, &CStageSkill::OnBigBlueScrollbarPosChanged) {
  // RegisterHandler receives the addresses of member functors that are bound to this object, so
  // the screen must not be copied or moved while they are registered.
  RegisterHandler("OnMouseClickDone", &m_fnDone);
  RegisterHandler("OnMouseClickTab", &m_fnTab);
  RegisterHandler("OnMouseClickIcon", &m_fnIcon);
  RegisterHandler("OnMouseEnterIcon", &m_fnEnter);
  RegisterHandler("OnMouseLeaveIcon", &m_fnLeave);
  RegisterHandler("OnMouseMoveIcon", &m_fnMove);
  RegisterHandler("OnMouseClickEquip", &m_fnEquip);
  RegisterHandler("OnMouseClickRemove", &m_fnRemove);
  RegisterHandler("OnBigBlueScrollbarPosChanged", &m_fnScroll);
}

// Inside a destructor the virtual call resolves to this class's OnClose. Running it after an
// earlier OnClose is fine for the owned nodes, since their pointers were set to null.
CStageSkill::~CStageSkill() { OnClose(); }

const char* CStageSkill::GetLayoutFile() {
  // The path is kept in a member so that the returned pointer stays valid after the call, until
  // the string is changed again.
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_skill.xml";
  return m_strPath.c_str();
}

void CStageSkill::Init() {
  CStage::Init();
  CWidget gray("skill_gray_temp");
  if (gray.IsValid() && GetRootNode()) {
    const float W = static_cast<float>(GuiServices().GetScreenWidth());
    const float H = static_cast<float>(GuiServices().GetScreenHeight());
    const BRELGUIX::SGuiPoint p = gray.GetPosition(), s = gray.GetSize();
    // Widget positions and sizes are fractions of the screen; the 2D scene uses pixels with y
    // running downwards as negative values. On an 800 by 600 screen a position of (0.25, 0.5)
    // becomes x0 = 200 and y0 = -300, and the lower edge is y0 - h.
    const float x0 = W * p.x, y0 = -(H * p.y), w = W * s.x, h = H * s.y;
    m_pGrayFrame = new Brel2DRect("skill_gray_frame");
    m_pGrayFrame->SetTexture("gui_kuang_temp.png");
    m_pGrayFrame->SetXY(x0, y0, x0 + w + 5.0f, y0 - h);
    m_pGrayFrame->SetRenderPriority(50);
    m_pGrayFrame->SetUV(0.69921875f, 0.81640625f, 0.71875f, 0.8359375f);
    GetRootNode()->AddChild(m_pGrayFrame);
  }
  m_bMovieRequest = false;
  m_bShowSkillBg = true;
  m_nTab = 0;
}

// Returns the inventory id stored under a key in the container of the shown tab, or 0 for a
// missing record, an unknown category or an empty key. A selection of -1 goes through the same
// lookup, so callers can pass it unchecked and test for 0.
uint32_t CStageSkill::ActionAt(int key) const {
  SCharacterRecord* r = Client().Record();
  const int c = Category();
  if (!r || c >= SCharacterRecord::kContainerCount) return 0;
  const auto& map = r->m_aContainers[0][static_cast<size_t>(c)];
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

// Builds the figure from the character's looks, or updates the present one. Called on entering
// states 0, 1 and 3 and from Rebuild3DScene; without a record the old figure stays as it is.
void CStageSkill::BuildCharacter() {
  SCharacterRecord* r = Client().Record();
  if (!r) return;
  uint32_t owned[12], base[12];
  for (int j = 0; j < 12; ++j) {
    // Both tables hold twelve little-endian 32-bit values and lie back to back: the base values
    // start at 220, and 220 + 12 * 4 = 268 is where the owned ones begin.
    owned[j] = yb::LoadLE<uint32_t>(r->m_aData + 268 + 4 * j);
    base[j] = yb::LoadLE<uint32_t>(r->m_aData + 220 + 4 * j);
  }
  const bool fresh = m_pGuiChar == nullptr;
  // The old figure is handed in and the result replaces the pointer. The idle cycle is passed just
  // for a new figure.
  m_pGuiChar = CGuiCharacter::CreateWithItems(m_pGuiChar, owned, base, fresh ? &stage_model::IdleCycle() : nullptr);
  // An updated figure already hangs in the scene; attaching it again below would add it to the
  // parent a second time.
  if (!m_pGuiChar || !fresh) return;
  for (int part = 0; part < kScenePartCount; ++part) {
    BrelNode* root = GetScenePart(part).root;
    BrelNode* at = root ? root->GetSubNode("player_shop_node") : nullptr;
    if (!at) continue;
    // The figure becomes a sibling of the marker node and takes over its matrix, so both share the
    // same parent space and the figure stands where the marker is. The first scene part that has
    // the marker wins.
    if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(m_pGuiChar);
    m_pGuiChar->SetMatrix(at->GetMatrix());
    break;
  }
}

// States 0, 2 and 4 keep the widgets hidden, 1 and 3 show the screen and reset it. State 2 leaves
// for the room list, and OnCameraAnimaionOver leads to state 1 when the shop camera move is
// finished.
void CStageSkill::SetState(int state) {
  CStage::SetState(state);
  switch (state) {
    case 0:
      SetWidgetChildrenVisible(GetName(), false);
      StopMovie();
      BuildCharacter();
      break;
    case 1:
    case 3: {
      SetWidgetChildrenVisible(GetName(), true);
      BuildCharacter();
      // Forgets a request or drag that was still open when the screen was last left; otherwise
      // equipping could stay blocked.
      m_bReady = true;
      m_nTab = 0;
      m_nDragId = 0;
      for (int t = 0; t < 2; ++t) {
        m_nScrollRow[t] = 0;
        m_nSelected[t] = -1;
      }
      // The three slots of the first tab stand for keys 14 to 16 and the single slot of the second
      // for key 13. They are fixed here, while the keys of the grid cells change with scrolling
      // and are set in RefreshGrid.
      for (int i = 0; i < 3; ++i) CWidget(Name("skill_say_sa%d", i)).SetUserData(static_cast<uint32_t>(14 + i));
      CWidget("skill_say_ua0").SetUserData(13);
      BRELGUIX::CMultiLineEditboxWidget("skill_info_text").SetReadOnly(true);
      BRELGUIX::CEditboxWidget("skill_fury_text").SetReadOnly(true);
      BRELGUIX::CScrollbarWidget bar("skill_big_blue_scrollbar");
      bar.SetProperty("NormalThumbImage", "set:Default image:big_blue_ball_normal");
      bar.SetProperty("HoverThumbImage", "set:Default image:big_blue_ball_on");
      bar.SetProperty("PushedThumbImage", "set:Default image:big_blue_ball_on");
      bar.SetProperty("ThumbTrackAreaImage", "set:Default image:big_stick");
      // A document size of 1 marks the bar as not yet filled. UpdateScrollbar reads it back as the
      // old row count, and since 1 is below 3 the first fill does not count as growth and does not
      // move the row. It therefore has to come before SwitchTab.
      bar.SetDocumentSize(1.0f);
      bar.SetPageSize(3.0f);
      bar.SetStepSize(1.0f);
      SwitchTab(0);
      // Comes after SwitchTab, which asks for the background again; Update then decides on each
      // frame which of the two backgrounds is seen.
      for (const char* w : {"skill_gray_temp", "skill_skill_bg0", "skill_skill_bg1"}) CWidget(w).SetVisible(false);
      break;
    }
    case 2:
      if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
      SetWidgetChildrenVisible(GetName(), false);
      if (g_pGUISystem) g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 15);
      break;
    case 4:
      ReleaseIcons();
      SetWidgetChildrenVisible(GetName(), false);
      break;
    default:
      break;
  }
}

void CStageSkill::OnCameraAnimaionOver(int camera) {
  // FinishShopCameraMove decides from the camera and the present state whether this move was the
  // one that opens the screen.
  if (stage_model::FinishShopCameraMove(camera, GetState(), GUI_STAGE_SKILL)) SetState(1);
}

// Swaps the widgets of the two kinds and redraws. Selection and scroll row are kept per tab, so
// going back to a tab finds them again. Other tab numbers are refused, because m_nTab indexes
// arrays of two.
void CStageSkill::SwitchTab(int tab) {
  if (tab != 0 && tab != 1) return;
  m_nTab = tab;
  const bool special = tab == 0;
  for (const char* w : {"skill_z", "skill_x", "skill_c", "skill_label_behind02", "gui_skill_say0"})
    CWidget(w).SetVisible(special);
  CWidget("skill_label_behind01").SetVisible(!special);
  CWidget("gui_skill_say1").SetVisible(!special);
  for (int i = 0; i < 3; ++i) {
    CWidget sa(Name("skill_say_sa%d", i));
    sa.SetVisible(special);
    sa.SetEnabled(special);
    if (special) sa.SetRiseOnClick(false);
  }
  CWidget ua("skill_say_ua0");
  ua.SetVisible(!special);
  ua.SetEnabled(!special);
  m_bShowSkillBg = true;
  // m_nTab must be set by now: the scrollbar, the grid and the info text read their category, row
  // and selection through it.
  UpdateScrollbar();
  RefreshGrid();
  RefreshInfo();
}

// Fits the scrollbar to the highest used bag key and keeps the stored row of the tab inside the
// document.
void CStageSkill::UpdateScrollbar() {
  BRELGUIX::CScrollbarWidget bar("skill_big_blue_scrollbar");
  int maxKey = 100;
  if (SCharacterRecord* r = Client().Record(); r && Category() < SCharacterRecord::kContainerCount)
    for (const auto& [key, id] : r->m_aContainers[0][static_cast<size_t>(Category())])
      if (key > maxKey) maxKey = key;
  int n = maxKey - 100;
  // Gives the grid at least three rows: 11 / 4 + 1 = 3. With key 110 as the highest, n is 10 and
  // there are still three rows; key 111 gives n = 11 and 12 / 4 + 1 = 4, so a filled last cell
  // opens an empty row below it.
  if (n < 11) n = 10;
  const int rows = (n + 1) / kColumns + 1;
  const int oldRows = static_cast<int>(bar.GetDocumentSize() + 0.5f);
  bar.SetDocumentSize(static_cast<float>(rows));
  int& row = m_nScrollRow[m_nTab];
  // When the document grows, the row moves down by the same number so that the new rows come into
  // view. Going from 3 to 4 rows moves row 0 to row 1.
  if (rows > oldRows && oldRows >= 3) {
    row += rows - oldRows;
    bar.SetScrollPosition(static_cast<float>(row));
  }
  // Three rows are visible, so the last valid top row is rows - 3. As rows is at least 3, this
  // cannot turn negative.
  if (row + 3 > rows) {
    row = rows - 3;
    bar.SetScrollPosition(static_cast<float>(row));
  }
  bar.SetVisible(rows > 3);
  bar.SetEnabled(rows > 3);
}

void CStageSkill::ReleaseIcons() {
  Client().ReleaseIcons(m_vecIcons);
}

// Rewrites the keys and images of the cells and slots from the record. Icons loaded for the last
// drawing are given back first, and those loaded now are noted in m_vecIcons for the next release.
void CStageSkill::RefreshGrid() {
  ReleaseIcons();
  // Gives the image name for an action, loading its icon on the way. A missing action, record,
  // inventory entry or item, an index out of range and a failed load end in the default image, and
  // nothing is noted for release.
  auto icon = [this](uint32_t action) -> std::string {
    SCharacterRecord* r = Client().Record();
    if (!action || !r) return kDefaultImage;
    auto it = r->m_mapInventory.find(action);
    if (it == r->m_mapInventory.end()) return kDefaultImage;
    const uint32_t index = it->second.GetItemId();
    const SItemRecord* rec = Client().Item(index);
    std::string set;
    if (index == 0 || index > kMaxItemIndex || !rec || !Client().LoadIcon(index, set)) return kDefaultImage;
    // Noted once per successful load, even if the same item appears twice, so that loads and
    // releases balance.
    m_vecIcons.push_back(index);
    BREL_Print("[2DRefList Num]=%d\n", static_cast<int>(m_vecIcons.size()));
    // The image name is built from the number at the start of the record's icon text, padded to
    // five digits: "42" gives "set:00042 image:00042".
    const int number = std::atoi(rec->Icon.c_str());
    char text[64];
    std::snprintf(text, sizeof text, "set:%05d image:%05d", number, number);
    return text;
  };
  for (int n = 0; n < kCells; ++n) {
    if (!CWidget(Name("skill_select%d_label", n)).IsValid()) continue;
    // Maps a cell to its key through the top row. With top row 2, cell 6 lies in column 2 of row 2
    // + 1 = 3, so its key is 100 + 4 * 3 + 2 = 114. EquipSelected does the reverse.
    const int key = 100 + kColumns * (m_nScrollRow[m_nTab] + n / kColumns) + n % kColumns;
    CWidget(Name("skill_select%d", n)).SetUserData(static_cast<uint32_t>(key));
    CWidget(Name("skill_select%d_label", n)).SetProperty("Image", icon(ActionAt(key)).c_str());
  }
  for (int i = 0; i < 3; ++i)
    CWidget(Name("skill_say_sa%d_label", i)).SetProperty("Image", m_nTab == 0 ? icon(ActionAt(14 + i)).c_str() : kDefaultImage);
  CWidget("skill_say_ua0_label").SetProperty("Image", m_nTab == 1 ? icon(ActionAt(13)).c_str() : kDefaultImage);
}

// Checks the widget whose key equals the selected one. ShowStep calls this from Update while the
// screen is shown, so the marks follow scrolling and tab changes without a call from those
// handlers. A selection scrolled out of view stays stored but marks no cell.
void CStageSkill::RefreshSelection() {
  const int selected = m_nSelected[m_nTab];
  for (int n = 0; n < kCells; ++n) {
    BRELGUIX::CCheckboxWidget cell(Name("skill_select%d", n));
    cell.SetSelected(static_cast<int>(cell.GetUserData()) == selected);
  }
  if (m_nTab == 0) {
    for (int i = 0; i < 3; ++i) {
      BRELGUIX::CCheckboxWidget sa(Name("skill_say_sa%d", i));
      sa.SetSelected(static_cast<int>(sa.GetUserData()) == selected);
    }
  } else {
    BRELGUIX::CCheckboxWidget ua("skill_say_ua0");
    ua.SetSelected(static_cast<int>(ua.GetUserData()) == selected);
  }
  RefreshButtons();
}

void CStageSkill::RefreshButtons() {
  CWidget equip("skill_equip"), remove("skill_remove");
  if (!equip.IsValid() || !remove.IsValid()) return;
  const int selected = m_nSelected[m_nTab];
  const bool has = ActionAt(selected) != 0;
  // Key 100 divides slots from bag, so at most one of the two buttons is shown: remove for a
  // filled slot, equip for a filled bag cell, neither for an empty one.
  const bool slot = has && selected < 100;
  const bool bag = has && selected >= 100;
  remove.SetVisible(slot);
  remove.SetEnabled(slot);
  equip.SetVisible(bag);
  equip.SetEnabled(bag);
}

// Fills name, description and cost for the selected action, and asks for its preview. With nothing
// selected it shows the hint of the tab and stops the movie.
void CStageSkill::RefreshInfo() {
  CWidget name("skill_name_text"), shadow("skill_name_text_shadow"), info("skill_info_text"), fury("skill_fury_text"),
      furyIcon("skill_fury");
  const uint32_t action = ActionAt(m_nSelected[m_nTab]);
  SCharacterRecord* r = Client().Record();
  const SInventoryItem* owned = nullptr;
  if (r && action) {
    auto it = r->m_mapInventory.find(action);
    if (it != r->m_mapInventory.end()) owned = &it->second;
  }
  const uint32_t index = owned ? owned->GetItemId() : 0;
  const SItemRecord* rec = index && index <= kMaxItemIndex ? Client().Item(index) : nullptr;
  if (!action) {
    name.SetText("");
    shadow.SetText("");
    info.SetTextW(GuiServices().GetResString(m_nTab == 0 ? 1361 : 1362));
    fury.SetText("");
    furyIcon.SetVisible(false);
    StopMovie();
    return;
  }
  // The action is there but its item data cannot be found: the texts are left as they stand and no
  // preview is requested.
  if (!rec) return;
  name.SetText(rec->Name.c_str());
  shadow.SetText(rec->Name.c_str());
  info.SetText(rec->Description.c_str());
  // Shows the size of the cost without its sign: a stored -30 and a stored 30 both give 30.
  const float cost = rec->Fury < 0.0f ? -rec->Fury : rec->Fury;
  fury.SetText(BrelStringConverter::ToString(cost, 6, 0, ' ').c_str());
  furyIcon.SetVisible(true);
  m_bMovieRequest = true;
}

void CStageSkill::StopMovie() { shop::DestroyMovie(m_pMovie); }

// Starts the movie of the selected action. The very first call merely arms the preview and returns
// 0, upon which Update keeps the request and tries again on its next run.
int CStageSkill::PlayMovie() {
  if (!g_bPreviewArmed) {
    g_bPreviewArmed = true;
    return 0;
  }
  StopMovie();
  if (m_nTab != 0 && m_nTab != 1) return -1;
  const uint32_t action = ActionAt(m_nSelected[m_nTab]);
  SCharacterRecord* r = Client().Record();
  const SInventoryItem* owned = nullptr;
  if (r && action) {
    auto it = r->m_mapInventory.find(action);
    if (it != r->m_mapInventory.end()) owned = &it->second;
  }
  // Just actions whose bag is 13 or 14 have a preview here; otherwise the background takes its
  // place.
  if (!owned || (owned->GetBag() != 13 && owned->GetBag() != 14)) {
    m_bShowSkillBg = true;
    return -1;
  }
  // The background gives way when the movie has really opened. The result is 1 either way, so
  // Update drops the request and does not try to open the file again on each frame.
  if (shop::OpenActionMovie(m_pMovie, GetRootNode(), owned->GetItemId(), "skill_showarea") > 0) m_bShowSkillBg = false;
  return 1;
}

// Brings rendering in line with the state. Update passes true, so that the scene is switched on
// just while the GUI system reports the stage visible; Show passes false and skips that question.
void CStageSkill::ShowStep(bool checkSlot) {
  const int state = GetState();
  if (state == 0 || state == 2 || state == 4) {
    if (GetRootNode()) GetRootNode()->EnableRender(false);
    StopMovie();
    m_bShowSkillBg = false;
  } else if ((state == 1 || state == 3) &&
             (!checkSlot || (g_pGUISystem && g_pGUISystem->IsStageVisible(GUI_STAGE_SKILL)))) {
    if (GetRootNode()) GetRootNode()->EnableRender(true);
    RefreshSelection();
  }
}

void CStageSkill::Update() {
  if (m_bMovieRequest) {
    // Both 1 and -1 settle the request; 0 leaves it standing with the wait flag raised.
    if (PlayMovie() != 0) {
      m_bMovieRequest = false;
      if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kWaitAnimated;
    } else if (g_pGUISystem) {
      g_pGUISystem->m_nFlags |= kWaitAnimated;
    }
  }
  CWidget bg0("skill_skill_bg0"), bg1("skill_skill_bg1");
  // Set after the preview step, because PlayMovie may have changed m_bShowSkillBg during this same
  // run.
  bg0.SetVisible(m_bShowSkillBg && m_nTab == 0);
  bg1.SetVisible(m_bShowSkillBg && m_nTab == 1);
  ShowStep(true);
}

void CStageSkill::Show(bool visible, bool active) {
  CStage::Show(visible, active);
  ShowStep(false);
}

void CStageSkill::OnClose() {
  ReleaseIcons();
  StopMovie();
  if (m_pGrayFrame) {
    // The nodes are taken out of the scene before they are deleted, so that their parents keep no
    // pointer to freed memory.
    if (m_pGrayFrame->GetParent()) m_pGrayFrame->GetParent()->RemoveChild(m_pGrayFrame);
    delete m_pGrayFrame;
    m_pGrayFrame = nullptr;
  }
  if (m_pGuiChar) {
    if (m_pGuiChar->GetParent()) m_pGuiChar->GetParent()->RemoveChild(m_pGuiChar);
    delete m_pGuiChar;
    m_pGuiChar = nullptr;
  }
}

// ---- Handlers ----

bool CStageSkill::OnMouseClickDone(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) SetState(2);
  return true;
}

bool CStageSkill::OnMouseClickTab(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (!a || a->GetMouseButton() != 0) return true;
  if (a->GetWidgetName() == "skill_tap_button01") SwitchTab(0);
  else if (a->GetWidgetName() == "skill_tap_button02") SwitchTab(1);
  return true;
}

bool CStageSkill::OnMouseEnterIcon(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  m_strHover = a ? a->GetWidgetName() : std::string();
  BREL_Print("%s Enter....\n", m_strHover.c_str());
  CTipsPanel* t = Tips();
  if (!t) return true;
  // User data is the container key; -1 stands for an event without a widget name and leads to no
  // action.
  const int key = a && !m_strHover.empty() ? static_cast<int>(a->GetUserData()) : -1;
  const uint32_t action = key >= 0 ? ActionAt(key) : 0;
  const BRELGUIX::SGuiPoint p = a ? a->GetMousePosition() : BRELGUIX::SGuiPoint{};
  // Slots and bag cells differ in the last argument, 2 for keys below 100 and 1 for the rest. If
  // no item tip comes up, ShowTips without arguments is called, just as on leaving the widget.
  if (!action || !t->ShowItemTips(action, Category(), static_cast<int>(p.x), static_cast<int>(p.y), key < 100 ? 2 : 1))
    t->ShowTips();
  return true;
}

bool CStageSkill::OnMouseLeaveIcon(const BRELGUI::CEventArgs&) {
  BREL_Print("%s Leave____\n", m_strHover.c_str());
  m_strHover.clear();
  if (CTipsPanel* t = Tips()) t->ShowTips();
  return true;
}

bool CStageSkill::OnMouseMoveIcon(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  if (CTipsPanel* t = Tips(); t && a) {
    const BRELGUIX::SGuiPoint p = a->GetMousePosition();
    t->PlaceTips2Box(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return true;
}

// Works on the hovered widget, not the one in the event. Button 0 selects and previews; button 1
// on a filled place acts at once, unloading a slot or equipping from the bag.
bool CStageSkill::OnMouseClickIcon(const BRELGUI::CEventArgs& e) {
  if (CTipsPanel* t = Tips()) t->ShowTips();
  CWidget hovered(m_strHover);
  if (m_strHover.empty() || !hovered.IsValid() || (m_nTab != 0 && m_nTab != 1)) return true;
  const int key = static_cast<int>(hovered.GetUserData());
  if (Button(e) == 0) {
    m_nSelected[m_nTab] = key;
    RefreshInfo();
    if (!ActionAt(key)) {
      StopMovie();
      m_bShowSkillBg = true;
    } else {
      m_bMovieRequest = true;
      m_bShowSkillBg = false;
    }
  } else if (Button(e) == 1 && ActionAt(key)) {
    // Must be stored first, since RemoveSelected and EquipSelected take their key from the
    // selection.
    m_nSelected[m_nTab] = key;
    if (key < 100) RemoveSelected();
    else EquipSelected();
  }
  return true;
}

bool CStageSkill::OnMouseClickEquip(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) EquipSelected();
  return true;
}

bool CStageSkill::OnMouseClickRemove(const BRELGUI::CEventArgs& e) {
  if (Button(e) == 0) RemoveSelected();
  return true;
}

bool CStageSkill::OnBigBlueScrollbarPosChanged(const BRELGUI::CEventArgs&) {
  BRELGUIX::CScrollbarWidget bar("skill_big_blue_scrollbar");
  // Rounds to the nearest whole row, so 1.6 becomes 2.
  const int row = static_cast<int>(bar.GetScrollPosition() + 0.5f);
  if (row != m_nScrollRow[m_nTab]) {
    m_nScrollRow[m_nTab] = row;
    RefreshGrid();
    RefreshInfo();
    // Snaps the thumb to the whole row. Should this raise the event again, the row already matches
    // and the handler ends there.
    bar.SetScrollPosition(static_cast<float>(row));
  }
  return true;
}

// ---- Actions ----

int CStageSkill::FirstFreeSlot() const {
  if (m_nTab == 1) return 13;
  if (m_nTab != 0) return 20;
  for (int p = 14; p <= 16; ++p)
    if (!ActionAt(p)) return p;
  return 14;
}

void CStageSkill::EquipSelected() {
  const int target = FirstFreeSlot();
  const int selected = m_nSelected[m_nTab];
  if (target >= 100 || selected < 100 || !m_bReady) return;
  // Finds the cell that shows the selection. With top row 2, key 114 gives 114 - 8 - 100 = 6 and
  // is sent; key 105 gives -3, lies above the visible rows and is not.
  const int cell = selected - kColumns * m_nScrollRow[m_nTab] - 100;
  if (cell < 0 || cell >= kCells || !CWidget(Name("skill_select%d", cell)).IsValid()) return;
  if (const uint32_t action = ActionAt(selected)) {
    // Blocks further equips and new drags until a result handler raises the flag again.
    m_bReady = false;
    Client().SendEquip(static_cast<int16_t>(target), action);
  }
}

void CStageSkill::RemoveSelected() {
  const int selected = m_nSelected[m_nTab];
  if (selected >= 100 || !ActionAt(selected)) return;
  SCharacterRecord* r = Client().Record();
  int k = 100;
  while (r && r->m_aContainers[0][static_cast<size_t>(Category())].count(k) && k < 0x7FFF) ++k;
  Client().SendUnload(static_cast<int16_t>(selected), static_cast<int16_t>(k));
}

// ---- Drag and drop ----

int CStageSkill::OnMouseDragStart(const BREL_UEvent& e) {
  if (e.code != 0 || !m_bReady || m_strHover.empty() || (m_nTab != 0 && m_nTab != 1)) return 1;
  const uint32_t action = ActionAt(static_cast<int>(CWidget(m_strHover).GetUserData()));
  if (!action) return 1;
  m_nDragId = action;
  // The picture lies on the label widget, which has the name of the hovered one plus "_label".
  m_dragIcon.Show(CWidget(m_strHover + "_label").GetProperty("Image").c_str(), 0.5f);
  BREL_Print("Drag Start Success.\n");
  return 1;
}

int CStageSkill::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code == 0 && m_nDragId) m_dragIcon.Follow(e);
  return 1;
}

// Picks the request from where the action lies (p) and where it is dropped (t). From bag key 107
// to slot 14 it equips; between bag cells, or between slots 14 to 16, it moves. Dropping it on its
// own place sends nothing.
int CStageSkill::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code != 0 || !m_nDragId) return 1;
  m_dragIcon.Hide();
  if (m_nTab != 0 && m_nTab != 1) return 1;
  SCharacterRecord* r = Client().Record();
  // With no record the iterator is merely default-constructed; decltype does not evaluate its
  // operand, and the next line tests r before comparing.
  auto it = r ? r->m_mapInventory.find(m_nDragId) : decltype(r->m_mapInventory.end()){};
  const int p = r && it != r->m_mapInventory.end() ? static_cast<int16_t>(it->second.GetPosition()) : -1;
  bool sent = false;
  CWidget hovered(m_strHover);
  if (!m_strHover.empty() && hovered.IsValid()) {
    const int t = static_cast<int>(hovered.GetUserData());
    if (t != p) {
      if (p < 100) {
        if (t >= 14 && t <= 16) {
          Client().SendMove(m_nDragId, static_cast<int16_t>(t));
          sent = true;
        } else if (t >= 100) {
          // Dropping a slot's action on a filled bag cell equips the cell's action into that slot;
          // on an empty cell it unloads to that key. From slot 15 to an empty 104 this is
          // SendUnload(15, 104).
          if (const uint32_t other = ActionAt(t)) Client().SendEquip(static_cast<int16_t>(p), other);
          else Client().SendUnload(static_cast<int16_t>(p), static_cast<int16_t>(t));
          sent = true;
        }
      } else if (t >= 13 && t <= 16) {
        Client().SendEquip(static_cast<int16_t>(t), m_nDragId);
        sent = true;
      } else if (t >= 100) {
        Client().SendMove(m_nDragId, static_cast<int16_t>(t));
        sent = true;
      }
      // The selection follows the drop at once, before the result is known.
      if (sent) m_nSelected[m_nTab] = t;
    }
    if (!sent) {
      m_nDragId = 0;
      return 1;
    }
  }
  m_nDragId = 0;
  BREL_Print("Drag End Success.\n");
  return 1;
}

// ---- Results ----

void CStageSkill::OnGameEquipOK(int32_t, int32_t, uint32_t) {
  m_bReady = true;
  UpdateScrollbar();
  RefreshGrid();
  RefreshInfo();
  m_bMovieRequest = true;
  BREL_Print("OnGameEquipOK.\n");
}

// A refused equip changes nothing on the screen; it just allows the next request.
void CStageSkill::OnGameEquipError(int32_t, int32_t, uint32_t) {
  m_bReady = true;
  BREL_Print("OnGameEquipError.\n");
}

void CStageSkill::OnGameUnloadOK(int32_t, int32_t, int32_t oldPosition, uint32_t) {
  m_bReady = true;
  UpdateScrollbar();
  RefreshGrid();
  // Set before RefreshInfo, which describes whatever lies at the selected key now.
  m_nSelected[m_nTab] = static_cast<int16_t>(oldPosition);
  RefreshInfo();
  m_bMovieRequest = true;
}

void CStageSkill::OnGameUnloadError(int32_t, int32_t) {
  m_bReady = true;
  BREL_Print("OnGameUnloadError.\n");
}

void CStageSkill::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t positionB, uint32_t) {
  m_bReady = true;
  UpdateScrollbar();
  RefreshGrid();
  PlayMovie();
  // The selection goes to positionB, so that the text and the preview requested below are taken
  // from there.
  m_nSelected[m_nTab] = static_cast<int16_t>(positionB);
  RefreshInfo();
  m_bMovieRequest = true;
  BREL_Print("OnGameMoveItemOK.\n");
}

void CStageSkill::OnGameMoveItemError(int32_t, int32_t, uint32_t) {
  m_bReady = true;
  BREL_Print("OnGameMoveItemError.\n");
}

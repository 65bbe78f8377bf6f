/*
 * Runs the screen where a character previews actions and buys them. Shop records fill two goods
 * lists, one per tab; the learned ids and the character's level then decide which goods are
 * marked, locked or buyable. A slot's label carries its item id as user data, so a click becomes a
 * selection, a filled info panel and a movie request that Update carries out on a later pass.
 * Buying goes from the question box to a request to the server, and the pending flag blocks a
 * second one until the OK or error reply arrives.
 */
#include "gui/shop/StageActionCoach.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/Brel2DRect.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "net/client/GameClient.h"

using namespace shop;

namespace {

// The first preview after start only shows the waiting box for a frame.
bool g_bFirstMovie = true;

}  // namespace

// A null client selects the program's own one. The client is borrowed: the destructor does not
// free it.
CStageActionCoach::CStageActionCoach(IShopClient* client)
    : CShopStage<CStageActionCoach>("actioncoach"), m_pClient(client ? client : &ProgramShopClient()) {
  Bind("OnClothIconSlotsButtonDown", &CStageActionCoach::OnSlotDown);
  Bind("OnClothIconSlotsButtonUp", &CStageActionCoach::OnSlotUp);
  Bind("OnMouseEnterClothIconSlot", &CStageActionCoach::OnSlotEnter);
  Bind("OnMouseMoveClothIconSlot", &CStageActionCoach::OnSlotMove);
  Bind("OnMouseLeaveClothIconSlot", &CStageActionCoach::OnSlotLeave);
  Bind("OnTabChanged", &CStageActionCoach::OnTabChanged);
  Bind("MBU_Done", &CStageActionCoach::OnDone);
  Bind("MBU_Learn", &CStageActionCoach::OnLearn);
  Bind("MSG_Learn", &CStageActionCoach::OnLearnYes);
  Bind("MSG_No", &CStageActionCoach::OnLearnNo);
  Bind("OnScrollPosChanged", &CStageActionCoach::OnScroll);
}

// Also covers a screen destroyed without OnClose. After OnClose these pointers are already null,
// so nothing is freed twice.
CStageActionCoach::~CStageActionCoach() {
  DestroyMovie(m_pMovie);
  DestroyFrame();
  delete m_pCharacter;
}

// ---- Goods and prices ----

void CStageActionCoach::OnShopInfo(const SShopRecord& shop) {
  // The low half of the shop id is the shop kind, which Learn sends back with the purchase.
  m_nShopKind = shop.shopId & 0xFFFF;
  BREL_Print("In Shop No %d.\n", static_cast<int>(m_nShopKind));
  // A later record replaces the lists.
  m_lists[0].clear();
  m_lists[1].clear();
  // Positions are counted per tab and advance just for accepted goods, so skipped entries leave no
  // gaps in the grid. If entries of type 14, 13 and 14 arrive, tab 0 gets positions 0 and 1, and
  // tab 1 gets position 0.
  uint32_t counter[2] = {};
  for (const auto& [id, entry] : shop.entries) {
    const SItemRecord* item = Item(entry.key);
    if (!item || (item->Type != 13 && item->Type != 14)) continue;
    const int tab = item->Type == 14 ? 0 : 1;
    m_lists[tab].push_back(SActionGoods{counter[tab]++, entry.key, item->BuyLevel, false, entry.a});
  }
  MarkLearnedActions();
}

// Searches the open tab alone. An id from the other tab gives null, even if that tab sells it.
const SActionGoods* CStageActionCoach::Goods(uint32_t itemId) const {
  for (const SActionGoods& g : m_lists[m_nTab])
    if (g.itemId == itemId) return &g;
  return nullptr;
}

// Returns the currency kind and fills text with the price options after the shop's percentage. At
// 80 percent "100/7;300/30" becomes "80/7;240/30": the amounts after the slash stay as they are.
// An item not found in the open tab keeps its table price.
int CStageActionCoach::GetPriceText(uint32_t itemId, std::string& text) const {
  const SCharacterRecord* r = Character();
  const SItemPrice* p = FirstBuyPrice(Item(itemId), r ? CharacterFields::Vip(*r) : 0);
  text.clear();
  if (!p) return 2;  // unpriced: coins and no text
  text = p->PRICE;
  if (const SActionGoods* g = Goods(itemId)) {
    std::string out;
    for (const SPriceText& o : PriceOptions(text)) {
      if (!out.empty()) out += ";";
      out += std::to_string(static_cast<int32_t>(std::strtoll(o.price.c_str(), nullptr, 10) * g->percent / 100)) + "/" + o.amount;
    }
    text = out;
  }
  return p->PAYMENT;
}

// Rebuilds the marks from nothing, so it has to run after a change to the goods or to the learned
// ids. Learned ids that a tab does not sell are skipped.
void CStageActionCoach::MarkLearnedActions() {
  for (int t = 0; t < 2; ++t) {
    for (SActionGoods& g : m_lists[t]) g.learned = false;
    for (uint32_t id : m_learned[t]) {
      auto it = std::find_if(m_lists[t].begin(), m_lists[t].end(), [&](const SActionGoods& g) { return g.itemId == id; });
      if (it != m_lists[t].end()) it->learned = true;
    }
  }
}

// ---- Painting ----

void CStageActionCoach::UpdateScrollBar() {
  uint32_t h = 0;
  for (const SActionGoods& g : m_lists[m_nTab]) h = std::max(h, g.position);
  // A short or empty list counts as highest position 8, which gives 9 / 4 = 2 rows and size 3, so
  // the bar stays hidden. Position 11 gives 3 rows and size 4, and the bar appears.
  h = std::max<uint32_t>(h, 8);
  const uint32_t rows = (h + 1) / 4;
  BRELGUIX::CScrollbarWidget bar{std::string("actioncoach_big_blue_scrollbar")};
  const float size = 1.0f * static_cast<float>(rows) + 1.0f;
  bar.SetDocumentSize(size);
  bar.SetVisible(size > 3);
}

void CStageActionCoach::ResetSlotLabels() {
  for (int i = 0; i < kSlots; ++i) {
    SetImage(Numbered("actioncoach_select_label%d", i), kNoImage);
    // The all-ones value marks an empty slot. Read back as a signed id it is -1, the value that
    // ShowActionInfo takes as no selection.
    SetUserData(Numbered("actioncoach_select_label%d", i), 0xFFFFFFFFu);
    SetImage(Numbered("actioncoach_learned_label%d", i), kNoImage);
  }
}

void CStageActionCoach::ReselectSlot() {
  // The selected position counts from the top of the list, not of the visible grid. Once the
  // selection is scrolled out of view, the result is negative or at least kSlots, and no box is
  // checked.
  const int slot = m_nSelectedPos - static_cast<int>(kColumns * m_nRow);
  for (int i = 0; i < kSlots; ++i) BRELGUIX::CCheckboxWidget{Numbered("actioncoach_select%d", i)}.SetSelected(i == slot);
}

// Fills the visible slots from the row offset. Slots without goods are skipped, not cleared, so
// callers run ResetSlotLabels first; otherwise they would keep the icon and item id of the earlier
// row or tab.
void CStageActionCoach::RefreshSlots() {
  ReleaseIcons(m_icons);
  for (int i = 0; i < kSlots; ++i) {
    const uint32_t position = static_cast<uint32_t>(i) + kColumns * m_nRow;
    ShowWidget(Numbered("actioncoach_select_lock%d", i), false);
    auto it = std::find_if(m_lists[m_nTab].begin(), m_lists[m_nTab].end(),
                           [&](const SActionGoods& g) { return g.position == position; });
    if (it == m_lists[m_nTab].end() || it->itemId == 0) continue;
    std::string icon;
    // Just successful loads are recorded, so that ReleaseIcons gives back exactly one load for
    // each entry.
    if (LoadIcon(it->itemId, icon)) m_icons.push_back(it->itemId);
    else icon = kNoImage;
    SetImage(Numbered("actioncoach_select_label%d", i), icon);
    SetUserData(Numbered("actioncoach_select_label%d", i), it->itemId);
    if (it->learned) {
      SetImage(Numbered("actioncoach_learned_label%d", i), "set:actioncoach_02 image:gray");
    } else {
      SetImage(Numbered("actioncoach_learned_label%d", i), kNoImage);
      // The lock is for actions not yet learned. With level 10, an action that requires 12 is
      // locked and one that requires 10 is not.
      if (it->requiredLevel > static_cast<int32_t>(m_nLevel)) ShowWidget(Numbered("actioncoach_select_lock%d", i), true);
    }
  }
}

void CStageActionCoach::ShowCurrencyIcon(int32_t itemId) {
  if (itemId == -1) {
    for (const char* w : {"actioncoach_part", "actioncoach_star", "actioncoach_coin"}) ShowWidget(w, false);
    return;
  }
  std::string text;
  const int kind = GetPriceText(static_cast<uint32_t>(itemId), text);
  // An unknown currency kind leaves the three icons as they were.
  if (kind < 0 || kind > 2) return;
  ShowWidget("actioncoach_part", kind == 0);
  ShowWidget("actioncoach_star", kind == 1);
  ShowWidget("actioncoach_coin", kind == 2);
}

// Shows one action's details, or for -1 clears the panel, puts the tab's general text in place and
// stops the movie.
void CStageActionCoach::ShowActionInfo(int32_t itemId) {
  if (itemId == -1) {
    ShowWidget("actioncoach_learn", false);
    EnableWidget("actioncoach_learn", false);
    for (const char* w : {"actioncoach_name_text_shadow", "actioncoach_name_text", "actioncoach_star_text", "actioncoach_fury_text"})
      SetText(w, "");
    ShowWidget("actioncoach_fury", false);
    ShowWidget("actioncoach_skill_bg0", m_nTab == 0);
    ShowWidget("actioncoach_skill_bg1", m_nTab != 0);
    SetTextW("actioncoach_info_text", Text(m_nTab == 0 ? 1359 : 1360));
    ShowCurrencyIcon(-1);
    DestroyMovie(m_pMovie);
    return;
  }
  const SActionGoods* g = Goods(static_cast<uint32_t>(itemId));
  // Goods from the open tab alone can pass this test, so an item that is not for sale here never
  // enables the learn button.
  const bool levelOk = g && g->requiredLevel <= static_cast<int32_t>(m_nLevel);
  std::string text;
  // The price shown is the one charged, star points included.
  GetPriceText(static_cast<uint32_t>(itemId), text);
  // Shows the first option's price: "80/7;240/30" displays 80.
  if (!text.empty()) SetText("actioncoach_star_text", text.substr(0, text.find('/')));
  const SItemRecord* item = Item(static_cast<uint32_t>(itemId));
  SetText("actioncoach_name_text_shadow", item ? item->Name.c_str() : "");
  SetText("actioncoach_name_text", item ? item->Name.c_str() : "");
  SetText("actioncoach_info_text", item ? item->Description.c_str() : "");
  char fury[32];
  // The sign is dropped, so a stored value of -30 is shown as 30.
  std::snprintf(fury, sizeof fury, "%.0f", item ? std::fabs(static_cast<double>(item->Fury)) : 0.0);
  SetText("actioncoach_fury_text", fury);
  const bool learnable = g && !g->learned && levelOk;
  EnableWidget("actioncoach_learn", learnable);
  ShowWidget("actioncoach_learn", learnable);
  ShowWidget("actioncoach_fury", true);
  ShowWidget("actioncoach_skill_bg0", false);
  ShowWidget("actioncoach_skill_bg1", false);
  // This is just a request. Update opens the movie, and may need more than one pass to do so.
  m_bMovieWanted = true;
  ShowCurrencyIcon(itemId);
}

// Clears the selection and returns to the first row before redrawing. It leaves the info panel's
// general text alone, so OnTabChanged follows it with ShowActionInfo(-1).
void CStageActionCoach::SelectTab(int tab) {
  m_nTab = tab == 0 ? 0 : 1;
  // The row is reset before the bar is moved, so a scroll event raised by the bar finds the row
  // unchanged and Scroll returns early.
  m_nRow = 0;
  m_nSelected = -1;
  ShowWidget("actioncoach_say0", tab == 0);
  ShowWidget("actioncoach_say1", tab != 0);
  BRELGUIX::CScrollbarWidget{std::string("actioncoach_big_blue_scrollbar")}.SetScrollPosition(0);
  EnableWidget("actioncoach_learn", false);
  for (const char* w : {"actioncoach_name_text_shadow", "actioncoach_name_text", "actioncoach_star_text", "actioncoach_fury_text"})
    SetText(w, "");
  ResetSlotLabels();
  for (int i = 0; i < kSlots; ++i) BRELGUIX::CCheckboxWidget{Numbered("actioncoach_select%d", i)}.SetSelected(false);
  UpdateScrollBar();
  RefreshSlots();
}

void CStageActionCoach::SelectSlot(int slot) {
  for (int i = 0; i < kSlots; ++i) BRELGUIX::CCheckboxWidget{Numbered("actioncoach_select%d", i)}.SetSelected(i == slot);
  m_nSelectedPos = slot + static_cast<int>(kColumns * m_nRow);
  // An empty slot yields -1 here, so clicking it clears the info panel.
  m_nSelected = static_cast<int32_t>(UserData(Numbered("actioncoach_select_label%d", slot)));
  ShowActionInfo(m_nSelected);
}

void CStageActionCoach::Scroll(float position) {
  // Rounds to the nearest row: 1.4 becomes 1 and 1.5 becomes 2. The bar then snaps to that whole
  // row even when the row has not changed.
  const uint32_t row = static_cast<uint32_t>(position + 0.5f);
  BRELGUIX::CScrollbarWidget bar{std::string("actioncoach_big_blue_scrollbar")};
  bar.SetScrollPosition(static_cast<float>(row));
  // Small drags within one row stop here, without releasing and loading the icons again.
  if (row == m_nRow) return;
  m_nRow = row;
  ResetSlotLabels();
  RefreshSlots();
  ReselectSlot();
}

// ---- States ----

void CStageActionCoach::BuildModel() { m_pCharacter = BuildCurrentCharacter(*this, m_pCharacter); }

// Puts the screen in its opening condition. The learned ids and the level must be set before the
// final SelectTab, which draws marks and locks from them.
void CStageActionCoach::ResetCoach() {
  m_nSelected = -1;
  // The check boxes carry their slot index, which the slot events read back, while the labels
  // carry the item id.
  for (int i = 0; i < kSlots; ++i) SetUserData(Numbered("actioncoach_select%d", i), static_cast<uint32_t>(i));
  ReleaseIcons(m_icons);
  m_nTab = 0;
  ShowWidget("actioncoach_label_behind01", false);
  ShowWidget("actioncoach_label_behind02", true);
  EnableWidget("actioncoach_message_text", false);
  PrepareScrollBar("actioncoach_big_blue_scrollbar", 3, 1);
  ShowWidget("actioncoach_say0", true);
  ShowWidget("actioncoach_say1", false);
  BRELGUIX::CMultiLineEditboxWidget{std::string("actioncoach_info_text")}.SetReadOnly(true);
  BRELGUIX::CMultiLineEditboxWidget{std::string("actioncoach_message_text")}.SetReadOnly(true);
  SetUserData("actioncoach_tap_button01", 0);
  SetUserData("actioncoach_tap_button02", 1);
  SetTextW("actioncoach_info_text", Text(1359));
  m_learned[0].clear();
  m_learned[1].clear();
  // This level stays in force when there is no current character or no game client to work it out
  // from the experience.
  m_nLevel = 50;
  if (const SCharacterRecord* r = Character()) {
    for (const auto& [serial, item] : r->m_mapInventory) {
      // The whole inventory goes into both lists without sorting by type, since MarkLearnedActions
      // matches just the ids that a tab sells.
      m_learned[0].push_back(item.GetItemId());
      m_learned[1].push_back(item.GetItemId());
    }
    if (g_pGameClient) m_nLevel = g_pGameClient->GetLevelByExp(CharacterFields::Experience(*r)) & 0xFFFF;
  }
  ShowWidget("actioncoach_gray_temp", false);
  MarkLearnedActions();
  ShowActionInfo(-1);
  UpdateScrollBar();
  if (const SAccountData* a = Account(); a && a->GetCurCharacter() && a->m_Record.GetCharacterId(a->m_iCurCharacter) != -1)
    BuildModel();
  CloseLearnBox();
  SelectTab(0);
}

void CStageActionCoach::Init() {
  CStage::Init();
  SetWidgetChildrenVisible("gui_actioncoach", false);
  if (BRELGUIX::IsExistentWidget("actioncoach_gray_temp") && GetRootNode()) {
    // Frees the frame of an earlier Init, so that a repeated call does not leave two in the scene.
    DestroyFrame();
    // The widget's rectangle in screen pixels; the 2D root's y axis points up.
    const BRELGUIX::CWidget area("actioncoach_gray_temp");
    const BRELGUIX::SGuiPoint at = area.GetPosition(), size = area.GetSize();
    const float W = static_cast<float>(GuiServices().GetScreenWidth());
    const float H = static_cast<float>(GuiServices().GetScreenHeight());
    m_pFrame = new Brel2DRect("actioncoach_frame");
    m_pFrame->SetTexture("gui_kuang_temp.png");
    // Position and size are fractions of the screen. At 1024 x 768, a widget at (0.5, 0.25) sized
    // (0.25, 0.5) gives left 512, top -192, right 773 with the 5 extra pixels, and bottom -576.
    m_pFrame->SetXY(W * at.x, -(H * at.y), W * at.x + W * size.x + 5.0f, -(H * at.y) - H * size.y);
    m_pFrame->SetUV(0.69921875f, 0.81640625f, 0.71875f, 0.8359375f);
    m_pFrame->SetRenderLayer(50);
    m_pFrame->Dependent(false);  // the screen frees it, not the 2D root
    GetRootNode()->AddChild(m_pFrame);
  }
  m_bMovieWanted = false;
}

void CStageActionCoach::DestroyFrame() {
  if (!m_pFrame) return;
  // Detached before deletion, so the parent keeps no pointer to freed memory. The null afterwards
  // makes repeated calls harmless.
  if (m_pFrame->GetParent()) m_pFrame->GetParent()->RemoveChild(m_pFrame);
  delete m_pFrame;
  m_pFrame = nullptr;
}

void CStageActionCoach::SetState(int state) {
  CStage::SetState(state);
  switch (state) {
    case 0:
      BuildModel();
      SetWidgetChildrenVisible("gui_actioncoach", false);
      break;
    case 2:
    case 3:
      // The records are taken before ResetCoach, which marks and draws the lists. With several
      // records of kind 6, the one with the highest shop id remains, since each replaces the
      // lists.
      TakeShopRecords(*m_pClient, {6}, [this](const SShopRecord& r) { OnShopInfo(r); });
      SetWidgetChildrenVisible("gui_actioncoach", true);
      ResetCoach();
      break;
    case 4:
      ReleaseIcons(m_icons);
      SetWidgetChildrenVisible("gui_actioncoach", false);
      if (g_pGUISystem) g_pGUISystem->SetStageFlag(GUI_STAGE_ACTIONCOACH, false);
      break;
    default:
      break;
  }
}

void CStageActionCoach::OnCameraAnimaionOver(int camera) {
  // Just the arriving state is passed on. A screen being left has already cleared its own stage
  // flag in OnDone.
  if (GetState() == 0) FinishCameraMove(*this, GUI_STAGE_ACTIONCOACH, camera);
}

void CStageActionCoach::ResetFirstMovie() { g_bFirstMovie = true; }

// Returns 0 to be called again on the next Update, 1 when the movie plays and -1 when there is
// none to show. The first-preview flag is shared by the whole program, not kept per screen.
int CStageActionCoach::PlayActionMovie() {
  // The first preview after start waits a frame behind the waiting box.
  if (g_bFirstMovie) {
    g_bFirstMovie = false;
    return 0;
  }
  DestroyMovie(m_pMovie);
  // Covers both no selection (-1) and item id 0. The older movie is already gone by this point.
  if (m_nSelected <= 0) return -1;
  return OpenActionMovie(m_pMovie, GetRootNode(), static_cast<uint32_t>(m_nSelected), "actioncoach_showarea");
}

// Matches rendering to the state: 0, 1 and 4 stop it and drop the movie, 2 and 3 allow it. With
// checkSlot set, it is turned on just while the GUI system reports this stage as visible.
void CStageActionCoach::ShowStep(bool checkSlot) {
  const int state = GetState();
  if (state == 0 || state == 1 || state == 4) {
    if (GetRootNode()) GetRootNode()->EnableRender(false);
    DestroyMovie(m_pMovie);
  } else if ((state == 2 || state == 3) &&
             (!checkSlot || (g_pGUISystem && g_pGUISystem->IsStageVisible(GUI_STAGE_ACTIONCOACH)))) {
    if (GetRootNode()) GetRootNode()->EnableRender(true);
  }
}

void CStageActionCoach::Show(bool visible, bool active) {
  CStage::Show(visible, active);
  ShowStep(false);
}

// On the first preview, one pass gets 0 and raises the wait bit, and the next gets 1 or -1, which
// ends the request and clears the bit. A failed movie ends it too, so the wait box cannot stay up
// for it.
void CStageActionCoach::Update() {
  if (m_bMovieWanted) {
    if (PlayActionMovie() != 0) {
      m_bMovieWanted = false;
      if (g_pGUISystem) g_pGUISystem->m_nFlags &= ~kGuiWait;
    } else if (g_pGUISystem) {
      g_pGUISystem->m_nFlags |= kGuiWait;
    }
  }
  ShowStep(true);
}

void CStageActionCoach::OnClose() {
  ReleaseIcons(m_icons);
  DestroyMovie(m_pMovie);
  DestroyFrame();
  // The figure leaves the scene before it is deleted, so its parent does not keep a dangling
  // child.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  m_pCharacter = nullptr;
}

int CStageActionCoach::OnKeyboardKeyUp(const BREL_UEvent& e) {
  // Ignored while a purchase is in flight, so the options cannot be opened from here before the
  // reply. An open question box is closed first.
  if (GetState() == 2 && e.code == 1 && !m_bPending && g_pGUISystem) {
    if (m_bBox) CloseLearnBox();
    g_pGUISystem->OpenOptionStage();
  }
  return 1;
}

// ---- Learning ----

void CStageActionCoach::OpenLearnBox() {
  ShowWidget("gui_actioncoach_msg", true);
  m_bBox = true;
}

void CStageActionCoach::CloseLearnBox() {
  ShowWidget("gui_actioncoach_msg", false);
  m_bBox = false;
}

// Words the question from the first price option and its currency, then opens the box. Nothing is
// sent until Learn runs.
void CStageActionCoach::AskLearn() {
  if (m_bPending) return;
  std::string text;
  const int kind = GetPriceText(static_cast<uint32_t>(m_nSelected), text);
  if (!text.empty()) {
    const int64_t amount = std::atoi(text.substr(0, text.find('/')).c_str());
    const int id = kind == 0 ? 1311 : kind == 1 ? 1310 : kind == 2 ? 1312 : 0;
    SetTextW("actioncoach_message_text", id ? TextWithNumber(id, amount) : std::u16string());
    // The price the question names, for the log beside the server's charge.
    BREL_Print("Learn asked: ItemID:%d; price %lld (currency %d)\n", static_cast<int>(m_nSelected),
               static_cast<long long>(amount), kind);
  }
  OpenLearnBox();
}

void CStageActionCoach::Learn() {
  if (m_nSelected != -1 && !m_bPending) {
    if (g_pGUISystem) g_pGUISystem->m_nShopKind = static_cast<int>(m_nShopKind);
    const SItemRecord* item = Item(static_cast<uint32_t>(m_nSelected));
    // The bag is chosen by the item's type, and its first free key is where the server is asked to
    // put the action.
    const int key = FirstFreeKey(Bag(Character(), item ? item->Type : -1));
    std::string text;
    const int kind = GetPriceText(static_cast<uint32_t>(m_nSelected), text);
    m_pClient->SendBuyItem(static_cast<uint16_t>(m_nShopKind), static_cast<uint32_t>(m_nSelected), static_cast<uint16_t>(key),
                           static_cast<uint8_t>(kind), 0);
    // The item and tab are remembered apart from the selection, because the player can change tab
    // or slot before the reply comes.
    m_nPendingItem = m_nSelected;
    m_nPendingTab = m_nTab;
    m_bPending = true;
  }
  CloseLearnBox();
}

void CStageActionCoach::RequestBalance() {
  if (const SCharacterRecord* r = Character()) m_pClient->SendRequestBalance(static_cast<uint32_t>(r->GetCharacterId()));
}

void CStageActionCoach::OnBuyItemOK(int32_t, uint32_t currency, uint32_t, int32_t, uint32_t balance,
                                    const ItemBlockBytes*, const int32_t*, size_t) {
  StoreBalance(static_cast<int>(currency), static_cast<int32_t>(balance));
  // Must come before MarkLearnedActions, which works from this list. The tab is the one open at
  // the time of purchase, not the one open now.
  m_learned[m_nPendingTab].push_back(static_cast<uint32_t>(m_nPendingItem));
  MarkLearnedActions();
  UpdateScrollBar();
  ResetSlotLabels();
  RefreshSlots();
  // Refreshes the panel for the current selection: if that is the action just bought, its learn
  // button disappears.
  ShowActionInfo(m_nSelected);
  m_bPending = false;
  ShowGuiMessage(Text(1308));
  RequestBalance();
}

void CStageActionCoach::OnBuyItemError(int32_t, uint32_t itemId, uint32_t error) {
  m_bPending = false;
  std::string text;
  const int kind = GetPriceText(itemId, text);
  int id = 0;
  // Error 1 has one text per currency, for example 1313 for kind 0. Other codes up to 16 are
  // offsets from 1316, so 5 shows text 1321 and 20 shows 1316.
  if (error == 1) id = kind == 0 ? 1313 : kind == 1 ? 1309 : kind == 2 ? 1314 : 0;
  else id = 1316 + static_cast<int>(error <= 16 ? error : 0);  // codes past the table name the first text
  if (id) ShowGuiMessage(Text(id));
  RequestBalance();
}

// ---- Layout events ----

bool CStageActionCoach::OnSlotDown(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const int slot = static_cast<int>(UserDataOf(e));
  // Pressing just marks the slot and stores the selection. The info panel and movie wait for the
  // release, whose slot then counts if it differs.
  for (int i = 0; i < kSlots; ++i) BRELGUIX::CCheckboxWidget{Numbered("actioncoach_select%d", i)}.SetSelected(i == slot);
  m_nSelectedPos = slot + static_cast<int>(kColumns * m_nRow);
  m_nSelected = static_cast<int32_t>(UserData(Numbered("actioncoach_select_label%d", slot)));
  return true;
}
bool CStageActionCoach::OnSlotUp(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) SelectSlot(static_cast<int>(UserDataOf(e)));
  return true;
}
bool CStageActionCoach::OnSlotEnter(const BRELGUI::CEventArgs& e) {
  MouseOf(e, m_fMouseX, m_fMouseY);
  const int slot = static_cast<int>(UserDataOf(e));
  // The slot number comes from widget user data, so it is checked before it is used to build a
  // label name.
  if (slot < 0 || slot >= kSlots) return true;
  const uint32_t item = UserData(Numbered("actioncoach_select_label%d", slot));
  if (item == 0xFFFFFFFFu) return true;
  return ShowCatalogueTips(item, e, 0);
}
bool CStageActionCoach::OnSlotMove(const BRELGUI::CEventArgs& e) {
  MouseOf(e, m_fMouseX, m_fMouseY);
  PlaceItemTips(e);
  return true;
}
bool CStageActionCoach::OnSlotLeave(const BRELGUI::CEventArgs&) {
  HideItemTips();
  return true;
}
bool CStageActionCoach::OnTabChanged(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const int tab = static_cast<int>(UserDataOf(e));
  SelectTab(tab);
  // Runs after SelectTab because the general text and background it shows depend on the new tab.
  ShowActionInfo(-1);
  if (tab == 0 || tab == 1) {
    ShowWidget("actioncoach_label_behind01", tab == 1);
    ShowWidget("actioncoach_label_behind02", tab == 0);
  }
  return true;
}
bool CStageActionCoach::OnDone(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  ReleaseIcons(m_icons);
  SetWidgetChildrenVisible("gui_actioncoach", false);
  // State 1 marks the screen as left behind, so the next ShowStep stops rendering and destroys the
  // movie while the room list opens.
  SetState(1);
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 12);
    g_pGUISystem->SetStageFlag(GUI_STAGE_ACTIONCOACH, false);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  return true;
}
bool CStageActionCoach::OnLearn(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) AskLearn();
  return true;
}
bool CStageActionCoach::OnLearnYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) Learn();
  return true;
}
bool CStageActionCoach::OnLearnNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) CloseLearnBox();
  return true;
}
bool CStageActionCoach::OnScroll(const BRELGUI::CEventArgs&) {
  Scroll(BRELGUIX::CScrollbarWidget(std::string("actioncoach_big_blue_scrollbar")).GetScrollPosition());
  return true;
}

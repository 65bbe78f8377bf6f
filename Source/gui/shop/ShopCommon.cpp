/*
 * Gathers the helpers that shop-like screens share, with little state of its own. Requests pass
 * through one client object that marks a pending bit before it sends, so that screens can see what
 * is still open. Other helpers read the current character and account, take price texts apart,
 * build messages and wrap widgets and events, mostly giving empty or zero results when a global
 * object is absent. Icons, movies and figures come with duties for the caller: loaded icons must
 * be unloaded, and a returned figure replaces the caller's old pointer.
 */
#include "gui/shop/ShopCommon.h"
#include "gui/TipsPanel.h"
#include "gui/GlobalGUI.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/Stage.h"
#include "gui/community/StageMailbox.h"
#include "gui/StageModel.h"
#include "gui/GuiServices.h"
#include "net/client/GameClient.h"

namespace {

// Forwards requests to the game client. The item requests first raise their bit in
// m_nPendingRequests; the name and balance queries are sent without one. Without a game client
// nothing is marked or sent.
class CProgramShopClient : public IShopClient {
 public:
  void SendBuyItem(uint16_t shop, uint32_t itemId, uint16_t bagKey, uint8_t currency, uint16_t amount) override {
    if (Mark(shop::kPendingBuy)) g_pGameClient->SendBuyItem(shop, itemId, bagKey, currency, amount);
  }
  void SendDropItem(uint32_t serial) override {
    if (Mark(shop::kPendingDrop)) g_pGameClient->SendDropItem(serial);
  }
  void SendEquipItem(uint16_t key, uint32_t serial) override {
    if (Mark(shop::kPendingEquip)) g_pGameClient->SendEquipItem(key, serial);
  }
  void SendUnloadItem(uint16_t slot, uint16_t key) override {
    if (Mark(shop::kPendingUnload)) g_pGameClient->SendUnloadItem(slot, key);
  }
  void SendOpenPackage(uint32_t serial) override {
    if (Mark(shop::kPendingOpen)) g_pGameClient->SendOpenPackage(serial);
  }
  void SendMoveItem(uint32_t serial, uint16_t key) override {
    if (Mark(shop::kPendingMove)) g_pGameClient->SendMoveItem(serial, key);
  }
  void SendSeparateItem(uint32_t serial, uint16_t key, uint16_t count) override {
    if (Mark(shop::kPendingSplit)) g_pGameClient->SendSeparateItem(serial, key, count);
  }
  void SendStackUpItem(uint32_t serial, uint32_t target) override {
    if (Mark(shop::kPendingStack)) g_pGameClient->SendStackUpItem(serial, target);
  }
  void SendUseItem(uint32_t serial) override {
    if (Mark(shop::kPendingUse)) g_pGameClient->SendUseItem(serial);
  }
  void SendUseItemToChar(uint32_t serial, uint32_t character) override {
    if (Mark(shop::kPendingUseToChar)) g_pGameClient->SendUseItemToChar(serial, character);
  }
  void SendGetCharIdByName(const std::u16string& name) override {
    // Cuts the name to 32 UTF-16 units. The temporary string lives until the call has returned, so
    // its pointer is valid for that long.
    if (g_pGameClient) g_pGameClient->SendGetCharIdByName(name.substr(0, 32).c_str());
  }
  void SendRequestBalance(uint32_t character) override {
    if (g_pGameClient) g_pGameClient->SendRequestBalance(character);
  }
  int32_t PendingRequests() const override { return g_pGameClient ? g_pGameClient->m_nPendingRequests : 0; }
  const std::map<uint32_t, SShopRecord>& ShopRecords() const override {
    return g_pGameClient ? g_pGameClient->ShopRecords() : IShopClient::ShopRecords();
  }

 private:
  // Also serves as the null check for the send in the same statement. Bits are joined with OR, so
  // two requests of one kind share a single bit.
  static bool Mark(int32_t bit) {
    if (!g_pGameClient) return false;
    g_pGameClient->m_nPendingRequests |= bit;
    return true;
  }
};

}  // namespace

const std::map<uint32_t, SShopRecord>& IShopClient::ShopRecords() const {
  // Static, because a reference is returned and must outlive the call.
  static const std::map<uint32_t, SShopRecord> none;
  return none;
}

IShopClient& ProgramShopClient() {
  static CProgramShopClient client;
  return client;
}

namespace shop {

using BRELGUIX::CWidget;

SAccountData* Account() { return g_pGameDataManager ? &g_pGameDataManager->m_Account : nullptr; }

SCharacterRecord* Character() { return g_pGameDataManager ? g_pGameDataManager->GetCurCharacter() : nullptr; }

// Takes 64 bits so that the range is tested before the value is narrowed: 4294967297 is refused
// here, while cut to 32 bits it would pass as item 1.
const SItemRecord* Item(int64_t itemId) {
  if (!g_pGameDataManager || itemId <= 0 || itemId > 100000) return nullptr;
  return g_pGameDataManager->GetItem(static_cast<int32_t>(itemId));
}

// Kinds 0 and 1 belong to the character, kind 2 to the account. A missing record or an unknown
// kind reads as 0, which callers cannot tell from an empty balance.
int32_t Balance(int currency) {
  const SCharacterRecord* r = Character();
  switch (currency) {
    case 0: return r ? CharacterFields::StarPoints(*r) : 0;
    case 1: return r ? CharacterFields::FullStars(*r) : 0;
    case 2: return Account() ? Account()->m_Record.GetCoins() : 0;
    default: return 0;
  }
}

void StoreBalance(int currency, int64_t value) {
  SCharacterRecord* r = Character();
  switch (currency) {
    case 0:
      if (r) CharacterFields::SetStarPoints(*r, static_cast<int32_t>(value));
      break;
    case 1:
      // This balance is written as 16 bits, so values up to 65535 are kept whole.
      if (r) CharacterFields::SetFullStars(*r, static_cast<uint16_t>(value & 0xFFFF));
      break;
    case 2:
      if (Account()) Account()->m_Record.SetCoins(static_cast<int32_t>(value));
      break;
    default:
      break;
  }
}

// Finds the first filled price in the list for a VIP level; the result points into the item record
// and is valid as long as that is. Level 0 reads list 0 and level 1 reads list 2, so the odd lists
// are passed over. A negative level becomes a huge index and gives null.
const SItemPrice* FirstBuyPrice(const SItemRecord* item, int vip) {
  if (!item) return nullptr;
  const size_t list = static_cast<size_t>(vip) * 2;
  if (list >= item->Prices.size()) return nullptr;
  for (const SItemPrice& p : item->Prices[list])
    if (!p.PRICE.empty()) return &p;
  return nullptr;
}

// Flattens a price text into its numbers: "100/7;250/30" gives 100, 7, 250, 30. Empty pieces add
// nothing, so "100//30" gives two numbers, and a piece that starts with no number counts as 0.
std::vector<int64_t> PriceNumbers(const std::string& text) {
  std::vector<int64_t> out;
  std::string token;
  auto flush = [&] {
    if (!token.empty()) out.push_back(std::strtoll(token.c_str(), nullptr, 10));
    token.clear();
  };
  for (char c : text) {
    if (c == '/' || c == ';' || c == '\n' || c == '\r') flush();
    else token.push_back(c);
  }
  // The last number has no separator behind it and is still waiting in the token.
  flush();
  return out;
}

// Keeps price and amount together as text: "100/7;250" gives 100 with amount 7, then 250 with the
// amount left as constructed. Empty options are skipped.
std::vector<SPriceText> PriceOptions(const std::string& text) {
  std::vector<SPriceText> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (!part.empty()) {
      const size_t slash = part.find('/');
      SPriceText o;
      o.price = part.substr(0, slash);
      if (slash != std::string::npos) o.amount = part.substr(slash + 1);
      out.push_back(o);
    }
    // When no semicolon was left, end equals the text size, so start passes it and the loop ends.
    // An empty text runs once and adds nothing.
    start = end + 1;
  }
  return out;
}

// Bag keys begin at 100. With 100, 101 and 103 taken the result is 102; a null bag gives 100.
int FirstFreeKey(const CharacterSlotMap* bag) {
  int key = 100;
  while (bag && bag->count(key)) ++key;
  return key;
}

// Points into the record itself, so changes made through it reach the character. Unknown types
// give null, which FirstFreeKey accepts.
CharacterSlotMap* Bag(SCharacterRecord* r, int type) {
  if (!r || type < 0 || type >= SCharacterRecord::kContainerCount) return nullptr;
  return &r->m_aContainers[0][static_cast<size_t>(type)];
}

// The text service may be unset, in which case the text is empty.
std::u16string Text(int id) { return GuiServices().GetResString ? GuiServices().GetResString(id) : std::u16string(); }

std::string TextUtf8(int id) { return yb::Utf16ToUtf8(Text(id)); }

// Chooses the unit by comparing the count as text. For plural id 1304, "7" takes text 1304 and "1"
// takes the one-day text 4278; with ids other than 1304 and 1306, "1" takes 4275.
std::u16string CountWithUnit(const std::string& count, int pluralId) {
  constexpr int kOneUnit = 4275, kOneDay = 4278;
  const bool days = pluralId == 1304 || pluralId == 1306;
  return Widen(count) + Text(count != "1" ? pluralId : days ? kOneDay : kOneUnit);
}

std::u16string Widen(const std::string& utf8) { return yb::Utf8ToUtf16(utf8); }

const char* CurrencyName(int kind) {
  static const char* const kNames[3] = {"star points", "full stars", "coins"};
  return kind >= 0 && kind < 3 ? kNames[kind] : "";
}

namespace {
// Fills the first "%s" with the text and the first "%d" with the number (a
// format with only one of them takes the text there); the result never
// passes the limit, whatever the format and the name hold.
std::u16string Fill(const std::u16string& format, const std::u16string& text, const std::u16string* number, size_t limit) {
  // Inserted text is not scanned again, so a "%d" inside a name stays as written. With "%s x%d",
  // the text "Sword" and the number 3 give "Sword x3". A percent sign that starts no open
  // placeholder is copied like other characters.
  std::u16string out;
  bool textDone = false, numberDone = false;
  for (size_t i = 0; i < format.size() && out.size() < limit; ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      const char16_t c = format[i + 1];
      const std::u16string* with = nullptr;
      if (c == u's' && !textDone) {
        with = &text;
        textDone = true;
      } else if (c == u'd' && number && !numberDone) {
        with = number;
        numberDone = true;
      } else if (c == u'd' && !number && !textDone) {
        with = &text;
        textDone = true;
      }
      if (with) {
        // The loop runs just while out is shorter than the limit, so this subtraction cannot wrap
        // around.
        out += with->substr(0, limit - out.size());
        ++i;
        continue;
      }
    }
    out.push_back(format[i]);
  }
  return out.substr(0, limit);
}
}  // namespace

std::u16string TextWith(int id, const std::u16string& name, size_t limit) { return Fill(Text(id), name, nullptr, limit); }

std::u16string TextWithNumber(int id, int64_t value, size_t limit) {
  // The number is passed as the text, so it fills whichever of "%s" and "%d" comes first.
  return Fill(Text(id), Widen(std::to_string(value)), nullptr, limit);
}

std::u16string TextWith2(int id, const std::u16string& name, int64_t value, size_t limit) {
  const std::u16string number = Widen(std::to_string(value));
  return Fill(Text(id), name, &number, limit);
}

// Drops the message if there is no GUI system, and falls back to a fixed font name if the font
// service is unset.
void ShowGuiMessage(const std::u16string& text) {
  if (!g_pGUISystem) return;
  const std::string font = GuiServices().GetMessageFont ? GuiServices().GetMessageFont() : std::string("times_12");
  g_pGUISystem->ShowMessageW(text, font.c_str());
}

// Loads the icon of an item and writes its image name, such as "set:42 image:42" for the icon name
// "42". The image is left untouched on failure. A caller that gets true has to give the icon back
// through UnloadIcon.
bool LoadIcon(uint32_t itemId, std::string& image) {
  std::string icon;
  if (itemId == 0 || itemId > 100000 || !GuiServices().LoadItemIcon ||
      !GuiServices().LoadItemIcon(static_cast<int32_t>(itemId), icon) || icon.empty())
    return false;
  image = "set:" + icon + " image:" + icon;
  return true;
}

// Like LoadIcon, but the name goes through a caller's format that must take two ints: "set:%05d
// image:%05d" turns 42 into "set:00042 image:00042". An icon name without a leading number is used
// as 0.
bool LoadNumberedIcon(uint32_t itemId, const char* form, std::string& image) {
  std::string icon;
  if (itemId == 0 || itemId > 100000 || !GuiServices().LoadItemIcon ||
      !GuiServices().LoadItemIcon(static_cast<int32_t>(itemId), icon))
    return false;
  const int number = std::atoi(icon.c_str());
  char text[64];
  std::snprintf(text, sizeof text, form, number, number);
  image = text;
  return true;
}

void UnloadIcon(uint32_t itemId) {
  if (GuiServices().UnloadItemIcon) GuiServices().UnloadItemIcon(static_cast<int32_t>(itemId));
}

void ReleaseIcons(std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) UnloadIcon(id);
  // Swapping with an empty vector frees the memory as well as the entries, so a second call has
  // nothing to unload. An id listed twice is unloaded twice, matching one entry per load.
  std::vector<uint32_t>().swap(ids);
}

// Creates the figure or updates the older one. The caller must store the result in place of its
// old pointer.
CGuiCharacter* BuildShopCharacter(CStage& stage, CGuiCharacter* older, const uint32_t* owned, const uint32_t* base) {
  CGuiCharacter* character = CGuiCharacter::CreateWithItems(older, owned, base, older ? nullptr : &stage_model::IdleCycle());
  // An older figure was attached when it was first made, so just a new one is placed at the marker
  // node below.
  if (!character || older) return character;
  for (int part = 0; part < CStage::kScenePartCount; ++part) {
    BrelNode* root = stage.GetScenePart(part).root;
    BrelNode* at = root ? root->GetSubNode("player_shop_node") : nullptr;
    if (!at) continue;
    if (BrelHierarchy* parent = at->GetParent()) parent->AddChild(character);
    character->SetMatrix(at->GetMatrix());
    break;
  }
  return character;
}

CGuiCharacter* BuildCurrentCharacter(CStage& stage, CGuiCharacter* older) {
  const SCharacterRecord* r = Character();
  // Without a character the present figure is handed back unchanged, so the caller can assign the
  // result in every case.
  if (!r) return older;
  uint32_t owned[12], base[12];
  for (int k = 0; k < 12; ++k) {
    owned[k] = CharacterFields::EquippedLook(*r, k);
    base[k] = CharacterFields::BaseLook(*r, k);
  }
  return BuildShopCharacter(stage, older, owned, base);
}

// Lists the item ids of the twelve look places, each with a space before it, and 0 for an empty
// place or a serial not in the inventory. If just the second place holds item 512, the text begins
// " 0 512 0".
std::string WornItemIds(const SCharacterRecord& r) {
  std::string ids;
  for (int k = 0; k < 12; ++k) {
    const uint32_t serial = CharacterFields::EquippedLook(r, k);
    auto it = serial ? r.m_mapInventory.find(serial) : r.m_mapInventory.end();
    ids += " " + std::to_string(it != r.m_mapInventory.end() ? it->second.GetItemId() : 0u);
  }
  return ids;
}

void OfferGift(uint32_t serial) {
  const SCharacterRecord* r = Character();
  const SInventoryItem* item = nullptr;
  if (r) {
    auto it = r->m_mapInventory.find(serial);
    if (it != r->m_mapInventory.end()) item = &it->second;
  }
  if (!item || !g_pGUISystem) {
    BREL_Print(1, "Gift: item %u is not owned; nothing is offered\n", serial);
    return;
  }
  // Read before the mailbox opens, so the pointer into the inventory is not needed once other
  // screen code has run.
  const int bag = item->GetBag();
  g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 5);
  // The mailbox is fetched after OpenStage; if that place holds no mailbox screen, the cast gives
  // null and nothing is passed on.
  if (auto* mailbox = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)))
    mailbox->OpenSendItem(serial, bag);
}

// Replaces the movie with the one named after the item, so id 1234 opens
// Resource/movie/01234.mpeg. Returns 1 once the node hangs under the root, else -1. A node that
// was created but did not load stays in movie, outside the scene, until DestroyMovie deletes it.
int OpenActionMovie(BrelMovieNode*& movie, BrelNode* root, uint32_t itemId, const char* area) {
  DestroyMovie(movie);
  char path[64];
  std::snprintf(path, sizeof path, "Resource/movie/%05u.mpeg", itemId);
  movie = g_pGUISystem ? g_pGUISystem->CreateMovieTexture(path) : nullptr;
  if (!movie || !movie->IsLoaded() || !root) return -1;
  root->AddChild(movie);
  movie->Identity();
  BRELGUIX::CWidget at(area);
  if (at.IsValid()) {
    const float W = static_cast<float>(GuiServices().GetScreenWidth());
    const float H = static_cast<float>(GuiServices().GetScreenHeight());
    const BRELGUIX::SGuiPoint p = at.GetPosition(), s = at.GetSize();
    // The node is moved to the corner of the area, and the rectangle is then given relative to it.
    // On 800 by 600, position (0.25, 0.5) and size (0.5, 0.25) give a move to (200, -300) and a
    // far corner at (400, -150). Without a valid area the movie keeps its own size.
    movie->WTranslate(W * p.x, -(H * p.y), 0.0f);
    movie->SetXY(0.0f, 0.0f, W * s.x, -(H * s.y));
  }
  return 1;
}

// Takes the pointer by reference and sets it to null, so calling it again does nothing. The node
// leaves its parent before it is deleted, so the scene keeps no pointer to it.
void DestroyMovie(BrelMovieNode*& movie) {
  if (!movie) return;
  if (movie->GetParent()) movie->GetParent()->RemoveChild(movie);
  delete movie;
  movie = nullptr;
}

void PrepareScrollBar(const std::string& name, float pageSize, float stepSize) {
  BRELGUIX::CScrollbarWidget bar{name};
  if (!bar.IsValid()) return;
  bar.SetProperty("NormalThumbImage", "set:Default image:big_blue_ball_normal");
  bar.SetProperty("HoverThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("PushedThumbImage", "set:Default image:big_blue_ball_on");
  bar.SetProperty("ThumbTrackAreaImage", "set:Default image:big_stick");
  bar.SetDocumentSize(1);
  bar.SetPageSize(pageSize);
  bar.SetStepSize(stepSize);
}

// The format must take exactly one int. Names longer than 95 characters are cut.
std::string Numbered(const char* format, int i) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

// Acts when camera 0 has finished. On the way in (state 0) it clears the room list's flag and sets
// the stage to state 2; in state 1 it clears the stage's own flag. The stages are refreshed after
// the flag changes, as they could not reflect it before.
void FinishCameraMove(CStage& stage, int slot, int camera) {
  if (camera != 0 || !g_pGUISystem) return;
  if (stage.GetState() == 0) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_ROOMLIST, false);
    g_pGUISystem->RefreshStages();
    stage.SetState(2);
  } else if (stage.GetState() == 1) {
    g_pGUISystem->SetStageFlag(slot, false);
    g_pGUISystem->RefreshStages();
  }
}

void CPreviewIcon::Show(uint32_t itemId, const CItemTurntable& turntable) {
  // The old icon is given back first. m_nItem remembers the one icon held and is 0 when none is.
  if (m_nItem) UnloadIcon(m_nItem);
  m_nItem = 0;
  std::string icon;
  // A model the data names but no file holds (the match drinks) turns
  // nothing: the icon stands in for it as for goods without a model.
  const CGUIPreviewModel* model = turntable.Root().Model();
  const bool turns = model && model->GetModel() && !model->GetModel()->IsEmptyObject();
  // Records the item just when its icon was really loaded, so that the next call unloads no more
  // than was loaded. In the other cases the empty image is shown.
  if (itemId && !turns && LoadIcon(itemId, icon)) m_nItem = itemId;
  else icon = kNoImage;
  SetImage(m_widget, icon);
}

void SetImage(const std::string& widget, const std::string& image) {
  CWidget w(widget);
  if (w.IsValid()) w.SetProperty("Image", image.c_str());
}
void SetText(const std::string& widget, const std::string& utf8) { CWidget(widget).SetText(utf8.c_str()); }
void SetTextW(const std::string& widget, const std::u16string& text) { CWidget(widget).SetTextW(text); }
void ShowWidget(const std::string& widget, bool visible) { CWidget(widget).SetVisible(visible); }
void EnableWidget(const std::string& widget, bool enabled) { CWidget(widget).SetEnabled(enabled); }
void SetUserData(const std::string& widget, uint32_t data) { CWidget(widget).SetUserData(data); }
uint32_t UserData(const std::string& widget) { return CWidget(widget).GetUserData(); }
bool Exists(const std::string& widget) { return CWidget(widget).IsValid(); }

namespace {
const BRELGUIX::CWidgetEventArgs* WidgetArgs(const BRELGUI::CEventArgs& e) {
  // The pointer cast gives null for an event of another class, which the readers below turn into
  // zero or empty values.
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}
}  // namespace

int ButtonOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  // An event that is not from a widget reads as 0, the same value as button 0.
  return w ? w->GetMouseButton() : 0;
}
uint32_t UserDataOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetUserData() : 0;
}
std::string WidgetNameOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetWidgetName() : std::string();
}
// Writes both coordinates in every case, with 0 for events that carry no mouse position.
void MouseOf(const BRELGUI::CEventArgs& e, float& x, float& y) {
  const auto* w = WidgetArgs(e);
  x = w ? w->GetMousePosition().x : 0.0f;
  y = w ? w->GetMousePosition().y : 0.0f;
}


namespace {
CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }
}  // namespace

// Shows the tip at the mouse position and passes on whether the panel did so; without a panel the
// answer is false.
bool ShowCatalogueTips(uint32_t itemId, const BRELGUI::CEventArgs& e, int percent) {
  CTipsPanel* tips = Tips();
  if (!tips) return false;
  float x = 0, y = 0;
  MouseOf(e, x, y);
  return tips->ShowActionTips(itemId, static_cast<int>(x), static_cast<int>(y), percent, 0);
}

void PlaceItemTips(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* tips = Tips()) tips->PlaceTips2Box(static_cast<int>(x), static_cast<int>(y));
}

void HideItemTips() {
  if (CTipsPanel* tips = Tips()) tips->ShowTips();
}

}  // namespace shop

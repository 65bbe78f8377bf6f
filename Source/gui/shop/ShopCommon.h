#pragma once
// What the shop and inventory screens (item shop, backpack, item store,
// action coach, lottery) share: the item requests they send, the fields of
// the current character they read and write, price texts, free bag keys,
// texts of the string table and item icons.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "data/AccountData.h"
#include "data/ItemRecord.h"
#include "net/client/MOGClientSample.h"  // SShopRecord

namespace BRELGUI {
class CEventArgs;
}
class BrelMovieNode;
class BrelNode;
class CGuiCharacter;
class CItemTurntable;
class CStage;

// The item requests of the shop screens. Each send marks its bit in the
// network client's pending-request word first (the reply clears it).
class IShopClient {
 public:
  virtual ~IShopClient() = default;
  virtual void SendBuyItem(uint16_t shop, uint32_t itemId, uint16_t bagKey, uint8_t currency, uint16_t amount) = 0;
  virtual void SendDropItem(uint32_t serial) = 0;
  virtual void SendEquipItem(uint16_t key, uint32_t serial) = 0;
  virtual void SendUnloadItem(uint16_t slot, uint16_t key) = 0;
  virtual void SendOpenPackage(uint32_t serial) = 0;
  virtual void SendMoveItem(uint32_t serial, uint16_t key) = 0;
  virtual void SendSeparateItem(uint32_t serial, uint16_t key, uint16_t count) = 0;
  virtual void SendStackUpItem(uint32_t serial, uint32_t target) = 0;
  virtual void SendUseItem(uint32_t serial) = 0;
  virtual void SendUseItemToChar(uint32_t serial, uint32_t character) = 0;
  virtual void SendGetCharIdByName(const std::u16string& name) = 0;
  virtual void SendRequestBalance(uint32_t character) = 0;
  // The pending-request word (0: nothing in flight).
  virtual int32_t PendingRequests() const = 0;
  // The shops' contents the server sent, by shop id. They come right after
  // the login, before any screen exists, so each shop screen takes its
  // records from here when it opens.
  virtual const std::map<uint32_t, SShopRecord>& ShopRecords() const;
};

// The program's client: the game client when it exists, else nothing.
IShopClient& ProgramShopClient();

namespace shop {

// Hands a screen the kept shop records of its shop kinds (the low half of
// the shop id), in shop id order.
template <class Take>
void TakeShopRecords(const IShopClient& client, std::initializer_list<uint32_t> kinds, Take&& take) {
  for (const auto& [id, record] : client.ShopRecords())
    for (uint32_t kind : kinds)
      if ((id & 0xFFFFu) == kind) take(record);
}

// Pending-request bits.
constexpr int32_t kPendingBuy = 0x1, kPendingDrop = 0x4, kPendingEquip = 0x8, kPendingUnload = 0x10,
                  kPendingOpen = 0x20, kPendingMove = 0x40, kPendingSplit = 0x80, kPendingStack = 0x100,
                  kPendingUse = 0x400, kPendingUseToChar = 0x800;
// The GUI state's wait bit.
constexpr uint32_t kGuiWait = 0x1;

constexpr const char* kNoImage = "set:Default image:image";

// The account and its current character (null when there is none).
SAccountData* Account();
SCharacterRecord* Character();
const SItemRecord* Item(int64_t itemId);

// Fields of the character data block the shop screens use.
struct CharacterFields {
  static constexpr size_t kStarPoints = 104, kEmptyStars = 108, kFullStars = 110, kManner = 192, kExperience = 216,
                          kBaseLook = 220, kEquippedLook = 268, kAttributeLevels = 895, kAttributeExp = 908,
                          kSkills = 958, kSex = 1044, kVip = 1045;
  static constexpr int kSkillCount = 16;
  // Attributes: 0 brain, 1 heart, 2 leg, 3 foot.
  static constexpr size_t kLevelIndex[4] = {1, 2, 6, 5};
  static constexpr size_t kStatIndex[4] = {9, 10, 11, 12};
  static constexpr size_t kExpOffset[4] = {912, 908, 916, 920};

  static uint8_t Sex(const SCharacterRecord& r) { return r.m_aData[kSex]; }
  static uint8_t Vip(const SCharacterRecord& r) { return r.m_aData[kVip]; }
  static int32_t StarPoints(const SCharacterRecord& r) { return yb::LoadLE<int32_t>(r.m_aData + kStarPoints); }
  static uint16_t EmptyStars(const SCharacterRecord& r) { return yb::LoadLE<uint16_t>(r.m_aData + kEmptyStars); }
  static uint16_t FullStars(const SCharacterRecord& r) { return yb::LoadLE<uint16_t>(r.m_aData + kFullStars); }
  static int32_t Manner(const SCharacterRecord& r) { return yb::LoadLE<int32_t>(r.m_aData + kManner); }
  static int32_t Experience(const SCharacterRecord& r) { return yb::LoadLE<int32_t>(r.m_aData + kExperience); }
  static uint32_t BaseLook(const SCharacterRecord& r, int slot) {
    return yb::LoadLE<uint32_t>(r.m_aData + kBaseLook + 4 * static_cast<size_t>(slot));
  }
  static uint32_t EquippedLook(const SCharacterRecord& r, int slot) {
    return yb::LoadLE<uint32_t>(r.m_aData + kEquippedLook + 4 * static_cast<size_t>(slot));
  }
  static uint8_t AttributeLevel(const SCharacterRecord& r, int a) { return r.m_aData[kAttributeLevels + kLevelIndex[a]]; }
  static uint8_t AttributeStat(const SCharacterRecord& r, int a) { return r.m_aData[kAttributeLevels + kStatIndex[a]]; }
  static uint32_t AttributeExp(const SCharacterRecord& r, int a) { return yb::LoadLE<uint32_t>(r.m_aData + kExpOffset[a]); }
  static uint16_t Skill(const SCharacterRecord& r, int i) {
    return yb::LoadLE<uint16_t>(r.m_aData + kSkills + 2 * static_cast<size_t>(i));
  }

  static void SetSex(SCharacterRecord& r, uint8_t v) { r.m_aData[kSex] = v; }
  static void SetVip(SCharacterRecord& r, uint8_t v) { r.m_aData[kVip] = v; }
  static void SetStarPoints(SCharacterRecord& r, int32_t v) { yb::StoreLE<int32_t>(r.m_aData + kStarPoints, v); }
  static void SetEmptyStars(SCharacterRecord& r, uint16_t v) { yb::StoreLE<uint16_t>(r.m_aData + kEmptyStars, v); }
  static void SetFullStars(SCharacterRecord& r, uint16_t v) { yb::StoreLE<uint16_t>(r.m_aData + kFullStars, v); }
  static void SetManner(SCharacterRecord& r, int32_t v) { yb::StoreLE<int32_t>(r.m_aData + kManner, v); }
  static void SetAttributeLevel(SCharacterRecord& r, int a, uint8_t v) { r.m_aData[kAttributeLevels + kLevelIndex[a]] = v; }
  static void SetAttributeStat(SCharacterRecord& r, int a, uint8_t v) { r.m_aData[kAttributeLevels + kStatIndex[a]] = v; }
  static void SetAttributeExp(SCharacterRecord& r, int a, uint32_t v) { yb::StoreLE<uint32_t>(r.m_aData + kExpOffset[a], v); }
  static void SetSkill(SCharacterRecord& r, int i, uint16_t v) {
    yb::StoreLE<uint16_t>(r.m_aData + kSkills + 2 * static_cast<size_t>(i), v);
  }
};

// Balances by currency kind (0 star points, 1 full stars, 2 coins).
int32_t Balance(int currency);
// Stores a balance the server reported: full stars keep the low 16 bits;
// another kind stores nothing.
void StoreBalance(int currency, int64_t value);

// The item's first price element of the character's VIP level for buying
// whose PRICE is not empty; null when none.
const SItemPrice* FirstBuyPrice(const SItemRecord* item, int vip);
// The numbers of a price text, split on '/', ';' and line breaks alike.
std::vector<int64_t> PriceNumbers(const std::string& text);
// The options of a price text: each "price/amount" between the ';'.
struct SPriceText {
  std::string price, amount;
};
std::vector<SPriceText> PriceOptions(const std::string& text);

// The lowest key from 100 up that the bag does not hold.
int FirstFreeKey(const CharacterSlotMap* bag);
// The bag of an item type of the current character (null when none).
CharacterSlotMap* Bag(SCharacterRecord* r, int type);

// Texts of the string table.
std::u16string Text(int id);
std::string TextUtf8(int id);
// A text with its one "%s" or "%d" filled, bounded to `limit` characters.
std::u16string TextWith(int id, const std::u16string& name, size_t limit = 255);
std::u16string TextWithNumber(int id, int64_t value, size_t limit = 255);
// A text with its "%s" filled by the name and its "%d" by the number.
std::u16string TextWith2(int id, const std::u16string& name, int64_t value, size_t limit = 255);
// A count with its unit word: the singular of the plural text `pluralId`
// (" units", " days") for a count of one, the plural for any other.
std::u16string CountWithUnit(const std::string& count, int pluralId);
std::u16string Widen(const std::string& utf8);
// A price's currency in words for the buy questions ("coins"); empty for
// another kind.
const char* CurrencyName(int kind);
// The common message pop-up of the GUI state in the message font.
void ShowGuiMessage(const std::u16string& text);

// An item's icon: "set:<icon> image:<icon>" when its image set loads.
bool LoadIcon(uint32_t itemId, std::string& image);
// Loads the item's icon set and fills form (two "%d"s, e.g. "set:00%d
// image:00%d") with its icon number; false, image untouched, when it does
// not load. Each true is one load the caller releases with UnloadIcon.
bool LoadNumberedIcon(uint32_t itemId, const char* form, std::string& image);
void UnloadIcon(uint32_t itemId);
void ReleaseIcons(std::vector<uint32_t>& ids);

// The shop scene's character of a look (twelve worn instance ids, twelve
// base item ids), built over the older one, which hands over its
// animations; a first one plays the idle list and stands at the scene node
// "player_shop_node" of the screen.
CGuiCharacter* BuildShopCharacter(CStage& stage, CGuiCharacter* older, const uint32_t* owned, const uint32_t* base);
// The same in the current character's equipment and base look (the older
// one when there is no current character).
CGuiCharacter* BuildCurrentCharacter(CStage& stage, CGuiCharacter* older);
// The item ids the character wears in its twelve look slots, 0 for an
// empty slot, as " id id ..." for the console: a log shows what a figure
// was dressed in.
std::string WornItemIds(const SCharacterRecord& r);
// Opens the mailbox's send-item page offering an owned item (by serial) as
// a gift; an item the character does not own offers nothing.
void OfferGift(uint32_t serial);

// An action item's movie preview ("Resource/movie/<id>.mpeg") in place of
// `movie`: when it opens it plays in the 2D root over the area widget (1);
// when it does not the node is kept unattached until the next preview (-1).
int OpenActionMovie(BrelMovieNode*& movie, BrelNode* root, uint32_t itemId, const char* area);
// Detaches and deletes a movie node; the pointer becomes null.
void DestroyMovie(BrelMovieNode*& movie);
// The big blue scroll bar's images and sizes.
void PrepareScrollBar(const std::string& name, float pageSize, float stepSize);
// A widget name of a numbered family ("cell%d").
std::string Numbered(const char* format, int i);

// The end of the menu camera's move (camera 0): a screen arriving from the
// room list (state 0) closes the room list and shows itself (state 2); one
// left behind (state 1) closes its own slot.
void FinishCameraMove(CStage& stage, int slot, int camera);

// Widget helpers.
void SetImage(const std::string& widget, const std::string& image);
void SetText(const std::string& widget, const std::string& utf8);
void SetTextW(const std::string& widget, const std::u16string& text);
void ShowWidget(const std::string& widget, bool visible);
void EnableWidget(const std::string& widget, bool enabled);
void SetUserData(const std::string& widget, uint32_t data);
uint32_t UserData(const std::string& widget);
bool Exists(const std::string& widget);

// Layout event arguments.
int ButtonOf(const BRELGUI::CEventArgs& e);
uint32_t UserDataOf(const BRELGUI::CEventArgs& e);
std::string WidgetNameOf(const BRELGUI::CEventArgs& e);
void MouseOf(const BRELGUI::CEventArgs& e, float& x, float& y);
// The tips panel's item box: a catalogue item's tooltip at the event's mouse
// position (false when nothing is shown), the box following the mouse, the
// box hidden.
bool ShowCatalogueTips(uint32_t itemId, const BRELGUI::CEventArgs& e, int percent);
void PlaceItemTips(const BRELGUI::CEventArgs& e);
void HideItemTips();

// What a preview window shows of an item its turntable has no model of
// (cards and tickets have none, the drinks' are not drawn): the item's icon
// inside the window, so the window does not stand empty. Holds one icon load
// at a time; Show(0) clears it and gives the load back.
class CPreviewIcon {
 public:
  explicit CPreviewIcon(const char* widget) : m_widget(widget) {}
  void Show(uint32_t itemId, const CItemTurntable& turntable);
  uint32_t ShownItem() const { return m_nItem; }

 private:
  std::string m_widget;
  uint32_t m_nItem = 0;  // the item whose icon set this holds loaded
};


}  // namespace shop

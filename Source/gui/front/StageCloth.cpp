/*
 * Runs the wardrobe screen: it paints the pieces stored for one part, the worn slots, the figure
 * and the details of the selected piece, and turns clicks, drags and keys into requests sent
 * through an IClothClient. Handlers mostly change wanted values such as m_nPart, m_nOffset,
 * m_nKey, m_nMessage and m_nFix, and the next Update repaints where a wanted value differs from
 * its m_nShown twin. The worn state is not changed here by a click; it is read from the character
 * record, and the OnGame replies make the screen look again. In a part's bag and in widget user
 * data, numbers below 100 mean a worn slot and numbers from 100 up mean a place in the list.
 */
#include "gui/front/StageCloth.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Engine/app/BrelOutput.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "Platform/TextConvert.h"
#include "data/GameDataManager.h"
#include "gui/GUISystem.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/GuiServices.h"
#include "gui/shop/ShopCommon.h"
#include "gui/community/StageMailbox.h"
#include "gui/front/StageMenu.h"
#include "gui/TipsPanel.h"
#include "gui/TipsText.h"
#include "net/client/GameClient.h"
#include "net/client/OleDate.h"

using namespace shop;

namespace {

// Stands for "no serial" in m_nFix, m_nSeparate, m_nCombined and m_nWaitingToWear. It also fills
// m_preview when the view is reset, so that the worn slots count as changed and get painted.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kTextDumpNamed = 5129;  // the dump question with the piece's name
// Bits that Mark sets in the game client's m_nPendingRequests just before the matching request is
// sent.
constexpr int32_t kPendingFix = 0x200, kPendingSeparateSet = 0x1000, kPendingCombineSet = 0x2000;

// Indexed by part number, like kTabIcon below. Parts 9 and 11 have no picture, and no tab offers
// them: ResetView hands out 0 to 5, or 6, 7, 8 and 10.
constexpr const char* kSlotImage[12] = {
    "set:backpack_02 image:change_hair",        "set:backpack_02 image:change_face",
    "set:backpack_02 image:change_upper",       "set:backpack_02 image:change_lower",
    "set:backpack_02 image:change_shoes",       "set:backpack_02 image:change_pr",
    "set:accessory_02 image:accessory_noface",  "set:accessory_02 image:accessory_nobody",
    "set:accessory_02 image:accessory_nohands", kNoImage,
    "set:accessory_02 image:accessory_nofeet",  kNoImage};
constexpr const char* kTabIcon[12] = {"hair", "face", "upper", "lower", "shoes", "pr", "glass", "effect", "ring", "", "foot", ""};

constexpr const char* kSelect = "set:actioncoach_07 image:select";
constexpr const char* kSide = "set:change_cloth_10 image:side";

// The program's requests: the item requests of the shop screens, and the
// fix and set requests the wardrobe alone sends.
class CProgramClothClient : public IClothClient {
 public:
  void SendEquip(uint16_t part, uint32_t serial) override { ProgramShopClient().SendEquipItem(part, serial); }
  void SendUnload(uint16_t part, uint16_t key) override { ProgramShopClient().SendUnloadItem(part, key); }
  void SendOpen(uint32_t serial) override { ProgramShopClient().SendOpenPackage(serial); }
  void SendDrop(uint32_t serial) override { ProgramShopClient().SendDropItem(serial); }
  void SendMove(uint32_t serial, uint16_t key) override { ProgramShopClient().SendMoveItem(serial, key); }
  void SendFix(uint32_t serial, uint8_t currency, float factor, uint16_t days) override {
    // The factor is passed on as its raw bit pattern, not as a converted number: 1.0f becomes
    // 0x3F800000, where a cast would give 1. memcpy reads the bits without breaking the aliasing
    // rules.
    uint32_t bits = 0;
    std::memcpy(&bits, &factor, sizeof bits);
    if (Mark(kPendingFix)) g_pGameClient->SendFixItem(serial, currency, bits, days);
  }
  void SendSeparateSet(uint32_t serial, const ClothParts& keys) override {
    if (Mark(kPendingSeparateSet)) g_pGameClient->SendSeparateSetItem(serial, Record(keys));
  }
  void SendCombineSet(uint32_t setId, uint32_t key, const ClothParts& serials) override {
    if (Mark(kPendingCombineSet)) g_pGameClient->SendCombineSetItem(setId, key, Record(serials));
  }
  int32_t StarPoints() const override {
    const SCharacterRecord* r = Character();
    return r ? CharacterFields::StarPoints(*r) : 0;
  }
  int64_t ServerSeconds() const override { return GuiServices().GetServerTime(); }

 private:
  // Returns false when there is no game client, and each caller sends only on true, so this test
  // also guards their use of g_pGameClient. The bit is set before the send, so it is already in
  // place when a reply comes.
  static bool Mark(int32_t bit) {
    if (!g_pGameClient) return false;
    g_pGameClient->m_nPendingRequests |= bit;
    return true;
  }
  static SSetItemRecord Record(const ClothParts& values) {
    SSetItemRecord r;
    // Value i goes to byte 4 * i in little-endian order, so the entry for part 3 fills bytes 12 to
    // 15. The position alone says which part a value belongs to, so an empty part must keep its
    // place.
    for (size_t i = 0; i < values.size(); ++i) yb::StoreLE<uint32_t>(r.bytes + 4 * i, values[i]);
    return r;
  }
};

CTipsPanel* Tips() { return g_pGlobalGUI ? g_pGlobalGUI->GetTipsPanel() : nullptr; }

// These three helpers read fixed places of the item's raw block: byte 35 is the opened flag, byte
// 32 the worn-out flag, and bytes 24 to 31 hold the start date as a little-endian double.
bool IsOpened(const SInventoryItem& item) { return item.m_aBlock[35] != 0; }
bool IsWornOut(const SInventoryItem& item) { return item.m_aBlock[32] != 0; }
double StartDate(const SInventoryItem& item) { return yb::LoadLE<double>(item.m_aBlock + 24); }

}  // namespace

// ---- Rules ----

int CStageCloth::ListRows(int32_t m) {
  // m is the largest key in the bag, and list keys start at 100 with five to a row. Key 118 lies
  // in the fourth row and gives 23 / 5 = 4. Key 119 fills that row, so the next line adds an empty
  // fifth one, which leaves a free cell to drop on. The result is at least 3, the number of rows
  // in view.
  int rows = m < 100 ? 0 : (m - 95) / 5;
  if (m >= 100 && (m + 1) % 5 == 0) ++rows;
  return rows < 3 ? 3 : rows;
}

// Adds up the Plus values of the item's attributes. An id that the bonus table lacks adds nothing,
// and without the data manager the sum is 0, so such an item ranks lowest instead of failing.
int32_t CStageCloth::AttributeValue(const SInventoryItem& item) {
  int32_t sum = 0;
  if (!g_pGameDataManager) return 0;
  for (uint16_t id : item.m_setAttributes) {
    auto it = g_pGameDataManager->m_mapBonus.find(id);
    if (it != g_pGameDataManager->m_mapBonus.end()) sum += it->second.Plus;
  }
  return sum;
}

std::string CStageCloth::RarityMark(const SInventoryItem& item) {
  // A package is marked as a set before its attributes are looked at. An empty result means no
  // mark, and callers then keep kNoImage.
  if (item.IsPackage()) return "set:change_cloth_13 image:set";
  if (item.m_setAttributes.empty()) return "";
  const int32_t v = AttributeValue(item);
  // The sum picks the grade: 5 or more is extra, 3 or 4 is very, anything lower is rare. PaintInfo
  // grades its status picture by the same limits, so a change here must be made there too.
  return v >= 5 ? "set:change_cloth_10 image:extra" : v >= 3 ? "set:change_cloth_10 image:very" : "set:change_cloth_10 image:rare";
}

int32_t CStageCloth::ElapsedDays(double oleDate, int64_t serverSeconds) {
  // The start date is local calendar time; one that is no date takes no day.
  int64_t start = 0;
  if (!OleDate::ToLocalUnixSeconds(oleDate, start)) return 0;
  // Integer division drops the part day: 90000 seconds count as 1 day and 86399 as 0. A start that
  // lies two days ahead of the server's time gives -2, so the result can be negative.
  return static_cast<int32_t>((serverSeconds - start) / 86400);
}

// ---- Construction ----

CStageCloth::CStageCloth(IClothClient* client) : CShopStage<CStageCloth>("cloth") {
  // One program client serves every stage built without a client of its own. The stage never
  // deletes m_pClient, so a client passed in must outlive it.
  static CProgramClothClient program;
  m_pClient = client ? client : &program;
  Bind("SPC_OnBigBlue", &CStageCloth::OnBigBlue);
  Bind("MC_OnInfo", &CStageCloth::OnNothing);
  Bind("MC_OnSaparate", &CStageCloth::OnSeparateButton);
  Bind("MC_OnOpen", &CStageCloth::OnOpen);
  Bind("MC_OnWear", &CStageCloth::OnWear);
  Bind("MC_OnFix", &CStageCloth::OnFix);
  Bind("MC_OnRemove", &CStageCloth::OnRemove);
  Bind("MC_OnGift", &CStageCloth::OnGift);
  Bind("MC_OnDelete", &CStageCloth::OnDelete);
  Bind("MC_OnBackButton", &CStageCloth::OnBack);
  Bind("MC_OnReset", &CStageCloth::OnReset);
  Bind("MD_Select", &CStageCloth::OnSelect);
  Bind("ME_Select", &CStageCloth::OnEnter);
  Bind("ML_Select", &CStageCloth::OnLeave);
  Bind("MouseMove", &CStageCloth::OnMove);
  Bind("MC_OnInfoClose", &CStageCloth::OnNothing);
  Bind("ME_OnCharacter", &CStageCloth::OnCharacterEnter);
  Bind("ML_OnCharacter", &CStageCloth::OnCharacterLeave);
  Bind("MC_OnTabChanged", &CStageCloth::OnTab);
  Bind("TipsEnter", &CStageCloth::OnTipsEnter);
  Bind("TipsLeave", &CStageCloth::OnTipsLeave);
  Bind("TipsMove", &CStageCloth::OnTipsMove);
  Bind("MC_OnFixConfirm", &CStageCloth::OnFixConfirm);
  Bind("MC_OnFixCancel", &CStageCloth::OnFixCancel);
  Bind("CSC_OnComboBox", &CStageCloth::OnFixDays);
  Bind("MC_OnSetSaparate", &CStageCloth::OnSetSeparate);
  Bind("MC_OnSetClose", &CStageCloth::OnSetClose);
  Bind("SPC_OnSetlist", &CStageCloth::OnMemberScroll);
  Bind("MC_OnMsgYes", &CStageCloth::OnMsgYes);
  Bind("MC_OnMsgNo", &CStageCloth::OnMsgNo);
  Bind("MC_OnSetHelp", &CStageCloth::OnSetHelp);
  Bind("MC_OnGotoShop", &CStageCloth::OnGotoShop);
  Bind("MC_OnConbineClose", &CStageCloth::OnCombineClose);
  Bind("MC_OnCombineSelect", &CStageCloth::OnCombineSelect);
  Bind("MC_OnCombineReset", &CStageCloth::OnCombineReset);
  Bind("MC_OnSetConbine", &CStageCloth::OnSetCombine);
  Bind("MC_OnSetTypeSort", &CStageCloth::OnTypeSort);
  Bind("MC_OnSetValueSort", &CStageCloth::OnValueSort);
  Bind("SPC_OnSetBigBlue", &CStageCloth::OnCandidateScroll);
  Bind("MD_OnSetSex", &CStageCloth::OnSetSex);
  Bind("SPC_OnSetListBigBlue", &CStageCloth::OnSetListScroll);
  Bind("MC_OnSetListClose", &CStageCloth::OnSetListClose);
  Bind("MC_OnSetHelpClose", &CStageCloth::OnSetHelpClose);
  Bind("MC_OnSetGetClose", &CStageCloth::OnSetGetClose);
  Bind("MC_OnSetGift", &CStageCloth::OnSetGift);
  Bind("MC_OnSetWear", &CStageCloth::OnSetWear);
  Bind("MC_OnSetSelect", &CStageCloth::OnSetSlot);
  Bind("ME_OnSetSelect", &CStageCloth::OnSetSlotEnter);
  Bind("ML_OnSetSelect", &CStageCloth::OnHideTip);
  Bind("MC_OnSetItem", &CStageCloth::OnSetItem);
  Bind("ME_OnSetItem", &CStageCloth::OnSetItemEnter);
  Bind("ML_OnSetItem", &CStageCloth::OnHideTip);
  Bind("MC_OnSetListSelect", &CStageCloth::OnSetListSelect);
  Bind("MC_OnCombineItemSelect", &CStageCloth::OnCombineItemSelect);
  Bind("MC_OnCombine", &CStageCloth::OnCombine);
}

CStageCloth::~CStageCloth() {
  // The figure is taken out of its parent before it is deleted, so the scene keeps no pointer to a
  // dead child. CloseRoutine follows the same order.
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
}

// ---- Lookups ----

SCharacterRecord* CStageCloth::Record() const { return m_pFixedRecord ? m_pFixedRecord : Character(); }

CharacterSlotMap* CStageCloth::PartBag(int part) const {
  SCharacterRecord* r = Record();
  // Returns null for a part outside 0 to 11 as well as for a missing character. That lets callers
  // pass the -1 of an unused tab, or the -2 that m_nShownPart holds before the first paint.
  return r && part >= 0 && part < 12 ? &r->m_aContainers[0][static_cast<size_t>(part)] : nullptr;
}

// Looks up the serial at a key of a part's bag, with 0 for an empty place. The worn piece sits at
// the key equal to its part number, so SerialAt(3, 3) is what is worn on part 3 and SerialAt(3,
// 100) is the first list place.
uint32_t CStageCloth::SerialAt(int part, int32_t key) const {
  const CharacterSlotMap* bag = PartBag(part);
  if (!bag) return 0;
  auto it = bag->find(key);
  return it == bag->end() ? 0 : it->second;
}

const SInventoryItem* CStageCloth::Owned(uint32_t serial) const {
  SCharacterRecord* r = Record();
  // Serial 0 and unknown serials both give null, so a lookup can be chained from SerialAt without
  // a test in between. The pointer refers into the inventory map and must not be kept once that
  // entry may have been removed.
  if (!r || serial == 0) return nullptr;
  auto it = r->m_mapInventory.find(serial);
  return it == r->m_mapInventory.end() ? nullptr : &it->second;
}

// Uses the part that is painted, not the one just asked for. After a tab click m_nPart and
// m_nShownPart differ until the next Update, and m_nKey still belongs to the painted list.
uint32_t CStageCloth::Selected() const { return SerialAt(m_nShownPart, m_nKey); }

int32_t CStageCloth::FreeKey(int part) const { return FirstFreeKey(PartBag(part)); }

int CStageCloth::Mode() const {
  // A fixed mode that is not 0 wins over the menu's tab. Without a menu stage the result is 31,
  // which ResetView treats as clothes; 32 gives the accessories.
  if (m_nFixedMode) return m_nFixedMode;
  auto* menu = g_pGUISystem ? dynamic_cast<CStageMenu*>(g_pGUISystem->GetStage(GUI_STAGE_MENU)) : nullptr;
  return menu ? menu->m_nWardrobeTab : 31;
}

void CStageCloth::Message(int id) {
  m_nLastMessage = id;
  ShowGuiMessage(Text(id));
}

void CStageCloth::HideTips() {
  if (CTipsPanel* t = Tips()) t->ShowTips();
}

// The equality rule: either sex, or exactly the character's.
bool CStageCloth::WearAllowedExactly(const SItemRecord* item) const {
  const SCharacterRecord* r = Record();
  return item && r && (item->ReqSex == 0 || item->ReqSex == CharacterFields::Sex(*r));
}

// The mask rule: ReqSex 0 counts as both bits.
bool CStageCloth::WearAllowedByMask(const SItemRecord* item) const {
  const SCharacterRecord* r = Record();
  if (!item || !r) return false;
  // Only the two bits count here, so a ReqSex of 3 suits a character of sex 1 or 2, while the
  // equality rule above refuses it. Opening a package goes by equality; dropping a piece on the
  // figure's slot goes by this mask.
  const int mask = item->ReqSex == 0 ? 3 : item->ReqSex;
  return (mask & CharacterFields::Sex(*r)) != 0;
}

// ---- Opening and closing ----

void CStageCloth::BuildModel() {
  SCharacterRecord* r = Record();
  // The figure is built once and kept until CloseRoutine, so later calls only replay the camera
  // and hang the turntable. When it is built, m_preview takes the worn serials, which makes
  // PaintWornSlots see no change.
  if (!m_pCharacter && r) {
    uint32_t base[12];
    for (int k = 0; k < 12; ++k) {
      m_preview[static_cast<size_t>(k)] = CharacterFields::EquippedLook(*r, k);
      base[k] = CharacterFields::BaseLook(*r, k);
    }
    m_pCharacter = BuildShopCharacter(*this, nullptr, m_preview.data(), base);
  }
  if (g_pGUISystem) g_pGUISystem->PlayCameraAnimation(2, "camera_show", true);
  // The turntable is hung out of sight. OnCameraAnimaionOver shows it when camera 2 has finished
  // the move started above, so it does not appear in mid-flight.
  m_turntable.Hang(*this, "show_node");
  m_turntable.SetShown(false);
}

void CStageCloth::SetState(int state) {
  CStage::SetState(state);
  // State 0 prepares the figure with the widgets hidden and the screen inactive, and state 2 then
  // fills and activates it. State 3 does both at once. States 1 and 4 close the screen.
  switch (state) {
    case 0:
      BuildModel();
      m_turntable.Show(0);
      SetWidgetChildrenVisible("gui_cloth", false);
      m_bActive = false;
      break;
    case 1:
    case 4:
      CloseRoutine();
      break;
    case 2:
      ResetView();
      m_bActive = true;
      break;
    case 3:
      // The figure must exist before ResetView runs. Then the BuildModel inside ResetView leaves
      // m_preview filled with kNone, and PaintWornSlots paints every slot. If the figure were
      // first built in there, the preview would already equal the worn pieces and the slots would
      // stay unpainted.
      BuildModel();
      m_turntable.Show(0);
      ResetView();
      m_bActive = true;
      break;
    default:
      break;
  }
}

void CStageCloth::OnCameraAnimaionOver(int camera) {
  if (camera == 2) {
    m_turntable.SetShown(true);
    return;
  }
  // OnBack starts a camera 0 move and then sets state 1, which closes at once. The arrival of that
  // camera closes once more, so CloseRoutine has to bear being run twice.
  if (camera == 0 && GetState() == 1) CloseRoutine();
  else FinishCameraMove(*this, GUI_STAGE_CLOTH, camera);
}

void CStageCloth::CloseRoutine() {
  SetWidgetChildrenVisible("gui_cloth", false);
  if (g_pGUISystem) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_CLOTH, false);
    g_pGUISystem->RefreshStages();
  }
  m_bActive = false;
  if (m_pCharacter && m_pCharacter->GetParent()) m_pCharacter->GetParent()->RemoveChild(m_pCharacter);
  delete m_pCharacter;
  // Cleared so that a second run does not delete the figure again, and so that the next opening's
  // BuildModel makes a new one.
  m_pCharacter = nullptr;
  m_turntable.Show(0);
  m_turntable.Unhang();
  ReleaseIcons(m_icons);
  // The remembered names go together with the icons they refer to. If they stayed, ItemIcon would
  // hand out the name of a released image at the next opening and never load it again.
  m_iconImages.clear();
}

void CStageCloth::OnClose() { CloseRoutine(); }

std::string CStageCloth::ItemIcon(const SItemRecord* item) {
  // A scheme another screen loaded may be gone by the time this one
  // paints: load it here, as every screen that shows icons does.
  if (!item) return kNoImage;
  const uint32_t id = static_cast<uint32_t>(item->Index);
  // One load per item while the screen is open: every repaint asks again.
  if (auto known = m_iconImages.find(id); known != m_iconImages.end()) return known->second;
  std::string image;
  // A failed load is not remembered, so the next repaint tries it again. Until then the cell
  // counts as having no icon.
  if (!LoadIcon(id, image)) return kNoImage;
  // Each id that loaded is noted once, because later calls return from the cache above. So
  // CloseRoutine releases each icon once for its one load.
  m_icons.push_back(id);
  m_iconImages.emplace(id, image);
  return image;
}

void CStageCloth::ResetView() {
  const bool accessories = Mode() == 32;
  // The parts behind the six tabs. The accessories use only four, and -1 marks a tab that has no
  // part and whose widgets are hidden.
  static constexpr int kClothes[kTabs] = {0, 1, 2, 3, 4, 5}, kAccessories[kTabs] = {6, 7, 8, 10, -1, -1};
  for (int i = 0; i < kTabs; ++i) m_aTabs[static_cast<size_t>(i)] = accessories ? kAccessories[i] : kClothes[i];
  // From here on each wanted value and its shown twin are set apart on purpose, such as m_nKey at
  // -1 against m_nShownKey at -2, or m_nFix at kNone against m_nShownFix at 0. That makes each
  // painter run once at the next Update. Setting a pair equal would leave the last visit's picture
  // standing.
  m_preview.fill(kNone);
  m_nPart = m_aTabs[0];
  m_nShownPart = -2;
  m_nOffset = 0;
  m_nShownOffset = -1;
  m_nKey = -1;
  m_nShownKey = -2;
  m_nMessage = -1;
  m_nShownMessage = 0;
  m_nFix = kNone;
  m_nShownFix = 0;
  m_nSeparate = kNone;
  m_nShownSeparate = 0;
  m_nCombined = kNone;
  m_nShownCombined = 0xFFFFFFFEu;
  m_bCombine = false;
  m_bShownCombine = true;
  m_bSetHelp = false;
  m_bShownSetHelp = true;
  m_nWaitingToWear = kNone;
  m_bOverCharacter = false;
  m_nLastMessage = 0;
  RebuildSetLists();
  // Opens on the first tab that has a stored piece and selects its first one. lower_bound(100)
  // skips the worn piece's key: a bag with keys 3 and 102 selects 102. If no tab stores anything,
  // the first tab stays chosen with no selection.
  for (int part : m_aTabs) {
    const CharacterSlotMap* bag = PartBag(part);
    if (!bag) continue;
    auto it = bag->lower_bound(100);
    if (it == bag->end()) continue;
    m_nPart = part;
    m_nKey = it->first;
    break;
  }
  BuildModel();
  SetUpWidgets();
  // SetState turns m_bActive on only after this method returns, so a first opening is painted by
  // the next regular Update. This call serves a reset of a view that is already active.
  if (m_bActive) Update();
}

void CStageCloth::SetUpWidgets() {
  // Shows everything first; what has to stay hidden is hidden afterwards. Moving this line down
  // would bring the unused tabs and the info box back.
  SetWidgetChildrenVisible("gui_cloth", true);
  for (int i = 0; i < kTabs; ++i) {
    const int p = m_aTabs[static_cast<size_t>(i)];
    static constexpr const char* kTabWidgets[] = {
        "gui_cloth_say_select_label%d", "gui_cloth_say_%d",          "gui_cloth_say_select_rate%d",
        "gui_cloth_say_select_side%d",  "gui_cloth_say_select%d",    "gui_cloth_say_select_lock%d",
        "gui_cloth_lab_normal_bg%d",    "gui_cloth_lab_normal_icon%d", "gui_cloth_lab_up_icon%d",
        "gui_cloth_lab_empty%d"};
    for (const char* f : kTabWidgets) ShowWidget(Numbered(f, i), p != -1);
    if (p == -1) continue;
    const std::string icon = kTabIcon[p];
    SetImage(Numbered("gui_cloth_say_%d", i), kSlotImage[p]);
    SetUserData(Numbered("gui_cloth_say_select%d", i), static_cast<uint32_t>(p));
    SetImage(Numbered("gui_cloth_lab_normal_icon%d", i), icon.empty() ? kNoImage : "set:change_cloth_05 image:icon_n_" + icon);
    SetImage(Numbered("gui_cloth_lab_up_icon%d", i), icon.empty() ? kNoImage : "set:change_cloth_06 image:icon_b_" + icon);
    // Two numbers share the user data: the part in the low 16 bits and a tip number, part + 16, in
    // the high ones. Part 2 gives 0x120002, from which OnTab takes 2 and OnTipsEnter takes 18.
    SetUserData(Numbered("gui_cloth_lab_empty%d", i), static_cast<uint32_t>(p + ((p + 16) << 16)));
  }
  // List cells are tagged from 100 and worn slots with their part number, so one handler can tell
  // them apart by value. The tag names the cell on screen; the bag key is the tag plus m_nOffset.
  for (int k = 0; k < kListCells; ++k) SetUserData(Numbered("gui_cloth_select%d", k), static_cast<uint32_t>(100 + k));
  PrepareScrollBar("gui_cloth_scroll_big", 3, 1);
  PrepareScrollBar("gui_cloth_combine_l_coorditem_scroll_big", 3, 1);
  PrepareScrollBar("gui_cloth_combine_r_itemlist_scroll_big", 5, 1);
  // The second value is a string id; 0 leaves the box empty, to be filled when there is something
  // to say.
  const std::pair<const char*, int> texts[] = {{"gui_cloth_message_text", 0},
                                               {"gui_cloth_saparate_textinfo", 1413},
                                               {"gui_cloth_fix_message", 1404},
                                               {"gui_cloth_combine_r_iteminfo_coord", 1415},
                                               {"gui_cloth_combine_r_iteminfo_decompo", 1414},
                                               {"gui_cloth_combine_r_iteminfo_describe", 0},
                                               {"gui_cloth_combine_setget_describe", 0}};
  for (const auto& [name, id] : texts) {
    BRELGUIX::CMultiLineEditboxWidget box{name};
    if (!box.IsValid()) continue;
    box.SetReadOnly(true);
    box.SetTextW(id ? Text(id) : u"");
  }
  BRELGUIX::CComboboxWidget days{"gui_cloth_fix_day_combox"};
  if (days.IsValid()) {
    days.SetReadOnly(true);
    days.SetProperty("EditboxHeight", "29");
    days.SetProperty("DropListSubWidth", "28");
    days.SetProperty("ButtonWidth", "29");
    days.SetProperty("EditboxBorderWidthX", "8");
    days.SetProperty("DropListBorderWidthX", "8");
    days.SetProperty("DropListBorderWidthY", "8");
  }
  for (const char* w : {"gui_cloth_msg", "gui_cloth_saparate", "gui_cloth_fix", "gui_cloth_combine_root",
                        "gui_cloth_combine_setget", "gui_cloth_combine_sethelp"})
    BRELGUIX::CWidget(w).SetRenderGroup(0);
  ShowWidget("gui_cloth_info", false);
  SetUserData("gui_cloth_combine_r_itemlist_boy", 0);
  SetUserData("gui_cloth_combine_r_itemlist_girl", 1);
  for (int i = 0; i < 12; ++i) SetUserData(Numbered("gui_cloth_combine_l_coordslot_item_select%d", i), static_cast<uint32_t>(i));
  for (int j = 0; j < kCandidateCells; ++j)
    SetUserData(Numbered("gui_cloth_combine_l_coorditem_item_select%d", j), static_cast<uint32_t>(j));
  SetImage("gui_cloth_kuang_gui_cloth_temp",
           Mode() == 32 ? "set:star_temp image:kuang_dresser_temp" : "set:kuang_temp image:kuang_cloth_temp");
}

void CStageCloth::Update() {
  if (!m_bActive) return;
  // The list goes first because it moves m_nPart into m_nShownPart, which Selected reads for the
  // painters after it. It also resets m_nShownKey when the cells change, which PaintSelection
  // needs in the same pass.
  PaintList();
  PaintWornSlots();
  PaintSelection();
  PaintMessage();
  PaintFix();
  PaintSeparate();
  PaintCombine();
  PaintSetHelp();
  PaintSetGet();
}

// ---- Views ----

void CStageCloth::PaintList() {
  if (m_nPart != m_nShownPart) {
    // A tab change drops a list selection; the opening's pre-selection stays.
    if (m_nKey >= 100 && m_nShownPart != -2) m_nKey = -1;
    m_nShownPart = m_nPart;
    m_nOffset = 0;
    // Offsets are multiples of 5, so 1 never equals one and the test below lets the new part's
    // list be painted.
    m_nShownOffset = 1;
    for (int i = 0; i < kTabs; ++i) ShowWidget(Numbered("gui_cloth_lab_up%d", i), m_aTabs[static_cast<size_t>(i)] == m_nPart);
  }
  if (m_nOffset == m_nShownOffset) return;
  m_nShownOffset = m_nOffset;
  // The same cell now stands for another key, so the selection frame and the info panel have to be
  // painted again even if m_nKey did not change.
  m_nShownKey = -2;
  const CharacterSlotMap* bag = PartBag(m_nShownPart);
  // The map is ordered, so its last key is the largest. If only the worn piece is there, that key
  // is below 100 and ListRows falls back to three rows.
  const int32_t largest = bag && !bag->empty() ? bag->rbegin()->first : 0;
  m_nRows = ListRows(largest);
  ShowWidget("gui_cloth_scroll_big", m_nRows > 3);
  // Pulls the view back when the list has become shorter. With 5 rows and an offset of 15, the
  // first row would be 3 but can be at most 2, so both offsets become 10. Setting both keeps the
  // next Update from painting again.
  if (m_nOffset / 5 > m_nRows - 3) m_nOffset = m_nShownOffset = (m_nRows - 3) * 5;
  if (m_nRows > 3) {
    BRELGUIX::CScrollbarWidget bar{"gui_cloth_scroll_big"};
    bar.SetDocumentSize(static_cast<float>(m_nRows));
    bar.SetScrollPosition(static_cast<float>(m_nOffset / 5));
  }
  std::set<int32_t> blank;  // shown cells left without an icon
  for (int k = 0; k < kListCells; ++k) {
    std::string icon = kNoImage, cover = kNoImage, mark = kNoImage;
    if (const uint32_t serial = SerialAt(m_nShownPart, 100 + m_nOffset + k)) {
      if (const SInventoryItem* item = Owned(serial)) {
        icon = ItemIcon(Item(item->GetItemId()));
        // A piece shows its grade only once it is opened. A wrapped one gets the wrap cover
        // instead, and so does a serial whose item is not in the inventory.
        if (IsOpened(*item)) {
          const std::string r = RarityMark(*item);
          if (!r.empty()) mark = r;
          if (IsWornOut(*item)) cover = "set:change_cloth_08 image:item_big_disable";
        } else {
          cover = "set:change_cloth_10 image:wrap";
        }
      } else {
        cover = "set:change_cloth_10 image:wrap";
      }
    }
    SetImage(Numbered("gui_cloth_select_label%d", k), icon);
    SetImage(Numbered("gui_cloth_wrap%d", k), cover);
    SetImage(Numbered("gui_cloth_rate%d", k), mark);
    if (icon == kNoImage) blank.insert(100 + m_nOffset + k);
  }
  // One line a repaint: the item ids kept in the part's bag, so a log shows
  // which pieces land under which part, and which shown cell lacks its icon.
  std::string ids;
  if (bag)
    for (auto it = bag->lower_bound(100); it != bag->end(); ++it)
      if (const SInventoryItem* item = Owned(it->second))
        ids += " " + std::to_string(item->GetItemId()) + (blank.count(it->first) ? " (no icon)" : "");
  BREL_Print(1, "Wardrobe part %d:%s\n", m_nShownPart, ids.empty() ? " empty" : ids.c_str());
}

void CStageCloth::PaintWornSlots() {
  const SCharacterRecord* r = Record();
  if (!r) return;
  ClothParts worn{};
  for (int k = 0; k < 12; ++k) worn[static_cast<size_t>(k)] = CharacterFields::EquippedLook(*r, k);
  // Compares all twelve parts, not only those with a tab, because the figure wears them all. With
  // nothing changed, the figure is not rebuilt.
  if (worn == m_preview) return;
  m_preview = worn;
  BREL_Print(1, "Wardrobe: the figure and the worn slots show%s\n", WornItemIds(*r).c_str());
  if (m_pCharacter) {
    uint32_t base[12];
    for (int k = 0; k < 12; ++k) base[k] = CharacterFields::BaseLook(*r, k);
    // The present figure is passed in and the result is taken as the new one, so m_pCharacter has
    // to be assigned here even when it already exists.
    m_pCharacter = BuildShopCharacter(*this, m_pCharacter, m_preview.data(), base);
  }
  for (int i = 0; i < kTabs; ++i) {
    const int p = m_aTabs[static_cast<size_t>(i)];
    bool lock = false;
    if (p == -1) {
      ShowWidget(Numbered("gui_cloth_say_select_rate%d", i), false);
      ShowWidget(Numbered("gui_cloth_say_select_label%d", i), false);
      ShowWidget(Numbered("gui_cloth_say_select_lock%d", i), false);
      continue;
    }
    std::string label = kNoImage, rate = kNoImage;
    if (const SInventoryItem* item = Owned(m_preview[static_cast<size_t>(p)])) {
      const SItemRecord* rec = Item(item->GetItemId());
      label = ItemIcon(rec);
      // A piece can fill a slot that is not of its own type, and that slot is shown locked. A
      // piece of type 2 that also fills slot 3 appears in both, with the lock on slot 3.
      lock = rec && rec->Type != p;
      const std::string mark = RarityMark(*item);
      if (!mark.empty()) rate = mark;
    }
    SetImage(Numbered("gui_cloth_say_select_label%d", i), label);
    SetImage(Numbered("gui_cloth_say_select_rate%d", i), rate);
    ShowWidget(Numbered("gui_cloth_say_select_rate%d", i), true);
    ShowWidget(Numbered("gui_cloth_say_select_label%d", i), true);
    ShowWidget(Numbered("gui_cloth_say_select_lock%d", i), lock);
  }
}

void CStageCloth::PaintSelection() {
  if (m_nKey == m_nShownKey) return;
  m_nShownKey = m_nKey;
  // A key from 100 up marks a list cell and a lower one a worn slot, so one comparison per row of
  // widgets is enough. With an offset of 5, key 107 marks cell 2; a key scrolled out of view marks
  // none.
  for (int k = 0; k < kListCells; ++k)
    SetImage(Numbered("gui_cloth_select_side%d", k), 100 + m_nOffset + k == m_nKey ? kSelect : kSide);
  for (int i = 0; i < kTabs; ++i)
    SetImage(Numbered("gui_cloth_say_select_side%d", i), m_aTabs[static_cast<size_t>(i)] == m_nKey ? kSelect : kSide);
  PaintInfo();
}

void CStageCloth::PaintInfo() {
  // Everything is hidden first, and only what fits the selected piece is shown again. With no
  // selection the panel therefore ends up with empty texts and no action buttons.
  for (const char* w : {"gui_cloth_sx_00", "gui_cloth_sx_01", "gui_cloth_lv_01", "gui_cloth_sx_02", "gui_cloth_lv_02",
                        "gui_cloth_sx_03", "gui_cloth_lv_03", "gui_cloth_Open", "gui_cloth_Wear", "gui_cloth_Fix",
                        "gui_cloth_Remove", "gui_cloth_Gift", "gui_cloth_Delete", "gui_cloth_Info", "gui_cloth_Saparate",
                        "gui_cloth_down_right_BG03", "gui_cloth_down_right_BG04"})
    ShowWidget(w, false);
  EnableWidget("gui_cloth_Saparate", false);
  ShowWidget("gui_cloth_compose", true);
  EnableWidget("gui_cloth_compose", false);
  m_turntable.Show(0);
  std::string name, time, status = kNoImage;
  uint32_t serial = 0;
  bool wrapped = false;
  const SCharacterRecord* r = Record();
  // A list key is looked up in the painted part's bag. A worn key is read from the record's
  // equipped pieces, so a slot filled by another part's piece still shows that piece.
  if (m_nKey >= 100) serial = Selected();
  else if (m_nKey >= 0 && m_nKey < 12 && r) serial = CharacterFields::EquippedLook(*r, m_nKey);
  if (const SInventoryItem* item = Owned(serial)) {
    const SItemRecord* rec = Item(item->GetItemId());
    m_turntable.Show(item->GetItemId());
    if (rec) name = rec->Name;
    SItemDuration d;
    d.days = item->GetDays();
    d.wornOut = IsWornOut(*item);
    d.opened = IsOpened(*item);
    d.startSeconds = static_cast<double>(OleDate::StartSeconds(StartDate(*item)));
    time = DurationText(d, static_cast<double>(m_pClient->ServerSeconds()));
    BREL_Print(1, "Wardrobe: item %u shows days %s\n", static_cast<unsigned>(item->GetItemId()), time.c_str());
    const bool opened = IsOpened(*item), wornOut = IsWornOut(*item), set = item->IsPackage();
    const int key = item->GetPosition();
    wrapped = !opened;
    if (!opened) {
      status = "set:change_cloth_08 image:wrapped";
    } else if (set) {
      status = "set:change_cloth_11 image:set";
    } else if (item->m_setAttributes.empty()) {
      ShowWidget("gui_cloth_sx_00", true);
      status = "set:change_cloth_08 image:normal";
    } else {
      const size_t n = item->m_setAttributes.size();
      // Two attributes use the widgets 01 and 02, a single one uses 03. The loop below writes the
      // first attribute into both 01 and 03, and these lines decide which of them is seen.
      for (const char* w : {"gui_cloth_sx_01", "gui_cloth_lv_01", "gui_cloth_sx_02", "gui_cloth_lv_02"}) ShowWidget(w, n > 1);
      for (const char* w : {"gui_cloth_sx_03", "gui_cloth_lv_03"}) ShowWidget(w, n == 1);
      bool first = true;
      for (uint16_t id : item->m_setAttributes) {
        // Without a data manager this yields an empty iterator. The next line tests the manager
        // first, so that iterator is never compared with anything.
        auto b = g_pGameDataManager ? g_pGameDataManager->m_mapBonus.find(id) : decltype(g_pGameDataManager->m_mapBonus.end()){};
        if (!g_pGameDataManager || b == g_pGameDataManager->m_mapBonus.end()) continue;
        char image[64];
        // Attributes share one picture per ten: Index 123 shows image 120, and Index 7 shows 000.
        // The exact strength appears as the level text next to it.
        std::snprintf(image, sizeof image, "set:change_cloth_14 image:%03d", b->second.Index / 10 * 10);
        const std::string level = std::to_string(b->second.Plus);
        if (first) {
          SetImage("gui_cloth_sx_01", image);
          SetText("gui_cloth_lv_01", level);
          SetImage("gui_cloth_sx_03", image);
          SetText("gui_cloth_lv_03", level);
          ShowWidget("gui_cloth_down_right_BG03", false);
          ShowWidget("gui_cloth_down_right_BG04", true);
          first = false;
        } else {
          SetImage("gui_cloth_sx_02", image);
          SetText("gui_cloth_lv_02", level);
          ShowWidget("gui_cloth_down_right_BG03", true);
          ShowWidget("gui_cloth_down_right_BG04", false);
        }
      }
      const int32_t v = AttributeValue(*item);
      status = v >= 5 ? "set:change_cloth_08 image:extra" : v >= 3 ? "set:change_cloth_11 image:very" : "set:change_cloth_08 image:rare";
    }
    // Worn out replaces the grade chosen above, so this has to come last. A wrapped piece keeps
    // its wrapped picture.
    if (opened && wornOut) status = "set:change_cloth_08 image:wornout";
    // String 150 is read as a number. Separating a set is disabled when it is 3, and composing is
    // enabled only when it is 0, which is also what atoi gives for text that is no number.
    const int language = std::atoi(TextUtf8(150).c_str());
    ShowWidget("gui_cloth_Open", !opened);
    // A position below 100 means the piece is worn, so it can only be taken off; from 100 up it
    // lies in the list and can be worn, given or deleted. A worn-out piece offers Fix in place of
    // Wear.
    ShowWidget("gui_cloth_Wear", opened && !wornOut && key >= 100);
    ShowWidget("gui_cloth_Fix", wornOut);
    ShowWidget("gui_cloth_Remove", key < 100);
    ShowWidget("gui_cloth_Gift", key >= 100);
    ShowWidget("gui_cloth_Delete", key >= 100);
    ShowWidget("gui_cloth_Saparate", set);
    EnableWidget("gui_cloth_Saparate", set && opened && !wornOut && key >= 100 && language != 3);
    ShowWidget("gui_cloth_compose", !set);
    EnableWidget("gui_cloth_compose", !set && language == 0);
  }
  // A wrapped piece says what that is and how it is opened.
  SetTextW("gui_cloth_wrap_hint0", wrapped ? Text(4210) : u"");
  SetTextW("gui_cloth_wrap_hint1", wrapped ? Text(4211) : u"");
  if (wrapped) BREL_Print(1, "Wardrobe: the wrapped piece's hint shows\n");
  SetText("gui_cloth_name_text_shadow", name);
  SetText("gui_cloth_name_text", name);
  SetText("gui_cloth_time_text", time);
  SetImage("gui_cloth_object_status", status);
}

void CStageCloth::PaintMessage() {
  if (m_nMessage == m_nShownMessage) return;
  m_nShownMessage = m_nMessage;
  // -1 means no box and 0 the question whether to dump the piece, the one value that brings a text
  // and the yes and no buttons. Values above 1 show the single ok button.
  ShowWidget("gui_cloth_msg", m_nMessage != -1);
  ShowWidget("gui_cloth_message_yes", m_nMessage <= 0);
  ShowWidget("gui_cloth_message_no", m_nMessage <= 0);
  ShowWidget("gui_cloth_message_ok", m_nMessage > 1);
  SetTextW("gui_cloth_message_text", m_nMessage == 0 ? DumpQuestion() : u"");
}

// The question names the piece it would dump: "this item" alone leaves him
// to guess which one was chosen.
std::u16string CStageCloth::DumpQuestion() const {
  const SInventoryItem* item = Owned(Selected());
  const SItemRecord* rec = item ? Item(item->GetItemId()) : nullptr;
  if (!rec || rec->Name.empty()) return Text(1401);
  return TextWith(kTextDumpNamed, yb::Utf8ToUtf16(rec->Name));
}

// ---- Operations ----

void CStageCloth::CancelDrag() {
  m_dragIcon.Hide();
  m_strHover.clear();
  m_strDrop.clear();
  m_bDragging = false;
}

void CStageCloth::PressCell(uint32_t u, int button) {
  HideTips();
  // List cells add the scroll offset: tag 103 with an offset of 10 selects key 113. A worn slot's
  // tag is its key and its part at once, so pressing it also switches the list to that part.
  if (u > 99) {
    m_nKey = static_cast<int>(u) + m_nOffset;
  } else {
    m_nKey = static_cast<int>(u);
    m_nPart = static_cast<int>(u);
  }
  // Button 0 only selects: the serial stays 0, Owned gives null and nothing is sent. Other buttons
  // act on the piece at once. m_nPart is used because m_nShownPart changes only at the next
  // Update.
  const uint32_t serial = button != 0 ? SerialAt(m_nPart, m_nKey) : 0;
  if (const SInventoryItem* item = Owned(serial)) {
    const SItemRecord* rec = Item(item->GetItemId());
    if (u <= 99) {
      m_pClient->SendUnload(static_cast<uint16_t>(u), static_cast<uint16_t>(FreeKey(static_cast<int>(u))));
    } else if (!IsOpened(*item)) {
      // The order of the tests matters: a wrapped piece has to be opened before its state counts,
      // and a worn-out one leads to the fix box instead of being worn.
      if (!WearAllowedExactly(rec)) Message(1412);
      else m_pClient->SendOpen(serial);
    } else if (IsWornOut(*item)) {
      m_nFix = serial;
    } else if (WearAllowedByMask(rec)) {
      m_pClient->SendEquip(static_cast<uint16_t>(m_nPart), serial);
    } else {
      Message(1400);
    }
  }
  CancelDrag();
}

void CStageCloth::EnterCell(const std::string& widget, uint32_t u, float x, float y) {
  // During a drag the cell under the pointer is only noted as the target. m_strHover must keep
  // naming the cell the drag began on, and no tip is shown.
  if (m_bDragging) {
    m_strDrop = widget;
    return;
  }
  m_strHover = widget;
  uint32_t serial = 0;
  int part = m_nShownPart, mode = 1;
  if (u < 100) {
    part = static_cast<int>(u);
    serial = SerialAt(part, static_cast<int32_t>(u));
    mode = 2;
  } else {
    serial = SerialAt(part, static_cast<int32_t>(u) + m_nOffset);
  }
  CTipsPanel* t = Tips();
  if (!t) return;
  if (!serial) t->ShowTips();
  else t->ShowItemTips(serial, part, static_cast<int>(x), static_cast<int>(y), mode);
}

void CStageCloth::LeaveCell() {
  // In a drag only the target is forgotten; the source in m_strHover is still needed by EndDrag.
  // Letting go outside a cell then finds no target and sends nothing.
  if (m_bDragging) m_strDrop.clear();
  else m_strHover.clear();
  HideTips();
}

void CStageCloth::StartDrag(float, float) {
  if (m_bDragging || m_strHover.empty()) return;
  const uint32_t s = UserData(m_strHover);
  const uint32_t serial = s > 99 ? SerialAt(m_nShownPart, static_cast<int32_t>(s) + m_nOffset)
                                 : SerialAt(static_cast<int>(s), static_cast<int32_t>(s));
  const SInventoryItem* item = Owned(serial);
  // A piece without an item record has no icon to drag, so the drag does not begin. An empty cell
  // ends here too, since serial 0 has no item.
  if (!item || !Item(item->GetItemId())) return;
  m_dragIcon.Show(Item(item->GetItemId())->Icon, 0.7f);
  m_bDragging = true;
  HideTips();
}

void CStageCloth::WearDropped(uint32_t serial) {
  const SInventoryItem* item = Owned(serial);
  if (!item) return;
  if (WearAllowedByMask(Item(item->GetItemId()))) m_pClient->SendEquip(static_cast<uint16_t>(m_nShownPart), serial);
  else Message(1400);
}

void CStageCloth::EndDrag() {
  if (m_bDragging && !m_strDrop.empty()) {
    // The source and target tags decide what happens. List to list moves the piece, so with an
    // offset of 5 a drag from tag 101 to 107 moves the piece at key 106 to key 112. List to the
    // shown part's worn slot wears it. Between two worn slots nothing happens.
    const uint32_t s = UserData(m_strHover), t = UserData(m_strDrop);
    if (s > 99) {
      const uint32_t source = SerialAt(m_nShownPart, static_cast<int32_t>(s) + m_nOffset);
      if (t > 99 && source) m_pClient->SendMove(source, static_cast<uint16_t>(static_cast<int>(t) + m_nOffset));
      else if (static_cast<int>(t) == m_nShownPart && source) WearDropped(source);
    } else if (t > 99) {
      const int32_t q = static_cast<int32_t>(t) + m_nOffset;
      // A worn piece dropped on a stored one asks to wear the stored one instead. Dropped on an
      // empty cell, it is taken off and put at that key.
      if (const uint32_t occupant = SerialAt(m_nShownPart, q)) WearDropped(occupant);
      else m_pClient->SendUnload(static_cast<uint16_t>(s), static_cast<uint16_t>(q));
    }
  }
  m_dragIcon.Hide();
  // The pointer now rests on the target cell, whose enter event was recorded only as the drop
  // target. Taking it over as the hovered cell lets a new drag start from there without leaving it
  // first.
  m_strHover = m_strDrop;
  m_strDrop.clear();
  m_bDragging = false;
  HideTips();
}

int CStageCloth::OnMouseDragStart(const BREL_UEvent& e) {
  if (e.code == 0) StartDrag(static_cast<float>(e.x), static_cast<float>(e.y));
  return 1;
}

int CStageCloth::OnMouseDragMove(const BREL_UEvent& e) {
  if (e.code != 0) return 1;
  if (m_bDragging) m_dragIcon.Follow(e);
  if (m_bOverCharacter && m_pCharacter) TurnFigure(*m_pCharacter, e);
  return 1;
}

int CStageCloth::OnMouseDragEnd(const BREL_UEvent& e) {
  if (e.code == 0) EndDrag();
  return 1;
}

int CStageCloth::OnKeyboardKeyUp(const BREL_UEvent& e) {
  const int key = static_cast<int>(e.code);
  if (key == 1) {
    m_nFix = kNone;
    m_nMessage = -1;
  } else if (key == 28 || key == 156) {
    // The keys 28 and 156 answer only what has been painted, hence the shown values. Both kNone
    // and the 0 from ResetView mean that no fix box is up yet.
    if (m_nShownFix != kNone && m_nShownFix > 0) ConfirmFix();
    if (m_nShownMessage != -1) {
      if (m_nShownMessage == 0)
        if (const uint32_t serial = Selected()) m_pClient->SendDrop(serial);
      m_nMessage = -1;
    }
  }
  return 1;
}

// ---- Results ----

void CStageCloth::OnGameDropItemOK(int32_t, uint32_t) {
  ForceList();
  // The selected key no longer holds the dropped piece, so the selection is cleared instead of
  // staying on an empty cell.
  m_nKey = -1;
}

void CStageCloth::OnGameEquipOK(int32_t, int32_t slot, uint32_t serial) {
  if (const SInventoryItem* item = Owned(serial))
    BREL_Print(1, "Wardrobe: wearing item %u in part %d\n", static_cast<unsigned>(item->GetItemId()), item->GetBag());
  // Ends the chain that a combined set starts: OnGameOpenPackageOK asks to wear the awaited
  // serial, and the serial is held until this reply confirms it.
  if (serial == m_nWaitingToWear) m_nWaitingToWear = kNone;
  ForceList();
  // The selection follows the piece to its new place: 3 marks a worn slot, 104 a list cell. The
  // cast reads the number as signed 16 bits, so 65535 would become -1, no selection.
  m_nKey = static_cast<int16_t>(slot);
}

void CStageCloth::OnGameUnloadOK(int32_t, int32_t, int32_t slot, uint32_t serial) {
  if (const SInventoryItem* item = Owned(serial))
    BREL_Print(1, "Wardrobe: took off item %u from part %d\n", static_cast<unsigned>(item->GetItemId()), item->GetBag());
  ForceList();
  m_nKey = static_cast<int16_t>(slot);
}

void CStageCloth::OnGameOpenPackageOK(int32_t, uint32_t serial) {
  // Only a piece being waited for is put on after opening; packages opened by hand just stay in
  // the list.
  if (serial == m_nWaitingToWear) m_pClient->SendEquip(m_nCombinedPart, serial);
  ForceList();
  // The key stays the same while the piece changes from wrapped to opened, so the shown key is set
  // off to have the info panel painted again.
  m_nShownKey = -1;
}

void CStageCloth::OnGameMoveItemUpdate(int32_t, int32_t, uint32_t, int32_t keyB, uint32_t) {
  ForceList();
  m_nKey = static_cast<int16_t>(keyB);
  m_nShownKey = -1;
}

void CStageCloth::OnGameItemTimeout(int32_t, uint32_t, uint32_t) {
  ForceList();
  m_nShownKey = -1;
}

// ---- Layout events ----

namespace {
float Rounded(const char* bar) { return std::floor(BRELGUIX::CScrollbarWidget(std::string(bar)).GetScrollPosition() + 0.5f); }
}  // namespace

bool CStageCloth::OnBigBlue(const BRELGUI::CEventArgs&) {
  const int offset = 5 * static_cast<int>(Rounded("gui_cloth_scroll_big"));
  if (offset != m_nOffset) m_nOffset = offset;
  return true;
}
bool CStageCloth::OnOpen(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const uint32_t serial = Selected();
  const SInventoryItem* item = Owned(serial);
  if (!serial || !item) return true;
  const SItemRecord* rec = Item(item->GetItemId());
  if (rec && WearAllowedExactly(rec)) m_pClient->SendOpen(serial);
  else Message(1412);
  return true;
}
bool CStageCloth::OnWear(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const uint32_t serial = Selected();
  const SInventoryItem* item = Owned(serial);
  if (!serial) return true;
  if (!item || !WearAllowedExactly(Item(item->GetItemId()))) Message(1400);
  else m_pClient->SendEquip(item->GetBag(), serial);
  return true;
}
bool CStageCloth::OnFix(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0)
    if (const uint32_t serial = Selected()) m_nFix = serial;
  return true;
}
bool CStageCloth::OnRemove(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0 && Selected())
    m_pClient->SendUnload(static_cast<uint16_t>(m_nShownPart), static_cast<uint16_t>(FreeKey(m_nShownPart)));
  return true;
}
bool CStageCloth::OnGift(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const uint32_t serial = Selected();
  const SInventoryItem* item = Owned(serial);
  if (!serial) return true;
  // A gift is refused when the star points are below 0 or when the piece has been opened, so only
  // a wrapped one reaches the mailbox. The mailbox stage is opened before it is given the item to
  // send.
  if (m_pClient->StarPoints() < 0) {
    Message(2722);
  } else if (item && IsOpened(*item)) {
    Message(2723);
  } else if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_MAILBOX, 5);
    if (auto* mail = dynamic_cast<CStageMailbox*>(g_pGUISystem->GetStage(GUI_STAGE_MAILBOX)))
      mail->OpenSendItem(serial, item ? item->GetBag() : m_nShownPart);
  }
  return true;
}
bool CStageCloth::OnDelete(const BRELGUI::CEventArgs& e) {
  // Only raises the question. The drop request goes out from OnMsgYes, or from the confirming keys
  // in OnKeyboardKeyUp.
  if (ButtonOf(e) == 0 && Selected()) m_nMessage = 0;
  return true;
}
bool CStageCloth::OnBack(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  if (g_pGUISystem) {
    g_pGUISystem->OpenStage(GUI_STAGE_ROOMLIST, 2);
    g_pGUISystem->PlayCameraAnimation(0, "camera_list_shop", false);
  }
  SetState(1);
  return true;
}
bool CStageCloth::OnReset(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  const SCharacterRecord* r = Record();
  for (int a : m_aTabs) {
    if (a == -1 || !r) continue;
    const SInventoryItem* item = Owned(CharacterFields::EquippedLook(*r, a));
    // A piece that fills several slots is taken off once, through the part it belongs to: with bag
    // 2 and a place in slots 2 and 3, only slot 2 sends. Only the parts of the present tabs are
    // cleared, so clothes stay on in the accessory view.
    if (item && item->GetBag() == a)
      m_pClient->SendUnload(static_cast<uint16_t>(a), static_cast<uint16_t>(FreeKey(a)));
  }
  return true;
}
bool CStageCloth::OnSelect(const BRELGUI::CEventArgs& e) {
  PressCell(UserDataOf(e), ButtonOf(e));
  return true;
}
bool CStageCloth::OnEnter(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  EnterCell(WidgetNameOf(e), UserDataOf(e), x, y);
  return true;
}
bool CStageCloth::OnLeave(const BRELGUI::CEventArgs&) {
  LeaveCell();
  return true;
}
bool CStageCloth::OnMove(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* t = Tips()) t->PlaceTips2Box(static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageCloth::OnCharacterEnter(const BRELGUI::CEventArgs&) {
  m_bOverCharacter = true;
  return true;
}
bool CStageCloth::OnCharacterLeave(const BRELGUI::CEventArgs&) {
  m_bOverCharacter = false;
  return true;
}
bool CStageCloth::OnTab(const BRELGUI::CEventArgs& e) {
  // The low half of the tag is the part; the high half belongs to the tip. The list changes at the
  // next Update, which also drops a list selection of the old part.
  if (ButtonOf(e) == 0) m_nPart = static_cast<int>(UserDataOf(e) & 0xFFFF);
  return true;
}
bool CStageCloth::OnTipsEnter(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* t = Tips()) t->SetTip(static_cast<int>(UserDataOf(e) >> 16), static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageCloth::OnTipsLeave(const BRELGUI::CEventArgs&) {
  if (CTipsPanel* t = Tips()) t->ClearTip();
  return true;
}
bool CStageCloth::OnTipsMove(const BRELGUI::CEventArgs& e) {
  float x = 0, y = 0;
  MouseOf(e, x, y);
  if (CTipsPanel* t = Tips()) t->MoveTip(static_cast<int>(x), static_cast<int>(y));
  return true;
}
bool CStageCloth::OnMsgYes(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0) return true;
  // Tests the question that is on screen, and looks the piece up again now, so a piece that has
  // gone in the meantime gives serial 0 and sends nothing.
  if (m_nShownMessage == 0)
    if (const uint32_t serial = Selected()) m_pClient->SendDrop(serial);
  m_nMessage = -1;
  return true;
}
bool CStageCloth::OnMsgNo(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) == 0) m_nMessage = -1;
  return true;
}
bool CStageCloth::OnGotoShop(const BRELGUI::CEventArgs& e) {
  if (ButtonOf(e) != 0 || !g_pGUISystem) return true;
  if (auto* menu = dynamic_cast<CStageMenu*>(g_pGUISystem->GetStage(GUI_STAGE_MENU))) menu->OpenStage(33);
  return true;
}
bool CStageCloth::OnHideTip(const BRELGUI::CEventArgs&) {
  HideTips();
  return true;
}

#pragma once
// The wardrobe (slot 5): the current character's clothes (menu mode 31) or
// accessories (mode 32) part by part, worn and removed on the shop scene's
// figure, opened, fixed, given away, deleted, combined into sets and taken
// apart again. Handlers only change requested values; the per-frame Update
// compares each with the value last drawn and repaints that view, and a
// result forces a repaint by setting a drawn value to one that never
// occurs. Requests leave through IClothClient; the network client has
// applied each confirmed change to the character record before the result
// arrives.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/AccountData.h"
#include "gui/GuiPrevRoot.h"
#include "gui/room/RoomPopup.h"  // CDragIcon
#include "gui/shop/ShopStage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

class CGuiCharacter;
struct SCharacterRecord;
struct SItemRecord;

using ClothParts = std::array<uint32_t, 12>;

// The wardrobe's requests; each marks its pending bit first.
class IClothClient {
 public:
  virtual ~IClothClient() = default;
  virtual void SendEquip(uint16_t part, uint32_t serial) = 0;
  virtual void SendUnload(uint16_t part, uint16_t key) = 0;
  virtual void SendOpen(uint32_t serial) = 0;
  virtual void SendDrop(uint32_t serial) = 0;
  virtual void SendMove(uint32_t serial, uint16_t key) = 0;
  virtual void SendFix(uint32_t serial, uint8_t currency, float factor, uint16_t days) = 0;
  virtual void SendSeparateSet(uint32_t serial, const ClothParts& keys) = 0;
  virtual void SendCombineSet(uint32_t setId, uint32_t key, const ClothParts& serials) = 0;
  virtual int32_t StarPoints() const = 0;  // of the current character
  virtual int64_t ServerSeconds() const = 0;
};

class CStageCloth : public CShopStage<CStageCloth>, public IItemEventScreen, public IStageClothEvents {
 public:
  static constexpr int kTabs = 6;
  static constexpr int kListCells = 15;
  static constexpr int kCandidateCells = 18;

  explicit CStageCloth(IClothClient* client = nullptr);
  ~CStageCloth() override;
  // Tests pin the screen's client, character record and mode.
  void SetServices(IClothClient* client, SCharacterRecord* record) {
    m_pClient = client;
    m_pFixedRecord = record;
  }
  void SetMode(int mode) { m_nFixedMode = mode; }

  void ResetView() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  const char* GetName() override { return "gui_cloth"; }
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  // Item events.
  void OnGameFixItemOK(int32_t character, uint32_t serial, uint32_t currency, uint32_t days, int32_t price,
                       uint32_t balance, double date) override;
  void OnGameDropItemOK(int32_t character, uint32_t serial) override;
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameUnloadOK(int32_t character, int32_t newKey, int32_t slot, uint32_t serial) override;
  void OnGameOpenPackageOK(int32_t character, uint32_t serial) override;
  void OnGameMoveItemUpdate(int32_t character, int32_t keyA, uint32_t serialA, int32_t keyB, uint32_t serialB) override;
  void OnGameItemTimeout(int32_t character, uint32_t serial, uint32_t value) override;
  // Set results, straight from the game client.
  void OnMSG_SeparateSetItemOK(uint32_t setSerial, uint16_t partCount, CNetBytes entries) override;
  void OnMSG_CombineSetItemOK(const uint8_t* block, const uint32_t* serials, const uint16_t* values,
                              size_t valueCount) override;

  // Operations the layout events reach (public for the tests' drives).
  void PressCell(uint32_t userData, int button);
  void EnterCell(const std::string& widget, uint32_t userData, float x, float y);
  void LeaveCell();
  void StartDrag(float x, float y);
  void EndDrag();
  void ConfirmFix();
  void Compose();
  void Separate();
  void ClickSetItem(int cell, int button);
  void ClickSetSlot(int slot, int button);

  // Inspection.
  int Mode() const;
  int TabPart(int tab) const { return m_aTabs[static_cast<size_t>(tab)]; }
  int CurrentPart() const { return m_nPart; }
  int ShownPart() const { return m_nShownPart; }
  int ListOffset() const { return m_nOffset; }
  int SelectedKey() const { return m_nKey; }
  int Rows() const { return m_nRows; }
  uint32_t FixSerial() const { return m_nFix; }
  int FixCurrency() const { return m_nFixCurrency; }
  float FixFactor() const { return m_fFixFactor; }
  int FixDays() const { return m_nFixDays; }
  const std::vector<std::pair<int32_t, int32_t>>& FixPrices() const { return m_fixPrices; }
  uint32_t SeparateSerial() const { return m_nSeparate; }
  const std::vector<int32_t>& Members() const { return m_members; }
  int32_t RemainingDays() const { return m_nRemainingDays; }
  int MemberOffset() const { return m_nMemberOffset; }
  int32_t SelectedSet() const { return m_nSet; }
  const ClothParts& SetSlots() const { return m_slots; }
  int SetSlotKey() const { return m_nSlotKey; }
  int CandidateOffset() const { return m_nCandidateOffset; }
  const std::vector<SInventoryItem>& Candidates() const { return m_candidates; }
  const std::vector<int32_t>& SetList(int sex) const { return m_setLists[sex ? 1 : 0]; }
  int SetListSex() const { return m_nSetSex; }
  uint32_t CombinedSet() const { return m_nCombined; }
  uint32_t WaitingToWear() const { return m_nWaitingToWear; }
  bool IsDragging() const { return m_bDragging; }
  bool IsActive() const { return m_bActive; }
  int LastMessage() const { return m_nLastMessage; }
  CGuiCharacter* Figure() const { return m_pCharacter; }
  const CItemTurntable& Preview() const { return m_turntable; }

  // The views' rules, shared with the tests.
  // Rows of a bag whose largest key is m: (m - 95) / 5, one more after a
  // full row, at least 3 (0 below key 100).
  static int ListRows(int32_t largestKey);
  // The sum of the bonus levels of an item's attributes.
  static int32_t AttributeValue(const SInventoryItem& item);
  // The list's and worn slot's mark (empty: none).
  static std::string RarityMark(const SInventoryItem& item);
  static int32_t ElapsedDays(double oleDate, int64_t serverSeconds);

  // The item list is drawn again on the next update (the mailbox after a gift).
  void ForceList() { m_nShownOffset = -1; }

 private:
  SCharacterRecord* Record() const;
  CharacterSlotMap* PartBag(int part) const;
  uint32_t SerialAt(int part, int32_t key) const;
  const SInventoryItem* Owned(uint32_t serial) const;
  uint32_t Selected() const;  // the instance at the selected key of the shown part
  int32_t FreeKey(int part) const;
  void Message(int id);
  void BuildModel();
  void SetUpWidgets();
  void RebuildSetLists();
  void CancelDrag();
  void HideTips();
  bool WearAllowedByMask(const SItemRecord* item) const;
  bool WearAllowedExactly(const SItemRecord* item) const;
  void WearDropped(uint32_t serial);
  void CloseRoutine();
  // An item's icon image with its scheme loaded (kept in m_icons until the
  // screen closes), or the blank image.
  std::string ItemIcon(const SItemRecord* item);

  // Painters, in the update's order.
  void PaintList();
  void PaintWornSlots();
  void PaintSelection();
  void PaintInfo();
  void PaintMessage();
  std::u16string DumpQuestion() const;
  void PaintFix();
  void PaintSeparate();
  void PaintCombine();
  void PaintSetSelection();
  void PaintSetList();
  void PaintCandidates();
  void PaintSlots();
  void PaintHighlights();
  void PaintSetHelp();
  void PaintSetGet();

  // Layout events.
  bool OnBigBlue(const BRELGUI::CEventArgs& e);
  bool OnSeparateButton(const BRELGUI::CEventArgs& e);
  bool OnOpen(const BRELGUI::CEventArgs& e);
  bool OnWear(const BRELGUI::CEventArgs& e);
  bool OnFix(const BRELGUI::CEventArgs& e);
  bool OnRemove(const BRELGUI::CEventArgs& e);
  bool OnGift(const BRELGUI::CEventArgs& e);
  bool OnDelete(const BRELGUI::CEventArgs& e);
  bool OnBack(const BRELGUI::CEventArgs& e);
  bool OnReset(const BRELGUI::CEventArgs& e);
  bool OnSelect(const BRELGUI::CEventArgs& e);
  bool OnEnter(const BRELGUI::CEventArgs& e);
  bool OnLeave(const BRELGUI::CEventArgs& e);
  bool OnMove(const BRELGUI::CEventArgs& e);
  bool OnCharacterEnter(const BRELGUI::CEventArgs& e);
  bool OnCharacterLeave(const BRELGUI::CEventArgs& e);
  bool OnTab(const BRELGUI::CEventArgs& e);
  bool OnTipsEnter(const BRELGUI::CEventArgs& e);
  bool OnTipsLeave(const BRELGUI::CEventArgs& e);
  bool OnTipsMove(const BRELGUI::CEventArgs& e);
  bool OnFixConfirm(const BRELGUI::CEventArgs& e);
  bool OnFixCancel(const BRELGUI::CEventArgs& e);
  bool OnFixDays(const BRELGUI::CEventArgs& e);
  bool OnSetSeparate(const BRELGUI::CEventArgs& e);
  bool OnSetClose(const BRELGUI::CEventArgs& e);
  bool OnMemberScroll(const BRELGUI::CEventArgs& e);
  bool OnMsgYes(const BRELGUI::CEventArgs& e);
  bool OnMsgNo(const BRELGUI::CEventArgs& e);
  bool OnSetHelp(const BRELGUI::CEventArgs& e);
  bool OnGotoShop(const BRELGUI::CEventArgs& e);
  bool OnCombineClose(const BRELGUI::CEventArgs& e);
  bool OnCombineSelect(const BRELGUI::CEventArgs& e);
  bool OnCombineReset(const BRELGUI::CEventArgs& e);
  bool OnSetCombine(const BRELGUI::CEventArgs& e);
  bool OnTypeSort(const BRELGUI::CEventArgs& e);
  bool OnValueSort(const BRELGUI::CEventArgs& e);
  bool OnCandidateScroll(const BRELGUI::CEventArgs& e);
  bool OnSetSex(const BRELGUI::CEventArgs& e);
  bool OnSetListScroll(const BRELGUI::CEventArgs& e);
  bool OnSetListClose(const BRELGUI::CEventArgs& e);
  bool OnSetHelpClose(const BRELGUI::CEventArgs& e);
  bool OnSetGetClose(const BRELGUI::CEventArgs& e);
  bool OnSetGift(const BRELGUI::CEventArgs& e);
  bool OnSetWear(const BRELGUI::CEventArgs& e);
  bool OnSetSlot(const BRELGUI::CEventArgs& e);
  bool OnSetSlotEnter(const BRELGUI::CEventArgs& e);
  bool OnSetItem(const BRELGUI::CEventArgs& e);
  bool OnSetItemEnter(const BRELGUI::CEventArgs& e);
  bool OnHideTip(const BRELGUI::CEventArgs& e);
  bool OnSetListSelect(const BRELGUI::CEventArgs& e);
  bool OnCombineItemSelect(const BRELGUI::CEventArgs& e);
  bool OnCombine(const BRELGUI::CEventArgs& e);
  bool OnNothing(const BRELGUI::CEventArgs&) { return true; }

  IClothClient* m_pClient;
  SCharacterRecord* m_pFixedRecord = nullptr;
  int m_nFixedMode = 0;
  CGuiCharacter* m_pCharacter = nullptr;
  CItemTurntable m_turntable;  // the selected item on its own
  bool m_bActive = false;
  int m_nLastMessage = 0;

  std::array<int, kTabs> m_aTabs{};
  int m_nPart = 0, m_nShownPart = -2;
  int m_nOffset = 0, m_nShownOffset = -1;
  int m_nKey = -1, m_nShownKey = -2;
  int m_nRows = 3;
  ClothParts m_preview{};
  int m_nMessage = -1, m_nShownMessage = 0;
  bool m_bOverCharacter = false;
  bool m_bDragging = false;
  std::string m_strHover, m_strDrop;
  CDragIcon m_dragIcon{"ClothDragIcon"};
  std::vector<uint32_t> m_icons;  // one entry per icon scheme load
  std::map<uint32_t, std::string> m_iconImages;  // the loaded ones' images

  // Fix panel.
  uint32_t m_nFix = 0xFFFFFFFFu, m_nShownFix = 0;
  int m_nFixCurrency = -1;
  float m_fFixFactor = 0.0f;
  std::vector<std::pair<int32_t, int32_t>> m_fixPrices;  // days -> price, ascending days
  int m_nFixDays = 0, m_nShownFixDays = -1;

  // Separate panel.
  uint32_t m_nSeparate = 0xFFFFFFFFu, m_nShownSeparate = 0;
  std::vector<int32_t> m_members;
  int32_t m_nRemainingDays = 0;
  int m_nMemberOffset = 0, m_nShownMemberOffset = 1;

  // Combine panel.
  bool m_bCombine = false, m_bShownCombine = true;
  bool m_bSetHelp = false, m_bShownSetHelp = true;
  bool m_bSetList = false, m_bShownSetList = false;
  int m_nSetSex = 0, m_nShownSetSex = -2;
  int m_nSetListOffset = 0, m_nShownSetListOffset = -2;
  int32_t m_nSet = -1, m_nShownSet = -2;
  int m_nCandidateOffset = 0, m_nShownCandidateOffset = -2;
  int m_nSlotKey = -1, m_nShownSlotKey = -2;
  ClothParts m_slots{}, m_shownSlots{};
  std::vector<SInventoryItem> m_candidates;
  std::vector<int32_t> m_setLists[2];
  uint32_t m_nCombined = 0xFFFFFFFFu, m_nShownCombined = 0xFFFFFFFEu;
  uint8_t m_nCombinedPart = 0;
  uint32_t m_nWaitingToWear = 0xFFFFFFFFu;
};

#pragma once
// The backpack (slot 11): the current character's items, tickets and cards
// in three bags of fifteen cells a page, the three carry slots of the item
// bag, an info panel and the character's 3D model. From it the player
// fills and empties the carry slots (splitting one unit off a stack, or
// returning one onto a stack, as two requests in a row), moves and stacks
// items, uses cards and tickets (on another player too), gifts through the
// mailbox and deletes tickets. Every change is a request; the screen
// redraws from the replies, after the network client has applied them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/DragIcon.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/ShopStage.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

class CStageBackpack : public CShopStage<CStageBackpack>, public IItemEventScreen, public IStageBackpackEvents {
 public:
  static constexpr int kTabs = 3, kCells = 15, kColumns = 5;
  static constexpr int kTextEmptyBag = 20216;  // the line over an empty bag's cells
  static constexpr int kBoxUseCard = 4099, kBoxManner = 4100, kBoxDelete = 4101, kBoxBonusCard = 4102;
  static constexpr int kSplitNone = 4, kExchangeNone = 4;

  explicit CStageBackpack(IShopClient* client = nullptr);
  ~CStageBackpack() override;
  void SetClient(IShopClient* client) { m_pClient = client ? client : &ProgramShopClient(); }

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  const CDragIcon& DragIcon() const { return m_dragIcon; }
  const CItemTurntable& Preview() const { return m_preview; }
  const CGuiCharacter* Figure() const { return m_pCharacter; }
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void OnClose() override;
  void Rebuild3DScene() override;
  const char* GetName() override { return "gui_backpack"; }
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_shop.xml"; }

  // Item events.
  void OnGameDropItemOK(int32_t character, uint32_t serial) override;
  void OnGameDropItemError(int32_t character, uint32_t a, uint32_t b) override;
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) override { OnGameItemError(character, slot, serial); }
  void OnGameItemError(int32_t character, int32_t position, uint32_t serial) override;
  void OnGameMoveItemError(int32_t character, int32_t position, uint32_t serial) override {
    OnGameItemError(character, position, serial);
  }
  void OnGameUnloadOK(int32_t character, int32_t newKey, int32_t oldKey, uint32_t serial) override;
  void OnGameUnloadError(int32_t character, int32_t position) override;
  void OnGameMoveItemUpdate(int32_t character, int32_t keyA, uint32_t serialA, int32_t keyB, uint32_t serialB) override;
  void OnGameSeparateItemOK(int32_t character, uint32_t source, int32_t count, const ItemBlockBytes* record,
                            const int32_t* values, size_t valueCount) override;
  void OnGameSeparateItemError(uint32_t source, int32_t count, int32_t value) override;
  void OnGameStackUpItemOK(int32_t character, uint32_t source, int32_t sourceCount, uint32_t target,
                           int32_t targetCount) override;
  void OnGameStackUpItemError(int32_t character, uint32_t a, uint32_t b) override;
  // Use replies and the name lookup.
  void OnMSG_UseItemOK(uint32_t a, uint32_t serial) override;
  void OnMSG_UseItemToCharOK(uint32_t a, uint32_t b, uint32_t serial) override;
  void OnMSG_UseItemToCharError(uint32_t a, uint32_t b, uint32_t c, uint16_t d) override;
  void OnMSG_GetCharId(const char16_t* name, uint32_t character, uint32_t result) override;

  // Operations (the layout events run them).
  // The mailbox's call after it sent or received items: the page again, and
  // a selection whose item left with a gift no longer describes it.
  void Refresh();
  void RedrawBag();
  void SelectTab(int tab);
  void Scroll(float position);
  bool SelectKey(int key);
  void ClickCell(const std::string& cell, int button);
  void PutSelectedIntoCarrySlot();
  void RemoveSelected();
  void UseSelected();
  void GiftSelected();
  void DeleteSelected();
  void MessageYes();
  void ConfirmTarget(const std::u16string& name);
  void SetHoveredCell(const std::string& cell) { m_strHovered = cell; }
  void OpenOnTab(int tab) {
    m_nTab = tab;
    m_bOpenOnTab = true;
  }

  // Bag lookups on the current tab.
  int GetHighestKey() const;
  int FindKeyOfItem(uint32_t serial) const;
  int FirstFreeBagKey() const;
  int FirstFreeCarrySlot() const;
  int FindStackTarget(uint32_t serial) const;
  bool CompactCarrySlots();
  void DropOnCarrySlot(int source, int carry, uint32_t serial);
  void ReturnCarryItemToStack(int carry, int bagKey);
  static std::string FormatDuration(const SInventoryItem& item, int64_t serverSeconds);
  // Raises an attribute by experience; true with the new level when it gained one.
  static bool AddAttributeExp(SCharacterRecord& r, int attribute, uint32_t amount, int& level);

  // Inspection.
  int CurrentTab() const { return m_nTab; }
  int ScrollRow() const { return m_aRow[m_nTab]; }
  int RowCount() const { return m_aRows[m_nTab]; }
  int SelectedKey() const { return m_aSelected[m_nTab]; }
  int InfoItem() const { return m_aInfo[m_nTab]; }
  bool Idle() const { return m_bIdle; }
  int SplitState() const { return m_nSplit; }
  int ExchangeState() const { return m_nExchange; }
  int BoxKind() const { return m_nBoxKind; }
  int CarrySlotsOpen() const { return m_nCarryOpen; }
  uint32_t PendingSerial() const { return m_nPendingSerial; }
  size_t UseHandlerCount() const { return m_handlers.size(); }
  const std::map<std::u16string, uint32_t>& NameCache() const { return m_names; }

 private:
  using UseHandler = bool (CStageBackpack::*)(int key, uint32_t kind, uint32_t serial, bool ask);
  void AddUse(std::initializer_list<uint32_t> kinds, UseHandler h);
  SCharacterRecord* Record() const { return shop::Character(); }
  CharacterSlotMap* TabBag(int tab) const;
  CharacterSlotMap* CurBag() const { return TabBag(m_nTab); }
  SInventoryItem* ItemAt(int tab, int key) const;
  SInventoryItem* ItemOf(uint32_t serial) const;
  void SetupScreen();
  void OpenOnBagTab();
  void SwitchTab(int tab);
  void SelectFirstBagItem();
  void RefreshSelection();
  void RefreshScrollBar();
  void AssignCellKeys();
  void ClearCellLabels();
  void RefreshCarryCells();
  void PaintBagPage();
  void PaintCell(const std::string& label, int key, bool carry);
  void ReleaseIconSchemes() { shop::ReleaseIcons(m_icons); }
  void SetCountDigits(int key, int count);
  void SetCellStateImage(int key, int state);
  void ShowItemInfo(int kind);
  void ShowPreview(uint32_t itemId);
  void BuildModel();
  void RemoveFigure();
  std::string CellName(int key) const;
  void TakeBackCarried(int key);
  // The item of the selected bag cell on the page (its key out), or null.
  SInventoryItem* SelectedCellItem(int& key) const;
  // Remembers the selected cell's item as the one being used or deleted.
  bool RememberSelected();
  void ShowMessage(const std::u16string& text, int buttons, int kind);
  void ShowMessageById(int id) { ShowMessage(shop::Text(id), 0x1, 0); }
  void HideMessage() { shop::ShowWidget("gui_backpack_msg", false); }
  void ShowUseItemDialog(const std::u16string& text, int buttons, int kind);
  void HideUseItemDialog() { shop::ShowWidget("gui_backpack_useitem_msg", false); }
  bool IsOwnCharacter(uint32_t id) const;
  void SendUse();
  void SendUseOn(uint32_t character);
  bool ConsumeItem(int key, uint32_t serial, int bagType, int count);
  bool IsTicketActive(uint32_t kind) const;
  void AddActiveTicket(uint32_t kind);

  // Use handlers by item id.
  bool UseStarPoints(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseEmptyStars(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseFullStars(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseMannerReset(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseYelling(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseWaitingRoom(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseOnPlayer(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseExperience(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseTicket(int key, uint32_t kind, uint32_t serial, bool ask);
  bool UseBonusCard(int key, uint32_t kind, uint32_t serial, bool ask);

  bool OnItemSelectClick(const BRELGUI::CEventArgs& e);
  bool OnItemSelectLeave(const BRELGUI::CEventArgs& e);
  bool OnItemSelectEnter(const BRELGUI::CEventArgs& e);
  bool OnItemSelectMove(const BRELGUI::CEventArgs& e);
  bool OnBackButtonMouseUp(const BRELGUI::CEventArgs& e);
  bool OnEquipItem(const BRELGUI::CEventArgs& e);
  bool OnRemoveItem(const BRELGUI::CEventArgs& e);
  bool OnDelItem(const BRELGUI::CEventArgs& e);
  bool OnScrollBar(const BRELGUI::CEventArgs& e);
  bool OnMessageOk(const BRELGUI::CEventArgs& e);
  bool OnMessageConfirm(const BRELGUI::CEventArgs& e);
  bool OnMessageCancel(const BRELGUI::CEventArgs& e);
  bool OnMessageYes(const BRELGUI::CEventArgs& e);
  bool OnTabChanged(const BRELGUI::CEventArgs& e);
  bool OnGiftItem(const BRELGUI::CEventArgs& e);
  bool OnUseItem(const BRELGUI::CEventArgs& e);

  IShopClient* m_pClient;
  BRELGUI::CEventFunctor* m_pScrollFunctor = nullptr;
  std::map<uint32_t, UseHandler> m_handlers;
  std::map<std::u16string, uint32_t> m_names;
  CGuiCharacter* m_pCharacter = nullptr;
  CItemTurntable m_preview;  // the selected item on its own
  shop::CPreviewIcon m_previewIcon{"backpack_preview_icon"};
  int m_nBoxKind = 0;
  int m_nTab = 0;
  std::string m_strHovered;
  std::vector<uint32_t> m_icons;
  bool m_bIdle = true, m_bDragging = false, m_bOpenOnTab = false;
  CDragIcon m_dragIcon{"BackpackDragIcon"};
  int m_aRow[kTabs] = {}, m_aSelected[kTabs] = {-1, -1, -1}, m_aInfo[kTabs] = {-1, -1, -1}, m_aRows[kTabs] = {3, 3, 3};
  uint32_t m_nDragged = 0;
  int m_nMoveSource = -1, m_nMoveTarget = -1;
  int m_nCarryOpen = 0;
  uint32_t m_nPendingKind = 0, m_nPendingSerial = 0;
  int m_nPendingKey = 0;
  int m_nSplit = kSplitNone, m_nExchange = kExchangeNone;
  std::u16string m_strTarget;
};

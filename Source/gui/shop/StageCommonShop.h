#pragma once
// The item shop (slot 7): the goods of one of three shops in category tabs
// (clothes of two shops, accessories of a third), a grid of six cells with
// the selected item's info panel and price options, a 3D model of the
// current character wearing what the player tries on, and buying one item,
// gifting one through the mailbox or buying everything tried on as one
// sequence of purchases; bought items can be worn at once (open, then
// equip, one after the other). The server is the authority: every change
// is a request, and the screen follows the replies.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "gui/DragIcon.h"
#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/ShopStage.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

struct SShopPriceOption {
  uint32_t price = 0;
  int32_t currency = 0;
  int32_t days = 0;
};

struct SShopGoods {
  uint32_t itemId = 0;
  int32_t shopKind = 0;
  int32_t category = 0;
  int32_t sexMask = 0;
  int32_t mark = 0;
  int32_t currency = 0;
  // Per currency kind 0 to 3: days -> option.
  std::array<std::map<int32_t, SShopPriceOption>, 4> options;
};

// One line of a goods list: a colour family (ids that differ only in the
// last decimal digit).
struct SShopListEntry {
  std::array<uint32_t, 11> variants{};
  int32_t shown = 0;
  SShopPriceOption option;
  uint32_t ShownId() const { return shown >= 0 && shown < 11 ? variants[static_cast<size_t>(shown)] : 0; }
};

class CStageCommonShop : public CShopStage<CStageCommonShop>, public IItemEventScreen, public IStageCommonShopEvents {
 public:
  static constexpr int kShops = 3, kCategories = 13, kTabs = 7, kCells = 6, kBasket = 12;
  static constexpr uint32_t kBought = 0x40000000u, kFits = 0x20000000u, kFailed = 0x80000000u, kIdMask = 0x1FFFFFFFu;

  explicit CStageCommonShop(IShopClient* client = nullptr);
  ~CStageCommonShop() override;
  void SetClient(IShopClient* client) { m_pClient = client ? client : &ProgramShopClient(); }

  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;
  const CDragIcon& DragIcon() const { return m_dragIcon; }
  const CGuiCharacter* Figure() const { return m_pCharacter; }
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  void Rebuild3DScene() override;
  const char* GetName() override { return "gui_common_shop"; }
  const char* GetSceneFile() override { return "./Resource/gui/3D/scn_shop.xml"; }

  // Network results.
  void OnShopInfo(const SShopRecord& shop) override;
  void OnMSG_StarPointUpdate() override;
  void OnBuyItemOK(int32_t character, uint32_t currency, uint32_t a, int32_t b, uint32_t balance,
                   const ItemBlockBytes* record, const int32_t* values, size_t count) override;
  void OnBuyItemError(int32_t character, uint32_t itemId, uint32_t error) override;
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameOpenPackageOK(int32_t character, uint32_t serial) override;
  void OnGameOpenPackageError(int32_t character, uint32_t serial) override;

  // Operations the layout events run.
  void SelectTab(int category);
  void SelectCell(int cell, int button);
  void SelectPriceDays(int days);
  void TryOn(uint32_t itemId);
  void TakeOff(uint32_t itemId);
  void ChangeColor();
  void AskBuy(int mode);      // 0 buy, 1 gift
  void ConfirmBuy();          // the confirmation's Yes
  void FillBasket();
  void RemoveFromBasket(int row);
  void BuyBasket();
  void WearBought();
  void KeepBought();
  void SwitchSex(int sex);

  // Inspection.
  int ShopNumber() const { return m_nShop; }
  int CurrentTab() const { return m_nTab; }
  int ShownSex() const { return m_nShownSex; }
  int OwnSex() const { return m_nOwnSex; }
  uint32_t SelectedItem() const { return m_nSelected; }
  int BuyMode() const { return m_nBuyMode; }
  bool Busy() const { return m_bBusy; }
  int TabCategory(int tab) const { return tab >= 0 && tab < kTabs ? m_aTabs[static_cast<size_t>(tab)] : -1; }
  const std::vector<SShopListEntry>& List(int shop, int category, int sex) const {
    return m_lists[static_cast<size_t>(shop)][static_cast<size_t>(category)][static_cast<size_t>(sex)];
  }
  const std::map<uint32_t, SShopGoods>& Prices(int shop) const { return m_prices[static_cast<size_t>(shop)]; }
  const std::array<uint32_t, 12>& TrySet() const { return m_try; }
  const std::array<uint32_t, 12>& Look() const { return m_look; }
  const std::array<uint32_t, kBasket>& Basket() const { return m_basket; }
  const std::array<uint32_t, kBasket>& BoughtSerials() const { return m_bought; }
  int32_t ShownBalance(int currency) const { return currency >= 0 && currency < 3 ? m_aBalance[currency] : 0; }
  int GridRow() const { return m_nRow; }
  const std::vector<uint32_t>& GridIcons() const { return m_gridIcons; }
  // The price option the list entry showing the item carries.
  bool FindPrice(uint32_t itemId, SShopPriceOption& option, int32_t& shopKind) const;
  void FillPriceOptions();

 private:
  void ReadBalances();
  void PrepareWidgets();
  void Open();
  void BuildGoodsLists(int shop);
  void ReadPriceOptions(SShopGoods& g, const SItemRecord& item, int vip, uint32_t percent);
  const std::vector<SShopListEntry>& CurrentList() const;
  SShopListEntry* FindEntry(uint32_t itemId);
  const SShopGoods* FindGoods(uint32_t itemId) const;
  void SelectFirstEntry();
  void UpdateGridScrollbar();
  void RebuildLook();
  void BuildWornSet();
  void BuildCharacter();
  void ClearHalf();
  void SendPurchase(int entry);
  void SendNextOpen();
  bool ItemFits(uint32_t itemId) const;
  // The question's second line: the selected item's name and the price and
  // days the info panel shows ("Tracksuit: 500 coins, 30 days").
  std::u16string PriceLine() const;
  void DrawGrid();
  void DrawInfo();
  void DrawTrySlots();
  void DrawSelection();
  void DrawBasket();
  void DrawResult();
  void DrawItemTip();
  void DrawPanels();

  bool OnSexChange(const BRELGUI::CEventArgs& e);
  bool OnGridScroll(const BRELGUI::CEventArgs& e);
  bool OnCellEnter(const BRELGUI::CEventArgs& e);
  bool OnCellLeave(const BRELGUI::CEventArgs& e);
  bool OnCellMove(const BRELGUI::CEventArgs& e);
  bool OnCellDown(const BRELGUI::CEventArgs& e);
  bool OnTryEnter(const BRELGUI::CEventArgs& e);
  bool OnTryLeave(const BRELGUI::CEventArgs& e);
  bool OnTryDown(const BRELGUI::CEventArgs& e);
  bool OnTabChanged(const BRELGUI::CEventArgs& e);
  bool OnShowInfo(const BRELGUI::CEventArgs& e);
  bool OnInfoClosed(const BRELGUI::CEventArgs& e);
  bool OnColorChange(const BRELGUI::CEventArgs& e);
  bool OnPriceChange(const BRELGUI::CEventArgs& e);
  bool OnPriceSelect(const BRELGUI::CEventArgs& e);
  bool OnPriceSelectClear(const BRELGUI::CEventArgs& e);
  bool TipAllowed(const BRELGUI::CEventArgs& e) const;
  bool OnTipsEnter(const BRELGUI::CEventArgs& e);
  bool OnTipsLeave(const BRELGUI::CEventArgs& e);
  bool OnTipsMove(const BRELGUI::CEventArgs& e);
  bool OnTryItem(const BRELGUI::CEventArgs& e);
  bool OnRemoveItem(const BRELGUI::CEventArgs& e);
  bool OnReset(const BRELGUI::CEventArgs& e);
  bool OnChangePage(const BRELGUI::CEventArgs& e);
  bool OnOverCharacter(const BRELGUI::CEventArgs& e);
  bool OnLeaveCharacter(const BRELGUI::CEventArgs& e);
  bool OnBuyItem(const BRELGUI::CEventArgs& e);
  bool OnGiftItem(const BRELGUI::CEventArgs& e);
  bool OnMessageBuy(const BRELGUI::CEventArgs& e);
  bool OnMessageNo(const BRELGUI::CEventArgs& e);
  bool OnBuyAll(const BRELGUI::CEventArgs& e);
  bool OnBuyAllCancel(const BRELGUI::CEventArgs& e);
  bool OnBuyAllYes(const BRELGUI::CEventArgs& e);
  bool OnBuyAllNo(const BRELGUI::CEventArgs& e);
  bool OnListScroll(const BRELGUI::CEventArgs& e);
  bool OnMessageClose(const BRELGUI::CEventArgs& e);
  bool OnCharge(const BRELGUI::CEventArgs& e);
  bool OnEquipItem(const BRELGUI::CEventArgs& e);
  bool OnNotEquipItem(const BRELGUI::CEventArgs& e);
  bool OnResultClose(const BRELGUI::CEventArgs& e);
  bool OnBack(const BRELGUI::CEventArgs& e);
  bool OnNothing(const BRELGUI::CEventArgs&) { return true; }

  IShopClient* m_pClient;
  int m_nShop = 0;
  int m_nHalf = 1;  // 1 clothes, 0 accessories
  std::array<int, kTabs> m_aTabs{};
  int m_nTab = -1, m_nDrawnTab = -1;
  int m_nOwnSex = 0, m_nShownSex = 0, m_nDrawnSex = -1;
  std::array<std::array<std::array<std::vector<SShopListEntry>, 2>, kCategories>, kShops> m_lists;
  std::array<std::map<uint32_t, SShopGoods>, kShops> m_prices;
  // What each shop id's lists were built from (its goods and the VIP level
  // priced), so that an opening takes only a kept record the screen has not
  // built yet: building again would leave every price 0 when the shop opens
  // from one of its own areas, where the price options are not filled.
  struct SBuiltFrom {
    std::map<uint32_t, SShopEntry> goods;
    int vip = -1;
  };
  std::map<uint32_t, SBuiltFrom> m_builtFrom;
  int m_nRow = 0, m_nDrawnRow = -1;
  uint32_t m_nSelected = 0, m_nDrawnSelected = 0xFFFFFFFFu;
  std::array<uint32_t, 12> m_try{}, m_drawnTry{};
  std::array<std::array<uint32_t, 12>, 2> m_worn{};
  std::array<uint32_t, 12> m_look{};
  std::array<uint32_t, kBasket> m_basket{}, m_drawnBasket{};
  struct SPurchase {
    SShopPriceOption option;
    int32_t shopKind = 0;
    // Its charge is still in the local balance: a server balance of its
    // currency that came after the request replaced it.
    bool charged = false;
  };
  std::array<SPurchase, kBasket> m_purchases{};
  std::array<uint32_t, kBasket> m_bought{};
  int32_t m_aBalance[3] = {};
  int m_nBuyMode = 0;
  int m_nListRow = 0, m_nDrawnListRow = -1;
  int m_nResultRow = 0, m_nDrawnResultRow = -1;
  int m_nHover = -1, m_nShownHover = -2;
  float m_fMouseX = 0, m_fMouseY = 0;
  bool m_bDragging = false;
  int m_nPressedCell = -1, m_nDropTarget = -1;
  bool m_bOverCharacter = false;
  bool m_bBusy = false;
  bool m_bMessage = false, m_bInfoWindow = false, m_bDaysList = false, m_bSuccess = false, m_bBasketList = false,
       m_bResultList = false, m_bResultMessage = false;
  bool m_bShownBasketList = true, m_bShownResultList = true;
  bool m_bRedrawGrid = false, m_bRedrawInfo = false;
  bool m_bActive = false;
  CGuiCharacter* m_pCharacter = nullptr;
  CDragIcon m_dragIcon{"ShopDragIcon"};
  CItemTurntable m_preview;  // the selected item on its own
  std::vector<uint32_t> m_gridIcons, m_tryIcons;
};

#pragma once
// The item store (slot 10): items, tickets and cards of shop kind 3 in
// three tabs of a six-cell grid, the selected good's detail panel with its
// purchase quantities, buying one for the own bag or buying it to send it
// through the mailbox. The results come back through the GUI's shop
// selector 3; the balances are asked for again after every result.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/GuiCharacter.h"
#include "gui/GuiPrevRoot.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/ShopStage.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

struct SItemStoreGoods {
  uint32_t position = 0;
  uint32_t itemId = 0;
  uint16_t mark = 0;
  uint32_t currency = 4;
  uint8_t percent = 100;
};

struct SPriceOption {
  std::string amount, price;
};

class CStageItemStore : public CShopStage<CStageItemStore>, public IItemEventScreen, public IStageItemStoreEvents {
 public:
  static constexpr int kTabs = 3, kCells = 6;

  explicit CStageItemStore(IShopClient* client = nullptr);
  ~CStageItemStore() override;
  void SetClient(IShopClient* client) { m_pClient = client ? client : &ProgramShopClient(); }

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  const CItemTurntable& Preview() const { return m_preview; }
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void OnClose() override;
  void Rebuild3DScene() override { Create3DScene(); }
  const char* GetName() override { return "gui_itemstore"; }
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_shop.xml"; }

  void OnShopList(const SShopRecord& shop) override;
  void OnBuyResult(int32_t character, uint32_t currency, uint32_t a, int32_t b, uint32_t balance,
                   const ItemBlockBytes* record, const int32_t* values, size_t count) override;
  void OnBuyError(int32_t character, uint32_t itemId, uint32_t error) override;

  // Operations.
  void SwitchTab(int tab);
  void SelectCell(int cell);
  void Scroll(float position);
  void ChooseAmount(const std::u16string& text);
  void AskBuy();
  bool AskGift();
  void Buy();
  // The currency kind and price text of an item (kind 4 and "" when unpriced).
  int GetPriceText(uint32_t itemId, std::string& text) const;
  std::u16string PriceLine() const;
  // An amount of the current tab with its unit ("1 unit", "5 units", "7 days").
  std::u16string AmountText(const std::string& amount) const;
  std::vector<SPriceOption> BuildPriceOptions(uint32_t itemId) const;

  // Inspection.
  int CurrentTab() const { return m_nTab; }
  int Row() const { return m_aRow[m_nTab]; }
  int32_t SelectedItem() const { return m_aSelectedItem[m_nTab]; }
  bool Waiting() const { return m_bWaiting; }
  bool Gift() const { return m_bGift; }
  const std::vector<SItemStoreGoods>& List(int tab) const { return m_lists[static_cast<size_t>(tab)]; }
  const std::vector<SPriceOption>& Options() const { return m_options; }

 private:
  const SItemStoreGoods* Goods(uint32_t itemId) const;
  void RefreshPage();
  void RefreshItemGrid();
  void RefreshItemInfo(int32_t itemId);
  void RefreshLabels(int tab);
  void UpdateScrollbar();
  void ClearCells();
  void SelectFirstCell();
  void ShowFirstFilledTab();
  void Create3DScene();
  void ShowMessage(const std::u16string& text, int buttons);
  void HideMessage();
  void RequestBalance();

  bool OnBuyItem(const BRELGUI::CEventArgs& e);
  bool OnGiftItem(const BRELGUI::CEventArgs& e);
  bool OnMessageOk(const BRELGUI::CEventArgs& e);
  bool OnMessageGift(const BRELGUI::CEventArgs& e);
  bool OnMessageBuy(const BRELGUI::CEventArgs& e);
  bool OnItemSelectDown(const BRELGUI::CEventArgs& e);
  bool OnItemSelectUp(const BRELGUI::CEventArgs& e);
  bool OnItemSelectEnter(const BRELGUI::CEventArgs& e);
  bool OnItemSelectLeave(const BRELGUI::CEventArgs& e);
  bool OnItemSelectMove(const BRELGUI::CEventArgs& e) {
    shop::PlaceItemTips(e);
    return true;
  }
  bool OnBackButtonMouseUp(const BRELGUI::CEventArgs& e);
  bool OnTabChanged(const BRELGUI::CEventArgs& e);
  bool OnComboSelectionChanged(const BRELGUI::CEventArgs& e);
  bool OnScrollPosChanged(const BRELGUI::CEventArgs& e);

  IShopClient* m_pClient;
  bool m_bMessage = false;
  CGuiCharacter* m_pCharacter = nullptr;
  // The turntable and, for goods without a model, the icon in its window.
  void ShowPreview(uint32_t itemId);
  CItemTurntable m_preview;  // the selected item on its own
  shop::CPreviewIcon m_previewIcon{"itemstore_preview_icon"};
  int m_nTab = 0;
  int m_nShopKind = 3;
  int m_aRow[kTabs] = {}, m_aShown[kTabs] = {-1, -1, -1};
  std::vector<uint32_t> m_icons;
  int m_aSelectedPos[kTabs] = {-1, -1, -1};
  int32_t m_aSelectedItem[kTabs] = {-1, -1, -1};
  std::vector<SPriceOption> m_options;
  int m_nPendingCurrency = 0;
  bool m_bWaiting = false, m_bGift = false;
  bool m_bGiftSent = false;  // the purchase in flight is a gift
  std::array<std::vector<SItemStoreGoods>, kTabs> m_lists;
};

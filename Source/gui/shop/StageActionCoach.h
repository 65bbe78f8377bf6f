/*
 * Declares the screen where a player picks an action from one of two lists and learns it by buying
 * the item. It sits between two event sources: widget callbacks, private and taking layout event
 * arguments, and the shop's replies, which arrive through OnShopInfo, OnBuyItemOK and
 * OnBuyItemError. Requests leave through the client pointer, while the pending fields hold state
 * for a purchase across the gap to its reply. The figure, the preview movie and the frame image
 * are held as raw pointers, so their lifetime has to be handled by hand.
 */
#pragma once
// The action coach (slot 9): special actions (type 14) and ultra actions
// (type 13) of shop kind 6 in a grid of twelve slots, the selected action's
// name, description, fury and price, and learning it, which is buying its
// item. An action the character owns is marked learned; one above the
// character's level is locked.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/GuiCharacter.h"
#include "gui/shop/ShopCommon.h"
#include "gui/shop/ShopStage.h"
#include "gui/Stage.h"
#include "net/client/GameScreenInterfaces.h"
#include "net/client/ScreenInterfaces.h"

struct SActionGoods {
  uint32_t position = 0;
  uint32_t itemId = 0;
  int32_t requiredLevel = 0;
  bool learned = false;
  uint8_t percent = 100;
};

// A forward declaration is enough here, because the class holds and returns only a pointer to this
// type.
class Brel2DRect;

class CStageActionCoach : public CShopStage<CStageActionCoach>, public IItemEventScreen, public IStageActionCoachEvents {
 public:
  // Twelve slots in four columns make three visible rows.
  static constexpr int kSlots = 12, kColumns = 4;

  explicit CStageActionCoach(IShopClient* client = nullptr);
  ~CStageActionCoach() override;
  // A null argument selects the program-wide client, so this setter does not leave the pointer
  // null.
  void SetClient(IShopClient* client) { m_pClient = client ? client : &ProgramShopClient(); }

  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void OnCameraAnimaionOver(int camera) override;
  void SetState(int state) override;
  void Init() override;
  void Update() override;
  void OnClose() override;
  void Rebuild3DScene() override { BuildModel(); }
  const char* GetName() override { return "gui_actioncoach"; }
  const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_shop.xml"; }

  void OnShopInfo(const SShopRecord& shop) override;
  void OnBuyItemOK(int32_t character, uint32_t currency, uint32_t a, int32_t b, uint32_t balance,
                   const ItemBlockBytes* record, const int32_t* values, size_t count) override;
  void OnBuyItemError(int32_t character, uint32_t itemId, uint32_t error) override;

  // Operations.
  void SelectTab(int tab);
  void SelectSlot(int slot);
  void Scroll(float position);
  void AskLearn();
  void Learn();
  int GetPriceText(uint32_t itemId, std::string& text) const;

  // Inspection.
  int CurrentTab() const { return m_nTab; }
  int32_t SelectedItem() const { return m_nSelected; }
  bool Pending() const { return m_bPending; }
  bool BoxOpen() const { return m_bBox; }
  uint32_t PlayerLevel() const { return m_nLevel; }
  // The mask keeps the index inside the two lists whatever is passed: tab 0 and 2 read list 0, tab
  // 1 and -1 read list 1.
  const std::vector<SActionGoods>& List(int tab) const { return m_lists[static_cast<size_t>(tab & 1)]; }
  bool MovieWanted() const { return m_bMovieWanted; }
  BrelMovieNode* Movie() const { return m_pMovie; }
  Brel2DRect* FrameImage() const { return m_pFrame; }
  // One preview step: 0 not yet (the first call after start), 1 playing,
  // -1 nothing to play.
  int PlayActionMovie();
  void Show(bool visible, bool active) override;
  static void ResetFirstMovie();

 private:
  const SActionGoods* Goods(uint32_t itemId) const;
  void ResetCoach();
  void ShowStep(bool checkSlot);
  void MarkLearnedActions();
  void UpdateScrollBar();
  void ResetSlotLabels();
  void ReselectSlot();
  void RefreshSlots();
  void ShowCurrencyIcon(int32_t itemId);
  void ShowActionInfo(int32_t itemId);
  void OpenLearnBox();
  void CloseLearnBox();
  void BuildModel();
  void RequestBalance();

  bool OnSlotDown(const BRELGUI::CEventArgs& e);
  bool OnSlotUp(const BRELGUI::CEventArgs& e);
  bool OnSlotEnter(const BRELGUI::CEventArgs& e);
  bool OnSlotMove(const BRELGUI::CEventArgs& e);
  bool OnSlotLeave(const BRELGUI::CEventArgs& e);
  bool OnTabChanged(const BRELGUI::CEventArgs& e);
  bool OnDone(const BRELGUI::CEventArgs& e);
  bool OnLearn(const BRELGUI::CEventArgs& e);
  bool OnLearnYes(const BRELGUI::CEventArgs& e);
  bool OnLearnNo(const BRELGUI::CEventArgs& e);
  bool OnScroll(const BRELGUI::CEventArgs& e);

  IShopClient* m_pClient;
  uint32_t m_nShopKind = 6;
  std::vector<SActionGoods> m_lists[2];
  std::vector<uint32_t> m_learned[2];
  int m_nTab = 0;
  uint32_t m_nRow = 0;
  // Both are signed so that -1 can stand for nothing selected, while SActionGoods keeps its ids
  // unsigned. Comparing the two kinds turns -1 into 4294967295.
  int32_t m_nSelectedPos = -1, m_nSelected = -1;
  uint32_t m_nLevel = 50;
  bool m_bPending = false;
  int32_t m_nPendingItem = -1;
  // Kept apart from m_nTab, so a change of the visible tab does not by itself alter which tab the
  // pending purchase belongs to.
  int m_nPendingTab = 0;
  bool m_bBox = false;
  std::vector<uint32_t> m_icons;
  float m_fMouseX = 0, m_fMouseY = 0;
  CGuiCharacter* m_pCharacter = nullptr;
  bool m_bMovieWanted = false;
  BrelMovieNode* m_pMovie = nullptr;  // owned
  Brel2DRect* m_pFrame = nullptr;      // owned: the frame over "actioncoach_gray_temp"
  void DestroyFrame();
};

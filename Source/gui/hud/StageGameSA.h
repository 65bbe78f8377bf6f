#pragma once
// The special-action bar (panel slot 0): three special-action key slots
// (Z, X, C) with a cursor and the ultra action (V), each enabled only while
// usable now, and the window in which owned special actions move between
// the list and the key slots by drag and drop or a right click. A move is
// a request to the server answered by an item event; with a lent set (a
// mission process) moves are made locally.
#include "gui/hud/CachedWidget.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/Stage.h"
#include "gui/hud/InMatchHost.h"
#include "net/client/GameScreenInterfaces.h"

class CInMatchPanels;
class Brel2DRect;

class CStageGameSA : public CStage, public IItemEventScreen {
 public:
  explicit CStageGameSA(CInMatchPanels& panels);
  ~CStageGameSA() override;
  const char* GetName() override { return "gui_game_sa"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnKeyboardKeyDown(const BREL_UEvent& e) override;
  int OnJoystickKeyUp(const BREL_UEvent& e) override;
  int OnMouseWheelRoll(const BREL_UEvent& e) override;
  int OnMouseClick(const BREL_UEvent& e) override;
  int OnMouseDragStart(const BREL_UEvent& e) override;
  int OnMouseDragMove(const BREL_UEvent& e) override;
  int OnMouseDragEnd(const BREL_UEvent& e) override;

  // Item replies.
  void OnGameEquipOK(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameEquipError(int32_t character, int32_t slot, uint32_t serial) override;
  void OnGameUnloadOK(int32_t character, int32_t newPosition, int32_t oldPosition, uint32_t serial) override;
  void OnGameUnloadError(int32_t character, int32_t position) override;
  void OnGameMoveItemOK(int32_t character, int32_t positionA, uint32_t serialA, int32_t positionB,
                        uint32_t serialB) override;
  void OnGameMoveItemUpdate(int32_t character, int32_t positionA, uint32_t serialA, int32_t positionB,
                            uint32_t serialB) override {
    OnGameMoveItemOK(character, positionA, serialA, positionB, serialB);
  }
  void OnGameMoveItemError(int32_t character, int32_t position, uint32_t serial) override;

  void EnableBar(bool enable, int kind);
  void OpenSAWindow();
  void CloseSAWindow();
  bool UseSlot(int32_t position, int kind);
  bool MoveSAOK(int32_t source, int32_t target);

  bool Ready() const { return m_ready; }
  int Cursor() const { return m_cursor; }
  int SlotState(int i) const { return m_states[i & 3]; }
  // The string of what keeps a slot from firing: a key slot's (kind 14) or
  // the ultra action's (kind 13) state; 0 for a usable slot.
  static int32_t StateTextId(int kind, int state);
  // Why a slot in state 5 ("can't be used right now") cannot fire, so the
  // refusal can say so.
  enum EBlock { kBlockNone, kBlockNotRunning, kBlockEmpty, kBlockEmptyInMission, kBlockEffect, kBlockBusy, kBlockAlone };
  int SlotBlock(int i) const { return m_blocks[i & 3]; }
  // The string of a block's reason; 0 for none (the state's own words).
  static int32_t BlockTextId(int block);
  // The refused key's reason over the bar, for two seconds; 0 none.
  int32_t ShownStateText() const { return m_stateTextFrames > 0 ? m_stateText : 0; }
  int32_t Selection() const { return m_selection; }
  int32_t DragSource() const { return m_dragSource; }
  bool WindowOpen() const { return m_windowOpen; }
  int32_t ScrollRow() const { return m_scrollRow; }
  const std::vector<uint16_t>& IconRefs() const { return m_icons; }
  const std::string& IconHover() const { return m_iconHover; }
  // The ultra action's picture on the HUD view, shown while the ultra
  // action is available (null without a HUD view).
  const Brel2DRect* UaGraphic() const { return m_uaGraphic.get(); }

 private:
  // The widgets the per-frame update touches.
  struct SFrameWidgets {
    CCachedWidget barButton[4], barCheck[3], upIcon[3], downIcon[18];
    CCachedWidget window{"game_sa_window"}, uaBar{"game_ua_bar"};
    SFrameWidgets();
  };
  SFrameWidgets m_frame;
  bool NoItems() const;
  SSkillSet* Set14();
  SSkillSet* Set13();
  int32_t ObjectAt(int32_t position);
  const SInventoryEntry* EntryAt(int32_t position);
  void RefreshSlotStates();
  void RefreshIcons();
  void RefreshScrollBar();
  void ReleaseIcons();
  std::string ImageOf(const SInventoryEntry* e);
  void KeySlotRelease(int slot);
  void UaRelease();
  void SendEquip(int32_t position, int32_t object);
  void SendUnload(int32_t position, int32_t target);
  void SendMove(int32_t object, int32_t target);
  void Replied(int32_t character, int32_t selection);
  int BallRuleState(int32_t rule) const;
  // `slot` 0..2: the key of that slot was pressed (an empty one names it).
  void ShowStateText(int kind, int state, int block = kBlockNone, int slot = -1);

  bool OnMouseEnter(const BRELGUI::CEventArgs& a);
  bool OnMouseLeave(const BRELGUI::CEventArgs& a);
  bool OnMouseEnterIcon(const BRELGUI::CEventArgs& a);
  bool OnMouseLeaveIcon(const BRELGUI::CEventArgs& a);
  bool OnMouseClickIcon(const BRELGUI::CEventArgs& a);
  bool OnMouseClickClose(const BRELGUI::CEventArgs& a);
  bool OnMouseClickBarButton(const BRELGUI::CEventArgs& a);
  bool OnMouseClickOpen(const BRELGUI::CEventArgs& a);
  bool OnMouseScrollBar(const BRELGUI::CEventArgs& a);
  bool OnWorldInputOff(const BRELGUI::CEventArgs& a);
  bool OnWorldInputOn(const BRELGUI::CEventArgs& a);
  bool OnTipsEnter(const BRELGUI::CEventArgs& a);
  bool OnTipsLeave(const BRELGUI::CEventArgs& a);
  bool OnTipsMove(const BRELGUI::CEventArgs& a);

  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGameSA> m_fnEnter, m_fnLeave, m_fnEnterIcon, m_fnLeaveIcon, m_fnClickIcon, m_fnClose,
      m_fnBarButton, m_fnOpen, m_fnScroll, m_fnInputOff, m_fnInputOn, m_fnTipsEnter, m_fnTipsLeave, m_fnTipsMove;
  std::vector<uint16_t> m_icons;
  std::unique_ptr<Brel2DRect> m_uaGraphic;  // not the view's: it goes with the bar
  std::string m_iconHover, m_hover;
  bool m_ready = true;
  int m_cursor = 0;
  int m_states[4] = {5, 5, 5, 1};
  int m_blocks[4] = {kBlockNotRunning, kBlockNotRunning, kBlockNotRunning, kBlockNone};
  int32_t m_selection = -1, m_pending = -1;
  bool m_lent = false;
  int32_t m_scrollRow = 0;
  int32_t m_dragSource = -1;
  bool m_windowOpen = false;
  float m_docRows = 1.0f;
  int32_t m_stateText = 0, m_stateTextFrames = 0;
};

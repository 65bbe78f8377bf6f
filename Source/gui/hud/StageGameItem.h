#pragma once
// The item bar (panel slot 1): the local player's carried match items in up
// to three slots; Ctrl, joystick button 0 or the use button fires the first
// one. It holds one icon reference per icon it shows and drops each once:
// when its slot changes to another item, or at close.
#include "gui/hud/CachedWidget.h"
#include <cstdint>
#include <string>
#include <vector>

#include "gui/Stage.h"

class CInMatchPanels;

class CStageGameItem : public CStage {
 public:
  explicit CStageGameItem(CInMatchPanels& panels);
  ~CStageGameItem() override;
  const char* GetName() override { return "gui_game_item"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override { ReleaseIcons(); }
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  int OnKeyboardKeyDown(const BREL_UEvent& e) override;
  int OnJoystickKeyUp(const BREL_UEvent& e) override;
  int OnJoystickKeyDown(const BREL_UEvent& e) override;

  void EnableBarButton0(bool on);
  bool IsBarButton0Enabled() const;
  // Repaints the slots when the carried items changed.
  void RefreshBar();
  void MarkDirty() { m_dirty = true; }
  bool Dirty() const { return m_dirty; }
  const std::vector<uint16_t>& IconRefs() const { return m_icons; }
  const std::string& HoverName() const { return m_hover; }

 private:
  CCachedWidget m_useButton{"game_item_barbutton0"};  // touched every frame
  void UseItem();
  void DropRef(uint32_t old);
  void ReleaseIcons();
  bool OnMouseEnter(const BRELGUI::CEventArgs& a);
  bool OnMouseLeave(const BRELGUI::CEventArgs& a);
  bool OnClickBarButton(const BRELGUI::CEventArgs& a);
  bool OnTips(const BRELGUI::CEventArgs& a);
  bool OnTipsLeave(const BRELGUI::CEventArgs& a);
  bool OnTipsMove(const BRELGUI::CEventArgs& a);
  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGameItem> m_fnEnter, m_fnLeave, m_fnClick, m_fnTips, m_fnTipsLeave, m_fnTipsMove;
  std::string m_hover;
  std::vector<uint16_t> m_icons;
  bool m_dirty = true;
};

#pragma once
// The in-match notice box (panel slot 17): an OK button or a yes/no pair;
// the purpose of the notice decides what the buttons and Enter do. Shown
// only through CInMatchPanels::ShowNotice, closed by CloseNotice.
#include <string>

#include "gui/Stage.h"
#include "gui/front/StageLogon.h"

class CInMatchPanels;

class CStageGameMessage : public CStage {
 public:
  explicit CStageGameMessage(CInMatchPanels& panels);
  const char* GetName() override { return "gui_game_message"; }
  const char* GetLayoutFile() override;
  void Init() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  // The replay-save question's countdown.
  void ShutCB() override { RefreshCountdown(); }

  // kind 0: OK, 1: yes/no, other: neither.
  void ShowMessage(const std::u16string& text, const std::string& font, int purpose, int kind);
  void RefreshCountdown();
  int Purpose() const { return m_purpose; }
  void SetPurpose(int p) { m_purpose = p; }
  const std::u16string& Text() const { return m_text; }

 private:
  // The yes / OK column of a purpose.
  void Confirm(int purpose);
  bool OnOk(const BRELGUI::CEventArgs& a);
  bool OnYes(const BRELGUI::CEventArgs& a);
  bool OnNo(const BRELGUI::CEventArgs& a);
  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGameMessage> m_fnOk, m_fnYes, m_fnNo;
  int m_purpose = 0;
  std::u16string m_text;
};

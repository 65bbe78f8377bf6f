#pragma once
// The in-match options (panel slot 16, Esc): a main menu and the pages for
// the control type, graphics, sound and the nine quick-chat texts, with a
// yes/no box for the quit question and the forbidden-words notice. Pages
// edit a copy; confirming applies the open page.
#include <cstdint>
#include <string>

#include "gui/Stage.h"

class CInMatchPanels;

class CStageGameOption : public CStage {
 public:
  explicit CStageGameOption(CInMatchPanels& panels);
  const char* GetName() override { return "gui_game_option"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  int OnKeyboardKeyUp(const BREL_UEvent&) override { return 0; }
  int OnKeyboardKeyDown(const BREL_UEvent&) override { return 0; }
  int OnMouseDragStart(const BREL_UEvent&) override { return 0; }
  int OnMouseDragMove(const BREL_UEvent&) override { return 0; }
  int OnMouseDragEnd(const BREL_UEvent&) override { return 0; }

  bool IsMainVisible() const;
  // Esc on the leave or quit question, which stands in the menu's place:
  // answered No, the menu comes back (false when no such question asks).
  bool BackFromQuestion();
  void RefreshWidgets();
  void SetValue(int kind, int32_t value);
  int32_t Value(int kind) const;
  int Page() const { return m_page; }
  void OpenPage(int page);
  void LoadShortMessages();
  bool SaveShortMessages();

 private:
  void ShowPage(bool visible);
  void ClosePage();
  void ApplySettings();
  void ShowAccepted();
  void ShowMessageBox(const std::u16string& text, int mask, int question);
  bool OnMainMenu(const BRELGUI::CEventArgs& a);
  bool OnConfirm(const BRELGUI::CEventArgs& a);
  bool OnCancel(const BRELGUI::CEventArgs& a);
  bool OnDefault(const BRELGUI::CEventArgs& a);
  bool OnCheckBox(const BRELGUI::CEventArgs& a);
  bool OnOptionType(const BRELGUI::CEventArgs& a);
  bool OnOptionTypeEnter(const BRELGUI::CEventArgs& a);
  bool OnOptionTypeLeave(const BRELGUI::CEventArgs& a);
  bool OnMsgYes(const BRELGUI::CEventArgs& a);
  bool OnMsgNo(const BRELGUI::CEventArgs& a);
  void AnswerNo();
  bool OnScroll(const BRELGUI::CEventArgs& a);
  bool OnDefaultMessage(const BRELGUI::CEventArgs& a);
  bool OnSaveMessages(const BRELGUI::CEventArgs& a);
  // The quick-chat boxes' typing: the input method on while one has the
  // click, off again (as on the options screen).
  bool OnImeOn(const BRELGUI::CEventArgs& a);
  bool OnImeOff(const BRELGUI::CEventArgs& a);

  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGameOption> m_fnMain, m_fnConfirm, m_fnCancel, m_fnDefault, m_fnCheck, m_fnType, m_fnYes,
      m_fnNo, m_fnScroll, m_fnDefaultMsg, m_fnSaveMsg, m_fnImeOn, m_fnImeOff, m_fnTypeEnter, m_fnTypeLeave;
  // The control choice under the pointer, as the menus' options screen keeps it.
  std::string m_hover;
  int m_page = -1;
  int32_t m_control = 0, m_shadow = 0, m_bgm = 0, m_se = 0, m_aa = 0;
  bool m_toon = false;
};

#pragma once
// The login step in the game window: the login and wait dialogs drawn as
// forms (DialogView), the player's clicks on their controls, typing,
// Backspace, Tab (next field), Enter (log in) and Escape (close) handed to
// the dialogs as the same control presses and characters an input script
// gives, so the dialogs' own logic runs unchanged.
#include <memory>

#include "Engine/render/DialogView.h"
#include "Engine/render/WindowFrontEnd.h"
#include "system/LoginDialog.h"

class CWindowLoginFrontEnd : public CLoginFrontEnd {
 public:
  explicit CWindowLoginFrontEnd(yb::render::WindowFrontEnd& window);
  ~CWindowLoginFrontEnd() override;
  int NextCommand(CLoginDlg& dialog) override;
  bool WaitTick(CLoginWaitDlg& dialog) override;

 private:
  class Source;
  std::unique_ptr<Source> m_source;
  std::unique_ptr<CLoginFrontEnd> m_inner;
};

// The dialog's controls as the form's items (labels for the known ids).
std::vector<yb::render::DialogItem> DialogItemsOf(const CDialogControls& controls);

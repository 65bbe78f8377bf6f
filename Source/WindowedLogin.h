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
  // `script` (may be null): an input script whose events join the
  // player's, one dialog tick per script frame (a scripted windowed run).
  explicit CWindowLoginFrontEnd(yb::render::WindowFrontEnd& window, BrelInputSource* script = nullptr);
  // The dialog ticks used (the script frames the dialogs consumed).
  int64_t TicksUsed() const;
  ~CWindowLoginFrontEnd() override;
  int NextCommand(CLoginDlg& dialog) override;
  bool WaitTick(CLoginWaitDlg& dialog) override;

 private:
  class Source;
  std::unique_ptr<Source> m_source;
  std::unique_ptr<CLoginFrontEnd> m_inner;
};

// The window's input and, from frame `offset` on, an input script's (the
// engine's input source of a scripted windowed run after the login). A
// scripted release of the Print Screen key (scan code 0xB7) also reaches
// the game window as its key-up message, as the keyboard's does, so a
// scripted run can take screenshots. The script's pointer positions are
// GUI pixels (the 800 x 600 layout the screens are made on, as headless):
// they reach the engine as the window pixels that show those GUI pixels.
class CWindowAndScriptSource : public BrelInputSource {
 public:
  static constexpr uint8_t kScanPrintScreen = 0xB7;
  CWindowAndScriptSource(BrelInputSource& window, BrelInputSource* script, int64_t offset)
      : m_window(window), m_script(script), m_offset(offset) {}
  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override;
  bool WantsQuit(int64_t frame) const override {
    return m_window.WantsQuit(frame) || (m_script && m_script->WantsQuit(frame + m_offset));
  }

 private:
  BrelInputSource& m_window;
  BrelInputSource* m_script;
  int64_t m_offset;
};

// The dialog's controls as the form's items (labels for the known ids).
std::vector<yb::render::DialogItem> DialogItemsOf(const CDialogControls& controls);

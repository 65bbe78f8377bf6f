#pragma once
// The common message box (slot 29) with its OK button, and the waiting box
// shown while the client waits for the server. A system message quits the
// application when it is confirmed.
#include <string>
#include <utility>

#include "gui/Stage.h"

class CStageMessage : public CStage {
 public:
  CStageMessage();
  ~CStageMessage() override;
  int OnKeyboardKeyUp(const BREL_UEvent& event) override;
  void Init() override;
  void SuspendCB() override;
  const char* GetName() override { return "gui_message"; }
  const char* GetLayoutFile() override;

  // Shows the common box with the text; a null font resets the text to the
  // default font, any other leaves it.
  void ShowCommon(const char* text, const char* font);
  void ShowCommonW(const std::u16string& text, const char* font);
  // OK, Esc or Enter on the common box.
  void Confirm();
  // The menu bar's per-frame step: shows, animates and hides the waiting box
  // from the GUI flag word's busy bits.
  void UpdateWaitingBox(uint32_t flags);
  int GetWaitingCounter() const { return m_nWaitCounter; }

  bool m_bSystemMessage = false;

  // True once after OK closed the box with a button release: the click (or
  // drag end) that release makes is the box's, not a screen's behind it.
  bool TakeOkRelease() { return std::exchange(m_bOkRelease, false); }

 private:
  bool OnOk(const BRELGUI::CEventArgs& args);

  CMemberEventFunctor<CStageMessage> m_fnOk;
  int m_nWaitCounter = 0;
  bool m_bOkRelease = false;
};

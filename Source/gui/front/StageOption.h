#pragma once
// The options screen (slot 24), over the current menu screen from the menu
// bar's options button or Escape: a main menu of four pages (control type,
// graphics, sound, quick-chat texts) and three actions (back to character
// selection, quit, close). A page edits pending copies of its options;
// Confirm stores and applies them at once, Cancel drops them.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/gui/GuiEvents.h"
#include "gui/Stage.h"

// What the options screen changes outside the GUI; tests install a
// recording one.
class IOptionClient {
 public:
  virtual ~IOptionClient() = default;
  virtual int Option(int index) const = 0;         // the option block
  virtual int DefaultOption(int index) const = 0;  // from the game settings
  virtual void StoreOption(int index, int value) = 0;  // stores and applies one option
  virtual void SetVolumes(int music, int effects) = 0;
  // The window's resolution as a choice of the login list (0 800 x 600,
  // 1 1024 x 768, 2 1280 x 960, 3 1600 x 1200), how many the screen offers,
  // and a new one applied and kept for the next start.
  virtual int Resolution() const = 0;
  virtual int ResolutionCount() const = 0;
  virtual void SetResolution(int choice) = 0;
  virtual bool FilterText(std::u16string& text) = 0;  // true when clean
  // Writes the option block to its file now (it is written at exit too);
  // false when the file could not be written.
  virtual bool SaveOptions() = 0;
  virtual void LeaveToCharacterSelection() = 0;
  virtual void Quit() = 0;
};

IOptionClient* OptionClient();
void SetOptionClient(IOptionClient* client);

class CStageOption : public CStage {
 public:
  enum EPage { kNone = -1, kControl = 0, kGraphics = 1, kSound = 2, kQuickChat = 6 };

  CStageOption();
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  void SetState(int state) override;
  const char* GetName() override { return "gui_option"; }
  const char* GetLayoutFile() override;

  // Stores and applies the current page.
  void ApplySettings();
  // The GUI state's toon switch stored the cartoon value: repaint with it.
  void OnToonChanged(int value);
  void ShowMsgBox(const std::u16string& text, const char* font, int buttons, int action);
  void ShowSavedNotice(bool saved);
  void LoadShortMessages();
  bool ConfirmMessage();

  int Page() const { return m_nPage; }
  int PendingControl() const { return m_nControl; }
  int PendingMusic() const { return m_nMusic; }
  int PendingEffects() const { return m_nEffects; }
  int PendingAntialiasing() const { return m_nAntialiasing; }
  bool PendingShadow() const { return m_nShadow != 0; }
  int PendingResolution() const { return m_nResolution; }

  int m_nToon = 0;  // the pending cartoon value (0 off, 2 on)

 private:
  bool OnMouseClickMainMenu(const BRELGUI::CEventArgs& e);
  bool OnMouseClickConfirm(const BRELGUI::CEventArgs& e);
  bool OnMouseClickCancel(const BRELGUI::CEventArgs& e);
  bool OnMouseClickDefault(const BRELGUI::CEventArgs& e);
  bool OnMouseClickCheckBox(const BRELGUI::CEventArgs& e);
  bool OnMouseClickOptionType(const BRELGUI::CEventArgs& e);
  bool OnMouseClickResolution(const BRELGUI::CEventArgs& e);
  bool OnMouseEnterOptionType(const BRELGUI::CEventArgs& e);
  bool OnMouseLeaveOptionType(const BRELGUI::CEventArgs& e);
  bool OnMouseClickMsgBoxYes(const BRELGUI::CEventArgs& e);
  bool OnMouseClickMsgBoxNo(const BRELGUI::CEventArgs& e);
  bool OnSmallBlueScrollbarPosChanged(const BRELGUI::CEventArgs& e);
  bool OnDefaultMessage(const BRELGUI::CEventArgs& e);
  bool OnCloseMessage(const BRELGUI::CEventArgs& e);
  bool OnConfirmMessage(const BRELGUI::CEventArgs& e);
  bool OnImeOn(const BRELGUI::CEventArgs& e);
  bool OnImeOff(const BRELGUI::CEventArgs& e);

  void ShowOptionType(bool show);
  void ShowMain();
  void RefreshPage();
  void LoadPending();
  int Bounded(int index, int value) const;

  std::vector<CMemberEventFunctor<CStageOption>> m_fns;
  int m_nPage = kNone;
  int m_nControl = 0;
  int m_nShadow = 0;
  int m_nMusic = 0;
  int m_nEffects = 0;
  int m_nAntialiasing = 0;
  int m_nResolution = 0;
  std::string m_strHover;
};

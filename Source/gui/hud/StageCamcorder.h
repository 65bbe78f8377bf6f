#pragma once
// The replay control bar (panel slot 3 while a replay plays): play and
// pause, four speeds, the camera focus, the camera mode, the fixed
// cameras, the progress bar, a screenshot, a help page, hiding the bar and
// leaving the replay (through the notice box's question).
#include <cstdint>

#include "gui/Stage.h"

class CInMatchPanels;

class CStageCamcorder : public CStage {
 public:
  explicit CStageCamcorder(CInMatchPanels& panels);
  const char* GetName() override { return "gui_camcorder"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  void Update() override;
  int OnKeyboardKeyUp(const BREL_UEvent& e) override;
  // At a replay's end a click on the pitch, like a key, goes back at once.
  int OnMouseClick(const BREL_UEvent& e) override;
  void Reset();

  bool Shown() const { return m_shown; }
  bool Paused() const { return m_paused; }
  int Focus() const { return m_focus; }
  int CameraMode() const { return m_mode; }
  int FixedCamera() const { return m_fixed; }
  int SpeedShown() const { return m_speed; }
  int32_t Length() const { return m_length; }
  // The progress bar's width in pixels (0 with no length).
  float ProgressWidth() const { return m_progress; }

 private:
  void ApplyFocus();
  void SelectMode();
  void SelectFixed();
  static int Step(int v, bool up) { return up ? (v == 2 ? 0 : v + 1) : (v == 0 ? 2 : v - 1); }
  bool OnCamcordOn(const BRELGUI::CEventArgs& a);
  bool OnSetSpeed(const BRELGUI::CEventArgs& a);
  bool OnHide(const BRELGUI::CEventArgs& a);
  bool OnShow(const BRELGUI::CEventArgs& a);
  bool OnExit(const BRELGUI::CEventArgs& a);
  bool OnFocus(const BRELGUI::CEventArgs& a);
  bool OnMode(const BRELGUI::CEventArgs& a);
  bool OnCamera(const BRELGUI::CEventArgs& a);
  bool OnScreenShot(const BRELGUI::CEventArgs& a);
  bool OnHelp(const BRELGUI::CEventArgs& a);
  bool OnHelpClose(const BRELGUI::CEventArgs& a);
  bool OnTipEnter(const BRELGUI::CEventArgs& a);
  bool OnTipLeave(const BRELGUI::CEventArgs& a);
  bool OnTipMove(const BRELGUI::CEventArgs& a);
  bool GoOnAfterEnd();

  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageCamcorder> m_fnOn, m_fnSpeed, m_fnHide, m_fnShow, m_fnExit, m_fnFocus, m_fnMode,
      m_fnCamera, m_fnShot, m_fnHelp, m_fnHelpClose, m_fnTipEnter, m_fnTipLeave, m_fnTipMove;
  bool m_shown = true, m_shownApplied = false;
  bool m_sliding = false;
  int32_t m_slide = 0;
  int m_focus = 0, m_focusApplied = -1;
  int m_mode = 0, m_modeApplied = -1;
  int m_fixed = 0, m_fixedApplied = -1;
  int32_t m_length = 0;
  int m_speed = 0;
  int m_wanted = -1;  // the speed last asked, until the stepper runs it
  bool m_paused = false, m_pausedApplied = true;
  bool m_help = false, m_helpApplied = true;
  float m_progress = 0.0f;
};

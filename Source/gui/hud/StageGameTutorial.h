#pragma once
// The tutorial book of the practice mode (panel slot 4): 28 pages shown two
// at a time, section tabs, previous/next buttons and the arrow keys, a
// two-phase page flip, blinking page corners and blinking arrow hints.
#include <cstdint>
#include <string>

#include "gui/Stage.h"

class CInMatchPanels;

class CStageGameTutorial : public CStage {
 public:
  static constexpr int kPages = 28;
  static constexpr int kLastSpread = 26;
  explicit CStageGameTutorial(CInMatchPanels& panels);
  const char* GetName() override { return "gui_game_tutorial"; }
  const char* GetLayoutFile() override;
  void SetState(int state) override;
  void Update() override;
  void OnClose() override;
  int OnKeyboardKeyUp(const BREL_UEvent&) override { return 0; }
  int OnKeyboardKeyDown(const BREL_UEvent& e) override;

  void Reset();
  void PrevPage(bool hideCorners = true);
  void NextPage(bool hideCorners = true);
  int Page() const { return m_page; }
  bool Flipping() const { return m_flipping; }
  int Section() const { return m_section; }
  const std::string& Hint() const { return m_hint; }
  static const char* PageWidget(int page);
  static int PageSection(int page);
  // The control the book's first control spread teaches (0 mouse, 1 keyboard).
  int32_t ControlTaught() const { return m_controlTaught; }

 private:
  void ShowPage(int page, bool visible);
  void StartFlip(bool forward);
  void StepFlip();
  void UpdateCorners();
  void HideCorners();
  void PickHint();
  void FillControlPages();
  bool OnBookMark(const BRELGUI::CEventArgs& a);
  bool OnCloseClick(const BRELGUI::CEventArgs& a);
  bool OnPrev(const BRELGUI::CEventArgs& a);
  bool OnNext(const BRELGUI::CEventArgs& a);
  bool OnEnter(const BRELGUI::CEventArgs& a);
  bool OnLeave(const BRELGUI::CEventArgs& a);

  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGameTutorial> m_fnMark, m_fnClose, m_fnPrev, m_fnNext, m_fnEnter, m_fnLeave;
  int m_page = 0, m_prev = 0;
  int m_frame = 0;
  int m_cornerCountdown = 5, m_cornerToggles = 0;
  bool m_cornerBlink = true, m_cornerPhase = false;
  int m_hintCountdown = 30, m_hintBlink = 5;
  bool m_hintPhase = false;
  int m_section = 0;
  float m_step = 0.0f;
  bool m_forward = false, m_flipping = false;
  std::string m_flipWidget, m_hint;
  float m_saved[4] = {};  // w, h, x, y in pixels
  std::string m_mousePictures[2], m_keyboardPictures[2];
  int32_t m_controlTaught = 0;
};

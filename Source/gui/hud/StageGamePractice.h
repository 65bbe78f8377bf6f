#pragma once
// The practice screen (panel slot 3 of the practice mode): the goals scored
// in the practice, a stop button with a yes/no question, and the button
// that opens the tutorial book.
#include <cstdint>

#include "gui/Stage.h"

class CInMatchPanels;

class CStageGamePractice : public CStage {
 public:
  explicit CStageGamePractice(CInMatchPanels& panels);
  const char* GetName() override { return "gui_game_practice"; }
  const char* GetLayoutFile() override;
  void Init() override;
  void SetState(int state) override;
  int OnKeyboardKeyUp(const BREL_UEvent&) override { return m_question ? 0 : 1; }
  void AddGoal();
  void ShowGoalCount();
  void ShowStopMessage(bool visible);
  uint32_t Goals() const { return m_goals; }
  bool QuestionOpen() const { return m_question; }

 private:
  bool OnMouseEnter(const BRELGUI::CEventArgs& a);
  bool OnMouseLeave(const BRELGUI::CEventArgs& a);
  bool OnStop(const BRELGUI::CEventArgs& a);
  bool OnTutorial(const BRELGUI::CEventArgs& a);
  bool OnNo(const BRELGUI::CEventArgs& a);
  bool OnYes(const BRELGUI::CEventArgs& a);
  CInMatchPanels& m_panels;
  CMemberEventFunctor<CStageGamePractice> m_fnEnter, m_fnLeave, m_fnStop, m_fnTutorial, m_fnNo, m_fnYes;
  bool m_question = false;
  uint32_t m_goals = 0;
};

/*
 * Draws the practice goal counter from digit images and runs the yes/no question behind the stop
 * button. The constructor binds widget events to member functions by name, Init zeroes the count
 * and fills in the question text, and AddGoal redraws the digits. OnStop opens the question and
 * OnNo closes it, while OnYes ends the game through the host. m_question tells the key handler
 * whether the question is open.
 */
#include "gui/hud/StageGamePractice.h"

#include "gui/GuiServices.h"
#include "gui/front/StageLogon.h"
#include "gui/hud/InMatchPanels.h"

namespace {
using BRELGUIX::CWidget;
const char* const kDigits[6] = {"game_practice_1_2", "game_practice_2_1", "game_practice_2_2",
                                "game_practice_3_0", "game_practice_3_1", "game_practice_3_2"};
// Takes an index into kDigits and one decimal digit, 0 to 9. It only shows and paints that widget,
// so ShowGoalCount has to hide the others first.
void Digit(int widget, uint32_t d) {
  CWidget w(kDigits[widget]);
  w.SetVisible(true);
  w.SetProperty("Image", ("set:practice_01 image:" + std::to_string(d)).c_str());
}
}  // namespace

CStageGamePractice::CStageGamePractice(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnEnter(this, &CStageGamePractice::OnMouseEnter),
      m_fnLeave(this, &CStageGamePractice::OnMouseLeave),
      m_fnStop(this, &CStageGamePractice::OnStop),
      m_fnTutorial(this, &CStageGamePractice::OnTutorial),
      m_fnNo(this, &CStageGamePractice::OnNo),
      m_fnYes(this, &CStageGamePractice::OnYes) {
  RegisterHandler("onMouseEnter", &m_fnEnter);
  RegisterHandler("onMouseLeave", &m_fnLeave);
  RegisterHandler("onClickPracticeStop", &m_fnStop);
  RegisterHandler("onClickTutorial", &m_fnTutorial);
  RegisterHandler("onClickMessageNo", &m_fnNo);
  RegisterHandler("onClickMessageYes", &m_fnYes);
}

const char* CStageGamePractice::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Practise/gui_layout_game_practice.xml";
  return m_strPath.c_str();
}

void CStageGamePractice::Init() {
  CStage::Init();
  m_goals = 0;
  BRELGUIX::CMultiLineEditboxWidget text("game_practice_message_text");
  text.SetTextW(m_panels.Host().Text(2000));
  text.SetFont(m_panels.Host().Font().c_str());
  text.SetReadOnly(true);
  CWidget("game_practice_goals").SetProperty("BasePoint", "4");
  CWidget("game_practice_buttons").SetProperty("BasePoint", "1");
  CWidget("game_practice_message").SetProperty("BasePoint", "5");
  ShowGoalCount();
}

// A state change drops an open question, both its widgets and its flag; a flag left set would keep
// OnKeyboardKeyUp returning 0 with no question on screen.
void CStageGamePractice::SetState(int state) {
  ShowStopMessage(false);
  m_question = false;
  CStage::SetState(state);
}

void CStageGamePractice::AddGoal() {
  ++m_goals;
  ShowGoalCount();
}

void CStageGamePractice::ShowGoalCount() {
  const uint32_t n = m_goals;
  // From 1000 goals on the function leaves before hiding anything, so the digits drawn last stay
  // up while m_goals goes on counting.
  if (n >= 1000) return;
  for (const char* w : kDigits) CWidget(w).SetVisible(false);
  if (n < 10) {
    Digit(0, n);
  } else if (n < 100) {
    // With 47 goals game_practice_2_1 gets 7 and game_practice_2_2 gets 4, units first; the
    // three-digit group below runs from hundreds to units, so 305 is written 3, 0, 5.
    Digit(1, n % 10);
    Digit(2, n / 10);
  } else {
    Digit(3, n / 100);
    Digit(4, n / 10 % 10);
    Digit(5, n % 10);
  }
}

void CStageGamePractice::ShowStopMessage(bool visible) {
  for (const char* w : {"game_practice_message_text", "game_practice_message_bg", "game_practice_message_yes",
                        "game_practice_message_no", "game_practice_message_bglabel"})
    CWidget(w).SetVisible(visible);
}

bool CStageGamePractice::OnMouseEnter(const BRELGUI::CEventArgs&) {
  m_panels.Host().SetWorldInput(false);
  return true;
}

bool CStageGamePractice::OnMouseLeave(const BRELGUI::CEventArgs&) {
  // The open tutorial book keeps match input off.
  if (!m_panels.IsShown(CInMatchPanels::kTutorial)) m_panels.Host().SetWorldInput(true);
  return true;
}

bool CStageGamePractice::OnStop(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) {
    ShowStopMessage(true);
    m_question = true;
  }
  return true;
}

bool CStageGamePractice::OnTutorial(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) m_panels.Host().ShowTutorial(true);
  return true;
}

bool CStageGamePractice::OnNo(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) {
    ShowStopMessage(false);
    m_question = false;
  }
  return true;
}

bool CStageGamePractice::OnYes(const BRELGUI::CEventArgs& a) {
  if (IsLeftButton(a)) {
    m_question = false;
    m_panels.Host().EndGame(1);
  }
  return true;
}

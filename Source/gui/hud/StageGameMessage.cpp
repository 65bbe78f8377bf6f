/*
 * Puts a notice on screen and turns its buttons and Enter into calls on the match host.
 * ShowMessage sets the text, the visible buttons and the purpose; the handlers read that purpose
 * later, pass it to Confirm where it calls for action, and mostly end in the panels' CloseNotice.
 * While purpose 5 is up, RefreshCountdown rewrites the text with the seconds left.
 */
#include "gui/hud/StageGameMessage.h"

#include "Engine/gui/GuiEvents.h"
#include "gui/GuiServices.h"
#include "gui/hud/InMatchPanels.h"

CStageGameMessage::CStageGameMessage(CInMatchPanels& panels)
    : m_panels(panels),
      m_fnOk(this, &CStageGameMessage::OnOk),
      m_fnYes(this, &CStageGameMessage::OnYes),
      m_fnNo(this, &CStageGameMessage::OnNo) {
  RegisterHandler("MC_ok", &m_fnOk);
  RegisterHandler("MC_yes", &m_fnYes);
  RegisterHandler("MC_no", &m_fnNo);
}

const char* CStageGameMessage::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gamegui/Common/gui_layout_game_message.xml";
  return m_strPath.c_str();
}

void CStageGameMessage::Init() {
  CStage::Init();
  BRELGUIX::CMultiLineEditboxWidget("game_message_text").SetReadOnly(true);
}

void CStageGameMessage::ShowMessage(const std::u16string& text, const std::string& font, int purpose, int kind) {
  BRELGUIX::CWidget(GetName()).SetAlwaysOnTop(true);
  BRELGUIX::CWidget("game_message_ok").SetVisible(kind == 0);
  BRELGUIX::CWidget("game_message_yesno").SetVisible(kind == 1);
  BRELGUIX::CWidget box("game_message_text");
  if (box.IsValid()) {
    box.SetFont(font.c_str());
    box.SetTextW(text);
    m_purpose = purpose;
  }
  // Kept without the countdown, so each refresh appends to the bare text and not to the last
  // "(n)".
  m_text = text;
}

void CStageGameMessage::RefreshCountdown() {
  if (m_purpose != 5) return;
  IInMatchHost& h = m_panels.Host();
  // A rate of zero or less falls back to 60, which keeps the division valid: 150 frames at 60 give
  // 2, shown as "(2)".
  const int32_t fps = h.Fps() > 0 ? h.Fps() : 60;
  const uint32_t seconds = static_cast<uint32_t>(h.CountdownFrames()) / static_cast<uint32_t>(fps);
  std::u16string t = m_text + u"(";
  for (char c : std::to_string(seconds)) t += static_cast<char16_t>(c);
  t += u")";
  BRELGUIX::CWidget("game_message_text").SetTextW(t);
}

void CStageGameMessage::Confirm(int purpose) {
  IInMatchHost& h = m_panels.Host();
  switch (purpose) {
    case 1: h.Quit(); break;
    case 2:
    case 3:
    case 4: h.ProceedAfterEnd(); break;
    case 5: h.SaveReplay(); break;
    case 6:
      h.QuitReplay();
      m_panels.Show(CInMatchPanels::kPanel3, false);
      break;
    case 7:
      h.EndQuest();
      m_panels.Show(CInMatchPanels::kPanel3, false);
      break;
    default: break;
  }
}

int CStageGameMessage::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (e.code == 28) {
    // Copied first, so CloseNotice gets the purpose that was confirmed even if the host call
    // changes the member.
    const int p = m_purpose;
    Confirm(p);
    m_panels.CloseNotice(p);
  }
  return 0;
}

bool CStageGameMessage::OnOk(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const int p = m_purpose;
  if (p == 1) {
    Confirm(p);
  } else if (p >= 2 && p <= 4) {
    // The box stays up; the mode moves on when it can.
    m_panels.Host().ProceedAfterEnd();
  } else {
    // OK on any other purpose, 5 to 7 included, closes the box without running its action.
    m_panels.CloseNotice(p);
  }
  return true;
}

bool CStageGameMessage::OnYes(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  const int p = m_purpose;
  if (p >= 5 && p <= 7) Confirm(p);
  m_panels.CloseNotice(p);
  return true;
}

bool CStageGameMessage::OnNo(const BRELGUI::CEventArgs& a) {
  if (!IsLeftButton(a)) return true;
  m_panels.CloseNotice(m_purpose);
  return true;
}

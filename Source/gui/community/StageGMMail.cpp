/*
 * Runs a small mail form with a subject, a body and a send button. Handlers bound by key in the
 * constructor route widget events to the methods, and text checks keep the send button in step
 * with the two boxes. Sending passes a cooldown test, then a word filter on both texts, and only
 * then hands the mail over, closes the form and empties it.
 */
#include "gui/community/StageGMMail.h"

#include "Engine/gui/GuiEvents.h"
#include "gui/community/CommunityText.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"
#include "net/client/GameClient.h"
#include "data/WordFilter.h"

using BRELGUIX::CWidget;

CStageGMMail::CStageGMMail() {
  Bind("Mail_send", &CStageGMMail::MailSend);
  Bind("Mail_close", &CStageGMMail::MailClose);
  Bind("Text_check", &CStageGMMail::TextCheck);
  Bind("IMEOn", &CStageGMMail::IMEOn);
  Bind("IMEOff", &CStageGMMail::IMEOff);
}

CStageGMMail::~CStageGMMail() {
  for (BRELGUI::CEventFunctor* f : m_functors) delete f;
}

// The functor goes both to the handler table and to m_functors, which owns it; the destructor
// deletes it, so a registered key must not fire after that.
void CStageGMMail::Bind(const char* key, Handler h) {
  auto* f = new CMemberEventFunctor<CStageGMMail>(this, h);
  m_functors.push_back(f);
  RegisterHandler(key, f);
}

// The path is kept in a member because the returned pointer must outlive this call; the next call
// overwrites it.
const char* CStageGMMail::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_gmmail.xml";
  return m_strPath.c_str();
}

int* CStageGMMail::Cooldown() const {
  if (m_services.cooldown) return m_services.cooldown;
  return GuiServices().MailCountdown();
}

void CStageGMMail::Init() {
  CStage::Init();
  CWidget("gui_gm_subject_input_text").SetTextW(u"");
  CWidget("gui_gm_content_input_text").SetTextW(u"");
}

void CStageGMMail::SetState(int state) {
  CStage::SetState(state);
  SetWidgetChildrenVisible("gui_gmmail", true);
  BRELGUIX::CEditboxWidget("gui_gm_subject_input_text").SetMaxTextLen(50);
  CWidget("gui_gm_subject_input_text").Activate();
  BRELGUIX::CEditboxWidget("gui_gm_content_input_text").SetMaxTextLen(2000);
  // Closing without sending leaves the text in the boxes, so the button is worked out again from
  // what they hold now.
  UpdateSendButton();
}

// The body length counts UTF-16 units: with a subject present, "a" keeps the button disabled and
// "ok" enables it.
void CStageGMMail::UpdateSendButton() {
  CWidget("gui_gm_send")
      .SetEnabled(!CWidget("gui_gm_subject_input_text").GetTextW().empty() &&
                  CWidget("gui_gm_content_input_text").GetTextW().size() >= 2);
}

void CStageGMMail::Close() {
  SetWidgetChildrenVisible("gui_gmmail", false);
  if (!g_pGUISystem) return;
  g_pGUISystem->SetStageFlag(GUI_STAGE_GMMAIL, false);
  g_pGUISystem->RefreshStages();
}

void CStageGMMail::Send() {
  int* cooldown = Cooldown();
  // A null counter means no limit; any value other than zero refuses the mail and leaves the typed
  // text alone.
  if (cooldown && *cooldown != 0) {
    community::Message(2204);
    return;
  }
  std::u16string subject = CWidget("gui_gm_subject_input_text").GetTextW();
  std::u16string body = CWidget("gui_gm_content_input_text").GetTextW();
  const bool subjectOk = FilterTextList4(subject, u'*');
  const bool bodyOk = FilterTextList4(body, u'*');
  if (subjectOk && bodyOk) {
    if (cooldown) *cooldown = kCooldownFrames;
    if (m_services.send)
      m_services.send(subject, body);
    else if (g_pGameClient)
      g_pGameClient->SendGmMail(subject, body);
    Close();
    CWidget("gui_gm_subject_input_text").SetTextW(u"");
    CWidget("gui_gm_content_input_text").SetTextW(u"");
    community::Message(2200);
    return;
  }
  // A refused mail keeps the form open and shows the texts as the filter left them. If both fail,
  // the subject's message 2202 wins; 2203 means only the body failed.
  CWidget("gui_gm_subject_input_text").SetTextW(subject);
  CWidget("gui_gm_content_input_text").SetTextW(body);
  community::Message(subjectOk ? 2203 : 2202);
}

int CStageGMMail::OnKeyboardKeyUp(const BREL_UEvent& e) {
  if (e.code == 1) {
    Close();
  } else if (e.code == 15) {
    const bool onSubject = CWidget("gui_gm_subject_input_text").IsActive();
    CWidget(onSubject ? "gui_gm_content_input_text" : "gui_gm_subject_input_text").Activate();
  }
  return 0;
}

bool CStageGMMail::MailSend(const BRELGUI::CEventArgs& e) {
  if (community::Button(e) != 1) Send();
  return true;
}
bool CStageGMMail::MailClose(const BRELGUI::CEventArgs& e) {
  if (community::Button(e) == 0) Close();
  return true;
}
bool CStageGMMail::TextCheck(const BRELGUI::CEventArgs&) {
  UpdateSendButton();
  return true;
}
bool CStageGMMail::IMEOn(const BRELGUI::CEventArgs& e) { return community::ImeOn(e); }
bool CStageGMMail::IMEOff(const BRELGUI::CEventArgs& e) { return community::ImeOff(e); }

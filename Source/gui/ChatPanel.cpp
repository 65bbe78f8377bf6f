/*
 * Supplies the chat panel's layout path, input flags and list of output lines; SendChat only
 * writes a log line.
 */
#include "gui/ChatPanel.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GuiServices.h"

CChatPanel::CChatPanel() = default;
CChatPanel::~CChatPanel() = default;

const char* CChatPanel::GetLayoutFile() {
  // Kept in a member so the returned pointer outlives this call; the next call rewrites the text.
  m_strPath = GuiServices().GetResourceRoot() + "/GlobalGUI/gui_layout_chatting.xml";
  return m_strPath.c_str();
}

void CChatPanel::ActivateInput(bool on) {
  if (!m_bInputPending) return;
  m_bInputActive = on;
  m_bInputActive2 = on;
  m_bInputPending = false;
}

void CChatPanel::ClearOutput() { m_lines.clear(); }

void CChatPanel::SendChat(int kind, const std::u16string& text, int byteLength, const std::vector<int32_t>*) {
  BREL_Print(1, "Chat (kind %d, %d bytes): the chat service is not built yet, line not sent\n", kind, byteLength);
  (void)text;
}

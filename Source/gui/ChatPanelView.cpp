/*
 * Joins name and text into one chat line, logs it as UTF-8 and appends it to the global chat panel
 * if there is one.
 */
#include "gui/ChatPanelView.h"

#include "Engine/app/BrelOutput.h"
#include "Platform/TextConvert.h"
#include "gui/ChatPanel.h"
#include "gui/GlobalGUI.h"

namespace {
CChatPanel* Panel() { return g_pGlobalGUI ? g_pGlobalGUI->GetChatPanel() : nullptr; }
}  // namespace

void CChatPanelView::AddMessage(uint32_t, const char16_t* name, const char16_t* text, int, int lineKind, int) {
  // A null or empty name drops the " : " as well, so a nameless notice appears as its bare text.
  std::u16string line = name && *name ? std::u16string(name) + u" : " : std::u16string();
  line += text ? text : u"";
  BREL_Print(1, "Chat line (kind %d): %s\n", lineKind, yb::Utf16ToUtf8(line).c_str());
  if (CChatPanel* panel = Panel()) panel->AddOutputLine(BrelWString(line));
}

void CChatPanelView::OnMSG_MsgNameError(const char16_t* name) {
  BREL_Print(1, "Chat: no player named %s\n", yb::Utf16ToUtf8(name ? name : u"").c_str());
}

CChatPanelView& ChatPanelView() {
  static CChatPanelView view;
  return view;
}

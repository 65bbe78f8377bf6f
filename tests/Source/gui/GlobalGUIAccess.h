#pragma once
// The global panels as the tests see and replace them.
#include "gui/GlobalGUI.h"
#include "gui/community/ChatPanel.h"
#include "gui/TipsPanel.h"

struct CGlobalGUITestAccess {
  // Replaces the panels (owned from now on): spies stand in for them.
  static void SetPanels(CGlobalGUI& global, CChatPanel* chat, CTipsPanel* tips) {
    if (chat != global.m_pChatPanel) delete global.m_pChatPanel;
    if (tips != global.m_pTipsPanel) delete global.m_pTipsPanel;
    global.m_pChatPanel = chat;
    global.m_pTipsPanel = tips;
  }
  static bool IsPanelShown(const CGlobalGUI& global, int index) {
    const CGlobalPanel* p = global.GetPanel(index);
    return p && p->IsVisible();
  }
};

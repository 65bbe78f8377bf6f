#pragma once
// A panel as it is drawn: every widget of it that is drawn stands inside the
// panel's face (its rim, in pixels, left free) and a button's words fit it.
#include <gtest/gtest.h>

#include <string>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"

inline void ExpectDrawnInsidePanel(const std::string& panelName, float rim) {
  const BRELGUI::CWindow* panel = GuiQuery::FindWidget(panelName);
  ASSERT_NE(panel, nullptr) << panelName;
  ASSERT_TRUE(GuiQuery::IsVisible(panelName)) << panelName;
  const BRELGUI::SRect box = panel->GetAbsRect();
  for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList()) {
    if (w == panel || !panel->IsAncestorOf(w)) continue;
    const BRELGUI::SRect r = w->GetAbsRect();
    // A widget without a size draws nothing.
    if (r.w <= 0.0f || r.h <= 0.0f) continue;
    EXPECT_GE(r.x, box.x + rim - 0.5f) << w->GetName() << " stands on " << panelName << "'s left rim";
    EXPECT_GE(r.y, box.y + rim - 0.5f) << w->GetName() << " stands on " << panelName << "'s top rim";
    EXPECT_LE(r.x + r.w, box.x + box.w - rim + 0.5f) << w->GetName() << " reaches past " << panelName << "'s right rim";
    EXPECT_LE(r.y + r.h, box.y + box.h - rim + 0.5f) << w->GetName() << " reaches past " << panelName << "'s foot";
    // Static texts wrap; a button's words stand on one line.
    const bool oneLine = GuiQuery::GetType(w->GetName()).find("Button") != std::string::npos;
    if (oneLine && !w->GetText().empty()) EXPECT_LE(w->GetTextExtent(), w->GetTextArea().w) << w->GetName() << "'s words are cut";
  }
}

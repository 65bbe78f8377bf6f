#pragma once
// The menu bar's star-point caption and figure under a window that opens
// over the bar's foot: neither is drawn over a widget of the window.
#include <gtest/gtest.h>

#include <string>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWindow.h"
#include "gui/GUISystem.h"

inline void ExpectStarPlateUnder(const std::string& windowRoot) {
  const BRELGUI::CWindow* root = GuiQuery::FindWidget(windowRoot);
  ASSERT_NE(root, nullptr) << windowRoot;
  for (const char* name : {"gui_menu_bigstar_caption", "gui_menu_bigstar_figure"}) {
    const BRELGUI::CWindow* plate = GuiQuery::FindWidget(name);
    ASSERT_NE(plate, nullptr) << name;
    const BRELGUI::SRect p = plate->GetAbsRect();
    const auto& list = BRELGUI::CGuiSystem::Get().CollectDrawList();
    size_t at = list.size();  // where the plate is drawn; past the end: not at all
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == plate) at = i;
    bool covered = false;
    for (size_t i = 0; i < list.size(); ++i) {
      const BRELGUI::CWindow* w = list[i];
      if (w == plate || !root->IsAncestorOf(w)) continue;
      const BRELGUI::SRect r = w->GetAbsRect();
      if (!(r.x < p.x + p.w && p.x < r.x + r.w && r.y < p.y + p.h && p.y < r.y + r.h)) continue;
      covered = true;
      if (at < list.size() && i < at) ADD_FAILURE() << name << " is drawn over " << w->GetName();
    }
    // The window does reach over the plate's place.
    EXPECT_TRUE(covered) << windowRoot << " does not reach " << name;
  }
}

// The window of a slot opened over the menu bar hides the plate; closed,
// the plate shows again.
inline void ExpectStarPlateUnderWhileOpen(CGUISystem& gui, int slot, int argument, const std::string& windowRoot) {
  gui.OpenStage(GUI_STAGE_MENU, 3);
  gui.OpenStage(slot, argument);
  gui.GetStage(slot)->Update();
  gui.GetStage(GUI_STAGE_MENU)->Update();
  ExpectStarPlateUnder(windowRoot);
  gui.SetStageFlag(slot, false);
  gui.RefreshStages();
  gui.GetStage(GUI_STAGE_MENU)->Update();
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_bigstar_caption"));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_menu_bigstar_figure"));
}

// A window whose widgets all stay clear of the plate's place: the plate
// stays shown beside it.
inline void ExpectStarPlateBeside(CGUISystem& gui, int slot, int argument, const std::string& windowRoot) {
  gui.OpenStage(GUI_STAGE_MENU, 3);
  gui.OpenStage(slot, argument);
  gui.GetStage(slot)->Update();
  gui.GetStage(GUI_STAGE_MENU)->Update();
  const BRELGUI::CWindow* root = GuiQuery::FindWidget(windowRoot);
  ASSERT_NE(root, nullptr) << windowRoot;
  for (const char* name : {"gui_menu_bigstar_caption", "gui_menu_bigstar_figure"}) {
    EXPECT_TRUE(GuiQuery::IsVisible(name)) << name;
    const BRELGUI::CWindow* plate = GuiQuery::FindWidget(name);
    ASSERT_NE(plate, nullptr) << name;
    const BRELGUI::SRect p = plate->GetAbsRect();
    for (const BRELGUI::CWindow* w : BRELGUI::CGuiSystem::Get().CollectDrawList()) {
      if (!root->IsAncestorOf(w)) continue;
      const BRELGUI::SRect r = w->GetAbsRect();
      if (r.x < p.x + p.w && p.x < r.x + r.w && r.y < p.y + p.h && p.y < r.y + r.h)
        ADD_FAILURE() << w->GetName() << " meets " << name;
    }
  }
}

#pragma once
// Where widgets stand on the screen, for the layout checks: a widget's
// rectangle by name and whether two rectangles overlap.
#include <string>

#include "Engine/gui/GuiQuery.h"
#include "Engine/gui/GuiWindow.h"

// Empty (0 x 0 at the origin) when no widget has that name.
inline BRELGUI::SRect WidgetRect(const std::string& name) {
  const BRELGUI::CWindow* w = GuiQuery::FindWidget(name);
  return w ? w->GetAbsRect() : BRELGUI::SRect{};
}

// Rectangles that only touch along an edge do not meet.
inline bool RectsMeet(const BRELGUI::SRect& a, const BRELGUI::SRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

#pragma once
// Small helpers the menu bar, the pop-ups and the front-end screens share:
// numbered widget names and what a widget event carries.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/gui/GuiEvents.h"

namespace widget_args {

// A widget name with one number ("gui_replay_player_%d").
inline std::string Name(const char* format, int i) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

inline const BRELGUIX::CWidgetEventArgs* Args(const BRELGUI::CEventArgs& e) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}

// 0 left, 1 right, 2 middle; -1 for an event without a button.
inline int Button(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  return a ? a->GetMouseButton() : -1;
}

inline bool Left(const BRELGUI::CEventArgs& e) { return Button(e) == 0; }

inline uint32_t UserData(const BRELGUI::CEventArgs& e) {
  const auto* a = Args(e);
  return a ? a->GetUserData() : 0;
}

}  // namespace widget_args

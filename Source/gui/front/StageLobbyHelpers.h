#pragma once
// Small helpers the login, lobby and room-list screens share.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "Engine/gui/GuiEvents.h"
#include "gui/GUISystem.h"
#include "gui/GuiServices.h"

namespace lobby_screens {

// A widget name with one number ("gui_lobby_list_%d").
inline std::string Name(const char* format, int i) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

inline std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A table text's "%d" marks filled in order with the numbers given (marks
// past them stay as they are): a table text never decides what is read.
inline std::u16string FillNumbers(const std::u16string& format, std::initializer_list<int> numbers) {
  std::u16string text;
  auto next = numbers.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && next != numbers.end()) {
      text += Ascii(std::to_string(*next++));
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

// The common message box with a string-table text in the message font.
inline void Message(int id) {
  if (g_pGUISystem) g_pGUISystem->ShowMessageW(GuiServices().GetResString(id), GuiServices().GetMessageFont().c_str());
}

// The narrow "Error : <code>" box of an unknown failure code.
inline void ErrorCodeMessage(int code) {
  if (!g_pGUISystem) return;
  const std::string text = "Error : " + std::to_string(code);
  g_pGUISystem->ShowMessage(text.c_str(), GuiServices().GetMessageFont().c_str());
}

inline uint32_t WidgetData(const BRELGUI::CEventArgs& a) {
  const auto* w = dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&a);
  return w ? w->GetUserData() : 0;
}

}  // namespace lobby_screens

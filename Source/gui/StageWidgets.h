#pragma once
// Small widget helpers the in-match and front-end screens share: texts,
// images and visibility by widget name, the mouse button and user data of
// an event, and a table of member handlers the screen owns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"

namespace stagewidgets {

inline void Text(const std::string& name, const std::u16string& text) { BRELGUIX::CWidget(name).SetTextW(text); }
inline void Image(const std::string& name, const std::string& image) {
  BRELGUIX::CWidget(name).SetProperty("Image", image.c_str());
}
inline void Visible(const std::string& name, bool on) { BRELGUIX::CWidget(name).SetVisible(on); }
// The direct children of a widget shown or hidden (the widget keeps its own
// visibility), whether or not the GUI state runs.
inline void ChildrenVisible(const std::string& name, bool on) {
  BRELGUIX::CWidget w(name);
  for (size_t i = 0; i < w.GetChildCount(); ++i) w.GetChild(i).SetVisible(on);
}
inline const BRELGUIX::CWidgetEventArgs* WidgetArgs(const BRELGUI::CEventArgs& e) {
  return dynamic_cast<const BRELGUIX::CWidgetEventArgs*>(&e);
}
inline int ButtonOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetMouseButton() : 0;
}
inline uint32_t UserDataOf(const BRELGUI::CEventArgs& e) {
  const auto* w = WidgetArgs(e);
  return w ? w->GetUserData() : 0;
}
inline std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Member handlers of a screen, owned here; `add` enters each under its name
// (the screen's RegisterHandler).
template <class T>
class CHandlerTable {
 public:
  using Handler = bool (T::*)(const BRELGUI::CEventArgs&);
  template <class Add>
  void Bind(T* screen, const char* name, Handler h, Add&& add) {
    m_functors.push_back(std::make_unique<CMemberEventFunctor<T>>(screen, h));
    add(name, m_functors.back().get());
  }

 private:
  std::vector<std::unique_ptr<BRELGUI::CEventFunctor>> m_functors;
};

}  // namespace stagewidgets

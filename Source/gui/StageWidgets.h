#pragma once
// Small widget helpers the in-match and front-end screens share: texts,
// images and visibility by widget name, the mouse button and user data of
// an event, and a table of member handlers the screen owns.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"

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

// A text on one line of its widget, as the widget has room for: whole when
// it fits the widget's text area; else, with `shrink`, whole in the same
// family's font two sizes smaller when that fits (the widget keeps that
// font); else as much as fits followed by "...". (A count of characters
// would cut a short Latin text that fits whole; a static text too wide
// for its line breaks at its spaces and loses all but its first word.)
// Sets the widget's text and returns it.
inline std::u16string FitLine(const std::string& widget, const std::u16string& text, bool shrink = false) {
  BRELGUI::CWindow* w = BRELGUI::CGuiSystem::Get().GetWindow(widget);
  // A font shrunk for an earlier text gives way to the layout's again.
  if (w && w->HasProperty("FitLineFont")) w->SetFont(w->GetProperty("FitLineFont"));
  const BRELGUI::CFont* font = w ? w->GetFont() : nullptr;
  if (!font) {
    BRELGUIX::CWidget(widget).SetTextW(text);
    return text;
  }
  const float room = w->GetTextArea().w;
  std::u16string shown = text;
  if (font->GetTextExtent(text) > room && shrink) {
    // The same face two points smaller, at 9 at least ("<name>_<size>").
    const float size = font->GetPointSize() - 2.0f;
    if (size >= 9.0f) {
      const std::string& name = font->GetName();
      const size_t cut = name.find_last_of("_-");
      const std::string smaller = name.substr(0, cut == std::string::npos ? name.size() : cut) + "_" +
                                  std::to_string(static_cast<int>(size));
      BRELGUI::CFontManager& fonts = BRELGUI::CFontManager::Get();
      if (fonts.IsFontPresent(smaller) || fonts.CreateFont(smaller, font->GetFile(), size)) {
        if (!w->HasProperty("FitLineFont")) w->SetProperty("FitLineFont", w->GetFontName());
        w->SetFont(smaller);
        font = w->GetFont();
      }
    }
  }
  if (font->GetTextExtent(text) > room) {
    while (!shown.empty() && font->GetTextExtent(shown + u"...") > room) shown.pop_back();
    while (!shown.empty() && shown.back() == u' ') shown.pop_back();
    shown += u"...";
  }
  w->SetText(shown);
  return shown;
}

// A text of three parts on one line of its widget, the middle one giving
// way: when the whole does not fit the widget's text area, `cut` loses its
// last characters for "..." until `before`, what is left of it and `after`
// fit (a room's title keeps its number, mode and count whole and shortens
// its name; a static text too wide for its line would break onto the
// next). Sets the widget's text and returns it.
inline std::u16string FitLineCutting(const std::string& widget, const std::u16string& before,
                                     const std::u16string& cut, const std::u16string& after) {
  BRELGUI::CWindow* w = BRELGUI::CGuiSystem::Get().GetWindow(widget);
  const BRELGUI::CFont* font = w ? w->GetFont() : nullptr;
  std::u16string shown = before + cut + after;
  if (!font) {
    BRELGUIX::CWidget(widget).SetTextW(shown);
    return shown;
  }
  const float room = w->GetTextArea().w;
  std::u16string kept = cut;
  while (!kept.empty() && font->GetTextExtent(shown) > room) {
    kept.pop_back();
    while (!kept.empty() && kept.back() == u' ') kept.pop_back();
    shown = before + kept + u"..." + after;
  }
  w->SetText(shown);
  return shown;
}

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

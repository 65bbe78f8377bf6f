#pragma once
// Widgets an in-match screen touches every frame, looked up by name once:
// building a handle from a name copies the name, and the screens run each
// game frame. A handle checks by itself that its window is still the one
// of that name; a gone window is looked up again.
#include <string>
#include <utility>
#include <deque>

#include "Engine/gui/BrelGuiX.h"

class CCachedWidget {
 public:
  CCachedWidget() = default;
  explicit CCachedWidget(std::string name) : m_name(std::move(name)) {}
  BRELGUIX::CWidget& Get() {
    if (!m_handle.IsValid()) m_handle = BRELGUIX::CWidget(m_name);
    return m_handle;
  }
  BRELGUIX::CWidget* operator->() { return &Get(); }

 private:
  std::string m_name;
  BRELGUIX::CWidget m_handle;
};

// Handles by the address of a name of static storage (the screens' name
// tables and literals), each made at its first use; a handle stays where
// it is while others join.
class CWidgetCache {
 public:
  BRELGUIX::CWidget& Get(const char* name) {
    for (auto& [key, widget] : m_widgets)
      if (key == name) return widget.Get();
    m_widgets.emplace_back(name, CCachedWidget(name));
    return m_widgets.back().second.Get();
  }

 private:
  std::deque<std::pair<const char*, CCachedWidget>> m_widgets;
};

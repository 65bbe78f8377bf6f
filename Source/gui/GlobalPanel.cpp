/*
 * Loads a panel's layout, resolving event handlers by name, and switches its widgets between shown
 * and hidden.
 */
#include "gui/GlobalPanel.h"

#include "gui/StageLayoutLoader.h"

CGlobalPanel::~CGlobalPanel() { m_eventMap.clear(); }

void CGlobalPanel::LoadLayout(const BRELGUIX::CWidget& parent) {
  SLayoutOptions opt;
  opt.parentWidget = parent;
  opt.useParentWidget = true;
  opt.readRenderGroups = false;
  opt.riseOnClickTypes = &PanelRiseOnClickTypes();
  // Handlers must be registered before the layout loads; an unregistered name yields null.
  opt.lookup = [this](const std::string& name) -> BRELGUI::CEventFunctor* {
    auto it = m_eventMap.find(name);
    return it == m_eventMap.end() ? nullptr : it->second;
  };
  const char* file = GetLayoutFile();
  LoadStageLayoutFile(file ? file : "", opt);
  OnLoaded();
}

void CGlobalPanel::SetVisible(bool visible) {
  // Set before the hooks run, so IsVisible already gives the new value inside OnShow and OnHide.
  m_bVisible = visible;
  if (const char* name = GetName()) {
    BRELGUIX::CWidget w(name);
    w.SetVisible(visible);
    for (size_t i = 0; i < w.GetChildCount(); ++i) w.GetChild(i).SetVisible(visible);
  }
  if (visible)
    OnShow();
  else
    OnHide();
}

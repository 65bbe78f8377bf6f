#pragma once
// Base of the panels that stay on screen over every screen and match (the
// chat panel and the tooltip panel). Same layout loader as the screens,
// without 3D parts, deferred layouts or render groups.
#include <map>

#include "Engine/app/BrelEvent.h"
#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelString.h"

class CGlobalPanel {
 public:
  CGlobalPanel() = default;
  virtual ~CGlobalPanel();

  virtual void OnLoaded() {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void Update() {}
  virtual void SetValue(int value) { m_nValue = value; }
  virtual int OnKeyboardKeyUp(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardChar(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragStart(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragEnd(const BREL_UEvent&) { return 1; }
  virtual int OnMouseClick(const BREL_UEvent&) { return 1; }
  virtual int OnMouseWheelRoll(const BREL_UEvent&) { return 1; }
  virtual int OnReservedInput(const BREL_UEvent&) { return 1; }
  virtual int OnMouseMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDoubleClick(const BREL_UEvent&) { return 1; }
  virtual const char* GetLayoutFile() { return nullptr; }
  virtual const char* GetName() { return nullptr; }

  // Builds the panel's widgets under `parent`, then OnLoaded (also when the
  // file does not parse).
  void LoadLayout(const BRELGUIX::CWidget& parent);
  // Shows or hides the root widget and its direct children; OnShow after
  // showing, OnHide after hiding.
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible; }
  int GetValue() const { return m_nValue; }

 protected:
  void RegisterHandler(const BrelString& name, BRELGUI::CEventFunctor* f) { m_eventMap[name] = f; }

  BrelString m_strPath;

 private:
  std::map<BrelString, BRELGUI::CEventFunctor*, BrelStringLess> m_eventMap;
  bool m_bVisible = false;
  int m_nValue = 0;
};

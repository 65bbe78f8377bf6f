#pragma once
// The two panels that stay on screen over every screen and match: the chat
// panel (0) and the tooltip panel (1). They have one widget root of their
// own, "gui_global_root", built once at start-up; whoever owns the widget
// tree at the time (the GUI state's "gui_root" or a match's GUI root)
// carries it as a child. Input reaches the panels before any screen.
#include <string>

#include "Engine/app/BrelEvent.h"
#include "Engine/gui/BrelGuiX.h"
#include "common/Singleton.h"

class CChatPanel;
class CTipsPanel;
class CGlobalPanel;
class CGlobalGUI;

extern CGlobalGUI* g_pGlobalGUI;

class CGlobalGUI : public CSingleton<CGlobalGUI> {
 public:
  static constexpr const char* kRootName = "gui_global_root";

  CGlobalGUI();
  ~CGlobalGUI() override;

  // Loads the scheme, makes "gui_global_root" and the panels' layouts; once.
  void CreateRoot();
  void LoadScheme();
  void AttachRoot(const BRELGUIX::CWidget& parent);
  void DetachRoot(const BRELGUIX::CWidget& parent);
  // Keeps the root directly in front of (or behind) the sibling of that
  // name however the screens are raised; "" lets it stay where it is.
  void KeepRootBeside(const char* sibling, bool inFront);
  void ShowPanel(int index, bool visible);
  void Update();

  // Offered to the tips panel, then the chat panel (shown ones only); 0
  // when one consumed the event.
  int OnKeyboardKeyUp(const BREL_UEvent& e);
  int OnKeyboardChar(const BREL_UEvent& e);
  int OnMouseClick(const BREL_UEvent& e);
  int OnMouseMove(const BREL_UEvent& e);
  int OnMouseDoubleClick(const BREL_UEvent& e);

  CChatPanel* GetChatPanel() const { return m_pChatPanel; }
  CTipsPanel* GetTipsPanel() const { return m_pTipsPanel; }
  CGlobalPanel* GetPanel(int index) const;
  bool HasRoot() const { return m_pRoot != nullptr; }
  std::string RootName() const { return kRootName; }

 private:
  friend struct CGlobalGUITestAccess;
  CChatPanel* m_pChatPanel = nullptr;
  CTipsPanel* m_pTipsPanel = nullptr;
  BRELGUIX::CWidget* m_pRoot = nullptr;
};

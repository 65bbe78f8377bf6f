#pragma once
// The global panels (chat panel and the other panels shown over every
// screen) and their root widget.
#include <string>

#include "common/Singleton.h"

class CGlobalGUI;
extern CGlobalGUI* g_pGlobalGUI;

class CGlobalGUI : public CSingleton<CGlobalGUI> {
 public:
  CGlobalGUI();
  ~CGlobalGUI() override;

  // Creates the root widget ("DefaultWindow" named "gui_global_root") and
  // attaches the global panels to it; once.
  void CreateRoot();
  bool HasRoot() const { return m_bRootCreated; }
  const std::string& RootName() const { return m_strRootName; }

 private:
  bool m_bRootCreated = false;
  std::string m_strRootName;
};

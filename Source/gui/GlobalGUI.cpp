#include "gui/GlobalGUI.h"

#include "Engine/app/BrelOutput.h"

CGlobalGUI* g_pGlobalGUI = nullptr;

CGlobalGUI::CGlobalGUI() : CSingleton<CGlobalGUI>(g_pGlobalGUI) {}

CGlobalGUI::~CGlobalGUI() = default;

void CGlobalGUI::CreateRoot() {
  if (m_bRootCreated) return;
  m_bRootCreated = true;
  m_strRootName = "gui_global_root";
  BREL_Print("CGlobalGUI::CreateRoot: %s\n", m_strRootName.c_str());
}

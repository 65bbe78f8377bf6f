/*
 * Derives a placeholder screen's name and layout file from one layout name: "tc" gives "gui_tc"
 * and gui_layout_tc.xml.
 */
#include "gui/EmptyStage.h"

#include "Engine/app/BrelOutput.h"
#include "gui/GuiServices.h"

// The layout name is copied into strings, but className is kept as a bare pointer and must outlive
// the screen.
CEmptyStage::CEmptyStage(int slot, const char* layoutName, const char* className)
    : m_nSlot(slot), m_strLayout(layoutName), m_strName(std::string("gui_") + layoutName), m_pszClass(className) {
  BREL_Print(1, "Screen %s (slot %d, \"%s\") is not built yet: an empty screen stands in\n", className, slot,
             layoutName);
}

void CEmptyStage::SetState(int state) {
  CStage::SetState(state);
  BREL_Print(1, "Screen %s (slot %d) opened with state %d: not built yet, nothing to show\n", m_pszClass, m_nSlot,
             state);
}

const char* CEmptyStage::GetLayoutFile() {
  m_strPath = GuiServices().GetResourceRoot() + "/gui/gui_layout_" + m_strLayout + ".xml";
  return m_strPath.c_str();
}

#include "gui/GUISystem.h"

#include "Engine/app/BrelOutput.h"

CGUISystem* g_pGUISystem = nullptr;

CGUISystem::CGUISystem() : BREL_CState(0, "CGUISystem"), CSingleton<CGUISystem>(g_pGUISystem) {}

CGUISystem::~CGUISystem() = default;

int CGUISystem::BuildScene() {
  if (m_nLoadStep >= kLoadStepCount) return -1;
  ++m_nLoadStep;
  BREL_Print("m_nLoadStep=%d\n", m_nLoadStep);
  return m_nLoadStep >= kLoadStepCount ? -1 : m_nLoadStep;
}

BrelString CGUISystem::GetAdvertZone() const { return BrelString("Zone_UI_0"); }

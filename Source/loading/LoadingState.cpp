#include "loading/LoadingState.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelTask.h"
#include "gui/GUISystem.h"

CLoadingState* g_pLoadingState = nullptr;

CLoadingState::CLoadingState() : BREL_CState(0, "CLoadingState"), CSingleton<CLoadingState>(g_pLoadingState, this) {}

CLoadingState::~CLoadingState() = default;

void CLoadingState::BuildScene(bool fresh) {
  if (fresh || !m_bSceneBuilt) m_bSceneBuilt = true;
}

int CLoadingState::Schedule() {
  ResetStep();
  return BREL_ScheduleTaskS(2, this, 0, 0, 1, nullptr);
}

void CLoadingState::EntryCB() {
  m_bOpen = 1;
  BREL_Print(1, "Loading state (next state %d, loading type %d): matches are not built yet; back to the menus\n",
             m_nNextState, m_nLoadingType);
}

void CLoadingState::MainCB() {
  // The GUI scene comes back one build step per frame, as after a match.
  if (!g_pGUISystem || g_pGUISystem->BuildScene() == -1) NextStep();
}

void CLoadingState::ExitCB() {
  m_bOpen = 0;
  m_bSceneBuilt = false;
  if (!g_pGUISystem) return;
  g_pGUISystem->StartCoverFade(true);
  g_pGUISystem->ResetStep();
  BREL_ScheduleTaskS(2, g_pGUISystem, 0, 0, 1, nullptr);
}

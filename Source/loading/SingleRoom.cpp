#include "loading/SingleRoom.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelTask.h"
#include "loading/LoadingState.h"

CSingleRoom* g_pSingleRoom = nullptr;

CSingleRoom::CSingleRoom() : BREL_CState(0, "CSingleRoom"), CSingleton<CSingleRoom>(g_pSingleRoom, this) {}

CSingleRoom::~CSingleRoom() = default;

int CSingleRoom::Schedule() {
  ResetStep();
  return BREL_ScheduleTaskS(2, this, 0, 0, 1, nullptr);
}

// The loading type by mode and step: the way in (step 1) and back (3, 4).
static int LoadingType(int mode, int step) {
  const bool back = step == 3 || step == 4;
  if (step != 1 && !back) return -1;
  switch (mode) {
    case 1: return back ? 5 : 4;
    case 2: return back ? 7 : 6;
    case 3: return back ? 11 : 10;
    default: return -1;
  }
}

void CSingleRoom::EntryCB() {
  m_bActive = true;
  BREL_Print(1, "Single-player room (mode %d, step %d): single-player matches are not built yet; back to the menus\n",
             m_nMode, m_nStep);
  if (g_pLoadingState) {
    const int type = LoadingType(m_nMode, m_nStep);
    if (type >= 0) g_pLoadingState->SetLoadingType(type);
    g_pLoadingState->BuildScene(true);
  }
}

void CSingleRoom::ExitCB() {
  m_bActive = false;
  m_bRequestInProgress = 0;
  if (g_pLoadingState) g_pLoadingState->Schedule();
}

/*
 * Finds the club stage and hands it out as its event interface.
 */
#include "gui/community/ClubEventsView.h"

#include "gui/GUISystem.h"
#include "gui/community/StageClub.h"

IStageClubEvents* ClubEventsView() {
  return g_pGUISystem ? dynamic_cast<CStageClub*>(g_pGUISystem->GetStage(GUI_STAGE_CLUB)) : nullptr;
}

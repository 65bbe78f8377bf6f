#pragma once
// The action coach (slot 9). Not built yet: an empty screen with its layout
// root "gui_actioncoach".
#include "gui/EmptyStage.h"

class CStageActionCoach : public CEmptyStage {
 public:
  CStageActionCoach() : CEmptyStage(9, "actioncoach", "CStageActionCoach") {}
};

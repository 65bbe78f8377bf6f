#pragma once
// The achievement screen (slot 27). Not built yet: an empty screen with its layout
// root "gui_achievement".
#include "gui/EmptyStage.h"

class CStageAchievement : public CEmptyStage {
 public:
  CStageAchievement() : CEmptyStage(27, "achievement", "CStageAchievement") {}
};

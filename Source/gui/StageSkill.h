#pragma once
// The special-action skill screen (slot 12). Not built yet: an empty screen with its layout
// root "gui_skill".
#include "gui/EmptyStage.h"

class CStageSkill : public CEmptyStage {
 public:
  CStageSkill() : CEmptyStage(12, "skill", "CStageSkill") {}
};

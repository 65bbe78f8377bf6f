#pragma once
// The quest selection (slot 18). Not built yet: an empty screen with its layout
// root "gui_quest".
#include "gui/EmptyStage.h"

class CStageQuest : public CEmptyStage {
 public:
  CStageQuest() : CEmptyStage(18, "quest", "CStageQuest") {}
};

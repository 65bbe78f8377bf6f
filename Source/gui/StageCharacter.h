#pragma once
// The character selection and creation (slot 1). Not built yet: an empty screen with its layout
// root "gui_character".
#include "gui/EmptyStage.h"

class CStageCharacter : public CEmptyStage {
 public:
  CStageCharacter() : CEmptyStage(1, "character", "CStageCharacter") {}
};

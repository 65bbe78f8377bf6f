#pragma once
// The emblem screen (slot 6). Not built yet: an empty screen with its layout
// root "gui_emblem".
#include "gui/EmptyStage.h"

class CStageEmblem : public CEmptyStage {
 public:
  CStageEmblem() : CEmptyStage(6, "emblem", "CStageEmblem") {}
};

#pragma once
// The wardrobe (slot 5). Not built yet: an empty screen with its layout
// root "gui_cloth".
#include "gui/EmptyStage.h"

class CStageCloth : public CEmptyStage {
 public:
  CStageCloth() : CEmptyStage(5, "cloth", "CStageCloth") {}
};

#pragma once
// The backpack (slot 11). Not built yet: an empty screen with its layout
// root "gui_backpack".
#include "gui/EmptyStage.h"

class CStageBackpack : public CEmptyStage {
 public:
  CStageBackpack() : CEmptyStage(11, "backpack", "CStageBackpack") {}
};

#pragma once
// The status screen (slot 17). Not built yet: an empty screen with its layout
// root "gui_status".
#include "gui/EmptyStage.h"

class CStageStatus : public CEmptyStage {
 public:
  CStageStatus() : CEmptyStage(17, "status", "CStageStatus") {}
};

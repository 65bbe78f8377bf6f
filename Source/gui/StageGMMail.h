#pragma once
// The GM mail pop-up (slot 25). Not built yet: an empty screen with its layout
// root "gui_gmmail".
#include "gui/EmptyStage.h"

class CStageGMMail : public CEmptyStage {
 public:
  CStageGMMail() : CEmptyStage(25, "gmmail", "CStageGMMail") {}
};

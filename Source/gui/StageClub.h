#pragma once
// The club screen (slot 20). Not built yet: an empty screen with its layout
// root "gui_club".
#include "gui/EmptyStage.h"

class CStageClub : public CEmptyStage {
 public:
  CStageClub() : CEmptyStage(20, "club", "CStageClub") {}
};

#pragma once
// The room (slot 4). Not built yet: an empty screen with its layout
// root "gui_room".
#include "gui/EmptyStage.h"

class CStageRoom : public CEmptyStage {
 public:
  CStageRoom() : CEmptyStage(4, "room", "CStageRoom") {}
};

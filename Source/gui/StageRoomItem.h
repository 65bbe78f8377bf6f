#pragma once
// The room item pop-up (slot 23). Not built yet: an empty screen with its layout
// root "gui_room_item".
#include "gui/EmptyStage.h"

class CStageRoomItem : public CEmptyStage {
 public:
  CStageRoomItem() : CEmptyStage(23, "room_item", "CStageRoomItem") {}
};

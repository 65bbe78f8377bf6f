#pragma once
// The room costume pop-up (slot 21). Not built yet: an empty screen with its layout
// root "gui_room_cloth".
#include "gui/EmptyStage.h"

class CStageRoomCloth : public CEmptyStage {
 public:
  CStageRoomCloth() : CEmptyStage(21, "room_cloth", "CStageRoomCloth") {}
};

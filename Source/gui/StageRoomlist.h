#pragma once
// The room list (slot 3). Not built yet: an empty screen with its layout
// root "gui_roomlist".
#include "gui/EmptyStage.h"

class CStageRoomlist : public CEmptyStage {
 public:
  CStageRoomlist() : CEmptyStage(3, "roomlist", "CStageRoomlist") {}
};

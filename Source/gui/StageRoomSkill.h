#pragma once
// The room skill pop-up (slot 22). Not built yet: an empty screen with its layout
// root "gui_room_skill".
#include "gui/EmptyStage.h"

class CStageRoomSkill : public CEmptyStage {
 public:
  CStageRoomSkill() : CEmptyStage(22, "room_skill", "CStageRoomSkill") {}
};

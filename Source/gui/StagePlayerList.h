#pragma once
// The player list (slot 14). Not built yet: an empty screen with its layout
// root "gui_playerlist".
#include "gui/EmptyStage.h"

class CStagePlayerList : public CEmptyStage {
 public:
  CStagePlayerList() : CEmptyStage(14, "playerlist", "CStagePlayerList") {}
};

#pragma once
// The replay browser (slot 19). Not built yet: an empty screen with its layout
// root "gui_replay".
#include "gui/EmptyStage.h"

class CStageReplay : public CEmptyStage {
 public:
  CStageReplay() : CEmptyStage(19, "replay", "CStageReplay") {}
};

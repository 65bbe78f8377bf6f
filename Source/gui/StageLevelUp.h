#pragma once
// The level-up screen (slot 13). Not built yet: an empty screen with its layout
// root "gui_tc".
#include "gui/EmptyStage.h"

class CStageLevelUp : public CEmptyStage {
 public:
  CStageLevelUp() : CEmptyStage(13, "tc", "CStageLevelUp") {}
};

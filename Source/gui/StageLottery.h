#pragma once
// The lottery (slot 8). Not built yet: an empty screen with its layout
// root "gui_lottery".
#include "gui/EmptyStage.h"

class CStageLottery : public CEmptyStage {
 public:
  CStageLottery() : CEmptyStage(8, "lottery", "CStageLottery") {}
};

#pragma once
// The item shop (slot 7). Not built yet: an empty screen with its layout
// root "gui_common_shop".
#include "gui/EmptyStage.h"

class CStageCommonShop : public CEmptyStage {
 public:
  CStageCommonShop() : CEmptyStage(7, "common_shop", "CStageCommonShop") {}
};

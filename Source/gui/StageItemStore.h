#pragma once
// The item store (slot 10). Not built yet: an empty screen with its layout
// root "gui_itemstore".
#include "gui/EmptyStage.h"

class CStageItemStore : public CEmptyStage {
 public:
  CStageItemStore() : CEmptyStage(10, "itemstore", "CStageItemStore") {}
};

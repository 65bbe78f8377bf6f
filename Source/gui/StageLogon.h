#pragma once
// The login screen (slot 0). Not built yet: an empty screen with its layout
// root "gui_login".
#include "gui/EmptyStage.h"

class CStageLogon : public CEmptyStage {
 public:
  CStageLogon() : CEmptyStage(0, "login", "CStageLogon") {}
  // Built only when the layout load is forced (the first build).
  int DefersLayout() override { return 1; }
};

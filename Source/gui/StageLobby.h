#pragma once
// The lobby (slot 2). Not built yet: an empty screen with its layout
// root "gui_lobby".
#include "gui/EmptyStage.h"

class CStageLobby : public CEmptyStage {
 public:
  CStageLobby() : CEmptyStage(2, "lobby", "CStageLobby") {}
};

#pragma once
// The friend list (slot 15). Not built yet: an empty screen with its layout
// root "gui_friendlist".
#include "gui/EmptyStage.h"

class CStageFriendList : public CEmptyStage {
 public:
  CStageFriendList() : CEmptyStage(15, "friendlist", "CStageFriendList") {}
};

#pragma once
// The friend list (slot 15). Not built yet: an empty screen with its layout
// root "gui_friendlist".
#include <cstdint>

#include "gui/EmptyStage.h"

class CStageFriendList : public CEmptyStage {
 public:
  CStageFriendList() : CEmptyStage(15, "friendlist", "CStageFriendList") {}
  // The channel of the friend in a row of the list; false when none (no
  // friends are listed until the friend list is built).
  bool GetRowFriendLocation(int row, uint32_t& channelId) const {
    (void)row;
    (void)channelId;
    return false;
  }
};

#pragma once
// The mailbox (slot 26). Not built yet: an empty screen with its layout
// root "gui_mailbox".
#include "gui/EmptyStage.h"

class CStageMailbox : public CEmptyStage {
 public:
  CStageMailbox() : CEmptyStage(26, "mailbox", "CStageMailbox") {}
};

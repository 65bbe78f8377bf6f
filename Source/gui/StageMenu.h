#pragma once
// The main menu bar (slot 16), a permanent overlay. Not built yet beyond
// what the GUI state and the message pop-ups use of it: its camera state,
// the invitation entry point and the per-frame waiting-box step.
#include <cstdint>

#include "Engine/scene/BrelWString.h"
#include "gui/EmptyStage.h"

class CStageMenu : public CEmptyStage {
 public:
  CStageMenu() : CEmptyStage(16, "menu", "CStageMenu") {}
  void Update() override;
  // Invitations: none are kept until the menu bar is built.
  bool AddInvite(const std::u16string& inviter, const void* roomRecord);

  int m_nCameraState = 0;  // 5 while GUI camera 0 moves, 6 when it arrived
  int m_nReturnScreen = 0;
};

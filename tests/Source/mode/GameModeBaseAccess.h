#pragma once
// A whole game step of a mode on input handed over directly: the program
// steps its modes through the in-match session (records from the channels,
// the presentation between the world and the tasks); the tests, the
// headless match runner and the benchmarks step them here.
#include "mode/GameModeBase.h"

struct CGameModeBaseTestAccess {
  // A confirmed step applies `input` (null: none) while play input is
  // handed out and runs the tasks; a predicted step runs the actors only.
  // Input of a frame is applied once, before the actors.
  static void StepFrame(CGameModeBase& mode, const SMatchFrameInput* input, bool confirmed) {
    mode.m_world.SetConfirmed(confirmed);
    // A predicted step runs on no one's input.
    if (input && confirmed) {
      mode.m_pending = *input;
      mode.m_hasPending = true;
    }
    mode.StepScene();
    mode.UpdateTasks(confirmed);
  }
};

inline void StepFrame(CGameModeBase& mode, const SMatchFrameInput* input, bool confirmed) {
  CGameModeBaseTestAccess::StepFrame(mode, input, confirmed);
}

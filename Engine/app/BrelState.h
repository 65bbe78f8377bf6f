#pragma once
// Engine states: tasks that walk through five steps.
//
// The step model (the GUI state, the loading state, the single-player room
// and the game modes rely on it exactly):
// - A state is at one step, 0 to 4 (CheckStep). It starts at step 0, and
//   ResetStep puts it back there; reset a state before scheduling it again.
// - Step 0 (EntryCB) runs once, at activation (right after Initial, before
//   any run of the state), and then the state is at step 1 by itself,
//   whether or not EntryCB called NextStep.
// - Every run of the state (a game frame for type 2, BrelTask.h) calls the
//   callback of its current step once: steps 1 (OpenCB), 2 (MainCB) and 3
//   (ShutCB) are called run after run until they call NextStep; NextStep
//   moves to the following step, whose callback first runs at the next run.
// - The engine's own OpenCB and ShutCB call NextStep at once; its MainCB
//   does nothing, so a state stays in step 2 until its own MainCB (or
//   anyone else) calls NextStep.
// - Step 4 (ExitCB) is called once; the state then ends: Final runs and the
//   schedule is gone. A state that reaches step 4 by NextStep in step 3 runs
//   ExitCB at its next run.
// - NextStep never goes past step 4; it may be called from outside the step
//   callbacks too (a listener), and then takes effect at the next run.
// - PriorStep goes back one step, never below step 1 (step 0 runs only at
//   activation) and never out of step 4 once it ran.
// - A state scheduled with its step at 1 to 4 (not reset) goes on from that
//   step after Initial; step 0 runs only when the step is 0.
#include "Engine/app/BrelTask.h"

class BREL_CState : public BREL_CTask {
 public:
  explicit BREL_CState(int id = 0, const char* name = "Unknown");
  ~BREL_CState() override;

  // Step callbacks, steps 0 to 4.
  virtual void EntryCB() {}
  virtual void OpenCB() { NextStep(); }
  virtual void MainCB() {}
  virtual void ShutCB() { NextStep(); }
  virtual void ExitCB() {}

  void NextStep();
  void PriorStep();
  int CheckStep() const { return m_step; }
  void ResetStep();
  // True once step 4 ran (until ResetStep).
  bool IsFinished() const { return m_finished; }

 protected:
  void OnActivate() override;
  int OnRun() override;
  bool WantsEnd() const override { return m_finished; }

 private:
  void CallStep(int step);
  int m_step = 0;
  bool m_finished = false;
};

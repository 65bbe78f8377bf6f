/*
 * Drives a state through its five steps inside a test application and compares the recorded
 * callbacks with the expected walk. Step 0 runs when the scheduled state is activated, and after
 * that each game frame runs one callback of the current step until NextStep moves on; after step 4
 * the state ends with Final. The tests also cover going back, resetting, resuming, handing over to
 * another state and running as a time task.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/app/BrelState.h"
#include "EngineTestApp.h"

namespace {

// Records every step callback; each step moves on after a set number of
// runs (0 = the engine's own callback).
class TraceState : public BREL_CState {
 public:
  // Keeps a reference, so the trace vector must outlive the state; the tests declare it first.
  explicit TraceState(std::vector<std::string>& trace) : BREL_CState(3, "trace"), trace(trace) {}
  void Initial() override { trace.push_back("init"); }
  void Final() override { trace.push_back("final"); }
  void EntryCB() override { trace.push_back("s0"); }
  void OpenCB() override { Step(1); }
  void MainCB() override { Step(2); }
  void ShutCB() override { Step(3); }
  void ExitCB() override { trace.push_back("s4"); }

  // Records the run, then decides whether to move on. With waitRuns[1] = 3, seen[1] goes 1, 2, 3
  // and NextStep is called on the third run, giving s1 three times.
  void Step(int s) {
    trace.push_back("s" + std::to_string(s));
    if (waitRuns[s] < 0) return;  // waits for someone else
    if (waitRuns[s] == 0) {
      if (s == 1) BREL_CState::OpenCB();
      else if (s == 3) BREL_CState::ShutCB();
      else NextStep();
      return;
    }
    if (++seen[s] >= waitRuns[s]) NextStep();
  }
  std::vector<std::string>& trace;
  // Indexed by step number. A positive value is the number of runs before moving on, 0 moves on
  // after one run, and a negative value stays until something outside calls NextStep. Index 0 is
  // unused, since EntryCB does not go through Step.
  int waitRuns[4] = {0, 1, 1, 1};
  // Runs so far per step. ResetStep does not touch these, so a test that wants a fresh count must
  // clear them itself.
  int seen[4] = {0, 0, 0, 0};
};

TEST(BrelState, StateScheduledInOnEntryRunsStepZeroBeforeAnyGameFrame) {
  std::vector<std::string> trace;
  TraceState state(trace);
  TestApp app;
  bool stepZeroBeforeFirstGameFrame = false;
  app.onEntry = [&] { BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 2, 0, 1, nullptr); };
  app.beforeGameFrames = [&] {
    // Looks only while the game frame count is still 0, so a step 0 that ran late, inside the
    // first game frame, would leave the flag false.
    if (BREL_GetGameFrameCount() == 0) stepZeroBeforeFirstGameFrame = !trace.empty() && trace.back() == "s0";
  };
  app.RunFrames(1);
  EXPECT_TRUE(stepZeroBeforeFirstGameFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s0", "s1"}));
}

TEST(BrelState, StepsRunOncePerGameFrameUntilNextStep) {
  struct Case {
    const char* name;
    int wait1, wait2, wait3;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"every step one run", 1, 1, 1, {"init", "s0", "s1", "s2", "s3", "s4", "final"}},
      {"engine steps 1 and 3", 0, 2, 0, {"init", "s0", "s1", "s2", "s2", "s3", "s4", "final"}},
      {"step 1 waits three runs", 3, 1, 1, {"init", "s0", "s1", "s1", "s1", "s2", "s3", "s4", "final"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> trace;
    TraceState state(trace);
    state.waitRuns[1] = c.wait1;
    state.waitRuns[2] = c.wait2;
    state.waitRuns[3] = c.wait3;
    TestApp app;
    BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
    // More frames than the longest walk needs, so the checks below also show that a finished state
    // gets no further callbacks.
    app.RunFrames(20);
    EXPECT_EQ(trace, c.expect) << c.name;
    EXPECT_FALSE(state.IsScheduled()) << c.name;
    EXPECT_TRUE(state.IsFinished());
    EXPECT_EQ(state.CheckStep(), 4);
  }
}

TEST(BrelState, OneStepCallbackPerGameFrame) {
  std::vector<std::string> trace;
  TraceState state(trace);
  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  app.gameFramesPerRender = 0;
  app.RunFrames(3);  // activated (step 0) but no game frame yet
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s0"}));
  // EntryCB here never calls NextStep, so the engine itself moves from step 0 to step 1.
  EXPECT_EQ(state.CheckStep(), 1);
  app.gameFramesPerRender = 1;
  app.RunFrames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s0", "s1", "s2"}));
  EXPECT_EQ(state.CheckStep(), 3);
}

TEST(BrelState, MainStepWaitsForAnOutsideNextStep) {
  std::vector<std::string> trace;
  TraceState state(trace);
  state.waitRuns[2] = -1;
  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  app.RunFrames(10);
  EXPECT_EQ(state.CheckStep(), 2);
  // Ten frames: the first runs step 1, and the other nine stay in step 2.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "s2"), 9);
  state.NextStep();  // e.g. from a listener
  EXPECT_EQ(state.CheckStep(), 3);
  app.RunFrames(3);
  EXPECT_EQ(trace.back(), "final");
}

TEST(BrelState, NextStepStopsAtFourAndResetRewinds) {
  std::vector<std::string> trace;
  TraceState state(trace);
  for (int i = 0; i < 9; ++i) state.NextStep();
  EXPECT_EQ(state.CheckStep(), 4);
  state.ResetStep();
  EXPECT_EQ(state.CheckStep(), 0);

  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  app.RunFrames(10);
  ASSERT_EQ(trace.back(), "final");
  // Reset and scheduled again: the whole walk again, step 0 included.
  trace.clear();
  // The finished state sits at step 4, so without this reset it would not start again from step 0.
  state.ResetStep();
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  for (int& s : state.seen) s = 0;
  app.RunFrames(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s0", "s1", "s2", "s3", "s4", "final"}));
}

TEST(BrelState, PriorStepGoesBackOneStepButNotToEntryNorOutOfTheEnd) {
  std::vector<std::string> trace;
  TraceState state(trace);
  state.waitRuns[3] = -1;  // the shut step waits
  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  // Frames 1 and 2 run steps 1 and 2; the remaining four wait in step 3.
  app.RunFrames(6);
  ASSERT_EQ(state.CheckStep(), 3);
  state.PriorStep();  // the shut is called off: the main step runs again
  EXPECT_EQ(state.CheckStep(), 2);
  trace.clear();
  // seen[2] is already 1, so this run raises it to 2, which meets waitRuns[2] = 1, and the state
  // is back at step 3 afterwards. The three PriorStep calls below then go 3 to 2, 2 to 1, and stay
  // at 1.
  app.RunFrames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"s2"}));
  state.PriorStep();
  state.PriorStep();
  state.PriorStep();
  EXPECT_EQ(state.CheckStep(), 1);  // step 0 runs only at activation
  // Lets the engine's own shut callback end the wait, so the walk can reach its end.
  state.waitRuns[3] = 0;
  app.RunFrames(8);
  ASSERT_EQ(trace.back(), "final");
  state.PriorStep();  // a finished state stays finished
  EXPECT_EQ(state.CheckStep(), 4);
}

TEST(BrelState, StateScheduledWithoutResetGoesOnFromItsStep) {
  std::vector<std::string> trace;
  TraceState state(trace);
  state.waitRuns[2] = -1;
  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  app.RunFrames(3);
  ASSERT_EQ(state.CheckStep(), 2);
  state.Terminate(true);
  // Drops whatever was recorded up to the termination, so the trace holds only the second
  // activation.
  trace.clear();
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &state, 0, 0, 1, nullptr);
  app.RunFrames(1);
  // Initial runs again on activation, but step 0 does not, because the state kept step 2.
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s2"}));
}

TEST(BrelState, ExitStepHandsOverToTheNextState) {
  // The GUI-state pattern: the exit step resets and schedules the next
  // state, which starts at the next activation point.
  std::vector<std::string> traceA, traceB;
  TraceState a(traceA), b(traceB);
  struct HandOver : TraceState {
    using TraceState::TraceState;
    // Not owned; it must be set before the exit step runs, since ExitCB uses it without a check.
    TraceState* next = nullptr;
    void ExitCB() override {
      TraceState::ExitCB();
      // The reset comes before scheduling, because a state that was used before would otherwise go
      // on from its old step.
      next->ResetStep();
      BREL_ScheduleTaskS(BREL_TASK_FRAME, next, 0, 0, 1, nullptr);
    }
  };
  std::vector<std::string> traceH;
  HandOver h(traceH);
  h.next = &b;
  TestApp app;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &h, 0, 0, 1, nullptr);
  app.RunFrames(5);  // s1, s2, s3, s4 in frames 1..4; b activates in frame 5
  EXPECT_EQ(traceH.back(), "final");
  // The next state is activated and gets its first game frame within the same rendered frame, so
  // s1 is already there.
  EXPECT_EQ(traceB, (std::vector<std::string>{"init", "s0", "s1"}));
  (void)a;
  (void)traceA;
}

TEST(BrelState, StateAsTimeTaskStepsPerRun) {
  // The render-rate measuring pattern: scheduled as a time task, it stays
  // in its measuring step, one callback per run.
  std::vector<std::string> trace;
  TraceState state(trace);
  state.waitRuns[1] = 0;
  state.waitRuns[2] = -1;
  TestApp app;
  // Ten rendered frames per second makes each one 100 ms, so the 31 frames below span 0 to 3000
  // ms.
  BREL_SetRenderFrmPerSec(10);
  BREL_ScheduleTaskS(BREL_TASK_TIME, &state, 1000, 0, 500, nullptr);
  app.RunFrames(31);  // 0..3000 ms: runs at 1000, 1500, 2000, 2500, 3000
  // Five runs give five callbacks after s0: s1 at 1000 ms, where the engine's open callback moves
  // on at once, then s2 at each of the other four.
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "s0", "s1", "s2", "s2", "s2", "s2"}));
  EXPECT_EQ(state.CheckStep(), 2);
}

}  // namespace

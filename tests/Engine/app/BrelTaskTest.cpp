/*
 * Drives the task scheduler through a TestApp on a manual clock and checks when tasks start, run
 * and end. CountingTask counts its Initial, Execute and Final calls and can log them to a shared
 * trace; a test schedules such tasks, renders frames with RunFrames, then compares counts or
 * order. BREL_TASK_FRAME tasks advance with game frames, BREL_TASK_RENDER tasks with rendered
 * frames and BREL_TASK_TIME tasks with the clock. Each test builds its TestApp before scheduling,
 * since the constructor sets the clock and calls Init; the destructor calls Term.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelState.h"
#include "Engine/app/BrelTask.h"
#include "EngineTestApp.h"

namespace {

class CountingTask : public BREL_CTask {
 public:
  explicit CountingTask(std::vector<std::string>* trace = nullptr, const char* name = "t")
      : BREL_CTask(0, name), trace(trace) {}
  void Initial() override {
    ++initials;
    if (trace) trace->push_back(std::string(GetName()) + ".init");
  }
  int Execute() override {
    ++runs;
    if (trace) trace->push_back(std::string(GetName()) + ".run");
    // Called after the run is counted and logged, so a hook that reads runs sees the current run
    // included, and whatever a nested frame logs follows this task's own entry.
    if (onRun) onRun();
    return 0;
  }
  void Final() override {
    ++finals;
    if (trace) trace->push_back(std::string(GetName()) + ".final");
  }
  // Not owned; tasks that share one vector show their relative order in it.
  std::vector<std::string>* trace;
  std::function<void()> onRun;
  int initials = 0, runs = 0, finals = 0;
};

TEST(BrelTask, FrameTasksRunPerGameFrameAndRenderTasksPerRenderedFrame) {
  struct Case {
    int gameFramesPerRender;
    int renderFrames;
    int expectGameRuns;
    int expectRenderRuns;
  };
  // Game runs are the product of the first two numbers: 3 game frames in each of 4 rendered frames
  // give 12, while the render task runs 4 times.
  const Case cases[] = {{0, 5, 0, 5}, {1, 5, 5, 5}, {3, 4, 12, 4}};
  for (const Case& c : cases) {
    TestApp app;
    app.gameFramesPerRender = c.gameFramesPerRender;
    CountingTask game, render;
    ASSERT_GT(BREL_ScheduleTaskS(BREL_TASK_FRAME, &game, 0, 0, 1, nullptr), 0);
    ASSERT_GT(BREL_ScheduleTaskS(BREL_TASK_RENDER, &render, 0, 0, 1, nullptr), 0);
    EXPECT_EQ(app.RunFrames(c.renderFrames), c.renderFrames);
    EXPECT_EQ(game.runs, c.expectGameRuns) << c.gameFramesPerRender;
    EXPECT_EQ(render.runs, c.expectRenderRuns);
    // Holds for the case of 0 too: the task is activated even though no game frame ever runs it.
    EXPECT_EQ(game.initials, 1);
    EXPECT_EQ(BREL_GetGameFrameCount(), c.expectGameRuns);
  }
}

TEST(BrelTask, PriorityDelayAndInterval) {
  TestApp app;
  std::vector<std::string> trace;
  CountingTask late(&trace, "late"), early(&trace, "early"), delayed(&trace, "delayed"), everyThird(&trace, "third");
  // The numbers are priority, delay and interval. The lower priority runs first, so early (1)
  // comes before late (5) although it is scheduled after it.
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &late, 5, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &early, 1, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &delayed, 9, 2, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &everyThird, 9, 0, 3, nullptr);
  app.RunFrames(1);
  std::vector<std::string> first(trace.begin() + 4, trace.end());  // after the four inits
  EXPECT_EQ(first, (std::vector<std::string>{"early.run", "late.run", "third.run"}));
  app.RunFrames(6);
  EXPECT_EQ(early.runs, 7);
  EXPECT_EQ(delayed.runs, 5);     // frames 3..7
  EXPECT_EQ(everyThird.runs, 3);  // frames 1, 4, 7
}

TEST(BrelTask, AGameFrameRunInsideATaskLeavesTheOuterPassWhole) {
  // A task may run a game frame itself (a replay stepping ahead): the inner
  // pass must not disturb the list the outer pass is walking.
  TestApp app;
  std::vector<std::string> trace;
  CountingTask stepper(&trace, "stepper"), a(&trace, "a"), b(&trace, "b");
  bool nested = false;
  stepper.onRun = [&] {
    // The nested frame runs the stepper again; without this guard each run would start another
    // frame without end.
    if (nested) return;
    nested = true;
    // The qualified call runs one game frame directly; the override in TestApp would log a
    // rendered frame and loop over gameFramesPerRender.
    app.BREL_CApp::FrameRoutine();
    nested = false;
  };
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &stepper, 0, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &a, 1, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &b, 2, 0, 1, nullptr);
  app.RunFrames(1);
  std::vector<std::string> runs(trace.begin() + 3, trace.end());  // after the three inits
  // The outer pass runs the stepper, the inner pass runs all three tasks, then the outer pass goes
  // on with its own a and b.
  EXPECT_EQ(runs, (std::vector<std::string>{"stepper.run", "stepper.run", "a.run", "b.run", "a.run", "b.run"}));
}

TEST(BrelTask, TimeTasksFollowDelayLifetimeAndInterval) {
  struct Case {
    // Passed on as delay, lifetime and interval in milliseconds. With {0, 5000, 1000} the runs
    // fall at about 0, 1000, 2000, 3000 and 4000 ms, and the lifetime ends the task before a
    // sixth.
    int a, b, c;
    int renderFrames;  // at 30 per second on the manual clock
    int expectRuns;
    bool expectEnded;
  };
  const Case cases[] = {
      {33, 1, 1, 30, 1, true},           // one-shot after 33 ms
      {0, 5000, 1000, 200, 5, true},     // five runs, the reminder pattern
      {1000, 0, 500, 62, 3, false},      // 1000, 1500, 2000 ms; no lifetime
      {0, 0, 0, 10, 10, false},          // interval 0: every rendered frame
  };
  for (const Case& c : cases) {
    TestApp app;
    BREL_SetRenderFrmPerSec(30);
    CountingTask t;
    BREL_ScheduleTaskS(BREL_TASK_TIME, &t, c.a, c.b, c.c, nullptr);
    app.RunFrames(c.renderFrames);
    EXPECT_EQ(t.runs, c.expectRuns) << c.a << "," << c.b << "," << c.c;
    EXPECT_EQ(!t.IsScheduled(), c.expectEnded);
    // Running out of lifetime ends a task with Final, just as terminating it does.
    EXPECT_EQ(t.finals, c.expectEnded ? 1 : 0);
  }
}

TEST(BrelTask, TerminationEndsOnceWithFinal) {
  TestApp app;
  CountingTask a, b, timeTask, never;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &a, 0, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_RENDER, &b, 0, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_TIME, &timeTask, 0, 0, 10, nullptr);
  app.RunFrames(2);
  EXPECT_EQ(BREL_TerminateFrameTask(), 2);  // both frame kinds, not the time task
  EXPECT_EQ(a.finals, 1);
  EXPECT_EQ(b.finals, 1);
  EXPECT_TRUE(timeTask.IsScheduled());
  EXPECT_EQ(BREL_TerminateTimeTask(), 1);
  EXPECT_EQ(timeTask.finals, 1);
  EXPECT_FALSE(a.Terminate(true));  // no longer scheduled
  app.RunFrames(2);
  EXPECT_EQ(a.runs, 2);
  EXPECT_EQ(a.finals, 1);

  // Ended before it was ever activated: no Final.
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &never, 0, 0, 1, nullptr);
  // True because the task was still scheduled, though no frame had activated it. Final is paired
  // with Initial, so neither is called.
  EXPECT_TRUE(never.Terminate(true));
  app.RunFrames(1);
  EXPECT_EQ(never.initials, 0);
  EXPECT_EQ(never.finals, 0);
}

TEST(BrelTask, TerminateDeferredAndFromInsideARun) {
  TestApp app;
  CountingTask self, deferred;
  self.onRun = [&] { self.Terminate(true); };
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &self, 0, 0, 1, nullptr);
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &deferred, 1, 0, 1, nullptr);
  app.RunFrames(1);
  EXPECT_EQ(self.runs, 1);
  EXPECT_EQ(self.finals, 1);
  // Passing false only marks the task: it stays scheduled until the next frame, which calls Final
  // instead of Execute.
  EXPECT_TRUE(deferred.Terminate(false));
  EXPECT_EQ(deferred.finals, 0);  // not yet
  EXPECT_TRUE(deferred.IsScheduled());
  app.RunFrames(1);
  EXPECT_EQ(deferred.runs, 1);  // no run after the request
  EXPECT_EQ(deferred.finals, 1);
  EXPECT_EQ(self.runs, 1);
}

TEST(BrelTask, RescheduleReplacesAndDestroyedTaskLeaves) {
  TestApp app;
  CountingTask t;
  int h1 = BREL_ScheduleTaskS(BREL_TASK_FRAME, &t, 0, 0, 1, nullptr);
  app.RunFrames(1);
  // Scheduling a task again replaces its entry: it gets a new handle and a second Initial, but no
  // Final for the entry it replaces. The 7 is only a marker to compare, never dereferenced.
  int h2 = BREL_ScheduleTaskS(BREL_TASK_FRAME, &t, 0, 0, 1, reinterpret_cast<void*>(7));
  EXPECT_NE(h1, h2);
  EXPECT_EQ(t.GetHandle(), h2);
  EXPECT_EQ(t.GetParam(), reinterpret_cast<void*>(7));
  EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), 1);
  app.RunFrames(1);
  EXPECT_EQ(t.initials, 2);
  EXPECT_EQ(t.finals, 0);
  EXPECT_EQ(t.runs, 2);
  {
    // Goes out of scope while still scheduled; its destruction must take it off the list, leaving
    // only t.
    CountingTask gone;
    BREL_ScheduleTaskS(BREL_TASK_FRAME, &gone, 0, 0, 1, nullptr);
    app.RunFrames(1);
  }
  EXPECT_EQ(BREL_GetScheduledTaskCount(BREL_TASK_FRAME), 1);
  app.RunFrames(1);  // would touch a dangling task otherwise
  EXPECT_EQ(BREL_ScheduleTaskS(BREL_TASK_FRAME, nullptr, 0, 0, 1, nullptr), -1);
  // A refused call returns -1, while a successful one returns a handle above 0.
  EXPECT_EQ(BREL_ScheduleTaskS(7, &t, 0, 0, 1, nullptr), -1);
}

TEST(BrelTask, TaskScheduledDuringAFrameWaitsForTheNextActivationPoint) {
  TestApp app;
  std::vector<std::string> trace;
  CountingTask parent(&trace, "parent"), child(&trace, "child");
  parent.onRun = [&] {
    // Only the first run schedules the child; doing so in the second would replace its entry.
    if (parent.runs == 1) BREL_ScheduleTaskS(BREL_TASK_FRAME, &child, 0, 0, 1, nullptr);
  };
  app.gameFramesPerRender = 2;
  BREL_ScheduleTaskS(BREL_TASK_FRAME, &parent, 0, 0, 1, nullptr);
  app.RunFrames(1);
  // The child misses the game frame that scheduled it, but is activated before the second one,
  // within the same rendered frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"parent.init", "parent.run", "child.init", "parent.run", "child.run"}));
}

TEST(BrelTask, TermEndsEverything) {
  // Declared outside the app's scope so that they are still alive when Term calls Final, and their
  // counters can be read afterwards.
  CountingTask a, b;
  {
    TestApp app;
    BREL_ScheduleTaskS(BREL_TASK_FRAME, &a, 0, 0, 1, nullptr);
    BREL_ScheduleTaskS(BREL_TASK_TIME, &b, 0, 0, 1, nullptr);
    app.RunFrames(1);
  }
  EXPECT_EQ(a.finals, 1);
  EXPECT_EQ(b.finals, 1);
  EXPECT_FALSE(a.IsScheduled());
}

}  // namespace

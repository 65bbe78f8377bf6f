#pragma once
// Engine tasks and the scheduler.
//
// Task types of BREL_ScheduleTaskS (type, task, a, b, c, parameter):
//   2 (BREL_TASK_FRAME)   runs in every game frame, i.e. in each call of
//                         BREL_CApp::FrameRoutine. a = priority (lower runs
//                         first; equal priorities in scheduling order),
//                         b = game frames to wait before the first run,
//                         c = run every c-th game frame (0 counts as 1).
//   3 (BREL_TASK_RENDER)  runs once every rendered frame of the loop, after
//                         the application's FrameRoutine; a, b, c as for 2
//                         but counted in rendered frames.
//   1 (BREL_TASK_TIME)    a time task on the engine clock: a = delay in ms
//                         before the first run, b = lifetime in ms counted
//                         from the first run (0: until terminated), c = ms
//                         between runs. A run is due at first + k * c; a run
//                         that would fall at or after first + b ends the
//                         task instead (so (33, 1, 1) runs once after 33 ms,
//                         (0, 5000, 1000) runs five times). Time tasks are
//                         checked once per rendered frame; a late check runs
//                         the task once, never in a burst.
// The parameter is kept for the task (GetParam).
//
// Life of a scheduled task:
// - Activation: at the next activation point, Initial() runs (and for a
//   state its step 0, BrelState.h). Activation points are the start of each
//   rendered frame of the loop and the start of each game frame. So a task
//   scheduled in OnEntry, or during a frame, is activated before the next
//   game frame runs any task.
// - Runs: Execute() as its type says, in the first frame of its kind whose
//   task runs come after the activation: a type-2 task activated at the
//   start of a game frame (or of the rendered frame) runs in that same game
//   frame; so does a time task in that rendered frame when it is due.
// - End: Terminate, BREL_TerminateFrameTask / BREL_TerminateTimeTask, a
//   state finishing step 4, a time task's lifetime, or BREL_CApp::Term.
//   Final() runs once at the end (not when the task never got activated).
// Scheduling a task that is already scheduled replaces its schedule: the
// old entry is dropped without Final and the task is activated again.
// A task destroyed while scheduled removes itself (without Final).
// Everything here belongs to the main thread.

class BREL_CTask {
 public:
  explicit BREL_CTask(int id = 0, const char* name = "Unknown");
  virtual ~BREL_CTask();
  BREL_CTask(const BREL_CTask&) = delete;
  BREL_CTask& operator=(const BREL_CTask&) = delete;

  virtual void Initial() {}
  // One run. The result is kept (GetLastResult) and otherwise ignored.
  virtual int Execute() { return 0; }
  virtual void Final() {}

  // Ends the task. immediately = true: Final runs now and the entry is gone
  // when this returns (a task that is running at that moment finishes its
  // run first, then ends); false: it ends at the scheduler's next pass,
  // before any further run. False when the task is not scheduled.
  bool Terminate(bool immediately = false);
  bool IsScheduled() const;
  // The handle of the current schedule, -1 when none.
  int GetHandle() const;
  int GetTaskType() const;

  int GetId() const { return m_id; }
  const char* GetName() const { return m_name; }
  void* GetParam() const { return m_param; }
  int GetLastResult() const { return m_lastResult; }
  int GetRunCount() const { return m_runCount; }

 protected:
  // The scheduler's hooks; a state puts its step machine here.
  virtual void OnActivate() { Initial(); }
  virtual int OnRun() { return Execute(); }
  // True when the task wants to end after this run (a finished state).
  virtual bool WantsEnd() const { return false; }

 private:
  friend struct BrelScheduler;
  int m_id;
  const char* m_name;
  void* m_param = nullptr;
  int m_lastResult = 0;
  int m_runCount = 0;
};

enum : int {
  BREL_TASK_TIME = 1,
  BREL_TASK_FRAME = 2,
  BREL_TASK_RENDER = 3,
};

// Returns the schedule's handle (1 or more), or -1 for a null task or an
// unknown type.
int BREL_ScheduleTaskS(int type, BREL_CTask* task, int a, int b, int c, void* param);
// End one schedule by handle, or every frame task (types 2 and 3) /
// every time task (type 1) when the handle is -1. Return the number ended.
int BREL_TerminateFrameTask(int handle = -1);
int BREL_TerminateTimeTask(int handle = -1);
// Tests and diagnostics.
int BREL_GetScheduledTaskCount(int type);

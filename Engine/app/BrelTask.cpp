/*
 * Keeps one entry per scheduled task and takes it from activation through its runs to its end.
 * ActivatePending starts new entries, then RunFrameTasks and RunTimeTasks call the due ones
 * through OnActivate and OnRun, which a state turns into its step callbacks. Callbacks may
 * schedule, terminate or delete tasks, so passes walk a snapshot and check each entry's flags
 * again before and after calling its task. An entry that is running is only marked as ending, and
 * its Final waits until the callback has returned.
 */
#include "Engine/app/BrelTask.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEngineInternal.h"
#include "Engine/app/BrelScratch.h"
#include "Engine/app/BrelState.h"

// Held by shared_ptr, so an entry dropped in the middle of a pass stays readable for the snapshot
// that still lists it. The meaning of a, b and c depends on type.
struct BrelTaskEntry {
  BREL_CTask* task = nullptr;  // null once the task object is gone
  int type = 0;
  int handle = 0;
  int a = 0, b = 0, c = 0;
  long long order = 0;
  bool activated = false;
  bool dead = false;     // removed from the scheduler
  bool ending = false;   // ends at the next pass (or after the current run)
  bool running = false;
  long long framesSeen = 0;
  // Fixed at activation. The lifetime is measured from here, while nextDueUs moves on with each
  // run.
  int64_t firstDueUs = 0;
  int64_t nextDueUs = 0;
};

struct BrelScheduler {
  std::vector<std::shared_ptr<BrelTaskEntry>> entries;
  int nextHandle = 1;
  long long order = 0;

  // Never destroyed: tasks with static storage (the render task) leave the
  // scheduler from their destructors at exit.
  static BrelScheduler& Get() {
    static BrelScheduler* s = new BrelScheduler;
    return *s;
  }

  std::shared_ptr<BrelTaskEntry> Find(const BREL_CTask* t) const {
    for (const auto& e : entries)
      if (!e->dead && e->task == t) return e;
    return nullptr;
  }

  // Marks the entry dead before erasing it, since snapshots may still hold it. Pass a pointer kept
  // outside entries: erasing shifts the elements that a reference into the list would name.
  void Drop(const std::shared_ptr<BrelTaskEntry>& e) {
    e->dead = true;
    entries.erase(std::remove(entries.begin(), entries.end(), e), entries.end());
  }

  // Ends an entry: Final (when it had been activated and the task still
  // exists), then it is gone.
  void End(const std::shared_ptr<BrelTaskEntry>& e) {
    if (e->dead) return;
    // Dropped before Final, so a Final that schedules its own task again creates a fresh entry
    // that this call doesn't remove.
    Drop(e);
    if (e->activated && e->task) e->task->Final();
  }

  // Snapshots of the entry list (BrelScratch.h).
  using List = std::vector<std::shared_ptr<BrelTaskEntry>>;
  using ScratchList = BrelScratchPool<std::shared_ptr<BrelTaskEntry>>::Lease;
  BrelScratchPool<std::shared_ptr<BrelTaskEntry>> scratch;

  void Sweep() {
    bool any = false;
    for (const auto& e : entries) any = any || (e->ending && !e->running);
    if (!any) return;
    // End erases from entries and Final may add to it, so the ending ones are collected first.
    ScratchList ending(scratch);
    for (const auto& e : entries)
      if (e->ending && !e->running) ending->push_back(e);
    for (const auto& e : *ending) End(e);
  }

  // Entries of a type in run order: priority for frame tasks, then
  // scheduling order. Scheduling orders are unique, so the order is total
  // and an in-place sort gives what a stable sort would, without a buffer.
  void Snapshot(int type, List& out) const {
    for (const auto& e : entries)
      if (e->type == type) out.push_back(e);
    std::sort(out.begin(), out.end(), [type](const auto& x, const auto& y) {
      // For time tasks a is a delay, not a priority, so only the scheduling order counts there.
      if (type != BREL_TASK_TIME && x->a != y->a) return x->a < y->a;
      return x->order < y->order;
    });
  }

  void SetParam(BREL_CTask* t, void* p) { t->m_param = p; }

  void Activate(const std::shared_ptr<BrelTaskEntry>& e) {
    e->running = true;
    e->task->OnActivate();
    e->running = false;
    // The callback may have deleted its task or scheduled it again; the task must then not be
    // touched through this entry.
    if (e->dead || !e->task) return;
    if (e->task->WantsEnd()) e->ending = true;
    if (e->ending) End(e);
  }

  void RunOne(const std::shared_ptr<BrelTaskEntry>& e) {
    e->running = true;
    int r = e->task->OnRun();
    e->running = false;
    if (e->dead || !e->task) return;
    e->task->m_lastResult = r;
    ++e->task->m_runCount;
    if (e->task->WantsEnd()) e->ending = true;
    if (e->ending) End(e);
  }
};

namespace brel_internal {

void ActivatePending() {
  BrelScheduler& s = BrelScheduler::Get();
  s.Sweep();
  // Activation may schedule more tasks; those wait for the next point.
  bool any = false;
  for (const auto& e : s.entries) any = any || (!e->activated && !e->ending);
  if (!any) return;
  BrelScheduler::ScratchList pending(s.scratch);
  for (const auto& e : s.entries)
    if (!e->activated && !e->ending) pending->push_back(e);
  std::sort(pending->begin(), pending->end(), [](const auto& x, const auto& y) { return x->order < y->order; });
  for (const auto& e : *pending) {
    // An earlier Initial in this loop may have ended, replaced or destroyed a later task.
    if (e->dead || e->activated || e->ending || !e->task) continue;
    // Set before the callback, so that a task terminated inside Initial still gets its Final.
    e->activated = true;
    if (e->type == BREL_TASK_TIME) {
      int64_t now = BREL_GetClock().NowUs();
      e->firstDueUs = now + static_cast<int64_t>(std::max(0, e->a)) * 1000;
      e->nextDueUs = e->firstDueUs;
    }
    s.Activate(e);
  }
}

void RunFrameTasks(int type) {
  BrelScheduler& s = BrelScheduler::Get();
  s.Sweep();
  BrelScheduler::ScratchList run(s.scratch);
  s.Snapshot(type, *run);
  for (const auto& e : *run) {
    if (e->dead || !e->activated || e->ending || !e->task) continue;
    long long n = ++e->framesSeen;
    long long delay = std::max(0, e->b);
    long long interval = std::max(1, e->c);
    // With b = 2 and c = 3, passes 1 and 2 are skipped, and the task runs at n = 3, 6, 9.
    if (n <= delay || (n - delay - 1) % interval != 0) continue;
    s.RunOne(e);
  }
}

void RunTimeTasks(int64_t nowUs) {
  BrelScheduler& s = BrelScheduler::Get();
  s.Sweep();
  BrelScheduler::ScratchList run(s.scratch);
  s.Snapshot(BREL_TASK_TIME, *run);
  for (const auto& e : *run) {
    if (e->dead || !e->activated || e->ending || !e->task) continue;
    if (nowUs < e->nextDueUs) continue;
    int64_t lifeEnd = e->b > 0 ? e->firstDueUs + static_cast<int64_t>(e->b) * 1000 : INT64_MAX;
    // Compares the planned time, not the current one: a run due before lifeEnd still happens when
    // the check comes later than lifeEnd.
    if (e->nextDueUs >= lifeEnd) {
      s.End(e);
      continue;
    }
    int64_t interval = e->c > 0 ? static_cast<int64_t>(e->c) * 1000 : 1;
    e->nextDueUs += interval;
    // Skips missed runs but keeps the rhythm. Due at 0 with c = 10 ms and checked at 25 ms, the
    // next time is first 10, then 25 + 10 - 15 % 10 = 30 ms.
    if (e->nextDueUs <= nowUs) e->nextDueUs = nowUs + interval - (nowUs - e->nextDueUs) % interval;
    s.RunOne(e);
    if (!e->dead && e->nextDueUs >= lifeEnd) s.End(e);
  }
}

void ResetScheduler() {
  BrelScheduler& s = BrelScheduler::Get();
  // End in scheduling order; a Final that schedules again is ended too.
  for (int guard = 0; guard < 16 && !s.entries.empty(); ++guard) {
    auto list = s.entries;
    for (const auto& e : list) s.End(e);
  }
  for (const auto& e : s.entries) e->dead = true;
  s.entries.clear();
  s.nextHandle = 1;
}

}  // namespace brel_internal

BREL_CTask::BREL_CTask(int id, const char* name) : m_id(id), m_name(name ? name : "Unknown") {}

BREL_CTask::~BREL_CTask() {
  BrelScheduler& s = BrelScheduler::Get();
  while (auto e = s.Find(this)) {
    // A pass that still holds this entry sees the cleared pointer and the dead flag, and leaves
    // the destroyed object alone.
    e->task = nullptr;
    s.Drop(e);
  }
}

bool BREL_CTask::Terminate(bool immediately) {
  BrelScheduler& s = BrelScheduler::Get();
  auto e = s.Find(this);
  if (!e) return false;
  e->ending = true;
  // When called from the task's own callback, the mark alone is enough: Activate or RunOne ends
  // the entry afterwards.
  if (immediately && !e->running) s.End(e);
  return true;
}

bool BREL_CTask::IsScheduled() const { return BrelScheduler::Get().Find(this) != nullptr; }

int BREL_CTask::GetHandle() const {
  auto e = BrelScheduler::Get().Find(this);
  return e ? e->handle : -1;
}

int BREL_CTask::GetTaskType() const {
  auto e = BrelScheduler::Get().Find(this);
  return e ? e->type : 0;
}

int BREL_ScheduleTaskS(int type, BREL_CTask* task, int a, int b, int c, void* param) {
  if (!task || (type != BREL_TASK_TIME && type != BREL_TASK_FRAME && type != BREL_TASK_RENDER)) return -1;
  BrelScheduler& s = BrelScheduler::Get();
  if (auto old = s.Find(task)) s.Drop(old);  // replaced, without Final
  // The new entry starts unactivated, so Initial runs again, but the task's run count carries on
  // from earlier schedules.
  auto e = std::make_shared<BrelTaskEntry>();
  e->task = task;
  e->type = type;
  e->a = a;
  e->b = b;
  e->c = c;
  e->handle = s.nextHandle++;
  if (s.nextHandle <= 0) s.nextHandle = 1;
  e->order = s.order++;
  s.SetParam(task, param);
  s.entries.push_back(e);
  return e->handle;
}

namespace {
// Frame and render tasks are handled together when timeTasks is false. Matches are collected
// before any Final can change the list, and one already waiting to end is counted too.
int TerminateWhere(int handle, bool timeTasks) {
  BrelScheduler& s = BrelScheduler::Get();
  std::vector<std::shared_ptr<BrelTaskEntry>> hit;
  for (const auto& e : s.entries) {
    bool isTime = e->type == BREL_TASK_TIME;
    if (isTime != timeTasks) continue;
    if (handle != -1 && e->handle != handle) continue;
    hit.push_back(e);
  }
  for (const auto& e : hit) {
    e->ending = true;
    if (!e->running) s.End(e);
  }
  return static_cast<int>(hit.size());
}
}  // namespace

int BREL_TerminateFrameTask(int handle) { return TerminateWhere(handle, false); }
int BREL_TerminateTimeTask(int handle) { return TerminateWhere(handle, true); }

// Includes entries not yet activated and leaves out those marked as ending.
int BREL_GetScheduledTaskCount(int type) {
  int n = 0;
  for (const auto& e : BrelScheduler::Get().entries)
    if (e->type == type && !e->ending) ++n;
  return n;
}

// States.

BREL_CState::BREL_CState(int id, const char* name) : BREL_CTask(id, name) {}
BREL_CState::~BREL_CState() = default;

void BREL_CState::NextStep() {
  if (m_step < 4) ++m_step;
}

void BREL_CState::PriorStep() {
  if (m_step > 1 && !m_finished) --m_step;
}

void BREL_CState::ResetStep() {
  m_step = 0;
  m_finished = false;
}

void BREL_CState::CallStep(int step) {
  switch (step) {
    case 0: EntryCB(); break;
    case 1: OpenCB(); break;
    case 2: MainCB(); break;
    case 3: ShutCB(); break;
    default: ExitCB(); break;
  }
}

void BREL_CState::OnActivate() {
  // Only the flag is cleared, not the step: a finished state scheduled again without ResetStep is
  // still at step 4 and runs ExitCB once more.
  m_finished = false;
  Initial();
  if (m_step == 0) {
    CallStep(0);
    // Does nothing if EntryCB already called NextStep, so the step isn't advanced twice.
    if (m_step < 1) m_step = 1;
  }
}

int BREL_CState::OnRun() {
  if (m_finished) return 0;
  // Copied because the callback may change m_step. When ShutCB moves it from 3 to 4, step is still
  // 3, so the state isn't finished and ExitCB gets the next run.
  int step = m_step;
  CallStep(step);
  if (step >= 4) m_finished = true;
  return 0;
}

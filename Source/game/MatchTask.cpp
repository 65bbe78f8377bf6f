/*
 * Gives the match-flow tasks their shared life cycle and runs, saves and restores the list that
 * owns them. Start, Finish, Pause and Resume move a task's status, and the list reads that status
 * to decide whether to update or remove the task. Saving puts a length before each task's state,
 * which lets a restore check the layout of the whole list before it changes a task.
 */
#include "game/MatchTask.h"

#include <cstdio>

// Does nothing unless the task is finishing, so an update can end with it even after Finish has
// already made the task dead.
void CGameTask::EndUpdate() {
  if (m_status == kTaskFinishing) {
    m_status = kTaskDead;
    m_savedStatus = kTaskDead;
  }
}

void CGameTask::Update(STaskContext& /*ctx*/) { EndUpdate(); }

bool CGameTask::Start(STaskContext& /*ctx*/, int32_t frames) {
  m_counter = frames;
  m_status = kTaskRunning;
  return true;
}

bool CGameTask::Finish(STaskContext& /*ctx*/, bool ok) {
  if (m_status == kTaskFinishing || m_status == kTaskDead) return false;
  // With ok the task gets one more update; without it the task is dead at once and leaves at the
  // end of the pass.
  m_status = ok ? kTaskFinishing : kTaskDead;
  // Kept in step with the status so that a later Resume cannot set a finished task running again.
  m_savedStatus = m_status;
  return true;
}

bool CGameTask::Pause() {
  // A second Pause must not store inactive over the saved status, or Resume would find 0 and
  // refuse.
  if (m_status != kTaskInactive) {
    m_savedStatus = m_status;
    m_status = kTaskInactive;
  }
  return true;
}

bool CGameTask::Resume() {
  if (m_savedStatus == 0) return false;
  m_status = m_savedStatus;
  return true;
}

void CGameTask::SaveState(CStateWriter& out) const {
  out.I32(m_counter);
  out.I32(m_status);
  out.I32(m_id);
  out.I32(m_savedStatus);
}

bool CGameTask::RestoreState(CStateReader& in) {
  m_counter = in.I32();
  m_status = in.I32();
  m_id = in.I32();
  m_savedStatus = in.I32();
  // A short read yields zeros, and 0 is a valid status, so the range test alone would miss it.
  return in.Ok() && m_status >= kTaskInactive && m_status <= kTaskDead;
}

void CGameTask::Describe(std::string& out) const {
  char line[160];
  const std::string_view name = Name();
  // The stored name has no terminating zero, so its length goes along through %.*s.
  std::snprintf(line, sizeof line, "task %.*s kind=%d counter=%d status=%d saved=%d", static_cast<int>(name.size()),
                name.data(), static_cast<int>(m_kind), m_counter, m_status, m_savedStatus);
  out += line;
}

CGameTask* CMatchTaskList::Add(std::unique_ptr<CGameTask> task) {
  m_tasks.push_back(std::move(task));
  return m_tasks.back().get();
}

void CMatchTaskList::Update(STaskContext& ctx, bool confirmed) {
  if (!confirmed || m_updating) return;
  m_updating = true;
  // Tasks added during the pass wait for the next one.
  const size_t n = m_tasks.size();
  // Indexes rather than iterators, because an update may add a task and make the vector move its
  // storage. The second bound covers a list that shrinks during the pass.
  for (size_t i = 0; i < n && i < m_tasks.size(); ++i) {
    CGameTask* t = m_tasks[i].get();
    if (t->Status() == kTaskRunning || t->Status() == kTaskFinishing) t->Update(ctx);
  }
  // Runs before the erase, while the list still owns the dead tasks, and rereads the size so that
  // OnRemoved may add tasks.
  for (size_t i = 0; i < m_tasks.size(); ++i)
    if (m_tasks[i]->Status() == kTaskDead) m_tasks[i]->OnRemoved(ctx);
  std::erase_if(m_tasks, [](const std::unique_ptr<CGameTask>& t) { return t->Status() == kTaskDead; });
  m_updating = false;
}

// Dead tasks are skipped, so a new task is found even while a dead one of the same name waits for
// removal.
CGameTask* CMatchTaskList::FindByName(const std::string& name) const {
  for (const auto& t : m_tasks)
    if (t->Status() != kTaskDead && t->Name() == name) return t.get();
  return nullptr;
}

CGameTask* CMatchTaskList::FindByKind(ETaskKind kind) const {
  for (const auto& t : m_tasks)
    if (t->Status() != kTaskDead && t->Kind() == kind) return t.get();
  return nullptr;
}

void CMatchTaskList::SaveState(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_tasks.size()));
  for (const auto& t : m_tasks) {
    out.I32(static_cast<int32_t>(t->Kind()));
    out.Block(t->Name().data(), t->Name().size());
    // Remembers where the length goes, as it is known only after the task has written itself. With
    // at = 100 and 16 bytes of state the size ends at 120, and 120 - 100 - 4 gives 16.
    const size_t at = out.Size();
    out.U32(0);
    t->SaveState(out);
    out.PatchU32(at, static_cast<uint32_t>(out.Size() - at - 4));
  }
}

bool CMatchTaskList::RestoreState(CStateReader& in) {
  const uint32_t n = in.U32();
  // Each task takes at least its kind and two lengths.
  if (!in.Ok() || n > in.Left() / 12) return false;
  // The framing first, and whether the tasks are the ones the list holds
  // (the common case of a rollback: restored in place, nothing allocated).
  CStateReader probe = in;
  bool same = n == m_tasks.size();
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t kind = probe.I32();
    uint32_t len = 0;
    const uint8_t* name = probe.Block(len);
    uint32_t stateLen = 0;
    probe.Block(stateLen);
    if (!probe.Ok() || len > 64) return false;
    // With differing counts same is already false, so the short circuit keeps m_tasks[i] from
    // being read out of range.
    same = same && static_cast<int32_t>(m_tasks[i]->Kind()) == kind &&
           m_tasks[i]->Name().compare(0, std::string::npos, reinterpret_cast<const char*>(name), len) == 0;
  }
  std::vector<std::unique_ptr<CGameTask>> tasks;
  if (!same) tasks.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const auto kind = static_cast<ETaskKind>(in.I32());
    uint32_t len = 0;
    const uint8_t* name = in.Block(len);
    uint32_t stateLen = 0;
    const uint8_t* state = in.Block(stateLen);
    // This reader covers one task's bytes alone, so a task cannot read into the next one, and
    // AtEnd rejects a block with bytes left over.
    CStateReader block(state, stateLen);
    if (same) {
      if (!m_tasks[i]->RestoreState(block) || !block.AtEnd()) return false;
      continue;
    }
    auto task = CreateMatchTask(kind, std::string(reinterpret_cast<const char*>(name), len));
    if (!task || !task->RestoreState(block) || !block.AtEnd()) return false;
    tasks.push_back(std::move(task));
  }
  if (!same) m_tasks = std::move(tasks);
  return true;
}

void CMatchTaskList::Describe(std::string& out) const {
  for (const auto& t : m_tasks) {
    t->Describe(out);
    out += '\n';
  }
}

// The game client's network task list, its server clock and the quest
// result request.
#include <ctime>
#include <limits>

#include "Engine/app/BrelOutput.h"
#include "data/GameSetting.h"
#include "net/client/GameClientBase.h"
#include "net/client/GameTask.h"

void CGameClientBase::AddTask(CGameTask* task) {
  if (task) m_TaskList.emplace_back(task);
}

void CGameClientBase::ClearTasks() {
  if (m_bUpdatingTasks) {
    m_bClearTasksPending = true;
    return;
  }
  // Moved out first: a task's destructor may look at the list.
  std::list<std::unique_ptr<CGameTask>> tasks;
  tasks.swap(m_TaskList);
  tasks.clear();
}

void CGameClientBase::UpdateTasks(bool confirmed) {
  if (!confirmed) {
    BREL_Print("false logic,Task Skip\n");
    return;
  }
  const uint32_t fps = g_pGameSetting && SETTINGS.fps > 0 ? SETTINGS.fps : 30u;
  const float step = 1.0f / static_cast<float>(fps);
  m_bUpdatingTasks = true;
  // Tasks added during the pass are appended and reached in the same pass.
  for (auto it = m_TaskList.begin(); it != m_TaskList.end() && !m_bClearTasksPending;) {
    CGameTask* task = it->get();
    const int32_t status = task->GetStatus();
    if (status == TASK_RUNNING || status == TASK_FINISHING) task->Update(step);
    if (task->GetStatus() == TASK_DEAD)
      it = m_TaskList.erase(it);
    else
      ++it;
  }
  m_bUpdatingTasks = false;
  if (m_bClearTasksPending) {
    m_bClearTasksPending = false;
    ClearTasks();
  }
}

CGameTask* CGameClientBase::FindTask(const BrelString& name) const {
  for (const auto& task : m_TaskList)
    if (task->GetName() == name) return task.get();
  return nullptr;
}

int64_t CGameClientBase::GetServerTime64() const {
  int64_t counter = 0;
  uint64_t serverTime = 0;
  if (!GetServerTimeBase(counter, serverTime)) return static_cast<int64_t>(std::time(nullptr));
  const int64_t now = ReadCounter();
  // A counter that went back counts no time; the sum saturates.
  const uint64_t elapsed =
      now > counter ? (static_cast<uint64_t>(now) - static_cast<uint64_t>(counter)) / kCounterFrequency : 0;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (serverTime > kMax || elapsed > kMax - serverTime) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(serverTime + elapsed);
}

void CGameClientBase::SendQuestResult(uint32_t a, uint32_t b, uint32_t c) { SendQuestUpdate(a, b, c); }

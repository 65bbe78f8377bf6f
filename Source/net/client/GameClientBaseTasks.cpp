// The game client's network task list, its server clock and the quest
// result request.
#include <ctime>
#include <limits>

#include "Engine/app/BrelOutput.h"
#include "net/client/GameClientBase.h"

void CGameClientBase::BindTaskList(CMatchTaskList* list, IMatchTaskRunner* runner) {
  m_pTaskList = list;
  m_pTaskRunner = list ? runner : nullptr;
}

void CGameClientBase::UpdateTasks(bool confirmed) {
  if (!confirmed) {
    BREL_Print("false logic,Task Skip\n");
    return;
  }
  if (m_pTaskRunner) m_pTaskRunner->RunMatchTasks(true);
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

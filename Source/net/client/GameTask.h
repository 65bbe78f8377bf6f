#pragma once
// CGameTask: the base of the match-flow tasks (the match clock, the goal
// celebration, fades, the kick-off wait ...). A task registers itself with
// the game client's network task list when it is built; the client updates
// every running task once per confirmed game step and deletes the tasks
// that have died, so tasks advance exactly once per simulated frame on
// every client and in every replay. Main thread only.
#include <cstdint>

#include "Engine/scene/BrelString.h"

enum TaskStatus : int32_t {
  TASK_INACTIVE = 0,   // kept in the list without updates
  TASK_RUNNING = 1,
  TASK_FINISHING = 2,  // one more update, then dead
  TASK_DEAD = 3,       // deleted at the next pass of the list
};

class CGameTask {
 public:
  // Registers the task with the current game client; the client owns it
  // from then on (without a client the creator does).
  CGameTask(int32_t id, const BrelString& name);
  virtual ~CGameTask() = default;
  CGameTask(const CGameTask&) = delete;
  CGameTask& operator=(const CGameTask&) = delete;

  // One game step of `seconds`; the base turns finishing into dead.
  virtual void Update(float seconds);
  // Counter := argument, running; true.
  virtual bool Start(int32_t argument);
  // False (nothing changes) when already finishing or dead; otherwise the
  // status and the saved status become finishing (ok) or dead.
  virtual bool Finish(bool ok);
  // Parks a task that is not inactive, keeping its status; true.
  virtual bool Pause();
  // Brings the saved status back; false when none was saved.
  virtual bool Resume();

  const BrelString& GetName() const { return m_strName; }
  int32_t GetStatus() const { return m_nStatus; }
  int32_t GetCounter() const { return m_nCounter; }

 protected:
  int32_t m_nCounter = 0;
  int32_t m_nStatus = TASK_INACTIVE;
  int32_t m_nId = 0;
  BrelString m_strName;
  int32_t m_nSavedStatus = TASK_INACTIVE;
};

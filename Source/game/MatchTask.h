#pragma once
// The match-flow tasks: small objects that advance once per confirmed game
// frame (kick-off wait, goal celebration, half-time fades, the match clock,
// digit counters). They live in the match world's task list, not behind
// owner pointers, so a rollback snapshot saves and rebuilds them like any
// other state: a task created during a predicted step is gone after the
// restore, and one finished during prediction is back.
//
// Status: 0 inactive (kept, not updated), 1 running, 2 finishing (one more
// update, then dead), 3 dead (removed in the same pass).
#include <cstdint>
#include <memory>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/MatchPool.h"
#include "game/MatchState.h"

class CMatchWorld;

enum class ETaskKind : int32_t {
  Main = 1,
  Goal = 2,
  ResultFade = 3,
  HalfTimeFade = 4,
  Wait = 5,
  Anim = 6,
  TimeCount = 7,
};

enum ETaskStatus : int32_t { kTaskInactive = 0, kTaskRunning = 1, kTaskFinishing = 2, kTaskDead = 3 };

// What the tasks call on the running game mode.
class IMatchFlow {
 public:
  virtual ~IMatchFlow() = default;
  virtual int ModeKind() const = 0;  // 1 normal, 2 practice, 3 mission, 4 quest
  virtual void FreezeWorld() = 0;
  virtual void UnfreezeWorld() = 0;
  virtual void SetActionPermissions(bool on) = 0;
  virtual void ResetMatchState() = 0;
  virtual void StartHalfTime() = 0;
  virtual void StartSecondHalf() = 0;
  virtual void ResetForKickOff() = 0;
  virtual void ShowPeriodCountdown(int32_t frames) = 0;
  virtual void CreateHalfTimeFade(int32_t frames, const char* name, int32_t endFlag) = 0;
  virtual int32_t EndGame(int32_t result) = 0;
  // The own input of this frame is dropped (during the kick-off wait).
  virtual void ClearPendingInput() {}
  // The kick-off wait ended: play input on.
  virtual void OnKickOffWaitEnd() = 0;
  // The ball crossed the goal line of the gate that `gateTeam` defends.
  virtual void OnGoal(int32_t /*gateTeam*/) {}
  // The intro animation ended.
  virtual void StartKickOff() = 0;
  // A timed match (the main task counts down).
  virtual bool IsTimedMatch() const { return true; }
};

struct STaskContext {
  CMatchWorld& world;
  IMatchFlow& flow;
  int32_t fps;
  float seconds;  // 1 / fps
};

// A task's name, kept inside the task: names are short, and making a task
// in a running match allocates nothing. Longer names are cut (a restore
// refuses them anyway).
class CTaskName {
 public:
  static constexpr size_t kMax = 64;
  CTaskName(std::string_view s) : m_len(static_cast<uint8_t>(s.size() < kMax ? s.size() : kMax)) {
    std::memcpy(m_text, s.data(), m_len);
  }
  std::string_view View() const { return {m_text, m_len}; }

 private:
  char m_text[kMax];
  uint8_t m_len;
};

class CGameTask : public CMatchPooled {
 public:
  CGameTask(ETaskKind kind, int32_t id, std::string_view name) : m_kind(kind), m_id(id), m_name(name) {}
  virtual ~CGameTask() = default;

  ETaskKind Kind() const { return m_kind; }
  std::string_view Name() const { return m_name.View(); }
  int32_t Counter() const { return m_counter; }
  int32_t Status() const { return m_status; }

  virtual void Update(STaskContext& ctx);
  virtual bool Start(STaskContext& ctx, int32_t frames);
  virtual bool Finish(STaskContext& ctx, bool ok);
  virtual bool Pause();
  virtual bool Resume();
  // The task died and leaves the list during an update pass (never when a
  // restore or a clear drops it).
  virtual void OnRemoved(STaskContext& /*ctx*/) {}

  // The task's complete state after the kind and the name.
  virtual void SaveState(CStateWriter& out) const;
  virtual bool RestoreState(CStateReader& in);
  virtual void Describe(std::string& out) const;

 protected:
  // Status 2 becomes 3, as every update ends.
  void EndUpdate();

  ETaskKind m_kind;
  int32_t m_counter = 0;
  int32_t m_status = kTaskInactive;
  int32_t m_id = 0;
  CTaskName m_name;
  int32_t m_savedStatus = 0;
};

class CMatchTaskList {
 public:
  // Room for more tasks than a match runs at once: a kick-off or a goal
  // adds its tasks without growing the list.
  CMatchTaskList() { m_tasks.reserve(16); }
  // The list owns the task; the return value stays valid until the task
  // dies or the list is restored or cleared.
  CGameTask* Add(std::unique_ptr<CGameTask> task);
  // One pass: with `confirmed`, every task of status 1 or 2 is updated once
  // and dead ones are removed; otherwise nothing runs.
  void Update(STaskContext& ctx, bool confirmed);
  CGameTask* FindByName(const std::string& name) const;
  CGameTask* FindByKind(ETaskKind kind) const;
  size_t Count() const { return m_tasks.size(); }
  CGameTask* At(size_t i) const { return m_tasks[i].get(); }
  void Clear() { m_tasks.clear(); }

  void SaveState(CStateWriter& out) const;
  bool RestoreState(CStateReader& in);
  void Describe(std::string& out) const;

 private:
  std::vector<std::unique_ptr<CGameTask>> m_tasks;
  bool m_updating = false;
};

// Builds an empty task of a kind (for restores); null for an unknown kind.
std::unique_ptr<CGameTask> CreateMatchTask(ETaskKind kind, const std::string& name);

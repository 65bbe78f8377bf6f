#pragma once
// The match-flow tasks: the clock with its halves (CMainGameTask), the goal
// celebration, the screen fades, the 3-2-1 wait before a kick-off, the
// intro wait and the period digit counter. They count whole frames and
// compare exact frame numbers, so every client and every replay reaches
// each phase on the same frame. Drawing belongs to the screens; the tasks
// keep only what the match flow depends on.
#include "game/MatchTask.h"

// The consecutive-pass counter of the main task.
struct SComboPass {
  int32_t count = 0;
  float seconds = 0.0f;

  void Increment();
  void Reset() { count = 0, seconds = 0.0f; }
  void Update(float dt);
  // The alpha the number shows with (1 until 5 s, fading to 0 at 7 s).
  float Alpha() const;
};

class CMainGameTask : public CGameTask {
 public:
  explicit CMainGameTask(std::string_view name = "Game") : CGameTask(ETaskKind::Main, 0, name) {}
  // Copies the mode's period plan (P, H, K and the flags).
  void SetPlan(int32_t play, int32_t half, int32_t countdown, int32_t fade, bool halfTime, bool countdownOn);
  bool Start(STaskContext& ctx, int32_t frames) override;
  void Update(STaskContext& ctx) override;
  void OnPass(bool success);
  int32_t EndGame(STaskContext& ctx, int32_t code);
  const SComboPass& Combo() const { return m_combo; }

  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  SComboPass m_combo;
  int32_t m_play = 0, m_half = 0, m_countdown = 0, m_fade = 0;
  uint8_t m_halfTime = 0, m_countdownOn = 0;
};

class CGoalTask : public CGameTask {
 public:
  CGoalTask() : CGameTask(ETaskKind::Goal, 0, "Goal") {}
  bool Start(STaskContext& ctx, int32_t frames) override;
  void Update(STaskContext& ctx) override;
  bool Finish(STaskContext& ctx, bool ok) override;
  int32_t Shots() const { return m_shots; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  float m_seconds = 0.0f;
  int32_t m_shots = 0;  // goal-camera shots taken (1.0 s and 2.0 s)
};

// A full-screen fade: kinds 0 out, 1 in to black, 2 and 3 there and back.
// As the half-time fade (ETaskKind::HalfTimeFade) the start fade resets the
// players for the kick-off at full black and shows the half-time count when
// it leaves; the end fade takes play input away at once.
class CFadeTask : public CGameTask {
 public:
  CFadeTask(ETaskKind kind, std::string_view name, int32_t fadeKind, int32_t endFlag)
      : CGameTask(kind, 0, name), m_fadeKind(fadeKind), m_endFlag(endFlag) {}
  bool Start(STaskContext& ctx, int32_t frames) override;
  void Update(STaskContext& ctx) override;
  void OnRemoved(STaskContext& ctx) override;
  void SetAutoFinish(bool on) { m_autoFinish = on ? 1 : 0; }
  float Alpha() const { return m_alpha; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  int32_t m_fadeKind;
  int32_t m_endFlag;
  float m_alpha = 0.0f;
  float m_rate = 0.0f;
  uint8_t m_autoFinish = 1;
  uint8_t m_resetDone = 0;
};

class CWaitTask : public CGameTask {
 public:
  CWaitTask() : CGameTask(ETaskKind::Wait, 0, "WaitTask") {}
  void Update(STaskContext& ctx) override;
};

class CAnimTask : public CGameTask {
 public:
  CAnimTask() : CGameTask(ETaskKind::Anim, 0, "AnimTask") {}
  void Update(STaskContext& ctx) override;
};

// The period count: seconds (and minutes) shown, counting down by frames.
class CTimeCountTask : public CGameTask {
 public:
  CTimeCountTask(std::string_view name, int32_t frames, int32_t fps, bool halfTimeFlag);
  bool Start(STaskContext& ctx, int32_t frames) override;
  void Update(STaskContext& ctx) override;
  int32_t Seconds() const { return m_seconds; }
  int32_t Minutes() const { return m_minutes; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

 private:
  int32_t m_minutes = 0;
  int32_t m_seconds = 0;
  float m_hundredths = 0.0f;
  uint8_t m_halfTimeFlag = 0;
};

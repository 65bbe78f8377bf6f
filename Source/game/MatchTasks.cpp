/*
 * Drives the phases of a match by counting confirmed frames and calling the game mode through
 * IMatchFlow when a count reaches its mark. The main task holds the clock and asks the flow for
 * the half-time fades and countdowns, while the other tasks time the goal pause, the waits and the
 * digits. A task that is done calls Finish with false, which makes it dead at once, and the list
 * removes it in the same pass. Each task saves its fields after the base state and must read them
 * back in the same order.
 */
#include "game/MatchTasks.h"

#include <cstdio>

#include "game/MatchWorld.h"

// The fade kind, end flag, frames and fps given here are placeholders that RestoreState
// overwrites. The name is not part of a task's state, so it has to be passed in, except for the
// kinds whose constructor fixes it.
std::unique_ptr<CGameTask> CreateMatchTask(ETaskKind kind, const std::string& name) {
  switch (kind) {
    case ETaskKind::Main: return std::make_unique<CMainGameTask>(name);
    case ETaskKind::Goal: return std::make_unique<CGoalTask>();
    case ETaskKind::ResultFade: return std::make_unique<CFadeTask>(kind, name, 1, 0);
    case ETaskKind::HalfTimeFade: return std::make_unique<CFadeTask>(kind, name, 3, 0);
    case ETaskKind::Wait: return std::make_unique<CWaitTask>();
    case ETaskKind::Anim: return std::make_unique<CAnimTask>();
    case ETaskKind::TimeCount: return std::make_unique<CTimeCountTask>(name, 0, 60, false);
  }
  return nullptr;
}

// ---- Combo ----

void SComboPass::Increment() {
  if (count >= 10) return;
  ++count;
  seconds = 0.0f;
}

void SComboPass::Update(float dt) {
  if (count == 0) return;
  seconds += dt;
  if (seconds > 7.0f) Reset();
}

// Falls in a straight line over the last two seconds: at 6 s it is (7 - 6) * 0.5 = 0.5. Update
// resets the combo past 7 s, which keeps the result from going below 0.
float SComboPass::Alpha() const {
  if (seconds <= 5.0f) return 1.0f;
  return (7.0f - seconds) * 0.5f;
}

// ---- Main ----

void CMainGameTask::SetPlan(int32_t play, int32_t half, int32_t countdown, int32_t fade, bool halfTime,
                            bool countdownOn) {
  m_play = play;
  m_half = half;
  m_countdown = countdown;
  m_fade = fade;
  m_halfTime = halfTime ? 1 : 0;
  m_countdownOn = countdownOn ? 1 : 0;
}

bool CMainGameTask::Start(STaskContext& ctx, int32_t frames) {
  m_combo.Reset();
  return CGameTask::Start(ctx, frames);
}

void CMainGameTask::OnPass(bool success) {
  if (success)
    m_combo.Increment();
  else
    m_combo.Reset();
}

// Leaves the task inactive rather than dead, so it is no longer updated but stays in the list and
// can still be found.
int32_t CMainGameTask::EndGame(STaskContext& ctx, int32_t code) {
  const int32_t r = ctx.flow.EndGame(code);
  m_status = kTaskInactive;
  return r;
}

void CMainGameTask::Update(STaskContext& ctx) {
  // A match ended another way (a lost connection, a player gone, removed
  // from the room, a quest given up): the clock stops with it, so no half
  // follows and the match does not end twice.
  if (ctx.world.Flow().phase == kPhaseEnded) {
    m_status = m_savedStatus = kTaskInactive;  // not resumed by an unfreeze
    return;
  }
  m_combo.Update(ctx.seconds);
  // In an untimed match the counter stands still, so the clock neither starts a half nor ends the
  // game.
  if (ctx.flow.IsTimedMatch()) {
    const int32_t n = --m_counter;
    // The marks are exact counter values, tested from the top, and the first match wins. With play
    // 1000, half 400, countdown 100 and fade 30, and the counter started at 1000: the countdown
    // shows at 700, half time starts at 600, the end fade at 430, the second half at 400, the last
    // countdown at 100, and the match ends at 0.
    if (n == m_play - m_half + m_countdown && m_countdownOn) {
      ctx.flow.ShowPeriodCountdown(m_countdown);
    } else if (n == m_play - m_half && m_halfTime) {
      ctx.flow.CreateHalfTimeFade(m_fade, "HalfTimeStartFade", 0);
      ctx.flow.StartHalfTime();
    } else if (n == m_half + m_fade && m_halfTime) {
      ctx.flow.CreateHalfTimeFade(m_fade, "HalfTimeEndFade", 1);
    } else if (n == m_half && n < m_play) {
      ctx.flow.StartSecondHalf();
    } else if (n == m_countdown && m_countdownOn) {
      ctx.flow.ShowPeriodCountdown(m_countdown);
    } else if (n <= 0) {
      m_combo.Reset();
      // Time is up: a normal end in every mode.
      EndGame(ctx, kResultNormal);
      return;
    }
  }
  EndUpdate();
}

// The fields carry no tags, so this order is the format. A field added here needs its read at the
// same place in RestoreState, or the list refuses the block.
void CMainGameTask::SaveState(CStateWriter& out) const {
  CGameTask::SaveState(out);
  out.I32(m_combo.count);
  out.F32(m_combo.seconds);
  out.I32(m_play);
  out.I32(m_half);
  out.I32(m_countdown);
  out.I32(m_fade);
  out.U8(m_halfTime);
  out.U8(m_countdownOn);
}

bool CMainGameTask::RestoreState(CStateReader& in) {
  if (!CGameTask::RestoreState(in)) return false;
  m_combo.count = in.I32();
  m_combo.seconds = in.F32();
  m_play = in.I32();
  m_half = in.I32();
  m_countdown = in.I32();
  m_fade = in.I32();
  m_halfTime = in.U8();
  m_countdownOn = in.U8();
  return in.Ok();
}

// ---- Goal ----

bool CGoalTask::Start(STaskContext& ctx, int32_t frames) {
  m_seconds = 0.0f;
  m_shots = 0;
  // The freeze and the lost permissions are undone in Finish, so a goal task has to end through
  // it.
  ctx.flow.FreezeWorld();
  ctx.flow.SetActionPermissions(false);
  return CGameTask::Start(ctx, frames);
}

void CGoalTask::Update(STaskContext& ctx) {
  const float before = m_seconds;
  m_seconds += ctx.seconds;
  // Compares the time before and after the step, since a sum of float steps need not land on the
  // mark: going from 2.08 to 2.11 crosses 2.1.
  const auto crosses = [&](float t) { return m_seconds >= t && before <= t; };
  if (crosses(2.1f))
    ctx.flow.UnfreezeWorld();
  else if (crosses(2.0f) || crosses(1.0f))
    ++m_shots;
  // The test uses the value before the decrement, so a task started with 3 frames sees 3, 2, 1, 0
  // and ends on its fourth update.
  const int32_t old = m_counter--;
  if (old <= 0) {
    Finish(ctx, false);
    return;
  }
  EndUpdate();
}

bool CGoalTask::Finish(STaskContext& ctx, bool ok) {
  // The base class makes the same test, but too late: without this one a second Finish would reset
  // the match state again.
  if (m_status == kTaskFinishing || m_status == kTaskDead) return false;
  m_shots = 0;
  ctx.flow.SetActionPermissions(true);
  ctx.flow.ResetMatchState();
  // Update already unfreezes the world at 2.1 s; this call covers a task that ends sooner.
  ctx.flow.UnfreezeWorld();
  return CGameTask::Finish(ctx, ok);
}

void CGoalTask::SaveState(CStateWriter& out) const {
  CGameTask::SaveState(out);
  out.F32(m_seconds);
  out.I32(m_shots);
}

bool CGoalTask::RestoreState(CStateReader& in) {
  if (!CGameTask::RestoreState(in)) return false;
  m_seconds = in.F32();
  m_shots = in.I32();
  return in.Ok();
}

// ---- Fades ----

bool CFadeTask::Start(STaskContext& ctx, int32_t frames) {
  // An unknown kind gets no frames, hence rate 0, and the first update finishes it.
  if (m_fadeKind > 3) frames = 0;
  m_alpha = (m_fadeKind == 1 || m_fadeKind == 3) ? 0.0f : 1.0f;
  m_rate = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
  return CGameTask::Start(ctx, frames);
}

void CFadeTask::Update(STaskContext& ctx) {
  if (m_rate == 0.0f) {
    Finish(ctx, false);
  } else {
    bool done = false;
    switch (m_fadeKind) {
      case 0:
        m_alpha -= m_rate;
        // The test is strict, so the fade ends one update after reaching 0. With 4 frames the rate
        // is 0.25, alpha is 0 after the fourth update, and the fifth goes below, is clamped and
        // finishes. Without auto finish the alpha just stays at 0.
        if (m_alpha < 0.0f) m_alpha = 0.0f, done = m_autoFinish != 0;
        break;
      case 1:
        m_alpha += m_rate;
        if (m_alpha > 1.0f) m_alpha = 1.0f, done = m_autoFinish != 0;
        break;
      case 2:
        // Kinds 2 and 3 turn round by negating the rate, so the same line then moves the alpha
        // back, and a negative rate marks the second leg. Kind 3 with 4 frames reaches 1 on the
        // fourth update, is back at 0 on the eighth and finishes on the ninth.
        m_alpha -= m_rate;
        if (m_alpha <= 0.0f)
          m_alpha = 0.0f, m_rate = -m_rate;
        else if (m_rate < 0.0f && m_alpha > 1.0f)
          m_alpha = 1.0f, done = m_autoFinish != 0;
        break;
      case 3:
        m_alpha += m_rate;
        if (m_alpha >= 1.0f)
          m_alpha = 1.0f, m_rate = -m_rate;
        else if (m_rate < 0.0f && m_alpha < 0.0f)
          m_alpha = 0.0f, done = m_autoFinish != 0;
        break;
      default:
        done = true;
    }
    if (done) Finish(ctx, false);
    // The start fade at full black: players back for the second half.
    if (m_kind == ETaskKind::HalfTimeFade && m_endFlag == 0 && m_alpha >= 1.0f && !m_resetDone) {
      // Part of the saved state, so a restore to a later frame does not reset the players a second
      // time.
      m_resetDone = 1;
      ctx.flow.ResetForKickOff();
    }
  }
  EndUpdate();
}

// Three fade lengths come off the break: the start fade takes two, there and back, and the end
// fade begins one before the second half. A break of 200 frames with a fade of 30 leaves a count
// of 110. A match that ended during the fade shows none.
void CFadeTask::OnRemoved(STaskContext& ctx) {
  if (m_kind == ETaskKind::HalfTimeFade && m_endFlag == 0 && ctx.world.Flow().phase != kPhaseEnded)
    ctx.flow.ShowPeriodCountdown(ctx.world.Plan().breakFrames - 3 * ctx.world.Plan().fadeFrames);
}

void CFadeTask::SaveState(CStateWriter& out) const {
  CGameTask::SaveState(out);
  out.I32(m_fadeKind);
  out.I32(m_endFlag);
  out.F32(m_alpha);
  out.F32(m_rate);
  out.U8(m_autoFinish);
  out.U8(m_resetDone);
}

bool CFadeTask::RestoreState(CStateReader& in) {
  if (!CGameTask::RestoreState(in)) return false;
  m_fadeKind = in.I32();
  m_endFlag = in.I32();
  m_alpha = in.F32();
  m_rate = in.F32();
  m_autoFinish = in.U8();
  m_resetDone = in.U8();
  return in.Ok();
}

// ---- Wait, anim ----

void CWaitTask::Update(STaskContext& ctx) {
  // Runs on the last update too, before the wait's end is reported, so input from that frame is
  // dropped as well.
  ctx.flow.ClearPendingInput();
  const int32_t old = m_counter--;
  if (old <= 0) {
    ctx.flow.OnKickOffWaitEnd();
    Finish(ctx, false);
  }
  EndUpdate();
}

void CAnimTask::Update(STaskContext& ctx) {
  const int32_t old = m_counter--;
  // Tests below 0, not at 0, so this runs one update longer than CWaitTask for the same frames:
  // started with 3, it ends on its fifth.
  if (old < 0) {
    ctx.flow.StartKickOff();
    Finish(ctx, false);
  }
  EndUpdate();
}

// ---- Time count ----

CTimeCountTask::CTimeCountTask(std::string_view name, int32_t frames, int32_t fps, bool halfTimeFlag)
    : CGameTask(ETaskKind::TimeCount, 0, name), m_halfTimeFlag(halfTimeFlag ? 1 : 0) {
  // The counter and the digits are set together here, which is why Start ignores its frames. 5400
  // frames at 60 fps are 90 s, shown as 1 minute and 30 seconds; an fps of 0 gives 0 instead of a
  // division by zero.
  m_counter = frames;
  const int32_t secs = fps > 0 ? frames / fps : 0;
  m_seconds = secs % 60;
  m_minutes = secs / 60;
}

bool CTimeCountTask::Start(STaskContext& /*ctx*/, int32_t /*frames*/) {
  m_status = kTaskRunning;
  return true;
}

void CTimeCountTask::Update(STaskContext& ctx) {
  if (m_status == kTaskInactive) return;
  if (m_seconds == 0 && m_minutes == 0 && m_hundredths == 0.0f) {
    m_status = kTaskInactive;
    return;
  }
  // From 0 the hundredths wrap to just under 100, about 98.3 at 60 fps. In a count of 180 frames
  // the first update also takes the seconds from 3 to 2, as 180 is a multiple of 60, so the two
  // together read 2.98.
  m_hundredths = m_hundredths == 0.0f ? (1.0f - ctx.seconds) * 100.0f : m_hundredths - ctx.seconds * 100.0f;
  if (m_hundredths < 0.0f) m_hundredths = 0.0f;
  if (ctx.fps > 0 && m_counter % ctx.fps == 0) {
    if (m_seconds > 0) {
      --m_seconds;
    } else if (m_minutes > 0) {
      --m_minutes;
      m_seconds = 59;
    }
  }
  // In mode 1 a count without the half-time flag ends as soon as the seconds reach 0, before the
  // counter runs out: 180 frames at 60 fps finish on the update that finds the counter at 60.
  if (ctx.flow.ModeKind() == 1 && m_seconds == 0 && !m_halfTimeFlag) {
    Finish(ctx, false);
  } else {
    const int32_t old = m_counter--;
    if (old <= 0) Finish(ctx, false);
  }
  EndUpdate();
}

void CTimeCountTask::SaveState(CStateWriter& out) const {
  CGameTask::SaveState(out);
  out.I32(m_minutes);
  out.I32(m_seconds);
  out.F32(m_hundredths);
  out.U8(m_halfTimeFlag);
}

bool CTimeCountTask::RestoreState(CStateReader& in) {
  if (!CGameTask::RestoreState(in)) return false;
  m_minutes = in.I32();
  m_seconds = in.I32();
  m_hundredths = in.F32();
  m_halfTimeFlag = in.U8();
  return in.Ok();
}

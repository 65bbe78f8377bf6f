/*
 * Runs a small state machine, one step per frame, that ends a mission process through its host.
 * While not paused, Update acts on the host's verdict: it waits out a success delay, ends a
 * failure, or counts down the time. Pause stores the state that Resume brings back.
 */
#include "data/MissionTask.h"

#include <algorithm>
#include <cstdint>

#include "data/MissionInfo.h"

namespace {
// One counter for every mission task: a task destroyed during a delay
// leaves its count to the next success.
int32_t g_nSuccessDelay = 0;
}  // namespace

int32_t CMissionTask::SuccessDelayCounter() { return g_nSuccessDelay; }
void CMissionTask::SetSuccessDelayCounter(int32_t value) { g_nSuccessDelay = value; }

void CMissionTask::Start(int32_t frames) {
  m_nCountdown = frames;
  m_nState = kRunning;
}

void CMissionTask::Pause() {
  // A second pause would otherwise save kPaused over the real state, and Resume could not leave
  // the pause.
  if (m_nState == kPaused) return;
  m_nSavedState = m_nState;
  m_nState = kPaused;
}

void CMissionTask::Resume() {
  if (m_nSavedState < 0) return;
  m_nState = m_nSavedState;
}

bool CMissionTask::Finish(bool finishing) {
  m_host.OnMissionTaskFinish();
  if (m_nState == kFinishing || m_nState == kFinished) return false;
  m_nState = finishing ? kFinishing : kFinished;
  // Makes a later Resume land on the finishing or finished state instead of reviving a running
  // one.
  m_nSavedState = m_nState;
  return true;
}

void CMissionTask::Update(float /*stepSeconds*/) {
  bool endProcess = false;
  if (m_nState != kPaused) {
    m_host.RemoveExpiredItemActors();
    switch (m_host.EvaluateProcess()) {
      case 1: {
        // At 30 frames per second this is 12, so twelve success frames are counted and the next
        // one reports the process over.
        const int32_t delay = static_cast<int32_t>(static_cast<float>(m_host.GetFrameRate()) * 0.4f);
        if (g_nSuccessDelay < delay) {
          ++g_nSuccessDelay;
          if (m_host.HasTimeCountTask()) m_host.PauseTimeCount();
        } else {
          m_host.SetProcessOver();
          g_nSuccessDelay = 0;
          if (m_host.HasTimeCountTask() && m_host.IsTimedProcess()) m_host.ResumeTimeCount();
        }
        break;
      }
      case 2:
        m_host.ClearResultReport();
        endProcess = true;
        break;
      case 0: {
        if (m_host.IsTimedProcess()) --m_nCountdown;
        // An untimed process does not count down, so it gets past this line only if the countdown
        // is already 0 or less.
        if (m_nCountdown > 0) break;
        const SMissionInfo* record = m_host.GetMissionRecord();
        if (!record || !record->NameDiffers(NullMissionInfo)) break;
        if (m_host.HasCurrentProcessRule()) {
          if (record->ResultType != 1 || m_host.GetCurrentProcessId() == 0) m_host.ClearResultReport();
        } else {
          m_host.SettleProcessScore();
        }
        endProcess = true;
        break;
      }
      default:
        break;
    }
  }
  if (endProcess) {
    m_host.JumpToScriptCommand(kCommandProcessesEnd);
    Finish(false);
  }
  // Finish(true) leaves the task in kFinishing until the next Update completes it here.
  if (m_nState == kFinishing) {
    m_nState = kFinished;
    m_nSavedState = kFinished;
  }
}

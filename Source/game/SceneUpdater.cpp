/*
 * Carries out one playback callback at a time on the host. The state calls only change members;
 * Step reads them and drives the host in a fixed order: update switches and frame counter, then
 * the scene update, then tasks and record sync. Step needs a host before it does anything, and
 * SetSpeed is ignored unless Start has set the updater running.
 */
#include "game/SceneUpdater.h"

CSceneUpdater* g_pSceneUpdater = nullptr;

CSceneUpdater::CSceneUpdater() : CSingleton<CSceneUpdater>(g_pSceneUpdater, this) {}

CSceneUpdater::~CSceneUpdater() {
  if (g_pSceneUpdater == this) g_pSceneUpdater = nullptr;
}

int32_t CSceneUpdater::Reset() {
  m_state = kIdle;
  m_worldRun = true;
  return m_state;
}

// From paused this also goes back to normal speed, whereas Resume keeps the speed chosen before.
int32_t CSceneUpdater::Start() {
  if (m_state != kRunning) {
    m_state = kRunning;
    m_speed = kNormal;
    m_accumulator = 0;
  }
  return m_state;
}

int32_t CSceneUpdater::Pause() {
  if (m_state == kRunning) {
    m_state = kPaused;
    m_accumulator = 0;
  }
  return m_state;
}

int32_t CSceneUpdater::Resume() {
  if (m_state == kPaused) {
    m_state = kRunning;
    m_accumulator = 0;
  }
  return m_state;
}

int32_t CSceneUpdater::SetSpeed(int32_t mode) {
  if (m_state == kRunning) m_speed = mode;
  return m_state;
}

int32_t CSceneUpdater::Stop() {
  if (m_state == kRunning || m_state == kPaused) {
    m_state = kStopped;
    m_speed = kNormal;
    m_accumulator = 0;
  }
  return m_state;
}

int32_t CSceneUpdater::Deactivate() {
  m_state = kIdle;
  return m_state;
}

int32_t CSceneUpdater::StepsPerCall() const {
  if (m_state != kRunning) return 1;
  return m_speed == kDouble ? 2 : m_speed == kFourfold ? 4 : m_speed == kEightfold ? 8 : 1;
}

int32_t CSceneUpdater::Step() {
  if (m_state == kIdle || m_host == nullptr) return m_state;
  m_host->EnableGuiUpdate(true);
  if (m_state != kRunning) {
    m_host->EnableEffectUpdate(false);
    m_host->EnableWorldUpdate(false);
    m_host->UpdateScene();
    return m_state;
  }
  int passes = 1;
  bool step = true;
  switch (m_speed) {
    case kQuarter:
    case kHalf: {
      const int32_t every = m_speed == kQuarter ? 4 : 2;
      // At quarter speed calls 1 to 3 only refresh the scene and the 4th steps. SetSpeed keeps the
      // count, hence >=: 3 calls counted at quarter speed, then a switch to half, compares 4 with
      // 2.
      step = ++m_accumulator >= every;
      if (step) m_accumulator = 0;
      break;
    }
    case kNormal: passes = 1; break;
    case kDouble:
    case kFourfold:
    case kEightfold: passes = StepsPerCall(); break;
    default: step = false; break;
  }
  for (int i = 0; i < passes; ++i) {
    m_host->EnableEffectUpdate(step);
    // With the world frozen, effects, frame counter, tasks and record sync still go on.
    m_host->EnableWorldUpdate(step && m_worldRun);
    if (step) m_host->AdvanceFrameCounter();
    m_host->UpdateScene();
    m_host->UpdateTasks(step);
    if (step) m_host->SyncFrame();
    // Off after the first pass, so even eightfold speed enables the GUI update for one pass per
    // call.
    m_host->EnableGuiUpdate(false);
  }
  return m_state;
}

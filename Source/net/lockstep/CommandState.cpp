/*
 * Gates the local player's commands through one state byte: CanAccept asks, Apply moves the state
 * and Tick counts a lock down.
 */
#include "net/lockstep/CommandState.h"

#include "data/GameSetting.h"

CCommandState* g_pCommandState = nullptr;

CCommandState::CCommandState() { g_pCommandState = this; }

CCommandState::~CCommandState() {
  // An older instance that dies late must not clear the pointer to a newer one.
  if (g_pCommandState == this) g_pCommandState = nullptr;
}

int32_t CCommandState::LockFrames() {
  const int32_t fps = g_pGameSetting ? static_cast<int32_t>(SETTINGS.fps) : 60;
  // Integer arithmetic: 60 fps gives 60 frames, 30 fps gives 15.
  return fps * fps / 60;
}

bool CCommandState::CanAccept(int32_t kind) const {
  switch (kind) {
    case 0:
    case 7: return m_byState == kFree || m_byState == kEngaged;
    case 2: return m_byState == kEngaged;
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
    case 14: return m_byState != kLocked;
    default: return false;
  }
}

void CCommandState::Apply(int32_t kind) {
  switch (kind) {
    case 0:
    case 7:
      if (m_byState == kFree) m_byState = kEngaged;
      break;
    case 2:
      if (m_byState == kEngaged) m_byState = kFree;
      break;
    case 4:
    case 10:
    case 11:
    case 12:
    case 14:
      m_byState = kLocked;
      m_nLockCounter = LockFrames();
      break;
    default: break;
  }
}

void CCommandState::Tick() {
  if (m_byState != kLocked) return;
  // The test is below zero, so a lock of 60 ends on the 61st Tick.
  if (--m_nLockCounter < 0) m_byState = kFree;
}

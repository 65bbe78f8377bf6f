/*
 * Moves a task through its states: Finish(true) leaves it finishing for one more Update, which
 * turns it dead, while Pause and Resume park and restore the status.
 */
#include "net/client/GameTask.h"

#include "net/client/GameClient.h"

CGameTask::CGameTask(int32_t id, const BrelString& name) : m_nId(id), m_strName(name) {
  if (g_pGameClient) g_pGameClient->AddTask(this);
}

void CGameTask::Update(float) {
  if (m_nStatus == TASK_FINISHING) m_nStatus = m_nSavedStatus = TASK_DEAD;
}

bool CGameTask::Start(int32_t argument) {
  m_nCounter = argument;
  m_nStatus = TASK_RUNNING;
  return true;
}

bool CGameTask::Finish(bool ok) {
  if (m_nStatus == TASK_FINISHING || m_nStatus == TASK_DEAD) return false;
  m_nStatus = m_nSavedStatus = ok ? TASK_FINISHING : TASK_DEAD;
  return true;
}

bool CGameTask::Pause() {
  // A second Pause must not overwrite the saved status with inactive, or Resume would refuse.
  if (m_nStatus != TASK_INACTIVE) {
    m_nSavedStatus = m_nStatus;
    m_nStatus = TASK_INACTIVE;
  }
  return true;
}

bool CGameTask::Resume() {
  if (m_nSavedStatus == TASK_INACTIVE) return false;
  m_nStatus = m_nSavedStatus;
  return true;
}

/*
 * Queues event texts, then logs and drops them in arrival order when the task executes.
 */
#include "net/NetEventTask.h"

#include "Engine/app/BrelOutput.h"

CNetEventTask::~CNetEventTask() { ClearQueue(); }

int CNetEventTask::Execute() {
  for (const std::string& text : m_queue) BREL_Print("CNetEventTask: no screen takes event \"%s\"\n", text.c_str());
  m_queue.clear();
  return 0;
}

void CNetEventTask::PushEvent(const std::string& text) { m_queue.push_back(text); }

void CNetEventTask::ClearQueue() {
  m_queue.clear();
  // clear() alone keeps the capacity; this asks for its release.
  m_queue.shrink_to_fit();
}

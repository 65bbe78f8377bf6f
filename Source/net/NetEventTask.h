#pragma once
// The engine task that hands the network handlers' deferred result events
// to the screens, once per engine frame on the main thread. This form keeps
// the queue; the screens that take the events come later.
#include <string>
#include <vector>

#include "Engine/app/BrelTask.h"

class CNetEventTask : public BREL_CTask {
 public:
  CNetEventTask() : BREL_CTask(0, "Unknown") {}
  ~CNetEventTask() override;

  int Execute() override;
  void PushEvent(const std::string& text);
  void ClearQueue();
  int QueuedCount() const { return static_cast<int>(m_queue.size()); }

 private:
  std::vector<std::string> m_queue;
};

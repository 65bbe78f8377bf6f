#pragma once
// CNetEventTask: the engine task that hands the item handlers' deferred
// result events to the screens, once per engine frame on the main thread.
//
// An event is a text: the event kind (0 to 22), then each field after a
// "@", and last the handle of its record. The record (a copy of an item
// block, for the buy and split results) stays in the task's table of
// pending records under that handle; no address ever travels in the text,
// so a text can name nothing but a record the task itself holds. Handle 0
// means no record.
//
// Each run splits every queued text into its fields and passes them, by
// kind, to every open screen that handles it (the buy results only to the
// screen the GUI state's current shop kind selects), or during a match to
// the running mode; then releases the texts and their records.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/app/BrelTask.h"
#include "net/client/DeferredEventSink.h"
#include "net/client/GameScreenInterfaces.h"

class CNetEventTask : public BREL_CTask, public IDeferredEventSink {
 public:
  static constexpr int kEventKinds = 23;
  static constexpr int kGrowStep = 16;

  CNetEventTask();
  ~CNetEventTask() override;

  // The GUI state and modes the events go to (null: events are dropped
  // when they run).
  void SetTargets(IEventTaskTargets* targets) { m_pTargets = targets; }

  // Appends "@" and the record's handle to the text and queues it.
  void PushEvent(const std::string& text, std::unique_ptr<ItemBlockBytes> record) override;
  // The engine's run: delivers every event queued before it began.
  int Execute() override;
  int Run() { return Execute(); }
  // Drops every queued text and record.
  void ClearQueue();

  int QueuedCount() const { return static_cast<int>(m_queue.size()); }
  const std::vector<std::string>& QueuedTexts() const { return m_queue; }
  size_t PendingRecords() const { return m_records.size(); }

 private:
  void Dispatch(int kind, const std::vector<std::string>& fields, const ItemBlockBytes* record,
                IItemEventScreen* mode, IItemEventScreen* modeBar);

  IEventTaskTargets* m_pTargets = nullptr;
  std::vector<std::string> m_queue;
  std::map<uint32_t, std::unique_ptr<ItemBlockBytes>> m_records;
  uint32_t m_nextHandle = 1;
};

#pragma once
// The number of announcements the attribute pop-up still holds.
#include <cstddef>

#include "gui/front/StageMessageAttribute.h"

inline size_t QueueLength(const CStageMessageAttribute& stage) {
  size_t n = 0;
  for (const SAttributeNotice* e = stage.GetHead(); e; e = e->next.get()) ++n;
  return n;
}

/*
 * Counts its runs on one task object, built at the first GetRenderTask call.
 */
#include "system/RenderTask.h"

int CRenderTask::Execute() {
  ++m_nRendered;
  return 0;
}

CRenderTask& GetRenderTask() {
  static CRenderTask task;
  return task;
}

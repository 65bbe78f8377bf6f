#pragma once
// The render task: each run renders one frame through the engine's render
// system. Headless there is nothing to draw; the task only counts.
#include "Engine/app/BrelTask.h"

class CRenderTask : public BREL_CTask {
 public:
  CRenderTask() : BREL_CTask(-1, "RenderTask") {}
  int Execute() override;
  long long RenderedFrames() const { return m_nRendered; }

 private:
  long long m_nRendered = 0;
};

// The one static render task.
CRenderTask& GetRenderTask();

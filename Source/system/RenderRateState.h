#pragma once
// Measures the engine's average game and render rates for the adaptive
// render rate. Runs as a time task while render-rate control is on.
#include "Engine/app/BrelState.h"
#include "common/Singleton.h"

class CRenderRateState;
extern CRenderRateState* g_pRenderRateState;

class CRenderRateState : public BREL_CState, public CSingleton<CRenderRateState> {
 public:
  CRenderRateState();

  void Initial() override;
  void Final() override;
  // Step 2: one measurement per run.
  void MainCB() override;

  float m_fAverageGameRate = 0.0f;
  float m_fAverageRenderRate = 0.0f;
  float m_fExpectedGameRate = 0.0f;
  float m_fExpectedRenderRate = 0.0f;
  float m_fTargetGameRate = 0.0f;
};

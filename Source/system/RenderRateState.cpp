/*
 * Seeds both averages with the expected rates in Initial and Final, while MainCB replaces them
 * with the engine's measured ones. Expected rates set after Initial reach the averages only at
 * Final.
 */
#include "system/RenderRateState.h"

#include "Engine/app/BrelRate.h"

CRenderRateState* g_pRenderRateState = nullptr;

CRenderRateState::CRenderRateState() : BREL_CState(0, "CRenderRateState"), CSingleton<CRenderRateState>(g_pRenderRateState, this) {}

void CRenderRateState::Initial() {
  m_fAverageGameRate = m_fExpectedGameRate;
  m_fAverageRenderRate = m_fExpectedRenderRate;
}

void CRenderRateState::Final() {
  m_fAverageGameRate = m_fExpectedGameRate;
  m_fAverageRenderRate = m_fExpectedRenderRate;
}

void CRenderRateState::MainCB() {
  m_fAverageGameRate = BREL_GetAveFrmPerSec();
  m_fAverageRenderRate = BREL_GetAveRenderFrmPerSec();
}

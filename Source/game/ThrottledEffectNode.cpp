#include "game/ThrottledEffectNode.h"

#include "system/GameApp.h"

namespace {
bool g_fastFallback = true;
}

bool CThrottledEffectNode::IsFastProcessor() {
  if (g_pGameApp) return g_pGameApp->m_bCpuAbove1900 != 0;
  return g_fastFallback;
}

void CThrottledEffectNode::SetFastProcessorFallback(bool fast) { g_fastFallback = fast; }

bool CThrottledEffectNode::Update(float dt, bool force, bool recurse) {
  if (m_nSkip != 0 && !IsFastProcessor()) {
    --m_nSkip;
    m_fAccum += dt;
    return false;
  }
  m_nSkip = 2;
  const float total = dt + m_fAccum;
  m_fAccum = 0.0f;
  return BrelEffectNode::Update(total, force, recurse);
}

CTrackedEffectNode::~CTrackedEffectNode() {
  if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
}

/*
 * Skipped updates bank their time in the node, and the next full update hands the sum to the base
 * class.
 */
#include "game/ThrottledEffectNode.h"

#include "data/AppResources.h"

bool processortier::Above1900() { return AppResources() ? AppResources()->CpuAbove1900() : true; }
bool processortier::Above1450() { return AppResources() ? AppResources()->CpuAbove1450() : true; }

bool CThrottledEffectNode::Update(float dt, bool force, bool recurse) {
  // With steps of 0.01, two calls only add up and return false; the third passes on 0.03.
  if (m_nSkip != 0 && !processortier::Above1900()) {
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
  // Clears the slot only if it still points here, sparing a replacement node.
  if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
}

CThrottledEffectNode* PlaceOwnedEffect(BrelNode& parent, const char* effect, const BrelVec3& at) {
  auto* node = new CThrottledEffectNode(BrelString(effect), true);
  node->Dependent(false);
  node->WTranslate(at);
  parent.AddChild(node);
  return node;
}

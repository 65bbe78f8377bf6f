#pragma once
// The effect node as which the match creates its visual effects. On the
// slower processor tier (1900 MHz or less) an effect advances only every
// third update, with the time of all three, so it keeps its speed while
// costing a third; on a fast processor it advances every update.
#include "Engine/scene/BrelEffectNode.h"

// The processor tiers of the match's presentation: the application's flags
// when there is an application, else fast (tools). Presentation only:
// nothing of the simulation reads them.
namespace processortier {
bool Above1900();  // effects update every frame
bool Above1450();  // occluders fade instead of hiding
}  // namespace processortier

class CThrottledEffectNode : public BrelEffectNode {
 public:
  CThrottledEffectNode(const BrelString& effectName, bool flag) : BrelEffectNode(effectName, flag) {}
  const char* GetRuntimeClass() const override { return "CThrottledEffectNode"; }
  bool Update(float dt, bool force, bool recurse) override;
  void Restart() override {
    m_nSkip = 2;
    m_fAccum = 0.0f;
    BrelEffectNode::Restart();
  }

  int32_t GetSkipCounter() const { return m_nSkip; }
  float GetAccumulatedTime() const { return m_fAccum; }

 private:
  int32_t m_nSkip = 2;
  float m_fAccum = 0.0f;
};

// An effect node whose owner keeps a plain pointer to it: the destructor
// writes null into that pointer, so the owner never uses a dead node.
class CTrackedEffectNode : public CThrottledEffectNode {
 public:
  CTrackedEffectNode(CTrackedEffectNode** ownerSlot, const BrelString& effectName, bool flag)
      : CThrottledEffectNode(effectName, flag), m_ppOwnerSlot(ownerSlot) {}
  ~CTrackedEffectNode() override;
  const char* GetRuntimeClass() const override { return "CTrackedEffectNode"; }

 private:
  CTrackedEffectNode** m_ppOwnerSlot;
};

// A looping effect node at `at` under `parent`, which shows it but never
// deletes it: the caller owns the node.
CThrottledEffectNode* PlaceOwnedEffect(BrelNode& parent, const char* effect, const BrelVec3& at);

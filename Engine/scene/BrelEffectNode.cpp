/*
 * Runs an effect's clock alongside the node's update, and copies nodes with that clock, so a clone
 * carries on from the same moment.
 */
#include "Engine/scene/BrelEffectNode.h"

BrelEffectNode::BrelEffectNode(const BrelString& effectName, bool flag)
    : BrelNode(effectName), effectName_(effectName), effect_(BrelEffectManager::GetSingleton().GetByName(effectName)),
      flag_(flag) {}

void BrelEffectNode::UpdateSelf(float dt) {
  time_ += dt;
  BrelNode::UpdateSelf(dt);
}

BrelHierarchy* BrelEffectNode::CloneSelf() const {
  auto* e = new BrelEffectNode(effectName_, flag_);
  CopyNodeBase(*e);
  // The constructor named the clone after its effect; this restores the node's own name.
  e->Rename(GetName());
  e->strength_ = strength_;
  e->time_ = time_;
  return e;
}

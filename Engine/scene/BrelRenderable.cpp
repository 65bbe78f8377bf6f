/*
 * Keeps access to the numbered render states within bounds and copies a node's drawing state to
 * another node.
 */
#include "Engine/scene/BrelRenderable.h"

void BrelRenderable::SetRenderState(int state, uint32_t value) {
  if (state >= 0 && state < RENDER_STATE_COUNT) states_[static_cast<size_t>(state)] = value;
}

uint32_t BrelRenderable::GetRenderState(int state) const {
  return state >= 0 && state < RENDER_STATE_COUNT ? states_[static_cast<size_t>(state)] : 0u;
}

// The update and dependent switches are held by the base class, so they go through its accessors.
void BrelRenderable::CopyRenderableTo(BrelRenderable& dst) const {
  dst.render_ = render_;
  dst.color_ = color_;
  dst.layer_ = layer_;
  dst.priority_ = priority_;
  dst.states_ = states_;
  dst.EnableUpdate(IsUpdate());
  dst.Dependent(IsDependent());
}

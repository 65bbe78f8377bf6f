/*
 * Turns screen points into world rays and keeps a camera's own matrix away from its children. One
 * pointer shared by all cameras marks the current one, and a camera clears it on destruction if it
 * is the one marked.
 */
#include "Engine/scene/BrelCamera.h"

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStack.h"

namespace {
BrelCamera* g_current = nullptr;
}

BrelCamera::~BrelCamera() {
  if (g_current == this) g_current = nullptr;
}

void BrelCamera::UpdateSelf(float dt) {
  const BrelMat4A16 outer = BrelStack<BrelMat4A16>::GetCurrent();
  BrelNode::UpdateSelf(dt);
  // Replacing the pushed matrix, not just popping it, keeps the stack depth that FinishSelf will
  // pop.
  BrelStack<BrelMat4A16>::Pop();
  BrelStack<BrelMat4A16>::Push(outer);
}

void BrelCamera::SetCurrent(BrelCamera* camera) { g_current = camera; }
BrelCamera* BrelCamera::GetCurrent() { return g_current; }

BrelVec3 BrelCamera::GroundRight() const {
  BrelVec3 r = GetWorldMatrix().Row(0);
  r.y = 0.0f;
  const float l = r.Length();
  return l > 1e-4f ? r * (1.0f / l) : BrelVec3(1.0f, 0.0f, 0.0f);
}

BrelRay BrelCamera::CaptureRay(float x, float y) const {
  const BrelMat4& w = GetWorldMatrix();
  const float half = GetFov() * 0.5f * BrelMath::M_DEG2RAD;
  const float ty = BrelMath::Tan(half);
  const float tx = ty * GetAspect();
  // With the fov taken as vertical, x = 0.75, y = 0.5 gives (0.5 * tx, 0, 1), one unit ahead of
  // the camera.
  const BrelVec3 local((x * 2.0f - 1.0f) * tx, (y * 2.0f - 1.0f) * ty, 1.0f);
  BrelRay r;
  r.origin = w.GetTranslation();
  r.direction = w.TransformVector(local).Normalized();
  return r;
}

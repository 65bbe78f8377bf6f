/*
 * Bounds a transformed box by its moved corners, and tests a ray by narrowing one interval of t
 * axis by axis.
 */
#include "Engine/scene/BrelAABB.h"

BrelAABB BrelAABB::FromTransformedAABB(const BrelAABB& box, const BrelMat4& m) {
  BrelAABB out;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 gives (max.x, min.y, max.z).
    const BrelVec3 c((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
    const BrelVec3 p = m.TransformPoint(c);
    if (i == 0) {
      out.min = out.max = p;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (p[k] < out.min[k]) out.min[k] = p[k];
      if (p[k] > out.max[k]) out.max[k] = p[k];
    }
  }
  return out;
}

bool BrelAABB::RayIntersection(const BrelVec3& origin, const BrelVec3& dir, float* t) const {
  float tmin = 0.0f, tmax = 3.4e38f;
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to this slab can only hit if it starts between the planes; continuing also
    // avoids dividing by zero.
    if (dir[k] == 0.0f) {
      if (origin[k] < min[k] || origin[k] > max[k]) return false;
      continue;
    }
    const float inv = 1.0f / dir[k];
    float t0 = (min[k] - origin[k]) * inv, t1 = (max[k] - origin[k]) * inv;
    if (t0 > t1) {
      const float s = t0;
      t0 = t1;
      t1 = s;
    }
    if (t0 > tmin) tmin = t0;
    if (t1 < tmax) tmax = t1;
    if (tmin > tmax) return false;
  }
  if (t) *t = tmin;
  return true;
}

#pragma once
// Axis-aligned box.
#include "Engine/scene/BrelMat4.h"

class BrelAABB {
 public:
  BrelVec3 min, max;
  BrelAABB() = default;
  BrelAABB(const BrelVec3& mn, const BrelVec3& mx) : min(mn), max(mx) {}

  // The world box of a local box under a matrix (all eight corners).
  static BrelAABB FromTransformedAABB(const BrelAABB& box, const BrelMat4& m);
  // Slab test of the ray origin + t * dir, t >= 0; the entry t on a hit
  // (0 when the origin is inside).
  bool RayIntersection(const BrelVec3& origin, const BrelVec3& dir, float* t = nullptr) const;
  bool Contains(const BrelVec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const BrelAABB& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

#pragma once
// Geometry kernels of the collision queries (internal to the engine).
// Plain single-precision arithmetic only, so every build gets the same bits.
#include "Engine/scene/BrelMat4.h"

namespace brelphy {

// The point of triangle (a, b, c) nearest to p; `inside` (when given) tells
// whether p lies over the triangle's inside (strictly within its edges), so
// that the point is p's foot on its plane rather than on an edge or corner.
BrelVec3 ClosestOnTriangle(const BrelVec3& p, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c,
                           bool* inside = nullptr);
// Two-sided segment p -> q against triangle; t in [0, 1] of the crossing.
bool SegmentTriangle(const BrelVec3& p, const BrelVec3& q, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c,
                     float& t);
// The part of the triangle at height h as a segment (false when it does not
// cross the height or lies flat in it).
bool TriangleAtHeight(const BrelVec3 v[3], float h, BrelVec3& p0, BrelVec3& p1);
// The point of segment p0 -> p1 nearest to c, in the horizontal plane.
BrelVec3 ClosestOnSegmentXZ(const BrelVec3& c, const BrelVec3& p0, const BrelVec3& p1);

// An oriented box: centre, unit axes, half sizes.
struct Obb {
  BrelVec3 c;
  BrelVec3 u[3];
  BrelVec3 e;
};
Obb MakeObb(const BrelMat4& m, const BrelVec3& fullSize);
BrelVec3 ClosestInObb(const Obb& b, const BrelVec3& p);
// Separating-axis test of a box against a convex point set with the given
// extra axes; on overlap the unit normal (from the box into the set) and
// the least overlap.
bool SatBoxPoints(const Obb& b, const BrelVec3* pts, int n, const BrelVec3* axes, int axisCount, BrelVec3& normal,
                  float& depth);

}  // namespace brelphy

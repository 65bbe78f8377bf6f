/*
 * Stateless geometry helpers for the collision queries: nearest points on triangles, segments and
 * boxes, crossings and cuts of triangles, and a separating-axis test of a box against a set of
 * points. ClosestOnTriangle needs a triangle with area, which AddTriangle sees to for the map.
 */
#include "Engine/scene/BrelPhyMath.h"

#include "Engine/scene/BrelMath.h"

namespace brelphy {

// Tries the corners and edges first and returns from the first region that holds p; only a point
// that projects onto the face itself reaches the end and sets inside.
BrelVec3 ClosestOnTriangle(const BrelVec3& p, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c,
                           bool* inside) {
  if (inside != nullptr) *inside = false;
  const BrelVec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const BrelVec3 bp = p - b;
  const float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const BrelVec3 cp = p - c;
  const float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // va, vb and vc are the scaled weights of a, b and c. For a (0,0,0), b (4,0,0), c (0,0,4) and p
  // (1,3,1) they are 128, 64 and 64, giving (1,0,1).
  const float denom = 1.0f / (va + vb + vc);
  const float v = vb * denom, w = vc * denom;
  if (inside != nullptr) *inside = true;
  return a + ab * v + ac * w;
}

// Hits from either side count, with both ends included. t is the fraction of the way from p to q
// and is left unchanged on a miss.
bool SegmentTriangle(const BrelVec3& p, const BrelVec3& q, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c,
                     float& t) {
  const BrelVec3 d = q - p;
  const BrelVec3 e1 = b - a, e2 = c - a;
  const BrelVec3 h = d.Cross(e2);
  const float det = e1.Dot(h);
  if (det == 0.0f) return false;  // parallel: a segment in the plane does not cross it
  const float inv = 1.0f / det;
  const BrelVec3 s = p - a;
  const float u = s.Dot(h) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const BrelVec3 qv = s.Cross(e1);
  const float v = d.Dot(qv) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float tt = e2.Dot(qv) * inv;
  if (tt < 0.0f || tt > 1.0f) return false;
  t = tt;
  return true;
}

bool TriangleAtHeight(const BrelVec3 v[3], float h, BrelVec3& p0, BrelVec3& p1) {
  const float d[3] = {v[0].y - h, v[1].y - h, v[2].y - h};
  if ((d[0] > 0.0f && d[1] > 0.0f && d[2] > 0.0f) || (d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f)) return false;
  if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return false;
  BrelVec3 pts[3];
  int n = 0;
  // A corner at the height is added once, for itself, and an edge only when its ends lie strictly
  // on opposite sides, so no point comes twice. A lone touching corner gives p0 equal to p1.
  for (int i = 0; i < 3 && n < 3; ++i) {
    const int j = (i + 1) % 3;
    if (d[i] == 0.0f) {
      pts[n++] = v[i];
    } else if ((d[i] < 0.0f && d[j] > 0.0f) || (d[i] > 0.0f && d[j] < 0.0f)) {
      pts[n++] = v[i] + (v[j] - v[i]) * (d[i] / (d[i] - d[j]));
    }
  }
  if (n == 0) return false;
  p0 = pts[0];
  p1 = n > 1 ? pts[1] : pts[0];
  p0.y = h;
  p1.y = h;
  return true;
}

BrelVec3 ClosestOnSegmentXZ(const BrelVec3& c, const BrelVec3& p0, const BrelVec3& p1) {
  const float dx = p1.x - p0.x, dz = p1.z - p0.z;
  const float len2 = dx * dx + dz * dz;
  if (len2 == 0.0f) return p0;
  float s = ((c.x - p0.x) * dx + (c.z - p0.z) * dz) / len2;
  if (s < 0.0f) s = 0.0f;
  if (s > 1.0f) s = 1.0f;
  return p0 + (p1 - p0) * s;
}

Obb MakeObb(const BrelMat4& m, const BrelVec3& fullSize) {
  Obb b;
  b.c = m.GetTranslation();
  for (int i = 0; i < 3; ++i) {
    b.u[i] = m.Row(i);
    // Scale in the matrix is removed here and does not enlarge the box; a row of zero length falls
    // back to the matching world axis.
    const float len = b.u[i].Normalize();
    if (len == 0.0f) b.u[i] = i == 0 ? BrelVec3::UNIT_X : (i == 1 ? BrelVec3::UNIT_Y : BrelVec3::UNIT_Z);
  }
  b.e = fullSize * 0.5f;
  return b;
}

BrelVec3 ClosestInObb(const Obb& b, const BrelVec3& p) {
  const BrelVec3 d = p - b.c;
  BrelVec3 q = b.c;
  for (int i = 0; i < 3; ++i) {
    float dist = d.Dot(b.u[i]);
    if (dist > b.e[i]) dist = b.e[i];
    if (dist < -b.e[i]) dist = -b.e[i];
    q += b.u[i] * dist;
  }
  return q;
}

bool SatBoxPoints(const Obb& b, const BrelVec3* pts, int n, const BrelVec3* axes, int axisCount, BrelVec3& normal,
                  float& depth) {
  bool found = false;
  for (int k = 0; k < axisCount; ++k) {
    BrelVec3 L = axes[k];
    // Parallel edges give a cross product near zero, which names no direction to test.
    if (L.Normalize() < 1e-6f) continue;
    const float r = b.e.x * BrelMath::Abs(b.u[0].Dot(L)) + b.e.y * BrelMath::Abs(b.u[1].Dot(L)) +
                    b.e.z * BrelMath::Abs(b.u[2].Dot(L));
    float mn = 0.0f, mx = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float p = (pts[i] - b.c).Dot(L);
      if (i == 0 || p < mn) mn = p;
      if (i == 0 || p > mx) mx = p;
    }
    if (mn > r || mx < -r) return false;
    const float towardPlus = r - mn;   // the set lies on the +L side
    const float towardMinus = mx + r;  // the set lies on the -L side
    // The shorter way out wins: with r = 1 and points from 0.5 to 3, towardPlus is 0.5 and
    // towardMinus 4, so depth is 0.5 and normal L.
    const float o = towardPlus <= towardMinus ? towardPlus : towardMinus;
    if (!found || o < depth) {
      found = true;
      depth = o;
      normal = towardPlus <= towardMinus ? L : -L;
    }
  }
  return found;
}

}  // namespace brelphy

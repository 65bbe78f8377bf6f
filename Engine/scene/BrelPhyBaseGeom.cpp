/*
 * Tests two shapes for contact and pushes at most one contact record. Collide looks for a kernel
 * for the pair of types, first as given and then swapped, and turns the normal round after a
 * swapped hit. The kernels work on world positions and write the record only when they hit. For
 * spheres, rounds and segments the normal points from the kernel's first shape into its second.
 * Depth is the overlap, or for a segment the length that remains beyond the hit point.
 */
#include "Engine/scene/BrelPhyBaseGeom.h"

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyMath.h"

namespace {

using Geom = BrelPhyBaseGeom;
using T = BrelPhyBaseGeom::Type;

// The static_cast checks nothing, so these helpers need a geom of the matching type; Direct tests
// the types before it calls a kernel.
float SphereR(const Geom& g) { return static_cast<const BrelPhySphere&>(g).GetRadius(); }
float RoundR(const Geom& g) { return static_cast<const BrelPhyHorizRound&>(g).GetRadius(); }
brelphy::Obb BoxOf(const Geom& g) { return brelphy::MakeObb(g.GetMatrix(), static_cast<const BrelPhyBox&>(g).GetSize()); }

bool SphereSphere(const Geom& a, const Geom& b, BrelTriColData& c) {
  const BrelVec3 ca = a.GetPosition(), cb = b.GetPosition();
  const float r = SphereR(a) + SphereR(b);
  const BrelVec3 d = cb - ca;
  const float d2 = d.LengthSq();
  // Touching is not a hit: radii 2 and 1 at distance 3 give 9 >= 9. At distance 2.5 the depth is
  // 0.5.
  if (d2 >= r * r) return false;
  const float dist = BrelMath::Sqrt(d2);
  // Coincident centres give no direction, so a fixed axis stands in and the division by zero is
  // avoided.
  c.normal = dist > 0.0f ? d * (1.0f / dist) : BrelVec3::UNIT_Z;
  c.depth = r - dist;
  c.point = ca + c.normal * SphereR(a);
  return true;
}

// Circle (centre, radius) against circle in the horizontal plane.
bool Circles(const BrelVec3& ca, float ra, const BrelVec3& cb, float rb, BrelTriColData& c) {
  const float dx = cb.x - ca.x, dz = cb.z - ca.z;
  const float r = ra + rb;
  const float d2 = dx * dx + dz * dz;
  if (d2 >= r * r) return false;
  const float dist = BrelMath::Sqrt(d2);
  c.normal = dist > 0.0f ? BrelVec3(dx / dist, 0.0f, dz / dist) : BrelVec3::UNIT_Z;
  c.depth = r - dist;
  c.point = BrelVec3(ca.x + c.normal.x * ra, ca.y, ca.z + c.normal.z * ra);
  return true;
}

bool SphereRound(const Geom& a, const Geom& b, BrelTriColData& c) {
  const BrelVec3 ca = a.GetPosition(), cb = b.GetPosition();
  const float rs = SphereR(a);
  const float dy = ca.y - cb.y;
  if (dy * dy >= rs * rs) return false;
  // The sphere's cross-section at the disc's height: radius 5 with the disc 3 away from the centre
  // leaves a circle of radius 4.
  const float rc = BrelMath::Sqrt(rs * rs - dy * dy);
  // Passing cb.y as the height puts the contact point in the disc's plane, because Circles takes
  // the point's height from its first centre.
  if (!Circles(BrelVec3(ca.x, cb.y, ca.z), rc, cb, RoundR(b), c)) return false;
  return true;
}

bool RoundRound(const Geom& a, const Geom& b, BrelTriColData& c) {
  return Circles(a.GetPosition(), RoundR(a), b.GetPosition(), RoundR(b), c);
}

bool SphereBox(const Geom& a, const Geom& b, BrelTriColData& c) {
  const BrelVec3 center = a.GetPosition();
  const float r = SphereR(a);
  const brelphy::Obb o = BoxOf(b);
  const BrelVec3 q = brelphy::ClosestInObb(o, center);
  const BrelVec3 d = q - center;
  const float d2 = d.LengthSq();
  if (d2 >= r * r) return false;
  if (d2 > 0.0f) {
    const float dist = BrelMath::Sqrt(d2);
    c.normal = d * (1.0f / dist);
    c.depth = r - dist;
    c.point = q;
    return true;
  }
  // Centre inside the box: leave through the nearest face.
  const BrelVec3 l = center - o.c;
  int best = 0;
  float bestGap = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float gap = o.e[i] - BrelMath::Abs(l.Dot(o.u[i]));
    if (i == 0 || gap < bestGap) {
      best = i;
      bestGap = gap;
    }
  }
  // The sphere has to cover the gap to the face plus its own radius. With half extent 2, the
  // centre 1.5 along that axis and radius 1, the gap is 0.5, the depth 1.5 and the point lies on
  // the face at 2. The normal points back into the box, against the way out.
  const float s = l.Dot(o.u[best]) < 0.0f ? -1.0f : 1.0f;
  c.normal = o.u[best] * -s;
  c.depth = r + bestGap;
  c.point = center + o.u[best] * (s * bestGap);
  return true;
}

bool RoundBox(const Geom& a, const Geom& b, BrelTriColData& c) {
  const BrelVec3 center = a.GetPosition();
  const float r = RoundR(a);
  const brelphy::Obb o = BoxOf(b);
  const BrelVec3 q = brelphy::ClosestInObb(o, center);
  // The disc is flat, so the box's closest point must lie at the disc's height; the small
  // tolerance absorbs rounding.
  if (BrelMath::Abs(q.y - center.y) > 1e-5f) return false;
  const float dx = q.x - center.x, dz = q.z - center.z;
  const float d2 = dx * dx + dz * dz;
  if (d2 >= r * r) return false;
  if (d2 > 0.0f) {
    const float dist = BrelMath::Sqrt(d2);
    c.normal = BrelVec3(dx / dist, 0.0f, dz / dist);
    c.depth = r - dist;
  } else {
    // The disc's centre is within the box, so no closest point gives a direction; the horizontal
    // line to the box's centre does, or +Z when the two are in line vertically.
    BrelVec3 n(o.c.x - center.x, 0.0f, o.c.z - center.z);
    if (n.Normalize() == 0.0f) n = BrelVec3::UNIT_Z;
    c.normal = n;
    c.depth = r;
  }
  c.point = BrelVec3(q.x, center.y, q.z);
  return true;
}

bool SegmentSphere(const Geom& a, const Geom& b, BrelTriColData& c) {
  const auto& s = static_cast<const BrelPhySegment&>(a);
  const BrelVec3 p = s.GetWorldFrom(), q = s.GetWorldTo(), center = b.GetPosition();
  const float r = SphereR(b);
  const BrelVec3 d = q - p, f = p - center;
  const float A = d.Dot(d);
  if (A == 0.0f) return false;
  const float B = 2.0f * f.Dot(d);
  const float C = f.Dot(f) - r * r;
  float t = 0.0f;
  // C > 0 means the start is outside, and the smaller root is the entry. From x = 0 to 10 against
  // radius 2 at x = 5: A = 100, B = -100, C = 21, so t = (100 - 40) / 200 = 0.3 and the depth is
  // 7. A start inside or on the sphere keeps t = 0.
  if (C > 0.0f) {
    const float disc = B * B - 4.0f * A * C;
    if (disc < 0.0f) return false;
    t = (-B - BrelMath::Sqrt(disc)) / (2.0f * A);
    if (t < 0.0f || t > 1.0f) return false;
  }
  c.point = p + d * t;
  BrelVec3 n = center - c.point;
  // A segment that starts exactly at the centre has no direction to it and uses its own.
  if (n.Normalize() == 0.0f) n = d.Normalized();
  c.normal = n;
  c.t = t;
  c.depth = (1.0f - t) * BrelMath::Sqrt(A);
  return true;
}

bool SegmentBox(const Geom& a, const Geom& b, BrelTriColData& c) {
  const auto& s = static_cast<const BrelPhySegment&>(a);
  const BrelVec3 p = s.GetWorldFrom(), q = s.GetWorldTo();
  const brelphy::Obb o = BoxOf(b);
  const BrelVec3 d = q - p, rel = p - o.c;
  // The segment is clipped against the box's three pairs of faces, and tmin..tmax is the part
  // still inside. From -3 to 1 along an axis with half extent 1, t0 = 0.5 and t1 = 1: the hit is
  // at -1 with depth 2.
  float tmin = 0.0f, tmax = 1.0f;
  int axis = -1;
  float axisSign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float pi = rel.Dot(o.u[i]), di = d.Dot(o.u[i]);
    // Parallel to this pair of faces: dividing would fail, and the segment is either between them
    // all along or misses the box.
    if (di == 0.0f) {
      if (pi < -o.e[i] || pi > o.e[i]) return false;
      continue;
    }
    float t0 = (-o.e[i] - pi) / di, t1 = (o.e[i] - pi) / di;
    if (t0 > t1) {
      const float x = t0;
      t0 = t1;
      t1 = x;
    }
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      axisSign = di > 0.0f ? 1.0f : -1.0f;
    }
    if (t1 < tmax) tmax = t1;
    if (tmin > tmax) return false;
  }
  c.point = p + d * tmin;
  // axis is still -1 when the start is inside the box, as no face was entered; the normal then
  // follows the segment.
  c.normal = axis >= 0 ? o.u[axis] * axisSign : d.Normalized();
  c.t = tmin;
  c.depth = (1.0f - tmin) * d.Length();
  return true;
}

bool SegmentRound(const Geom& a, const Geom& b, BrelTriColData& c) {
  const auto& s = static_cast<const BrelPhySegment&>(a);
  const BrelVec3 p = s.GetWorldFrom(), q = s.GetWorldTo(), center = b.GetPosition();
  const float r = RoundR(b);
  // A level segment never hits the disc, even within its plane; this also protects the division
  // below.
  if (p.y == q.y) return false;
  const float t = (center.y - p.y) / (q.y - p.y);
  if (t < 0.0f || t > 1.0f) return false;
  const BrelVec3 hit = p + (q - p) * t;
  const float dx = hit.x - center.x, dz = hit.z - center.z;
  if (dx * dx + dz * dz >= r * r) return false;
  c.point = hit;
  c.normal = BrelVec3(0.0f, q.y > p.y ? 1.0f : -1.0f, 0.0f);
  c.t = t;
  c.depth = (1.0f - t) * (q - p).Length();
  return true;
}

bool BoxBox(const Geom& a, const Geom& b, BrelTriColData& c) {
  const brelphy::Obb oa = BoxOf(a), ob = BoxOf(b);
  BrelVec3 corners[8];
  // The bits of i choose the signs: corner 5 (binary 101) is +x, -y, +z in b's own axes.
  for (int i = 0; i < 8; ++i)
    corners[i] = ob.c + ob.u[0] * ((i & 1) ? ob.e.x : -ob.e.x) + ob.u[1] * ((i & 2) ? ob.e.y : -ob.e.y) +
                 ob.u[2] * ((i & 4) ? ob.e.z : -ob.e.z);
  // Separating axis candidates for two boxes: 3 face directions of each and the 9 cross products
  // of their edges.
  BrelVec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = oa.u[i];
  for (int i = 0; i < 3; ++i) axes[n++] = ob.u[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axes[n++] = oa.u[i].Cross(ob.u[j]);
  BrelVec3 normal;
  float depth = 0.0f;
  if (!brelphy::SatBoxPoints(oa, corners, 8, axes, n, normal, depth) || depth <= 0.0f) return false;
  c.normal = normal;
  c.depth = depth;
  c.point = brelphy::ClosestInObb(ob, oa.c);
  return true;
}

// Pairs with a kernel for (a, b) in this order.
bool Direct(const Geom& a, const Geom& b, BrelTriColData& c) {
  const T ta = a.GetType(), tb = b.GetType();
  if (ta == T::Sphere && tb == T::Sphere) return SphereSphere(a, b, c);
  if (ta == T::Sphere && tb == T::Box) return SphereBox(a, b, c);
  if (ta == T::Sphere && tb == T::HorizRound) return SphereRound(a, b, c);
  if (ta == T::HorizRound && tb == T::HorizRound) return RoundRound(a, b, c);
  if (ta == T::HorizRound && tb == T::Box) return RoundBox(a, b, c);
  if (ta == T::Segment && tb == T::Sphere) return SegmentSphere(a, b, c);
  if (ta == T::Segment && tb == T::Box) return SegmentBox(a, b, c);
  if (ta == T::Segment && tb == T::HorizRound) return SegmentRound(a, b, c);
  if (ta == T::Box && tb == T::Box) return BoxBox(a, b, c);
  return false;
}

// Must list the same pairs as Direct. A pair missing here is never tried in that order, and one
// that only appears here ends as no hit without the swapped order being tried. Box against Sphere
// is false, so Collide swaps it.
bool HasDirect(T ta, T tb) {
  if (ta == tb) return ta != T::Segment;
  if (ta == T::Sphere) return tb == T::Box || tb == T::HorizRound;
  if (ta == T::HorizRound) return tb == T::Box;
  if (ta == T::Segment) return true;
  return false;
}

}  // namespace

int BrelPhyBaseGeom::Collide(const BrelPhyBaseGeom& a, const BrelPhyBaseGeom& b, BrelTriColResBuf& out) {
  BrelTriColData c;
  bool hit = false;
  if (HasDirect(a.GetType(), b.GetType())) {
    hit = Direct(a, b, c);
  } else if (HasDirect(b.GetType(), a.GetType())) {
    hit = Direct(b, a, c);
    if (hit) {
      // Seen from a: the normal turns round; a segment's point and t stay.
      c.normal = -c.normal;
    }
  }
  if (!hit) return 0;
  c.triangle = -1;
  c.name = b.GetName();
  c.material = b.GetName();
  // The count is 0 as well when `out` does not take the contact.
  return out.Push(c) ? 1 : 0;
}

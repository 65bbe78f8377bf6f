/*
 * Stores triangles with their object table, buckets them on a grid over x and z, and finds which
 * ones a shape touches. Adding objects or triangles clears prepared_, and Prepare rebuilds the
 * grid and the joined block lists, on demand from Collide if need be. A query runs from Query (the
 * shape's x/z box) through Candidates (triangle indices) to Contact (the exact test); sphere hits
 * then pass DropContactsInFacePlanes before they are written out. Collide works in member buffers
 * such as scratch_ and sphereHits_, so two queries on one map must not overlap in time.
 */
#include "Engine/scene/BrelPhyMap.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyMath.h"
#include "Engine/scene/BrelTextLines.h"

using brelphy::ClosestOnTriangle;

// mask_ is left alone, so a collide layer set earlier still applies after a new Parse. The stale
// cell sizes are recomputed by Prepare before a query reads them.
void BrelPhyMap::Clear() {
  tris_.clear();
  objects_.clear();
  bounds_ = BrelAABB();
  prepared_ = false;
  grid_.clear();
  for (auto& b : blocks_) b.clear();
  stamp_.clear();
}

int BrelPhyMap::AddObject(const BrelString& name, uint32_t layers, const BrelString& material) {
  objects_.push_back({name, material.empty() ? name : material, layers});
  prepared_ = false;
  return static_cast<int>(objects_.size()) - 1;
}

bool BrelPhyMap::AddTriangle(int object, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c) {
  if (object < 0 || object >= static_cast<int>(objects_.size())) return false;
  for (const BrelVec3* p : {&a, &b, &c})
    for (int k = 0; k < 3; ++k)
      if (!((*p)[k] - (*p)[k] == 0.0f)) return false;  // not finite
  BrelVec3 n = (b - a).Cross(c - a);
  if (n.Normalize() == 0.0f) return false;
  Triangle t;
  t.v[0] = a;
  t.v[1] = b;
  t.v[2] = c;
  t.normal = n;
  t.layers = objects_[static_cast<size_t>(object)].layers;
  t.object = object;
  if (tris_.empty()) bounds_ = BrelAABB(a, a);
  for (const BrelVec3& p : t.v)
    for (int k = 0; k < 3; ++k) {
      if (p[k] < bounds_.min[k]) bounds_.min[k] = p[k];
      if (p[k] > bounds_.max[k]) bounds_.max[k] = p[k];
    }
  tris_.push_back(t);
  prepared_ = false;
  return true;
}

// Cuts along the diagonal a-c, so the corners must go round the outline. AddTriangle's result is
// ignored: if one half is degenerate the other is still added.
void BrelPhyMap::AddQuad(int object, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c, const BrelVec3& d) {
  AddTriangle(object, a, b, c);
  AddTriangle(object, a, c, d);
}

// n is the minimum corner and x the maximum. Each face is wound so its normal points outward; on a
// unit box the first gives (0,0,1) x (0,1,1) = (-1,0,0). With zero height only the top and bottom
// remain, as the side triangles are degenerate.
void BrelPhyMap::AddBox(int object, const BrelVec3& n, const BrelVec3& x) {
  // -X, +X, -Y, +Y, -Z, +Z faces.
  AddQuad(object, {n.x, n.y, n.z}, {n.x, n.y, x.z}, {n.x, x.y, x.z}, {n.x, x.y, n.z});
  AddQuad(object, {x.x, n.y, n.z}, {x.x, x.y, n.z}, {x.x, x.y, x.z}, {x.x, n.y, x.z});
  AddQuad(object, {n.x, n.y, n.z}, {x.x, n.y, n.z}, {x.x, n.y, x.z}, {n.x, n.y, x.z});
  AddQuad(object, {n.x, x.y, n.z}, {n.x, x.y, x.z}, {x.x, x.y, x.z}, {x.x, x.y, n.z});
  AddQuad(object, {n.x, n.y, n.z}, {n.x, x.y, n.z}, {x.x, x.y, n.z}, {x.x, n.y, n.z});
  AddQuad(object, {n.x, n.y, x.z}, {x.x, n.y, x.z}, {x.x, x.y, x.z}, {n.x, x.y, x.z});
}

// One pass: an object line becomes the owner of the geometry lines after it. Clear runs first, so
// a failed load also discards the map held before.
bool BrelPhyMap::Parse(const std::string& text, const BrelString& fileName, BrelString& error) {
  Clear();
  BrelTextLines lines(text, fileName);
  std::vector<std::string_view> t;
  if (!lines.Next(t) || t.size() != 2 || t[0] != "ybcol" || t[1] != "1") {
    error = lines.Error("not a collision map (expected \"ybcol 1\")");
    return false;
  }
  int object = -1;
  auto fail = [&](const char* why) {
    error = lines.Error(why);
    Clear();
    return false;
  };
  while (lines.Next(t)) {
    if (t[0] == "object") {
      uint32_t layers = 0;
      if ((t.size() != 3 && t.size() != 4) || !BrelTextLines::Mask(t[2], layers))
        return fail("expected: object <name> <layers> [<material>]");
      object = AddObject(BrelString(t[1]), layers, t.size() == 4 ? BrelString(t[3]) : BrelString());
      continue;
    }
    size_t want = 0;
    if (t[0] == "tri") want = 9;
    else if (t[0] == "quad") want = 12;
    else if (t[0] == "box") want = 6;
    else return fail("unknown record");
    if (object < 0) return fail("geometry before any object line");
    if (t.size() != want + 1) return fail("wrong number of coordinates");
    float v[12];
    for (size_t i = 0; i < want; ++i)
      if (!BrelTextLines::Float(t[i + 1], v[i])) return fail("bad number");
    if (t[0] == "tri") {
      // Degenerate triangles in the text are dropped without an error, because the result is not
      // checked.
      AddTriangle(object, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]});
    } else if (t[0] == "quad") {
      AddQuad(object, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, {v[9], v[10], v[11]});
    } else {
      if (v[0] > v[3] || v[1] > v[4] || v[2] > v[5]) return fail("box minimum above its maximum");
      AddBox(object, {v[0], v[1], v[2]}, {v[3], v[4], v[5]});
    }
  }
  Prepare();
  return true;
}

// Rebuilds from tris_ and bounds_ all that queries read. Adding an object or a triangle clears
// prepared_, and the next Collide comes back here.
void BrelPhyMap::Prepare() {
  grid_.clear();
  for (auto& b : blocks_) b.clear();
  stamp_.assign(tris_.size(), 0u);
  scratch_.reserve(tris_.size());  // a query's candidates never need more
  sphereHits_.reserve(32);          // a ball's or a body's contacts in a frame
  stampNow_ = 0;
  const float ex = bounds_.max.x - bounds_.min.x, ez = bounds_.max.z - bounds_.min.z;
  if (!(ex - ex == 0.0f) || !(ez - ez == 0.0f)) {
    // Extents past the float range (vertices near it on both sides): one
    // cell holds every triangle, so no cell index is computed from them.
    cell_ = std::numeric_limits<float>::max();
    cellsX_ = cellsZ_ = 1;
    cellsXF_ = cellsZF_ = 1.0f;
    grid_.resize(1);
    for (size_t i = 0; i < tris_.size(); ++i) grid_[0].push_back(static_cast<int>(i));
    prepared_ = true;
    return;
  }
  const float big = ex > ez ? ex : ez;
  // The longer side is cut into 64 cells of at least 2 units. A 640 by 100 map gets cells of 10,
  // 65 by 11 of them: the extra row and column take vertices lying exactly on the maximum.
  cell_ = big / 64.0f;
  if (cell_ < 2.0f) cell_ = 2.0f;
  cellsX_ = static_cast<int>(ex / cell_) + 1;
  cellsZ_ = static_cast<int>(ez / cell_) + 1;
  cellsXF_ = static_cast<float>(cellsX_);
  cellsZF_ = static_cast<float>(cellsZ_);
  grid_.resize(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_));
  // Visiting triangles by rising index leaves each cell's list sorted and without repeats, which
  // set_union and the merges rely on.
  for (size_t i = 0; i < tris_.size(); ++i) {
    const Triangle& t = tris_[i];
    float mnx = t.v[0].x, mxx = t.v[0].x, mnz = t.v[0].z, mxz = t.v[0].z;
    for (int k = 1; k < 3; ++k) {
      mnx = std::min(mnx, t.v[k].x);
      mxx = std::max(mxx, t.v[k].x);
      mnz = std::min(mnz, t.v[k].z);
      mxz = std::max(mxz, t.v[k].z);
    }
    // Offsets from the minimum are not negative, so the cast rounds down: with cells of 10 from x
    // = 0, a triangle from 12 to 31 goes into columns 1 to 3.
    const int x0 = static_cast<int>((mnx - bounds_.min.x) / cell_), x1 = static_cast<int>((mxx - bounds_.min.x) / cell_);
    const int z0 = static_cast<int>((mnz - bounds_.min.z) / cell_), z1 = static_cast<int>((mxz - bounds_.min.z) / cell_);
    for (int z = std::max(z0, 0); z <= std::min(z1, cellsZ_ - 1); ++z)
      for (int x = std::max(x0, 0); x <= std::min(x1, cellsX_ - 1); ++x)
        grid_[static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x)].push_back(static_cast<int>(i));
  }
  // A body or a ball mostly spans two cells side by side or four in a
  // square: their merged lists are made here, once, not on every query.
  const size_t cells = grid_.size(), row = static_cast<size_t>(cellsX_);
  for (auto& b : blocks_) b.resize(cells);
  auto join = [](const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& out) {
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    out.shrink_to_fit();
  };
  for (int z = 0; z < cellsZ_; ++z)
    for (int x = 0; x < cellsX_; ++x) {
      const size_t c = static_cast<size_t>(z) * row + static_cast<size_t>(x);
      if (x + 1 < cellsX_) join(grid_[c], grid_[c + 1], blocks_[kBlockAcross][c]);
      if (z + 1 < cellsZ_) join(grid_[c], grid_[c + row], blocks_[kBlockDown][c]);
    }
  // Runs after the loop above because a square is joined from two finished across lists, this
  // row's and the next one's.
  for (int z = 0; z + 1 < cellsZ_; ++z)
    for (int x = 0; x + 1 < cellsX_; ++x) {
      const size_t c = static_cast<size_t>(z) * row + static_cast<size_t>(x);
      join(blocks_[kBlockAcross][c], blocks_[kBlockAcross][c + row], blocks_[kBlockSquare][c]);
    }
  prepared_ = true;
}

// Works in x and z only, so it can return triangles far above or below the shape; Contact decides.
// The span may point into grid_, blocks_ or out, and stays valid only until that list changes.
std::span<const int> BrelPhyMap::Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<int>& out) {
  out.clear();
  if (tris_.empty()) return out;
  // v - v is 0 for every finite v and NaN otherwise: one test for all four.
  if (!((minX - minX) + (maxX - maxX) + (minZ - minZ) + (maxZ - maxZ) == 0.0f)) return out;
  if (maxX < bounds_.min.x || minX > bounds_.max.x || maxZ < bounds_.min.z || minZ > bounds_.max.z) return out;
  // Compares as float before casting, since casting a value outside int's range is undefined. With
  // base 0 and 65 cells of 10, -3 gives 0, 25 gives 2 and 700 gives 64.
  auto cellOf = [&](float v, float base, int count, float countF) {
    const float f = (v - base) / cell_;
    if (f < 0.0f) return 0;
    if (f >= countF) return count - 1;
    return static_cast<int>(f);
  };
  const int x0 = cellOf(minX, bounds_.min.x, cellsX_, cellsXF_), x1 = cellOf(maxX, bounds_.min.x, cellsX_, cellsXF_);
  const int z0 = cellOf(minZ, bounds_.min.z, cellsZ_, cellsZF_), z1 = cellOf(maxZ, bounds_.min.z, cellsZ_, cellsZF_);
  const auto cell = [&](int x, int z) -> const std::vector<int>& {
    return grid_[static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x)];
  };
  // Each cell's list is in ascending order without repeats: one cell is
  // the answer as it stands, a few merge into it (the same list the stamps
  // and the sort below give).
  const int cells = (x1 - x0 + 1) * (z1 - z0 + 1);
  if (cells == 1) return cell(x0, z0);
  if (x1 - x0 <= 1 && z1 - z0 <= 1) {
    const int kind = x1 == x0 ? kBlockDown : z1 == z0 ? kBlockAcross : kBlockSquare;
    return blocks_[static_cast<size_t>(kind)][static_cast<size_t>(z0) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x0)];
  }
  return MergedCandidates(x0, z0, x1, z1, out);
}

// Expects out to be empty, as Candidates leaves it. Up to nine cells are merged list by list;
// larger areas are gathered with stamps and then sorted.
std::span<const int> BrelPhyMap::MergedCandidates(int x0, int z0, int x1, int z1, std::vector<int>& out) {
  const auto cell = [&](int x, int z) -> const std::vector<int>& {
    return grid_[static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x)];
  };
  const int cells = (x1 - x0 + 1) * (z1 - z0 + 1);
  constexpr int kMerged = 9;
  if (cells <= kMerged) {
    const int* at[kMerged];
    const int* end[kMerged];
    int n = 0;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const std::vector<int>& c = cell(x, z);
        if (c.empty()) continue;
        at[n] = c.data();
        end[n] = c.data() + c.size();
        ++n;
      }
    // Each round writes the smallest head and steps every list that holds it, so a triangle in
    // several cells comes out once: {1, 4} and {1, 3} give 1, 3, 4.
    while (n > 0) {
      int least = *at[0];
      for (int k = 1; k < n; ++k) least = std::min(least, *at[k]);
      out.push_back(least);
      for (int k = 0; k < n;) {
        // A finished list is replaced by the last one and k stays put, so the moved list is still
        // checked in this round.
        if (*at[k] == least && ++at[k] == end[k]) {
          at[k] = at[n - 1];
          end[k] = end[n - 1];
          --n;
        } else {
          ++k;
        }
      }
    }
    return out;
  }
  // A stamp equal to stampNow_ means already gathered in this call, which saves clearing stamp_
  // each time. When the counter wraps to 0 old stamps could match again, so they are reset and
  // counting restarts at 1.
  if (++stampNow_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    stampNow_ = 1;
  }
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (int i : grid_[static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x)]) {
        if (stamp_[static_cast<size_t>(i)] != stampNow_) {
          stamp_[static_cast<size_t>(i)] = stampNow_;
          out.push_back(i);
        }
      }
  std::sort(out.begin(), out.end());
  return out;
}

struct BrelPhyMap::Query {
  BrelPhyBaseGeom::Type type;
  BrelVec3 center;
  float r;
  BrelVec3 from, to;  // a segment's ends in the world
  std::optional<brelphy::Obb> box;
  float minX, minZ, maxX, maxZ;

  explicit Query(const BrelPhyBaseGeom& shape) : type(shape.GetType()), center(shape.GetPosition()), r(0.0f) {
    switch (type) {
      case BrelPhyBaseGeom::Type::Sphere:
      case BrelPhyBaseGeom::Type::HorizRound:
        r = type == BrelPhyBaseGeom::Type::Sphere ? static_cast<const BrelPhySphere&>(shape).GetRadius()
                                                  : static_cast<const BrelPhyHorizRound&>(shape).GetRadius();
        minX = center.x - r; maxX = center.x + r; minZ = center.z - r; maxZ = center.z + r;
        break;
      case BrelPhyBaseGeom::Type::Segment: {
        const auto& s = static_cast<const BrelPhySegment&>(shape);
        from = s.GetWorldFrom();
        to = s.GetWorldTo();
        minX = std::min(from.x, to.x); maxX = std::max(from.x, to.x);
        minZ = std::min(from.z, to.z); maxZ = std::max(from.z, to.z);
        break;
      }
      case BrelPhyBaseGeom::Type::Box:
      default: {
        const brelphy::Obb& o = box.emplace(brelphy::MakeObb(shape.GetMatrix(), static_cast<const BrelPhyBox&>(shape).GetSize()));
        // Each half size adds its axis's share along world x and z. Half sizes 2, 1, 1 turned 45
        // degrees about y reach 2 * 0.707 + 1 * 0.707 = 2.12 in x.
        float rx = 0.0f, rz = 0.0f;
        for (int i = 0; i < 3; ++i) {
          rx += o.e[i] * BrelMath::Abs(o.u[i].x);
          rz += o.e[i] * BrelMath::Abs(o.u[i].z);
        }
        minX = o.c.x - rx; maxX = o.c.x + rx; minZ = o.c.z - rz; maxZ = o.c.z + rz;
        break;
      }
    }
  }
};

// Normals run from the shape toward the surface, so the shape backs out along -normal. Triangles
// are two-sided: the winding decides a sphere's push only when its centre lies exactly on the
// triangle. Spheres, rounds and boxes that merely touch give no contact.
bool BrelPhyMap::Contact(const Query& shape, const Triangle& t, Hit& c) const {
  bool& overFace = c.overFace;
  switch (shape.type) {
    case BrelPhyBaseGeom::Type::Sphere: {
      const float r = shape.r;
      const BrelVec3& center = shape.center;
      const BrelVec3 q = ClosestOnTriangle(center, t.v[0], t.v[1], t.v[2], &overFace);
      const BrelVec3 d = q - center;
      const float d2 = d.LengthSq();
      if (d2 >= r * r) return false;
      const float dist = BrelMath::Sqrt(d2);
      c.point = q;
      c.normal = dist > 0.0f ? d * (1.0f / dist) : -t.normal;
      // Over the face the push is the plane's own normal, not one rounded
      // from the closest point: a ball at rest on a flat floor gets no
      // sideways push, however small. A centre over an edge (a seam) agrees
      // with the plane to rounding: that contact is the face's too, so the
      // two triangles of a seam give one and the same normal.
      const float along = d.Dot(t.normal);
      if (dist > 0.0f && (overFace || BrelMath::Abs(along) >= dist * 0.999999f)) {
        overFace = true;
        c.normal = along > 0.0f ? t.normal : -t.normal;
      }
      // A radius 1 ball centred 0.75 above a flat floor gets depth 0.25 and normal (0, -1, 0).
      c.depth = r - dist;
      return true;
    }
    case BrelPhyBaseGeom::Type::Segment: {
      const BrelVec3& p = shape.from;
      const BrelVec3& q = shape.to;
      float tt = 0.0f;
      if (!brelphy::SegmentTriangle(p, q, t.v[0], t.v[1], t.v[2], tt)) return false;
      const BrelVec3 hit = p + (q - p) * tt;
      const float side = (p - hit).Dot(t.normal);
      BrelVec3 n = t.normal;
      // Turns the normal to run with the segment's travel; when the segment starts exactly in the
      // plane, its direction decides instead of its start.
      if (side > 0.0f || (side == 0.0f && (q - p).Dot(t.normal) < 0.0f)) n = -n;
      c.point = hit;
      c.normal = n;
      c.t = tt;
      // Length left beyond the hit, measured along the segment rather than the normal: straight
      // down from y = 2 to y = -2 through a floor at 0, tt is 0.5 and depth 2.
      c.depth = (1.0f - tt) * (q - p).Length();
      return true;
    }
    case BrelPhyBaseGeom::Type::HorizRound: {
      const float r = shape.r;
      const BrelVec3& center = shape.center;
      BrelVec3 p0, p1;
      // The round is a flat disc at its centre's height: the triangle is cut there and the rest is
      // done in x and z, so a level floor gives no contact and a ramp pushes sideways only.
      if (!brelphy::TriangleAtHeight(t.v, center.y, p0, p1)) return false;
      const BrelVec3 q = brelphy::ClosestOnSegmentXZ(center, p0, p1);
      const float dx = q.x - center.x, dz = q.z - center.z;
      const float d2 = dx * dx + dz * dz;
      if (d2 >= r * r) return false;
      const float dist = BrelMath::Sqrt(d2);
      BrelVec3 n;
      if (dist > 0.0f) {
        n = BrelVec3(dx / dist, 0.0f, dz / dist);
      } else {
        n = BrelVec3(-t.normal.x, 0.0f, -t.normal.z);
        if (n.Normalize() == 0.0f) return false;
      }
      c.point = q;
      c.normal = n;
      c.depth = r - dist;
      return true;
    }
    case BrelPhyBaseGeom::Type::Box: {
      const brelphy::Obb& o = *shape.box;
      // Three box axes, the triangle's normal and nine edge cross products are the full set needed
      // to separate a box from a triangle. Order matters: SatBoxPoints keeps the earlier axis when
      // depths tie.
      BrelVec3 axes[13];
      int n = 0;
      for (int i = 0; i < 3; ++i) axes[n++] = o.u[i];
      axes[n++] = t.normal;
      const BrelVec3 e[3] = {t.v[1] - t.v[0], t.v[2] - t.v[1], t.v[0] - t.v[2]};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = o.u[i].Cross(e[j]);
      BrelVec3 normal;
      float depth = 0.0f;
      if (!brelphy::SatBoxPoints(o, t.v, 3, axes, n, normal, depth)) return false;
      if (depth <= 0.0f) return false;
      c.point = ClosestOnTriangle(o.c, t.v[0], t.v[1], t.v[2]);
      c.normal = normal;
      c.depth = depth;
      return true;
    }
  }
  return false;
}

// Contacts are written by rising triangle index, so a small maxContacts keeps the lowest indices,
// not the deepest contacts.
int BrelPhyMap::Collide(const BrelPhyBaseGeom& shape, BrelTriColResBuf& out, int maxContacts) {
  out.Clear();
  if (!prepared_) Prepare();
  int limit = out.GetCapacity();
  if (maxContacts >= 0 && maxContacts < limit) limit = maxContacts;
  if (limit <= 0 || tris_.empty()) return 0;
  // The shape's placement is read once, not for every triangle; a contact
  // becomes a full record (names and all) only when it goes into `out`.
  const Query query(shape);
  const std::span<const int> candidates = Candidates(query.minX, query.minZ, query.maxX, query.maxZ, scratch_);
  const bool sphere = query.type == BrelPhyBaseGeom::Type::Sphere;
  if (sphere) sphereHits_.clear();
  BrelTriColData& c = record_;
  const auto push = [&](const Hit& h) {
    const Triangle& t = tris_[static_cast<size_t>(h.triangle)];
    const Object& o = objects_[static_cast<size_t>(t.object)];
    c.point = h.point;
    c.normal = h.normal;
    c.depth = h.depth;
    c.t = h.t;
    c.triangle = h.triangle;
    c.layers = t.layers;
    BrelBoxColDataDbg dbg;
    dbg.v[0] = t.v[0];
    dbg.v[1] = t.v[1];
    dbg.v[2] = t.v[2];
    out.Push(c, o.name, o.material, &dbg);
    return out.GetCount() < limit;
  };
  for (int i : candidates) {
    const Triangle& t = tris_[static_cast<size_t>(i)];
    if ((t.layers & mask_) == 0) continue;
    Hit h;
    if (!Contact(query, t, h)) continue;
    h.triangle = i;
    if (sphere) {
      // Kept back until every triangle is in: a later face may cover it.
      sphereHits_.push_back(h);
      continue;
    }
    if (!push(h)) break;
  }
  if (sphere) {
    // Runs before the limit is applied, so dropped contacts take up no room in out.
    DropContactsInFacePlanes();
    for (const Hit& h : sphereHits_)
      if (!h.dropped && !push(h)) break;
  }
  return out.GetCount();
}

// Only marks hits, keeping their order for Collide. Face contacts are never dropped, and an edge
// contact with no face contact in its plane stays.
void BrelPhyMap::DropContactsInFacePlanes() {
  // Far enough for the rounding of an edge point computed on another
  // triangle, near enough that a real step or kerb is never taken for one.
  static constexpr float kInPlane = 1e-4f;
  for (Hit& x : sphereHits_) {
    if (x.overFace) continue;
    for (const Hit& f : sphereHits_) {
      if (!f.overFace) continue;
      const BrelVec3& n = tris_[static_cast<size_t>(f.triangle)].normal;
      // Distance of the edge point from the face's plane: a seam on a floor at y = 0 gives 0 and
      // is dropped, the top edge of a kerb 0.1 high gives 0.1 and stays.
      if (BrelMath::Abs((x.point - f.point).Dot(n)) <= kInPlane) {
        x.dropped = true;
        break;
      }
    }
  }
}

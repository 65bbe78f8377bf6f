#pragma once
// A triangle collision map (FORMATS.md): triangles with layer bits, object
// and material names, a collide-layer mask, and queries of one shape
// against the triangles. Triangles are bucketed on a horizontal grid built
// by Prepare (run once after loading; queries before it prepare lazily).
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelPhyBaseGeom.h"

class BrelPhyMap {
 public:
  struct Triangle {
    BrelVec3 v[3];
    BrelVec3 normal;  // unit, by the winding (v1 - v0) x (v2 - v0)
    uint32_t layers = 0;
    int object = 0;   // index into the object table
  };
  struct Object {
    BrelString name;
    BrelString material;
    uint32_t layers = 0;
  };

  // Parses map text; false and `error` ("<file>:<line>: <reason>") on
  // failure, leaving the map empty.
  bool Parse(const std::string& text, const BrelString& fileName, BrelString& error);

  // Building by hand (tests, benchmarks): objects then their triangles.
  int AddObject(const BrelString& name, uint32_t layers, const BrelString& material = BrelString());
  // false (nothing added) for a degenerate triangle or an unknown object.
  bool AddTriangle(int object, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c);
  void AddQuad(int object, const BrelVec3& a, const BrelVec3& b, const BrelVec3& c, const BrelVec3& d);
  void AddBox(int object, const BrelVec3& mn, const BrelVec3& mx);

  void Prepare();
  void SetCollideLayer(int32_t mask) { mask_ = static_cast<uint32_t>(mask); }
  int32_t GetCollideLayer() const { return static_cast<int32_t>(mask_); }

  // Appends the contacts of `shape` with the triangles of the collide layer
  // to `out` (after clearing it), at most `maxContacts` (the buffer's
  // capacity when < 0). Returns the count.
  int Collide(const BrelPhyBaseGeom& shape, BrelTriColResBuf& out, int maxContacts = -1);

  int GetTriangleCount() const { return static_cast<int>(tris_.size()); }
  const Triangle& GetTriangle(int i) const { return tris_[static_cast<size_t>(i)]; }
  const std::vector<Object>& GetObjects() const { return objects_; }
  const BrelAABB& GetBounds() const { return bounds_; }
  void Clear();

 private:
  // The triangles whose cells the box meets, ascending: one cell's own
  // list or a block's made by Prepare as it stands (no copy), the lists of
  // a few more merged into `scratch`.
  std::span<const int> Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<int>& scratch);
  // The cells x0..x1 by z0..z1 beyond a block of four, merged. Kept out of
  // line: the common answers above need none of its stack.
  [[gnu::noinline]] std::span<const int> MergedCandidates(int x0, int z0, int x1, int z1, std::vector<int>& scratch);
  // A shape as one query sees it: its placement and its box on the grid.
  struct Query;
  // One triangle's contact before it goes into the caller's buffer.
  struct Hit {
    BrelVec3 point, normal;
    float depth = 0.0f;
    float t = 0.0f;
    int triangle = -1;
    // A sphere's centre lies over the triangle's inside (the contact is its
    // face's, not an edge's or corner's).
    bool overFace = false;
    bool dropped = false;
  };
  bool Contact(const Query& shape, const Triangle& t, Hit& c) const;
  // A sphere's edge and corner contacts lying in the plane of one of its
  // face contacts go: the face's push covers them (a ball on a flat floor
  // beside the seam of two triangles is not pushed sideways).
  void DropContactsInFacePlanes();

  std::vector<Triangle> tris_;
  std::vector<Object> objects_;
  BrelAABB bounds_;
  uint32_t mask_ = 0xFFFFFFFFu;
  bool prepared_ = false;
  float cell_ = 4.0f;
  int cellsX_ = 0, cellsZ_ = 0;
  float cellsXF_ = 0.0f, cellsZF_ = 0.0f;  // the same as floats
  std::vector<std::vector<int>> grid_;
  // Per cell, the merged lists of it and the cell across (+x), the cell
  // below (+z), and the square of four it is the corner of.
  enum { kBlockAcross, kBlockDown, kBlockSquare };
  std::vector<std::vector<int>> blocks_[3];
  std::vector<uint32_t> stamp_;
  uint32_t stampNow_ = 0;
  std::vector<int> scratch_;
  std::vector<Hit> sphereHits_;
  BrelTriColData record_;  // a contact on its way into a buffer (its names stay empty)
};

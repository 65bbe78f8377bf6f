#pragma once
// Vertex data of a model mesh (the `vert` and `tri` records of the model
// format, FORMATS.md): positions and normals in the model's bind space,
// texture coordinates, and up to four bone weights per vertex (slot 0 the
// model root, slot n + 1 the model's bone n, then the skeleton bones a part
// is weighted to; weights summing to 1). Triangles name their sub-mesh, whose
// material the mesh line gives.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelMat4.h"

struct BrelVertex {
  float position[3] = {0, 0, 0};
  float normal[3] = {0, 1, 0};
  float uv[2] = {0, 0};
  std::array<uint8_t, 4> bones{0, 0, 0, 0};
  std::array<float, 4> weights{1, 0, 0, 0};
};

// A bone of the skeleton a part model is hung on (`skinbone` record): not a
// node of the part's own model but found by name on the model node the part
// hangs below when it is drawn.
struct BrelSkinBone {
  std::string name;
  BrelMat4 inverseBind;  // the inverse of its bind place in the part's model space
};

// A number no other geometry of the process has had, a copy included: what
// the renderer's uploads are checked against, since a freed geometry's
// address is soon a new one's.
class BrelGeometryStamp {
 public:
  BrelGeometryStamp() : value_(Next()) {}
  BrelGeometryStamp(const BrelGeometryStamp&) : value_(Next()) {}
  BrelGeometryStamp& operator=(const BrelGeometryStamp&) {
    value_ = Next();
    return *this;
  }
  uint64_t Value() const { return value_; }

 private:
  static uint64_t Next() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
  uint64_t value_;
};

struct BrelMeshGeometry {
  static constexpr int kMaxWeights = 4;
  BrelGeometryStamp stamp;
  std::vector<BrelVertex> vertices;
  // Three indices per triangle; `subMesh` one entry per triangle.
  std::vector<uint32_t> indices;
  std::vector<uint16_t> subMesh;
  // Slot skinBase + i is skinBones[i] (the model's skin bones, in file order).
  std::vector<BrelSkinBone> skinBones;
  int skinBase = 0;
  bool Empty() const { return indices.empty(); }
};

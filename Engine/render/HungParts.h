#pragma once
// Part trees hung on a model node's bones (a figure's clothes: copies of
// other models' roots or bones) carry their vertex data in their entities'
// meshes; the node's own model does not know them. These are what the
// renderer draws of them, found without GL.
#include <string>
#include <vector>

#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelString.h"

class BrelEntity;
class BrelModelNode;
struct BrelMeshGeometry;

namespace yb::render {

struct HungPart {
  const BrelEntity* entity = nullptr;
  const BrelMeshGeometry* geometry = nullptr;
  // The part's model space to the world: the part follows the bone its
  // mesh hangs on, rigidly.
  BrelMat4 world;
  const std::vector<BrelString>* materials = nullptr;  // one per sub-mesh
  std::string folder;  // where the part's model file lies (its textures)
};

// Visible entities below `node` with vertex data that is not one of the
// node's own model meshes, in tree order. Nested model nodes are drawn on
// their own and are not entered.
std::vector<HungPart> CollectHungParts(const BrelModelNode& node);

// The texture a material stands for: its shader's first texture stage, or
// the material's own name.
std::string MaterialTextureName(const std::string& material);

}  // namespace yb::render

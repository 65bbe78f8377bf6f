#pragma once
// Part trees hung on a model node's bones (a figure's clothes: copies of
// other models' roots or bones) carry their vertex data in their entities'
// meshes; the node's own model does not know them. These are what the
// renderer draws of them, found without GL.
#include <string>
#include <vector>

#include "Engine/scene/BrelColor.h"
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelString.h"

class BrelEntity;
class BrelModelNode;
class BrelShader;
struct BrelMeshGeometry;
struct BrelVertex;

namespace yb::render {

// Skinning palettes hold this many slots (the renderer's uniform array).
constexpr int kSkinSlots = 64;

struct HungPart {
  const BrelEntity* entity = nullptr;
  const BrelMeshGeometry* geometry = nullptr;
  // The part's model space to the world: where the bone its mesh hangs on
  // puts it.
  BrelMat4 world;
  // Per weight slot, the part's model space to the world: the part's own
  // slots follow `world`; a skeleton bone's slot (BrelSkinBone) moves its
  // vertices from their bind place by that bone of the host node now, so a
  // part weighted over several bones bends with the host's animation. A
  // bone the host lacks follows `world`.
  std::vector<BrelMat4> skin;
  const std::vector<BrelString>* materials = nullptr;  // one per sub-mesh
  std::string folder;  // where the part's model file lies (its textures)
};

// Visible entities below `node` with vertex data that is not one of the
// node's own model meshes, in tree order. Nested model nodes are drawn on
// their own and are not entered.
std::vector<HungPart> CollectHungParts(const BrelModelNode& node);

// The palette of a part of `geometry` placed at `world` below `host`.
std::vector<BrelMat4> PartSkin(const BrelMeshGeometry& geometry, const BrelModelNode& host, const BrelMat4& world);

// Where a vertex lands under a palette: its position through each weighted
// slot, blended by the weights (what the renderer's vertex stage does).
BrelVec3 SkinPosition(const BrelVertex& v, const std::vector<BrelMat4>& skin);

// The part of its texture a material shows across u: the current frame of
// an animated strip (frames side by side, the shader's current frame), the
// whole texture otherwise. `u0` is where it starts, `du` its width.
void MaterialFrameSpan(const std::string& material, float& u0, float& du);
// The same of a shader object (null: the whole texture).
void ShaderFrameSpan(BrelShader* shader, float& u0, float& du);
// The texture name of a shader's first texture stage; empty when it has none.
const BrelString& ShaderTextureName(BrelShader* shader);
// The colour a shader's first pass draws its texture in (alpha 0 when it
// keeps the texture's own, as without a shader).
BrelColor ShaderRecolour(BrelShader* shader);

// The texture a material stands for: its shader's first texture stage, or
// the material's own name.
std::string MaterialTextureName(const std::string& material);

}  // namespace yb::render

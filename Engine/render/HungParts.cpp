#include "Engine/render/HungParts.h"

#include <algorithm>
#include <filesystem>

#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMeshGeometry.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"

namespace yb::render {
namespace {

void Walk(const BrelHierarchy& h, const BrelModelNode& host, const BrelModel& own, std::vector<HungPart>& out) {
  for (int i = 0; i < h.GetChildCount(); ++i) {
    const BrelHierarchy* c = h.GetChild(i);
    if (!c) continue;
    if (const auto* r = dynamic_cast<const BrelRenderable*>(c); r && !r->isVisible()) continue;
    if (dynamic_cast<const BrelModelNode*>(c) || dynamic_cast<const Brel2DView*>(c)) continue;
    if (const auto* e = dynamic_cast<const BrelEntity*>(c); e && e->GetMesh()) {
      const BrelMesh& mesh = *e->GetMesh();
      const BrelMeshGeometry* g = mesh.GetGeometry().get();
      bool mine = false;
      for (const auto& m : own.GetMeshes()) mine = mine || m.geometry.get() == g;
      if (g && !g->Empty() && !mine) {
        HungPart p;
        p.entity = e;
        p.geometry = g;
        p.world = mesh.GetModelToBone() * e->GetWorldMatrix();
        p.skin = PartSkin(*g, host, p.world);
        p.materials = &mesh.GetMaterials();
        p.folder = std::filesystem::path(static_cast<const std::string&>(mesh.GetSourceFile())).parent_path().string();
        out.push_back(std::move(p));
      }
    }
    Walk(*c, host, own, out);
  }
}

}  // namespace

std::vector<HungPart> CollectHungParts(const BrelModelNode& node) {
  std::vector<HungPart> out;
  if (node.GetModel()) Walk(node, node, *node.GetModel(), out);
  return out;
}

std::vector<BrelMat4> PartSkin(const BrelMeshGeometry& geometry, const BrelModelNode& host, const BrelMat4& world) {
  std::vector<BrelMat4> skin(kSkinSlots, world);
  const BrelModel* model = host.GetModel().get();
  for (size_t i = 0; i < geometry.skinBones.size(); ++i) {
    const size_t slot = static_cast<size_t>(geometry.skinBase) + i;
    if (slot >= skin.size()) break;
    const BrelSkinBone& b = geometry.skinBones[i];
    // Only the host model's own bones: a copied part tree below it may
    // carry nodes of any name.
    const BrelNode* bone = model && model->FindBone(b.name) >= 0 ? host.GetSubNode(b.name) : nullptr;
    if (bone) skin[slot] = b.inverseBind * bone->GetWorldMatrix();
  }
  return skin;
}

BrelVec3 SkinPosition(const BrelVertex& v, const std::vector<BrelMat4>& skin) {
  const BrelVec3 p(v.position[0], v.position[1], v.position[2]);
  BrelVec3 out(0, 0, 0);
  for (size_t k = 0; k < v.weights.size(); ++k) {
    const size_t slot = v.bones[k];
    if (v.weights[k] <= 0.0f || slot >= skin.size()) continue;
    out = out + skin[slot].TransformPoint(p) * v.weights[k];
  }
  return out;
}

void MaterialFrameSpan(const std::string& material, float& u0, float& du) {
  BrelShaderPtr s = BrelShaderManager::GetSingleton().Find(BrelString(material));
  ShaderFrameSpan(s.get(), u0, du);
}

void ShaderFrameSpan(BrelShader* s, float& u0, float& du) {
  u0 = 0.0f;
  du = 1.0f;
  BrelTechnique* t = s ? s->GetBestTechnique() : nullptr;
  if (!t || t->GetPassCount() == 0 || t->GetPass(0)->GetTextureStageCount() == 0) return;
  const int frames = t->GetPass(0)->GetTextureStage(0)->GetFrameCount();
  if (frames <= 1) return;
  const int frame = std::clamp(s->GetCurrentFrame(), 0, frames - 1);
  du = 1.0f / static_cast<float>(frames);
  u0 = static_cast<float>(frame) * du;
}

const BrelString& ShaderTextureName(BrelShader* s) {
  static const BrelString kNone;
  BrelTechnique* t = s ? s->GetBestTechnique() : nullptr;
  if (!t || t->GetPassCount() == 0 || t->GetPass(0)->GetTextureStageCount() == 0) return kNone;
  return t->GetPass(0)->GetTextureStage(0)->GetTextureName();
}

BrelColor ShaderRecolour(BrelShader* s) {
  BrelTechnique* t = s ? s->GetBestTechnique() : nullptr;
  if (!t || t->GetPassCount() == 0) return BrelColor(0.0f, 0.0f, 0.0f, 0.0f);
  return t->GetPass(0)->GetRecolour();
}

std::string MaterialTextureName(const std::string& material) {
  BrelShaderPtr s = BrelShaderManager::GetSingleton().Find(BrelString(material));
  const BrelString& name = ShaderTextureName(s.get());
  return name.empty() ? material : std::string(name);
}

}  // namespace yb::render

#include "Engine/render/HungParts.h"

#include <filesystem>

#include "Engine/scene/Brel2DView.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelShaderManager.h"

namespace yb::render {
namespace {

void Walk(const BrelHierarchy& h, const BrelModel& own, std::vector<HungPart>& out) {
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
        p.materials = &mesh.GetMaterials();
        p.folder = std::filesystem::path(static_cast<const std::string&>(mesh.GetSourceFile())).parent_path().string();
        out.push_back(std::move(p));
      }
    }
    Walk(*c, own, out);
  }
}

}  // namespace

std::vector<HungPart> CollectHungParts(const BrelModelNode& node) {
  std::vector<HungPart> out;
  if (node.GetModel()) Walk(node, *node.GetModel(), out);
  return out;
}

std::string MaterialTextureName(const std::string& material) {
  if (BrelShaderPtr s = BrelShaderManager::GetSingleton().Find(BrelString(material))) {
    if (BrelTechnique* t = s->GetBestTechnique(); t && t->GetPassCount() > 0) {
      BrelPass* p = t->GetPass(0);
      if (p->GetTextureStageCount() > 0 && !p->GetTextureStage(0)->GetTextureName().empty())
        return p->GetTextureStage(0)->GetTextureName();
    }
  }
  return material;
}

}  // namespace yb::render

/*
 * Tells which 3D object of the menus lies under the pointer. PickRay turns window pixels into a
 * ray of camera 0, and the hit tests compare that ray with boxes in world space, so a hit means
 * the box was met, not the exact surface.
 */
#include "gui/FigureView.h"

#include "Engine/gui/BrelGuiX.h"
#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelMesh.h"
#include "data/ItemRecord.h"
#include "gui/GUISystem.h"

namespace figure_view {

void PointerToScreen(float x, float y, float& sx, float& sy) {
  const float f = BRELGUIX::GetCurrentPixelFactor();
  // The factors are 1/800 and 1/600. With a pixel factor of 1, pointer (400, 150) gives sx 0.5 and
  // sy 0.75.
  sx = x * f * 0.00125f;
  sy = 1.0f - y * f * 0.0016666667f;
}

bool PickRay(float x, float y, BrelRay& ray) {
  const BrelCamera* camera = g_pGUISystem ? g_pGUISystem->GetCamera(0) : nullptr;
  if (!camera) return false;
  float sx = 0, sy = 0;
  PointerToScreen(x, y, sx, sy);
  ray = camera->CaptureRay(sx, sy);
  return true;
}

namespace {

// A node with a mesh, or the first one below it: a scene file's picked
// pieces are menu models whose mesh hangs under the model's root.
const BrelEntity* MeshOf(const BrelHierarchy* node) {
  // Also ends the search for a sub-node that was not found, so callers pass GetSubNode results on
  // unchecked.
  if (!node) return nullptr;
  if (const auto* e = dynamic_cast<const BrelEntity*>(node); e && e->GetMesh()) return e;
  for (int i = 0; i < node->GetChildCount(); ++i)
    if (const BrelEntity* e = MeshOf(node->GetChild(i))) return e;
  return nullptr;
}

}  // namespace

bool Hits(const BrelRay& ray, const BrelNode* node) {
  const BrelEntity* entity = MeshOf(node);
  if (!entity) return false;
  const BrelAABB box = BrelAABB::FromTransformedAABB(entity->GetMesh()->GetAABB(), entity->ComputeWorldMatrix());
  return box.RayIntersection(ray.origin, ray.direction);
}

bool HitsChild(const BrelRay& ray, const BrelNode* root, const char* holder, const char* child) {
  const BrelNode* h = root ? root->GetSubNode(holder) : nullptr;
  return h && Hits(ray, h->GetSubNode(child));
}

bool HitsFigure(const BrelRay& ray, const CGuiCharacter* figure, const FigureParts& parts) {
  if (!figure) return false;
  for (int slot : {0, 2, 3, 5}) {
    const uint32_t id = parts[static_cast<size_t>(slot)];
    // Slot 5 may be empty (id 0) and is skipped then. A part without an item record or model name
    // cannot be hit.
    if (slot == 5 && id == 0) continue;
    const SItemRecord* item = FigureResources().FindItem(id);
    if (item && !item->Model.empty() && Hits(ray, figure->GetSubNode(std::string(item->Model)))) return true;
  }
  return false;
}

bool HitsStanding(const BrelRay& ray, const BrelNode* figure) {
  if (!figure) return false;
  const BrelAABB room(BrelVec3{-0.5f, 0.0f, -0.5f}, BrelVec3{0.5f, 2.0f, 0.5f});
  return BrelAABB::FromTransformedAABB(room, figure->ComputeWorldMatrix()).RayIntersection(ray.origin, ray.direction);
}

BrelNode* MakePickNode(const char* name, const BrelVec3& min, const BrelVec3& max) {
  auto mesh = BrelMeshPtr(new BrelMesh(BrelString(name), {}));
  // Hits reads only the mesh's box, so setting the box is enough to make the node pickable.
  mesh->SetAABB(BrelAABB(min, max));
  return new BrelEntity(BrelString(name), mesh);
}

}  // namespace figure_view

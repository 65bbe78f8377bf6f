/*
 * Builds a playable map from a scene description: collision data, a main model, shared models and
 * effects, and the named objects placed in the world. A temporary template model supplies
 * placement matrices, looked up by node name. Models and effects are registered by name first,
 * because the placed objects resolve theirs from those tables. The object, model and effect tables
 * and the transparent list hold plain pointers, while placed actors and areas belong to
 * m_ownedObjects. Cameras borrow the transparent actors as occluders, so RemoveOccludersFrom has
 * to run while the map still exists.
 */
#include "game/GameMap.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelPhyResource.h"
#include "game/GameCamera.h"
#include "game/MapObjects.h"
#include "game/ScriptActor.h"

namespace {

// The world matrix of a template node (the template itself stands at the
// origin).
BrelMat4 TemplateMatrix(const BrelNode* node) { return node->ComputeWorldMatrix(); }

}  // namespace

CGameMap::CGameMap(const char* templateName, const char* collisionName, const SceneInfo& scene) : BrelNode("map") {
  m_collisionLevel = scene.collisionLevel;
  LoadPhyMap(collisionName);

  // The template only gives placement matrices; it goes at the end.
  const BrelModelNode templ(BrelString(templateName != nullptr ? templateName : ""));

  SetRenderState(2, 0);
  m_resource = new BrelNode("Resource");
  AddChild(m_resource);
  // Objects under this group are sources for placed actors and areas, so the group itself is not
  // drawn.
  m_resource->EnableRender(false);

  if (!scene.mainModel.empty()) {
    BrelModelPtr model = BrelModelManager::GetSingleton().Load(scene.mainModel, BrelString());
    // A model node: the model's bones as its children, and its meshes for
    // whatever draws the scene.
    BrelHierarchy* copy = model && model->GetRoot() != nullptr ? new BrelModelNode(model) : nullptr;
    if (copy != nullptr) {
      copy->Rename(scene.mainName);
      const BrelNode* place = templ.GetSubNode(scene.mainHierarchy);
      BrelNode* copyNode = copy->AsNode();
      if (place != nullptr && copyNode != nullptr) {
        // Only the matrix is taken from the template. Without a matching node the model is still
        // added, with its matrix left as it was.
        copyNode->SetMatrix(TemplateMatrix(place));
      } else {
        BREL_Print("map: template has no node %s for the main model\n", scene.mainHierarchy.c_str());
      }
      AddChild(copy);
      for (size_t i = scene.layers.size(); i-- > 0;) {
        if (!scene.layers[i].projection) continue;
        BrelNode* layer = copy->GetSubNode(scene.layers[i].layer);
        if (layer != nullptr) layer->SetRenderState(4, 1);
      }
    }
  }

  m_models[""] = nullptr;
  // Walking backwards means that when two records share a name, the one with the lower index is
  // written last and wins the lookup. Both objects still become children of the resource group.
  for (size_t i = scene.objects.size(); i-- > 0;) {
    CMapModelObject* object = new CMapModelObject(scene.objects[i]);
    m_resource->AddChild(object);
    m_models[scene.objects[i].name] = object;
  }

  m_effects[""] = nullptr;
  for (size_t i = scene.effects.size(); i-- > 0;) {
    CMapEffectObject* effect = new CMapEffectObject(scene.effects[i]);
    m_resource->AddChild(effect);
    m_effects[scene.effects[i].name] = effect;
  }

  for (size_t i = scene.nodes.size(); i-- > 0;) {
    const SceneNodeRecord& record = scene.nodes[i];
    const BrelNode* place = templ.GetSubNode(record.hierarchy);
    // A record whose hierarchy name is not in the template creates no object, so FindObject won't
    // know it through that record.
    if (place == nullptr) continue;
    const BrelMat4 matrix = TemplateMatrix(place);
    if (record.resType == RES_MODEL) {
      // Indexing the table with an unregistered model name inserts a null entry, so the actor is
      // then constructed with a null model.
      auto actor = std::make_unique<CScriptActor>(this, m_models[record.model], record);
      m_objects[record.name] = actor.get();
      if (record.transparent) m_transparent.push_back(actor.get());
      actor->SetMatrix(matrix);
      actor->SetInitialMatrix(matrix);
      // The move comes last because it empties the local pointer. The raw pointers stored above
      // stay valid, since the actor itself doesn't move.
      m_ownedObjects.push_back(std::move(actor));
    } else if (record.resType == RES_EFFECT) {
      auto area = std::make_unique<CMapAreaObject>(this, m_effects[record.model], record);
      m_objects[record.name] = area.get();
      area->SetMatrix(matrix);
      area->SetInitialMatrix(matrix);
      m_ownedObjects.push_back(std::move(area));
    }
  }
  // Every mode shares the map's scene; no match but a cell's mission shows
  // that cell's props.
  HideMissionGridCells();
}

CGameMap::~CGameMap() {
  // The tables go first so that none of them still points at an object while the owned objects are
  // being destroyed.
  m_objects.clear();
  m_models.clear();
  m_effects.clear();
  m_transparent.clear();
  // Newest first, so a group node made for a later object is still there
  // when an earlier one detaches.
  while (!m_ownedObjects.empty()) m_ownedObjects.pop_back();
  m_phyMap.reset();
}

// Appends without checking for existing entries, so a second call for the same camera lists the
// actors twice.
void CGameMap::AddOccludersTo(CGameCamera& camera) const {
  for (CScriptActor* a : m_transparent) {
    SCameraOccluder o;
    o.node = a;
    // An object without a box of its own has none to stand in the way with.
    if (!a->GetLocalBounds(true, o.box.min, o.box.max)) continue;
    camera.Occluders().push_back(o);
  }
}

void CGameMap::RemoveOccludersFrom(CGameCamera& camera) const {
  std::vector<SCameraOccluder>& list = camera.Occluders();
  // Going backwards keeps erasing simple: removing entry 1 of 3 shifts entry 2 into its place, but
  // that one was already checked, and entry 0 is next.
  for (size_t i = list.size(); i-- > 0;)
    for (const CScriptActor* a : m_transparent)
      if (list[i].node == a) {
        // Seen again without the fade, in case the camera outlives the map.
        list[i].node->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Index i no longer names the matched entry after the erase, so the inner search must stop
        // here.
        break;
      }
}

void CGameMap::LoadPhyMap(const char* collisionName) {
  BrelPhyResourcePtr res =
      BrelPhyResourceManager::GetSingleton().GetByName(BrelString(collisionName != nullptr ? collisionName : ""));
  // With no resource, m_phyMap keeps its null value and GetPhyMap returns a null pointer for
  // callers to check.
  if (!res) return;
  res->Load(-1);
  m_phyMap = res->GetPhyMap();
  if (m_phyMap) m_phyMap->Prepare();
}

const BrelSharedPtr<BrelPhyMap>& CGameMap::GetPhyMap(int32_t layerMask) {
  // The mask is set on the one shared collision map, so it stays in force until the next call
  // replaces it.
  if (m_phyMap) m_phyMap->SetCollideLayer(layerMask);
  return m_phyMap;
}

BrelNode* CGameMap::FindObject(const char* name) const {
  auto it = m_objects.find(std::string_view(name != nullptr ? name : ""));
  return it == m_objects.end() ? nullptr : it->second;
}

CMapModelObject* CGameMap::FindNodeByName(const char* name) const {
  auto it = m_models.find(std::string_view(name != nullptr ? name : ""));
  // Null can mean an unknown name or a name registered with a null model.
  return it == m_models.end() ? nullptr : it->second;
}

void CGameMap::HideMissionGridCells() {
  for (char row = '1'; row <= '5'; ++row)
    for (char column = 'A'; column <= 'G'; ++column) {
      // The column letter comes before the row digit, so the names run from A1 to G1, then A2, and
      // end at G5: 35 cells.
      const char cell[3] = {column, row, 0};
      SetSubHierarchyVisible(cell, false, false);
    }
}

// The two flags are independent: group applies to the named node, children to its direct children
// only. Deeper descendants keep their own flags. An unknown name changes nothing.
void CGameMap::SetSubHierarchyVisible(const BrelString& name, bool group, bool children) {
  BrelNode* node = GetSubNode(name);
  if (node == nullptr) return;
  node->EnableUpdate(group);
  node->EnableRender(group);
  for (int i = 0; i < node->GetChildCount(); ++i) {
    BrelHierarchy* child = node->GetChild(i);
    // A child that isn't a node has no render flag to set here, but its update flag is still
    // changed below.
    if (BrelNode* c = child->AsNode()) c->EnableRender(children);
    child->EnableUpdate(children);
  }
}

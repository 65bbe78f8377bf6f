/*
 * Builds the map's model and effect prototypes from scene records, and the area objects that draw
 * an effect prototype at their own place. CMapPrototypeNode calls the RenderPrototype functions
 * from inside its own render calls, and its constructor hangs the node in the map's tree through
 * AttachToMapParent.
 */
#include "game/MapObjects.h"

#include "Engine/scene/BrelStringConverter.h"
#include "game/GameMap.h"

CMapModelObject::CMapModelObject(const SceneObjectRecord& record) : BrelModelNode(record.model) {
  Rename(record.name);
  if (!record.animation.empty()) {
    BrelAnimationController* anim = CreateAnimation(record.animation);
    // Without an animation controller the model is still built and simply stands still.
    if (anim != nullptr) anim->Play(0.0f)->Loop(true);
  }
  if (record.projection) SetRenderState(4, 1);
}

CMapEffectObject::CMapEffectObject(const SceneEffectRecord& record) : CThrottledEffectNode(record.effect, false) {
  Rename(record.name);
}

void RenderPrototypeBegin(BrelRenderable* prototype) {
  if (prototype != nullptr) prototype->RenderBegin();
}
void RenderPrototype(BrelRenderable* prototype) {
  if (prototype != nullptr) prototype->Render();
}
void RenderPrototypeEnd(BrelRenderable* prototype) {
  if (prototype != nullptr) prototype->RenderEnd();
}

void AttachToMapParent(CGameMap* map, BrelHierarchy* object, const BrelString& parent) {
  if (parent.empty()) {
    map->AddChild(object);
    return;
  }
  BrelHierarchy* group = map->GetSubHierarchy(parent);
  if (group == nullptr) {
    // The first object naming a missing parent creates the group; later ones with that name find
    // it and share it.
    group = new BrelNode(parent);
    map->AddChild(group);
  }
  group->AddChild(object);
}

CMapAreaObject::CMapAreaObject(CGameMap* map, CMapEffectObject* prototype, const SceneNodeRecord& record)
    : CMapPrototypeNode(map, prototype, record) {
  m_boxMin = BrelStringConverter::ToVec3(record.boxMin);
  m_boxMax = BrelStringConverter::ToVec3(record.boxMax);
}

void CMapAreaObject::GetLocalBounds(bool, BrelVec3& min, BrelVec3& max) const {
  min = m_boxMin;
  max = m_boxMax;
}

#include "game/MapObjects.h"

#include "Engine/scene/BrelStack.h"
#include "Engine/scene/BrelStringConverter.h"
#include "game/GameMap.h"

CMapModelObject::CMapModelObject(const SceneObjectRecord& record) : BrelModelNode(record.model) {
  Rename(record.name);
  if (!record.animation.empty()) {
    BrelAnimationController* anim = CreateAnimation(record.animation);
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
    group = new BrelNode(parent);
    map->AddChild(group);
  }
  group->AddChild(object);
}

CMapAreaObject::CMapAreaObject(CGameMap* map, CMapEffectObject* prototype, const SceneNodeRecord& record)
    : BrelNode(record.name), m_prototype(prototype) {
  Dependent(false);
  AttachToMapParent(map, this, record.parent);
  m_transparent = record.transparent;
  m_id = record.id;
  m_boxMin = BrelStringConverter::ToVec3(record.boxMin);
  m_boxMax = BrelStringConverter::ToVec3(record.boxMax);
}

void CMapAreaObject::UpdateSelf(float dt) {
  BrelNode::UpdateSelf(dt);
  m_worldCache = BrelStack<BrelMat4A16>::GetCurrent();
}

void CMapAreaObject::RenderBegin() {
  BrelNode::RenderBegin();
  RenderPrototypeBegin(m_prototype);
}
void CMapAreaObject::Render() { RenderPrototype(m_prototype); }
void CMapAreaObject::RenderEnd() {
  RenderPrototypeEnd(m_prototype);
  BrelNode::RenderEnd();
}

void CMapAreaObject::GetLocalBounds(bool, BrelVec3& min, BrelVec3& max) const {
  min = m_boxMin;
  max = m_boxMax;
}

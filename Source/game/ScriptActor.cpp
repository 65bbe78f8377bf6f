#include "game/ScriptActor.h"

#include "Engine/scene/BrelStack.h"
#include "Engine/scene/BrelStringConverter.h"
#include "game/GameMap.h"
#include "game/MapObjects.h"

CScriptActor::CScriptActor(CGameMap* map, CMapModelObject* prototype, const SceneNodeRecord& record)
    : BrelNode(record.name), m_prototype(prototype) {
  Dependent(false);
  AttachToMapParent(map, this, record.parent);
  m_transparent = record.transparent;
  m_id = record.id;
  if (!record.boxMin.empty() && !record.boxMax.empty()) {
    m_boxMin = BrelStringConverter::ToVec3(record.boxMin);
    m_boxMax = BrelStringConverter::ToVec3(record.boxMax);
    m_hasBox = true;
  }
}

void CScriptActor::UpdateSelf(float dt) {
  BrelNode::UpdateSelf(dt);
  m_worldCache = BrelStack<BrelMat4A16>::GetCurrent();
}

void CScriptActor::RenderBegin() {
  BrelNode::RenderBegin();
  RenderPrototypeBegin(m_prototype);
}
void CScriptActor::Render() { RenderPrototype(m_prototype); }
void CScriptActor::RenderEnd() {
  RenderPrototypeEnd(m_prototype);
  BrelNode::RenderEnd();
}

bool CScriptActor::GetLocalBounds(bool useOwnBox, BrelVec3& min, BrelVec3& max) const {
  if (!useOwnBox || !m_hasBox) return false;
  min = m_boxMin;
  max = m_boxMax;
  return true;
}

void CScriptActor::Reset() {
  Identity();
  SetMatrix(m_placement);
  m_commandIndex = -1;
  m_running = false;
}

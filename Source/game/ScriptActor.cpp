#include "game/ScriptActor.h"

#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelStringConverter.h"
#include "game/GameMap.h"
#include "game/MapObjects.h"
#include "game/MatchState.h"

CScriptActor::CScriptActor(CGameMap* map, CMapModelObject* prototype, const SceneNodeRecord& record)
    : CMapPrototypeNode(map, prototype, record), m_objectName(record.name) {
  if (!record.boxMin.empty() && !record.boxMax.empty()) {
    m_boxMin = BrelStringConverter::ToVec3(record.boxMin);
    m_boxMax = BrelStringConverter::ToVec3(record.boxMax);
    m_hasBox = true;
  }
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
  m_script.Reset();
}

bool CScriptActor::PlayAnimation(const BrelString& name) {
  CMapModelObject* model = GetPrototype();
  if (!model) return false;
  // The prototype is shared: every object drawing it shows the animation.
  model->CreateAnimation(name)->Loop(true)->Play(0.0f);
  return true;
}

BrelAABB CScriptActor::WorldBox() const {
  // Without a box the object is a point at its position. The placement
  // matrix is the map's, so the local matrix places the box in the world.
  const BrelAABB local = m_hasBox ? BrelAABB(m_boxMin, m_boxMax) : BrelAABB(BrelVec3(), BrelVec3());
  return BrelAABB::FromTransformedAABB(local, GetMatrix());
}

void CScriptActor::SaveBody(CStateWriter& out) const {
  const BrelVec3 p = GetPosition();
  const float v[3] = {p.x, p.y, p.z};
  out.Vec3(v);
  out.Bool(IsRender());
  out.Bool(IsUpdate());
  out.Bool(m_marker);
}

bool CScriptActor::RestoreBody(CStateReader& in) {
  float v[3];
  in.Vec3(v);
  const bool render = in.Bool(), update = in.Bool(), marker = in.Bool();
  if (!in.Ok()) return false;
  const BrelVec3 p = GetPosition();
  WTranslate(BrelVec3(v[0] - p.x, v[1] - p.y, v[2] - p.z));
  EnableRender(render);
  EnableUpdate(update);
  m_marker = marker;
  return true;
}

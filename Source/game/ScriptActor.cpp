#include "game/ScriptActor.h"

#include "Engine/scene/BrelStringConverter.h"
#include "game/GameMap.h"
#include "game/MapObjects.h"

CScriptActor::CScriptActor(CGameMap* map, CMapModelObject* prototype, const SceneNodeRecord& record)
    : CMapPrototypeNode(map, prototype, record) {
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
  m_commandIndex = -1;
  m_running = false;
}

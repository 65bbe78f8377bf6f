#pragma once
// A scene node of resource type RES_MODEL: stands at its template position
// and draws its model prototype there. Least form for the map node: the
// event-script commands and the mission hooks come with the script reader.
#include "Engine/scene/BrelMat4.h"
#include "game/MapPrototypeNode.h"
#include "game/SceneInfo.h"

class CMapModelObject;

class CScriptActor : public CMapPrototypeNode<CMapModelObject> {
 public:
  CScriptActor(CGameMap* map, CMapModelObject* prototype, const SceneNodeRecord& record);
  const char* GetRuntimeClass() const override { return "CScriptActor"; }

  // The own box when asked for it and there is one; otherwise false.
  virtual bool GetLocalBounds(bool useOwnBox, BrelVec3& min, BrelVec3& max) const;
  virtual int32_t GetID() const { return m_id; }
  virtual void SetRunning(bool on) { m_running = on; }
  bool IsRunning() const { return m_running; }
  // Back to the placement matrix, script not started.
  virtual void Reset();
  virtual const BrelMat4& GetInitialMatrix() const { return m_placement; }
  virtual void SetInitialMatrix(const BrelMat4& m) { m_placement = m; }

 private:
  int32_t m_commandIndex = -1;
  bool m_running = false;
  bool m_hasBox = false;
  BrelVec3 m_boxMin;
  BrelVec3 m_boxMax;
};

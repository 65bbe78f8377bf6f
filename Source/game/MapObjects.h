#pragma once
// The objects of the map node: model and effect prototypes, which sit
// hidden under the map's "Resource" node, and the area objects that draw an
// effect prototype at their own place.
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelModelNode.h"
#include "game/MapPrototypeNode.h"
#include "game/SceneInfo.h"
#include "game/ThrottledEffectNode.h"

// A model of the scene's OBJECT list, looping its animation.
class CMapModelObject : public BrelModelNode {
 public:
  explicit CMapModelObject(const SceneObjectRecord& record);
  const char* GetRuntimeClass() const override { return "CMapModelObject"; }
};

// An effect of the scene's EFFECT list.
class CMapEffectObject : public CThrottledEffectNode {
 public:
  explicit CMapEffectObject(const SceneEffectRecord& record);
  const char* GetRuntimeClass() const override { return "CMapEffectObject"; }
};

// A scene node of resource type RES_EFFECT: a box at its template position
// that draws its effect prototype there.
class CMapAreaObject : public CMapPrototypeNode<CMapEffectObject> {
 public:
  CMapAreaObject(CGameMap* map, CMapEffectObject* prototype, const SceneNodeRecord& record);
  const char* GetRuntimeClass() const override { return "CMapAreaObject"; }

  // The box, whatever is asked.
  void GetLocalBounds(bool useOwnBox, BrelVec3& min, BrelVec3& max) const;
  void SetInitialMatrix(const BrelMat4& m) { m_placement = m; }
  const BrelMat4& GetInitialMatrix() const { return m_placement; }
  int32_t GetID() const { return m_id; }

 private:
  BrelVec3 m_boxMin;
  BrelVec3 m_boxMax;
};

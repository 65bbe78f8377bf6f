#pragma once
// The objects of the map node: model and effect prototypes, which sit
// hidden under the map's "Resource" node, and the area objects that draw an
// effect prototype at their own place.
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelModelNode.h"
#include "game/SceneInfo.h"
#include "game/ThrottledEffectNode.h"

class CGameMap;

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

// Draws a prototype's render calls inside an object's own, so one loaded
// model or effect shows at many places.
void RenderPrototypeBegin(BrelRenderable* prototype);
void RenderPrototype(BrelRenderable* prototype);
void RenderPrototypeEnd(BrelRenderable* prototype);

// A scene node of resource type RES_EFFECT: a box at its template position
// that draws its effect prototype there.
class CMapAreaObject : public BrelNode {
 public:
  CMapAreaObject(CGameMap* map, CMapEffectObject* prototype, const SceneNodeRecord& record);
  const char* GetRuntimeClass() const override { return "CMapAreaObject"; }

  void RenderBegin() override;
  void Render() override;
  void RenderEnd() override;
  bool isVisible() const override { return true; }  // never culled
  const BrelMat4& GetWorldMatrix() const override { return m_worldCache; }

  // The box, whatever is asked.
  void GetLocalBounds(bool useOwnBox, BrelVec3& min, BrelVec3& max) const;
  void SetInitialMatrix(const BrelMat4& m) { m_placement = m; }
  const BrelMat4& GetInitialMatrix() const { return m_placement; }
  int32_t GetID() const { return m_id; }
  bool IsTransparent() const { return m_transparent; }
  CMapEffectObject* GetPrototype() const { return m_prototype; }

 protected:
  void UpdateSelf(float dt) override;

 private:
  BrelMat4A16 m_worldCache;
  bool m_transparent = false;
  int32_t m_id = 0;
  BrelVec3 m_boxMin;
  BrelVec3 m_boxMax;
  CMapEffectObject* m_prototype;
  BrelMat4A16 m_placement;
};

// Attaches a scene object under its Parent: the node of that name below the
// map, created as a plain node under the map when missing; the map itself
// for an empty Parent.
void AttachToMapParent(CGameMap* map, BrelHierarchy* object, const BrelString& parent);

#pragma once
// The base of the map's placed scene nodes: a node that stands at its
// template position and draws a prototype's render calls inside its own, so
// one loaded model or effect shows at many places. The prototype type must
// be complete where a derived node is constructed.
#include "Engine/scene/BrelMat4.h"
#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelRenderable.h"
#include "Engine/scene/BrelStack.h"
#include "game/SceneInfo.h"

class CGameMap;

void RenderPrototypeBegin(BrelRenderable* prototype);
void RenderPrototype(BrelRenderable* prototype);
void RenderPrototypeEnd(BrelRenderable* prototype);

// Attaches a scene object under its Parent: the node of that name below the
// map, created as a plain node under the map when missing; the map itself
// for an empty Parent.
void AttachToMapParent(CGameMap* map, BrelHierarchy* object, const BrelString& parent);

template <typename Prototype>
class CMapPrototypeNode : public BrelNode {
 public:
  void RenderBegin() override {
    BrelNode::RenderBegin();
    RenderPrototypeBegin(m_prototype);
  }
  void Render() override { RenderPrototype(m_prototype); }
  void RenderEnd() override {
    RenderPrototypeEnd(m_prototype);
    BrelNode::RenderEnd();
  }
  // Never culled by the view; drawn while its render switch is on, so a
  // script that hides its object takes it off the screen.
  bool isVisible() const override { return IsRender(); }
  const BrelNode* GetRenderPrototype() const override { return m_prototype; }
  const BrelMat4& GetWorldMatrix() const override { return m_worldCache; }

  bool IsTransparent() const { return m_transparent; }
  Prototype* GetPrototype() const { return m_prototype; }

 protected:
  // Named and placed under its Parent as the scene node record says; the map
  // does not own it.
  CMapPrototypeNode(CGameMap* map, Prototype* prototype, const SceneNodeRecord& record)
      : BrelNode(record.name), m_prototype(prototype) {
    Dependent(false);
    AttachToMapParent(map, this, record.parent);
    m_transparent = record.transparent;
    m_id = record.id;
  }

  void UpdateSelf(float dt) override {
    BrelNode::UpdateSelf(dt);
    m_worldCache = BrelStack<BrelMat4A16>::GetCurrent();
  }

  int32_t m_id = 0;
  BrelMat4A16 m_placement;

 private:
  BrelMat4A16 m_worldCache;
  bool m_transparent = false;
  Prototype* m_prototype;
};

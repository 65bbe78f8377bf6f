#pragma once
// CGameMap: the stadium's scene node in a match ("map"). Below it hang the
// hidden prototypes (under "Resource"), the main stadium model and the scene
// objects at the template's positions; it owns the collision map that every
// moving actor queries.
#include <map>
#include <memory>
#include <vector>

#include "Engine/scene/BrelNode.h"
#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelSharedPtr.h"
#include "game/SceneInfo.h"

class CMapAreaObject;
class CMapEffectObject;
class CMapModelObject;
class CScriptActor;

class CGameCamera;

class CGameMap : public BrelNode {
 public:
  CGameMap(const char* templateName, const char* collisionName, const SceneInfo& scene);
  ~CGameMap() override;
  const char* GetRuntimeClass() const override { return "CGameMap"; }

  // Sets the collide layer (it stays until the next call) and returns the
  // collision map; empty when none was loaded.
  const BrelSharedPtr<BrelPhyMap>& GetPhyMap(int32_t layerMask);
  // The scene object (CScriptActor or CMapAreaObject) of that node Name, or null.
  BrelNode* FindObject(const char* name) const;
  // The model prototype of that OBJECT resource Name, or null.
  CMapModelObject* FindNodeByName(const char* name) const;
  void SetSubHierarchyVisible(const BrelString& name, bool group, bool children);
  // Hides the groups of the missions' grid cells ("A1" to "G5", columns A
  // to G, rows 1 to 5) with what hangs under them: a cell's props show only
  // while the mission of that cell plays.
  void HideMissionGridCells();

  int32_t GetCollisionLevel() const { return m_collisionLevel; }
  BrelNode* GetResourceNode() const { return m_resource; }
  // Script actors whose scene node is Transparent: the game mode hands them
  // to the occluder lists of its cameras.
  const std::vector<CScriptActor*>& GetTransparentActors() const { return m_transparent; }
  // Appends every Transparent object with its box to the camera's
  // occluder list (the camera fades those between it and its target);
  // RemoveOccludersFrom takes this map's objects out again.
  void AddOccludersTo(CGameCamera& camera) const;
  void RemoveOccludersFrom(CGameCamera& camera) const;
  bool HasModelPrototypeEntry(const char* name) const { return m_models.count(name) != 0; }
  bool HasEffectPrototypeEntry(const char* name) const { return m_effects.count(name) != 0; }

 private:
  void LoadPhyMap(const char* collisionName);

  BrelSharedPtr<BrelPhyMap> m_phyMap;
  std::map<BrelString, BrelNode*, BrelStringLess> m_objects;
  std::map<BrelString, CMapModelObject*, BrelStringLess> m_models;
  std::map<BrelString, CMapEffectObject*, BrelStringLess> m_effects;
  int32_t m_collisionLevel = 0;
  BrelNode* m_resource = nullptr;
  std::vector<CScriptActor*> m_transparent;
  // Scene objects are not dependent children (nothing below the map deletes
  // them); the map keeps them and deletes them when it goes.
  std::vector<std::unique_ptr<BrelNode>> m_ownedObjects;
};

#pragma once
// What the scene file of a map says, as the scene reader stores it and the
// map node and the cameras read it.
#include <cstdint>
#include <vector>

#include "Engine/scene/BrelVec3.h"
#include "Engine/scene/BrelString.h"

// Resource type of a scene node: 0 "RES_MODEL", 1 "RES_EFFECT", 2 anything else.
enum SceneResType : int32_t { RES_MODEL = 0, RES_EFFECT = 1, RES_OTHER = 2 };

struct SceneLayerRecord {
  BrelString layer;
  bool projection = false;
};

struct SceneNodeRecord {
  BrelString hierarchy;  // template node that gives the position
  BrelString parent;     // group node to attach to; empty: the map node
  int32_t id = 0;
  BrelString name;   // object name and lookup key
  BrelString model;  // prototype: an OBJECT resource (RES_MODEL) or an EFFECT resource (RES_EFFECT)
  bool projection = false;
  bool transparent = false;
  BrelString boxMin;  // three numbers, converted by the objects
  BrelString boxMax;
  int32_t resType = RES_OTHER;
};

struct SceneObjectRecord {
  BrelString name;
  BrelString model;
  bool projection = false;
  BrelString animation;  // played in a loop
};

struct SceneEffectRecord {
  BrelString name;
  BrelString effect;
};

struct SceneCameraRecord {
  bool defined = false;
  float distance = 0.0f;
  float pitch = 0.0f;
  float yaw = 0.0f;
  float tranY = 0.0f;
  BrelVec3 position;
};

struct SceneInfo {
  BrelString mainHierarchy;
  BrelString mainName;
  BrelString mainModel;  // empty: no main model
  std::vector<SceneLayerRecord> layers;
  int32_t collisionLevel = 0;
  std::vector<SceneNodeRecord> nodes;
  std::vector<SceneObjectRecord> objects;
  std::vector<SceneEffectRecord> effects;
};

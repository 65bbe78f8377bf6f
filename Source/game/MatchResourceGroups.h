#pragma once
// The engine resource groups a match loads its models, effects and pictures
// from: created and filled before the map is built, destroyed after the
// match together with the sound manager's three match sound groups.
// "GoalKeeper" outlives the match, so later matches reuse it.
#include "Engine/scene/BrelString.h"

class CMapInfo;

class CMatchResourceGroups {
 public:
  // `resourceRoot` is the localized data root ("./Resource/" and the
  // language folder).
  static void LoadResourceGroups(const CMapInfo& map, const BrelString& resourceRoot);
  static void UnloadResourceGroups();
  static bool LoadResourceGroup(const BrelString& name, bool flag);
};

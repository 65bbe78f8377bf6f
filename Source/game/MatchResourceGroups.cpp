#include "game/MatchResourceGroups.h"

#include "Engine/scene/BrelResourceGroupManager.h"
#include "game/MapInfo.h"
#include "game/SoundManager.h"

namespace {

constexpr const char* kDefaultMapFolder = "./Resource/map/default/";
const char* const kMatchGroups[] = {"Effect", "Player", "Ball", "NPC", "Indicator", "Map", "Interface", "CommonGUI", "Item"};

void Add(const BrelString& path, const char* group) {
  BrelResourceGroupManager::GetSingleton().AddResourceLocation(path, "FileSystem", group, true);
}

}  // namespace

void CMatchResourceGroups::LoadResourceGroups(const CMapInfo& map, const BrelString& resourceRoot) {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  // A match's groups hold its own map's folders once, whatever an earlier
  // match left behind.
  for (const char* name : kMatchGroups) {
    if (groups.IsExistsResourceGroup(name)) groups.DestroyResourceGroup(name);
    groups.CreateResourceGroup(name);
  }

  Add(resourceRoot + "/effect/com", "Effect");
  if (!map.m_effectName.empty()) Add(map.m_effectName, "Effect");
  Add("./Resource/character/player", "Player");
  Add("./Resource/character/ball", "Ball");
  Add("./Resource/character/npc", "NPC");
  Add("./Resource/character/indicator", "Indicator");
  Add("./Resource/interface/common", "Interface");
  Add(resourceRoot + "/interface/common", "Interface");
  Add(resourceRoot + "/gamegui/Common", "CommonGUI");
  Add("./Resource/item", "Item");
  Add(map.m_mapFolder, "Map");
  // The maps' scenes name the shared template, stadium and stands of the
  // default folder; its own folder first, so a map's own file wins.
  if (map.m_mapFolder != kDefaultMapFolder) Add(kDefaultMapFolder, "Map");

  if (!map.m_goalKeeperLocations.empty() && !groups.IsExistsResourceGroup("GoalKeeper")) {
    groups.CreateResourceGroup("GoalKeeper");
    Add("./Resource/goalkeeper/common", "GoalKeeper");
    Add(map.m_goalKeeperFolder, "GoalKeeper");
  }
}

void CMatchResourceGroups::UnloadResourceGroups() {
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  static const char* const kOrder[] = {"Effect", "Player", "Ball", "NPC", "Indicator", "Map", "Interface", "CommonGUI", "Item"};
  for (const char* name : kOrder) {
    if (groups.IsExistsResourceGroup(name)) groups.DestroyResourceGroup(name);
  }
  // The match's sound groups (the materials' and the world's) go with it.
  if (g_pSoundManager) g_pSoundManager->FreeMatchSeGroups();
}

bool CMatchResourceGroups::LoadResourceGroup(const BrelString& name, bool flag) {
  return BrelResourceGroupManager::GetSingleton().LoadResourceGroup(name, flag);
}

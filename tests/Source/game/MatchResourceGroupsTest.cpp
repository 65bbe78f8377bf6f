/*
 * Checks which resource groups a match creates, in what order and with which folders, and which of
 * them survive the unload. The groups live in a process-wide manager, so the fixture resets it
 * around each test. LoadResourceGroups takes its folders from the map and from the language
 * folder, and UnloadResourceGroups removes the groups again except the goalkeepers' one. The last
 * test follows the sound groups, which are freed by the same unload.
 */
#include "game/MatchResourceGroups.h"

#include <gtest/gtest.h>

#include <memory>

#include "Engine/scene/BrelResourceGroupManager.h"
#include "Engine/app/BrelSoundService.h"
#include "game/MapInfo.h"
#include "game/MaterialTable.h"
#include "game/SoundManager.h"

namespace {

// Sets by hand the fields that LoadResourceGroups reads. One default goalkeeper location is enough
// to ask for the GoalKeeper group; its contents do not matter here.
std::unique_ptr<CMapInfo> BareMap(bool keepers, const char* effectFolder) {
  SMapLoadSetup s;
  s.levelKind = 2;
  s.mapFolder = "./Resource/map/bare/";
  auto map = std::make_unique<CMapInfo>(s);
  map->m_effectName = effectFolder;
  map->m_goalKeeperFolder = "./Resource/goalkeeper/bare/";
  if (keepers) map->m_goalKeeperLocations.resize(1);
  return map;
}

class ResourceGroups : public ::testing::Test {
 protected:
  // Needed before and after: the GoalKeeper group outlives an unload and would otherwise carry
  // over into the next test.
  void SetUp() override { BrelResourceGroupManager::GetSingleton().Reset(); }
  void TearDown() override { BrelResourceGroupManager::GetSingleton().Reset(); }
};

}  // namespace

TEST_F(ResourceGroups, OrderAndLocations) {
  auto map = BareMap(true, "./Resource/map/bare/effect");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
  // Compared as an ordered list, so a group created earlier or later fails the test even if the
  // set is the same.
  EXPECT_EQ(g.GetResourceGroups(), (std::vector<BrelString>{"Effect", "Player", "Ball", "NPC", "Indicator", "Map",
                                                             "Interface", "CommonGUI", "Item", "GoalKeeper"}));
  EXPECT_EQ(g.GetLocations("Effect"),
            (std::vector<BrelString>{"./Resource/1033/effect/com", "./Resource/map/bare/effect"}));
  EXPECT_EQ(g.GetLocations("Interface"),
            (std::vector<BrelString>{"./Resource/interface/common", "./Resource/1033/interface/common"}));
  // The map's own folder, then the default one that holds the models the
  // maps' scenes share.
  EXPECT_EQ(g.GetLocations("Map"), (std::vector<BrelString>{"./Resource/map/bare/", "./Resource/map/default/"}));
  EXPECT_EQ(g.GetLocations("GoalKeeper"),
            (std::vector<BrelString>{"./Resource/goalkeeper/common", "./Resource/goalkeeper/bare/"}));
  // A map of the default folder has it once.
  map->m_mapFolder = "./Resource/map/default/";
  // Loaded again with no unload in between: the Map group ends up with the new folder alone, not
  // with the earlier ones added to it.
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  EXPECT_EQ(g.GetLocations("Map"), (std::vector<BrelString>{"./Resource/map/default/"}));
}

TEST_F(ResourceGroups, GoalKeeperGroupOutlivesTheMatch) {
  BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
  auto map = BareMap(true, "");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  EXPECT_EQ(g.GetLocations("Effect"), (std::vector<BrelString>{"./Resource/1033/effect/com"}));
  CMatchResourceGroups::UnloadResourceGroups();
  EXPECT_EQ(g.GetResourceGroups(), (std::vector<BrelString>{"GoalKeeper"}));

  // The next match with goalkeepers does not create it again (its
  // locations stay those of the first).
  auto next = BareMap(true, "");
  // A different folder, so that the check below can tell which of the two matches created the
  // group.
  next->m_goalKeeperFolder = "./Resource/goalkeeper/other/";
  CMatchResourceGroups::LoadResourceGroups(*next, "./Resource/1033");
  EXPECT_EQ(g.GetLocations("GoalKeeper").size(), 2u);
  EXPECT_EQ(g.GetLocations("GoalKeeper")[1], "./Resource/goalkeeper/bare/");
  CMatchResourceGroups::UnloadResourceGroups();
  CMatchResourceGroups::UnloadResourceGroups();  // absent groups are skipped
  // Still there after two unloads, while the Map group is gone and cannot be loaded.
  EXPECT_TRUE(CMatchResourceGroups::LoadResourceGroup("GoalKeeper", true));
  EXPECT_FALSE(CMatchResourceGroups::LoadResourceGroup("Map", true));
}

TEST_F(ResourceGroups, NoKeepersNoGoalKeeperGroup) {
  auto map = BareMap(false, "");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("GoalKeeper"));
}

// The materials' sounds go to the sound manager's material group, and the
// match's sound groups are freed with its resource groups.
TEST_F(ResourceGroups, MaterialSoundsLiveInTheSoundManagerUntilUnload) {
  // Has to exist before the table loads, since the material sounds are registered with it.
  CSoundManager sound(0);
  CMaterialTable table;  // the program's: registers with the sound manager
  ASSERT_TRUE(table.LoadMaterials((std::string(YB_TEST_DATA_DIR) + "/material_fix.xml").c_str()));
  ASSERT_GE(sound.m_nMaterialGroup, 0);
  // A reference into the table, not into the sound manager, so the sound id can still be read
  // after the groups have been freed.
  const MaterialRecord& grass = table.GetMaterial("grass");
  EXPECT_GE(grass.ballSoundId, 0);
  table.PlayMaterialSe("grass", BrelVec3(1, 2, 3), 2);
  EXPECT_TRUE(BREL_IsSePlaying(sound.m_nMaterialGroup, grass.ballSoundId, -1));
  // Both world groups are created so that the -1 checked after the unload means freed and not
  // merely never made.
  sound.CreateWorldSeGroup3D();
  sound.CreateWorldSeGroup();
  // Copied because the unload sets the member to -1, and the last check still needs the old group
  // number.
  const int materialGroup = sound.m_nMaterialGroup;

  auto map = BareMap(false, "");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  CMatchResourceGroups::UnloadResourceGroups();
  EXPECT_EQ(sound.m_nMaterialGroup, -1);
  EXPECT_EQ(sound.m_nWorld3DGroup, -1);
  EXPECT_EQ(sound.m_nWorldGroup, -1);
  EXPECT_FALSE(BREL_IsSePlaying(materialGroup, grass.ballSoundId, -1));  // the group is gone
}

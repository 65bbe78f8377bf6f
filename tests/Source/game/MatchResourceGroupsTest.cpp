#include "game/MatchResourceGroups.h"

#include <gtest/gtest.h>

#include <memory>

#include "Engine/scene/BrelResourceGroupManager.h"
#include "game/MapInfo.h"

namespace {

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
  void SetUp() override { BrelResourceGroupManager::GetSingleton().Reset(); }
  void TearDown() override { BrelResourceGroupManager::GetSingleton().Reset(); }
};

}  // namespace

TEST_F(ResourceGroups, OrderAndLocations) {
  auto map = BareMap(true, "./Resource/map/bare/effect");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
  EXPECT_EQ(g.GetResourceGroups(), (std::vector<BrelString>{"Effect", "Player", "Ball", "NPC", "Indicator", "Map",
                                                             "Interface", "CommonGUI", "Item", "GoalKeeper"}));
  EXPECT_EQ(g.GetLocations("Effect"),
            (std::vector<BrelString>{"./Resource/1033/effect/com", "./Resource/map/bare/effect"}));
  EXPECT_EQ(g.GetLocations("Interface"),
            (std::vector<BrelString>{"./Resource/interface/common", "./Resource/1033/interface/common"}));
  EXPECT_EQ(g.GetLocations("Map"), (std::vector<BrelString>{"./Resource/map/bare/"}));
  EXPECT_EQ(g.GetLocations("GoalKeeper"),
            (std::vector<BrelString>{"./Resource/goalkeeper/common", "./Resource/goalkeeper/bare/"}));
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
  next->m_goalKeeperFolder = "./Resource/goalkeeper/other/";
  CMatchResourceGroups::LoadResourceGroups(*next, "./Resource/1033");
  EXPECT_EQ(g.GetLocations("GoalKeeper").size(), 2u);
  EXPECT_EQ(g.GetLocations("GoalKeeper")[1], "./Resource/goalkeeper/bare/");
  CMatchResourceGroups::UnloadResourceGroups();
  CMatchResourceGroups::UnloadResourceGroups();  // absent groups are skipped
  EXPECT_TRUE(CMatchResourceGroups::LoadResourceGroup("GoalKeeper", true));
  EXPECT_FALSE(CMatchResourceGroups::LoadResourceGroup("Map", true));
}

TEST_F(ResourceGroups, NoKeepersNoGoalKeeperGroup) {
  auto map = BareMap(false, "");
  CMatchResourceGroups::LoadResourceGroups(*map, "./Resource/1033");
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("GoalKeeper"));
}

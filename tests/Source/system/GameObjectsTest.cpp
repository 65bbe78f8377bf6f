// The object-building routines on their own: what each builds, and that
// shut-down copes with whatever exists.
#include "system/GameObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelApp.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/GameSetting.h"
#include "system/GameSystem.h"
#include "system/NetMatchSession.h"
#include "game/SoundManager.h"
#include "TempInstall.h"

namespace {

// Every test runs inside its own temporary install, and the journal collects one text for each
// report the object routines make, in order. Removals are written with a leading minus, as in
// "-CSoundManager".
struct GameObjectsTest : ::testing::Test {
  TempInstall install;
  std::vector<std::string> journal;
  void SetUp() override {
    install.Enter();
    SetObjectJournal([this](const std::string& e) { journal.push_back(e); });
  }
  // The hook captures this fixture, so it has to go before the fixture does; a later report would
  // otherwise write into a destroyed vector.
  void TearDown() override { SetObjectJournal(nullptr); }
};

TEST_F(GameObjectsTest, SystemObjectsForceTheLogicalScreen) {
  BREL_CApp app;
  // The file must be in place before the objects are created. It asks for 1024 x 768, so a setting
  // that kept the loaded values would fail the 800 x 600 checks.
  install.Write("Resource/xml/setting.xml",
                "<Setting><Item name=\"screenWidth\" value=\"1024\"/><Item name=\"screenHeight\" value=\"768\"/></Setting>");
  CreateSystemObjects();
  ASSERT_NE(g_pGameSetting, nullptr);
  EXPECT_EQ(SETTINGS.screenWidth, 800);
  EXPECT_EQ(SETTINGS.screenHeight, 600);
  EXPECT_NE(g_pGameSystem, nullptr);
  EXPECT_NE(g_pNetMatchSession, nullptr);
  EXPECT_EQ(journal.size(), 9u);
  BrelResourceGroupManager& groups = BrelResourceGroupManager::GetSingleton();
  EXPECT_TRUE(groups.IsResourceGroupLoaded("System"));
  EXPECT_TRUE(groups.IsExistsResourceGroup("Icon"));
  DestroyGameObjects();
  // "Icon" is gone, "System" stays but is unloaded.
  EXPECT_FALSE(groups.IsExistsResourceGroup("Icon"));
  EXPECT_TRUE(groups.IsExistsResourceGroup("System"));
  EXPECT_FALSE(groups.IsResourceGroupLoaded("System"));
  EXPECT_EQ(g_pGameSystem, nullptr);
  EXPECT_EQ(g_pGameSetting, nullptr);
  // The journal is not cleared in between: nine entries from building plus nine from shutting down
  // make 18.
  EXPECT_EQ(journal.size(), 18u);
  app.Term();
}

TEST_F(GameObjectsTest, SoundStartsOnlyWithItsManager) {
  InitSound();  // no manager: nothing
  // No delete follows, because DestroyGameObjects takes the manager down and clears its global
  // pointer. Built directly, it leaves no creation entry, so the removal is the journal's only
  // line.
  CSoundManager* sound = new CSoundManager(0);
  InitSound();
  EXPECT_TRUE(sound->IsInitialised());
  DestroyGameObjects();
  EXPECT_EQ(g_pSoundManager, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"-CSoundManager"}));
}

TEST_F(GameObjectsTest, ShutDownWithNothingBuilt) {
  DestroyGameObjects();
  EXPECT_TRUE(journal.empty());
}

}  // namespace

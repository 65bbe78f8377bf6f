// Where a match takes its action-item settings and item records from: the
// data manager's tables loaded at start-up, or, in headless tools without a
// manager, the same table files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actor/ItemSystem.h"
#include "data/GameDataManager.h"
#include "game/MatchItemSetup.h"

namespace {

// The data manager over the embedded data, in a scratch folder (it writes
// its option file there when it goes); the global settings stay untouched,
// so the other match tests of this program see none.
class MatchItemsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = g_pGameDataManager;
    char tmpl[] = "/tmp/yb_match_items_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, dir + "/Resource");
    manager = std::make_unique<CGameDataManager>(dir);
  }
  void TearDown() override {
    manager.reset();
    g_pGameDataManager = previous;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  CGameDataManager* previous = nullptr;
  std::string dir;
  std::unique_ptr<CGameDataManager> manager;
};

TEST_F(MatchItemsLoad, TheMatchReadsTheDataManagersTables) {
  CGameDataManager& data = *manager;
  g_pGameDataManager = &data;
  ASSERT_TRUE(data.m_mapActionItemSettings.count(6000));
  SItemRecord* record = data.GetItem(6000);
  ASSERT_NE(record, nullptr);
  // Tables that differ from the files: only reading the manager's sees it.
  data.m_mapActionItemSettings[6000].Effects[0].Time = 1234;
  record->Fury = 77.5f;

  SMatchItemSetup setup = SampleMatchItems({1, 2});
  setup.dataRoot = "/nonexistent";  // no file is read
  CMatchItems items;
  items.Load(setup, 60);
  EXPECT_EQ(items.Duration(6000), 1234);
  ASSERT_NE(items.Record(6000), nullptr);
  EXPECT_EQ(items.Record(6000)->fury, 77.5f);
  EXPECT_EQ(items.Settings().size(), data.m_mapActionItemSettings.size());
}

TEST_F(MatchItemsLoad, WithoutADataManagerTheTableFilesAreRead) {
  g_pGameDataManager = nullptr;
  SMatchItemSetup setup = SampleMatchItems({1});
  setup.dataRoot = YB_SOURCE_DIR;
  CMatchItems items;
  items.Load(setup, 60);
  ASSERT_NE(items.Setting(6000), nullptr);
  EXPECT_NE(items.Record(6000), nullptr);
  EXPECT_NE(items.Record(5000), nullptr);  // an ultimate's record, from the localized item table
}

}  // namespace

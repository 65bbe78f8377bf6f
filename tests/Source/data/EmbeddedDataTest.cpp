#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DataTestSupport.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"

using datatest::LogCapture;
using datatest::ScratchDir;

namespace {

// The embedded default data set loads whole, without a logged fault, and
// its tables agree with each other.
class EmbeddedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(YB_RESOURCE_DIR, m_dir.File("Resource"));
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    new CGameSetting();  // reads ./Resource/xml/setting.xml
    LogCapture log;
    m_mgr = new CGameDataManager(m_dir.Path());
    m_log = log.Lines();
  }
  void TearDown() override {
    delete m_mgr;
    g_pGameDataManager = nullptr;
    delete g_pGameSetting;
    g_pGameSetting = nullptr;
    std::filesystem::current_path(m_old);
  }
  ScratchDir m_dir;
  std::filesystem::path m_old;
  CGameDataManager* m_mgr = nullptr;
  std::vector<std::string> m_log;
};

TEST_F(EmbeddedDataTest, EveryTableLoadsAndAgrees) {
  const CGameDataManager& m = *m_mgr;
  for (const auto& line : m_log) ADD_FAILURE() << "logged while loading: " << line;
  EXPECT_EQ(SETTINGS.fps, 30u);

  // Items and prices.
  EXPECT_GE(m.m_apItems.Count(), 25u);
  ASSERT_NE(m.GetItem(1201), nullptr);
  EXPECT_EQ(m.GetItem(1201)->Name, "Red Jersey");
  EXPECT_EQ(m.GetItem(1201)->Equip, 4);
  EXPECT_EQ(m.GetItem(1201)->Type, 2);  // kept and worn in the upper-body part
  EXPECT_EQ(m.GetItem(1801)->Type, 1);
  // The ids the match uses belong to the match's kinds: specials cost fury
  // (type 14), ultimates are type 13, match items type 15; no face, emblem
  // or other record takes one of them.
  struct Series {
    int32_t first, last, type;
  };
  for (const Series& k : {Series{1000, 1001, 14}, Series{1003, 1006, 14}, Series{2000, 2006, 14},
                          Series{3000, 3006, 14}, Series{5000, 5003, 13}, Series{6000, 6018, 15},
                          Series{7000, 7001, 15}, Series{8001, 8018, 15}})
    for (int32_t id = k.first; id <= k.last; ++id) {
      const SItemRecord* r = m.GetItem(id);
      ASSERT_NE(r, nullptr) << id;
      EXPECT_EQ(r->Type, k.type) << id;
      if (k.type == 14) { EXPECT_LT(r->Fury, 0.0f) << id; }
    }
  EXPECT_EQ(m.GetItem(1901)->Type, 2);  // a set kept in the upper-body bag, marked by its SubType
  EXPECT_EQ(m.GetItem(1901)->SubType, 100);
  ASSERT_EQ(m.GetItem(1201)->Prices[0].size(), 2u);
  EXPECT_EQ(m.GetItem(1201)->Prices[0][0].PRICE, "90000/7;210000/30");
  EXPECT_EQ(m.GetItem(1201)->Prices[2].size(), 1u);  // VIP 1
  EXPECT_EQ(m.GetItem(1401)->Prices[1].size(), 1u);  // fixing
  EXPECT_TRUE(m.GetItem(2102)->Prices[0].empty());   // not on sale
  EXPECT_NE(m.GetItem(8504), nullptr);
  // The accessories are on sale in the shop for star points.
  for (int32_t id : {1501, 1511, 1521, 1531}) {
    ASSERT_NE(m.GetItem(id), nullptr) << id;
    ASSERT_FALSE(m.GetItem(id)->Prices[0].empty()) << id;
    EXPECT_EQ(m.GetItem(id)->Prices[0][0].PAYMENT, 0) << id;
  }
  m.m_apItems.ForEach([&](const SItemRecord& r) {
    if (r.ActionItem) {
      EXPECT_EQ(m.m_mapActionItemSettings.count(r.ActionItem), 1u) << r.Index;
    }
    if (r.Bonus) {
      EXPECT_EQ(m.m_mapBonusSetGroups.count(r.Bonus), 1u) << r.Index;
    }
  });

  // Action items and drops: times in frames of the embedded 30 fps.
  const SActionItemSetting& sprint = m.m_mapActionItemSettings.at(1);
  EXPECT_EQ(sprint.Effects[0].Time, 150);
  EXPECT_EQ(sprint.Effects[0].Attributes.Count(), 2);
  EXPECT_FALSE(sprint.Effects[1].IsPresent());
  EXPECT_EQ(m.m_mapActionItemSettings.at(4).Effects[0].Catch, 90);
  for (const auto& [type, drops] : m.m_mapItemDropRatioTypes)
    for (const auto& [id, r] : drops) EXPECT_NE(m.GetItem(id), nullptr) << "drop type " << type;
  EXPECT_EQ(m.m_mapItemAutoDropTypes.at(1).size(), 10u);

  // Maps.
  ASSERT_EQ(m.m_mapMaps.size(), 10u);
  EXPECT_EQ(m.m_mapMaps.at(3).Name, "Shaolin Monastery");
  EXPECT_EQ(m.m_mapMaps.at(9).Name, "Grand Coliseum");
  EXPECT_EQ(m.m_mapMaps.at(10).Name, "Training Ground");
  EXPECT_EQ(m.m_mapMaps.at(1).Location, "./Resource/map/default/");
  // Every map's folder holds its description and its common crowd.
  for (const auto& [id, map] : m.m_mapMaps) {
    const std::string folder = std::string(YB_SOURCE_DIR) + "/" + std::string(map.Location);
    EXPECT_TRUE(std::filesystem::exists(folder + "xml/map_2.xml")) << id;
    EXPECT_TRUE(std::filesystem::exists(folder + "xml/CommonSpectators.xml")) << id;
  }
  for (const auto& list : m.m_aMapLists) {
    EXPECT_FALSE(list.empty());
    for (int32_t id : list) EXPECT_EQ(m.m_mapMaps.count(id), 1u) << id;
  }
  EXPECT_EQ(m.m_aMapLists[2].front(), 5);
  EXPECT_TRUE(std::filesystem::exists(std::string(YB_SOURCE_DIR) + "/" + std::string(m.m_mapMaps.at(1).Settings)));

  // Characters and rewards.
  EXPECT_EQ(m.m_Levelup.attributes[SLevelupTable::PASSPOWER][0].first, 105u);
  EXPECT_EQ(m.m_Levelup.attributes[SLevelupTable::AZONEEFF][49].second, 5u);
  EXPECT_EQ(m.m_Levelup.heart[49], 59);
  EXPECT_EQ(m.m_mapChars.size(), 12u);  // a profile for each default figure
  EXPECT_EQ(m.m_mapChars.at(1).Name, "Mia");
  EXPECT_EQ(m.m_mapSuperStars.at(2).name, "The Maestro");
  EXPECT_EQ(m.m_mapBonus.at(4).Type, 5);
  EXPECT_EQ(m.m_mapBonusStarPoints.size(), 4u);
  EXPECT_EQ(m.m_mapBonusStarPoints.at(1).Get(SBonusStarPoint::BestAttacker, 0), 100);
  EXPECT_EQ(m.m_mapBonusSetGroups.at(6), u"Home kit bonus:\nKick power +2\nPass power +2\nRunning speed +2");
  EXPECT_EQ(m.m_mapAchieveTips.size(), 8u);

  // Computer players, quests and their tables.
  ASSERT_EQ(m.m_mapAIList.size(), 4u);
  for (const auto& [id, ai] : m.m_mapAIList) {
    EXPECT_NE(m.FindQuestAIAttribute(std::to_string(ai.Attribute_Index)), nullptr) << id;
    EXPECT_NE(m.FindQuestAIAvatar(std::to_string(ai.Avatar_Index)), nullptr) << id;
    EXPECT_NE(m.FindQuestAIItem(std::to_string(ai.Item_Index)), nullptr) << id;
    EXPECT_NE(m.FindQuestAIEmblem(std::to_string(ai.Emblem_Index)), nullptr) << id;
  }
  for (int q = 1; q <= 3; ++q) {
    const CQuestData* quest = m.FindQuest(q);
    ASSERT_NE(quest, nullptr) << q;
    EXPECT_EQ(m.m_mapQuestPlayerFunction.count(quest->m_strFunction), 1u) << q;
    EXPECT_NE(m.GetQuestObjectives(q), nullptr) << q;
    for (const CQuestAIInfo& ai : quest->m_vecAI) {
      EXPECT_NE(m.FindQuestAIAttribute(ai.m_strAttributeIndex), nullptr) << q;
      EXPECT_NE(m.FindQuestAIAvatar(ai.m_strAvatar), nullptr) << q;
      EXPECT_NE(m.FindQuestAIItem(ai.m_strItem), nullptr) << q;
      EXPECT_NE(m.FindQuestAIEmblem(ai.m_strEmblem), nullptr) << q;
    }
    for (const CQuestPlayerInfo& p : quest->m_vecPlayers) {
      EXPECT_NE(m.FindQuestPlayerAttribute(p.m_strAttributeIndex), nullptr) << q;
      EXPECT_NE(m.FindQuestPlayerAvatar(p.m_strAvatarBoy), nullptr) << q;
      EXPECT_NE(m.FindQuestPlayerAvatar(p.m_strAvatarGirl), nullptr) << q;
      EXPECT_NE(m.FindQuestPlayerSkill(p.m_strSkill), nullptr) << q;
      EXPECT_NE(m.FindQuestPlayerItem(p.m_strItem), nullptr) << q;
    }
  }
  EXPECT_EQ(m.FindQuestPlayerAvatar("2")->value[1], 1802);
  EXPECT_EQ(m.FindQuestPlayerSkill("1")->special[0], 7004);
  m_mgr->m_eGameModeKind = GAMEMODE_QUEST;
  EXPECT_FALSE(m.IsQuestActionAllowed(3, 6, false));  // quest 3 forbids items
  EXPECT_TRUE(m.IsQuestActionAllowed(3, 1, false));
  EXPECT_TRUE(m.IsQuestActionAllowed(1, 9, false));  // function "1" allows everything
  int32_t progress[SQuestObjectives::kCount] = {};
  progress[0] = 1;  // ahead: the lead flag alone does not win it
  progress[19] = 1;
  EXPECT_FALSE(m.CheckQuestObjectives(3, progress, nullptr));
  progress[19] = 2;  // two goals more than the opponent
  EXPECT_TRUE(m.CheckQuestObjectives(3, progress, nullptr));
  m_mgr->m_eGameModeKind = GAMEMODE_NONE;

  // Lists, clubs, goalkeeper levels and item sets.
  EXPECT_EQ(m.m_Expressions.Count(), 4);
  EXPECT_EQ(m.m_Expressions[3].Frames[0].Frame, 0);
  EXPECT_EQ(m.m_vecChatCmds.size(), 9u);
  EXPECT_EQ(m.m_vecChatCmds[2].cmd_id, 3);
  EXPECT_EQ(m.m_vecChatCmds[2].texts, std::vector<BrelString>({"/w", "/whisper"}));
  // The club emblem's front symbols (list 6) and back shapes (list 7) are
  // emblems of the item table with icons named by their numbers, as the
  // screens that show them by number ("set:%05d") need.
  for (int list : {6, 7}) {
    ASSERT_EQ(m.m_mapClubCreateData.count(list), 1u) << list;
    EXPECT_EQ(m.m_mapClubCreateData.at(list).size(), 6u) << list;
    for (int32_t id : m.m_mapClubCreateData.at(list)) {
      const SItemRecord* item = m.GetItem(id);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_EQ(item->Type, 12) << id;
      char number[8];
      std::snprintf(number, sizeof number, "%05d", id);
      EXPECT_EQ(std::string(item->Icon.c_str()), number) << id;
    }
  }
  EXPECT_FALSE(m.m_mapAntiAI.m_mapAntiAI.empty());
  EXPECT_FALSE(m.m_Guild.m_mapGuildDuty.empty());
  EXPECT_EQ(m.m_ItemSets.m_mapItemSet.count(1901), 1u);
  int32_t ids[12] = {0, 0, 1901};
  int32_t out[12] = {};
  m.ResolveEquipSlots(ids, out);
  EXPECT_EQ(out[2], 1201);
  EXPECT_EQ(out[3], 1301);
  EXPECT_EQ(out[4], 1401);
  for (const auto& [set, members] : m.m_ItemSets.m_mapItemSet)
    for (const auto& [member, bonus] : members) EXPECT_NE(m.GetItem(member), nullptr) << set;
}

}  // namespace

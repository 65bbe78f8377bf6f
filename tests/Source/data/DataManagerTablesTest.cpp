/*
 * Builds CGameDataManager over folders of table files and checks which rows it keeps, replaces,
 * cuts or refuses, and which refusals leave a log line. The fixture's tests share one manager,
 * constructed once from the "base" folder, together with the log lines of that construction, so a
 * refused row can be tied to its message. Since the manager is shared, a test that changes its
 * mode or the data services has to put them back. The last two tests construct managers of their
 * own, one over an empty folder and one without a base folder, and look at what destruction leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataTestSupport.h"
#include "Engine/scene/BrelResourceGroupManager.h"
#include "data/DataServices.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"

using datatest::LogCapture;
using datatest::ScratchDir;

namespace {

// One manager built over the fixture folder (copied, since the manager
// writes its option file there at exit).
class DataManagerTablesTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The folder has to be filled and the capture
  // installed before the manager is constructed, because the constructor reads the tables and logs
  // its complaints then.
  static void SetUpTestSuite() {
    s_dir = new ScratchDir();
    s_dir->CopyFrom(datatest::Fixture("base"));
    s_log = new LogCapture();
    s_mgr = new CGameDataManager(s_dir->Path());
    // Lines() returns a reference into the capture, so the lines are copied out before the capture
    // is deleted.
    s_lines = s_log->Lines();
    delete s_log;
    s_log = nullptr;
  }
  // The manager goes first: its destructor still writes the option file into the folder that s_dir
  // removes. The global pointer is cleared so that no later test reaches the deleted manager.
  static void TearDownTestSuite() {
    delete s_mgr;
    g_pGameDataManager = nullptr;
    delete s_dir;
  }
  // Counts the construction log lines that contain every given part, in any order. Adding the bool
  // adds 1 for a match, so a line counts once however often a part occurs in it. The parts are
  // plain substrings: "Index -1" would also match a line with "Index -12".
  static int Logged(std::initializer_list<const char*> parts) {
    int n = 0;
    for (const auto& l : s_lines) {
      bool all = true;
      for (const char* p : parts) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
  CGameDataManager& M() { return *s_mgr; }

  // Static because gtest creates a new fixture object for each test, while the manager and its log
  // have to outlive them all.
  static ScratchDir* s_dir;
  static LogCapture* s_log;
  static CGameDataManager* s_mgr;
  static std::vector<std::string> s_lines;
};
ScratchDir* DataManagerTablesTest::s_dir = nullptr;
LogCapture* DataManagerTablesTest::s_log = nullptr;
CGameDataManager* DataManagerTablesTest::s_mgr = nullptr;
std::vector<std::string> DataManagerTablesTest::s_lines;

// An m_iCurCharacter of -1 means that none is chosen, and GetCurCharacter then gives null instead
// of indexing m_aCharacters with it. The expected GAMEMODE_NONE also relies on QuestActionCheck
// restoring the mode, whatever order the tests run in.
TEST_F(DataManagerTablesTest, AccountBlockBeforeTheAccountData) {
  EXPECT_EQ(g_pGameDataManager, &M());
  EXPECT_EQ(M().m_Account.m_iCurCharacter, -1);
  EXPECT_EQ(M().GetCurCharacter(), nullptr);
  for (const SCharacterRecord& c : M().m_Account.m_aCharacters) {
    EXPECT_EQ(c.m_iState, -2);
    EXPECT_EQ(c.m_bFlag, 0);
    EXPECT_TRUE(c.m_mapInventory.empty());
  }
  EXPECT_EQ(M().m_eGameModeKind, GAMEMODE_NONE);
  EXPECT_EQ(M().m_bReplay, 0);
  EXPECT_EQ(M().m_bCoopHintPending, 0);
}

TEST_F(DataManagerTablesTest, ItemRecords) {
  const SItemRecord* five = M().GetItem(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->Name, "Second");  // a later Index takes the slot
  EXPECT_EQ(five->Description, "replaces the first");
  EXPECT_EQ(five->SubType, 2);
  EXPECT_EQ(five->Quality, 4);
  EXPECT_EQ(five->Model, "7_top");
  // 65540 is 65536 + 4, so the low 16 bits leave 4.
  EXPECT_EQ(five->Equip, 4);  // 65540 kept in 16 bits
  EXPECT_EQ(five->Stack, 20);
  EXPECT_FLOAT_EQ(five->Fury, -2.5f);
  EXPECT_EQ(five->BuyLevel, 12);
  EXPECT_TRUE(five->Newbie);
  EXPECT_FALSE(five->CanThrow);
  EXPECT_EQ(five->ParserValues[0], 10);
  EXPECT_EQ(five->ParserValues[1], 100);
  EXPECT_EQ(five->ParserValues[2], 100);
  ASSERT_NE(M().GetItem(7), nullptr);
  EXPECT_TRUE(M().GetItem(7)->Local);  // 2 reads as true
  // Accepted indexes run from 0 to 99999. 100000 and -1 lie just outside and leave one log line
  // each; 6 is within the range but has no record, so its lookup gives null too.
  EXPECT_NE(M().GetItem(99999), nullptr);
  EXPECT_NE(M().GetItem(0), nullptr);  // no Index reads as 0
  EXPECT_EQ(M().GetItem(100000), nullptr);
  EXPECT_EQ(M().GetItem(-1), nullptr);
  EXPECT_EQ(M().GetItem(6), nullptr);
  EXPECT_EQ(Logged({"ItemInfo.xml", "Index 100000"}), 1);
  EXPECT_EQ(Logged({"ItemInfo.xml", "Index -1"}), 1);
}

// An offer goes to list 2 * VIP + ACTION: VIP 1 with ACTION 1 gives 3, and VIP 14 with ACTION 1
// gives 29. VIP is cut to a byte first, so 257 becomes 1 and lands in list 2. A result outside 0
// to 29 is logged and not stored.
TEST_F(DataManagerTablesTest, ItemPrices) {
  const SItemRecord* five = M().GetItem(5);
  ASSERT_NE(five, nullptr);
  ASSERT_EQ(five->Prices[3].size(), 1u);  // VIP 1, ACTION 1
  EXPECT_EQ(five->Prices[3][0].PRICE, "1500");
  EXPECT_EQ(five->Prices[3][0].PAYMENT, 2);
  ASSERT_EQ(five->Prices[0].size(), 1u);  // the "-1" offer is dropped
  EXPECT_EQ(five->Prices[0][0].PRICE, "200/7;500/30");
  ASSERT_EQ(five->Prices[2].size(), 1u);  // VIP 257 keeps its low byte, 1
  EXPECT_EQ(five->Prices[2][0].VIP, 1);
  ASSERT_EQ(five->Prices[29].size(), 1u);  // VIP 14, ACTION 1: the last list
  // The lists 0, 2, 3 and 29 hold one offer each. The total of 4 proves that no refused or dropped
  // offer ended up in some other list.
  size_t total = 0;
  for (const auto& l : five->Prices) total += l.size();
  EXPECT_EQ(total, 4u);
  EXPECT_EQ(Logged({"ItemPriceInfo.xml", "item 5", "list 30"}), 1);
  EXPECT_EQ(Logged({"ItemPriceInfo.xml", "item 5", "list -1"}), 1);
  EXPECT_EQ(Logged({"ItemPriceInfo.xml", "item 42"}), 1);
  ASSERT_EQ(M().GetItem(7)->Prices[0].size(), 1u);  // items priced in any order
}

TEST_F(DataManagerTablesTest, Maps) {
  ASSERT_EQ(M().m_mapMaps.count(3), 1u);
  const SMapEntry& m3 = M().m_mapMaps.at(3);
  EXPECT_EQ(m3.Name, "Shaolin Monastery");  // from the string table, never the file
  EXPECT_EQ(m3.Location, "loc3");
  EXPECT_EQ(m3.Settings, "set3");
  EXPECT_EQ(m3.Igad, "ig");
  EXPECT_EQ(M().m_mapMaps.at(2).Location, "second");
  // A map without a name in the string table is still kept, with an empty name, whereas a negative
  // Id is refused and logged.
  EXPECT_EQ(M().m_mapMaps.at(12).Name, "");
  EXPECT_EQ(M().m_mapMaps.count(-4), 0u);
  EXPECT_EQ(Logged({"maps.xml", "Id -4"}), 1);
  // The lists are indexed by their type. A type that cannot be used ends the reading instead of
  // being skipped, so lists that come after it in the file are lost as well.
  EXPECT_EQ(M().m_aMapLists[2], std::vector<int32_t>({5}));
  EXPECT_EQ(M().m_aMapLists[0], std::vector<int32_t>({3}));  // the second type 0 replaces the first
  EXPECT_TRUE(M().m_aMapLists[1].empty());                    // reading stopped at type 7
  EXPECT_TRUE(M().m_aMapLists[3].empty());
}

// A repeated key takes the later entry here, while the action items and drop types further down
// keep the first one. The rule differs from table to table, so a change to one loader must not be
// carried over to the others.
TEST_F(DataManagerTablesTest, RewardTables) {
  EXPECT_EQ(M().m_mapBonus.at(1).Description, "later");
  EXPECT_EQ(M().m_mapBonus.at(1).Plus, 7);
  EXPECT_EQ(M().m_mapBonus.size(), 2u);
  const SBonusStarPoint& sp1 = M().m_mapBonusStarPoints.at(1);
  EXPECT_EQ(sp1.Get(SBonusStarPoint::BestAttacker, 0), 6);  // the second mode 1 replaces the first
  EXPECT_EQ(sp1.Get(SBonusStarPoint::BestHelper, 3), 4);
  EXPECT_EQ(sp1.Get(SBonusStarPoint::BestPlayer, 11), 0);
  EXPECT_EQ(M().m_mapBonusStarPoints.at(2).Get(SBonusStarPoint::BestDefender, 4), 3);
  EXPECT_EQ(M().m_mapBonusSetGroups.at(1), u"replaced\nagain");
  EXPECT_EQ(M().m_mapBonusSetGroups.at(3), u"plain");
  EXPECT_EQ(M().m_mapAchieveTips.at(4).type, 2);
  EXPECT_EQ(M().m_mapAchieveTips.at(4).Value, 300);
  EXPECT_EQ(M().m_mapAchieveTips.at(4).reserved, 0);
}

TEST_F(DataManagerTablesTest, CharacterTables) {
  const SLevelupTable& t = M().m_Levelup;
  EXPECT_EQ(t.attributes[SLevelupTable::PASSPOWER][0].first, 120u);
  EXPECT_EQ(t.attributes[SLevelupTable::PASSPOWER][0].second, 3u);
  EXPECT_EQ(t.attributes[SLevelupTable::PASSPOWER][0].kind, 1);
  EXPECT_EQ(t.attributes[SLevelupTable::AZONEEFF][0].second, 8u);
  EXPECT_EQ(t.heart[0], 11);
  EXPECT_EQ(t.foot[0], 14);
  // A malformed pair costs only itself: it stays 0 and is logged under the same number as its
  // array index, and the entry at index 2 is read as usual.
  EXPECT_EQ(t.attributes[SLevelupTable::KICKPOWER][1].first, 0u);  // "200" has no ';'
  EXPECT_EQ(Logged({"Levelup_C.xml", "Level 1", "KICKPOWER"}), 1);
  EXPECT_EQ(t.attributes[SLevelupTable::KICKPOWER][2].first, 300u);
  // Levels that the file does not give keep their defaults, where kind is 1 and not 0.
  for (int n = 3; n < 50; ++n) {
    EXPECT_EQ(t.attributes[SLevelupTable::KEEPING][n].first, 0u);
    EXPECT_EQ(t.attributes[SLevelupTable::KEEPING][n].kind, 1);
  }
  EXPECT_EQ(M().m_mapChars.at(1).Name, "New");
  EXPECT_EQ(M().m_mapChars.at(1).Discribe, "x");
  ASSERT_EQ(M().m_mapSuperStars.size(), 3u);
  EXPECT_EQ(M().m_mapSuperStars.at(3).name, "Bob");  // by position, not name
  EXPECT_EQ(M().m_mapSuperStars.at(1).foot, 4);
}

TEST_F(DataManagerTablesTest, ActionItemsAndDrops) {
  const SActionItemSetting& a = M().m_mapActionItemSettings.at(1);
  EXPECT_TRUE(a.GoalReset);  // the first entry of an index stays
  EXPECT_FALSE(a.HalftimeReset);
  EXPECT_TRUE(a.SecondReset);
  // Times are held in frames, so 5 seconds become 300 at the fallback rate of 60. The rate read
  // here has to be the one the loader used. A time of -1 is expected unscaled.
  const uint32_t fps = g_pGameSetting ? SETTINGS.fps : 60u;
  EXPECT_EQ(a.Effects[0].Time, int32_t(5 * fps));
  EXPECT_EQ(a.Effects[1].Time, -1);
  EXPECT_EQ(a.Effects[2].Time, 0);
  EXPECT_FLOAT_EQ(a.Effects[0].Fury, 1.5f);
  ASSERT_EQ(a.Effects[1].Attributes.Count(), 2);
  EXPECT_EQ(a.Effects[1].Attributes[0].AttributeId, 3);
  EXPECT_FLOAT_EQ(a.Effects[1].Attributes[0].Value, 1.5f);
  EXPECT_EQ(a.Effects[1].Attributes[1].AttributeId, 7);
  EXPECT_FLOAT_EQ(a.Effects[1].Attributes[1].Value, -2.0f);
  EXPECT_EQ(a.Effects[2].Attributes.Count(), 5);  // seven parts, five kept
  EXPECT_EQ(a.Effects[2].Catch, 0);               // type 100 carries no keeper values
  EXPECT_EQ(a.Effects[2].Miss, 0);
  const SActionItemSetting& b = M().m_mapActionItemSettings.at(2);
  EXPECT_EQ(b.Effects[0].Catch, 80);
  EXPECT_EQ(b.Effects[0].Punch, 15);
  EXPECT_EQ(b.Effects[0].Miss, 5);
  // Only the part that cannot be split is dropped and logged; the entry and its other attribute,
  // 8, survive.
  ASSERT_EQ(b.Effects[0].Attributes.Count(), 1);  // "9" has no separator
  EXPECT_EQ(b.Effects[0].Attributes[0].AttributeId, 8);
  EXPECT_EQ(Logged({"ActionItemSettingInfo.xml", "Item 2", "\"9\""}), 1);
  // Presence cannot be told from Time: the third effect of item 1 has a Time of 0 and still counts
  // as present.
  EXPECT_FALSE(b.Effects[1].IsPresent());
  EXPECT_FALSE(b.Effects[2].IsPresent());  // not named by the entry
  EXPECT_TRUE(a.Effects[2].IsPresent());

  const auto& drops = M().m_mapItemDropRatioTypes;
  ASSERT_EQ(drops.at(1).size(), 2u);  // the repeated type keeps its first map
  EXPECT_EQ(drops.at(1).at(10).Ratio, 3);
  EXPECT_TRUE(drops.at(2).empty());
  // An entry may stand in the list several times. 2 takes three of the five places, so an even
  // pick over the list would draw it 3 times in 5.
  EXPECT_EQ(M().m_mapItemAutoDropTypes.at(1), std::vector<int32_t>({2, 2, 2, 0, 4}));
  EXPECT_EQ(Logged({"ItemAutoDropRatioTypes.xml", "weight 999999999"}), 1);
}

TEST_F(DataManagerTablesTest, QuestTables) {
  const SAIListInfo& bot = M().m_mapAIList.at(1);
  EXPECT_EQ(bot.Name, "Bot again");
  EXPECT_EQ(bot.Attribute_Index, 12);
  EXPECT_EQ(bot.Avatar_Index, 0);  // read, absent: 0
  const SAIListInfo& partial = M().m_mapAIList.at(2);
  EXPECT_EQ(partial.Position, 0);
  // The list of computer players holds numbers, but the quest tables are keyed by text, so 12 has
  // to become "12" for the lookup.
  const SQuestAttribute* attr = M().FindQuestAIAttribute(std::to_string(bot.Attribute_Index));
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->Type, 7);  // the later entry replaces the earlier
  EXPECT_FLOAT_EQ(attr->value[1], 0.5f);
  EXPECT_FLOAT_EQ(attr->value[0], 0.0f);
  const SQuestAvatar* av = M().FindQuestAIAvatar("1");
  ASSERT_NE(av, nullptr);
  EXPECT_EQ(av->Sex, 1);
  // Type is the slot number and the slots run from 0 to 12. Slots 0 and 5 are filled, the others
  // stay 0, and types 13 and -1 are logged without being stored.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(av->value[i], i == 0 ? 1001 : i == 5 ? 1501 : 0) << i;
  EXPECT_EQ(Logged({"AI_Avatar.xml", "\"1\"", "Type 13"}), 1);
  EXPECT_EQ(Logged({"AI_Avatar.xml", "\"1\"", "Type -1"}), 1);
  const SQuestSkill* skill = M().FindQuestPlayerSkill("1");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->special[0], 7001);
  EXPECT_EQ(skill->special[3], 7101);
  EXPECT_EQ(skill->value[19], 9);
  EXPECT_EQ(Logged({"Player_Skill.xml", "Type -5"}), 1);
  EXPECT_EQ(Logged({"Player_Skill.xml", "Type 20"}), 1);
  const SQuestItem* item = M().FindQuestPlayerItem("1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->value[2], 6003);
  // A file that does not parse and a file that is absent look the same to a lookup: both give
  // null.
  EXPECT_EQ(M().FindQuestAIItem("1"), nullptr);  // that file does not parse
  EXPECT_EQ(M().FindQuestPlayerAvatar("1"), nullptr);  // no such file
  ASSERT_NE(M().FindQuestAIEmblem("6"), nullptr);
  EXPECT_EQ(M().FindQuestAIEmblem("6")->value[3], 2001);
  const SQuestObjectives& obj = M().m_mapQuestObjectives.at("1");
  EXPECT_EQ(obj.Formula[0], 1);
  EXPECT_EQ(obj.value[0], 2);
  EXPECT_EQ(obj.Formula[24], 4);
  EXPECT_EQ(obj.Formula[5], -1);  // slots the file does not reach do not count
}

// Calls the loaders a second time on the shared manager to see their results: false for the file
// that does not parse and for the missing one. What they log now is not in s_lines, which ended
// with the construction.
TEST_F(DataManagerTablesTest, QuestLoadersReportTheirFiles) {
  EXPECT_TRUE(M().LoadQuestPlayerFunction());
  EXPECT_FALSE(M().LoadQuestAIItem());
  EXPECT_FALSE(M().LoadQuestPlayerAvatar());
}

TEST_F(DataManagerTablesTest, QuestActionCheck) {
  struct Shown {
    std::u16string sender, text;
    int kind;
  };
  std::vector<Shown> shown;
  SDataServices s;
  s.ShowChatLine = [&](const std::u16string& sender, const std::u16string& text, int kind) {
    shown.push_back({sender, text, kind});
  };
  SetDataServices(s);
  M().m_eGameModeKind = GAMEMODE_MATCH;
  // The function is looked up only in quest mode; in any other mode even an unknown name allows
  // the action.
  EXPECT_TRUE(M().IsQuestActionAllowedByName("missing", 4, true));  // outside quests
  M().m_eGameModeKind = GAMEMODE_QUEST;
  for (int a = 0; a < 10; ++a) EXPECT_TRUE(M().IsQuestActionAllowedByName("open", a, true)) << a;
  EXPECT_TRUE(M().IsQuestActionAllowedByName("nosteal", 3, true));
  EXPECT_TRUE(shown.empty());
  // The last argument decides whether a refusal is shown in the chat. The answer is the same
  // either way.
  EXPECT_FALSE(M().IsQuestActionAllowedByName("nosteal", 4, false));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(M().IsQuestActionAllowedByName("nosteal", 4, true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].sender, u"System");
  EXPECT_EQ(shown[0].text, u"Can not use \"Steal\" in this quest.");
  EXPECT_EQ(shown[0].kind, 7);
  // Both calls are refused and both ask for a message, yet together they add just one chat line,
  // which makes two in all.
  EXPECT_FALSE(M().IsQuestActionAllowedByName("missing", 0, true));
  EXPECT_FALSE(M().IsQuestActionAllowedByName("nosteal", 10, true));  // no such action
  EXPECT_EQ(shown.size(), 2u);
  // The mode goes back for the other tests on this manager. The services are reset while shown
  // still exists, because the lambda holds a reference to it.
  M().m_eGameModeKind = GAMEMODE_NONE;
  ResetDataServices();
}

TEST_F(DataManagerTablesTest, ListTables) {
  ASSERT_EQ(M().m_Expressions.Count(), 2);
  const SExpression& smile = M().m_Expressions[0];
  EXPECT_EQ(smile.Name, "smile");
  ASSERT_EQ(smile.Frames.Count(), 3);
  EXPECT_EQ(smile.Frames[0].Frame, 10);
  EXPECT_EQ(smile.Frames[1].Frame, 20);
  EXPECT_EQ(smile.Frames[2].Frame, 30);
  EXPECT_EQ(smile.Frames[2].Shader, 3);
  EXPECT_EQ(M().m_Expressions[1].Frames.Count(), 0);

  ASSERT_EQ(M().m_vecChatCmds.size(), 3u);
  // Splitting keeps empty pieces: the empty third text counts, and the last command holds one
  // empty string, not an empty list.
  EXPECT_EQ(M().m_vecChatCmds[0].texts, std::vector<BrelString>({"a", "b", ""}));
  EXPECT_EQ(M().m_vecChatCmds[1].texts, std::vector<BrelString>({"single"}));
  EXPECT_EQ(M().m_vecChatCmds[2].texts, std::vector<BrelString>({""}));

  EXPECT_EQ(M().m_mapClubCreateData.at(1), std::vector<int32_t>({1, 2, 3, 4}));
  EXPECT_EQ(M().m_mapClubCreateData.at(2), std::vector<int32_t>({7, 8}));
}

TEST(DataManagerLifetime, NoFilesAtAll) {
  ScratchDir dir;
  {
    // The inner scope ends the manager's life before the checks below, which look at what its
    // destructor did. The "Model" resource group exists only as long as the manager does.
    CGameDataManager m(dir.Path());
    EXPECT_TRUE(BrelResourceGroupManager::GetSingleton().IsResourceGroupLoaded("Model"));
    EXPECT_EQ(m.m_apItems.Count(), 0u);
    EXPECT_EQ(m.GetItem(1), nullptr);
    EXPECT_TRUE(m.m_mapMaps.empty());
    for (const auto& l : m.m_aMapLists) EXPECT_TRUE(l.empty());
    EXPECT_TRUE(m.m_mapQuestAIAttribute.empty());
    EXPECT_EQ(m.m_Expressions.Count(), 0);
    EXPECT_EQ(m.m_Levelup.attributes[0][0].kind, 1);
    EXPECT_EQ(m.FindQuest(1), nullptr);
    EXPECT_EQ(m.GetOption(2), 5);
    EXPECT_EQ(m.ResolvePath(CGameDataManager::kItemInfoFile), dir.Path() + "/Resource/1033/Export/ItemInfo.xml");
    EXPECT_EQ(m.ResolvePath(CGameDataManager::kAutoDropFile), dir.Path() + "/Resource/xml/ItemAutoDropRatioTypes.xml");
  }
  g_pGameDataManager = nullptr;
  EXPECT_FALSE(BrelResourceGroupManager::GetSingleton().IsExistsResourceGroup("Model"));
  // Destruction wrote the option file even with empty tables.
  EXPECT_EQ(std::filesystem::file_size(dir.File("KJPOption.dat")), 24u);
}

TEST(DataManagerLifetime, PathsWithoutABaseFolder) {
  SDataServices s;
  s.GetResourceRoot = [] { return std::string("./Resource/1033"); };
  SetDataServices(s);
  ScratchDir dir;
  auto old = std::filesystem::current_path();
  // Without a base folder the option file lands in the working directory, so the test moves into
  // the scratch folder.
  std::filesystem::current_path(dir.Path());
  {
    CGameDataManager m;
    EXPECT_EQ(m.ResolvePath(CGameDataManager::kItemInfoFile), "./Resource/1033/Export/ItemInfo.xml");
    EXPECT_EQ(m.ResolvePath(CGameDataManager::kMapsFile), "./Resource/1033/maps.xml");
    // This path does not start from the resource root given by the service, and it keeps its
    // backslashes.
    EXPECT_EQ(m.ResolvePath(CGameDataManager::kExpressionFile), "Resource\\xml\\expression.xml");
  }
  g_pGameDataManager = nullptr;
  EXPECT_TRUE(std::filesystem::exists("KJPOption.dat"));
  // Moves back before dir is destroyed; otherwise later tests would run in a deleted working
  // directory.
  std::filesystem::current_path(old);
  ResetDataServices();
}

}  // namespace

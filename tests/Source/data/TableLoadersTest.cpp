/*
 * Runs the table loaders on fixture files and checks both the return value and what is left in the
 * output container the caller passed in. Failed loads must not touch that container, while a level
 * table with too many levels still loads and logs the excess. The attribute text parser is fed
 * strings directly, and its results are compared with expected pairs and a count of new log lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataTestSupport.h"
#include "data/ActionItemSetting.h"
#include "data/BonusTables.h"
#include "data/CharacterTables.h"
#include "data/ChatClubTables.h"
#include "data/ExpressionTable.h"
#include "data/ItemTable.h"
#include "data/MapTable.h"
#include "data/QuestTables.h"

namespace {

// Every loader: a missing or unparsable file reports false and leaves its
// table as it was.
TEST(TableLoaders, MissingAndBrokenFilesLeaveTablesAlone) {
  const std::string files[] = {datatest::Fixture("loose/no_such_file.xml"), datatest::Fixture("loose/broken.xml")};
  for (const std::string& f : files) {
    CItemTable items;
    EXPECT_FALSE(items.LoadItemInfo(f));
    EXPECT_FALSE(items.LoadItemPriceInfo(f));
    EXPECT_EQ(items.Count(), 0u);
    ActionItemSettingMap actions;
    EXPECT_FALSE(LoadActionItemSettings(f, 30, actions));
    ItemDropRatioTypeMap drops;
    EXPECT_FALSE(LoadItemDropRatioTypes(f, drops));
    ItemAutoDropTypeMap autos;
    EXPECT_FALSE(LoadItemAutoDropTypes(f, autos));
    std::map<int32_t, SMapEntry> maps;
    MapLists lists;
    // Seeded so that a loader which cleared its output before parsing would be caught; an empty
    // container could not show that.
    lists[0] = {1};
    EXPECT_FALSE(LoadMaps(f, maps, lists));
    EXPECT_EQ(lists[0].size(), 1u);
    SLevelupTable lv;
    EXPECT_FALSE(LoadLevelup(f, lv));
    // Nothing here sets this value, so it comes from SLevelupTable's own initial state, which a
    // failed load must keep.
    EXPECT_EQ(lv.attributes[0][0].kind, 1);
    std::map<int32_t, SCharInfo> chars;
    EXPECT_FALSE(LoadChars(f, chars));
    std::map<int32_t, SSuperStar> stars;
    stars[1].name = "kept";
    EXPECT_FALSE(LoadSuperStars(f, stars));
    EXPECT_EQ(stars.size(), 1u);
    std::map<int32_t, SBonusInfo> bonus;
    EXPECT_FALSE(LoadBonus(f, bonus));
    std::map<int32_t, BrelWString> groups;
    groups[1] = u"kept";
    EXPECT_FALSE(LoadBonusSetGroup(f, groups));
    EXPECT_EQ(groups.size(), 1u);  // emptied only once the file parsed
    std::map<int32_t, SAchieveTip> tips;
    EXPECT_FALSE(LoadAchieveTips(f, tips));
    std::map<int32_t, SAIListInfo> ai;
    EXPECT_FALSE(LoadAIList(f, ai));
    std::map<std::string, SQuestFunction> fn;
    EXPECT_FALSE(LoadQuestFunctions(f, fn));
    CGrowArray<SExpression> ex;
    EXPECT_FALSE(LoadExpressions(f, ex));
    std::vector<SChatCmd> cmds;
    EXPECT_FALSE(LoadChatCmd(f, cmds));
    std::map<int32_t, std::vector<int32_t>> club;
    EXPECT_FALSE(LoadCreateClubData(f, club));
    EXPECT_TRUE(ex.Empty() && cmds.empty() && club.empty() && fn.empty() && ai.empty() && tips.empty());
  }
}

// Slots run from 0 to 49, so level 49 fills the last one. Level 50 has no slot: it is logged once
// and the load still returns true.
TEST(TableLoaders, LevelsBeyondTheFiftySlots) {
  datatest::LogCapture log;
  SLevelupTable lv;
  EXPECT_TRUE(LoadLevelup(datatest::Fixture("loose/Levelup_52.xml"), lv));
  EXPECT_EQ(lv.attributes[SLevelupTable::KICKPOWER][49].first, 49u);
  EXPECT_EQ(lv.heart[49], 49);
  EXPECT_EQ(log.Count({"Levelup_52.xml", "Level 50"}), 1);
}

TEST(TableLoaders, AttributeTexts) {
  datatest::LogCapture log;
  // In "4_;_2;" a missing number on either side of '_' reads as 0, giving {4, 0} and {0, 2}.
  // Non-numeric text also reads as 0 without a log line, and a sixth pair is dropped silently.
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, float>> pairs;
    int logged;
  } cases[] = {
      {"", {}, 0},
      {"3_1.5;7_-2", {{3, 1.5f}, {7, -2.0f}}, 0},
      {"1_1;2_2;3_3;4_4;5_5;6_6", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 0},
      {"4", {}, 1},
      {"4_;_2;", {{4, 0}, {0, 2}}, 1},  // the empty last part has no '_'
      {"x_y", {{0, 0}}, 0},
  };
  for (const Case& c : cases) {
    CGrowArray<SActionItemAttribute> out(16);
    // The capture is shared by all cases, so only the growth in lines belongs to this one.
    const int before = static_cast<int>(log.Lines().size());
    ParseActionItemAttributes(c.text, out, "test");
    // Must be an ASSERT: the loop below indexes out by the expected size, so a shorter result
    // would be read past its end.
    ASSERT_EQ(out.Count(), static_cast<int32_t>(c.pairs.size())) << c.text;
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ(out[int32_t(i)].AttributeId, c.pairs[i].first) << c.text;
      EXPECT_FLOAT_EQ(out[int32_t(i)].Value, c.pairs[i].second) << c.text;
    }
    EXPECT_EQ(static_cast<int>(log.Lines().size()) - before, c.logged) << c.text;
  }
}

}  // namespace

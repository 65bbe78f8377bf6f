/*
 * Checks how CQuestList reads quests from XML into a map keyed by quest index, and two free
 * functions that judge objectives and convert text. Each quest holds grades in slots addressed by
 * grade number, lists of computer and human players, and text keys that refer to rows of separate
 * quest tables. State and progress are set at run time and can be reset without a reload. The
 * later tests read the sample files in the resource folder and check that their prices, reward
 * texts and keys agree with each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "data/QuestList.h"
#include "data/QuestTables.h"

namespace {

const std::string kFixture = std::string(YB_TEST_DATA_DIR) + "/data2/QuestList.xml";

TEST(QuestListTest, ReadsQuestsGradesAndPlayers) {
  CQuestList list;
  std::vector<std::string> lines;
  // The capture refers to the local vector, so it has to be removed before the vector goes away.
  // It surrounds only the load, which limits the collected lines to those of the reader.
  BREL_SetPrintCapture([&](int, const std::string& line) { lines.push_back(line); });
  // The load succeeds although two grades of quest 1 are skipped: a grade without room costs a log
  // line, not the file.
  ASSERT_TRUE(list.Load(kFixture));
  BREL_SetPrintCapture(nullptr);
  ASSERT_EQ(list.m_mapQuestList.size(), 3u);

  const CQuestData* q = list.Find(1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_nQuestIndex, 1);
  EXPECT_EQ(q->m_strQuestName, u"Premi\u00e8re passe");
  // The text holds a real line break in the middle, so anything that shows or measures a
  // description has to expect several lines.
  EXPECT_EQ(q->m_strDescription, u"Pass the ball.\nThen shoot.");
  EXPECT_EQ(q->m_strRequest, u"Win");
  EXPECT_EQ(q->m_nType, 2);
  EXPECT_EQ(q->m_nStatus, 1);
  EXPECT_EQ(q->m_nLevel, 3);
  EXPECT_EQ(q->m_strQuestTips, u"Keep moving");
  EXPECT_EQ(q->m_nGameMode, 5);
  EXPECT_EQ(q->m_nVSMode, 2);
  // This is a key into the function table, kept as text even though it looks like a number. The
  // objective, avatar, item and emblem keys are stored the same way and must match the table's
  // text exactly.
  EXPECT_EQ(q->m_strFunction, "10");
  EXPECT_EQ(q->m_nMap, 4);
  EXPECT_EQ(q->m_nGKLv, 2);
  EXPECT_EQ(q->m_nFinishedType, 1);
  EXPECT_EQ(q->m_nBlue, 2);
  EXPECT_EQ(q->m_nRed, 3);
  EXPECT_EQ(q->m_strObjective, "7");
  EXPECT_EQ(q->m_nGameTime, 180);
  EXPECT_EQ(q->m_nStartTime, 5);
  EXPECT_EQ(q->m_aAttrMin, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(q->m_aAttrMax, (std::array<int32_t, 4>{10, 20, 30, 40}));

  // The slot number is the grade number, so grade 1 sits in slot 1 whatever its place in the file.
  // Slot 9 is still valid and reads as price 0 when the file does not fill it.
  const CQuestInfo& g1 = q->m_aGrades[1];
  EXPECT_EQ(g1.m_nGrade, 1);
  EXPECT_EQ(g1.m_strBonus, u"Gold ball");
  EXPECT_EQ(g1.m_strExBonus, u"x");
  EXPECT_EQ(g1.m_nPriceType, 1);
  EXPECT_EQ(g1.m_nPrice, 500);
  EXPECT_EQ(g1.m_nTimes, 2);
  EXPECT_EQ(g1.m_nBonusType, 3);
  EXPECT_EQ(g1.m_nBonusValue, 40);
  EXPECT_EQ(g1.m_nBonusEx, 9);
  EXPECT_EQ(q->m_aGrades[0].m_nPrice, 100);
  EXPECT_EQ(q->m_aGrades[9].m_nPrice, 0);
  // Grades 12 and -1 have no room: skipped, each with a line naming file and quest.
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("QuestList.xml"), std::string::npos);
    EXPECT_NE(line.find("quest 1"), std::string::npos);
  }

  ASSERT_EQ(q->m_vecAI.size(), 2u);
  EXPECT_EQ(q->m_vecAI[0].m_strName, u"Robo");
  EXPECT_EQ(q->m_vecAI[0].m_strAIStyle, "1");
  EXPECT_EQ(q->m_vecAI[0].m_strAttributeIndex, "12");
  EXPECT_EQ(q->m_vecAI[0].m_strAvatar, "3");
  // An empty text stands for a value the player entry does not have; it does not make the entry
  // invalid.
  EXPECT_EQ(q->m_vecAI[0].m_strExtra, "");
  EXPECT_EQ(q->m_vecAI[0].m_strItem, "4");
  EXPECT_EQ(q->m_vecAI[0].m_strEmblem, "5");
  EXPECT_EQ(q->m_vecAI[0].m_nTeam, 1);
  EXPECT_EQ(q->m_vecAI[0].m_nPosition, 2);
  EXPECT_EQ(q->m_vecAI[1].m_strName, u"Bolt");
  ASSERT_EQ(q->m_vecPlayers.size(), 1u);
  EXPECT_EQ(q->m_vecPlayers[0].m_strAvatarBoy, "21");
  EXPECT_EQ(q->m_vecPlayers[0].m_strAvatarGirl, "22");
  EXPECT_EQ(q->m_vecPlayers[0].m_strSkill, "23");
  EXPECT_EQ(q->m_vecPlayers[0].m_strItem, "24");
  EXPECT_EQ(q->m_vecPlayers[0].m_nPosition, 3);
}

// Index 2 occurs twice in the fixture. The later quest replaces the earlier one as a whole instead
// of being merged into it, so no computer players and no grade 4 bonus are left over from the
// first.
TEST(QuestListTest, RepeatedIndexReplacesTheWholeRecord) {
  CQuestList list;
  ASSERT_TRUE(list.Load(kFixture));
  const CQuestData* q = list.Find(2);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_strQuestName, u"New");
  EXPECT_EQ(q->m_nType, 1);
  EXPECT_TRUE(q->m_vecAI.empty());
  EXPECT_EQ(q->m_vecPlayers.size(), 1u);
  EXPECT_TRUE(q->m_aGrades[4].m_strBonus.empty());
  // A bare quest reads as zeros and empty texts.
  const CQuestData* bare = list.Find(3);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->m_strFunction.empty());
  EXPECT_EQ(bare->m_nMap, 0);
  // Unlike the mission table, an unknown index gives null here, so callers have to check the
  // pointer before using it.
  EXPECT_EQ(list.Find(4), nullptr);
}

TEST(QuestListTest, ResetStatesAndMissingFile) {
  CQuestList list;
  ASSERT_TRUE(list.Load(kFixture));
  // Neither value comes from the file; they are set by hand to show that the reset reaches the
  // stored quests. It sets the state to -1, not 0, since 0 is already a count of wins, and the
  // progress to 0.
  list.Find(1)->m_nState = 3;
  list.Find(1)->m_nProgress = 9;
  list.ResetStates();
  EXPECT_EQ(list.Find(1)->m_nState, -1);
  EXPECT_EQ(list.Find(1)->m_nProgress, 0);

  // A failed load leaves the three quests in place, so the return value is the only sign that the
  // list is old. The mission table does the opposite and clears itself.
  EXPECT_FALSE(list.Load(std::string(YB_TEST_DATA_DIR) + "/data2/no-such-QuestList.xml"));
  EXPECT_EQ(list.m_mapQuestList.size(), 3u);  // stays as it was
  CQuestList empty;
  EXPECT_FALSE(empty.Load(std::string(YB_TEST_DATA_DIR) + "/data2/broken/Unclosed.xml"));
  EXPECT_TRUE(empty.m_mapQuestList.empty());
  EXPECT_EQ(empty.Find(1), nullptr);
  EXPECT_EQ(CQuestList::PathUnder("./Resource/1033"), "./Resource/1033/QuestList.xml");
}

TEST(QuestListTest, ObjectiveOperators) {
  struct Case {
    int32_t op;
    int32_t player;
    int32_t target;
    bool holds;
  } cases[] = {
      {0, 6, 5, true},  {0, 5, 5, false}, {1, 5, 5, true},  {1, 4, 5, false},  {2, 4, 5, true},
      {2, 5, 5, false}, {3, 5, 5, true},  {3, 6, 5, false}, {4, 5, 5, true},   {4, -5, 5, false},
      {5, 4, 5, true},  {5, 5, 5, false}, {6, 5, 5, false}, {-2, 5, 5, false}, {0, -1, -2, true},
  };
  // The cases show where each operator draws its border: 0, 2 and 5 reject equal values, while 1,
  // 3 and 4 accept them. Codes that are not known, 6 and -2, do not hold. The last case, -1
  // against -2, needs a signed comparison.
  for (const Case& c : cases) {
    int32_t formula[25], target[25], player[25] = {};
    for (int i = 0; i < 25; ++i) {
      // A formula of -1 marks an objective as unused. With the other 24 unused, slot 4 alone
      // decides the return value; -2 is not treated as unused and makes the whole check fail.
      formula[i] = -1;
      target[i] = 0;
    }
    formula[4] = c.op;
    target[4] = c.target;
    player[4] = c.player;
    uint8_t results[25];
    EXPECT_EQ(EvaluateQuestObjectives(formula, target, player, results), c.holds) << c.op << " " << c.player;
    EXPECT_EQ(results[4], c.holds ? 1 : 0);
    EXPECT_EQ(results[0], 0);  // unused objectives give 0 and do not count
  }
}

TEST(QuestListTest, ObjectivesWithoutRecordOrAllUnused) {
  uint8_t results[25];
  // Without a record the function returns false but fills the results with 1. The flags alone
  // would look like full success, so the return value has to be looked at first.
  EXPECT_FALSE(EvaluateQuestObjectives(nullptr, nullptr, nullptr, results));
  for (uint8_t r : results) EXPECT_EQ(r, 1);

  int32_t formula[25], target[25] = {}, player[25] = {};
  for (int32_t& f : formula) f = -1;
  // With nothing to fulfil the answer is true, while each single result is 0. A caller that counts
  // the set flags would come to the opposite conclusion.
  EXPECT_TRUE(EvaluateQuestObjectives(formula, target, player, results));
  for (uint8_t r : results) EXPECT_EQ(r, 0);
  // The array for the single results is optional; passing null still gives the overall answer.
  EXPECT_TRUE(EvaluateQuestObjectives(formula, target, player, nullptr));
}

TEST(QuestListTest, Utf8ToWideSharedBuffer) {
  EXPECT_EQ(Utf8ToWide(nullptr), nullptr);
  const char16_t* w = Utf8ToWide("caf\xc3\xa9");
  ASSERT_NE(w, nullptr);
  // The five bytes become four units, because the two bytes of the last letter form one character.
  // The text is copied and compared before the next conversion, so nothing here depends on an
  // earlier pointer keeping its contents.
  EXPECT_EQ(std::u16string(w), u"caf\u00e9");
  // The limit includes the terminator: 1023 letters need 1024 units and fit, while 1024 letters
  // would need 1025 and give null instead of a shortened text.
  EXPECT_NE(Utf8ToWide(std::string(1023, 'a').c_str()), nullptr);
  EXPECT_EQ(Utf8ToWide(std::string(1024, 'a').c_str()), nullptr);  // no room for the terminator
}

}  // namespace

namespace {

TEST(QuestListTest, EmbeddedSampleList) {
  CQuestList list;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  ASSERT_EQ(list.m_mapQuestList.size(), 4u);
  const CQuestData* q1 = list.Find(1);
  ASSERT_NE(q1, nullptr);
  EXPECT_EQ(q1->m_strQuestName, u"First Touch");
  EXPECT_NE(q1->m_strDescription.find(u'\n'), std::u16string::npos);
  EXPECT_EQ(q1->m_strFunction, "1");
  EXPECT_EQ(q1->m_aGrades[2].m_nBonusValue, 20);
  ASSERT_EQ(q1->m_vecAI.size(), 1u);
  EXPECT_EQ(q1->m_vecAI[0].m_nTeam, 1);
  const CQuestData* q2 = list.Find(2);
  ASSERT_NE(q2, nullptr);
  EXPECT_EQ(q2->m_vecAI.size(), 3u);
  EXPECT_EQ(q2->m_nGameTime, 300);
  EXPECT_EQ(list.Find(3)->m_strObjective, "3");
}

// A shipped grade either has no price or asks for an amount in full stars
// or coins: a price of nothing in a currency would show its sign beside
// "None" and ask whether the person will pay it.
TEST(QuestListTest, EmbeddedPricesAreAmountsOrNone) {
  CQuestList list;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  int priced = 0;
  for (const auto& [id, q] : list.m_mapQuestList)
    for (const CQuestInfo& g : q.m_aGrades) {
      // A negative grade number marks a slot that is not in use. Such slots have to be skipped,
      // because the array has a fixed size and its remaining entries hold no offer.
      if (g.m_nGrade < 0) continue;
      // Price types 0 and 1 are the two currencies and need an amount above 0. Any other type
      // means that there is no price, so the amount must be 0. The counter makes sure that at
      // least one priced grade was really checked.
      if (g.m_nPriceType == 0 || g.m_nPriceType == 1) {
        EXPECT_GT(g.m_nPrice, 0) << "quest " << id << " grade " << g.m_nGrade;
        ++priced;
      } else {
        EXPECT_EQ(g.m_nPrice, 0) << "quest " << id << " grade " << g.m_nGrade;
      }
    }
  EXPECT_GT(priced, 0);
}

// What a shipped grade says it gives is what a win pays: points of the
// attribute group the quest trains (its Type, which is also its list's
// category), BonusValue of them, or BonusEx with a double reward.
TEST(QuestListTest, EmbeddedRewardsNameTheGroupAndThePointsPaid) {
  CQuestList list;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  // The order matters: the quest's type, 0 to 3, is used directly as the index.
  static const char* const kGroups[4] = {"heart", "brain", "leg", "foot"};
  auto says = [](int32_t amount, int32_t group) {
    // An amount of 20 for group 0 gives "20 heart points". Widening the text letter by letter is
    // enough, as it holds nothing but ASCII.
    const std::string text = std::to_string(amount) + " " + kGroups[group] + " points";
    return std::u16string(text.begin(), text.end());
  };
  int grades = 0;
  for (const auto& [id, q] : list.m_mapQuestList) {
    // These two checks stop the test instead of just noting a failure, because a type outside 0 to
    // 3 would read past the end of kGroups in the loop below.
    ASSERT_GE(q.m_nType, 0) << "quest " << id;
    ASSERT_LE(q.m_nType, 3) << "quest " << id;
    for (const CQuestInfo& g : q.m_aGrades) {
      if (g.m_nGrade < 0) continue;
      SCOPED_TRACE(testing::Message() << "quest " << id << " grade " << g.m_nGrade);
      ++grades;
      EXPECT_EQ(g.m_nBonusType, q.m_nType);
      EXPECT_GT(g.m_nBonusValue, 0);
      // The double reward may equal the plain one but must not be smaller, or winning it would pay
      // less.
      EXPECT_GE(g.m_nBonusEx, g.m_nBonusValue);
      EXPECT_EQ(g.m_strBonus, says(g.m_nBonusValue, q.m_nType));
      EXPECT_EQ(g.m_strExBonus, says(g.m_nBonusEx, q.m_nType));
      // The digits the result screen draws: at most four.
      EXPECT_LT(g.m_nBonusEx, 10000);
    }
  }
  EXPECT_GT(grades, 0);
}

TEST(QuestListTest, EmbeddedQuestKeysExistInTheQuestTables) {
  CQuestList list;
  ASSERT_TRUE(list.Load(CQuestList::PathUnder(std::string(YB_RESOURCE_DIR) + "/1033")));
  const std::string dir = std::string(YB_RESOURCE_DIR) + "/xml/Quest/";
  std::map<std::string, SQuestFunction> functions;
  std::map<std::string, SQuestObjectives> objectives;
  std::map<std::string, SQuestAttribute> aiAttr, playerAttr;
  std::map<std::string, SQuestAvatar> aiAvatar, playerAvatar;
  std::map<std::string, SQuestItem> aiItem, playerItem;
  std::map<std::string, SQuestSkill> skills;
  std::map<std::string, SQuestEmblem> emblems;
  // The loads are asserted because an empty table would make each key check below fail and hide
  // the real cause, a file that could not be read.
  ASSERT_TRUE(LoadQuestFunctions(dir + "Player_Function.xml", functions));
  ASSERT_TRUE(LoadQuestObjectives(dir + "Objectives.xml", objectives));
  // The same loader reads the tables for computer and human players; only the file and the two
  // element names differ. The maps are kept apart, so a key that exists only in the other table
  // still counts as missing.
  ASSERT_TRUE(LoadQuestAttributes(dir + "AI_Attribute.xml", "AI_AttributeInfo", "AI_Attribute", aiAttr));
  ASSERT_TRUE(
      LoadQuestAttributes(dir + "Player_Attribute.xml", "Player_AttributeInfo", "Player_Attribute", playerAttr));
  ASSERT_TRUE(LoadQuestAvatars(dir + "AI_Avatar.xml", "AI_AvatarInfo", "AI_Avatar", aiAvatar));
  ASSERT_TRUE(LoadQuestAvatars(dir + "Player_Avatar.xml", "Player_AvatarInfo", "Player_Avatar", playerAvatar));
  ASSERT_TRUE(LoadQuestItems(dir + "AI_Item.xml", "AI_ItemInfo", "AI_Item", aiItem));
  ASSERT_TRUE(LoadQuestItems(dir + "Player_Item.xml", "Player_ItemInfo", "Player_Item", playerItem));
  ASSERT_TRUE(LoadQuestSkills(dir + "Player_Skill.xml", skills));
  ASSERT_TRUE(LoadQuestEmblems(dir + "AI_Emblem.xml", emblems));
  for (const auto& [index, q] : list.m_mapQuestList) {
    EXPECT_TRUE(functions.count(q.m_strFunction)) << index;
    EXPECT_TRUE(objectives.count(q.m_strObjective)) << index;
    // The keys of a computer player are looked up in the AI tables only. Its emblem is checked as
    // well, which human entries do not have.
    for (const CQuestAIInfo& ai : q.m_vecAI) {
      EXPECT_TRUE(aiAttr.count(ai.m_strAttributeIndex)) << index;
      EXPECT_TRUE(aiAvatar.count(ai.m_strAvatar)) << index;
      EXPECT_TRUE(aiItem.count(ai.m_strItem)) << index;
      EXPECT_TRUE(emblems.count(ai.m_strEmblem)) << index;
    }
    for (const CQuestPlayerInfo& p : q.m_vecPlayers) {
      EXPECT_TRUE(playerAttr.count(p.m_strAttributeIndex)) << index;
      EXPECT_TRUE(playerAvatar.count(p.m_strAvatarBoy)) << index;
      // A human entry names an avatar for a boy and one for a girl, and both must exist, since one
      // entry has to serve either kind of player.
      EXPECT_TRUE(playerAvatar.count(p.m_strAvatarGirl)) << index;
      EXPECT_TRUE(skills.count(p.m_strSkill)) << index;
      EXPECT_TRUE(playerItem.count(p.m_strItem)) << index;
    }
  }
  // Quest 3 forbids items, special and ultra actions.
  const SQuestFunction& three = functions.at(list.Find(3)->m_strFunction);
  EXPECT_NE(three.Type, 0);
  EXPECT_FALSE(three.allowed[6]);
  EXPECT_FALSE(three.allowed[7]);
  EXPECT_FALSE(three.allowed[8]);
  EXPECT_TRUE(three.allowed[1]);
}

}  // namespace

namespace {

TEST(QuestListTest, CurrentGradeIsTheHighestReachedOne) {
  CQuestData q;
  EXPECT_EQ(q.CurrentGrade(), 0);  // no grades at all
  const std::pair<int, int> used[] = {{0, 0}, {3, 5}, {7, 20}};
  for (auto [g, times] : used) {
    // Only slots 0, 3 and 7 get a grade number, with 0, 5 and 20 wins needed. The gaps must be
    // passed over: at 99 wins the answer is 7, not the unused slot 9.
    q.m_aGrades[static_cast<size_t>(g)].m_nGrade = g;
    q.m_aGrades[static_cast<size_t>(g)].m_nTimes = times;
  }
  // Pairs of wins and expected grade. The limit is inclusive, so 4 wins stay at grade 0 and 5
  // reach grade 3; 6 wins keep grade 3, as grade 7 needs 20. The reset state -1 reaches no grade
  // and falls back to 0.
  const std::pair<int32_t, int32_t> wins[] = {{-1, 0}, {0, 0}, {4, 0}, {5, 3}, {6, 3}, {20, 7}, {99, 7}};
  for (auto [w, grade] : wins) {
    q.m_nState = w;
    EXPECT_EQ(q.CurrentGrade(), grade) << w;
  }
}

}  // namespace

/*
 * Builds CMapInfo objects from small fixture files and checks what each load leaves in their
 * fields. MakeSetup fills the load input, the CMapInfo constructor does the reading and the random
 * draws, and the tests then look at members and getters. The random source is handed in from
 * outside, so a test can both fix the numbers and count how many were taken. The expected values
 * mirror the fixture files, so a change in a fixture needs the matching change here. The level
 * table and the map table lookup are tested without any file.
 */
#include "game/MapInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <memory>

#include "Engine/scene/BrelMath.h"
#include "data/GameSetting.h"
#include "data/MapTable.h"
#include "Source/game/TestRandom.h"

namespace {

// The map files name paths relative to the working directory, as the
// client's do; the tests run in the fixture folder.
class MapInfoFiles : public ::testing::Test {
 protected:
  // The old directory has to be read before chdir replaces it. If either ASSERT fails, gtest skips
  // the test body but still runs TearDown.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    m_oldDir = buf;
    ASSERT_EQ(chdir(YB_TEST_DATA_DIR), 0);
  }
  // The working directory belongs to the whole process, so it is put back for the tests that run
  // after this one.
  void TearDown() override { ASSERT_EQ(chdir(m_oldDir.c_str()), 0); }

  // The defaults make the level come from a draw: kind 3 in mode 1. The caller owns the random
  // source and reads its counters after the load.
  SMapLoadSetup MakeSetup(IMatchRandom* random, int32_t levelKind = 3, int32_t mode = 1) {
    SMapLoadSetup s;
    s.mapId = 42;
    s.ruleIndex = 2;  // 0x1002: digit 2, found in "125"
    s.levelKind = levelKind;
    // Not the source of the level with the default kind and mode; PickMapLevel uses the fixed
    // level for kind 6 and for mode 4.
    s.fixedLevel = 3;
    s.gameModeKind = mode;
    s.mapFolder = "map/fix/";
    s.settingsPath = "map/fix/xml/setting.xml";
    s.random = random;
    return s;
  }

  // Path that getcwd gave in SetUp; TearDown needs it to leave the fixture folder.
  std::string m_oldDir;
};

}  // namespace

TEST(MapLevel, DrawTable) {
  struct Case {
    int32_t kind;
    int32_t draw;
    int32_t level;
  };
  // The rows sit on both sides of each bound. Kind 3 gives level 2 up to 30, 3 up to 90 and 4
  // above; kind 4 has its bounds at 10, 40 and 80, kind 5 at 20 and 70, kind 0 at 10, 50 and 90.
  // The draw 130 is reduced to 30 and so gives level 2 again.
  const Case cases[] = {
      {3, 30, 2},  {3, 31, 3},  {3, 90, 3},  {3, 91, 4},  {3, 130, 2},  // r = draw mod 100
      {4, 10, 2},  {4, 11, 3},  {4, 40, 3},  {4, 41, 4},  {4, 80, 4},  {4, 81, 5},
      {5, 20, 3},  {5, 21, 4},  {5, 70, 4},  {5, 71, 5},  {0, 10, 2},  {0, 11, 3},
      {0, 50, 3},  {0, 51, 4},  {0, 90, 4},  {0, 91, 5},  {7, 99, 5},
  };
  for (const Case& c : cases) {
    // A new source for each row, so that the count checked below belongs to that row alone.
    ScriptedRandom r;
    r.values = {c.draw};
    // The fixed level is -1 here, a value no row expects, so a result taken from it instead of
    // from the draw would show.
    EXPECT_EQ(CMapInfo::PickMapLevel(c.kind, -1, 1, &r), c.level) << "kind " << c.kind << " draw " << c.draw;
    EXPECT_EQ(r.draws, 1);
  }
  // Kinds 2 and 6 and quest mode make no draw.
  ScriptedRandom r;
  // Kind 2 gives level 2 although the fixed level is 5. Kind 6 returns that 5, and mode 4 returns
  // its fixed level 4 although kind 3 would otherwise draw.
  EXPECT_EQ(CMapInfo::PickMapLevel(2, 5, 1, &r), 2);
  EXPECT_EQ(CMapInfo::PickMapLevel(6, 5, 1, &r), 5);
  EXPECT_EQ(CMapInfo::PickMapLevel(3, 4, 4, &r), 4);
  EXPECT_EQ(r.draws, 0);
}

TEST_F(MapInfoFiles, DrawsKeepTheirOrder) {
  // From state 1 the generator gives 41, 18467, 6334, 26500, 19169: the
  // level takes 41 (level 3), then one draw per map NPC in file order,
  // the NPC without models included.
  SeededRandom random(1);
  // The draws happen inside the constructor. The first is 41, which lies between 31 and 90 for
  // kind 3 and so gives level 3.
  CMapInfo map(MakeSetup(&random));
  EXPECT_EQ(map.m_mapLevel, 3);
  ASSERT_EQ(map.m_mapNpcs.size(), 3u);
  // 18467 = 3 x 6155 + 2, so the remainder 2 picks the model with index 2.
  EXPECT_EQ(map.m_mapNpcs[0].model, "m2");  // 18467 % 3
  EXPECT_EQ(map.m_mapNpcs[1].model, "");    // 6334 drawn, no model to pick
  EXPECT_EQ(map.m_mapNpcs[2].model, "solo");
  // One draw for the level and three for the NPCs. Skipping the draw of the NPC without models
  // would shift the numbers of those after it.
  EXPECT_EQ(random.m_draws, 4);
  // The fifth number of the sequence comes next, which shows that the load took nothing more from
  // the generator.
  EXPECT_EQ(random.Rand(), 19169);
}

TEST_F(MapInfoFiles, ReadsEverySection) {
  SeededRandom random(1);
  CMapInfo map(MakeSetup(&random));
  // The drawn level 3 becomes the suffix of the file name.
  EXPECT_EQ(map.GetMapFilePath(), "map/fix/xml/map_3.xml");
  EXPECT_EQ(map.m_mapId, 42);
  EXPECT_EQ(map.m_ruleIndex, 2);
  EXPECT_EQ(map.m_mapFolder, "map/fix/");
  EXPECT_EQ(map.m_scrollLimit[0], 22);
  EXPECT_EQ(map.m_scrollLimit[1], 13);
  EXPECT_EQ(map.m_goalHalfWidth, 2.0f);

  // Root attributes.
  EXPECT_FLOAT_EQ(map.m_diffuseColor.r, 1.0f);
  EXPECT_FLOAT_EQ(map.m_diffuseColor.g, 0.0f);
  EXPECT_FLOAT_EQ(map.m_diffuseColor.b, 0.2f);
  EXPECT_FLOAT_EQ(map.m_ambientColor.g, 1.0f);
  EXPECT_FLOAT_EQ(map.m_ambientColor.a, 0.4f);
  // 127.5 x 0.003921569 is about 0.5: the background is scaled by roughly 1/255. The expectation
  // uses the same factor, not 0.5 itself.
  EXPECT_FLOAT_EQ(map.m_backgroundColor[1], 127.5f * 0.003921569f);
  EXPECT_FLOAT_EQ(map.m_backgroundColor[3], 0.0f);
  // The light angles are held in radians, unlike the rotation of a map NPC further down, which
  // stays 90.
  EXPECT_FLOAT_EQ(map.m_lightDirection.x, BrelMath::HALF_PI);
  EXPECT_FLOAT_EQ(map.m_lightDirection.y, BrelMath::PI);
  EXPECT_FLOAT_EQ(map.m_lightDirection.z, -BrelMath::PI / 4);

  // The first Ball counts; items repeat by ratio.
  EXPECT_EQ(map.m_ballStartPosition, BrelVec3(0.5f, 1.0f, -2.0f));
  EXPECT_FLOAT_EQ(map.m_itemDropDistance, 2.5f);
  // An item stands in the list as often as its ratio says: 7 three times, 9 once, then 10 up to
  // the cut. This has to be an ASSERT, as the next check reads the first four entries through
  // iterators.
  ASSERT_EQ(map.m_itemDropList.size(), 4u + 10000u);  // an absurd ratio is cut to 10000
  EXPECT_EQ(std::vector<uint32_t>(map.m_itemDropList.begin(), map.m_itemDropList.begin() + 4),
            (std::vector<uint32_t>{7, 7, 7, 9}));
  EXPECT_EQ(map.m_itemDropList.back(), 10u);

  ASSERT_EQ(map.m_goalGates.size(), 4u);
  EXPECT_EQ(map.m_goalGates[1].position, BrelVec3(0, 0, -10));
  // at() throws when the half is absent, so a gate that lost its entry fails the test instead of
  // reading as team 0.
  EXPECT_EQ(map.m_goalGates[1].sideTeamByHalf.at("First"), 1);
  EXPECT_EQ(map.m_goalGates[1].sideTeamByHalf.at("Second"), 0);
  // The getters take the index of the gate, not a team. With four gates, -1 and 4 are the nearest
  // indices outside the list, and both give the zero vector.
  EXPECT_EQ(map.GetGoalGatePosition(0), BrelVec3(0, 0, 10));
  EXPECT_EQ(map.GetGoalGateDirection(1), BrelVec3(0, 0, -1));
  EXPECT_EQ(map.GetGoalGatePosition(-1), BrelVec3::ZERO);
  EXPECT_EQ(map.GetGoalGatePosition(4), BrelVec3::ZERO);
  EXPECT_EQ(map.GetGoalGateDirection(4), BrelVec3::ZERO);

  // Arrows: a later one of the same team and time overwrites; yaw from the
  // second component only.
  const AttackArrowRecord* arrow = map.GetAttackArrow(0, "First");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->effect, "arrow_a");
  EXPECT_FLOAT_EQ(arrow->yaw, BrelMath::HALF_PI);
  EXPECT_EQ(arrow->offset[2], 6.0f);
  EXPECT_EQ(map.GetAttackArrow(1, "Second"), nullptr);  // empty effect: no arrow
  EXPECT_EQ(map.GetAttackArrow(0, "Second"), nullptr);
  EXPECT_EQ(map.m_attackArrows.GetCount(), 2);

  EXPECT_EQ(map.m_homeBoxMin.at("First"), BrelVec3(-1, 0, 8));
  EXPECT_EQ(map.m_homeBoxMax.at("Second"), BrelVec3(1, 2, -8));
  EXPECT_EQ(map.m_awayBoxMax.at("First"), BrelVec3(2, 2, -8));
  // Looked up with count, because at() would throw for the half that has no box.
  EXPECT_EQ(map.m_awayBoxMin.count("Second"), 0u);

  // Goalkeepers: base values, the goalkeeper file, per-location copies.
  EXPECT_EQ(map.GetGoalKeeperFilePath(), "./Resource/goalkeeper/xml/fix_gk_3.xml");
  EXPECT_EQ(map.m_goalKeeperFolder, "./Resource/goalkeeper/fix/");
  ASSERT_EQ(map.m_goalKeeperInfos.size(), 2u);
  ASSERT_EQ(map.m_goalKeeperLocations.size(), 2u);
  const CGoalKeeperInfo& gk = map.m_goalKeeperInfos[1];
  EXPECT_EQ(gk.m_model, "gk_fix");
  EXPECT_EQ(gk.m_displayName, "Keeper B");
  EXPECT_EQ(gk.m_texture, 12);
  EXPECT_EQ(gk.m_resourcePath, "./Resource/goalkeeper/xml/fix_gk_3.xml");
  EXPECT_FLOAT_EQ(gk.m_hActiveLength, 3.0f);
  EXPECT_FLOAT_EQ(gk.m_kickMaxPower, 40.0f);
  ASSERT_EQ(gk.m_throwPower.size(), 2u);
  // Here the first of two equal keys wins, while for the arrows above the last one does. The key
  // is a float and has to match exactly, which 5.0 does.
  EXPECT_FLOAT_EQ(gk.m_throwPower.at(5.0f), 40.0f);  // the first of two equal distances
  const CNpcPlacement* first = map.m_goalKeeperLocations[0].FindPlacement("First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(map.m_goalKeeperLocations[0].m_team, 0);
  EXPECT_FLOAT_EQ(first->angle, BrelMath::PI);
  EXPECT_FLOAT_EQ(first->throwAngleMin, -BrelMath::HALF_PI);
  EXPECT_FLOAT_EQ(first->defenceRadius, 6.0f);
  // A half without a placement gives null, not a placement at the origin, so callers have to test
  // the pointer.
  EXPECT_EQ(map.m_goalKeeperLocations[1].FindPlacement("Second"), nullptr);

  EXPECT_EQ(map.m_spectatorSettingFile, "spectators.xml");
  ASSERT_EQ(map.m_spectatorLocations.size(), 2u);
  EXPECT_EQ(map.m_spectatorLocations[1].m_position, BrelVec3(-10, 1, 0));
  EXPECT_FLOAT_EQ(map.m_spectatorLocations[1].m_angle, -BrelMath::HALF_PI);
  EXPECT_EQ(map.m_spectatorLocations[1].m_team, -1);

  // Players: team 2 dropped; a repeated ID replaces and keeps its place.
  ASSERT_EQ(map.m_teamLocations[0].GetCount(), 3);
  EXPECT_EQ(map.m_teamLocations[0].GetKey(0), "a");
  EXPECT_EQ(map.m_teamLocations[0].GetKey(2), "c");
  const CNpcPlacement* a = map.m_teamLocations[0].GetValue(0).FindPlacement("First");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position, BrelVec3(-1, 0, -1));
  EXPECT_FLOAT_EQ(a->angle, BrelMath::PI / 4);
  // Loading fills only the placements by half. The current position stays zero until ApplyHalf
  // copies one of them into it.
  EXPECT_EQ(map.m_teamLocations[0].GetValue(0).m_position, BrelVec3::ZERO);
  ASSERT_EQ(map.m_teamLocations[1].GetCount(), 1);
  EXPECT_EQ(map.m_teamLocations[1].GetValue(0).m_team, 1);

  EXPECT_EQ(map.m_goalCeremony, "ceremony_x");
  EXPECT_EQ(map.m_goalEffect, "eff_goal_x");

  // Only the last Filter counts, compared as five-digit text.
  EXPECT_FALSE(map.IsFiltered(11));
  // The number 13 and the text "13" in the next check both find the same entry, so the padding to
  // five digits has to happen on either way in.
  EXPECT_TRUE(map.IsFiltered(13));
  EXPECT_TRUE(map.IsInFilterList("13"));
  EXPECT_FALSE(map.IsFiltered(12));

  EXPECT_EQ(map.m_mapNpcs[0].name, "car");
  EXPECT_EQ(map.m_mapNpcs[0].group, "road");
  EXPECT_EQ(map.m_mapNpcs[0].rotation[1], 90.0f);  // as written
  EXPECT_EQ(map.m_mapNpcs[0].external, "ext");
  EXPECT_EQ(map.m_mapNpcs[1].position[2], 6.0f);
  EXPECT_EQ(map.m_mapTaskNames, (std::vector<BrelString>{"task_a", "task_b"}));

  EXPECT_EQ(map.m_transportGroupCount, 2);
  ASSERT_EQ(map.m_transports.size(), 3u);
  // The transports of both groups lie in one flat list, and defineIndex tells the group, counted
  // from zero: the third transport belongs to the second group.
  EXPECT_EQ(map.m_transports[2].defineIndex, 1);
  // Kept as the text of the file; the load does not turn it into a vector.
  EXPECT_EQ(map.m_transports[2].position, "5 0 6");
  EXPECT_EQ(map.m_transports[1].rule, "rule_b");

  EXPECT_EQ(map.m_bgmFile, "bgm_fix");
  EXPECT_EQ(map.m_materialFile, "material_fix.xml");
}

TEST_F(MapInfoFiles, TransportsFollowTheRuleDigit) {
  struct Case {
    int32_t ruleIndex;
    int32_t groups;
  };
  // 0x1002 (2), 0x5000 (0), 0x6fff (15: "15" is not in "125"), 0x1001 (1), outside the table (0).
  const Case cases[] = {{2, 2}, {11, 0}, {21, 0}, {1, 2}, {99, 0}, {-1, 0}};
  // ruleIndex is a position in the rule table, not the rule itself. The low hex digit of the rule
  // is written in decimal and searched as a piece of "125": 1 and 2 are found, 0 is not, and 15 is
  // not because its two digits do not stand side by side there.
  for (const Case& c : cases) {
    SeededRandom random(1);
    SMapLoadSetup s = MakeSetup(&random);
    s.ruleIndex = c.ruleIndex;
    CMapInfo map(s);
    EXPECT_EQ(map.m_transportGroupCount, c.groups) << c.ruleIndex;
    EXPECT_EQ(map.m_transports.empty(), c.groups == 0);
  }
}

TEST_F(MapInfoFiles, PracticeReadsMapXmlAndUnsuffixedKeeperFile) {
  ScriptedRandom random;
  // For kind 4 a draw of 55 lies between 41 and 80 and gives level 4, which differs from the fixed
  // level 3 of the setup.
  random.values = {55};
  CMapInfo map(MakeSetup(&random, 4, 2));
  EXPECT_EQ(random.draws, 1);  // the level is still drawn
  EXPECT_EQ(map.m_mapLevel, 4);
  // Level 4 is known at this point but goes into neither file name: there is no "_4" here or in
  // the goalkeeper file.
  EXPECT_EQ(map.GetMapFilePath(), "map/fix/xml/map.xml");
  EXPECT_EQ(map.GetGoalKeeperFilePath(), "./Resource/goalkeeper/xml/fix_gk.xml");
  EXPECT_EQ(map.m_goalKeeperFolder, "./Resource/goalkeeper/practice/");
  EXPECT_EQ(map.m_bgmFile, "bgm_practice");
  EXPECT_TRUE(map.m_goalGates.empty());
}

TEST_F(MapInfoFiles, LanguageCodePicksTheKeeperName) {
  SeededRandom random(1);
  SMapLoadSetup s = MakeSetup(&random);
  // The other tests leave the language code at its default and read the plain name, such as
  // "Keeper B".
  s.languageCode = 2052;
  CMapInfo map(s);
  EXPECT_EQ(map.m_goalKeeperInfos[0].m_displayName, "Keeper A 2052");
}

TEST_F(MapInfoFiles, MissingFileLeavesEverythingEmpty) {
  SeededRandom random(1);
  SMapLoadSetup s = MakeSetup(&random);
  // Only the folder is replaced. settingsPath still names the fixture's tuning file, which is why
  // the first setting below has a value.
  s.mapFolder = "map/none/";
  CMapInfo map(s);
  EXPECT_TRUE(map.m_goalGates.empty());
  EXPECT_EQ(map.m_teamLocations[0].GetCount(), 0);
  EXPECT_EQ(map.m_diffuseColor, BrelColor(0, 0, 0, 0));
  EXPECT_EQ(map.m_mapName, "");
  EXPECT_FALSE(map.m_sceneCameras[0].defined);
  // The tuning file is still read.
  EXPECT_FLOAT_EQ(map.m_settingValues[0], 1.0f);
}

TEST_F(MapInfoFiles, SceneFile) {
  SeededRandom random(1);
  // The scene file is read by the same constructor as the map file; no separate call is needed.
  CMapInfo map(MakeSetup(&random));
  EXPECT_EQ(map.m_mapName, "fixmap");
  EXPECT_EQ(map.m_templateName, "fix_template");
  EXPECT_EQ(map.m_collisionName, "fix_atari");
  EXPECT_EQ(map.m_effectName, "./Resource/map/fix/effect");
  const SceneInfo& s = map.m_sceneInfo;
  EXPECT_EQ(s.collisionLevel, 2);
  EXPECT_EQ(s.mainHierarchy, "main_pos");
  EXPECT_EQ(s.mainName, "stadium");
  EXPECT_EQ(s.mainModel, "fix_stadium");
  ASSERT_EQ(s.layers.size(), 3u);
  EXPECT_TRUE(s.layers[0].projection);
  EXPECT_FALSE(s.layers[1].projection);  // "FALSE"
  EXPECT_FALSE(s.layers[2].projection);  // absent
  EXPECT_EQ(s.layers[2].layer, "roof");

  ASSERT_EQ(s.nodes.size(), 4u);
  EXPECT_EQ(s.nodes[0].resType, RES_MODEL);
  EXPECT_EQ(s.nodes[0].parent, "flags");
  EXPECT_EQ(s.nodes[0].id, 3);
  EXPECT_TRUE(s.nodes[0].transparent);
  // Kept as text, like the positions of the transports.
  EXPECT_EQ(s.nodes[0].boxMax, "1 2 1");
  EXPECT_EQ(s.nodes[1].resType, RES_EFFECT);
  EXPECT_EQ(s.nodes[1].parent, "");
  EXPECT_FALSE(s.nodes[1].projection);
  EXPECT_EQ(s.nodes[2].resType, RES_OTHER);
  EXPECT_EQ(s.nodes[3].resType, RES_OTHER);

  ASSERT_EQ(s.objects.size(), 1u);
  EXPECT_EQ(s.objects[0].animation, "wave");
  EXPECT_TRUE(s.objects[0].projection);
  ASSERT_EQ(s.effects.size(), 1u);
  EXPECT_EQ(s.effects[0].effect, "eff_fx");

  // The second Area with id 0 stays; id 2 is ignored.
  EXPECT_EQ(map.m_goalAreas[0].min, BrelVec3(-1, 0, -1));
  EXPECT_EQ(map.m_goalAreaViews[0][0], 3);
  EXPECT_EQ(map.m_goalAreaViews[0][1], 4);
  EXPECT_EQ(map.m_goalAreas[1].max, BrelVec3(6, 1, 6));

  // Cameras: 2 and 4 defined (2 overwritten), 0, 1 and 3 not; index 5 ignored.
  EXPECT_FALSE(map.m_sceneCameras[0].defined);
  EXPECT_FALSE(map.m_sceneCameras[3].defined);
  EXPECT_TRUE(map.m_sceneCameras[2].defined);
  // The later definition of camera 2 is the one that stays. The defined flag tells a camera that
  // was read from an empty slot.
  EXPECT_EQ(map.m_sceneCameras[2].position, BrelVec3(0, 20, 0));
  EXPECT_FLOAT_EQ(map.m_sceneCameras[2].pitch, 80.0f);
  EXPECT_TRUE(map.m_sceneCameras[4].defined);
  EXPECT_FLOAT_EQ(map.m_sceneCameras[4].yaw, 45.0f);
  EXPECT_FLOAT_EQ(map.m_sceneCameras[4].distance, -20.0f);
  EXPECT_FLOAT_EQ(map.m_sceneCameras[4].tranY, 1.5f);
}

TEST_F(MapInfoFiles, TuningOverwritesTheGameSettings) {
  // Saved first and restored on the last line, so the global does not keep pointing at the
  // settings object that is freed when this test ends. The test uses EXPECT throughout, which does
  // not return early, so the last line is reached after a failed check too.
  CGameSetting* saved = g_pGameSetting;
  auto settings = std::make_unique<CGameSetting>();
  settings->Line = 0.25f;  // not a map parameter: stays
  SeededRandom random(1);
  SMapLoadSetup s = MakeSetup(&random);
  // The map goes on writing through this pointer in the later LoadSettings calls, so the settings
  // have to outlive it. They do: the map is declared later and is destroyed first.
  s.settings = settings.get();
  CMapInfo map(s);

  EXPECT_FLOAT_EQ(settings->gravity, 1.0f);  // 3600 x 1/3600
  EXPECT_FLOAT_EQ(map.m_settingValues[0], 1.0f);
  EXPECT_EQ(settings->cameraTopDuration, 2u);  // 2.9 truncated
  // The map's own copy keeps the fraction; only the whole-number field of the settings loses it.
  EXPECT_FLOAT_EQ(map.m_settingValues[10], 2.9f);
  EXPECT_FLOAT_EQ(settings->cameraDistance, 2.5f);
  EXPECT_FLOAT_EQ(settings->kickYAngleA, 32.5f);
  EXPECT_FLOAT_EQ(settings->rResistence, 38.5f);
  EXPECT_FLOAT_EQ(settings->Line, 0.25f);
  EXPECT_FLOAT_EQ(settings->ballWeight, 34.5f);

  // A second map overwrites every one of the 38 parameters again.
  map.LoadSettings("map/fix/xml/setting2.xml");
  // In this file parameter i holds 100 + i, so a value names its index: 110 is parameter 10 and
  // 137 is parameter 37, the last of the 38.
  EXPECT_FLOAT_EQ(settings->gravity, 2.0f);
  EXPECT_EQ(settings->cameraTopDuration, 110u);
  EXPECT_FLOAT_EQ(settings->cameraDistance, 101.0f);
  EXPECT_FLOAT_EQ(settings->rResistence, 137.0f);
  // Starts at 1 because parameter 0, the gravity, is scaled when it is read and does not follow
  // 100 + i.
  for (int i = 1; i < CMapInfo::kSettingCount; ++i) EXPECT_FLOAT_EQ(map.m_settingValues[i], 100.0f + i) << i;

  // A key missing from a file keeps the dictionary's value.
  map.LoadSettings("map/none/setting.xml");
  EXPECT_FLOAT_EQ(settings->gravity, 2.0f);
  EXPECT_EQ(settings->cameraTopDuration, 110u);

  // A value outside the range setting.xml keeps is refused the same way.
  map.LoadSettings("map/fix/xml/setting_bad.xml");
  EXPECT_FLOAT_EQ(settings->gravity, 2.0f);
  EXPECT_FLOAT_EQ(settings->kickYAngleA, 131.0f);
  EXPECT_FLOAT_EQ(settings->PlayerLowSpeed, 122.0f);
  // Refusal works value by value: -40 is accepted from the same file while the three fields above
  // keep what setting2.xml gave them.
  EXPECT_FLOAT_EQ(settings->cameraDistance, -40.0f);
  g_pGameSetting = saved;
}

TEST(MapLoadSetup, TakesPathsFromTheMapTable) {
  std::map<int32_t, SMapEntry> maps;
  maps[3].Location = "./Resource/map/x/";
  maps[3].Settings = "./Resource/map/x/xml/setting.xml";
  SMapLoadSetup s;
  s.mapId = 3;
  s.UseMapTable(maps);
  EXPECT_EQ(s.mapFolder, "./Resource/map/x/");
  EXPECT_EQ(s.settingsPath, "./Resource/map/x/xml/setting.xml");
  // The same setup is used again, so this also checks that the paths of map 3 are cleared and do
  // not linger.
  s.mapId = 4;  // no entry: empty paths, the table unchanged
  s.UseMapTable(maps);
  EXPECT_EQ(s.mapFolder, "");
  EXPECT_EQ(s.settingsPath, "");
  // A lookup with operator[] would add an empty entry for map 4 and make this 2.
  EXPECT_EQ(maps.size(), 1u);
}

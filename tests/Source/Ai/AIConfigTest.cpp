// The computer players' configuration file: entries, flags, points, the
// game-type trimming and the map section's two loads.
#include <gtest/gtest.h>

#include "Ai/AIConfig.h"
#include "Ai/AIManager.h"

namespace {

const char* kFile = R"(<AIConfig>
  <AIPlayer Id="7" bUseDash="fAlSe" nSelfShootingWaitFrames="33" fSelfShirkMoveDis="2.5"/>
  <AIPlayer Id="7" bUseDash="TRUE" nSelfShootingWaitFrames="44"/>
  <AIPlayer Id="8" bUsePush="no"/>
  <MapInfo Id="3" ShootZoneLT="5,4" ShootZoneRB="1,-4" MapLeftTop="-18,-10" MapRightBottom="18,10">
    <ForbiddenRegion LeftTopCorner="-2,-1" RightBottomCorner="2,1"/>
    <ForbiddenRegion LeftTopCorner="6,6" RightBottomCorner="8,9"/>
  </MapInfo>
  <MapInfo Id="4" ShootZoneLT="1;2" ShootZoneRB="1,2,3" MapLeftTop="" MapRightBottom="3,3"/>
</AIConfig>)";

}  // namespace

TEST(AIConfigTest, EntryFillsEveryFieldAndTheFirstOfTwoWins) {
  SAIConfig c;
  ASSERT_TRUE(LoadAIConfigText(c, kFile, 7));
  EXPECT_FALSE(c.bUseDash);  // "false" in any letter case
  EXPECT_EQ(c.nSelfShootingWaitFrames, 33);
  EXPECT_FLOAT_EQ(c.fSelfShirkMoveDis, 2.5f);
  EXPECT_TRUE(c.bUsePush);            // a missing flag reads true
  EXPECT_EQ(c.nNobodyMoveWaitFrames, 0);  // a missing number reads from ""

  SAIConfig d;
  ASSERT_TRUE(LoadAIConfigText(d, kFile, 8));
  EXPECT_TRUE(d.bUsePush);  // any text but FALSE is true

  SAIConfig untouched;
  untouched.nSelfShootingWaitFrames = 99;
  EXPECT_FALSE(LoadAIConfigText(untouched, kFile, 1234));
  EXPECT_FALSE(LoadAIConfigText(untouched, "<broken", 7));
  EXPECT_EQ(untouched.nSelfShootingWaitFrames, 99);
}

TEST(AIConfigTest, DefaultsAndTheShippedBaseEntry) {
  const SAIConfig d;
  EXPECT_EQ(d.nNoBodyEnterWaitFramesMin, 20);
  EXPECT_FLOAT_EQ(d.fSelfBehindShirkLeftRotateDeg, -60.0f);
  EXPECT_FLOAT_EQ(d.fGoalKeeperMoveToGazeNoise, 4.0f);
  SAIConfig shipped;
  ASSERT_TRUE(LoadAIConfigXml(shipped, "AIConfig.xml", 1001, YB_SOURCE_DIR));
  EXPECT_EQ(shipped.nSelfAutoPassThreat, 60);
  EXPECT_FLOAT_EQ(shipped.fOppTeamUsePushAngle, 0.8f);
}

TEST(AIConfigTest, PointsAndFlags) {
  struct {
    const char* text;
    float x, z;
  } cases[] = {{"1.5,-2", 1.5f, -2.0f}, {"3", 0, 0}, {"1,2,3", 0, 0}, {"", 0, 0}};
  for (const auto& c : cases) {
    const SAIPoint p = ParseAIPoint(c.text);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(p.z, c.z) << c.text;
  }
  EXPECT_FALSE(ParseAIFlag("False"));
  EXPECT_TRUE(ParseAIFlag("FALSEY"));
  EXPECT_TRUE(ParseAIFlag("FALS"));
  EXPECT_TRUE(ParseAIFlag(""));
}

TEST(AIConfigTest, GameTypesWithoutItemsUseNoDashSpecialOrUltimate) {
  SAIConfig c;
  ASSERT_TRUE(LoadAIConfigText(c, kFile, 7));
  c.bUseDash = true;
  c.TrimForGameType(0x13);
  EXPECT_FALSE(c.bUseItem);
  EXPECT_FALSE(c.bUseDash);
  EXPECT_FALSE(c.bUseSpecial);
  EXPECT_FALSE(c.bUseUltimate);
  SAIConfig other;
  other.TrimForGameType(0x12);
  EXPECT_TRUE(other.bUseDash && other.bUseItem && other.bUseSpecial && other.bUseUltimate);
}

TEST(AIConfigTest, MapSectionAndTheSecondMisspelledLoad) {
  SAIMapInfo m;
  ASSERT_TRUE(m.LoadText(kFile, 3));
  ASSERT_EQ(m.regions.size(), 2u);
  EXPECT_FLOAT_EQ(m.regions[1].cx, 7.0f);
  EXPECT_FLOAT_EQ(m.regions[1].cz, 7.5f);
  EXPECT_FLOAT_EQ(m.shootLT.x, 5.0f);
  // An unknown id keeps the zones but no regions.
  EXPECT_FALSE(m.LoadText(kFile, 99));
  EXPECT_TRUE(m.regions.empty());
  EXPECT_FLOAT_EQ(m.shootRB.z, -4.0f);
  // Malformed points read as the origin.
  ASSERT_TRUE(m.LoadText(kFile, 4));
  EXPECT_FLOAT_EQ(m.shootLT.x, 0.0f);
  EXPECT_FLOAT_EQ(m.shootRB.x, 0.0f);
  EXPECT_FLOAT_EQ(m.mapRB.x, 3.0f);

  // The normal match's second read ("AICofnig.xml", id 1) finds no file:
  // the shipped map's regions are gone and its zones stay.
  SAIMapInfo shipped;
  ASSERT_TRUE(shipped.Load("AIConfig.xml", 0, YB_SOURCE_DIR));
  ASSERT_FALSE(shipped.regions.empty());
  EXPECT_FALSE(shipped.Load("AICofnig.xml", 1, YB_SOURCE_DIR));
  EXPECT_TRUE(shipped.regions.empty());
  EXPECT_FLOAT_EQ(shipped.shootLT.x, 16.0f);
}

// The coop guide in a co-op normal match: installed in panel 4 once, only
// for a co-op match that is not a replay, and fed by the players'
// statistics as they rise (a pass starts the label guide, which speaks).
#include "gui/hud/CoopGuide.h"

#include <filesystem>
#include <fstream>

#include "Platform/ByteOrder.h"
#include "actor/Ball.h"

#include "mode/ActorWorldBuilder.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "FakeInMatchHost.h"
#include "gui/hud/HudElements.h"
#include "gui/hud/MatchPresentation.h"
#include "mode/GameModeBase.h"

namespace {

struct CSpeech : CCoopGuideSpeech {
  std::vector<int32_t> speakers;
  void Say(int32_t playerId, const std::u16string&, int32_t) override { speakers.push_back(playerId); }
};

class CoopMatch : public InMatchTest {
 protected:
  void SetUp() override {
    InMatchTest::SetUp();
    // The data manager's constructor made itself the global one.
    ASSERT_EQ(g_pGameDataManager, &data);
    data.m_bSpecialMapGame = 1;
    setup.ownId = 2;
    setup.slots = {{1, 0}, {2, 0}, {3, 1}, {4, 1}};
    setup.fps = 30;
    setup.matchFrames = 60 * 30;
    setup.seed = 5;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(setup, builder));
  }
  void TearDown() override {
    InMatchTest::TearDown();
    mode.ReleaseWorld();
    g_pGameDataManager = saved;
  }
  CPlayer* Player(int32_t id) { return dynamic_cast<CPlayer*>(mode.World().FindPlayer(id)); }

  CGameDataManager* saved = g_pGameDataManager;  // before `data` replaces it
  CGameDataManager data;
  CActorWorldBuilder builder;
  CGameModeBase mode{1};
  SMatchSetup setup;
  CSpeech speech;
};

TEST_F(CoopMatch, InstalledOnceInCoopMatchesOnly) {
  CInMatchPanels& p = Build();
  data.m_bSpecialMapGame = 0;
  EXPECT_FALSE(InstallCoopGuide(p, mode, &speech));
  data.m_bSpecialMapGame = 1;
  data.m_bReplay = 1;
  EXPECT_FALSE(InstallCoopGuide(p, mode, &speech));
  data.m_bReplay = 0;
  ASSERT_TRUE(InstallCoopGuide(p, mode, &speech));
  EXPECT_NE(dynamic_cast<CCoopGuide*>(p.Get(4)), nullptr);
  EXPECT_TRUE(p.IsShown(4));
  EXPECT_TRUE(GuiQuery::IsVisible("gui_coop_left_guide"));
  EXPECT_FALSE(InstallCoopGuide(p, mode, &speech));  // the slot is taken
}

TEST_F(CoopMatch, RisingStatisticsAreTheGuidesEvents) {
  CInMatchPanels& p = Build();
  ASSERT_TRUE(InstallCoopGuide(p, mode, &speech));
  auto* guide = dynamic_cast<CCoopGuide*>(p.Get(4));
  ASSERT_NE(guide, nullptr);
  p.Update();  // the statistics as the guide first sees them
  Player(2)->SendEvent(2, 0);  // a pass by the own team (first team)
  Player(3)->SendEvent(2, 0);  // and one by the other team
  Player(3)->SendEvent(2, 0);
  p.Update();
  EXPECT_EQ(guide->Counter(2), 1);
  EXPECT_EQ(guide->Counter(14), 2);
  // The first pass starts the label guide, spoken over the own player.
  EXPECT_EQ(guide->GuideKind(), CStageGameGuide::kLabel);
  EXPECT_EQ(speech.speakers, std::vector<int32_t>{2});
  p.Update();  // nothing new: nothing counted again
  EXPECT_EQ(guide->Counter(2), 1);
}

// The rules' chances come from the current character's career counters as
// its character data hold them (counter 8 the goals, 9 the assists).
TEST_F(CoopMatch, RuleChancesFollowTheCharactersCareerCounters) {
  const std::string dir = testing::TempDir() + "coop_stats/";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "Co-Guide.xml") << R"(<Co-GuideInfo>
  <Guide Index="1" Event="1" Range1="1" Range2="2" Range3="3" Times="1" Oper="0" PlayerInfo="8">
    <Info Range="0" Ratio="10"/><Info Range="50" Ratio="40"/></Guide>
  <Guide Index="2" Event="1" Range1="1" Range2="2" Range3="3" Times="1" Oper="0" PlayerInfo="9">
    <Info Range="5" Ratio="70"/></Guide>
  <Guide Index="3" Event="1" Range1="1" Range2="2" Range3="3" Times="1" Oper="0" PlayerInfo="0">
    <Info Range="0" Ratio="25"/></Guide>
</Co-GuideInfo>)";
  struct Case {
    bool character;
    uint32_t goals, assists;
    int32_t ratio[3];
  };
  const Case cases[] = {
      {false, 0, 0, {10, 0, 25}},  // no character: every counter reads 0
      {true, 49, 4, {10, 0, 25}},
      {true, 50, 5, {40, 70, 25}},
      {true, 900, 6, {40, 70, 25}},
  };
  for (const Case& c : cases) {
    data.m_Account.m_iCurCharacter = c.character ? 1 : -1;
    uint8_t* block = data.m_Account.m_aCharacters[1].m_aData;
    yb::StoreLE<uint32_t>(block + 144, c.goals);
    yb::StoreLE<uint32_t>(block + 148, c.assists);
    CCoopGuideHost host(mode, nullptr);
    if (c.character) {
      EXPECT_EQ(host.Statistic(8), c.goals);
      EXPECT_EQ(host.Statistic(26), 0u);
    }
    SCoopGuideTables t;
    t.Load(dir, [&](int k) { return host.Statistic(k); });
    ASSERT_EQ(t.rules.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(t.rules.at(i + 1).Ratio, c.ratio[i]) << c.goals << " rule " << i + 1;
  }
  data.m_Account.m_iCurCharacter = -1;
  std::filesystem::remove_all(dir);
}

// A goal of a special kick reaches the guide as the goal's code and then
// the kick's own code (first team 9..12, second team 27..30).
TEST_F(CoopMatch, SpecialKickGoalsReachTheGuide) {
  CInMatchPanels& p = Build();
  ASSERT_TRUE(InstallCoopGuide(p, mode, &speech));
  auto* guide = dynamic_cast<CCoopGuide*>(p.Get(4));
  auto* ball = dynamic_cast<CBall*>(mode.World().Ball());
  ASSERT_TRUE(guide && ball);
  p.Update();
  struct Case {
    int32_t player, kick, code;  // code 0: none but the goal's
  };
  const Case cases[] = {{2, 5, 9}, {2, 10, 10}, {1, 3, 11}, {2, 9, 12}, {3, 5, 27}, {4, 9, 30}, {2, 1, 0}};
  for (const Case& c : cases) {
    int32_t before[31];
    for (int32_t k = 0; k <= 30; ++k) before[k] = guide->Counter(k);
    ball->SetSuperDrift(0.0f, 0.0f, c.kick, nullptr);
    Player(c.player)->SendEvent(0, 1);
    p.Update();
    const int32_t goal = c.player <= 2 ? 1 : 13;
    EXPECT_EQ(guide->Counter(goal), before[goal] + 1) << c.kick;
    for (int32_t k : {9, 10, 11, 12, 27, 28, 29, 30})
      EXPECT_EQ(guide->Counter(k), before[k] + (k == c.code ? 1 : 0)) << "kick " << c.kick << " code " << k;
  }
}

// A goal brings the middle guide, which hides the running match's kick
// gauge while it stands and gives it back when it goes.
TEST_F(CoopMatch, TheMiddleGuideHidesTheKickGaugeWhileItShows) {
  mode.LinkScene();
  ASSERT_NE(mode.BuildPresentation(), nullptr);
  CMatchPresentation pres;
  pres.Begin(mode);
  ASSERT_EQ(g_pMatchPresentation, &pres);
  ASSERT_TRUE(InstallCoopGuide(*pres.Panels(), mode, &speech));
  auto* guide = dynamic_cast<CCoopGuide*>(pres.Panels()->Get(4));
  const CKickGauge* gauge = pres.Hud()->Kick();
  ASSERT_TRUE(guide && gauge);
  EXPECT_TRUE(gauge->IsRender());
  guide->OnGameEvent(1, 1);
  ASSERT_EQ(guide->GuideKind(), CStageGameGuide::kMiddle);
  EXPECT_FALSE(gauge->IsRender());
  for (int i = 0; i < 600 && guide->GuideId() != 0; ++i) guide->Update();
  EXPECT_EQ(guide->GuideId(), 0);
  EXPECT_TRUE(gauge->IsRender());
  pres.End();
}

}  // namespace

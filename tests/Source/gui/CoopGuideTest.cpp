// The coop guide in a co-op normal match: installed in panel 4 once, only
// for a co-op match that is not a replay, and fed by the players'
// statistics as they rise (a pass starts the label guide, which speaks).
#include "gui/CoopGuide.h"

#include <filesystem>

#include "actor/ActorWorldBuilder.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "hud/FakeInMatchHost.h"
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

}  // namespace

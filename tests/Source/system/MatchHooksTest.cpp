// The game client's lockstep step reaches the running mode's match world
// through the session's match hooks: scene steps, tasks only on confirmed
// steps, the complete snapshot around predicted steps, playback through
// the frame stepper, and the own records leaving on the frame tick.
#include "system/NetMatchSessionHooks.h"

#include <gtest/gtest.h>

#include "data/GameDataManager.h"
#include "game/SceneUpdater.h"
#include "mode/GameMode.h"
#include "net/client/GameClient.h"
#include "standin/StandInActors.h"

namespace {

struct MatchHooksTest : ::testing::Test {
  void SetUp() override {
    data->m_eGameModeKind = static_cast<GameModeKind>(1);
    hooks.Install(client.get());
    SMatchSetup s;
    s.slots = {{1, 0}, {2, 1}};
    s.matchFrames = 60 * 60;
    s.seed = 9;
    g_pGameMode->SetRandom(&client->MatchRandom());
    g_pGameMode->EnterMatch();
    ASSERT_TRUE(g_pGameMode->CreateWorld(s, builder));
    g_pGameMode->LinkScene();
    client->m_bGameReady = 1;
    client->m_nMatchLinkMode = 1;
  }
  void TearDown() override {
    mode.reset();
    g_pGameMode = nullptr;
    updater.reset();
    client.reset();
    g_pGameClient = nullptr;
    data.reset();
    g_pGameDataManager = nullptr;
  }
  std::unique_ptr<CGameDataManager> data = std::make_unique<CGameDataManager>();
  std::unique_ptr<CGameClient> client = std::make_unique<CGameClient>();
  std::unique_ptr<CGameMode> mode = std::make_unique<CGameMode>();
  std::unique_ptr<CSceneUpdater> updater = std::make_unique<CSceneUpdater>();
  CNetMatchSessionHooks hooks;
  CStandInBuilder builder;
  CMatchWorld& World() { return g_pGameMode->World(); }
};

TEST_F(MatchHooksTest, ConfirmedStepsRunTheWorldAndTheClock) {
  const int32_t clock = World().Clock();
  for (int i = 0; i < 10; ++i) client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 10u);
  EXPECT_EQ(World().Clock(), clock - 10);
  EXPECT_EQ(client->m_nFrameIndex, 10);
}

// Predicted steps move the world but not the clock; confirmed input back
// restores the world exactly as it was before the first predicted step.
TEST_F(MatchHooksTest, PredictedStepsRollBackCompletely) {
  for (int i = 0; i < 600; ++i) client->OnSceneUpdate();
  const uint64_t before = World().Hash();
  const int32_t clock = World().Clock();
  client->OnFrameConfirm(false);
  EXPECT_TRUE(g_pGameMode->HasSnapshot());
  for (int i = 0; i < 12; ++i) {
    client->OnFrameConfirm(false);  // no change: no second save
    client->OnSceneUpdate();
  }
  EXPECT_EQ(World().Clock(), clock);
  EXPECT_NE(World().Hash(), before);
  client->OnFrameConfirm(true);
  EXPECT_EQ(World().Hash(), before);
  EXPECT_EQ(client->MatchRandom().GetSeed(), World().Random().GetSeed());
}

TEST_F(MatchHooksTest, PlaybackStepsThroughTheFrameStepper) {
  data->m_bReplay = 1;
  updater->Start();
  updater->SetSpeed(CSceneUpdater::kFourfold);
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 4u);
  EXPECT_EQ(hooks.PlaybackFrames(), 4u);
  updater->Pause();
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 4u);
}

TEST_F(MatchHooksTest, NoModeRunningNoWorldStep) {
  data->m_eGameModeKind = static_cast<GameModeKind>(2);  // practice mode not built
  client->OnSceneUpdate();
  EXPECT_EQ(World().Frame(), 0u);
  EXPECT_EQ(hooks.CurrentMode(), nullptr);
}

}  // namespace

// The practice and normal modes build their own worlds: the practice pitch
// holds the local player and two partners; the normal match's world holds
// the computer-player manager, the players and the ball.
#include <gtest/gtest.h>

#include <filesystem>

#include "Ai/AIManager.h"
#include "actor/Player.h"
#include "mode/GameMode.h"
#include "mode/PracticeMode.h"

TEST(PracticeModeTest, ThreePlayersOnThePracticePitch) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CPracticeMode mode;
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.seed = 5;
  s.matchFrames = 600;
  mode.EnterMatch();
  ASSERT_NE(mode.WorldBuilder(), nullptr);
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  const CMatchWorld& w = mode.World();
  ASSERT_EQ(w.SlotCount(), 3);
  EXPECT_EQ(w.Slot(0).playerId, 1);
  EXPECT_EQ(w.Slot(1).playerId, 2);
  EXPECT_EQ(w.Slot(1).team, 1);  // partner 1 plays for team 1,
  EXPECT_EQ(w.Slot(2).team, 0);  // partner 2 for team 0
  for (int i = 0; i < 3; ++i) EXPECT_NE(w.FindPlayer(w.Slot(i).playerId), nullptr) << i;
  EXPECT_NE(w.Ball(), nullptr);
  EXPECT_GE(mode.PartnerPosition(0), 0);
  EXPECT_LT(mode.PartnerPosition(1), 3);
  // The partners' positions are synchronised draws: at least two were made.
  CMatchRandom r;
  r.SetSeed(5);
  int draws = 0;
  while (r.GetSeed() != w.Random().GetSeed() && draws < 100000) r.Rand(), ++draws;
  EXPECT_GE(draws, 2);
  mode.LinkScene();
  for (int i = 0; i < 120; ++i) mode.StepFrame(nullptr, true);
}

TEST(PracticeModeTest, NormalModeWorldHasComputerPlayers) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CGameMode mode;
  SMatchSetup s;
  for (int i = 1; i <= 4; ++i) s.slots.push_back({i, i <= 2 ? 0 : 1});
  s.seed = 9;
  s.matchFrames = 600;
  mode.SetComputerSeats({{3, 1, 1001}, {4, 1, 1001}});
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  ASSERT_NE(mode.Builder().Manager(), nullptr);
  EXPECT_EQ(mode.Builder().Manager()->ControllerCount(), 2u);
  EXPECT_EQ(mode.World().FindPlayer(4) != nullptr, true);
}

// The practice and normal modes build their own worlds: the practice pitch
// holds the local player and two partners; the normal match's world holds
// the computer-player manager, the players and the ball. Every mode's start
// carries the match items of its records.
#include <gtest/gtest.h>

#include <filesystem>

#include "Ai/AIManager.h"
#include "actor/Player.h"
#include "game/MatchRecord.h"
#include "loading/MatchStart.h"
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

TEST(PracticeModeTest, EveryModesStartCarriesItsMatchItems) {
  std::filesystem::current_path(YB_SOURCE_DIR);
  CMatchSetup records;
  records.gameType = 1;  // random drops, the map's item dropper
  records.Player(0).playerId = 1;
  records.Player(0).character.SetInt(SMatchCharacterBlock::kUltimateOffset, 5001);
  // The same tables, rule and ultimates in every mode; the dropper only in
  // the normal match; no items where no match runs.
  for (int kind = 0; kind <= 5; ++kind) {
    const SMatchItemSetup items = ModeMatchItems(kind, records, {});
    const bool match = kind >= 1 && kind <= 4;
    EXPECT_EQ(items.enabled, match) << kind;
    EXPECT_EQ(!items.dropperRule.empty(), kind == 1) << kind;
    if (match) {
      ASSERT_NE(items.Find(1), nullptr) << kind;
      EXPECT_EQ(items.Find(1)->ultimateId, 5001);
      EXPECT_EQ(items.roomRule & 0xF, 1);
    }
  }
  // Practice (game type 5: items, no drops): three drawn items each, and
  // they can be used.
  records.gameType = 5;
  CPracticeMode mode;
  SMatchSetup s;
  s.slots = {{1, 0}};
  s.ownId = 1;
  s.seed = 5;
  s.matchFrames = 600;
  s.items = ModeMatchItems(2, records, {});
  mode.EnterMatch();
  ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
  CMatchWorld& w = mode.World();
  for (size_t i = 0; i < w.ActorCount(); ++i) EXPECT_NE(w.Actor(i).Kind(), EMatchActorKind::ItemDropper);
  auto* self = dynamic_cast<CPlayer*>(w.FindPlayer(1));
  ASSERT_NE(self, nullptr);
  ASSERT_EQ(self->GetItemCount(), 3);
  EXPECT_EQ(self->GetUltimateActionId(), 5001);
  const int32_t first = self->GetItemAt(0)->id;
  EXPECT_GE(first, 6000);
  EXPECT_LE(first, 6012);
  EXPECT_EQ(self->ApplyItemEffect(first), 0);
  EXPECT_EQ(self->GetItemCount(), 2);
  mode.LinkScene();
  for (int i = 0; i < 60; ++i) mode.StepFrame(nullptr, true);
}

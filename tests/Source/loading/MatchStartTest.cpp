#include <gtest/gtest.h>

#include "loading/MatchStart.h"

namespace {

TEST(MatchStart, WorldSetUpTakesEveryPlayerBySlot) {
  CMatchSetup setup;
  setup.mapId = 0xFFFF;
  setup.introFlags = 1;
  setup.Player(4).playerId = 40;
  setup.Player(4).team = 0;
  setup.Player(0).playerId = 10;
  MatchPlayerMap computers;
  computers[1].playerId = 9001;
  computers[1].team = 1;
  SMatchTiming timing;
  timing.fps = 30;
  timing.matchFrames = 900;
  const SMatchSetup w = ToWorldSetup(setup, computers, 10, 77, timing);
  EXPECT_EQ(w.mapId, -1);  // a random map
  EXPECT_TRUE(w.intro);
  EXPECT_EQ(w.seed, 77u);
  EXPECT_EQ(w.ownId, 10);
  EXPECT_EQ(w.fps, 30);
  EXPECT_EQ(w.matchFrames, 900);
  ASSERT_EQ(w.slots.size(), 3u);
  EXPECT_EQ(w.slots[0].playerId, 10);
  EXPECT_EQ(w.slots[1].playerId, 9001);
  EXPECT_EQ(w.slots[1].team, 1);
  EXPECT_EQ(w.slots[2].playerId, 40);
  setup.mapId = 7;
  setup.introFlags = 0x100;  // only the first byte is the intro flag
  const SMatchSetup v = ToWorldSetup(setup, {}, 10, 77, SMatchTiming{});
  EXPECT_EQ(v.mapId, 7);
  EXPECT_FALSE(v.intro);
  EXPECT_EQ(v.slots.size(), 2u);
}

TEST(MatchStart, TheWayBackAfterANormalMatch) {
  struct Case {
    const char* name;
    int gameType;
    int players;
    bool validResult;
    int32_t reason;
    bool replay;
    int type;
    int variant;
  };
  const Case cases[] = {
      {"normal end, three players", 1, 3, true, 1, false, 3, 1},
      {"normal end, two players", 1, 2, true, 1, false, 3, 2},
      {"no result screen game type (low bits 5)", 6, 3, true, 1, false, 2, 2},
      {"replay", 1, 3, true, 1, true, 2, 2},
      {"a player left, empty result", 1, 3, false, 2, false, 2, 2},
      {"server result with first byte 0 (reason 6)", 1, 3, false, 6, false, 2, 2},
      {"a player left, valid result", 1, 3, true, 2, false, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMatchSetup setup;
    setup.gameType = c.gameType;
    for (int i = 0; i < c.players; ++i) setup.Player(i);
    setup.result[0] = c.validResult ? 1 : 0;
    int variant = 0;
    EXPECT_EQ(NormalMatchExitType(setup, c.reason, c.replay, variant), c.type);
    EXPECT_EQ(variant, c.variant);
  }
}

}  // namespace

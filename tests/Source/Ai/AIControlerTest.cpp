// The controller's decisions from fixture situations with a seeded match
// generator, its waits and item use, and the control-state transitions.
#include <gtest/gtest.h>

#include <functional>

#include "AiPitch.h"
#include "Engine/scene/BrelMath.h"
#include "game/MatchInput.h"

namespace {

constexpr int kStandard = 100 + 30;  // style 3 state ids: + situation

struct SDecisionCase {
  const char* name;
  std::function<void(SAiPitch&)> arrange;  // player 1 decides
  uint32_t seed;
  uint8_t kind;     // 0xFF: no command
  int32_t wait;     // -1: no wait
  int32_t special;  // special action given, 0 none
  std::function<void(SAiPitch&, const CAIControler&)> check;
};

void AtMyShootingPoint(SAiPitch& p, float fury) {
  p.Spread();
  p.Place(1, 14.0f, 0.0f);
  p.GiveBall(1);
  p.C(1).ChangeSituation(BALL_SELF);
  p.C(1).shootingPoint = {14.5f, 0.0f};
  p.P(1).SetFury(fury);
}

std::vector<SDecisionCase> Cases() {
  return {
      {"loose ball, a teammate nearer: run to a cell near the ball",
       [](SAiPitch& p) {
         p.Spread();
         p.LooseBall(0.0f, 0.0f);
         p.Place(1, 0.0f, -8.0f);
         p.Place(2, 0.0f, -1.0f);
       },
       7, kCmdMoveTo, 10, 0, nullptr},
      {"loose ball, nobody nearer, remainder not 1: run to the scattered ball",
       [](SAiPitch& p) {
         p.Spread();
         p.LooseBall(0.0f, 0.0f);
         p.Place(1, 0.0f, -1.0f);
       },
       SeedWithFirstDraw(11, 3), kCmdMoveTo, 10, 0,
       [](SAiPitch&, const CAIControler& c) {
         // Through the ball: the aim lies two units past it, within the scatter.
         EXPECT_GT(c.lastPoint[2], 0.0f);
         EXPECT_NEAR(c.lastPoint[0], 0.0f, 0.9f);
       }},
      {"loose ball, remainder 1, no opponent nearer: no command, no wait",
       [](SAiPitch& p) {
         p.Spread();
         p.LooseBall(0.0f, 0.0f);
         p.Place(1, 0.0f, -1.0f);
       },
       SeedWithFirstDraw(11, 1), 0xFF, -1, 0, nullptr},
      {"at the shooting point with fury 709: a normal shot",
       [](SAiPitch& p) { AtMyShootingPoint(p, 709.0f); }, 3, kCmdPassDirection, 20, 0, nullptr},
      {"at the shooting point with fury 709, another seed: still a normal shot",
       [](SAiPitch& p) { AtMyShootingPoint(p, 709.0f); }, 11, kCmdPassDirection, 20, 0, nullptr},
      {"fury 1000, remainder 1, no keeper: the ultimate at the origin",
       [](SAiPitch& p) {
         AtMyShootingPoint(p, 1000.0f);
         p.Mgr().ClearGoalKeepers();
         p.Place(1, 5.0f, 0.0f);  // nobody between me and the origin
       },
       SeedWithFirstDraw(11, 1), kCmdUltimate, 60, 0,
       [](SAiPitch&, const CAIControler& c) {
         EXPECT_FLOAT_EQ(c.lastPoint[0], 0.0f);
         EXPECT_FLOAT_EQ(c.lastPoint[2], 0.0f);
       }},
      {"fury 1000, remainder 1, lane to the origin blocked: the shooting-point test the same frame",
       [](SAiPitch& p) {
         AtMyShootingPoint(p, 1000.0f);
         p.Mgr().ClearGoalKeepers();
         p.Place(4, 7.0f, 0.0f);  // between me and the origin
       },
       SeedWithFirstDraw(11, 1), 0, 0, 0,
       [](SAiPitch&, const CAIControler& c) {
         EXPECT_TRUE(c.lastKind == kCmdPassDirection || c.lastSpecial == 2003) << int(c.lastKind);
         EXPECT_TRUE(c.waitLimit == 20 || c.waitLimit == 60);
       }},
      {"presser, holder facing me: run in front of the holder",
       [](SAiPitch& p) {
         p.Spread();
         p.Place(4, 0.0f, 0.0f, -BrelMath::HALF_PI);  // faces -x, towards me
         p.Place(1, -3.0f, 0.0f);
         p.GiveBall(4);
         p.C(1).ChangeSituation(BALL_OPPONENT);
         p.C(1).role = 3;
       },
       5, kCmdMoveTo, 3, 0,
       [](SAiPitch&, const CAIControler& c) {
         // H + 0.8 F = (-0.8, 0), run through it: two units further.
         EXPECT_NEAR(c.lastPoint[2], 0.0f, 0.01f);
         EXPECT_NEAR(c.lastPoint[0], -0.8f + 2.0f, 0.02f);
       }},
      {"marker of a defending side with no mark target does nothing",
       [](SAiPitch& p) {
         p.Spread();
         p.GiveBall(4);
         p.C(1).ChangeSituation(BALL_OPPONENT);
         p.C(1).role = 2;
         p.C(1).markTarget = nullptr;
       },
       5, 0xFF, -1, 0, nullptr},
  };
}

}  // namespace

TEST(AIControlerTest, DecisionsFromFixtureSituations) {
  for (const SDecisionCase& k : Cases()) {
    SAiPitch pitch;
    k.arrange(pitch);
    pitch.world.Random().SetSeed(k.seed);
    CAIControler& c = pitch.C(1);
    c.ClearWait();
    const int32_t before = c.commandCount;
    c.lastKind = 0xFF;
    c.Update();
    if (k.kind == 0xFF) {
      EXPECT_EQ(c.commandCount, before) << k.name;
    } else if (k.kind != 0) {
      EXPECT_EQ(c.lastKind, k.kind) << k.name;
    }
    if (k.wait >= 0 && k.kind != 0) {
      EXPECT_TRUE(c.waiting) << k.name;
      EXPECT_EQ(c.waitLimit, k.wait) << k.name;
    } else if (k.wait < 0) {
      EXPECT_FALSE(c.waiting) << k.name;
    }
    if (k.check) k.check(pitch, c);
  }
}

TEST(AIControlerTest, NoContestDrawsOncePlusOncePerOpponent) {
  SAiPitch pitch;
  pitch.Spread();
  pitch.LooseBall(0.0f, 0.0f);
  pitch.Place(1, 0.0f, -1.0f);
  const uint32_t seed = SeedWithFirstDraw(11, 1);
  pitch.world.Random().SetSeed(seed);
  pitch.C(1).Update();
  EXPECT_EQ(DrawsBetween(seed, pitch.Seed()), 4);  // the contest draw, one per opponent
}

TEST(AIControlerTest, InactiveWaitsAndCommands) {
  SAiPitch pitch;
  pitch.Spread();
  pitch.LooseBall(0.0f, 0.0f);
  CAIControler& c = pitch.C(1);
  c.active = false;
  const uint32_t s = pitch.Seed();
  c.Update();
  EXPECT_EQ(pitch.Seed(), s);
  EXPECT_EQ(c.commandCount, 0);

  // A wait of n skips exactly n updates.
  c.active = true;
  c.SetWait(3);
  for (int i = 0; i < 3; ++i) {
    c.Update();
    EXPECT_EQ(c.commandCount, 0) << i;
  }
  c.Update();
  EXPECT_GT(c.commandCount, 0);

  // A push without the push flag: no command and no draw.
  c.config.bUsePush = false;
  const int32_t n = c.commandCount;
  const uint32_t s2 = pitch.Seed();
  c.Push({1.0f, 1.0f});
  EXPECT_EQ(c.commandCount, n);
  EXPECT_EQ(pitch.Seed(), s2);

  // A pass to a player carries the receiver's match index (ids 1 to 6:
  // player 5 is index 4).
  c.PassToPlayer(&pitch.P(5));
  EXPECT_EQ(c.lastKind, kCmdPassToPlayer);
  EXPECT_FLOAT_EQ(c.lastPoint[0], 4.0f);
  EXPECT_FLOAT_EQ(c.lastPoint[2], 4.0f);
  c.PassToPlayer(nullptr);
  EXPECT_EQ(c.commandCount, n + 1);
}

TEST(AIControlerTest, ZeroOrReversedTuningValuesDecideWithoutCrashing) {
  SAiPitch pitch;
  pitch.Spread();
  pitch.LooseBall(0.0f, 0.0f);
  pitch.Place(1, 0.0f, -1.0f);
  CAIControler& c = pitch.C(1);
  c.config.nNobobyDashProbability = -1;  // modulo 0
  c.config.nSelfShootProbability = 0;
  c.config.nUseKiciProbability = 0;
  c.config.nNoBodyEnterWaitFramesMin = 30;  // min above max
  c.config.nNoBodyEnterWaitFramesMax = 10;
  const uint32_t s = pitch.Seed();
  c.Update();
  EXPECT_EQ(DrawsBetween(s, pitch.Seed()), 3);  // contest draw, then the scatter's two
  c.ChangeSituation(BALL_NOBODY);
  EXPECT_GE(c.waitLimit, 30);  // 30 + a draw modulo 19, as a reversed range gives
  EXPECT_LT(c.waitLimit, 49);
  c.Shoot({10.0f, 0.0f});
  EXPECT_EQ(aigeo::Mod(12345, 0), 0);
  EXPECT_EQ(aigeo::Mod(12345, -10), 5);
}

TEST(AIControlerTest, ItemUseByIdFuryAndCount) {
  struct {
    int32_t id;
    float fury;
    int items;
    bool used;
  } cases[] = {{6000, 600.0f, 2, false}, {6000, 600.0f, 3, true}, {6000, 599.0f, 1, true},
               {8009, 800.0f, 2, false}, {8009, 700.0f, 1, true}, {7001, 999.0f, 1, true}};
  for (const auto& k : cases) {
    SAiPitch again;
    again.Spread();
    again.LooseBall(0.0f, 0.0f);
    for (int i = 0; i < k.items; ++i) again.P(1).AddItem({k.id, 3});
    again.P(1).SetFury(k.fury);
    CAIControler& d = again.C(1);
    d.current = nullptr;  // no state: the update stops before the items
    d.Update();
    EXPECT_EQ(d.commandCount, 0);
    // A state that gives no command here: only the item can be issued.
    d.current = AIStateTable(3, BALL_GOALKEEPER);
    d.situationStates[BALL_NOBODY] = AIStateTable(3, BALL_GOALKEEPER);
    d.Update();
    EXPECT_EQ(d.commandCount, k.used ? 1 : 0) << k.id << " " << k.fury << " " << k.items;
  }
}

TEST(AIControlerTest, StateTransitionsFollowTheBall) {
  SAiPitch pitch;
  pitch.Spread();
  pitch.LooseBall(0.0f, 0.0f);
  CAIManager& m = pitch.Mgr();
  for (int id = 1; id <= 6; ++id) EXPECT_EQ(pitch.C(id).current->Id(), kStandard + BALL_NOBODY);

  pitch.GiveBall(2);
  for (int id = 1; id <= 6; ++id) pitch.C(id).Update();
  EXPECT_EQ(pitch.C(2).current->Id(), kStandard + BALL_SELF);
  EXPECT_EQ(pitch.C(1).current->Id(), kStandard + BALL_TEAMMATE);
  EXPECT_EQ(pitch.C(4).current->Id(), kStandard + BALL_OPPONENT);
  EXPECT_EQ(m.machines[0].state->Id(), kTeamAttack);
  EXPECT_EQ(m.machines[1].state->Id(), kTeamDefend);
  // The new holder drew its shooting point in the zone of its attack.
  EXPECT_GE(pitch.C(2).shootingPoint.x, 12.0f);

  // The next run of the team machines hands out the roles.
  m.Update();
  EXPECT_EQ(pitch.C(1).role, 1);
  EXPECT_EQ(pitch.C(3).role, 1);
  int pressers = 0;
  for (int id = 4; id <= 6; ++id) pressers += pitch.C(id).role == 3;
  EXPECT_EQ(pressers, 1);

  // The ball goes loose: everybody ends in the nobody state, whose entry
  // waits 20 to 30 frames with one draw.
  pitch.LooseBall(5.0f, -5.0f);
  for (int id = 1; id <= 6; ++id) {
    CAIControler& c = pitch.C(id);
    c.ClearWait();
    const uint32_t s = pitch.Seed();
    c.Update();
    EXPECT_EQ(c.current->Id(), kStandard + BALL_NOBODY) << id;
    EXPECT_TRUE(c.waiting);
    EXPECT_GE(c.waitLimit, 20);
    EXPECT_LE(c.waitLimit, 30);
    EXPECT_EQ(DrawsBetween(s, pitch.Seed()), 1) << id;
  }
  EXPECT_EQ(m.machines[0].state->Id(), kTeamDefend);

  // A keeper holding the ball: the goalkeeper state on both sides.
  m.AddGoalKeeper(pitch.P(6));
  pitch.GiveBall(6);
  pitch.C(1).ClearWait();
  pitch.C(1).Update();
  EXPECT_EQ(pitch.C(1).current->Id(), kGoalKeeper);
}

TEST(AIControlerTest, OtherStyleRowsRunTheirOwnStates) {
  SAiPitch pitch;
  pitch.Spread();
  pitch.GiveBall(2);
  for (int style = 0; style < 3; ++style) {
    CAIControler& c = pitch.C(1);
    c.style = style;
    for (int s = 0; s < 5; ++s) c.situationStates[s] = AIStateTable(style, s);
    c.current = c.situationStates[BALL_NOBODY];
    c.ClearWait();
    c.Update();
    EXPECT_EQ(c.current->Id(), 100 + 10 * style + BALL_TEAMMATE) << style;
    EXPECT_EQ(AIStateById(c.current->Id()), c.current);
  }
  // Every controller is built with the standard row.
  EXPECT_EQ(pitch.C(3).style, 3);
}

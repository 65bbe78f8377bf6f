// The ball's display parts: the colour pulse, the trail of a launch and
// its end, the arrow toward a far ball, the flash as a player takes it, the blob shadow's ground probe and
// the goal's flashes and sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/scene/BrelMath.h"
#include "present/BallPresentation.h"

namespace {

struct Fixture {
  BrelNode world{"world"};
  BrelNode hud{"hud"};
  std::vector<std::string> sounds;
  CBallPresentation ball{&world, &hud, [this](const char* g, const char* n, const BrelVec3&) {
                           sounds.push_back(std::string(g) + "/" + n);
                         }};
  SBallContext ctx;
};

SBallLook Held(int32_t kind) {
  SBallLook l;
  l.holderKind = kind;
  l.position = BrelVec3(0, 0.2f, 0);
  return l;
}

SBallLook Flying(int32_t type, int32_t team, const BrelVec3& dir, float speed = 0.5f) {
  SBallLook l;
  l.kickType = type;
  l.kickerTeam = team;
  l.kickDir = dir;
  l.velocity = dir * speed;
  l.position = BrelVec3(1, 0.5f, 1);
  return l;
}

}  // namespace

TEST(BallPresentation, ColourPulseRepeatsEveryFiveUpdatesInItsComponent) {
  const float expected[] = {BrelMath::Sin(0.3f), BrelMath::Sin(0.6f), BrelMath::Sin(0.9f), BrelMath::Sin(1.2f), 0.0f};
  for (int32_t mode = 0; mode < 3; ++mode) {
    SBallColorPulse pulse;
    pulse.mode = mode;
    for (int turn = 0; turn < 2; ++turn)
      for (float v : expected) {
        const BrelColor c = pulse.Step();
        EXPECT_FLOAT_EQ(mode == 0 ? c.r : mode == 1 ? c.g : c.b, v) << mode;
        EXPECT_EQ(c.r + c.g + c.b - (mode == 0 ? c.r : mode == 1 ? c.g : c.b), 2.0f);  // the others stay 1
        EXPECT_EQ(c.a, 1.0f);
      }
  }
  SBallColorPulse off;
  off.phase = 7;
  EXPECT_EQ(off.Step(), BrelColor(1, 1, 1, 1));
  EXPECT_EQ(off.phase, 0);
}

TEST(BallPresentation, TrailOfALaunchUntilTheBallSlowsOrIsTaken) {
  struct Case {
    int32_t type, team;
    const char* trail;
    bool pulse;
  };
  const Case cases[] = {{0, 0, "eff_ball_shot_s", false},
                        {8, 1, "eff_ball_shot_s_red", false},
                        {3, 0, "eff_ball_shot_surper", true},
                        {9, 1, "eff_ball_shot_surper", true}};
  for (const Case& c : cases) {
    Fixture f;
    f.ball.Update(Held(1), f.ctx);
    EXPECT_EQ(f.ball.Trail(), nullptr);
    f.ball.Update(Flying(c.type, c.team, BrelVec3(0, 0, 1)), f.ctx);
    ASSERT_NE(f.ball.Trail(), nullptr) << c.type;
    EXPECT_STREQ(f.ball.Trail()->GetEffectName().c_str(), c.trail);
    EXPECT_EQ(f.ball.Colour() != BrelColor(1, 1, 1, 1), c.pulse) << c.type;
    EXPECT_EQ(f.ball.Model()->GetColor(), f.ball.Colour());
    // Flying on in the same direction keeps it; slowing down ends it.
    f.ball.Update(Flying(c.type, c.team, BrelVec3(0, 0, 1), 0.1f), f.ctx);
    EXPECT_NE(f.ball.Trail(), nullptr);
    f.ball.Update(Flying(c.type, c.team, BrelVec3(0, 0, 1), 0.03f), f.ctx);
    EXPECT_EQ(f.ball.Trail(), nullptr);
    EXPECT_EQ(f.ball.Colour(), BrelColor(1, 1, 1, 1));
  }
  // A kick of a loose ball (new direction) starts one; a catch ends it; a
  // keeper's throw starts none; nor does a ball that bounces on.
  Fixture f;
  f.ball.Update(Flying(0, 0, BrelVec3(0, 0, 1), 0.01f), f.ctx);
  f.ball.Update(Flying(0, 0, BrelVec3(1, 0, 0)), f.ctx);
  EXPECT_NE(f.ball.Trail(), nullptr);
  f.ball.Update(Held(3), f.ctx);
  EXPECT_EQ(f.ball.Trail(), nullptr);
  f.ball.Update(Flying(1, 0, BrelVec3(0, 0, -1)), f.ctx);
  EXPECT_EQ(f.ball.Trail(), nullptr);
  SBallLook bounced = Flying(1, 0, BrelVec3(0, 0, -1));
  bounced.velocity = BrelVec3(0, 0.3f, -0.3f);
  f.ball.Update(bounced, f.ctx);
  EXPECT_EQ(f.ball.Trail(), nullptr);
}

TEST(BallPresentation, ArrowAtTheLocalFeetTowardAFarBall) {
  struct Case {
    float ballZ;
    int modeKind;
    int32_t missionState, modeState;
    bool local, shown;
  };
  const Case cases[] = {{6.0f, 1, 0, 0, true, true},  {5.0f, 1, 0, 0, true, false}, {6.0f, 1, 0, 4, true, false},
                        {6.0f, 3, 8, 0, true, false}, {6.0f, 3, 5, 0, true, true},  {6.0f, 1, 0, 0, false, false}};
  for (const Case& c : cases) {
    Fixture f;
    const BrelVec3 local(0, 0, 0);
    f.ctx.local = c.local ? &local : nullptr;
    f.ctx.modeKind = c.modeKind;
    f.ctx.missionState = c.missionState;
    f.ctx.modeState = c.modeState;
    SBallLook l = Held(0);
    l.position = BrelVec3(0, 0.2f, c.ballZ);
    f.ball.Update(l, f.ctx);
    EXPECT_EQ(f.ball.Arrow()->IsRender(), c.shown) << c.ballZ << " " << c.modeKind << " " << c.modeState;
    if (c.shown) {
      EXPECT_NEAR(f.ball.Arrow()->GetPosition().z, 1.2f, 1e-5);
      EXPECT_NEAR(f.ball.Arrow()->GetPosition().y, 0.05f, 1e-5);
    }
  }
}

// The flash on the ball plays each time a field player takes it: from a
// free ball, from a keeper, or straight from another player (a steal); it
// rides with the ball and leaves once faded. A keeper's catch and a holder
// who keeps the ball start none.
TEST(BallPresentation, FlashOnTheBallWhenAFieldPlayerTakesIt) {
  struct Step {
    int32_t kind, id;
    float seconds;  // scene time before this frame
    bool restarted, shown;
  };
  const Step steps[] = {
      {0, -1, 0.0f, false, false},  // free
      {1, 3, 0.5f, true, true},     // player 3 takes it
      {1, 3, 1.0f, false, true},    // he keeps it: the flash plays on
      {1, 3, 2.5f, false, false},   // faded
      {1, 5, 0.5f, true, true},     // player 5 steals it
      {3, 1, 0.5f, false, true},    // a keeper catches it: no new flash
      {3, 1, 3.0f, false, false},
      {1, 5, 0.5f, true, true},     // thrown out to player 5
  };
  Fixture f;
  float z = 0.0f;
  for (const Step& s : steps) {
    f.world.Update(s.seconds, false, true);
    const float before = f.ball.GetBallMark()->GetRunTime();
    SBallLook l = Held(s.kind);
    l.holderId = s.id;
    l.position = BrelVec3(1.0f, 0.2f, z += 1.0f);
    f.ball.Update(l, f.ctx);
    BrelEffectNode* mark = f.ball.GetBallMark();
    EXPECT_EQ(mark->IsRender(), s.shown) << s.kind << " " << s.id << " after " << before;
    EXPECT_EQ(f.ball.JustTaken(), s.restarted) << s.id;
    if (s.restarted) {
      EXPECT_EQ(mark->GetRunTime(), 0.0f) << s.id;
    }
    if (s.shown) {
      EXPECT_NEAR(mark->GetPosition().z, z, 1e-5);
    }
  }
}

TEST(BallPresentation, ShadowProbesTheGroundEveryFourthUpdate) {
  Fixture f;
  int probes = 0;
  struct SGround {
    int* probes;
    float y;
  } ground{&probes, 1.5f};
  f.ctx.ground = [](const BrelVec3&, float& y, void* user) {
    auto* g = static_cast<SGround*>(user);
    ++*g->probes;
    y = g->y;
    return true;
  };
  f.ctx.groundUser = &ground;
  SBallLook l = Held(0);
  for (int i = 1; i <= 8; ++i) {
    l.position = BrelVec3(static_cast<float>(i), 3.0f, 0);
    f.ball.Update(l, f.ctx);
    EXPECT_EQ(probes, i / 4) << i;
    EXPECT_EQ(f.ball.Shadow()->GetPosition().x, static_cast<float>(i));  // always follows across
  }
  EXPECT_FLOAT_EQ(f.ball.Shadow()->GetPosition().y, 1.55f);
  f.ctx.shadowTechnique = 1;  // real shadows: no blob
  f.ball.Update(l, f.ctx);
  EXPECT_FALSE(f.ball.Shadow()->IsRender());
}

TEST(BallPresentation, GoalFlashesOnTheHudAndTheWallBrokenSound) {
  Fixture f;
  f.ball.Update(Held(1), f.ctx);
  f.ball.Update(Flying(3, 0, BrelVec3(0, 0, 1)), f.ctx);
  f.ball.OnGoal(Flying(3, 0, BrelVec3(0, 0, 1)), 800.0f, 600.0f, "eff_goal_net", BrelVec3(0, 0, -1));
  ASSERT_EQ(f.hud.GetChildCount(), 2);
  const char* names[] = {"eff_goal_line", "eff_goal"};  // the words' effect drawn over the line's glow
  for (int i = 0; i < 2; ++i) {
    auto* e = dynamic_cast<BrelEffectNode*>(f.hud.GetChild(i));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetEffectName().c_str(), names[i]);
    EXPECT_EQ(e->GetStrength(), 80.0f);
    EXPECT_EQ(e->GetPosition(), BrelVec3(400.0f, -300.0f, 0.0f));
  }
  EXPECT_EQ(f.sounds, std::vector<std::string>{"action/ACA_WallBroken"});
  EXPECT_EQ(f.ball.Trail(), nullptr);
  // The map's effect in the net where the ball went in.
  const BrelNode* net = f.world.GetChild(0)->GetSubNode("eff_goal_net");
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->GetPosition(), BrelVec3(1, 0.5f, 1));
  f.ball.OnGoal(Flying(3, 0, BrelVec3(0, 0, 1)), 800.0f, 600.0f);  // a map without one
  EXPECT_EQ(f.hud.GetChildCount(), 4);
}

// On the match's clock the goal's flashes age by its frames only: drawn
// updates without a new frame (a client waiting for the network) and a
// second update in one frame leave them as they were.
TEST(BallPresentation, GoalFlashesAgeByTheMatchsFrames) {
  Fixture f;
  uint32_t frame = 100;
  f.ball.SetMatchClock([&frame] { return frame; }, 30);
  f.ball.OnGoal(Flying(3, 0, BrelVec3(0, 0, 1)), 800.0f, 600.0f);
  ASSERT_EQ(f.hud.GetChildCount(), 2);
  const auto* words = dynamic_cast<const BrelEffectNode*>(f.hud.GetChild(1));
  ASSERT_NE(words, nullptr);
  for (int i = 0; i < 200; ++i) f.hud.Update(1.0f / 30.0f, false, true);
  EXPECT_EQ(words->GetRunTime(), 0.0f);
  for (int i = 0; i < 15; ++i) {
    ++frame;
    f.hud.Update(1.0f / 30.0f, false, true);
    f.hud.Update(1.0f / 30.0f, false, true);
  }
  EXPECT_NEAR(words->GetRunTime(), 0.5f, 1e-4f);
}

// In a fast playback each drawn frame runs several match frames, one an
// update: the flashes age by the drawn frames then, so at four times speed
// the goal's words stand as long as they did in the match (15 drawn frames
// half a second) while 60 match frames go by.
TEST(BallPresentation, GoalFlashesStandTheirTimeInAFastPlayback) {
  for (int32_t steps : {1, 2, 4, 8}) {
    SCOPED_TRACE(steps);
    Fixture f;
    uint32_t frame = 100;
    f.ball.SetMatchClock([&frame] { return frame; }, 30, [&steps] { return steps; });
    f.ball.OnGoal(Flying(3, 0, BrelVec3(0, 0, 1)), 800.0f, 600.0f);
    const auto* words = dynamic_cast<const BrelEffectNode*>(f.hud.GetChild(1));
    ASSERT_NE(words, nullptr);
    for (int drawn = 0; drawn < 15; ++drawn)
      for (int i = 0; i < steps; ++i) {
        ++frame;
        f.hud.Update(1.0f / 30.0f, false, true);
      }
    EXPECT_NEAR(words->GetRunTime(), 0.5f, 1e-4f);
  }
}

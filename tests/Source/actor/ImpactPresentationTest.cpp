// The ball's impact sounds and effects: noted by the simulation, played by
// the presentation once per confirmed step, never again for a step that is
// predicted, rolled back and stepped anew; noting them changes no state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BallPitch.h"
#include "Engine/scene/BrelEffectNode.h"

namespace {

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST_F(BallPitch, PostImpactSoundsOnceThroughRollbacks) {
  CPlayer* shooter = AddPlayer(1, 0, 10, 0);
  // Straight at the right-hand post of the x = 20 goal, rolled back often.
  // The strike reports the side net's surface (the net meets the post
  // there); the grass follows as it drops back.
  Launch(BrelVec3(12, 0, -2.06f), 120.0f, 0.0f, 4, BrelVec3(30, 0, -2.06f));
  ball->SetLastToucher(static_cast<int32_t>(shooter->Id()));
  CStateWriter start;
  world.Save(start);
  std::vector<std::string> effects;
  const std::vector<std::string> rolled = PresentedSteps(120, 2, &effects);
  const uint64_t rolledHash = world.Hash();
  EXPECT_LT(ball->Velocity().x, 0.0f);  // it came back off the post
  ASSERT_FALSE(rolled.empty());
  EXPECT_EQ(rolled.front(), "BAL_Net.wav");
  EXPECT_EQ(Count(rolled, "BAL_Net.wav"), 1);
  EXPECT_EQ(Count(effects, "eff_ball_net"), 1);
  EXPECT_GE(Count(rolled, "BAL_Grass.wav"), 1);
  // The same steps without rollbacks: the same sounds in the same order
  // and the same state.
  ASSERT_TRUE(world.Restore(start.Bytes().data(), start.Size()));
  EXPECT_EQ(PresentedSteps(120, 0), rolled);
  EXPECT_EQ(world.Hash(), rolledHash);
}

TEST_F(BallPitch, ImpactsByMaterialAndSpeed) {
  struct Row {
    const char* what;
    BrelVec3 at;
    float power, angle;
    BrelVec3 target;
    const char* sound;  // heard at least once
    const char* effect;
  };
  const Row rows[] = {
      {"a drop onto the grass", BrelVec3(0, 2, 0), 0.0f, 0.0f, BrelVec3(0, 0, 1), "BAL_Grass.wav", "eff_ball_grass"},
      {"a shot into the net", BrelVec3(12, 0, 0), 120.0f, 0.0f, BrelVec3(30, 0, 0), "BAL_Net.wav", "eff_ball_net"},
      {"a shot at the side wall", BrelVec3(0, 0, -8), 120.0f, 0.0f, BrelVec3(0, 0, -20), "BAL_Wall.wav", "eff_ball_wall"},
  };
  for (const Row& r : rows) {
    world.Flow().goalInProgress = 0;
    Launch(r.at, r.power, r.angle, 4, r.target);
    std::vector<std::string> effects;
    const std::vector<std::string> heard = PresentedSteps(240, 5, &effects);
    EXPECT_GE(Count(heard, r.sound), 1) << r.what;
    EXPECT_GE(Count(effects, r.effect), 1) << r.what;
  }
  // A ball at rest on the grass touches it every step but is neither
  // heard nor shown.
  Launch(BrelVec3(0, 0, 0), 0.0f, 0.0f, 0, BrelVec3(0, 0, 1));
  PresentedSteps(120, 0);
  std::vector<std::string> effects;
  EXPECT_TRUE(PresentedSteps(60, 0, &effects).empty());
  EXPECT_TRUE(effects.empty());
}

TEST_F(BallPitch, FailedStealExclaimsOnce) {
  CPlayer* holder = AddPlayer(1, 0, 0, -0.7f);
  CPlayer* thief = AddPlayer(2, 1, 0.5f, 0);
  Launch(BrelVec3(0, 0, 0), 0.0f, 0.0f, 0, BrelVec3(0, 0, 1));
  ball->OnPlayerTouch(*holder);
  ASSERT_EQ(ball->HolderId(), 1);
  holder->SetAttributeBase(5, 2.0f);  // never loses the ball
  SHeard sounds;
  BrelNode root("root");
  CImpactPresentation impacts(&root, 60, sounds.Sink(), &sounds);
  world.SetConfirmed(true);
  world.StepActors();
  ball->OnPlayerTouch(*thief);
  EXPECT_EQ(ball->HolderId(), 1);
  impacts.AfterConfirmedStep(world);
  impacts.AfterConfirmedStep(world);
  EXPECT_EQ(sounds.heard, std::vector<std::string>{"ACA_Exclamation"});
  EXPECT_EQ(CImpactPresentationTestAccess::EffectsMade(impacts), std::vector<std::string>{"palay_surprise"});
  EXPECT_EQ(impacts.LiveEffects(), 1);
}

// A car running into a player explodes there once, with its sound.
TEST_F(BallPitch, CarExplosionShowsAndSoundsOnce) {
  SHeard sounds;
  BrelNode root("root");
  CImpactPresentation impacts(&root, 60, sounds.Sink(), &sounds);
  world.Events().Begin(true);
  SMatchEvent e;
  e.kind = EMatchEvent::kCarExplosion;
  e.actorId = 3;
  e.at = BrelVec3(40.0f, 0.0f, 5.0f);
  world.Events().Add(e);
  impacts.AfterConfirmedStep(world);
  impacts.AfterConfirmedStep(world);
  EXPECT_EQ(sounds.heard, std::vector<std::string>{"ACA_CarExplosion"});
  EXPECT_EQ(CImpactPresentationTestAccess::EffectsMade(impacts), std::vector<std::string>{"eff_car_exploding"});
  EXPECT_EQ(impacts.LiveEffects(), 1);
  // Two seconds on the first has run out; the next explosion shows from
  // its start at its own place, alone under the anchor.
  root.Update(0.5f, true, true);
  for (int i = 0; i < 120; ++i) {
    world.Events().Begin(true);
    impacts.AfterConfirmedStep(world);
  }
  EXPECT_EQ(impacts.LiveEffects(), 0);
  world.Events().Begin(true);
  e.at = BrelVec3(-12.0f, 0.0f, 3.0f);
  world.Events().Add(e);
  impacts.AfterConfirmedStep(world);
  EXPECT_EQ(impacts.LiveEffects(), 1);
  auto* anchor = static_cast<BrelNode*>(root.GetChild("ImpactPresentation"));
  ASSERT_NE(anchor, nullptr);
  ASSERT_EQ(anchor->GetChildCount(), 1);
  auto* shown = dynamic_cast<BrelEffectNode*>(anchor->GetChild(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetEffectName(), "eff_car_exploding");
  EXPECT_EQ(shown->GetRunTime(), 0.0f);
  EXPECT_EQ(shown->GetPosition(), e.at);
  root.Update(0.25f, true, true);
  EXPECT_EQ(shown->GetWorldPosition(), e.at);
}

// More explosions at once than nodes were made ready for that effect: the
// oldest showing starts over at the newest place, so a burst never makes
// nodes during the match and every impact still shows where it happened.
TEST_F(BallPitch, EffectBurstReusesTheOldestShowing) {
  SHeard sounds;
  BrelNode root("root");
  CImpactPresentation impacts(&root, 60, sounds.Sink(), &sounds);
  auto* anchor = static_cast<BrelNode*>(root.GetChild("ImpactPresentation"));
  ASSERT_NE(anchor, nullptr);
  std::vector<BrelHierarchy*> firstNodes;
  for (int i = 0; i < 5; ++i) {
    world.Events().Begin(true);
    SMatchEvent e;
    e.kind = EMatchEvent::kCarExplosion;
    e.at = BrelVec3(static_cast<float>(i), 0.0f, 0.0f);
    world.Events().Add(e);
    impacts.AfterConfirmedStep(world);
    if (i < 3) firstNodes.push_back(anchor->GetChild(anchor->GetChildCount() - 1));
  }
  EXPECT_EQ(CImpactPresentationTestAccess::EffectsMade(impacts).size(), 5u);
  ASSERT_EQ(impacts.LiveEffects(), 3);
  ASSERT_EQ(anchor->GetChildCount(), 3);
  // The first two explosions' nodes show the fourth and fifth; the third's
  // still shows its own.
  std::vector<float> xs;
  for (int i = 0; i < anchor->GetChildCount(); ++i) {
    auto* n = dynamic_cast<BrelEffectNode*>(anchor->GetChild(i));
    ASSERT_NE(n, nullptr);
    EXPECT_NE(std::find(firstNodes.begin(), firstNodes.end(), n), firstNodes.end());
    xs.push_back(n->GetPosition().x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{2.0f, 3.0f, 4.0f}));
}

}  // namespace

// The mode's presentation of a running match: the scene with the current
// camera and the characters under the world node, the actor queries of the
// running match, the goal camera through a goal and its shots, and a
// release that leaves the world's characters alone.
#include "mode/GameModePresentation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/scene/BrelScene.h"
#include "actor/ActorWorldBuilder.h"
#include "actor/Character.h"
#include "mode/GameModeBase.h"

namespace {

struct PresentedMatch : ::testing::Test {
  void SetUp() override {
    std::filesystem::current_path(YB_SOURCE_DIR);
    setup.ownId = 2;
    setup.slots = {{1, 0}, {2, 0}, {3, 1}, {4, 1}};
    setup.fps = 30;
    setup.matchFrames = 60 * 30;
    setup.seed = 5;
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(setup, builder));
    p = mode.BuildPresentation();
    mode.LinkScene();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      mode.StepFrame(&input, true);
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / 30.0f, false, true);
    }
  }
  int Characters() const {
    int n = 0;
    for (size_t i = 0; i < p->WorldNode()->GetChildCount(); ++i)
      n += dynamic_cast<CCharacter*>(p->WorldNode()->GetChild(i)) != nullptr;
    return n;
  }
  CActorWorldBuilder builder;
  CGameModeBase mode{1};
  SMatchSetup setup;
  SMatchFrameInput input;
  CModePresentation* p = nullptr;
};

TEST_F(PresentedMatch, SceneCamerasQueriesAndCharacters) {
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(mode.Presentation(), p);
  ASSERT_NE(p->Scene(), nullptr);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  EXPECT_EQ(p->Scene()->GetCamera(), p->Cameras()->Current());
  EXPECT_EQ(p->Cameras()->Current()->GetParent(), p->Scene()->GetRoot());
  EXPECT_EQ(p->WorldNode()->GetParent(), p->Cameras()->Current());
  EXPECT_EQ(Characters(), 6);  // four players, two keepers
  ASSERT_EQ(RunningActorQueries(), p->Queries());
  const IMatchActor* self = RunningActorQueries()->GetSelfPlayer();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->Id(), 2);
  Step(10);
  EXPECT_EQ(p->Cameras()->Current()->GetTargetState(), 1);  // it follows the own player
}

TEST_F(PresentedMatch, GoalCameraThroughAGoalAndItsShots) {
  Step(300);  // intro and kick-off
  const int lines = p->CourseLines();
  mode.OnGoal(1);
  Step(1);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamGoal);
  EXPECT_EQ(p->Scene()->GetCamera(), p->Cameras()->Get(kCamGoal));
  EXPECT_GT(p->CourseLines(), lines);  // the goal's line
  Step(45);                            // past 1 s of the celebration
  EXPECT_EQ(p->Cameras()->Get(kCamGoal)->GetShot(), 1);
  Step(30);
  EXPECT_EQ(p->Cameras()->Get(kCamGoal)->GetShot(), 2);
  Step(5 * 30);  // the celebration is over
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  // Only the current camera hangs in the scene.
  int inScene = 0;
  for (int k = 0; k < kCamSlots; ++k)
    if (CGameCamera* c = p->Cameras()->Get(k)) inScene += c->GetParent() == p->Scene()->GetRoot();
  EXPECT_EQ(inScene, 1);
}

TEST_F(PresentedMatch, ReleaseLeavesTheWorldsCharacters) {
  Step(5);
  mode.ReleasePresentation();
  EXPECT_FALSE(p->Built());
  EXPECT_EQ(RunningActorQueries(), nullptr);
  EXPECT_EQ(p->Scene(), nullptr);
  size_t characters = 0;
  for (size_t i = 0; i < mode.World().ActorCount(); ++i)
    if (auto* c = dynamic_cast<CCharacter*>(&mode.World().Actor(i))) {
      ++characters;
      EXPECT_EQ(c->GetParent(), nullptr);
    }
  EXPECT_EQ(characters, 6u);
  mode.StepFrame(&input, true);  // the world runs on without it
  // Built again for the same world, and then the world goes first.
  p = mode.BuildPresentation();
  EXPECT_EQ(Characters(), 6);
  mode.ReleaseWorld();
  EXPECT_EQ(Characters(), 0);
  mode.ReleasePresentation();
}

}  // namespace

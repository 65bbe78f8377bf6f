// A quest as the player sees it: the shipped quest "Hold the Lead" built
// from its records with the mode's presentation, stepped as the program
// steps it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "Engine/app/BrelInput.h"
#include "Engine/scene/BrelScene.h"
#include "actor/Character.h"
#include "data/QuestList.h"
#include "game/GameCamera.h"
#include "game/MatchTask.h"
#include "mode/OwnControl.h"
#include "mode/QuestMode.h"
#include "present/GameModePresentation.h"
#include "Source/mode/QuestTestSource.h"
#include "Source/net/lockstep/FakeInput.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

struct SKeys : IOwnControlHost {
  SFakeInput buffers;
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

class PresentedQuest : public ::testing::Test {
 protected:
  static constexpr int32_t kHoldTheLead = 4;
  void SetUp() override {
    std::filesystem::current_path(YB_SOURCE_DIR);
    ASSERT_TRUE(tables.Load());
    mode.SetClient(&client);
    mode.SetSource(tables.Source());
    list.Find(kHoldTheLead)->m_nGameTime = 120;  // room to run after the intro
    ASSERT_TRUE(mode.InitQuestGame(kHoldTheLead));
    SMatchSetup s;
    s.slots = {{1, 0}};
    s.ownId = 1;
    s.seed = 4;
    s.fps = 30;  // the game's own frame rate
    mode.EnterMatch();
    ASSERT_TRUE(mode.CreateWorld(s, *mode.WorldBuilder()));
    p = mode.BuildPresentation();
    ASSERT_NE(p, nullptr);
    mode.SetControlHost(&keys);
    mode.InputMap()->SetBuffers(keys.buffers.Buffers());
    mode.LinkScene();
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      mode.UpdateOwnControl();
      mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(mode.OnChannelData(0, channel, data, size));
      });
      keys.buffers.NextFrame();
      StepFrame(mode, nullptr, true);
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / 30.0f, false, true);
    }
  }
  BrelVec3 OwnAt() const {
    const auto* own = dynamic_cast<const CCharacter*>(mode.World().FindPlayer(1));
    return own ? own->Position() : BrelVec3();
  }

  SShippedQuestTables tables;
  CQuestList& list = tables.list;
  CQuietQuestClient client;
  CQuestMode mode;
  SKeys keys;
  CModePresentation* p = nullptr;
};

// The quest opens as a match does, with the flight over the map for the
// intro's six seconds, the give-up refused meanwhile; then play starts at
// once, with no kick-off count, under the team-side view.
TEST_F(PresentedQuest, StartsWithTheFlightOverTheMapAndNoCount) {
  const int32_t fps = mode.Setup().fps;
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamAnimation);
  EXPECT_NE(mode.World().Tasks().FindByName("AnimTask"), nullptr);
  EXPECT_FALSE(mode.CanAbort());
  int frames = 0;
  for (; frames < 10 * fps && !mode.World().Flow().playInput; ++frames) {
    Play(1);
    ASSERT_EQ(mode.World().Tasks().FindByKind(ETaskKind::Wait), nullptr) << "a count at frame " << frames;
  }
  EXPECT_TRUE(mode.World().Flow().playInput);
  EXPECT_NEAR(frames, 6 * fps, 3);
  EXPECT_TRUE(mode.CanAbort());
  for (int i = 0; i < 6 * fps && p->Cameras()->CurrentKind() == kCamAnimation; ++i) Play(1);
  EXPECT_EQ(p->Cameras()->CurrentKind(), kCamTeamSide);
  Play(3 * fps);
  EXPECT_EQ(mode.World().Tasks().FindByKind(ETaskKind::Wait), nullptr);
}

}  // namespace
namespace {

// Up held under keyboard control runs the quest's player (as the quest's
// player entry makes him) up the team-side picture to the far end, beside
// the goal, where the pitch's wall stops him: the camera that follows him
// keeps him in its view on the pitch, never out through the stands.
TEST_F(PresentedQuest, UpHeldKeepsTheOwnPlayerOnThePitchAndInView) {
  const int32_t fps = mode.Setup().fps;
  for (int i = 0; i < 10 * fps && !mode.World().Flow().playInput; ++i) Play(1);
  ASSERT_TRUE(mode.World().Flow().playInput);
  Play(2 * fps);  // the flight's camera hands over
  // Off the goal mouth first (left is the picture's left, across the pitch).
  keys.buffers.Set('k', 203, true);
  Play(fps);
  keys.buffers.Set('k', 203, false);
  Play(5);
  const BrelVec3 aside = OwnAt();
  keys.buffers.Set('k', 200, true);
  int seen = 0;
  bool fromShots = false;
  for (int i = 0; i < 12 * 4; ++i) {
    Play(fps / 4);
    const CGameCamera* cam = p->Cameras()->Current();
    if (p->Cameras()->CurrentKind() != kCamTeamSide) {  // a goal's shots
      fromShots = true;
      continue;
    }
    // The kick-off after them puts him back on his spot while the view
    // still comes from where the shots left it.
    if (std::exchange(fromShots, false)) continue;
    ++seen;
    const BrelVec3 own = OwnAt();
    SCOPED_TRACE(testing::Message() << "step " << i << ", own at " << own.x << ", " << own.z);
    // Inside the pitch's walls (x = -22 and 22, z = -13 and 13).
    EXPECT_LE(std::abs(own.x), 22.0f);
    EXPECT_LE(std::abs(own.z), 13.0f);
    const BrelVec4 c = cam->GetViewProjection().Transform(BrelVec4(own.x, own.y, own.z, 1.0f));
    ASSERT_GT(c.w, 0.0f);
    EXPECT_LE(std::abs(c.x / c.w), 1.0f);
    EXPECT_LE(std::abs(c.y / c.w), 1.0f);
  }
  keys.buffers.Set('k', 200, false);
  EXPECT_GT(seen, 24);
  EXPECT_GT(std::abs(OwnAt().z - aside.z) + std::abs(OwnAt().x - aside.x), 5.0f);  // he ran
}

}  // namespace

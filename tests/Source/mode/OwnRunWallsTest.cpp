// The own player run by held arrow keys, as a person runs him, on the
// shipped default pitch: along its walls and around and out of its goals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ActorMatchClient.h"
#include "InSourceDir.h"
#include "Engine/scene/BrelMath.h"
#include "Source/net/lockstep/FakeInput.h"
#include "actor/Player.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "mode/OwnControl.h"

namespace {

// The keyboard control; the pointer rests over nothing.
struct SKeysHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

class OwnRunWalls : public InSourceDir {
 protected:
  void SetUp() override {
    InSourceDir::SetUp();
    SMatchSetup setup;
    setup.ownId = 1;
    setup.mapId = 1;
    setup.fps = 60;
    setup.matchFrames = 20 * 60 * 60;
    setup.seed = 7;
    setup.slots = {SMatchSlot{1, 0}, SMatchSlot{2, 1}};
    client = std::make_unique<SActorMatchClient>(setup);
    ASSERT_TRUE(client->ok);
    ASSERT_TRUE(client->builder.CollisionLoaded()) << client->builder.Error();
    client->mode.SetControlHost(&host);
    client->mode.InputMap()->SetBuffers(input.Buffers());
    for (int i = 0; i < 4000 && !client->mode.World().Flow().playInput; ++i) Play(1);
    ASSERT_TRUE(client->mode.World().Flow().playInput);
    own = client->builder.Context().players.at(1u);
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      client->mode.UpdateOwnControl();
      client->mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(client->mode.OnChannelData(0, channel, data, size));
      });
      input.NextFrame();
      StepFrame(client->mode, nullptr, true);
    }
  }
  // Stands him at a point, facing along +x, at rest.
  void PlaceAt(float x, float z) {
    own->ResetPose(BrelVec3(x, 0.0f, z), BrelMath::HALF_PI);
    Play(30);
  }

  std::unique_ptr<SActorMatchClient> client;
  SKeysHost host;
  SFakeInput input;
  CPlayer* own = nullptr;
};

// Team 0 in the first half: up runs along +x, right along -z. Held
// against a wall or a net at an angle he slides along it at the pace of his
// run along it, and runs out of a goal past its posts; he stays inside the
// walls and out of the nets' sides.
TEST_F(OwnRunWalls, HeldKeysSlideAlongWallsAndNets) {
  struct Case {
    const char* what;
    float x, z;
    std::vector<int> keys;
    BrelVec3 along;  // the way he slides
    float least;     // how far he gets that way in two seconds
  } cases[] = {
      {"right and up into the side wall at z = -13", 0.0f, -11.0f, {205, 200}, {1, 0, 0}, 4.0f},
      {"right and down past both seams of the side wall at z = -13", 0.0f, -11.0f, {205, 208}, {-1, 0, 0}, 4.0f},
      {"right and up along the x = 22 end", 19.0f, -10.0f, {205, 200}, {0, 0, -1}, 2.0f},  // into the corner
      {"up and left along the x = 22 end, behind a goal", 20.5f, -9.0f, {200, 203}, {0, 0, 1}, 4.0f},
      {"down and right out of a goal, past its post", 21.0f, -1.4f, {208, 205}, {-1, 0, -1}, 3.0f},
      {"left and down along a net's outside, round its post", 21.0f, -3.0f, {203, 208}, {-1, 0, 0}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceAt(c.x, c.z);
    const BrelVec3 from = own->Position();
    for (int k : c.keys) input.Set('k', k, true);
    for (int f = 0; f < 120; ++f) {
      Play(1);
      const BrelVec3 at = own->Position();
      ASSERT_LE(std::abs(at.z), 12.5f + 1e-3f) << "frame " << f;
      ASSERT_LE(std::abs(at.x), 21.5f + 1e-3f) << "frame " << f;
      // Never in a net's side: between its two sides or a body's width
      // outside them.
      const bool inNetSide = std::abs(at.x) > 20.0f && std::abs(at.z) > 1.5f + 1e-3f && std::abs(at.z) < 2.5f - 1e-3f;
      ASSERT_FALSE(inNetSide) << "frame " << f << " at " << at.x << ", " << at.z;
    }
    const BrelVec3 d = own->Position() - from;
    const BrelVec3 way = c.along * (1.0f / std::sqrt(c.along.Dot(c.along)));
    EXPECT_GT(d.Dot(way), c.least) << own->Position().x << ", " << own->Position().z;
    for (int k : c.keys) input.Set('k', k, false);
    Play(30);
  }
}

}  // namespace

// The own player run by held arrow keys, as a person runs him, on the
// shipped default pitch: along its walls and around and out of its goals;
// and crowds pushed against its walls and nets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ActorMatchClient.h"
#include "InSourceDir.h"
#include "Source/net/lockstep/FakeInput.h"
#include "actor/Player.h"
#include "mode/GameModeBase.h"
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
    // Two more who stand on their spots unless a test places them.
    setup.slots = {SMatchSlot{1, 0}, SMatchSlot{2, 1}, SMatchSlot{3, 0}, SMatchSlot{4, 1}};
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
      client->mode.StepFrame(nullptr, true);
    }
  }
  // Stands him at a point, facing along +z, at rest.
  void PlaceAt(float x, float z) {
    own->ResetPose(BrelVec3(x, 0.0f, z), 0.0f);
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
      {"up and left into the east wall", 11.0f, 0.0f, {200, 203}, {0, 0, 1}, 4.0f},
      {"up and right past both seams of the east wall", 11.0f, 0.0f, {200, 205}, {0, 0, -1}, 4.0f},
      {"up and left along the north end", 10.0f, 19.0f, {200, 203}, {1, 0, 0}, 2.0f},  // into the corner
      {"left and down along the north end, behind a goal", 9.0f, 20.5f, {203, 208}, {-1, 0, 0}, 4.0f},
      {"right and up out of a goal, past its post", 1.4f, 21.0f, {205, 200}, {1, 0, -1}, 3.0f},
      {"down and right along a net's outside, round its post", 3.0f, 21.0f, {208, 205}, {0, 0, -1}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceAt(c.x, c.z);
    const BrelVec3 from = own->Position();
    for (int k : c.keys) input.Set('k', k, true);
    for (int f = 0; f < 120; ++f) {
      Play(1);
      const BrelVec3 at = own->Position();
      ASSERT_LE(std::abs(at.x), 12.5f + 1e-3f) << "frame " << f;
      ASSERT_LE(std::abs(at.z), 21.5f + 1e-3f) << "frame " << f;
      // Never in a net's side: between its two sides or a body's width
      // outside them.
      const bool inNetSide = std::abs(at.z) > 20.0f && std::abs(at.x) > 1.5f + 1e-3f && std::abs(at.x) < 2.5f - 1e-3f;
      ASSERT_FALSE(inNetSide) << "frame " << f << " at " << at.x << ", " << at.z;
    }
    const BrelVec3 d = own->Position() - from;
    const BrelVec3 way = c.along * (1.0f / std::sqrt(c.along.Dot(c.along)));
    EXPECT_GT(d.Dot(way), c.least) << own->Position().x << ", " << own->Position().z;
    for (int k : c.keys) input.Set('k', k, false);
    Play(30);
  }
}

// A side of a wall or a net: the plane x = at (or z = at when `alongX`),
// between lo and hi along it.
struct SPlane {
  bool alongX;
  float at, lo, hi;
  float Side(const BrelVec3& p) const { return (alongX ? p.z : p.x) - at; }
  bool Spans(const BrelVec3& p) const {
    const float u = alongX ? p.x : p.z;
    return u > lo && u < hi;
  }
};

// Bodies crowding against the walls and nets: their neighbours and the
// keepers push them about, and none may end up beyond a wall or on the
// other side of a net. The crowds stand on the walls' seams (where the two
// triangles of a wall's quad meet at the rings' heights) and away from them.
TEST_F(OwnRunWalls, CrowdsPushedAgainstWallsAndNetsStayOnTheirSide) {
  std::vector<CPlayer*> players;
  for (uint32_t id = 1; id <= 4; ++id) players.push_back(client->builder.Context().players.at(id));
  // The lower ring meets the east wall's diagonal at z = -16.5 (its upper
  // ring at z = -5.5), the net side x = 2's at z = 20.3125.
  struct Case {
    const char* what;
    SPlane plane;
    BrelVec3 first;  // nearest the plane; the others queue behind him
    BrelVec3 queue;  // from each body to the next one
  } cases[] = {
      {"east wall, on the lower ring's seam", {false, 13.0f, -22.0f, 22.0f}, {12.55f, 0, -16.5f}, {-0.3f, 0, 0}},
      {"east wall, on the upper ring's seam", {false, 13.0f, -22.0f, 22.0f}, {12.55f, 0, -5.5f}, {-0.3f, 0, 0}},
      {"east wall, away from the seams", {false, 13.0f, -22.0f, 22.0f}, {12.55f, 0, 3.0f}, {-0.3f, 0, 0}},
      {"east wall, slanting along the seam", {false, 13.0f, -22.0f, 22.0f}, {12.55f, 0, -16.6f}, {-0.25f, 0, 0.1f}},
      {"north end, on its seam", {true, 22.0f, -13.0f, 13.0f}, {-7.5f, 0, 21.55f}, {0, 0, -0.3f}},
      {"net side from outside, on its seam", {false, 2.0f, 20.0f, 21.5f}, {2.45f, 0, 20.3125f}, {0.3f, 0, 0}},
      {"net side from inside, on its seam", {false, 2.0f, 20.0f, 21.5f}, {1.55f, 0, 20.3125f}, {-0.3f, 0, 0}},
      {"net side of the south goal from outside", {false, -2.0f, -21.5f, -20.0f}, {-2.45f, 0, -20.3125f}, {-0.3f, 0, 0}},
      {"net back from inside", {true, 21.5f, -2.0f, 2.0f}, {0.3f, 0, 21.05f}, {0, 0, -0.3f}},
      // All four on one spot: three neighbours part from the first, more
      // than a metre all told, toward the wall or the net.
      {"east wall, four on the lower ring's seam", {false, 13.0f, -22.0f, 22.0f}, {12.5f, 0, -16.5f}, {-0.02f, 0, 0}},
      {"north end, four on one spot", {true, 22.0f, -13.0f, 13.0f}, {6.0f, 0, 21.5f}, {0, 0, -0.02f}},
      {"north-east corner, four on one spot", {false, 13.0f, -22.0f, 22.0f}, {12.5f, 0, 21.5f}, {-0.015f, 0, -0.015f}},
      {"net side from outside, four on its seam", {false, 2.0f, 20.0f, 21.5f}, {2.5f, 0, 20.3125f}, {0.02f, 0, 0}},
      {"net side from inside, four on its seam", {false, 2.0f, 20.0f, 21.5f}, {1.5f, 0, 20.3125f}, {-0.02f, 0, 0}},
      {"net back from inside, four on one spot", {true, 21.5f, -2.0f, 2.0f}, {-0.5f, 0, 21.0f}, {0, 0, -0.02f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> side;
    for (size_t i = 0; i < players.size(); ++i) {
      const BrelVec3 at = c.first + c.queue * static_cast<float>(i);
      // Placed as a mode places them: the spot is where they stood last.
      players[i]->ResetPose(at, 0.0f);
      players[i]->UpdateWorldMatrix();
      players[i]->UpdateWorldMatrix();
      side.push_back(c.plane.Side(at));
    }
    for (int f = 0; f < 40; ++f) {
      Play(1);
      for (size_t i = 0; i < players.size(); ++i) {
        const BrelVec3 at = players[i]->Position();
        ASSERT_LT(std::abs(at.x), 13.0f) << "player " << i << " frame " << f;
        ASSERT_LT(std::abs(at.z), 22.0f) << "player " << i << " frame " << f;
        if (c.plane.Spans(at)) {
          ASSERT_GT(c.plane.Side(at) * side[i], 0.0f)
              << "player " << i << " frame " << f << " at " << at.x << ", " << at.z;
        }
      }
    }
  }
}

}  // namespace

// The mouse control's held left button with the pointer resting on the
// ball's drawn place, on the shipped default pitch under the program's
// cameras: the view follows the own player (its pivot leads him, glides
// after him and pulls towards the ball), and the held run still goes
// through the ball he pointed at, not off to a touchline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "Source/mode/PresentedMatch.h"
#include "Source/net/lockstep/FakeInput.h"
#include "system/OwnControlHost.h"

namespace {

// The program's host, with the pointer at a fraction of the picture.
struct SPointerHost : COwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override {
    f.controlType = 0;
    f.cursorX = static_cast<int32_t>(fx * 800.0f);
    f.cursorY = static_cast<int32_t>(fy * 600.0f);
  }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
    return PickPitchPoint(BrelCamera::GetCurrent(), fx, fy, out);
  }
  bool PickAimAtCursor(int32_t x, int32_t y, BrelVec3& out) override { return PickGroundAtCursor(x, y, out); }
  float fx = 0.5f, fy = 0.5f;
};

struct HeldPointer : PresentedMatch {
  void SetUp() override {
    setup.mapId = 1;
    setup.matchFrames = 600 * 30;
    PresentedMatch::SetUp();
    if (HasFatalFailure()) return;
    mode.onUpdate = [this] { mode.CGameModeBase::Update(); };
    mode.SetControlHost(&host);
    mode.InputMap()->SetBuffers(fake.Buffers());
    for (int i = 0; i < 400 && !mode.World().Flow().playInput; ++i) Play(1);
    ASSERT_TRUE(mode.World().Flow().playInput);
  }
  void TearDown() override { mode.SetControlHost(nullptr); }
  // One step as the program runs it, the own records looped back as the
  // match link would bring them (the own player is slot 1's).
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      mode.UpdateOwnControl();
      mode.SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(mode.OnChannelData(1, channel, data, size));
      });
      fake.NextFrame();
      StepFrame(mode, nullptr, true);
      p->AfterStep();
      p->AfterConfirmedFrame();
      p->Scene()->Update(1.0f / 30.0f, false, true);
    }
  }
  SPointerHost host;
  SFakeInput fake;
};

// Where a point is drawn, as fractions of the picture from its top left.
void Drawn(const BrelVec3& at, float& x, float& y) {
  const BrelVec4 c = BrelCamera::GetCurrent()->GetViewProjection().Transform(BrelVec4(at.x, at.y, at.z, 1.0f));
  x = (c.x / c.w + 1.0f) * 0.5f;
  y = (1.0f - c.y / c.w) * 0.5f;
}

}  // namespace

TEST_F(HeldPointer, ARestingPointerOnTheBallRunsThroughIt) {
  auto* own = dynamic_cast<CPlayer*>(mode.World().FindPlayer(setup.ownId));
  auto* ball = dynamic_cast<CBall*>(mode.World().Ball());
  ASSERT_TRUE(own != nullptr && ball != nullptr);
  // Beside him and ahead, near a touchline and over the middle: the view's
  // lead and its pull towards the ball are what each case sees differently.
  const struct {
    float ox, oz, bx, bz;
  } cases[] = {{-8, 0, 2, 9}, {0, 0, 10, -10}, {-5, 5, 12, 11}, {5, -5, 16, 8}, {0, 10, 14, -11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from (" << c.ox << ", " << c.oz << ") to the ball at (" << c.bx << ", "
                                      << c.bz << ")");
    // The others far off in a corner; the ball at rest on the grass.
    for (int32_t id : {1, 3, 4})
      if (auto* o = dynamic_cast<CPlayer*>(mode.World().FindPlayer(id)))
        o->ResetPose(BrelVec3(-18.0f, 0.0f, -12.0f + static_cast<float>(id)), 0.0f);
    own->ResetPose(BrelVec3(c.ox, 0.0f, c.oz), BrelMath::HALF_PI);
    ball->PlaceAt(BrelVec3(c.bx, ball->Radius(), c.bz));
    Play(40);
    const BrelVec3 at = ball->SimPosition();
    Drawn(at, host.fx, host.fy);
    fake.Set('m', 0, true);
    float nearest = 1e9f;
    for (int f = 0; f < 240 && nearest > 0.6f; ++f) {
      Play(1);
      const BrelVec3 d = own->Position() - at;
      nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    fake.Set('m', 0, false);
    Play(2);
    EXPECT_LE(nearest, 0.6f);
  }
}

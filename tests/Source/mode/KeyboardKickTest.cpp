// Space under keyboard control on the shipped default pitch, in the
// normal match as the room sets it up: the kick is the player's own aim.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "InSourceDir.h"
#include "Source/net/lockstep/FakeInput.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "loading/MatchStart.h"
#include "mode/GameMode.h"
#include "mode/OwnControl.h"
#include "Source/mode/GameModeBaseAccess.h"

namespace {

constexpr int kSpace = 57;

// The keyboard control; the pointer rests on the pitch at `pointer`.
struct SKeysHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3& out) override {
    out = pointer;
    return true;
  }
  BrelVec3 pointer;
};

class KeyboardKick : public InSourceDir {
 protected:
  bool Start() {
    m = nullptr;  // one normal mode at a time
    CMatchSetup room;
    room.mapId = 1;
    for (int32_t slot = 0; slot < 2; ++slot) {
      SMatchPlayerInfo& p = room.Player(slot);
      p.playerId = slot + 1;
      p.team = slot;
      p.slot = slot;
      p.position = 0;
    }
    SMatchTiming timing;
    timing.matchFrames = 24 * 60;
    timing.halfTimeSeconds = 2;
    m = std::make_unique<CGameMode>();
    m->EnterMatch();
    if (!m->CreateWorld(ToWorldSetup(room, {}, 1, 9, timing), *m->WorldBuilder())) return false;
    m->LinkScene();
    m->SetControlHost(&host);
    if (m->InputMap() == nullptr) return false;
    m->InputMap()->SetBuffers(input.Buffers());
    own = dynamic_cast<CPlayer*>(m->World().FindPlayer(1));
    ball = dynamic_cast<CBall*>(const_cast<IMatchActor*>(m->World().Ball()));
    for (int i = 0; i < m->World().SlotCount(); ++i)
      if (m->World().Slot(i).playerId == 1) ownSlot = i;
    return own != nullptr && ball != nullptr && ownSlot >= 0;
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      m->UpdateOwnControl();
      m->SendOwnRecords([&](const uint8_t* data, uint32_t size, int channel) {
        EXPECT_TRUE(m->OnChannelData(ownSlot, channel, data, size));
      });
      input.NextFrame();
      StepFrame(*m, nullptr, true);
    }
  }
  bool PlayUntilInput() {
    for (int i = 0; i < 60 * 120; ++i) {
      const SMatchFlowState& f = m->World().Flow();
      if (f.phase == kPhaseFirstHalf && f.playInput) return true;
      Play(1);
    }
    return false;
  }
  void TearDown() override {
    if (m) m->ExitMatch();
    m = nullptr;
    InSourceDir::TearDown();
  }

  std::unique_ptr<CGameMode> m;
  SKeysHost host;
  SFakeInput input;
  CPlayer* own = nullptr;
  CBall* ball = nullptr;
  int ownSlot = -1;
};

// Space under keyboard control carries no point: with the ball at his feet
// the kick aims at the goal his team attacks, held arrows or not; without
// it he tackles along his facing. The pointer, wherever it rests on the
// pitch, plays no part (it is the mouse control's aim).
TEST_F(KeyboardKick, AimsAtTheGoalOrAlongHisFacingNeverAtThePointer) {
  constexpr int kLeft = 203;
  const struct {
    const char* what;
    bool ball;
    bool leftHeld;
    float pointerSide;  // the pointer's place across the pitch from him
  } cases[] = {
      {"with the ball, the pointer to his left", true, false, 12.0f},
      {"with the ball, the pointer to his right", true, false, -12.0f},
      {"with the ball and the left arrow held", true, true, -12.0f},
      {"without the ball, the pointer to his left", false, false, 12.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PlayUntilInput());
    if (c.ball) {
      ball->Reset(own);
      for (int i = 0; i < 120 && own->HoldState() != 1; ++i) Play(1);
      ASSERT_EQ(own->HoldState(), 1);
    } else {
      Play(30);
      ASSERT_NE(ball->Holder(), own);
    }
    if (c.leftHeld) {
      input.Set('k', kLeft, true);
      Play(20);
    }
    const BrelVec3 from = own->Position();
    const float yaw = own->Yaw();
    host.pointer = from + BrelVec3(0.0f, 0.0f, c.pointerSide);
    const uint32_t seq = m->OwnControl().LastSequence();
    input.Set('k', kSpace, true);
    Play(1);
    input.Set('k', kSpace, false);
    EXPECT_GT(m->OwnControl().LastSequence(), seq) << "no kick recorded";
    if (!c.ball) {
      // The tackle's aim: ten ahead along his facing.
      EXPECT_NEAR(own->targetX, from.x + 10.0f * std::sin(yaw), 0.05f);
      EXPECT_NEAR(own->targetZ, from.z + 10.0f * std::cos(yaw), 0.05f);
      input.Set('k', kLeft, false);
      m->ExitMatch();
      m = nullptr;
      continue;
    }
    // The goal the own team attacks (team 0: +x in the first half).
    BrelVec3 goal;
    for (size_t i = 0; i < ball->Gates().size(); ++i)
      if (ball->GateTeam(i) != own->Team()) goal = ball->Gates()[i].position;
    const BrelVec3 start = ball->SimPosition();
    for (int i = 0; i < 90 && ball->Holder() != nullptr; ++i) Play(1);
    ASSERT_EQ(ball->Holder(), nullptr) << "the ball never left his foot";
    Play(20);
    BrelVec3 flew = ball->SimPosition() - start;
    flew.y = 0.0f;
    BrelVec3 toGoal = goal - start;
    toGoal.y = 0.0f;
    ASSERT_GT(flew.Length(), 2.0f);
    // Towards the goal, within the aim's spread between its posts and the
    // kick's turn (the pointer stands a quarter turn off that line).
    BrelVec3 toPointer = host.pointer - start;
    toPointer.y = 0.0f;
    EXPECT_GT(flew.Normalized().Dot(toGoal.Normalized()), 0.85f) << flew.x << ", " << flew.z;
    EXPECT_LT(flew.Normalized().Dot(toPointer.Normalized()), 0.5f) << flew.x << ", " << flew.z;
    input.Set('k', kLeft, false);
    m->ExitMatch();
    m = nullptr;
  }
}

}  // namespace

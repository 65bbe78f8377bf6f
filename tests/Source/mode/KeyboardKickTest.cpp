// Space under keyboard control on the shipped default pitch, in the
// normal match as the room sets it up: the kick is the player's own aim.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Source/mode/KeysMatch.h"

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

class KeyboardKick : public KeysMatch {
 protected:
  SKeysHost host;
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
    ASSERT_TRUE(Start(1, host));
    ASSERT_TRUE(PlayUntilInput(kPhaseFirstHalf));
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
      End();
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
    End();
  }
}

}  // namespace

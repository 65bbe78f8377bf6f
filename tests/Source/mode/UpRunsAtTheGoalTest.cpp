// A person on the shipped default pitch, in the normal match as the room
// sets it up, holding the up arrow: in either half and for either team he
// runs at the goal his team attacks, the one the ball's gates give to the
// other team in that half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Source/mode/KeysMatch.h"

namespace {

constexpr int kUp = 200;

// The keyboard control; the pointer rests over nothing.
struct SKeysHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

class UpRunsAtTheGoal : public KeysMatch {
 protected:
  bool Start(int32_t ownId) { return KeysMatch::Start(ownId, host); }
  // The centre of the goal the own team attacks now.
  BrelVec3 AttackedGoal() const {
    for (size_t i = 0; i < ball->Gates().size(); ++i)
      if (ball->GateTeam(i) != own->Team()) return ball->Gates()[i].position;
    ADD_FAILURE() << "no gate for the other team";
    return {};
  }
  // Holds up for a second and checks the run against the attacked goal.
  void HoldUpAndCheck(const std::string& what) {
    SCOPED_TRACE(what);
    const BrelVec3 from = own->Position();
    BrelVec3 toGoal = AttackedGoal() - from;
    toGoal.y = 0.0f;
    // The goal lies down the pitch's length, well ahead of the front row.
    ASSERT_GT(std::abs(toGoal.x), 10.0f);
    toGoal = toGoal * (1.0f / std::sqrt(toGoal.Dot(toGoal)));
    input.Set('k', kUp, true);
    Play(60);
    input.Set('k', kUp, false);
    BrelVec3 ran = own->Position() - from;
    ran.y = 0.0f;
    const float length = std::sqrt(ran.Dot(ran));
    EXPECT_GT(length, 2.0f) << "from " << from.x << ", " << from.z;
    // Straight down the pitch's length, toward that goal's end.
    const float along = std::abs(ran.x) / std::max(length, 1e-6f);
    EXPECT_GT(along, 0.99f) << ran.x << ", " << ran.z;
    EXPECT_GT(ran.Dot(toGoal), 0.0f) << ran.x << ", " << ran.z;
    EXPECT_GT(ran.x * toGoal.x, 0.0f) << ran.x << " toward " << toGoal.x;
    Play(30);
  }

  SKeysHost host;
};

TEST_F(UpRunsAtTheGoal, ForEitherTeamInEitherHalf) {
  for (int32_t ownId : {1, 2}) {
    SCOPED_TRACE("own player " + std::to_string(ownId));
    ASSERT_TRUE(Start(ownId));
    const int32_t team = own->Team();
    EXPECT_EQ(team, ownId - 1);
    ASSERT_TRUE(PlayUntilInput(kPhaseFirstHalf));
    const BrelVec3 firstGoal = AttackedGoal();
    // Team 0 keeps the goal at x = -20 in the first half.
    EXPECT_EQ(firstGoal.x > 0.0f, team == 0) << firstGoal.x;
    HoldUpAndCheck("first half");
    ASSERT_TRUE(PlayUntilInput(kPhaseSecondHalf));
    // The ends change: the other goal now.
    EXPECT_LT(AttackedGoal().x * firstGoal.x, 0.0f);
    HoldUpAndCheck("second half");
    End();
  }
}

}  // namespace

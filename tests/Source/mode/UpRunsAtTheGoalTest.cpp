// A person on the shipped default pitch, in the normal match as the room
// sets it up, holding the up arrow: in either half and for either team he
// runs at the goal his team attacks, the one the ball's gates give to the
// other team in that half.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kUp = 200;

// The keyboard control; the pointer rests over nothing.
struct SKeysHost : IOwnControlHost {
  void ReadFrame(SOwnControlFrame& f) override { f.controlType = 1; }
  bool PickGroundAtCursor(int32_t, int32_t, BrelVec3&) override { return false; }
};

class UpRunsAtTheGoal : public InSourceDir {
 protected:
  // Two people on map 1, one per team, each in his team's front row;
  // `ownId` is the one at this keyboard.
  bool Start(int32_t ownId) {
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
    own = nullptr;
    ball = nullptr;
    m = nullptr;  // one normal mode at a time
    m = std::make_unique<CGameMode>();
    m->EnterMatch();
    if (!m->CreateWorld(ToWorldSetup(room, {}, ownId, 9, timing), *m->WorldBuilder())) return false;
    m->LinkScene();
    m->SetControlHost(&host);
    if (m->InputMap() == nullptr) return false;
    m->InputMap()->SetBuffers(input.Buffers());
    own = dynamic_cast<CPlayer*>(m->World().FindPlayer(ownId));
    ball = dynamic_cast<const CBall*>(m->World().Ball());
    ownSlot = -1;
    for (int i = 0; i < m->World().SlotCount(); ++i)
      if (m->World().Slot(i).playerId == ownId) ownSlot = i;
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
  // Plays on until play input is handed out in `phase`.
  bool PlayUntilInput(int32_t phase) {
    for (int i = 0; i < 60 * 120; ++i) {
      const SMatchFlowState& f = m->World().Flow();
      if (f.phase == phase && f.playInput) return true;
      if (f.phase == kPhaseEnded) return false;
      Play(1);
    }
    return false;
  }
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

  void TearDown() override {
    if (m) m->ExitMatch();
    m = nullptr;
    InSourceDir::TearDown();
  }

  std::unique_ptr<CGameMode> m;
  SKeysHost host;
  SFakeInput input;
  CPlayer* own = nullptr;
  int ownSlot = -1;
  const CBall* ball = nullptr;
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
    m->ExitMatch();
    m = nullptr;
  }
}

}  // namespace

// The attributes and run speeds of the players of the room match the
// shipped world gives a person (tools/play.sh: world.scn, one person and
// the computer players of the empty seats), built as the program builds
// it: the person's block carries no values, so he plays with the game
// settings' player; each computer player with its table entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "ScenarioMatch.h"
#include "TestScenario.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/MatchInput.h"
#include "game/MatchWorld.h"

namespace {

struct SRunSpeeds {
  float withBall = 0.0f;     // fastest steady run holding the ball, units a second
  float withoutBall = 0.0f;  // the same without it
  float attributes[12] = {};
  float fury = 0.0f;
  bool computer = false;
};

class ShippedMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(std::string(yb_test_paths::kBinaryDir) + "/bin");
    std::string error;
    ASSERT_TRUE(scenario.Load(std::string(YB_SOURCE_DIR) + "/tools/testserver/scenarios/world.scn", error)) << error;
    // The person starts the room's match himself (ready alone); the room
    // for one person plays on all six seats, the others the computer's.
    scenario.matchStart = 1;
    scenario.roomSize = 6;
    ASSERT_TRUE(data.Load(20, 4, error)) << error;
    ASSERT_TRUE(BuildScenarioMatch(scenario, scenario.matchSeed, match, error)) << error;
  }

  // The match for `seconds`, the own person running after the ball; each
  // player's attributes at the start and his fastest run over 20 frames in
  // a straight line (the dash's factor left out: nobody dashes while
  // measured, the frames with dash are skipped).
  std::map<int32_t, SRunSpeeds> Run(int seconds) {
    SMatchSimOptions o;
    ApplyScenarioMatch(match, o);
    o.hashEvery = 0;
    o.maxFrames = static_cast<uint32_t>(seconds * match.setup.fps);
    const uint8_t own = static_cast<uint8_t>(match.setup.ownId & 0xFF);
    const CMatchWorld* live = nullptr;
    o.addInput = [&live, own](uint32_t frame, SMatchFrameInput& input) {
      if (live == nullptr || frame % 10 != 0) return;
      const auto* ball = dynamic_cast<const CBall*>(live->Ball());
      if (ball == nullptr) return;
      SSlotInput& slot = input.slots[0];
      SMatchCommand& c = slot.control[slot.controlCount++];
      c = SMatchCommand{};
      c.kind = kCmdRunTo;
      c.playerId = own;
      // With the ball he runs on toward the far goal line.
      const bool holds = ball->HolderId() == static_cast<int32_t>(own) || (ball->HolderId() & 0xFF) == own;
      const BrelVec3 b = ball->SimPosition();
      const float to[3] = {holds ? 0.0f : b.x, 0.0f, holds ? (b.z > 0.0f ? -18.0f : 18.0f) : b.z};
      c.SetPoint(to);
    };
    std::map<int32_t, SRunSpeeds> out;
    struct STrack {
      BrelVec3 from;
      int frames = 0;
      int hold = -1;
    };
    std::map<int32_t, STrack> tracks;
    const float fps = static_cast<float>(match.setup.fps);
    o.afterFrame = [&](const CMatchWorld& world, uint32_t) {
      live = &world;
      for (int s = 0; s < world.SlotCount(); ++s) {
        const int32_t id = world.Slot(s).playerId;
        const auto* p = dynamic_cast<const CPlayer*>(world.FindPlayer(id));
        if (p == nullptr) continue;
        SRunSpeeds& r = out[id];
        if (!tracks.count(id)) {
          for (int i = 0; i < 12; ++i) r.attributes[i] = p->GetAttribute(i);
          r.fury = p->Fury();
          r.computer = p->ControlledByComputer();
        }
        STrack& t = tracks[id];
        const int hold = p->HoldState() == 1 ? 1 : 0;
        const bool running = std::string(p->BodyActionName()) == "Running" && p->speedFactor == 1.0f;
        if (!running || hold != t.hold) {
          t = STrack{p->Position(), 0, running ? hold : -1};
          continue;
        }
        if (++t.frames < 20) continue;
        const BrelVec3 d = p->Position() - t.from;
        const float speed = std::sqrt(d.x * d.x + d.z * d.z) * fps / static_cast<float>(t.frames);
        float& best = hold ? r.withBall : r.withoutBall;
        if (speed > best) best = speed;
        t = STrack{p->Position(), 0, hold};
      }
    };
    SMatchSimResult result;
    EXPECT_TRUE(RunMatchSim(o, result) || result.frames >= o.maxFrames) << result.error;
    return out;
  }

  TestScenario scenario;
  CScenarioProgramData data;
  SScenarioMatch match;
};

}  // namespace

TEST_F(ShippedMatch, ThePersonPlaysWithTheSettingsPlayerAndTheComputersWithTheirEntry) {
  const std::map<int32_t, SRunSpeeds> players = Run(60);
  ASSERT_EQ(players.size(), 6u);
  ASSERT_EQ(match.seats.size(), 5u);
  const SQuestAttribute* entry = g_pGameDataManager->FindQuestAIAttribute(std::to_string(match.seats[0].attrIndex));
  ASSERT_NE(entry, nullptr);
  const CGameSetting& g = SETTINGS;
  // Weak-kick limit, two percentages, full kick power, dribbling speed,
  // steal miss rate, running speed, push miss rate, attack-zone areas,
  // fury gain a second and the fury he starts with.
  const float person[12] = {g.WeakKickLimit * g.KickPowerMax, 100.0f, g.KickPowerMax, 100.0f,
                            g.PlayerLowSpeed, g.StealBallMissRate, g.PlayerHighSpeed, g.PushMissRate,
                            g.AZoneEffectArea, g.AZoneActiveArea, g.furyIncrease, g.furyInit};
  for (const auto& [id, r] : players) {
    const float* want = r.computer ? entry->value : person;
    EXPECT_EQ(r.computer, id != match.setup.ownId) << id;
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(r.attributes[i], want[i]) << "player " << id << " attribute " << i;
    // Seen after the first frame: one frame's gain on the start.
    EXPECT_NEAR(r.fury, want[11], want[10]) << id;
  }
  // The shipped numbers: the person runs 1.4 and dribbles 1.1 (the
  // settings), the computer players of the lowest entry 1.3 and 1.0.
  EXPECT_FLOAT_EQ(person[6], 1.4f);
  EXPECT_FLOAT_EQ(person[4], 1.1f);
  EXPECT_FLOAT_EQ(entry->value[6], 1.3f);
  EXPECT_FLOAT_EQ(entry->value[4], 1.0f);

  // The run speeds on the pitch follow the attributes (about 3 units a
  // second for each unit): 4.2 and 3.3 for the person, 3.9 and 3.0 for a
  // computer player.
  const SRunSpeeds& self = players.at(match.setup.ownId);
  ASSERT_GT(self.withoutBall, 0.0f);
  ASSERT_GT(self.withBall, 0.0f);
  EXPECT_NEAR(self.withoutBall / self.withBall, person[6] / person[4], 0.05f);
  int ran = 0, dribbled = 0;
  for (const auto& [id, r] : players) {
    if (!r.computer) continue;
    if (r.withoutBall > 0.0f && ++ran)
      EXPECT_NEAR(self.withoutBall / r.withoutBall, person[6] / entry->value[6], 0.03f) << id;
    if (r.withBall > 2.0f && ++dribbled)
      EXPECT_NEAR(self.withBall / r.withBall, person[4] / entry->value[4], 0.05f) << id;
  }
  EXPECT_GT(ran, 0);
  EXPECT_GT(dribbled, 0);
}

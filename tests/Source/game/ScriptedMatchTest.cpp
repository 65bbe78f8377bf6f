// The sample gate event script in a headless match of stand-in actors:
// it loads, runs every frame, its effects show in the state hash trace,
// and prediction with rollback gives the same hashes as confirmed steps.
#include <gtest/gtest.h>

#include "game/MatchWorld.h"
#include "game/ScriptActorSet.h"
#include "MatchSim.h"
#include "mode/GameModeBase.h"
#include "Source/mode/GameModeBaseAccess.h"
#include "standin/StandInActors.h"
#include "Source/game/ScriptTestWorld.h"

namespace {

const std::string kGate = std::string(YB_TEST_DATA_DIR) + "/gate.xml";

// The match side of the scripts over the stand-ins: player 1 is the local
// player, the ball is the stand-in ball, read live from the world.
struct CStandInScriptWorld : CScriptTestWorld {
  CMatchWorld* world = nullptr;
  void Sync() {
    if (auto* b = dynamic_cast<CStandInBall*>(world->Ball())) ball = {b->Position()[0], b->Position()[1], b->Position()[2]};
    if (auto* p = dynamic_cast<CStandInPlayer*>(world->FindPlayer(1)))
      player = {p->Position()[0], p->Position()[1], p->Position()[2]};
  }
  bool TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const override {
    const_cast<CStandInScriptWorld*>(this)->Sync();
    return CScriptTestWorld::TargetBox(kind, name, box);
  }
  bool TargetPosition(int32_t type, const BrelString& name, const IScriptBody& self, BrelVec3& p) const override {
    const_cast<CStandInScriptWorld*>(this)->Sync();
    return CScriptTestWorld::TargetPosition(type, name, self, p);
  }
  bool Confirmed() const override { return world->Confirmed(); }
};

struct ScriptedMatch {
  explicit ScriptedMatch(bool withScripts) {
    SMatchSetup s;
    s.slots = {{1, 0}, {2, 1}};
    s.matchFrames = 60 * 30;
    s.seed = 11;
    mode.EnterMatch();
    mode.CreateWorld(s, builder);
    scriptWorld.world = &mode.World();
    if (withScripts) {
      auto set = std::make_unique<CScriptActorSet>(&scriptWorld);
      // Gates across the pitch's middle, where the ball passes at kick-off.
      for (int i = 0; i < 3; ++i) {
        auto gate = std::make_unique<CScriptObject>(BrelString::Format("flag%d", i), i + 1,
                                                    BrelVec3{-2.0f + 2.0f * i, 0, 0}, BrelVec3{1.5f, 1.5f, 1.5f});
        gate->SetAnimations({"flag_wave"});
        EXPECT_TRUE(gate->Script().LoadFile(kGate));
        gate->Script().SetRunning(true);
        set->Add(std::move(gate));
      }
      scripts = static_cast<CScriptActorSet*>(mode.World().AddActor(std::move(set)));
    }
    mode.LinkScene();
  }
  void Frame(uint32_t f, bool confirmed = true) {
    SMatchFrameInput in;
    if (confirmed) {
      input.Generate(mode.World(), f, in);
      StepFrame(mode, &in, true);
    } else {
      StepFrame(mode, nullptr, false);
    }
  }
  CGameModeBase mode{1};
  CStandInBuilder builder;
  CStandInScriptWorld scriptWorld;
  CMatchInputGenerator input{3};
  CScriptActorSet* scripts = nullptr;
};

TEST(ScriptedMatchTest, GateScriptsRunAndShowInTheHashTrace) {
  ScriptedMatch plain(false), scripted(true);
  int differing = 0;
  for (uint32_t f = 1; f <= 600; ++f) {
    plain.Frame(f);
    scripted.Frame(f);
    differing += plain.mode.World().Hash() != scripted.mode.World().Hash();
  }
  EXPECT_EQ(differing, 600);  // the script state is part of every frame's hash
  // Each gate waved, and a gate the ball passed counted one hit and hid.
  int hidden = 0;
  for (size_t i = 0; i < scripted.scripts->Count(); ++i) {
    auto& gate = static_cast<CScriptObject&>(scripted.scripts->Object(i));
    EXPECT_EQ(gate.Animation(), "flag_wave");
    EXPECT_EQ(gate.Script().CommandIndex(), 7);  // held on its GOTOCOMMAND 0
    hidden += !gate.Renders();
  }
  EXPECT_GE(hidden, 1);
  EXPECT_EQ(scripted.scriptWorld.Count("hit"), hidden);
  EXPECT_EQ(scripted.scriptWorld.Count("effect eff_gate_pass"), hidden);
  std::string dump;
  scripted.scripts->Describe(dump);
  EXPECT_NE(dump.find("flag0"), std::string::npos);
}

TEST(ScriptedMatchTest, PredictionAndRollbackGiveTheConfirmedHashes) {
  ScriptedMatch reference(true), checked(true);
  for (uint32_t f = 1; f <= 400; ++f) {
    if (f % 9 == 0) {
      checked.mode.SaveMatchState();
      for (int k = 0; k < 4; ++k) checked.Frame(f, false);
      checked.mode.RestoreMatchState();
    }
    reference.Frame(f);
    checked.Frame(f);
    ASSERT_EQ(reference.mode.World().Hash(), checked.mode.World().Hash()) << "frame " << f;
  }
  // Presentation only on confirmed steps: the same hooks in both.
  EXPECT_EQ(reference.scriptWorld.log, checked.scriptWorld.log);
}

}  // namespace

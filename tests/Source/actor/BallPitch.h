#pragma once
// The embedded default map with the real ball and a goal-counting mode, for
// the ball, kick and goalkeeper tests.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Engine/scene/BrelResourceGroupManager.h"
#include "actor/Ball.h"
#include "present/ImpactPresentation.h"
#include "Source/present/ImpactPresentationAccess.h"
#include "actor/Player.h"
#include "game/MatchTask.h"
#include "game/MatchWorld.h"

// Draws taken from the world's generator since it held `seed`.
inline int DrawsSince(const CMatchWorld& world, uint32_t seed) {
  CMatchRandom r;
  r.SetSeed(seed);
  for (int n = 0; n < 16; ++n) {
    if (r.GetSeed() == world.Random().GetSeed()) return n;
    r.Rand();
  }
  return -1;
}

// The mode's goal handling as far as the ball sees it: a goal raises the
// goal flag and is counted.
class CGoalFlow : public IMatchFlow {
 public:
  explicit CGoalFlow(CMatchWorld& w) : m_world(w) {}
  int ModeKind() const override { return 1; }
  void FreezeWorld() override {}
  void UnfreezeWorld() override {}
  void SetActionPermissions(bool) override {}
  void ResetMatchState() override {}
  void StartHalfTime() override {}
  void StartSecondHalf() override {}
  void ResetForKickOff() override {}
  void ShowPeriodCountdown(int32_t) override {}
  void CreateHalfTimeFade(int32_t, const char*, int32_t) override {}
  int32_t EndGame(int32_t) override { return 0; }
  void OnKickOffWaitEnd() override {}
  void StartKickOff() override {}
  void OnGoal(int32_t gateTeam) override {
    ++goals;
    lastGateTeam = gateTeam;
    m_world.Flow().goalInProgress = 1;
  }
  int goals = 0;
  int32_t lastGateTeam = -1;

 private:
  CMatchWorld& m_world;
};

class BallPitch : public ::testing::Test {
 protected:
  void SetUp() override {
    BrelResourceGroupManager& g = BrelResourceGroupManager::GetSingleton();
    if (!g.IsExistsResourceGroup("ActorTest")) {
      g.CreateResourceGroup("ActorTest");
      g.AddResourceLocation(YB_TEST_DATA_DIR, "FileSystem", "ActorTest", true);
    }
    std::ifstream f(std::string(YB_RESOURCE_DIR) + "/map/default/model/default_atari.col", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    map = BrelSharedPtr<BrelPhyMap>(new BrelPhyMap);
    BrelString error;
    ASSERT_TRUE(map->Parse(text, BrelString("default_atari.col"), error)) << error.c_str();
    map->Prepare();
    ctx.world = &world;
    ctx.collision = map;
    world.SetFlowHandler(&flow);
    SBallSetup setup = SBallSetup::DefaultMap();
    setup.tuning = SBallTuning();  // fixed values, whatever tables are loaded
    auto b = std::make_unique<CBall>(ctx, setup);
    ball = b.get();
    ctx.ball = ball;
    world.AddActor(std::move(b));
  }
  void TearDown() override {
    world.SetFlowHandler(nullptr);
    world.Reset();
  }

  CPlayer* AddPlayer(uint32_t id, int team, float x, float z, float yaw = 0.0f, const char* model = "fixture",
                     bool computer = false) {
    SPlayerSetup s;
    s.id = id;
    s.computer = computer;
    s.team = team;
    s.model = model;
    s.startYaw = yaw;
    s.name = "p" + std::to_string(id);
    s.start[0] = x;
    s.start[2] = z;
    auto p = std::make_unique<CPlayer>(ctx, s);
    CPlayer* raw = p.get();
    ctx.players[id] = raw;
    world.AddActor(std::move(p));
    return raw;
  }
  // A launch from `at` (on the ground) toward `target`.
  void Launch(const BrelVec3& at, float power, float angle, int32_t type, const BrelVec3& target) {
    ball->Reset(nullptr);
    ball->PlaceAt(BrelVec3(at.x, at.y + ball->Radius(), at.z));
    ball->SetSuperDrift(power, angle, type, nullptr);
    ball->KickTowards(target);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ball->Update(1.0f / 60.0f);
  }

  // Every sound the impacts' presentation plays, in order: material sounds
  // by file, group sounds by name.
  struct SHeard : IMaterialSound {
    std::vector<std::string> paths, heard;
    void CreateMaterialSeGroup(int32_t) override {}
    int32_t RegisterMaterialSe(const BrelString& path) override {
      paths.push_back(path);
      return static_cast<int32_t>(paths.size()) - 1;
    }
    void PlayMaterialSe3D(int32_t id, const BrelVec3&) override { heard.push_back(paths[static_cast<size_t>(id)]); }
    MatchSoundSink Sink() {
      return [this](const char*, const char* name, const BrelVec3&) { heard.emplace_back(name); };
    }
  };
  // `frames` world steps as the program runs them, the impacts' presentation
  // told after each; with `rollEvery`, after every such confirmed step three
  // predicted steps (presented too) are rolled back.
  std::vector<std::string> PresentedSteps(int frames, int rollEvery, std::vector<std::string>* effects = nullptr) {
    SHeard sounds;
    BrelNode root("root");
    CImpactPresentation impacts(&root, 60, sounds.Sink(), &sounds);
    EXPECT_TRUE(impacts.LoadMaterials((std::string(YB_RESOURCE_DIR) + "/map/default/xml/material.xml").c_str()));
    for (int f = 1; f <= frames; ++f) {
      world.SetConfirmed(true);
      world.StepActors();
      impacts.AfterConfirmedStep(world);
      impacts.AfterConfirmedStep(world);  // told twice: still once
      if (rollEvery > 0 && f % rollEvery == 0) {
        CStateWriter saved;
        world.Save(saved);
        world.SetConfirmed(false);
        for (int k = 0; k < 3; ++k) {
          world.StepActors();
          impacts.AfterConfirmedStep(world);
        }
        EXPECT_TRUE(world.Restore(saved.Bytes().data(), saved.Size()));
        impacts.AfterConfirmedStep(world);
      }
    }
    if (effects) *effects = CImpactPresentationTestAccess::EffectsMade(impacts);
    std::vector<std::string> heard = sounds.heard;
    for (std::string& h : heard) h = h.substr(h.find_last_of('\\') + 1);
    return heard;
  }

  CMatchWorld world;
  CGoalFlow flow{world};
  SActorContext ctx;
  BrelSharedPtr<BrelPhyMap> map;
  CBall* ball = nullptr;
};


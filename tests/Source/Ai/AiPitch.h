#pragma once
// A small pitch for the computer-player tests: the real field players
// (1 to 3 for team 0, 4 to 6 for team 1, all computer-controlled unless
// told otherwise), the minimal ball and the manager, built from the
// shipped data, in the first half with play input handed out.
#include <filesystem>
#include <memory>

#include "Ai/AIManager.h"
#include "mode/AIWorldBuilder.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "mode/GameModeBase.h"

struct SAiPitch {
  CMatchWorld world;
  CAIWorldBuilder builder{1, YB_SOURCE_DIR};

  explicit SAiPitch(uint32_t seed = 1, bool allComputer = true) {
    std::filesystem::current_path(YB_SOURCE_DIR);
    SMatchSetup setup;
    for (int i = 1; i <= 6; ++i) setup.slots.push_back({i, i <= 3 ? 0 : 1});
    world.SetSlots(setup.slots.data(), 6);
    builder.SetAllComputer(allComputer);
    builder.Build(world, setup);
    world.Random().SetSeed(seed);
    world.Flow().phase = kPhaseFirstHalf;
    world.Flow().playInput = 1;
    for (size_t i = 0; i < Mgr().ControllerCount(); ++i) Mgr().Controller(i).active = true;
  }
  CAIManager& Mgr() { return *builder.Manager(); }
  CPlayer& P(int id) { return *builder.Actors().Context().players.at(static_cast<uint32_t>(id)); }
  CAIControler& C(int id) { return *Mgr().ControllerOf(&P(id)); }
  CBall& Ball() { return *builder.Actors().Ball(); }
  // The pose takes effect at the node update, run here at once.
  void Place(int id, float x, float z, float yaw = 0.0f) {
    P(id).ResetPose(BrelVec3(x, 0.0f, z), yaw);
    P(id).UpdateWorldMatrix();
  }
  // Everybody far from the middle, each side in its own half, unless placed
  // again.
  void Spread() {
    for (int i = 1; i <= 6; ++i) Place(i, i <= 3 ? -15.0f : 15.0f, 10.0f - 4.0f * static_cast<float>(i));
  }
  void GiveBall(int id) { Ball().ResetBall(id); }
  void LooseBall(float x, float z) {
    Ball().ResetBall(-1);
    Ball().SetSimPosition(BrelVec3(x, Ball().Radius(), z));
  }
  uint32_t Seed() const { return world.Random().GetSeed(); }
};

// The number of draws between two generator states.
inline int DrawsBetween(uint32_t from, uint32_t to) {
  CMatchRandom r;
  r.SetSeed(from);
  for (int n = 0; n < 10000; ++n) {
    if (r.GetSeed() == to) return n;
    r.Rand();
  }
  return -1;
}

// The first seed from `start` whose first draw has remainder `rem` modulo `mod`.
inline uint32_t SeedWithFirstDraw(int mod, int rem, uint32_t start = 1) {
  for (uint32_t s = start;; ++s) {
    CMatchRandom r;
    r.SetSeed(s);
    if (r.Rand() % mod == rem) return s;
  }
}

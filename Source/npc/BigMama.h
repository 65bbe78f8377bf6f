#pragma once
// BigMama: hidden in the map NPC group until a match item summons her
// against the other team's goalkeeper. She makes her entrance, runs at the
// keeper, knocks it over and hides again; a phase reset hides her at once.
// She draws nothing from the generator.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;
class CGoalKeeper;

class CBigMama : public CMapNpc {
 public:
  static constexpr float kRunPace = 0.15f;  // units a step (the run's travel)
  static constexpr float kHitDistance = 2.5f;

  explicit CBigMama(const CNpcSpawnInfo& spawn);
  ~CBigMama() override;
  const char* GetRuntimeClass() const override { return "CBigMama"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  // The phase reset: hidden, no state, no effects.
  void Reset() override;
  // Places her and starts the entrance with the summons id.
  void Place(const BrelVec3& position, float yaw, int32_t keeperId, int32_t id) override;
  // The keeper she was summoned against (null: none, or it left).
  CGoalKeeper* Keeper() const;
  // Animation frames played by a state after `steps` steps: the
  // controller's clock, or the steps' worth where the animation has no
  // length (a headless match).
  float AnimFrames(int32_t steps) const;
};

std::unique_ptr<CMapNpc> CreateBigMama(const CNpcSpawnInfo& spawn);
void RegisterBigMamaActions(CActionRegistry& r);

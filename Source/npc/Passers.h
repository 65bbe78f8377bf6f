#pragma once
// Passers-by: map NPCs that walk the legs of a mirrored path in step with
// each other. Each walks one leg, waits until every passer of the match has
// finished its leg, all stand for 150 steps, then all walk the next leg.
// While walking they may throw item boxes and the ball bounces off them.
#include <cstdint>
#include <memory>
#include <vector>

#include "npc/NpcBase.h"

class CActionRegistry;

class CPassers : public CMapNpc {
 public:
  static constexpr float kWalkPace = 0.05f;  // units a step while walking

  explicit CPassers(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CPassers"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}

  bool LoadXml(const std::string& path);
  void StartLeg();
  bool HasReachedTarget() const;
  bool AllWaiting() const;
  // Carries the passer along its facing (the walking pace).
  void WalkForward();
  void SetWaiting(bool waiting);
  bool Leading() const { return m_nPasserBit == 1; }

  uint32_t PasserBit() const { return m_nPasserBit; }
  int32_t DropDelayFrames() const { return m_nDropDelayFrames; }
  int32_t DropDivisor() const { return m_nDropDivisor; }
  const std::vector<BrelVec3>& Path() const { return m_aPathPoints; }
  int32_t TargetPoint() const { return m_nTargetPoint; }
  int32_t StartPoint() const { return m_nStartPoint; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  uint32_t m_nPasserBit = 0;
  int32_t m_nDropDelayFrames = 0;
  int32_t m_nDropDivisor = 0;
  std::vector<BrelVec3> m_aPathPoints;
  int32_t m_nTargetPoint = 0;
  int32_t m_nStartPoint = 0;
};

std::unique_ptr<CMapNpc> CreatePassers(const CNpcSpawnInfo& spawn);
void RegisterPassersActions(CActionRegistry& r);

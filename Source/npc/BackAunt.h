#pragma once
// The river map's aunt: wanders backwards from one free spectator seat to
// another, and falls over, throwing an item box, when the ball runs into
// her while she walks.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CBackAunt : public CMapNpc {
 public:
  static constexpr float kWalkPace = 0.03f;  // units a step, backwards
  // Seat draws before she gives up and keeps her seat.
  static constexpr int kMaxSeatDraws = 64;

  explicit CBackAunt(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CBackAunt"; }
  const std::string& CharacterName() const override;
  CAction* AttachMarkersToHud() override;

  bool LoadXml(const std::string& path);
  // Draws a free seat at least 5 away, takes it and returns the turn that
  // puts her back to it; without such a seat she keeps hers.
  float PickNextSeat(bool* picked = nullptr);
  bool SeatReached() const;
  // The backwards walk's travel (away from her facing).
  void WalkBackwards();

  const BrelVec3& TargetSeat() const { return m_targetPos; }
  float TargetAngle() const { return m_targetAngle; }
  int32_t HeldSeat() const { return m_heldSeat; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  BrelVec3 m_targetPos;
  float m_targetAngle = 0.0f;
  int32_t m_heldSeat = -1;
};

std::unique_ptr<CMapNpc> CreateBackAunt(const CNpcSpawnInfo& spawn);
void RegisterBackAuntActions(CActionRegistry& r);

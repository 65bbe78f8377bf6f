#pragma once
// The river map's cyclist: rides up and down a numbered route, knocks over
// every player he touches (their fury emptied), and falls off, throwing an
// item box, when the ball runs into him.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CBicycleRider : public CMapNpc {
 public:
  static constexpr float kRidePace = 0.08f;  // units a step while riding

  explicit CBicycleRider(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CBicycleRider"; }
  const std::string& CharacterName() const override;
  CAction* AttachMarkersToHud() override;
  void UpdateNpc(float dt) override;

  bool LoadXml(const std::string& path);
  bool WaypointReached() const;
  void NextWaypoint();
  void KnockPlayersOver();
  // Carries him along his facing (the riding animation's travel).
  void RideForward();

  int32_t Direction() const { return m_direction; }
  int32_t WaypointIndex() const { return m_waypoint; }
  const BrelVec3& Target() const { return m_target; }
  const std::map<int32_t, BrelVec3>& Route() const { return m_route; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  friend struct CBicycleRiderTestAccess;
  int32_t m_direction = 0;
  int32_t m_waypoint = 0;
  std::map<int32_t, BrelVec3> m_route;
  BrelVec3 m_target;
};

std::unique_ptr<CMapNpc> CreateBicycleRider(const CNpcSpawnInfo& spawn);
void RegisterBicycleRiderActions(CActionRegistry& r);

#pragma once
// The river map's tour boat: cruises a numbered route and, on the stretches
// between two drop-marked locations, throws item boxes towards the pitch at
// random moments (rooms whose items fall at random only).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CTourShip : public CMapNpc {
 public:
  static constexpr float kSailPace = 0.04f;  // units a step

  struct SLocation {
    BrelVec3 position;
    bool drop = false;
  };

  explicit CTourShip(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CTourShip"; }
  const std::string& CharacterName() const override;
  CAction* AttachMarkersToHud() override;
  bool DropItem() override;
  void CheckBallHit() override {}

  bool LoadXml(const std::string& path);
  bool LocationReached() const;
  void NextLocation();
  void SailForward();

  int32_t Index() const { return m_index; }
  const BrelVec3& Target() const { return m_target; }
  bool DropLeg() const { return m_dropReady != 0; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  friend struct CTourShipTestAccess;
  void TakeLocation(int32_t index);
  int32_t m_step = 1;
  int32_t m_index = 0;
  BrelVec3 m_target;
  uint8_t m_targetDrop = 0;
  std::map<int32_t, SLocation> m_route;
};

std::unique_ptr<CMapNpc> CreateTourShip(const CNpcSpawnInfo& spawn);
void RegisterTourShipActions(CActionRegistry& r);

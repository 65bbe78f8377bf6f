#pragma once
// The river map's couple: seated at their place, they kiss now and then,
// and cry and throw an item box when the ball runs into them. They report
// the spectators' actor kind.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/MapNpcGroup.h"
#include "npc/NpcBase.h"

class CActionRegistry;

class CCouple : public CMapNpc {
 public:
  explicit CCouple(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CCouple"; }
  const std::string& CharacterName() const override;
  CAction* AttachMarkersToHud() override;
  int32_t GetActorKind() const override { return 5; }

  bool LoadXml(const std::string& path);
  // The animation of "Sitdown", "Kiss" or "Cry" (empty when not named).
  std::string AnimationFor(const std::string& key) const;

 private:
  CStringMap m_animations;
};

std::unique_ptr<CMapNpc> CreateCouple(const CNpcSpawnInfo& spawn);
void RegisterCoupleActions(CActionRegistry& r);

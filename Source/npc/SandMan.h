#pragma once
// The Mexico map's sand man: buried under a sand pile, he trips the first
// player (by id) who runs into him, then stamps, jumps up, rages, runs to a
// new place drawn inside his range and lies down there under the pile.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CSandMan : public CMapNpc {
 public:
  static constexpr float kRunPace = 0.06f;  // units a step while running
  static constexpr int kMaxSpotDraws = 64;  // a range without a far point

  explicit CSandMan(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CSandMan"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}

  bool LoadXml(const std::string& path);
  // The next rest place, at least 2 away in x or z; the current one when
  // the range holds none within kMaxSpotDraws tries.
  BrelVec3 PickNewSpot();
  void ShowSandPile(bool show) { m_bPileShown = show ? 1 : 0; }
  bool SandPileShown() const { return m_bPileShown != 0; }
  // The player who falls this step, or null.
  CPlayer* TrampledPlayer() const;

  const BrelVec3& RestPosition() const { return m_vPosition; }
  const BrelVec3& RangeMin() const { return m_vRangeMin; }
  const BrelVec3& RangeMax() const { return m_vRangeMax; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  friend struct CSandManTestAccess;
  BrelVec3 m_vPosition, m_vRangeMin, m_vRangeMax;
  uint8_t m_bPileShown = 1;
};

std::unique_ptr<CMapNpc> CreateSandMan(const CNpcSpawnInfo& spawn);
void RegisterSandManActions(CActionRegistry& r);

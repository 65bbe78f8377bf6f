#pragma once
// The temple's hidden gang: when the ball touches a ground material that
// names the gang's strike, the ball is shot back toward the middle and the
// gang throws out item boxes, one a step, two for each player. It strikes
// again only after the ball has touched some other ground in between.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"

class CActionRegistry;

class CShaolinGang : public CMapNpc {
 public:
  enum EStrike : int32_t { kReady = 0, kStruck = 1, kStriking = 2 };

  explicit CShaolinGang(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CShaolinGang"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}
  // A random direction at a small fixed speed, four draws a box.
  bool DropItem() override;

  int32_t Strike() const { return m_nStrike; }
  void SetStrike(int32_t s) { m_nStrike = s; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  void SurfaceTrigger();
  int32_t m_nStrike = kReady;
};

std::unique_ptr<CMapNpc> CreateShaolinGang(const CNpcSpawnInfo& spawn);
void RegisterShaolinGangActions(CActionRegistry& r);

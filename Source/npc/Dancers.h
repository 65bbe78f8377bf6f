#pragma once
// Three bystanders of the Mexico pitch: the dancer waits and dances and,
// when the ball reaches him, walks off to a free spectator seat (throwing
// an item box when the ball hits him on the way); the guitar player plays
// and pauses; the play boy plays with a ball of his own. The ball bounces
// off all three.
#include <cstdint>
#include <memory>
#include <string>

#include "npc/NpcBase.h"
#include "npc/NpcReactions.h"

class CActionRegistry;

class CDanceGuy : public CMapNpc, public INpcSeatHolder {
 public:
  static constexpr float kWalkPace = 0.05f;  // units a step while walking

  explicit CDanceGuy(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CDanceGuy"; }
  const std::string& CharacterName() const override;
  void Reset() override {}
  int32_t HeldSeat() const override { return m_walk.seat; }

  bool LoadXml(const std::string& path);
  // Reserves a free seat at least 5 away and returns the angle to turn to
  // it; 0 (and the seat kept) when there is none.
  float PickFreeSeat();
  bool HasReachedSeat() const;
  bool MayWake(bool ballNear) { return m_walk.MayWake(ballNear); }
  const SNpcSeat& Seat() const { return m_walk.target; }

 protected:
  void SaveType(CStateWriter& out) const override;
  bool RestoreType(CStateReader& in) override;

 private:
  SNpcSeatWalk m_walk;
};

// The guitar player and the play boy: the ball bounces off them within 0.7,
// held or not, moving or not.
class CPlayBoy : public CMapNpc {
 public:
  explicit CPlayBoy(const CNpcSpawnInfo& spawn, const char* animation = "s_02_playballman_playball");
  const char* GetRuntimeClass() const override { return "CPlayBoy"; }
  const std::string& CharacterName() const override;
  void UpdateNpc(float dt) override;
  void Reset() override {}
};

class CGuitarMan : public CPlayBoy {
 public:
  explicit CGuitarMan(const CNpcSpawnInfo& spawn);
  const char* GetRuntimeClass() const override { return "CGuitarMan"; }
  const std::string& CharacterName() const override;
};

std::unique_ptr<CMapNpc> CreateDanceGuy(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreateGuitarMan(const CNpcSpawnInfo& spawn);
std::unique_ptr<CMapNpc> CreatePlayBoy(const CNpcSpawnInfo& spawn);
void RegisterDancerActions(CActionRegistry& r);

// The free, moving ball within 0.7 (x and z) of an NPC.
bool NpcTouchedByFreeBall(const CMapNpc& npc, bool strictSpeed);

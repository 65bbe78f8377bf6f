#pragma once
// The car tasks and their cars. A task sends a car every two to seven
// seconds for the whole match; a car drives by itself (its model's travel
// animation, "bg01_bus.anim" and the others in the NPC resource group),
// and the first player whose box it touches falls over with no fury left
// while the car explodes. On the river map ("CarTask_HR") the cars keep to
// the road's collision surface and leave when it ends; on the second car
// map ("CarTask_SH") they follow one of two fixed routes.
//
// Cars come and go during the match: a car's actor id names its route and
// model, so a rollback can make a car that left again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/scene/BrelPhyBaseGeom.h"
#include "Engine/scene/BrelTriColResBuf.h"
#include "game/MatchPool.h"
#include "npc/MapNpcGroup.h"
#include "npc/NpcBase.h"

struct SCarModel {
  const char* model;
  float length, width, height;
};
// "bg01_iveco", "bg01_che", "bg01_bus", "bg01_santana".
const SCarModel& CarModel(int32_t index);
constexpr int32_t kCarModelCount = 4;
// Cars on the road at once, with room to spare: a task sends one every two
// seconds at the most.
constexpr size_t kCarsAtOnce = 16;

enum class ECarRoute : int32_t { River = 0, RouteA = 1, RouteB = 2 };

// Cars come and go all match: their blocks are the match pool's.
class CCar : public CNpcBase, public CMatchPooled {
 public:
  static constexpr int32_t kIdBase = 0x10000;
  // Room for this many cars at once, made when the map's car tasks are.
  static void Reserve(size_t cars);

  CCar(CMapNpcGroup& owner, int32_t model, ECarRoute route);
  const char* GetRuntimeClass() const override { return "CCar"; }
  int32_t GetActorKind() const override { return 6; }
  int32_t Id() const override { return kIdBase + static_cast<int32_t>(m_route) * 16 + m_model; }
  const std::string& CharacterName() const override;
  void SnapToGround() override {}
  void Reset() override {}
  void OnBallEvent(int32_t /*code*/) override {}
  virtual void OnExtraEvent(int32_t /*value*/) {}

  void Step(CMatchWorld& world) override;
  // While the match runs: the frame state, the player hit, the travel;
  // then the route's own rows.
  virtual void UpdateCar(float dt);
  // The first player of the player map in the car's box (and not immune)
  // falls over; the car explodes. True when a player was hit.
  bool HitPlayers();
  int32_t Model() const { return m_model; }
  ECarRoute Route() const { return m_route; }
  CMapNpcGroup& Owner() const { return m_owner; }

 protected:
  virtual void FollowRoute() {}
  CMapNpcGroup& m_owner;
  int32_t m_model;
  ECarRoute m_route;
};

// The river map's car: glued to the road (collide layer 8), tilted along
// its slopes; it leaves where the road ends or forks.
class CCarHR : public CCar {
 public:
  // `place`: draw the start and put the car on the road (false on a
  // restore, whose bytes bring the place).
  CCarHR(CMapNpcGroup& owner, int32_t model, bool place);
  const char* GetRuntimeClass() const override { return "CCarHR"; }
  void KeepOnRoad();
  bool AlignToRoad();

 protected:
  void FollowRoute() override { KeepOnRoad(); }

 private:
  // Scratch of the road query (rebuilt every step, never state).
  BrelPhySegment m_probe{BrelVec3(), BrelVec3()};
  BrelTriColResBuf m_hits{8};
};

// The second car map's two routes.
class CCarSH : public CCar {
 public:
  CCarSH(CMapNpcGroup& owner, int32_t model, ECarRoute route, bool place);
  const char* GetRuntimeClass() const override { return "CCarSH"; }
  static float RampAngle();

 protected:
  void FollowRoute() override;
};

// The task of either map: per car one draw for the model, one for the
// start or route, one for the next delay.
class CCarTask : public CCarTaskBase {
 public:
  CCarTask(const SCarTaskParams& p, bool secondMap);
  void Start(int32_t arg) override;
  void Finish(bool normal) override;
  void Update() override;
  const char* GetName() const override { return m_secondMap ? "CarTask_SH" : "CarTask_HR"; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;

  bool Running() const { return m_running != 0; }
  int32_t Delay() const { return m_delay; }
  int32_t Counter() const { return m_counter; }
  int32_t Remaining() const { return m_remaining; }

 private:
  CMapNpcGroup* m_owner;
  int32_t m_index;
  bool m_secondMap;
  int32_t m_delay = 2;
  int32_t m_counter = 0;
  int32_t m_remaining = 0;
  uint8_t m_running = 0;
};

std::unique_ptr<CCarTaskBase> CreateCarTaskHR(const SCarTaskParams& p);
std::unique_ptr<CCarTaskBase> CreateCarTaskSH(const SCarTaskParams& p);
// A car of that actor kind and id with no place yet (null: not a car).
std::unique_ptr<CCharacter> CreateCarForRestore(CMapNpcGroup& owner, int32_t kind, int32_t id);

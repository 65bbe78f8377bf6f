#pragma once
// Small stand-in match actors: enough football for the match flow, the
// rollback and the hash traces to be exercised from kick-off to the end
// before the real characters, ball and keepers arrive. Plain single
// precision maths (sqrt only), state saved byte for byte.
//
// Pitch: x along the length (goals at x = -kHalfLength defended by team 0,
// x = +kHalfLength by team 1), z across, y up (always 0 here).
#include <cstdint>
#include <memory>
#include <string>

#include "game/MatchActor.h"
#include "mode/GameModeBase.h"

namespace standin {
constexpr float kHalfLength = 20.0f;
constexpr float kHalfWidth = 12.0f;
constexpr float kGoalHalfWidth = 3.0f;
constexpr float kRunSpeed = 0.15f;
constexpr float kReach = 0.8f;
}  // namespace standin

class CStandInPlayer : public IMatchActor {
 public:
  CStandInPlayer(int32_t id, int32_t team, int32_t order);
  EMatchActorKind Kind() const override { return EMatchActorKind::Player; }
  int32_t Id() const override { return m_id; }
  int32_t Team() const override { return m_team; }
  void Step(CMatchWorld& world) override;
  void AddControl(const SMatchCommand& record) override;
  void AddSAControl(const SActionRecord& record) override;
  void AddItemControl(const SActionRecord& record) override;
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  void PlaceForHalf(const char* half) override;
  void OnMatchEnd() override { m_moving = 0; }
  void OnGoal(int32_t scoringTeam) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  const float* Position() const { return m_pos; }
  int32_t Goals() const { return m_goals; }
  void AddItem(int32_t id) { m_items += id; }

 private:
  void StartPosition(float out[3]) const;

  int32_t m_id, m_team, m_order;
  float m_pos[3] = {0, 0, 0};
  float m_target[3] = {0, 0, 0};
  float m_yaw = 0.0f;
  float m_fury = 0.0f;
  uint8_t m_moving = 0;
  uint8_t m_pendingKick = 0;  // 10 shoot, 12 kick, 11 / 4 pass
  float m_kickPoint[3] = {0, 0, 0};
  int32_t m_saUsed = 0;
  int32_t m_items = 0;
  int32_t m_goals = 0;
  uint8_t m_secondHalf = 0;
};

class CStandInBall : public IMatchActor {
 public:
  EMatchActorKind Kind() const override { return EMatchActorKind::Ball; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void ResetBall(int32_t holderId) override;
  void OnMatchEnd() override { m_ended = 1; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  // A kick from `from` towards `to` with the given speed per frame.
  void Kick(int32_t kicker, const float from[3], const float to[3], float speed);
  int32_t Holder() const { return m_holder; }
  const float* Position() const { return m_pos; }
  // Nobody takes the ball for a few frames after a kick.
  bool Free() const { return m_holder < 0 && m_cooldown == 0; }
  void SetHolder(int32_t id) { m_holder = id; }

 private:
  float m_pos[3] = {0, 0, 0};
  float m_vel[3] = {0, 0, 0};
  int32_t m_holder = -1;
  int32_t m_lastShooter = -1;
  int32_t m_cooldown = 0;
  uint8_t m_ended = 0;
};

class CStandInKeeper : public IMatchActor {
 public:
  explicit CStandInKeeper(int32_t team) : m_team(team) {}
  EMatchActorKind Kind() const override { return EMatchActorKind::GoalKeeper; }
  int32_t Id() const override { return m_team; }
  int32_t Team() const override { return m_team; }
  void Step(CMatchWorld& world) override;
  void ResetForKickOff(CMatchWorld& world, bool withBall) override;
  void PlaceForHalf(const char* half) override;
  void OnGoal(int32_t scoringTeam) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 private:
  int32_t m_team;
  float m_z = 0.0f;
  int32_t m_saves = 0;
  int32_t m_conceded = 0;
  uint8_t m_swapped = 0;
};

// The crowd: a mood that changes by random draws.
class CStandInSpectators : public IMatchActor {
 public:
  EMatchActorKind Kind() const override { return EMatchActorKind::Spectators; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void OnGoal(int32_t scoringTeam) override { m_cheer = 90 + scoringTeam; }
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 private:
  int32_t m_mood = 0;
  int32_t m_cheer = 0;
  int32_t m_timer = 0;
};

// Drops an item actor every few seconds; items live until picked up or
// for a while, so actors are created and removed during prediction.
class CStandInItemDropper : public IMatchActor {
 public:
  EMatchActorKind Kind() const override { return EMatchActorKind::ItemDropper; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

 private:
  int32_t m_timer = 0;
  int32_t m_nextId = 1;
};

class CStandInItem : public IMatchActor {
 public:
  explicit CStandInItem(int32_t id) : m_id(id) {}
  EMatchActorKind Kind() const override { return EMatchActorKind::ItemActor; }
  int32_t Id() const override { return m_id; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;
  void Place(float x, float z, int32_t life) {
    m_pos[0] = x;
    m_pos[2] = z;
    m_life = life;
  }

 private:
  int32_t m_id;
  float m_pos[3] = {0, 0, 0};
  int32_t m_life = 0;
};

class CStandInFactory : public IMatchActorFactory {
 public:
  std::unique_ptr<IMatchActor> CreateActor(EMatchActorKind kind, int32_t id) override;
};

// Builds a stand-in world: one player per slot, the ball, two keepers, the
// crowd and the item dropper.
class CStandInBuilder : public IMatchWorldBuilder {
 public:
  void Build(CMatchWorld& world, const SMatchSetup& setup) override;
  CStandInFactory& Factory() { return m_factory; }

 private:
  CStandInFactory m_factory;
};

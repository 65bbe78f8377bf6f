#pragma once
// CMiniBall: a deliberately small stand-in ball for the field players'
// tests of taking, dribbling, losing and knocking the ball loose without
// the real ball's flight and bounces (CBall is the match's ball behind
// IActorBall). It rolls with a fixed friction, bounces off the
// pitch walls and off the players that registered a contact, and sits at
// its holder's hold point while held. Every field is in the snapshot.
#include <cstdint>
#include <string>

#include "actor/ActorContext.h"
#include "game/MatchActor.h"

class CMiniBall : public IMatchActor, public IActorBall {
 public:
  static constexpr float kRadius = 0.11f;
  static constexpr float kFriction = 0.985f;  // velocity kept per frame
  static constexpr float kHalfWidth = 12.8f;   // inside the walls
  static constexpr float kHalfLength = 21.8f;

  explicit CMiniBall(SActorContext& ctx);

  // IMatchActor
  EMatchActorKind Kind() const override { return EMatchActorKind::Ball; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void ResetBall(int32_t holderId) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  // IActorBall
  BrelVec3 SimPosition() const override { return m_pos; }
  void SetSimPosition(const BrelVec3& p) override { m_pos = p; }
  CCharacter* Holder() const override;
  bool Disabled() const override { return false; }
  float GetSpeed() const override;
  void OnPlayerTouch(CPlayer& player) override;
  void AddContactPlayer(CCharacter& c) override;
  void DetachFrom(CCharacter& holder) override;
  void ResetSuperEffect() override { m_power = 0.0f; }
  void PrepareKeeperChances() override {}
  void ClearAssistPasser() override {}
  void SetSuperDrift(float power, float angle, int32_t kind, CCharacter* kicker) override;
  void KickTowards(const BrelVec3& point) override;

  const BrelVec3& Velocity() const { return m_vel; }
  int32_t HolderId() const { return m_holderId; }

 private:
  SActorContext& m_ctx;
  BrelVec3 m_pos;
  BrelVec3 m_vel;
  int32_t m_holderId = -1;
  float m_power = 0.0f;
  int32_t m_kind = 0;
  int32_t m_touches = 0;
  static constexpr int kMaxContacts = 8;
  int32_t m_contacts[kMaxContacts] = {};
  int32_t m_contactCount = 0;
};

#pragma once
// The shared vocabulary of the special, ultimate and match-item actions:
// the kick step that every ball-kicking special ends with, the timed
// moment of an animation, ticks of 1/60 s, and the registrations of the
// three families in the field player's registry.
#include <cstdint>

#include "actor/ItemSystem.h"
#include "actor/PlayerActions.h"

class CActionRegistry;

class CSpecialAction : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;

 protected:
  const SSpecialSettings& Tuning() const;
  static int32_t Ticks(float dt) { return static_cast<int32_t>(dt * 60.0f + 0.5f); }
  // The update in which the animation clock first passes `t`.
  bool Crosses(float t) const;
  float AnimClock() const;
  bool AnimStopped() const;
  // The ball leaves the player: power, side angle (radians), kick type,
  // target (the trail effects are the screen's).
  void KickStep(float power, float angle, int32_t type, const BrelVec3& target) const;
  // A ball the player carries goes back into the scene at its hold point.
  void DropCarriedBall() const;
  BrelVec3 Forward() const;
  BrelVec3 BallPosition() const;
};

void RegisterPlayerSpecialActions(CActionRegistry& registry);
void RegisterPlayerBodySpecialActions(CActionRegistry& registry);
void RegisterPlayerUltimateActions(CActionRegistry& registry);
void RegisterPlayerItemActions(CActionRegistry& registry);

// A ball that `t` holds is knocked away ahead of him (the ice item and the
// dance of all).
class CPlayer;
void KnockBallAway(CPlayer& t, int32_t kickType);

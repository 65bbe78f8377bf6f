#pragma once
// The shared vocabulary of the special, ultimate and match-item actions:
// the kick step that every ball-kicking special ends with, the timed
// moment of an animation, ticks of 1/60 s, and the registrations of the
// three families in the field player's registry.
#include <cstdint>

#include "Engine/scene/BrelVec3.h"
#include "actor/ItemSystem.h"
#include "actor/PlayerActions.h"

class CActionRegistry;

// The actions' own fields in their snapshot bytes, in the order named.
namespace actorfields {
inline void Put(CStateWriter& out, int32_t v) { out.I32(v); }
inline void Put(CStateWriter& out, uint8_t v) { out.U8(v); }
inline void Put(CStateWriter& out, float v) { out.F32(v); }
inline void Put(CStateWriter& out, const BrelVec3& v) {
  out.F32(v.x);
  out.F32(v.y);
  out.F32(v.z);
}
inline void Get(CStateReader& in, int32_t& v) { v = in.I32(); }
inline void Get(CStateReader& in, uint8_t& v) { v = in.U8(); }
inline void Get(CStateReader& in, float& v) { v = in.F32(); }
inline void Get(CStateReader& in, BrelVec3& v) {
  v.x = in.F32();
  v.y = in.F32();
  v.z = in.F32();
}
}  // namespace actorfields

template <typename... T>
void SaveAll(CStateWriter& out, const T&... fields) {
  (actorfields::Put(out, fields), ...);
}
template <typename... T>
void RestoreAll(CStateReader& in, T&... fields) {
  (actorfields::Get(in, fields), ...);
}

// What every file of these actions makes its actions with.
template <typename T>
CAction* MakeAction(CActionList* owner) {
  return new T(owner);
}
inline float AbsOf(float v) { return v < 0.0f ? -v : v; }
constexpr float kActionFade = 5.0f;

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

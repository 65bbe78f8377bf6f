// The field player's kicking and passing actions: the power meter, the turn
// before a shot and the shot, the turn before a pass and the four passes.
// Each launches the ball once, in the update in which the animation clock
// first passes the kick delay.
#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "actor/PlayerActions.h"
#include "game/MatchWorld.h"

// Drives a kick or pass along the animation clock. A preparatory action turns the body toward the
// target stored on the player, then switches by name to an ending action, which waits for the
// clock to cross a delay, has the player work out power and angle, and launches the ball. Charge,
// target and kick origin travel on the player rather than between actions, so they must be set
// before the action runs. A launch clears the charge and sets hold state 2, which the ending
// actions later return to 0 while sending "Cool" to layer 1.
void NoteKickContact(const CPlayer& p, const char* effect, const char* sound) {
  CMatchWorld* world = p.Context().world;
  const IActorBall* ball = p.Context().ball;
  if (world == nullptr || ball == nullptr) return;
  SMatchEvent e;
  e.kind = EMatchEvent::kKick;
  e.actorId = static_cast<int32_t>(p.Id());
  // Where the ball faces the kicker.
  const BrelVec3 b = ball->SimPosition();
  const BrelVec3 u = b - p.Position();
  const float length = BallLength(u);
  // Steps back from the ball's centre by one radius toward the kicker: kicker at x 0, ball at x 1
  // with radius 0.2 gives 1 - 0.2 = 0.8. With both on one spot there is no direction and the
  // centre is used, which avoids a division by zero.
  e.at = length > 0.0f ? b - u * (ball->Radius() / length) : b;
  e.other = p.Position();
  e.SetName(effect);
  e.SetMaterial(sound);
  world->Events().Add(e);
}

namespace {

constexpr float kFade = 5.0f;

float Abs(float v) { return v < 0.0f ? -v : v; }

template <typename T>
CAction* Make(CActionList* owner) {
  return new T(owner);
}

// A kicking action with the remaining turn angle in the snapshot.
class CKickAction : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;

 protected:
  void SaveFields(CStateWriter& out) const override { out.F32(m_remaining); }
  // Must read back exactly what SaveFields wrote, in the same order, or a restored action would
  // resume with a wrong turn.
  void RestoreFields(CStateReader& in) override { m_remaining = in.F32(); }

  BrelVec3 Target() const { return BrelVec3(P().targetX, 0.0f, P().targetZ); }
  // The run on the spot before a kick or pass, with the turn still to do.
  void EnterTurn() {
    CPlayer& p = P();
    p.PlayAnimation("running", true, kFade);
    p.SetStateWord(2);
    // Measured once on entry. TurnStep then counts this value down and does not look at the target
    // again.
    m_remaining = p.GetRelativeAngle(Target());
  }
  // One eighth-turn step toward the target; true when the turn is done.
  bool TurnStep() {
    CPlayer& p = P();
    const float step = CCharacter::SnapAngleEighth(m_remaining);
    // A step larger than the rest would overshoot, so the exact rest is taken instead: with 0.5
    // left and a step of 0.785 the body turns 0.5. A step equal to the rest leaves 0 and returns
    // false, and the next call finishes through the zero test.
    if (Abs(step) > Abs(m_remaining) || m_remaining == 0.0f) {
      p.TurnBy(m_remaining);
      m_remaining = 0.0f;
      return true;
    }
    m_remaining -= step;
    p.TurnBy(step);
    return false;
  }
  // The update in which the animation clock first passes `delay`.
  bool KickMoment(float delay) const {
    const BrelAnimationController* c = P().AnimController();
    // Compares the time kept by the previous update with the current one. With a delay of 24,
    // going from 23.5 to 24.5 fires, and the next update starts from 24.5 and does not. This
    // depends on the caller ending its Update with KeepAnimTime.
    return c != nullptr && P().AnimTime() <= delay && c->GetTime() > delay;
  }
  void NoteKick(const char* effect, const char* sound) const { NoteKickContact(P(), effect, sound); }
  // Shared ending of every kick: the ball leaves the foot.
  void Launch(float power, float angle, int32_t ballKind) const {
    CPlayer& p = P();
    IActorBall* ball = p.Context().ball;
    // Without a ball nothing changes: the charge and the hold state stay as they were.
    if (ball == nullptr) return;
    ball->SetSuperDrift(power, angle, ballKind, nullptr);
    // Callers must have read the charge by now; `power` is already a separate copy. Hold state 2
    // is what CKickEndAction::Exit looks for.
    p.kickPower = 0.0f;
    p.SetHoldState(2);
    p.SetHoldDistance(SKickSettings::Current().nearDistance);
    if (p.Context().debugLog)
      BREL_Print("PLAYER TARGET: %f, %f\n", static_cast<double>(p.targetX), static_cast<double>(p.targetZ));
    ball->KickTowards(Target());
    ball->ResetSuperEffect();
  }

  float m_remaining = 0.0f;
};

class CBA_Player_Power : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Power"; }
  void Update(float dt) override {
    CPlayer& p = P();
    const float max = p.GetAttribute(2);
    if (p.kickPower < 0.0f || p.BallCarried()) {
      p.kickPower = 0.0f;
    } else if (p.kickPower < max) {
      // With the built-in speed of 1.2 the meter gains 72 per second, so half a second lifts 15 to
      // 51. The limit is tested before adding, so the last step can end a little above attribute
      // 2.
      p.kickPower += dt * SKickSettings::Current().playerPowerSpeed * 60.0f;
    }
  }
};

class CBA_Player_KickPrepare : public CKickAction {
 public:
  using CKickAction::CKickAction;
  const char* GetName() const override { return "KickPrepare"; }
  void Enter() override {
    EnterTurn();
    CPlayer& p = P();
    // The sharper the turn, the slower the run-up: over 90 degrees the player stops, over 45 the
    // speed is capped at attribute 4, and below that it is kept. A 60 degree turn (1.05 radians)
    // falls in the middle case. EnterTurn must come first because it sets the angle.
    if (Abs(m_remaining) > BrelMath::HALF_PI) {
      p.runSpeed = 0.0f;
    } else if (Abs(m_remaining) > BrelMath::PI / 4.0f && p.GetAttribute(4) < p.runSpeed) {
      p.runSpeed = p.GetAttribute(4);
    }
  }
  void Update(float) override {
    if (!TurnStep()) return;
    SwitchAction("KickBall");
  }
};

// KickBall and FrontPass: the ball-control layer cools down after a kick.
class CKickEndAction : public CKickAction {
 public:
  using CKickAction::CKickAction;
  void Exit() override {
    CPlayer& p = P();
    // Hold state 2 means Launch has run. In any other state the hold state and layer 1 are left
    // alone.
    if (p.HoldState() != 2) return;
    p.SetHoldState(0);
    SendLayer(1, "Cool");
  }
};

class CBA_Player_KickBall : public CKickEndAction {
 public:
  using CKickEndAction::CKickEndAction;
  const char* GetName() const override { return "KickBall"; }
  void Enter() override { P().PlayAnimation("kick", false, kFade); }
  void Update(float) override {
    CPlayer& p = P();
    const BrelAnimationController* c = p.AnimController();
    if (c == nullptr || c->IsStop()) {
      SwitchAction("Breathing");
      return;
    }
    if (KickMoment(SKickSettings::Current().taskKickDelay)) {
      // Both the contact point and the choice of effect need the state before the launch, since
      // Launch zeroes kickPower.
      NoteKick(p.kickPower < p.GetAttribute(2) ? "player_strong_kick" : "player_max_kick", "ACA_StrongKick");
      CPlayer::SKickResult r;
      int32_t ballKind = 0;
      // Origin 12 is set by DoKick and selects modifier kind 4. It is overwritten with 17 once
      // used, so a later shot does not inherit it.
      if (p.kickOrigin == 12) {
        p.ApplyKickModifiers(4, r);
        ballKind = 8;
        p.kickOrigin = 17;
      } else {
        p.ApplyKickModifiers(0, r);
      }
      Launch(r.power, r.angle, ballKind);
    }
    KeepAnimTime();
  }
};

class CBA_Player_Kick : public CKickAction {
 public:
  using CKickAction::CKickAction;
  const char* GetName() const override { return "Kick"; }
  void Enter() override { EnterTurn(); }
  void Update(float) override {
    CPlayer& p = P();
    // Measures the angle again and turns all of it in one update, unlike the stepped turn of
    // KickPrepare and BackPass.
    m_remaining = p.GetRelativeAngle(Target());
    p.TurnBy(m_remaining);
    m_remaining = 0.0f;
    SwitchAction("FrontPass");
  }
};

class CBA_Player_BackPass : public CKickAction {
 public:
  using CKickAction::CKickAction;
  const char* GetName() const override { return "BackPass"; }
  void Enter() override { EnterTurn(); }
  void Update(float) override {
    if (TurnStep()) SwitchAction("FrontPass");
  }
};

// The pass power follows the nearest teammate in front (k times the square
// root of the distance), capped by the pass limit; with nobody in front the
// charged power stays.
void PassPowerToMate(CPlayer& p, float k, float areaLimit, float powerLimit) {
  const float charged = p.kickPower;
  // Starts at the limit and keeps the smallest result, which belongs to the nearest mate because
  // the root grows with distance. With k 15 a mate at 2.25 gives 15 * 1.5 = 22.5, below the
  // built-in limit of 25.
  p.kickPower = powerLimit;
  for (const auto& [id, o] : p.Context().players) {
    if (o == &p || o->Team() != p.Team()) continue;
    // Wrapping keeps directions on either side of the half turn close together: bearing -3.1
    // against yaw 3.1 gives -6.2, which wraps to about 0.08. The built-in limit of 0.6 is about 34
    // degrees to each side.
    const float r = BrelMath::WrapPi(
        BrelMath::Atan2(o->Position().x - p.Position().x, o->Position().z - p.Position().z) - p.Yaw());
    if (Abs(r) > areaLimit) continue;
    const float d = BallLength(o->Position() - p.Position());
    const float v = k * BrelMath::Sqrt(d);
    if (v < p.kickPower) p.kickPower = v;
  }
  if (p.kickPower == powerLimit) p.kickPower = charged;
}

class CPassAction : public CKickEndAction {
 public:
  using CKickEndAction::CKickEndAction;
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation(Animation(), false, kFade);
    p.SetStateWord(2);
  }

 protected:
  virtual const char* Animation() const = 0;
  virtual bool Front() const { return false; }
  void Update(float) override {
    CPlayer& p = P();
    const BrelAnimationController* c = p.AnimController();
    if (c == nullptr || c->IsStop()) {
      // The side passes override Exit with an empty body, so their cool-down is done here.
      // FrontPass leaves it to the inherited Exit.
      if (!Front()) {
        p.SetHoldState(0);
        SendLayer(1, "Cool");
      }
      SwitchAction("Breathing");
      return;
    }
    const SKickSettings s = SKickSettings::Current();
    if (KickMoment(s.taskPassDelay)) {
      NoteKick("player_weak_kick", "ACA_WeakKick");
      // Must run before ApplyKickModifiers, which reads the kickPower set here.
      PassPowerToMate(p, Front() ? 15.0f : 10.0f, s.passAreaLimit, s.passPowerLimit);
      int32_t kind = 2, ballKind = 1;
      // Origin 10 comes from ShootAt and 11 from PassBall. Both reach FrontPass through "Kick",
      // and both are replaced by 17 so that they count for one launch.
      if (Front() && p.kickOrigin == 10) {
        kind = 1;
        ballKind = 6;
        p.kickOrigin = 17;
      } else if (Front() && p.kickOrigin == 11) {
        kind = 3;
        ballKind = 7;
        p.kickOrigin = 17;
      }
      CPlayer::SKickResult r;
      p.ApplyKickModifiers(kind, r);
      Launch(r.power, r.angle, ballKind);
    }
    KeepAnimTime();
  }
};

class CBA_Player_FrontPass : public CPassAction {
 public:
  using CPassAction::CPassAction;
  const char* GetName() const override { return "FrontPass"; }

 protected:
  const char* Animation() const override { return "pass"; }
  bool Front() const override { return true; }
};

class CBA_Player_LeftPass : public CPassAction {
 public:
  using CPassAction::CPassAction;
  const char* GetName() const override { return "LeftPass"; }
  void Exit() override {}

 protected:
  const char* Animation() const override { return "leftpass"; }
};

class CBA_Player_RightPass : public CPassAction {
 public:
  using CPassAction::CPassAction;
  const char* GetName() const override { return "RightPass"; }
  void Exit() override {}

 protected:
  const char* Animation() const override { return "rightpass"; }
};

}  // namespace

// These names are the strings that SwitchAction and ActionQuitNext are given elsewhere, such as
// "KickPrepare" in DoKick. The compiler does not compare them, so a rename has to be made in both
// places.
void RegisterPlayerKickActions(CActionRegistry& r) {
  r.Register("KickPrepare", &Make<CBA_Player_KickPrepare>);
  r.Register("KickBall", &Make<CBA_Player_KickBall>);
  r.Register("FrontPass", &Make<CBA_Player_FrontPass>);
  r.Register("BackPass", &Make<CBA_Player_BackPass>);
  r.Register("LeftPass", &Make<CBA_Player_LeftPass>);
  r.Register("RightPass", &Make<CBA_Player_RightPass>);
  r.Register("Power", &Make<CBA_Player_Power>);
  r.Register("Kick", &Make<CBA_Player_Kick>);
}

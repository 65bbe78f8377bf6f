/*
 * Drives a field player through small named actions on parallel layers: body movement on layer 0,
 * ball control on layer 1 and the kick meter on layer 2. An action sets animation, state and flags
 * on entry, watches for its end in Update, and names its successor by string, which the registry
 * at the bottom resolves. The layers share no direct links; they meet in the player's hold state,
 * state byte 0, kickPower and effect flags, and by pausing or redirecting one another. A tackle
 * runs Attack, Rush, Push, while ball control runs GetBall, ReceiveBall, HoldBall, and Cool after
 * a loss.
 */
#include "actor/PlayerActions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/scene/BrelMath.h"
#include "actor/Kick.h"
#include "actor/Player.h"
#include "actor/SpecialAction.h"

namespace {

constexpr float kFade = 5.0f;

float Abs(float v) { return v < 0.0f ? -v : v; }

// Gives each action type a creator with the same signature, so the registry can hold plain
// function pointers.
template <typename T>
CAction* Make(CActionList* owner) {
  return new T(owner);
}

}  // namespace

// ---- Base ----

CPlayerAction::CPlayerAction(CActionList* owner) : CAction(owner) { SetRegistry(&PlayerActionRegistry()); }

// The cast is unchecked: these actions may only be put on a list that is a CPlayer.
CPlayer& CPlayerAction::P() const { return *static_cast<CPlayer*>(Owner()); }

// The mask is refreshed after the change, not before. SendLayer, by contrast, calls ActionQuitNext
// alone.
CAction* CPlayerAction::SwitchAction(const char* name) {
  CAction* next = ActionQuitNext(name);
  P().UpdateActionMask();
  return next;
}

// A layer without a current action is skipped, here and in the two helpers below, so callers need
// no check of their own.
void CPlayerAction::SuspendLayer(int n) const {
  if (CAction* a = P().Layer(n)) a->Wait(0.0f);
}
void CPlayerAction::ResumeLayer(int n) const {
  if (CAction* a = P().Layer(n)) a->Resume();
}
void CPlayerAction::SendLayer(int n, const char* name) const {
  if (CAction* a = P().Layer(n)) a->ActionQuitNext(name);
}

void CPlayerAction::KeepAnimTime() const {
  if (const BrelAnimationController* c = P().AnimController()) P().SetAnimTime(c->GetTime());
}

bool CPlayerAction::EndWhenStopped() {
  const BrelAnimationController* c = P().AnimController();
  // A missing controller counts as stopped; otherwise a player without animation would stay in the
  // action for good.
  if (c == nullptr || c->IsStop()) {
    SwitchAction("Breathing");
    return true;
  }
  P().SetAnimTime(c->GetTime());
  return false;
}

namespace {

// An action with one remaining amount (turn angle, frames, seconds) in the
// snapshot.
class CRemainingAction : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;

 protected:
  // Save and restore must handle the same fields in the same order. A subclass that adds state has
  // to extend both.
  void SaveFields(CStateWriter& out) const override { out.F32(m_remaining); }
  void RestoreFields(CStateReader& in) override { m_remaining = in.F32(); }
  // Signed in Attack, where it is the turn still to make. Rush and Cool count it down to zero,
  // Rush at 60 per second and Cool at 1 per second.
  float m_remaining = 0.0f;
};

// ---- Standing, running, braking, fixed stances ----

class CBA_Player_Breathing : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Breathing"; }
  void Enter() override {
    P().runSpeed = 0.0f;
    P().SetStateWord(0);
    P().PlayAnimation(P().HasEffectFlag(0x40) ? "breathing_headingball" : "breathing", true, kFade);
  }
  void Update(float) override { KeepAnimTime(); }
};

class CBA_Player_Running : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Running"; }
  void Enter() override {
    CPlayer& p = P();
    p.runSpeed = 0.0f;
    p.SetStateWord(1);
    // Flag 0x40 wins over the class byte, which is looked at only when the flag is clear.
    const char* anim = p.HasEffectFlag(0x40) ? "ball_on_the_head" : p.ClassByte(0) ? "cheering" : "running";
    p.PlayAnimation(anim, true, kFade);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    const SActorSettings& s = p.Context().settings;
    // The held ball swings out and back between the two distances.
    float hold = p.HoldDistance();
    // The step is stored on the player and changes only at the two ends, so between them the ball
    // keeps its direction. With runSpeed 5 and dt 0.02 it moves out by 0.12 per update and back by
    // 0.06. The runSpeed used here is the one left by the previous update, and is 0 right after
    // Enter.
    if (hold <= s.nearDistance) {
      p.holdStep = dt * p.runSpeed * 1.2f;
      hold = s.nearDistance;
    } else if (hold >= s.farDistance) {
      p.holdStep = dt * p.runSpeed * -0.6f;
      hold = s.farDistance;
    }
    p.SetHoldDistance(hold + p.holdStep);
    p.runSpeed = p.HoldState() == 1 ? p.GetAttribute(4) : p.GetAttribute(6);
    BrelAnimationController* c = p.AnimController();
    // The boost costs 18 fury per second and stops once fury is no longer above 18: starting from
    // 36 it lasts about one second.
    if (p.Fury() > 18.0f && p.speedFactor > 1.0f) {
      if (c != nullptr) c->Speed(p.speedFactor * p.runSpeed);
      p.ChangeFury(-18.0f * dt, 0);
    } else if (c != nullptr) {
      c->Speed(p.runSpeed);
    }
    const float dx = p.targetX - p.Position().x, dz = p.targetZ - p.Position().z;
    // The limit applies to the squared distance, so the player arrives at about 0.89 units from
    // the target.
    if (dx * dx + dz * dz < 0.8f) {
      SwitchAction("Breathing");
      return;
    }
    // Wrapping picks the short way round: a target at 3.0 seen from yaw -3.0 gives 6.0, which
    // becomes about -0.28.
    const float a = BrelMath::WrapPi(BrelMath::Atan2(dx, dz) - p.Yaw());
    // A target more than 90 degrees off sets the speed to 0, and one more than 45 degrees off caps
    // it at attribute 4. The animation has already received its speed by now; the lowered value is
    // what the next update's hold step reads before the attribute is fetched again.
    if (Abs(a) > BrelMath::HALF_PI) {
      p.runSpeed = 0.0f;
    } else if (Abs(a) > BrelMath::PI / 4.0f && p.runSpeed > p.GetAttribute(4)) {
      p.runSpeed = p.GetAttribute(4);
    }
    const float third = a * 0.33333334f;
    p.TurnBy(third < 0.3f ? a : third);
    KeepAnimTime();
  }
};

class CBA_Player_Brake : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Brake"; }
  void Enter() override {
    CPlayer& p = P();
    // Braking needs a speed above attribute 4. A slower player goes straight to standing, before
    // any state is changed or layer 2 is paused.
    if (p.GetAttribute(4) >= p.runSpeed) {
      SwitchAction("Breathing");
      return;
    }
    p.SetStateByte(0, 1);
    p.kickPower = 0.0f;
    SuspendLayer(2);
    p.PlayAnimation("brake", false, kFade);
    p.SetStateWord(2);
  }
  void Update(float) override {
    const BrelAnimationController* c = P().AnimController();
    if (c == nullptr || c->IsStop()) {
      P().SetStateByte(0, 0);
      P().runSpeed = 0.0f;
      SwitchAction("Breathing");
      return;
    }
    KeepAnimTime();
  }
};

// Has no Update and never ends by itself, so another action must replace it from outside. Exit
// then clears the state byte that Enter set.
class CBA_Player_Locked : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Locked"; }
  void Enter() override {
    P().runSpeed = 0.0f;
    P().SetStateWord(0);
    P().SetStateByte(0, 1);
    P().PlayAnimation("breathing", true, kFade);
  }
  void Exit() override { P().SetStateByte(0, 0); }
};

// The animation loops and Update only records its time, so this stance, like Loss, lasts until it
// is replaced from outside.
class CBA_Player_Win : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Win"; }
  void Enter() override {
    P().runSpeed = 0.0f;
    P().SetStateWord(0);
    P().PlayAnimation(P().Context().modeKind == 3 ? "win2" : "win", true, kFade);
  }
  void Update(float) override { KeepAnimTime(); }
};

class CBA_Player_Loss : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "Loss"; }
  void Enter() override {
    P().runSpeed = 0.0f;
    P().SetStateWord(0);
    P().PlayAnimation("loss", true, kFade);
  }
  void Update(float) override { KeepAnimTime(); }
};

// ---- Contact: missed, push, pushed, fall, lost ball ----

class CContactAction : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  void Update(float) override { EndWhenStopped(); }
  // Undoes what the contact set up, whichever way the action is left. For Push the state byte was
  // set back in Attack and layer 1 was paused by Rush; without this, ball control would stay
  // paused.
  void Exit() override {
    P().SetStateByte(0, 0);
    ResumeLayer(1);
  }
};

// The result points into the given string and is valid only as long as that string is alive and
// unchanged. The callers use it within the same call.
const char* ParamOr(const std::string& p, const char* fallback) { return p.empty() ? fallback : p.c_str(); }

class CBA_Player_Missed : public CContactAction {
 public:
  using CContactAction::CContactAction;
  const char* GetName() const override { return "Missed"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateByte(0, 1);
    p.SetStateWord(2);
    p.kickPower = 0.0f;
    SuspendLayer(1);
    SuspendLayer(2);
    p.PlayAnimation("cutdown", false, kFade);
  }
};

class CBA_Player_Push : public CContactAction {
 public:
  using CContactAction::CContactAction;
  const char* GetName() const override { return "Push"; }
  void Enter() override { P().PlayAnimation("charging", false, kFade); }
};

class CBA_Player_Pushed : public CContactAction {
 public:
  using CContactAction::CContactAction;
  const char* GetName() const override { return "Pushed"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateByte(0, 1);
    p.SetStateWord(2);
    p.kickPower = 0.0f;
    SuspendLayer(1);
    // Cool never takes the ball, so after the push the player must wait out the cool time before
    // GetBall can run again.
    SendLayer(1, "Cool");
    SuspendLayer(2);
    p.PlayAnimation(ParamOr(Parameter(), "cutdown"), false, kFade);
  }
};

class CBA_Player_FallOver : public CContactAction {
 public:
  using CContactAction::CContactAction;
  const char* GetName() const override { return "FallOver"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateByte(0, 1);
    p.SetStateWord(2);
    SuspendLayer(2);
    SendLayer(1, "Cool");
    p.kickPower = 0.0f;
    p.PlayAnimation(ParamOr(Parameter(), "banana"), false, kFade);
    IActorBall* ball = p.Context().ball;
    // Either sign of possession is enough: the player's own hold state or the ball's holder.
    if (ball != nullptr && (p.HoldState() == 1 || ball->Holder() == &p)) {
      ball->DetachFrom(p);
      p.SetHoldState(0);
      ball->ResetSuperEffect();
      ball->SetSuperDrift(20.0f, 0.0f, 0, nullptr);
      const BrelVec3 pos = p.Position();
      // Aims at a point 10 units ahead of the player. Yaw 0 faces +z, so from (2, 0, 3) the target
      // is (2, 0, 13).
      ball->KickTowards(BrelVec3(pos.x + 10.0f * BrelMath::Sin(p.Yaw()), pos.y,
                                 pos.z + 10.0f * BrelMath::Cos(p.Yaw())));
    }
    p.kickPower = 0.0f;
    SuspendLayer(1);
    p.SetEffectFlags(p.EffectFlags() & ~0x40u);
    if (p.HoldState() == 2) p.SetHoldState(0);
  }
};

class CBA_Player_LostBall : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "LostBall"; }
  void Enter() override {
    CPlayer& p = P();
    p.kickPower = 0.0f;
    // Detaches only while the ball still names this player as its holder, so a ball that has gone
    // to someone else is left alone.
    if (IActorBall* ball = p.Context().ball; ball != nullptr && ball->Holder() == &p) ball->DetachFrom(p);
    p.PlayAnimation("cutballdown", false, kFade);
    p.SetStateByte(0, 1);
    p.SetStateWord(2);
    // State 2 matches neither hit branch in Rush, which test for 1 and 0, so a player already
    // losing the ball is not knocked again until Exit sets 0.
    p.SetHoldState(2);
    p.SetEffectFlags(p.EffectFlags() & ~0x40u);
  }
  void Update(float) override { EndWhenStopped(); }
  void Exit() override {
    P().SetStateByte(0, 0);
    P().SetHoldState(0);
    SendLayer(1, "Cool");
  }
};

// ---- Tackle and charge ----

class CBA_Player_Attack : public CRemainingAction {
 public:
  using CRemainingAction::CRemainingAction;
  const char* GetName() const override { return "Attack"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetStateWord(2);
    p.SetStateByte(0, 1);
    m_remaining = p.GetRelativeAngle(BrelVec3(p.targetX, 0.0f, p.targetZ));
    p.PlayAnimation("running", true, kFade);
  }
  void Update(float) override {
    CPlayer& p = P();
    // Gaining the ball during the turn calls off the tackle; with hold state 1, Exit chooses
    // Running.
    if (p.HoldState() == 1) {
      End();
      return;
    }
    const float step = CCharacter::SnapAngleEighth(m_remaining);
    // The last piece is turned exactly instead of by a full step: with 0.1 left and a step of 0.2,
    // the player turns 0.1 and the action ends.
    if (Abs(step) > Abs(m_remaining)) {
      p.TurnBy(m_remaining);
      m_remaining = 0.0f;
      End();
      return;
    }
    m_remaining -= step;
    p.TurnBy(step);
  }
  void Exit() override {
    CPlayer& p = P();
    // Rush deducts rushFury on entry, so it is chosen only when that much is there. On the Rush
    // path state byte 0 stays set, and a later action has to clear it.
    if (p.Fury() < p.Context().settings.rushFury || p.HoldState() == 1) {
      p.SetStateByte(0, 0);
      SetNextAction("Running");
    } else if (CAction* rush = SetNextAction("Rush")) {
      char text[32];
      // The kick power travels as text in the parameter, which Rush parses in its Enter. It must
      // be written before kickPower is cleared below.
      std::snprintf(text, sizeof text, "%.6g", static_cast<double>(p.kickPower));
      rush->SetParameter(text);
    }
    p.kickPower = 0.0f;
  }

};

class CBA_Player_Rush : public CRemainingAction {
 public:
  using CRemainingAction::CRemainingAction;
  const char* GetName() const override { return "Rush"; }
  void Enter() override {
    CPlayer& p = P();
    p.PlayAnimation("charging_run", true, kFade);
    p.ChangeFury(-p.Context().settings.rushFury, 0);
    const float power = std::strtof(Parameter().c_str(), nullptr);
    const float maxPower = p.GetAttribute(2);
    // Full power gives 120, which Update drains at 60 per second, so the charge lasts at most 2
    // seconds at full power and 1 second at half. A maximum of 0 gives no time instead of a
    // division by zero.
    m_remaining = maxPower != 0.0f ? power * 120.0f / maxPower : 0.0f;
    p.SetEffectFlags(p.EffectFlags() | 0x80u);
  }
  void Update(float dt) override {
    CPlayer& p = P();
    KeepAnimTime();
    m_remaining -= dt * 60.0f;
    if (p.HoldState() == 1) {
      SwitchAction("Running");
      p.SetStateByte(0, 0);
      return;
    }
    if (m_remaining <= 0.0f) {
      SwitchAction("Breathing");
      p.SetStateByte(0, 0);
      return;
    }
    CPlayer* other = nullptr;
    // Takes the first player found within reach, not the nearest, and team-mates count too.
    for (const auto& [id, q] : p.Context().players) {
      if (q == &p) continue;
      const BrelVec3 d = q->Position() - p.Position();
      const float d2 = d.Dot(d);
      // Squared length times inverse root gives the length: an offset of (0.3, 0, 0.4) has 0.25 *
      // 2 = 0.5. At the same spot the root is taken of 1, the product is 0, and that counts as a
      // hit.
      if (d2 * BrelMath::FastInvSqrt(d2 > 0.0f ? d2 : 1.0f) <= 1.0f) {
        other = q;
        break;
      }
    }
    if (other == nullptr) return;
    const float r = p.Context().RandFloat();
    const bool opponents = other->Team() != p.Team();
    // The comparison is strict: an attribute of 0.3 dodges a draw of 0.2 but not one of 0.3.
    if (other->GetAttribute(7) > r) {
      // Dodged: the charge ends in a push at the air.
    } else if (other->HoldState() == 1 && !other->IsActionAllowed(0x4)) {
      IActorBall* ball = p.Context().ball;
      // The ball is released before the victim is sent to LostBall, then driven 10 units along the
      // victim's facing, not the charger's.
      if (ball != nullptr) ball->DetachFrom(*other);
      if (CAction* body = other->Layer(0))
        if (CAction* lost = body->ActionQuitNext("LostBall")) lost->SetParameter("true");
      if (ball != nullptr) {
        ball->ResetSuperEffect();
        ball->PrepareKeeperChances();
        ball->ClearAssistPasser();
        ball->SetSuperDrift(20.0f, 0.0f, 1, nullptr);
        const BrelVec3 o = other->Position();
        ball->KickTowards(BrelVec3(o.x + 10.0f * BrelMath::Sin(other->Yaw()), o.y,
                                   o.z + 10.0f * BrelMath::Cos(other->Yaw())));
      }
      // The event is sent only for a hit on the other team, though a team-mate loses the ball just
      // the same.
      if (opponents) p.SendEvent(4, 0);
    } else if (other->HoldState() == 0 && !other->IsActionAllowed(0x4)) {
      if (CAction* body = other->Layer(0)) body->ActionQuitNext("Pushed");
      if (opponents) p.SendEvent(4, 0);
    }
    // Push does not pause ball control itself but resumes it in its Exit, so the pause is made
    // here. Every contact gets this far, even a dodged one.
    SuspendLayer(1);
    SwitchAction("Push");
  }
  void Exit() override { P().SetEffectFlags(P().EffectFlags() & ~0x80u); }

};

// ---- Ball control (layer 1) ----

class CBA_Player_GetBall : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "GetBall"; }
  void Update(float) override {
    CPlayer& p = P();
    IActorBall* ball = p.Context().ball;
    if (ball == nullptr || ball->Disabled()) return;
    const BrelVec3 d = ball->SimPosition() - p.Position();
    // Only a ball between the feet and 1.2 above them can be taken.
    if (d.y < 0.0f || d.y > 1.2f) return;
    const float d2 = d.Dot(d);
    // With the ball exactly at the player's position the inverse stays 0, which makes the length
    // and the direction 0 without a division.
    const float inv = d2 > 0.0f ? BrelMath::FastInvSqrt(d2) : 0.0f;
    const float len = d2 * inv;
    if (p.GetAttribute(8) < len) return;
    // An unmarked player needs only the height and the attribute 8 reach; distance, facing, ball
    // speed and holder are not checked.
    if (p.unmarked) {
      ball->OnPlayerTouch(p);
      return;
    }
    if (len > p.Context().settings.farDistance) return;
    if (!p.designatedReceiver) {
      const BrelMat4& m = p.GetMatrix();
      BrelVec3 f(m.m[2][0], m.m[2][1], m.m[2][2]);
      const float f2 = f.Dot(f);
      f = f * (f2 > 0.0f ? BrelMath::FastInvSqrt(f2) : 0.0f);
      const BrelVec3 u = d * inv;
      // FrontCone is compared with a cosine: 0.5 would accept a ball up to 60 degrees off the
      // facing. Outside the cone, or with the ball moving faster than 0.1, the player is only
      // noted as a contact. A designated receiver skips this test.
      if (f.Dot(u) < p.FrontCone() || ball->GetSpeed() > 0.1f) {
        ball->AddContactPlayer(p);
        return;
      }
    }
    if (const CCharacter* holder = ball->Holder()) {
      // The cast on the next line relies on this check of the actor kind. A holder of another kind
      // keeps the ball, and so does a player whose mask allows 0x1.
      if (holder->GetActorKind() != 1) return;
      if (static_cast<const CPlayer*>(holder)->IsActionAllowed(0x1)) return;
    }
    ball->OnPlayerTouch(p);
  }
};

class CBA_Player_ReceiveBall : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "ReceiveBall"; }
  void Enter() override {
    CPlayer& p = P();
    // Widens the body rings beyond the farthest hold distance while the ball is carried; Cool sets
    // the radius to 0.5 again.
    p.SetCollisionRadius(p.Context().settings.farDistance + 0.2f);
    p.SetHoldState(1);
    SwitchAction("HoldBall");
  }
};

class CBA_Player_HoldBall : public CPlayerAction {
 public:
  using CPlayerAction::CPlayerAction;
  const char* GetName() const override { return "HoldBall"; }
  void Update(float) override {
    CPlayer& p = P();
    IActorBall* ball = p.Context().ball;
    // The ball's holder decides: if it names someone else or nobody, the player's own hold state
    // is corrected and the search starts again.
    if (p.HoldState() == 1 && ball != nullptr && ball->Holder() != &p) {
      p.SetHoldState(0);
      ActionQuitNext("GetBall");
    }
  }
};

class CBA_Player_Cool : public CRemainingAction {
 public:
  using CRemainingAction::CRemainingAction;
  const char* GetName() const override { return "Cool"; }
  void Enter() override {
    CPlayer& p = P();
    p.SetCollisionRadius(0.5f);
    m_remaining = p.Context().settings.playerCoolTime;
    p.kickPower = 0.0f;
    SuspendLayer(2);
  }
  void Update(float dt) override {
    m_remaining -= dt;
    if (m_remaining <= 0.0f) {
      SwitchAction("GetBall");
      return;
    }
    CPlayer& p = P();
    if (IActorBall* ball = p.Context().ball) {
      // Height is ignored here, unlike in GetBall. A ball within 0.7 on the ground plane is only
      // noted as a contact and never taken.
      const BrelVec3 b = ball->SimPosition();
      const float dx = b.x - p.Position().x, dz = b.z - p.Position().z;
      const float d2 = dx * dx + dz * dz;
      const float len = d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
      if (len < 0.7f) ball->AddContactPlayer(p);
    }
  }

};

// Layer 2: the kick-power meter. It stays suspended until a kick command
// resumes it; the charging itself comes with the kicking actions.
}  // namespace

// Each name must equal the string that other actions pass when switching. The compiler does not
// check this, so rename both together.
void RegisterPlayerMovementActions(CActionRegistry& r) {
  r.Register("Breathing", &Make<CBA_Player_Breathing>);
  r.Register("Running", &Make<CBA_Player_Running>);
  r.Register("Brake", &Make<CBA_Player_Brake>);
  r.Register("Locked", &Make<CBA_Player_Locked>);
  r.Register("Win", &Make<CBA_Player_Win>);
  r.Register("Loss", &Make<CBA_Player_Loss>);
  r.Register("Missed", &Make<CBA_Player_Missed>);
  r.Register("Push", &Make<CBA_Player_Push>);
  r.Register("Pushed", &Make<CBA_Player_Pushed>);
  r.Register("FallOver", &Make<CBA_Player_FallOver>);
  r.Register("LostBall", &Make<CBA_Player_LostBall>);
  r.Register("Attack", &Make<CBA_Player_Attack>);
  r.Register("Rush", &Make<CBA_Player_Rush>);
  r.Register("GetBall", &Make<CBA_Player_GetBall>);
  r.Register("ReceiveBall", &Make<CBA_Player_ReceiveBall>);
  r.Register("HoldBall", &Make<CBA_Player_HoldBall>);
  r.Register("Cool", &Make<CBA_Player_Cool>);
}

const CActionRegistry& PlayerActionRegistry() {
  // Built once, on first use, and kept for the rest of the program, because every action's
  // constructor hands out a pointer to it.
  static const CActionRegistry registry = [] {
    CActionRegistry r;
    RegisterPlayerMovementActions(r);
    RegisterPlayerKickActions(r);
    RegisterPlayerSpecialActions(r);
    RegisterPlayerBodySpecialActions(r);
    RegisterPlayerUltimateActions(r);
    RegisterPlayerItemActions(r);
    return r;
  }();
  return registry;
}

// The goalkeeper's actions: guarding, the sideways shuffle, the run back to
// the post, the standing and diving saves, holding, throwing and kicking
// the ball, the reactions to a goal and the half-time idle. The decisions
// are the keeper's (GoalKeeper.cpp); these carry the animations, the
// moment the ball changes hands and the transitions.
#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

namespace {

constexpr float kFade = 5.0f;

float Abs(float v) { return v < 0.0f ? -v : v; }

// The keeper's sounds and effects are noted for the presentation, which
// plays those of confirmed steps once (a re-simulated step notes again).
void Note(const CGoalKeeper& k, EMatchEvent kind, const BrelVec3& at, const char* sound = nullptr) {
  CMatchWorld* w = k.Context().world;
  // A keeper without a world has no event list, so the note is dropped.
  if (w == nullptr) return;
  SMatchEvent e;
  e.kind = kind;
  e.actorId = k.Id();
  e.at = at;
  e.SetName(sound);
  w->Events().Add(e);
}
using KeeperSe = const char*;
void PlaySound(const CGoalKeeper& k, KeeperSe se) { Note(k, EMatchEvent::kKeeperSound, k.Position(), se); }
// Yaw 0 looks along +z and a quarter turn along +x; the Atan2(x, z) in HoldBall uses the same
// convention.
BrelVec3 Forward(float a) { return BrelVec3(BrelMath::Sin(a), 0.0f, BrelMath::Cos(a)); }

// A plain function per action type, so that its address can stand in the registry.
template <typename T>
CAction* Make(CActionList* owner) {
  return new T(owner);
}

class CGoalkeeperAction : public CAction {
 public:
  // Gives each keeper action the keeper's registry; the names passed to its own ActionQuitNext in
  // these classes are all keys there.
  explicit CGoalkeeperAction(CActionList* owner) : CAction(owner) { SetRegistry(&KeeperActionRegistry()); }
  // The cast is unchecked: these actions may only run in the action list of a CGoalKeeper.
  CGoalKeeper& K() const { return *static_cast<CGoalKeeper*>(Owner()); }

 protected:
  // A keeper without an animation controller counts as stopped, so actions that wait for their
  // animation end instead of hanging. ThrowBall also relies on this before it reads the
  // controller's time.
  bool Stopped() const {
    const BrelAnimationController* c = K().AnimController();
    return c == nullptr || c->IsStop();
  }
  // The save variant comes as text in the action's parameter; text that starts with no number
  // reads as 0.
  int Class() const { return std::atoi(Parameter().c_str()); }
  bool Debug() const { return K().Context().debugLog; }
  // The keeper's guesses of its body parts (palms, head, body, feet) in
  // front of it at their heights.
  bool BodyReaches(bool feet) const {
    const CGoalKeeper& k = K();
    const CBall* b = k.Ball();
    if (b == nullptr) return false;
    const BrelVec3 f = Forward(k.Yaw());
    // The facing direction turned a quarter: at yaw 0 forward is (0, 0, 1) and side is (1, 0, 0).
    const BrelVec3 side(f.z, 0.0f, -f.x);
    const BrelVec3 p = k.Position();
    struct Part {
      BrelVec3 at;
      int attr;
    };
    const Part parts[6] = {{p + side * 0.35f + BrelVec3(0, 1.3f, 0) + f * 0.1f, 3},
                           {p - side * 0.35f + BrelVec3(0, 1.3f, 0) + f * 0.1f, 3},
                           {p + BrelVec3(0, 1.65f, 0), 4},
                           {p + BrelVec3(0, 1.15f, 0), 5},
                           {p + side * 0.15f + BrelVec3(0, 0.1f, 0) + f * 0.1f, 6},
                           {p - side * 0.15f + BrelVec3(0, 0.1f, 0) + f * 0.1f, 6}};
    // The two feet must stay last in the table, since without them only the first four parts are
    // tested. Each part's reach is the keeper attribute named beside it, and a ball exactly at
    // that distance counts.
    for (int i = 0; i < (feet ? 6 : 4); ++i)
      if (BallLength(parts[i].at - b->SimPosition()) <= k.GetAttr(parts[i].attr)) return true;
    return false;
  }
  // The ball bounces off the keeper's front with 60 % of its speed.
  void Punch() const {
    CBall* b = K().Ball();
    if (b == nullptr) return;
    const BrelVec3 f = Forward(K().Yaw());
    const BrelVec3 v = b->Velocity();
    // Mirrors the velocity on the plane facing the keeper, then scales it. With f = (0, 0, 1), a
    // ball at (3, 2, -10) has v.Dot(f) = -10, is mirrored to (3, 2, 10) and leaves at (1.8, 1.2,
    // 6).
    b->SetVelocity((v - f * (2.0f * v.Dot(f))) * 0.6f);
    Note(K(), EMatchEvent::kKeeperPunch, b->SimPosition());
  }
};

// With the turn still to do in the snapshot.
class CTurnAction : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;

 protected:
  // One snapshot layout for all subclasses, including those that use only some of the fields.
  // RestoreFields has to read in exactly this order and with these widths.
  void SaveFields(CStateWriter& out) const override {
    out.F32(m_a);
    out.F32(m_b);
    out.F32(m_target.x);
    out.F32(m_target.y);
    out.F32(m_target.z);
    out.U8(m_flag);
    out.U8(m_punched);
  }
  void RestoreFields(CStateReader& in) override {
    m_a = in.F32();
    m_b = in.F32();
    m_target.x = in.F32();
    m_target.y = in.F32();
    m_target.z = in.F32();
    m_flag = in.U8();
    m_punched = in.U8();
  }
  // TurnBack keeps the whole turn in m_a and what is left of it in m_b.
  float m_a = 0.0f, m_b = 0.0f;
  BrelVec3 m_target;
  // m_flag says whether a dive moves toward m_target; m_punched limits a save action to one punch.
  uint8_t m_flag = 0, m_punched = 0;
};

// The resting state to which most other actions lead back. It loops its animation and lets the
// keeper's own methods pick the next action from the ball's zone.
class CGoalKeeper_GoalKeeping : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "GoalKeeping"; }
  void Enter() override { K().PlayAnimation("GK_noaction", true, kFade); }
  void Update(float) override {
    CGoalKeeper& k = K();
    // Comes before the goal check, so the keeper still returns to his post after a goal while
    // following and saving are off.
    k.ReturnToPost();
    if (k.Context().GoalFlag()) return;
    switch (k.GetBallZone()) {
      case 0: k.FollowBall(); break;
      case 1: k.ChooseSaveAction(); break;
      case 2: k.ChooseJumpSaveAction(); break;
      default: break;
    }
  }
};

class CGoalKeeper_ChangePosition : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "ChangePosition"; }
  void Enter() override {
    CGoalKeeper& k = K();
    const CBall* b = k.Ball();
    if (b == nullptr) {
      ActionQuitNext("GoalKeeping");
      return;
    }
    m_target = k.Position();  // the ball on the facing line: stay
    const BrelVec3 p = b->SimPosition();
    // The ball's offset along the keeper's right, taken from Facing and not from the current yaw.
    // At facing 0 it is just the x difference: keeper at x = 1, ball at x = 3 gives 2, so he
    // shuffles right.
    const float a = BrelMath::Cos(k.Facing()) * (p.x - k.Position().x) - BrelMath::Sin(k.Facing()) * (p.z - k.Position().z);
    if (a == 0.0f) return;
    // Snaps the yaw onto the facing first, so that the sideways animation starts square to the
    // line.
    k.TurnBy(k.Facing() - k.Yaw());
    k.PlayAnimation(a < 0.0f ? "GK_shortmoveL" : "GK_shortmoveR", false, kFade);
    m_target = a < 0.0f ? k.WorkLeft() : k.WorkRight();
  }
  void Update(float) override {
    CGoalKeeper& k = K();
    if (Stopped()) ActionQuitNext("GoalKeeping");
    // Also runs in the step that requests the change to GoalKeeping, so the last step is held
    // within the zone too.
    k.ClampToZoneEnd(m_target);
    if (BrelAnimationController* c = k.AnimController()) c->Speed(k.GetAttr(0));
  }
};

// PrepareRun and StopRun turn toward a heading over 0.2 time units.
class CGoalKeeper_PrepareRun : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "PrepareRun"; }
  void Enter() override { K().PlayAnimation("GK_noaction", true, kFade); }
  void Update(float dt) override {
    CGoalKeeper& k = K();
    // A ball in zone 1 breaks off the turn, here and in StopRun, which inherits this Update.
    if (k.GetBallZone() == 1) {
      k.ChooseSaveAction();
      return;
    }
    // TurnAngle is the whole turn, set before the action starts, so the rate is that turn per 0.2
    // time units: 1.5 rad at dt 0.02 gives steps of 0.15. Its sign has to match the way to the
    // heading, since the step is applied as it stands.
    const float step = dt * k.TurnAngle() * 5.0f;
    const float r = BrelMath::WrapPi(Heading() - k.Yaw());
    // The last step takes the exact remainder, so the yaw ends on the heading without
    // overshooting.
    if (Abs(step) >= Abs(r)) {
      k.TurnBy(r);
      ActionQuitNext(Next());
    } else {
      k.TurnBy(step);
    }
  }

 protected:
  // StopRun swaps only these two hooks: the heading to turn to and the action that follows.
  virtual float Heading() const { return K().RunDirection(); }
  virtual const char* Next() const { return "Run"; }
};

class CGoalKeeper_StopRun : public CGoalKeeper_PrepareRun {
 public:
  using CGoalKeeper_PrepareRun::CGoalKeeper_PrepareRun;
  const char* GetName() const override { return "StopRun"; }

 protected:
  float Heading() const override { return K().HomeFacing(); }
  const char* Next() const override { return "GoalKeeping"; }
};

class CGoalKeeper_Run : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "Run"; }
  void Enter() override { K().PlayAnimation("GK_running", true, kFade); }
  void Update(float) override {
    CGoalKeeper& k = K();
    if (k.GetBallZone() == 1) {
      k.ChooseSaveAction();
      return;
    }
    const BrelVec3& h = k.HomePosition();
    // Distance from home measured only along the home facing; a sideways offset does not count. At
    // home facing 0 this is the z difference, so z = 5.05 against a home z of 5 is within the 0.1
    // and ends the run.
    const float along = BrelMath::Cos(k.HomeFacing()) * (k.Position().z - h.z) +
                        BrelMath::Sin(k.HomeFacing()) * (k.Position().x - h.x);
    if (Abs(along) < 0.1f) {
      // StopRun reads its turning rate from TurnAngle, so the angle has to be stored before the
      // change.
      k.SetTurnAngle(BrelMath::WrapPi(k.HomeFacing() - k.Yaw()));
      ActionQuitNext("StopRun");
    }
    if (BrelAnimationController* c = k.AnimController()) c->Speed(k.GetAttr(0));
  }
};

class CGoalKeeper_TurnBack : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "TurnBack"; }
  void Enter() override {
    CGoalKeeper& k = K();
    // Enter itself flips the facing by half a turn, so entering twice would flip it back.
    k.SetFacing(k.Facing() + BrelMath::PI);
    m_a = m_b = BrelMath::WrapPi(k.Facing() - k.Yaw());
    k.PlayAnimation("GK_noaction", true, kFade);
  }
  void Update(float dt) override {
    CGoalKeeper& k = K();
    // A rate of twice the full turn per time unit, so the turn takes half a unit: with m_a = 3 and
    // dt = 0.1 each step is 0.6.
    float step = dt * m_a * 2.0f;
    // Cutting the last step to m_b makes the subtraction leave exactly 0, which the comparison
    // below depends on. A rounding remainder is used up by one more step.
    if (Abs(m_b) < Abs(step)) step = m_b;
    m_b -= step;
    k.TurnBy(step);
    // The hold state is read only now, so the same turn serves a keeper with the ball and one
    // without.
    if (m_b == 0.0f) ActionQuitNext(k.HoldState() == 1 ? "HoldBall" : "GoalKeeping");
  }
};

// Null for a class outside 0 to 2; the callers then play nothing.
const char* StandingAnimation(int k) {
  switch (k) {
    case 0: return "GK_midcatch";
    case 1: return "GK_lowcatch";
    case 2: return "J_jumpcatch";
    default: return nullptr;
  }
}

class CGoalKeeper_CatchBall : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "CatchBall"; }
  void Enter() override {
    static constexpr KeeperSe kSounds[3] = {"GKP_MidCatch", "GKP_LowCatch",
                                            "GKP_HighCatch"};
    // This check also keeps the index into kSounds within its three entries.
    if (const char* a = StandingAnimation(Class())) {
      K().PlayAnimation(a, false, kFade);
      PlaySound(K(), kSounds[Class()]);
    }
  }
  void Update(float) override {
    // Facing away goes first: TurnBack turns him round and then picks HoldBall by the hold state.
    // This action does not take the ball itself.
    if (Stopped()) ActionQuitNext(K().IsFacingAway() ? "TurnBack" : "HoldBall");
  }
};

class CGoalKeeper_MissBall : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "MissBall"; }
  void Enter() override {
    if (Debug()) BREL_Print("MISS......\n");
    const int k = Class();
    int m = 0;
    // Reach at a wrong height: draw until it differs from the right one.
    do {
      // Each redraw takes another number from the match's random source, so a change to this loop
      // shifts all later draws. For class 1 a draw of 4 gives 1 and is repeated; 5 gives 2 and
      // plays "J_jumpcatch".
      m = static_cast<int16_t>(K().Context().Rand()) % 3;
    } while (m == k);
    if (const char* a = StandingAnimation(m)) K().PlayAnimation(a, false, kFade);
  }
  void Update(float) override {
    if (Stopped()) ActionQuitNext("GoalKeeping");
  }
};

class CGoalKeeper_PunchBall : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "PunchBall"; }
  void Enter() override {
    if (Debug()) BREL_Print("PUNCH......\n");
    // Reset here because the punch may happen once per action, while the body can touch the ball
    // for several steps.
    m_punched = 0;
    const char* names[3] = {"C_punching", "L_punching", "J_punching"};
    static constexpr KeeperSe kSounds[3] = {"gkp_midpunch", "gkp_lowpunch",
                                            "gkp_highpunch"};
    const int k = Class();
    // Both tables have three entries; another class plays neither animation nor sound, though
    // Update still runs.
    if (k >= 0 && k < 3) {
      K().PlayAnimation(names[k], false, kFade);
      PlaySound(K(), kSounds[k]);
    }
  }
  void Update(float) override {
    if (Stopped()) ActionQuitNext("GoalKeeping");
    // After a goal the ball's velocity is left alone. The stop check above does not return, so a
    // contact in the last step still counts.
    if (K().Context().GoalFlag()) return;
    if (!m_punched && BodyReaches(true)) {
      Punch();
      m_punched = 1;
    }
  }
};

class CGoalKeeper_JumpCatchBall : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "JumpCatchBall"; }
  void Enter() override {
    CGoalKeeper& k = K();
    m_target = BrelVec3();
    m_flag = 1;
    // Class 0 jumps on the spot and clears m_flag; 1 and 3 dive left, 2 and 4 right, toward the
    // end of the work zone. Class has to be 0 to 4, because m_flag is set before the switch.
    switch (Class()) {
      case 0: k.PlayAnimation("SJ_jumpcatch", false, kFade); m_flag = 0; break;
      case 1: k.PlayAnimation("SJ_jumpcatchL", false, kFade); m_target = k.WorkLeft(); break;
      case 2: k.PlayAnimation("SJ_jumpcatchR", false, kFade); m_target = k.WorkRight(); break;
      case 3: k.PlayAnimation("SJ_lowcatchL", false, kFade); m_target = k.WorkLeft(); break;
      case 4: k.PlayAnimation("SJ_lowcatchR", false, kFade); m_target = k.WorkRight(); break;
      default: break;
    }
    PlaySound(k, "GKP_SideCatch");
  }
  void Update(float) override {
    CGoalKeeper& k = K();
    if (!Stopped()) {
      // A goal stops both the sideways clamp and the catch, while the animation plays on.
      if (k.Context().GoalFlag()) return;
      if (m_flag) k.ClampToZoneEnd(m_target);
      const CBall* b = k.Ball();
      // Tested each step of the dive, so the ball changes hands on contact and not at a fixed
      // time. Once HoldState is 1 it is not taken again.
      if (k.HoldState() != 1 && b != nullptr && BallLength(k.Position() - b->SimPosition()) <= k.GetAttr(1))
        k.TakeBall(true);
      return;
    }
    // Turning round comes before holding, since TurnBack goes on to HoldBall by itself when the
    // ball was caught.
    ActionQuitNext(k.IsFacingAway() ? "TurnBack" : k.HoldState() == 1 ? "HoldBall" : "GoalKeeping");
  }
};

class CGoalKeeper_JumpPunchBall : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "JumpPunchBall"; }
  void Enter() override {
    if (Debug()) BREL_Print("JUMP_PUNCH......\n");
    CGoalKeeper& k = K();
    m_punched = 0;
    m_target = BrelVec3();
    m_flag = 1;
    const int j = Class();
    if (j == 0) {
      k.PlayAnimation("SJ_jumpcatch", false, kFade);
      // The straight jump stays in place; without this Update would pull him toward the zero
      // vector in m_target.
      m_flag = 0;
    } else if (j == 2 || j == 4) {
      k.PlayAnimation("SJ_punchingR", false, kFade);
      m_target = k.WorkRight();
    } else if (j == 1 || j == 3) {
      k.PlayAnimation("SJ_punchingL", false, kFade);
      m_target = k.WorkLeft();
    }
    PlaySound(k, "GKP_sidepunch");
  }
  void Update(float) override {
    CGoalKeeper& k = K();
    if (Stopped()) ActionQuitNext("GoalKeeping");
    if (k.Context().GoalFlag()) return;
    // The dive goes on after the punch: the clamp stands before the m_punched check.
    if (m_flag) k.ClampToZoneEnd(m_target);
    // In the air only palms, head and body can hit the ball; PunchBall counts the feet as well.
    if (m_punched || !BodyReaches(false)) return;
    Punch();
    m_punched = 1;
    k.TakeBall(false);
  }
};

class CGoalKeeper_JumpMissBall : public CTurnAction {
 public:
  using CTurnAction::CTurnAction;
  const char* GetName() const override { return "JumpMissBall"; }
  void Enter() override {
    if (Debug()) BREL_Print("JUMP_MISS......\n");
    CGoalKeeper& k = K();
    m_target = BrelVec3();
    m_flag = 1;
    const int j = Class();
    int m = 0;
    do {
      m = static_cast<int16_t>(k.Context().Rand()) % 5;
    } while (m == j);
    switch (m) {
      case 0: k.PlayAnimation("SJ_jumpcatch", false, kFade); m_flag = 0; break;
      case 1: k.PlayAnimation("SJ_jumpcatchR", false, kFade); m_target = k.WorkRight(); break;
      case 2: k.PlayAnimation("SJ_jumpcatchL", false, kFade); m_target = k.WorkLeft(); break;
      case 3: k.PlayAnimation("SJ_lowcatchR", false, kFade); m_target = k.WorkRight(); break;
      default: k.PlayAnimation("SJ_lowcatchL", false, kFade); m_target = k.WorkLeft(); break;
    }
    PlaySound(k, "GKP_SideCatch");
  }
  // Contact with the ball is not tested here: the keeper only moves through the dive and goes back
  // to GoalKeeping.
  void Update(float) override {
    if (Stopped()) {
      ActionQuitNext("GoalKeeping");
      return;
    }
    if (m_flag) K().ClampToZoneEnd(m_target);
  }
};

class CGoalKeeper_HoldBall : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "HoldBall"; }
  void Enter() override {
    CGoalKeeper& k = K();
    k.PlayAnimation("GK_catchball", true, kFade);
    // The mark serves as the holding clock here. It is shared with the throw and kick actions, so
    // a leftover value would shorten the wait.
    k.SetAnimMark(0.0f);
    k.TurnBy(k.Facing() - k.Yaw());
  }
  void Update(float dt) override {
    CGoalKeeper& k = K();
    if (k.AnimMark() < k.HoldTime()) {
      // Counts in sixtieths of a time unit: a HoldTime of 120 lasts two units, whatever the step
      // length.
      k.SetAnimMark(k.AnimMark() + dt * 60.0f);
      return;
    }
    const SKeeperHalf& h = k.Half();
    const float amin = h.throwAngleMin, amax = h.throwAngleMax;
    // The angle bounds are taken reversed, as the game data expects: the
    // maximum is the lower bound and the minimum the upper one.
    const CPlayer* best = nullptr;
    float bestD = 0.0f;
    for (const auto& [id, p] : k.Context().players) {
      if (p->Team() != k.Team()) continue;
      const BrelVec3 d = p->Position() - k.Position();
      const float dist = BallLength(d);
      // World yaw from keeper to player, 0 along +z. It is compared without wrapping, so the angle
      // range has to lie within -PI to PI.
      const float a = BrelMath::Atan2(d.x, d.z);
      // Both ranges include the lower bound and exclude the upper. With throwAngleMin = 0.5 and
      // throwAngleMax = -0.5, a teammate at -0.5 passes and one at 0.5 does not.
      if (dist < h.passRadiusMin || dist >= h.passRadiusMax || a < amax || a >= amin) continue;
      // Keeps the nearest teammate; at equal distance the one met first stays.
      if (best == nullptr || dist < bestD) {
        best = p;
        bestD = dist;
      }
    }
    if (best != nullptr) {
      k.SetPassTargetId(best->Id());
      // A teammate on the very same spot gives no direction to throw in, so nothing is thrown. The
      // mark is still past HoldTime, and the next step chooses again.
      if (bestD > 0.0f) k.ThrowBallTo(best->Position());
      return;
    }
    // No teammate in range: a random point in the same ring and angle range. Radii 5 and 15 with
    // r1 = 0.4 give a distance of 9. The draws go distance, angle, then throw or kick;
    // re-simulated steps need that order unchanged.
    const float r1 = k.Context().RandFloat();
    const float dist = h.passRadiusMin + (h.passRadiusMax - h.passRadiusMin) * r1;
    const float r2 = k.Context().RandFloat();
    const float angle = amin + (amax - amin) * r2;
    const BrelVec3 target = k.Position() + Forward(angle) * dist;
    if (k.Context().Rand() % 2 == 0) {
      k.ThrowBallTo(target);
    } else {
      k.KickBallTo(target);
    }
  }
};

// Reads the target as three numbers parted by blanks. Reading stops at the first part that is no
// number, and the components after it keep their defaults.
BrelVec3 ParseVec(const std::string& s) {
  BrelVec3 v;
  std::sscanf(s.c_str(), "%f %f %f", &v.x, &v.y, &v.z);
  return v;
}

// ThrowBall and KickBall release once, when the animation first reaches the
// release time.
class CGoalKeeper_ThrowBall : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "ThrowBall"; }
  void Enter() override {
    PlaySound(K(), Sound());
    K().PlayAnimation(Animation(), false, kFade);
    // The release test needs a mark below the release time, so each throw starts from 0; a release
    // time of 0 would not be crossed.
    K().SetAnimMark(0.0f);
  }
  void Update(float) override {
    CGoalKeeper& k = K();
    // Returning here also guards the controller read below, since a missing controller counts as
    // stopped.
    if (Stopped()) {
      ActionQuitNext("GoalKeeping");
      return;
    }
    const float prev = k.AnimMark();
    const float now = k.AnimController()->GetTime();
    // True only in the step where the animation time passes the release time. With a release at
    // 20, going from 19.5 to 20.5 fires; the next step starts from 20.5 and does not.
    if (prev < ReleaseTime() && ReleaseTime() <= now) {
      const float max = MaxPower();
      // The random power starts at a share of the maximum: a third for a throw, half for a kick.
      // With a maximum of 30 and a draw of 0.5, a throw gets 20 and a kick 22.5.
      const float low = max * LowShare();
      const float power = low + (max - low) * k.Context().RandFloat();
      k.ReleaseBall(power);
      if (CBall* b = k.Ball()) b->KickTowards(ParseVec(Parameter()));
      const float affect = k.Setup().affectRadius;
      for (const auto& [id, p] : k.Context().players) {
        // Only opponents are pushed, and those with bit 0x40 in their action mask are left out. A
        // distance equal to affectRadius still counts.
        if (p->Team() == k.Team() || (p->ActionMask() & 0x40)) continue;
        if (BallLength(p->Position() - k.Position()) > affect) continue;
        if (CAction* a = p->Layer(0)) a->ActionQuitNext("Pushed");
      }
      Note(k, EMatchEvent::kKeeperRelease, k.Position());
      AfterRelease();
    }
    // Brings the yaw back to the home facing in every step, before and after the release.
    k.TurnBy(BrelMath::WrapPi(k.HomeFacing() - k.Yaw()));
    // Must come after the release test: stored earlier, the previous and current time would be
    // equal and the ball would not leave his hands.
    k.SetAnimMark(now);
  }

 protected:
  // KickBall replaces these hooks and shares the release logic, so a change to Update affects
  // both.
  virtual KeeperSe Sound() const { return "GKP_Throw"; }
  virtual const char* Animation() const { return "GK_throwball"; }
  virtual float ReleaseTime() const { return K().ThrowTime(); }
  virtual float MaxPower() const { return K().Setup().throwMaxPower; }
  virtual float LowShare() const { return 0.33333334f; }
  virtual void AfterRelease() { K().SetPassTargetId(-1); }
};

class CGoalKeeper_KickBall : public CGoalKeeper_ThrowBall {
 public:
  using CGoalKeeper_ThrowBall::CGoalKeeper_ThrowBall;
  const char* GetName() const override { return "KickBall"; }
  void Enter() override {
    CGoalKeeper_ThrowBall::Enter();
    // Set after the base Enter, which starts the kick animation this speed is meant for.
    if (BrelAnimationController* c = K().AnimController()) c->Speed(K().AnimSpeed());
  }

 protected:
  KeeperSe Sound() const override { return "GKP_Kick"; }
  const char* Animation() const override { return "GK_kickball"; }
  float ReleaseTime() const override { return K().KickTime(); }
  float MaxPower() const override { return K().Setup().kickMaxPower; }
  float LowShare() const override { return 0.5f; }
  // Unlike a throw, a kick leaves the pass target id as it was.
  void AfterRelease() override {}
};

class CGoalKeeper_Goal : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "Goal"; }
  void Enter() override { K().PlayAnimation("Losing", false, kFade); }
  void Update(float) override {
    if (Stopped()) ActionQuitNext("GoalKeeping");
  }
};

class CGoalKeeper_HittedbyBigMama : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "HittedbyBigMama"; }
  void Enter() override {
    // The number in the parameter is kept as the action's argument. It is read unsigned and then
    // narrowed to 32 bits, so "4294967295" and "-1" both end up as -1.
    SetArgument(static_cast<int32_t>(std::strtoul(Parameter().c_str(), nullptr, 10)));
    K().PlayAnimation("hitedkeeper", false, kFade);
    K().SetAnimMark(0.0f);
  }
  void Update(float) override {
    if (Stopped()) ActionQuitNext("GoalKeeping");
    if (const BrelAnimationController* c = K().AnimController()) K().SetAnimMark(c->GetTime());
  }
};

// Plays a short queue of idle animations. The front entry is the one playing; when it stops it is
// dropped, and an empty queue is refilled according to the animation that just ended.
class CGoalKeeper_Half : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "Half"; }
  void Enter() override {
    Fill();
    Play();
  }
  void Update(float) override {
    if (!Stopped()) return;
    if (m_count > 0) {
      for (int i = 1; i < m_count; ++i) m_queue[i - 1] = m_queue[i];
      --m_count;
    }
    if (m_count == 0) Fill();
    Play();
  }

 protected:
  // Only the entries in use are written, so the count has to come first for RestoreFields to know
  // how many follow.
  void SaveFields(CStateWriter& out) const override {
    out.I32(m_count);
    for (int i = 0; i < m_count; ++i) out.I32(m_queue[i]);
  }
  void RestoreFields(CStateReader& in) override {
    m_count = in.I32();
    // A count that does not fit the queue is read as empty, which keeps the loop below within
    // m_queue.
    if (m_count < 0 || m_count > 4) m_count = 0;
    for (int i = 0; i < m_count; ++i) m_queue[i] = in.I32();
  }

 private:
  static constexpr const char* kNames[5] = {"GK_halftime", "GK_halftime_01", "GK_halftime_02", "GK_halftime_03",
                                            "GK_halftime_04"};
  void Add(int n) {
    if (m_count < 4) m_queue[m_count++] = n;
  }
  // Entries 1 and 4 are bridges: 1 leads from "GK_halftime" into 2 or 3, and 4 leads from those
  // back to 0. After "GK_halftime", an odd first and an even second draw queue 1 and 3, so
  // "GK_halftime_01" plays before "GK_halftime_03".
  void Fill() {
    CGoalKeeper& k = K();
    const std::string& cur = k.AnimationName();
    if (k.Context().Rand() % 2 == 0) {
      if (cur == "GK_halftime_02" || cur == "GK_halftime_03") Add(4);
      Add(0);
    } else {
      if (cur == "GK_halftime") Add(1);
      Add(k.Context().Rand() % 2 == 0 ? 3 : 2);
    }
  }
  void Play() {
    if (m_count > 0) K().PlayAnimation(kNames[m_queue[0]], false, kFade);
  }
  int32_t m_queue[4] = {};
  int32_t m_count = 0;
};

// Has no transition of its own: he keeps looking at the player until something else changes the
// action.
class CGoalKeeper_Angry : public CGoalkeeperAction {
 public:
  using CGoalkeeperAction::CGoalkeeperAction;
  const char* GetName() const override { return "Angry"; }
  void Enter() override {
    CGoalKeeper& k = K();
    k.PlayAnimation("gk_lookhere", true, kFade);
    // A held ball is let go first, pushed toward a point 10 ahead of it along his yaw.
    if (k.HoldState() == 1) {
      k.ReleaseBall(20.0f);
      if (CBall* b = k.Ball()) b->KickTowards(b->SimPosition() + Forward(k.Yaw()) * 10.0f);
    }
  }
  void Update(float) override {
    // The watched player comes by id.
    CGoalKeeper& k = K();
    // Looked up again each step rather than kept as a pointer, so a player who is gone is simply
    // not found and the keeper holds his yaw.
    const auto it = k.Context().players.find(static_cast<uint32_t>(std::atoi(Parameter().c_str())));
    if (it != k.Context().players.end()) k.FaceTowards(it->second->Position());
  }
};

}  // namespace

// Built once, on the first call, and shared by all keepers. A new action needs an entry here under
// the name its GetName returns, which is also the name the transitions use.
const CActionRegistry& KeeperActionRegistry() {
  static const CActionRegistry registry = [] {
    CActionRegistry r;
    r.Register("GoalKeeping", &Make<CGoalKeeper_GoalKeeping>);
    r.Register("ChangePosition", &Make<CGoalKeeper_ChangePosition>);
    r.Register("CatchBall", &Make<CGoalKeeper_CatchBall>);
    r.Register("PunchBall", &Make<CGoalKeeper_PunchBall>);
    r.Register("MissBall", &Make<CGoalKeeper_MissBall>);
    r.Register("JumpCatchBall", &Make<CGoalKeeper_JumpCatchBall>);
    r.Register("JumpPunchBall", &Make<CGoalKeeper_JumpPunchBall>);
    r.Register("JumpMissBall", &Make<CGoalKeeper_JumpMissBall>);
    r.Register("KickBall", &Make<CGoalKeeper_KickBall>);
    r.Register("HoldBall", &Make<CGoalKeeper_HoldBall>);
    r.Register("ThrowBall", &Make<CGoalKeeper_ThrowBall>);
    r.Register("PrepareRun", &Make<CGoalKeeper_PrepareRun>);
    r.Register("Run", &Make<CGoalKeeper_Run>);
    r.Register("StopRun", &Make<CGoalKeeper_StopRun>);
    r.Register("Goal", &Make<CGoalKeeper_Goal>);
    r.Register("HittedbyBigMama", &Make<CGoalKeeper_HittedbyBigMama>);
    r.Register("TurnBack", &Make<CGoalKeeper_TurnBack>);
    r.Register("Half", &Make<CGoalKeeper_Half>);
    r.Register("Angry", &Make<CGoalKeeper_Angry>);
    return r;
  }();
  return registry;
}

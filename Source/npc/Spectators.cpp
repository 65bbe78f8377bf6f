/*
 * Runs the crowd: seated figures and dogs that claim seats from the map, and common spectators
 * that roam an area of their own. The groups build them from XML, and their behaviour is a chain
 * of named states in one shared registry, with each state passing its successor a text parameter.
 * States and figure share the control value, busy flag, hold flag, timer and m_seat, which is both
 * the resting place and the goal of a run. Catching leads through holding to a throw; a run goes
 * to the seat, or after a target player and then back. Random draws come from the match context,
 * so their order and number matter.
 */
#include "npc/Spectators.h"

#include <algorithm>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "actor/ActorState.h"
#include "actor/Ball.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "common/XmlEntries.h"
#include "data/GameDataManager.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "npc/MapNpcActions.h"
#include "npc/NpcBallHolder.h"

namespace {
// Marks the start of a figure's block, so that a stream read at the wrong place is refused.
constexpr uint32_t kSpectatorMagic = 0x53505443u;  // "SPTC"
constexpr uint32_t kSeatsMagic = 0x53454154u;      // "SEAT"
constexpr size_t kMaxSeats = 1024;
constexpr float kTurnRate = 4.2f;
constexpr float kHeadlessOnce = 60.0f;
// Halfway between the start and the target, the same on every client.
constexpr float kHalf = 0.5f;

// A free function because the base class needs the spawn data before the members of CSpectatorBase
// exist.
CNpcSpawnInfo SpawnOf(SActorContext& ctx, const SSpectatorSetup& s) {
  CNpcSpawnInfo spawn;
  spawn.ctx = &ctx;
  spawn.model = s.resource;
  spawn.group = s.type;
  spawn.typeName = s.name;
  spawn.shadow = "play_shadow";
  spawn.flag = s.dropsEnabled ? 1 : 0;
  return spawn;
}

class CSpectatorAction : public CAction {
 public:
  // Sets the spectators' registry, so that the names given to ActionQuitNext are looked up there.
  explicit CSpectatorAction(CActionList* owner) : CAction(owner) { SetRegistry(&SpectatorActionRegistry()); }
  CSpectatorBase& S() const { return *static_cast<CSpectatorBase*>(Owner()); }

 protected:
  // The parameter is set after the switch has been requested, and the next state reads it in its
  // Enter. An empty text is not set at all.
  void Quit(const char* name, const std::string& parameter = std::string()) {
    if (CAction* next = ActionQuitNext(name); next != nullptr && !parameter.empty()) next->SetParameter(parameter);
  }
  // The state's clock: the owner's timer against the animation's time.
  float Clock() {
    // Call this once an update: it advances the step count that Stopped also uses. A second call
    // would make the state run too fast.
    ++m_steps;
    return NpcAnimationTime(S(), m_steps);
  }
  bool Stopped() const { return NpcOnceStopped(S(), m_steps, kHeadlessOnce); }
  void SaveFields(CStateWriter& out) const override { out.I32(m_steps); }
  void RestoreFields(CStateReader& in) override { m_steps = in.I32(); }
  int32_t m_steps = 0;
};

// The dog's states carry the summoning value.
class CSpectatorValueAction : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;

 protected:
  // The base count goes first and the value after it. Values are written without names, so
  // RestoreFields must read them in this same order.
  void SaveFields(CStateWriter& out) const override {
    CSpectatorAction::SaveFields(out);
    out.I32(m_value);
  }
  void RestoreFields(CStateReader& in) override {
    CSpectatorAction::RestoreFields(in);
    m_value = in.I32();
  }
  int32_t m_value = 0;
};

// The ball relative to the owner, with small heights counted as level.
BrelVec3 BallOffset(const CSpectatorBase& s) {
  BrelVec3 d = s.Context().ball->SimPosition() - s.Position();
  // A ball 1.0 above him and 0.5 to the side counts as 0.5 away, within the catching reach of 0.7.
  // From 1.2 up or down the height counts in full. The ball must exist; the caller tests for it.
  if (std::abs(d.y) < 1.2f) d.y = 0.0f;
  return d;
}

bool BallFree(const IActorBall& ball) { return ball.Holder() == nullptr; }

// Limits the twist to 0.8 radians, about 46 degrees to either side.
float ClampWaist(float a) {
  if (a >= 0.8f) return 0.8f;
  if (a <= -0.8f) return -0.8f;
  return a;
}

// A target actor under a protecting effect is not attacked.
bool Protected(const CCharacter* c, bool /*waiting*/) {
  // Null and actors that are not players give false, so they do not count as protected.
  const auto* p = dynamic_cast<const CPlayer*>(c);
  return p != nullptr && (p->EffectFlags() & 0x20u) != 0;
}

// The idle state of the seated figures: the upper body follows the ball, and a free ball in reach
// is caught or touched.
class CSpectator_RotateWaist : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "RotateWaist"; }
  void Enter() override {
    S().SetControl(CSpectatorBase::kIdle);
    S().PlayAnimation(S().IsDog() ? "dog_sitting" : "noaction_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    CSpectatorBase& s = S();
    IActorBall* ball = s.Context().ball;
    if (ball == nullptr) return;
    const BrelVec3 d = BallOffset(s);
    if (BallFree(*ball) && d.Length() <= 0.7f && s.GetActorKind() == 5) {
      // A figure draws once to choose between catching and touching. The dog test comes first, so
      // a dog uses up no draw and just touches the ball.
      if (!s.IsDog() && (s.Context().Rand() & 1) != 0)
        s.CatchBall();
      else
        s.TouchBall();
      // CatchBall may have replaced this state. Going on would twist the waist for a state that no
      // longer runs.
      if (s.GetAction(0) != this || GetState() != kActRunning) return;
    }
    // The bearing to the ball less his own yaw, wrapped so that he looks the shorter way round
    // before the limit applies.
    s.SetWaistAngle(ClampWaist(NpcWrapAngle(BrelMath::Atan2(d.x, d.z) - s.Yaw())));
  }
  // The waist is straightened so that the following states do not play with a twisted body.
  void Exit() override { S().SetWaistAngle(0.0f); }
};

class CSpectator_CatchBall : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "CatchBall"; }
  void Enter() override { S().PlayAnimation("catchball_P", false, 5.0f); }
  void Update(float /*dt*/) override {
    Clock();
    if (Stopped()) Quit("HoldBall");
  }
};

// Holds the ball for a moment, then draws the kind of throw. If the hold flag is taken from him
// meanwhile, he goes to Wait.
class CSpectator_HoldBall : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "HoldBall"; }
  void Enter() override {
    S().PlayAnimation("catchball_stop_P", true, 5.0f);
    S().SetTimer(0.0f);
    S().SetHoldFlag(1);
  }
  void Update(float dt) override {
    CSpectatorBase& s = S();
    if (s.Timer() >= 5.0f) {
      // ThrowBallTo knows the types 1, 2 and 5. For 0, 3 and 4 it returns without a throw, so he
      // stays in this state and draws again in the next update; half of the draws start a throw.
      int32_t type = s.Context().Rand() % 6;
      // Type 2 aims at the goal gate of his team. Without a team he throws to a nearby point
      // instead.
      if (type == 2 && s.Team() == -1) type = 1;
      s.ThrowBallTo(type);
      return;
    }
    if (s.HoldFlag() == 1)
      s.SetTimer(s.Timer() + dt * 60.0f);
    else
      Quit("Wait");
  }
};

// Turns to the target, lets the ball go when the animation passes frame 35, and turns back on
// leaving.
class CSpectator_ThrowBall : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "ThrowBall"; }
  void Enter() override {
    CSpectatorBase& s = S();
    // The target arrives as text written by ThrowBallTo, since state parameters are strings.
    m_target = BrelStringConverter::ToVec3(Parameter());
    m_fAim = NpcWrapAngle(BrelMath::Atan2(m_target.x - s.Position().x, m_target.z - s.Position().z) - s.Yaw());
    // The angle is kept in m_fAim because Exit turns back by exactly this amount; otherwise he
    // would no longer face the way his seat does.
    s.TurnBy(m_fAim);
    s.PlayAnimation("throwball2_P", false, 5.0f);
    s.SetTimer(0.0f);
    m_steps = 0;
  }
  void Update(float /*dt*/) override {
    CSpectatorBase& s = S();
    // ReleaseBallTowards clears the hold flag, so the update after the release leaves here.
    // Without a target, Wait then leads through Run and StopRun back to idle.
    if (s.HoldFlag() != 1) {
      Quit("Wait");
      return;
    }
    const float t = Clock();
    // The timer holds the animation time of the previous update. Comparing both finds the one step
    // that crosses 35, even if no step lands on it exactly.
    if (s.Timer() < 35.0f && t >= 35.0f) {
      s.ReleaseBallTowards(m_target);
      s.SetTimer(t);
      return;
    }
    if (Stopped()) {
      s.SetBusy(false);
      s.SetHoldFlag(0);
      s.ToIdle(*this);
      return;
    }
    s.SetTimer(t);
  }
  void Exit() override { S().TurnBy(-m_fAim); }

 protected:
  // The aim angle is saved as well, because Exit needs it to undo the turn after a restore.
  void SaveFields(CStateWriter& out) const override {
    CSpectatorAction::SaveFields(out);
    actorstate::WriteVec(out, m_target);
    out.F32(m_fAim);
  }
  void RestoreFields(CStateReader& in) override {
    CSpectatorAction::RestoreFields(in);
    m_target = actorstate::ReadVec(in);
    m_fAim = in.F32();
  }

 private:
  BrelVec3 m_target;
  float m_fAim = 0.0f;
};

// One class serves cheering, booing and boredom: the animation named by the parameter plays once,
// then the busy flag is cleared so that a new random action can start. The template argument
// supplies the name for GetName.
template <const char* Name>
class CSpectator_Show : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    S().PlayAnimation(Parameter(), false, 5.0f);
    S().SetTimer(0.0f);
    m_steps = 0;
  }
  void Update(float dt) override {
    Clock();
    if (Stopped()) {
      S().SetBusy(false);
      S().ToIdle(*this);
      return;
    }
    S().SetTimer(S().Timer() + dt * 60.0f);
  }
};

// Turning toward a place at 4.2 radians a second.
bool TurnToward(CSpectatorBase& s, float target, float dt) {
  // The shortest signed angle. At 60 steps a second a step turns 0.07 radians, so half a turn
  // takes 45 steps; the last step turns just the rest and returns true.
  const float a = NpcWrapAngle(target - s.Yaw());
  const float step = dt * kTurnRate;
  if (std::abs(a) < step) {
    s.TurnBy(a);
    return true;
  }
  s.TurnBy(a > 0.0f ? step : -step);
  return false;
}

// Turns on the spot toward m_seat, which PickTarget has already set to the new goal, and then
// hands its animation name on to Run.
class CSpectator_PrepareRun : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "PrepareRun"; }
  void Enter() override {
    S().SetControl(CSpectatorBase::kTurning);
    S().PlayAnimation("noaction_P", true, 5.0f);
  }
  void Update(float dt) override {
    CSpectatorBase& s = S();
    const BrelVec3& t = s.Seat().position;
    if (TurnToward(s, BrelMath::Atan2(t.x - s.Position().x, t.z - s.Position().z), dt)) Quit("Run", Parameter());
  }
};

// Carries both kinds of run: with a target actor it chases him at double pace, without one it goes
// to m_seat. For a dog the parameter is the summoning value as a number, for the others the
// animation to play.
class CSpectator_Run : public CSpectatorValueAction {
 public:
  static constexpr float kPace = 0.05f;
  using CSpectatorValueAction::CSpectatorValueAction;
  const char* GetName() const override { return "Run"; }
  void Enter() override {
    CSpectatorBase& s = S();
    s.SetControl(CSpectatorBase::kWalking);
    // The midpoint is fixed at the start; computed later it would move along with him.
    m_mid = (s.Seat().position + s.Position()) * kHalf;
    m_steps = 0;
    s.SetTimer(0.0f);
    if (s.GetActorKind() == 5 && s.IsDog()) {
      m_value = BrelStringConverter::ToInt(Parameter());
      s.PlayAnimation("dog_running", true, 5.0f);
    } else if (s.GetActorKind() == 5) {
      // Armed anew for each run; DropAtMidpoint disarms it, so a run drops boxes at most once.
      s.SetDropArmed(true);
      s.SetArmed(true);
      s.PlayAnimation(Parameter(), true, 5.0f);
    } else {
      s.PlayAnimation(Parameter(), true, 5.0f);
    }
  }
  void Update(float /*dt*/) override {
    CSpectatorBase& s = S();
    s.SetTimer(Clock());
    DropAtMidpoint(s);
    if (CCharacter* target = s.TargetActor()) {
      const BrelVec3& t = target->Position();
      s.TurnBy(NpcWrapAngle(BrelMath::Atan2(t.x - s.Position().x, t.z - s.Position().z) - s.Yaw()));
      if (NpcFlatDistance(t, s.Position()) <= 3.0f) {
        // Within 3.0 he attacks, or waits while the target is protected. The value travels on as
        // text, since Wait and Attack start as new states and read it from their parameter.
        Quit(Protected(target, false) ? "Wait" : "Attack", std::to_string(m_value));
        return;
      }
      s.TravelToward(t, kPace * 2.0f);
      return;
    }
    const BrelVec3& seat = s.Seat().position;
    // The reach of 0.2 is four times the pace, so a step cannot jump over the goal.
    if (NpcFlatDistance(seat, s.Position()) < 0.2f) {
      Quit("StopRun", s.IsDog() ? std::to_string(m_value) : std::string());
      return;
    }
    s.TurnBy(BrelMath::Atan2(seat.x - s.Position().x, seat.z - s.Position().z) - s.Yaw());
    s.CheckBallHit();
    s.TravelToward(seat, kPace);
  }
  void Exit() override {
    // A run that ends before the midpoint must not leave the drop armed.
    if (S().GetActorKind() == 5) S().SetDropArmed(false);
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CSpectatorValueAction::SaveFields(out);
    actorstate::WriteVec(out, m_mid);
  }
  void RestoreFields(CStateReader& in) override {
    CSpectatorValueAction::RestoreFields(in);
    m_mid = actorstate::ReadVec(in);
  }

 private:
  // Rooms with random drops: boxes from the auto-drop table halfway.
  void DropAtMidpoint(CSpectatorBase& s) {
    const SActorContext& ctx = s.Context();
    if (ctx.items == nullptr || (ctx.items->RoomRule() & 0xF) != 2 || !s.DropArmed()) return;
    // He passes within 1.0 of the midpoint over many steps, which is why the flag is cleared right
    // after this test.
    if (!(NpcFlatDistance(s.Position(), m_mid) < 1.0f)) return;
    // Cleared before the table is looked up, so a missing or empty entry also uses up this run's
    // drop.
    s.SetDropArmed(false);
    (void)ctx.RandFloat();  // compared with 1.0: always passes
    if (g_pGameDataManager == nullptr) return;
    auto it = g_pGameDataManager->m_mapItemAutoDropTypes.find(s.AutoDropType());
    if (it == g_pGameDataManager->m_mapItemAutoDropTypes.end() || it->second.empty()) return;
    // The table lists box counts and one is drawn evenly, so a count listed twice is twice as
    // likely. The loop below stops at 16 boxes.
    const int32_t count = it->second[static_cast<size_t>(ctx.Rand()) % it->second.size()];
    for (int32_t i = 0; i < count && i < 16; ++i) s.DropItem();
  }
  BrelVec3 m_mid;
};

// Turns him to the direction of his seat and frees him for new actions. A dog keeps its value
// until here and receives the effect once it is back in place.
class CSpectator_StopRun : public CSpectatorValueAction {
 public:
  using CSpectatorValueAction::CSpectatorValueAction;
  const char* GetName() const override { return "StopRun"; }
  void Enter() override {
    CSpectatorBase& s = S();
    s.SetControl(CSpectatorBase::kTurning);
    if (s.IsDog()) {
      m_value = BrelStringConverter::ToInt(Parameter());
    } else {
      s.PlayAnimation("noaction_P", true, 5.0f);
      s.SetArmed(false);
    }
  }
  void Update(float dt) override {
    CSpectatorBase& s = S();
    if (!TurnToward(s, s.Seat().yaw, dt)) return;
    s.SetBusy(false);
    s.ToIdle(*this);
    if (s.IsDog() && m_value != 0) s.TakeEffect(m_value, nullptr);
  }
};

// The dog's blow: it locks the target on entering, knocks him over when the animation passes frame
// 47, and then runs back.
class CSpectator_Attack : public CSpectatorValueAction {
 public:
  using CSpectatorValueAction::CSpectatorValueAction;
  const char* GetName() const override { return "Attack"; }
  void Enter() override {
    CSpectatorBase& s = S();
    if (s.GetActorKind() != 5) {
      s.ToIdle(*this);
      return;
    }
    s.SetControl(CSpectatorBase::kAttacking);
    m_value = BrelStringConverter::ToInt(Parameter());
    // The lock keeps the player's base action occupied until the fall replaces it.
    if (CCharacter* t = s.TargetActor())
      if (CAction* body = t->GetAction(0)) body->ActionQuitNext("Locked");
    s.PlayAnimation("dog_hitting", false, 5.0f);
    s.SetTimer(0.0f);
    m_steps = 0;
  }
  void Update(float /*dt*/) override {
    CSpectatorBase& s = S();
    const float t = Clock();
    if (Stopped()) {
      // Cleared before Run starts; with the target still set, Run would chase the player again
      // instead of going to the seat.
      s.SetTargetActor(nullptr);
      Quit("Run", std::to_string(m_value));
      return;
    }
    CCharacter* target = s.TargetActor();
    // The same crossing test as in ThrowBall, so the player falls once. A player who has left
    // gives null and the animation just plays on.
    if (target != nullptr && s.Timer() < 47.0f && t >= 47.0f)
      if (CAction* body = target->GetAction(0))
        if (CAction* fall = body->ActionQuitNext("FallOver")) fall->SetParameter("jumpheight_down");
    s.SetTimer(t);
  }
};

// Stands by a target that cannot be attacked yet, facing him. Without a target he goes on to Run,
// which takes him to his seat.
class CSpectator_Wait : public CSpectatorValueAction {
 public:
  using CSpectatorValueAction::CSpectatorValueAction;
  const char* GetName() const override { return "Wait"; }
  void Enter() override {
    CSpectatorBase& s = S();
    s.SetControl(CSpectatorBase::kWaiting);
    if (s.IsDog()) {
      m_value = BrelStringConverter::ToInt(Parameter());
      s.PlayAnimation("dog_sitting", true, 5.0f);
    } else {
      s.PlayAnimation("noaction_P", true, 5.0f);
    }
  }
  void Update(float /*dt*/) override {
    CSpectatorBase& s = S();
    if (IActorBall* ball = s.Context().ball;
        ball != nullptr && BallFree(*ball) && NpcFlatDistance(ball->SimPosition(), s.Position()) <= 0.7f)
      s.TouchBall();
    CCharacter* target = s.TargetActor();
    if (target == nullptr) {
      Quit("Run");
      return;
    }
    const BrelVec3& t = target->Position();
    s.TurnBy(NpcWrapAngle(BrelMath::Atan2(t.x - s.Position().x, t.z - s.Position().z) - s.Yaw()));
    // The same 3.0 as in Run, so the two states meet: at exactly 3.0 Run stops and Wait stays.
    if (NpcFlatDistance(t, s.Position()) > 3.0f)
      Quit("Run", std::to_string(m_value));
    else if (!Protected(target, true))
      Quit("Attack", std::to_string(m_value));
  }
};

// The dog's half-time play, started by CatchBall. It has no update of its own and lasts until
// another state replaces it.
class CSpectator_PlayBall : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "PlayBall"; }
  void Enter() override {
    S().SetControl(CSpectatorBase::kPlaying);
    if (S().IsDog()) S().PlayAnimation("dog_playball", true, 5.0f);
  }
  void Exit() override {
    if (S().IsDog()) S().ToIdle(*this);
  }
};

// The idle state of the common spectators. After the set idle time it asks for a random action.
class CSpectator_DefaultAction : public CSpectatorAction {
 public:
  using CSpectatorAction::CSpectatorAction;
  const char* GetName() const override { return "DefaultAction"; }
  void Enter() override {
    S().SetControl(CSpectatorBase::kIdle);
    S().PlayAnimation(S().IsDog() ? std::string("dog_sitting") : S().DefaultAnimation(), true, 5.0f);
  }
  void Update(float dt) override {
    m_fIdle += dt;
    // An idle time of -1 turns this off. With 5 seconds the first request comes after about 300
    // steps at 60 a second. The clock is not reset, so if the drawn action starts nothing, the
    // next update asks again.
    if (S().DefaultActionTime() != -1.0f && m_fIdle >= S().DefaultActionTime()) S().DoRandomAction();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CSpectatorAction::SaveFields(out);
    out.F32(m_fIdle);
  }
  void RestoreFields(CStateReader& in) override {
    CSpectatorAction::RestoreFields(in);
    m_fIdle = in.F32();
  }

 private:
  float m_fIdle = 0.0f;
};

// These are arrays with static storage because a string literal cannot be a template argument.
// They also serve as registry keys, and DoRandomAction spells the same names.
constexpr char kCheering[] = "Cheering";
constexpr char kBoo[] = "Boo";
constexpr char kBoring[] = "Boring";

template <typename T>
CAction* MakeSpectatorAction(CActionList* owner) {
  return new T(owner);
}

}  // namespace

const CActionRegistry& SpectatorActionRegistry() {
  // Built once, at the first call, and shared by all figures, so it does not depend on the order
  // in which static objects are set up. A state missing here cannot be reached by name.
  static const CActionRegistry registry = [] {
    CActionRegistry r;
    r.Register("RotateWaist", &MakeSpectatorAction<CSpectator_RotateWaist>);
    r.Register("CatchBall", &MakeSpectatorAction<CSpectator_CatchBall>);
    r.Register("HoldBall", &MakeSpectatorAction<CSpectator_HoldBall>);
    r.Register("ThrowBall", &MakeSpectatorAction<CSpectator_ThrowBall>);
    r.Register(kCheering, &MakeSpectatorAction<CSpectator_Show<kCheering>>);
    r.Register("PrepareRun", &MakeSpectatorAction<CSpectator_PrepareRun>);
    r.Register("Run", &MakeSpectatorAction<CSpectator_Run>);
    r.Register("StopRun", &MakeSpectatorAction<CSpectator_StopRun>);
    r.Register("Attack", &MakeSpectatorAction<CSpectator_Attack>);
    r.Register("Wait", &MakeSpectatorAction<CSpectator_Wait>);
    r.Register("PlayBall", &MakeSpectatorAction<CSpectator_PlayBall>);
    r.Register("DefaultAction", &MakeSpectatorAction<CSpectator_DefaultAction>);
    r.Register(kBoo, &MakeSpectatorAction<CSpectator_Show<kBoo>>);
    r.Register(kBoring, &MakeSpectatorAction<CSpectator_Show<kBoring>>);
    return r;
  }();
  return registry;
}

// ---- CSpectatorBase ----

CSpectatorBase::CSpectatorBase(SActorContext& ctx, const SSpectatorSetup& s)
    : CMapNpc(SpawnOf(ctx, s)),
      m_name(s.name),
      m_fDefaultActionTime(s.defaultActionTime),
      m_fDefaultAngle(s.defaultAngle),
      m_areaMin(s.areaMin),
      m_areaMax(s.areaMax),
      m_nAreaType(s.areaType),
      m_strDefaultAnimation(s.defaultAnimation.empty() ? std::string("noaction_P") : s.defaultAnimation) {
  // Must come before the derived constructors start their first state, which is looked up in this
  // registry.
  SetActionRegistry(&SpectatorActionRegistry());
  m_bKeepOnGround = 1;
  m_fHitRadius = 0.5f;
  m_dropEnabled = s.dropsEnabled ? 1 : 0;
  SetKeep(true);
  PlayAnimation(IsDog() ? "dog_sitting" : "noaction_P", true, 1.0f);
}

bool CSpectatorBase::AddAction(const SSpectatorAction& a) {
  // ParseActionKind gives 6 for an unknown name, so misspelt actions from the file are dropped
  // here.
  if (a.kind < 0 || a.kind > 5) return false;
  m_actions.push_back(a);
  return true;
}

// Call this after the actions have been added: it reads m_actions to prepare the animations they
// can draw.
void CSpectatorBase::PrepareAnimations() const {
  bool unnamed = false;
  for (const SSpectatorAction& a : m_actions) {
    for (const std::string& n : a.animations) PrepareAnimation(BrelString(n));
    unnamed = unnamed || a.animations.empty();
  }
  // An action without animations plays the empty name.
  if (unnamed) PrepareAnimation(BrelString());
  // So are those the actions name themselves: a dog or a figure whose
  // model lacks one looks it up at its first use, late in a match, when a
  // ball reaches the stands.
  static const char* const kBall[] = {"catchball_P", "catchball_stop_P", "throwball2_P"};
  static const char* const kDog[] = {"dog_sitting", "dog_running", "dog_hitting", "dog_playball"};
  for (const char* n : kBall) PrepareAnimation(BrelString(n));
  if (IsDog())
    for (const char* n : kDog) PrepareAnimation(BrelString(n));
  else
    for (const std::string& n : {std::string("noaction_P"), m_strDefaultAnimation}) PrepareAnimation(BrelString(n));
}

int32_t CSpectatorBase::ParseActionKind(const std::string& text) {
  // The position in this table is the kind that DoRandomAction switches on, so the order must not
  // change. The comparison is exact, including case.
  static const char* const kNames[] = {"NOACTION", "MOVING", "EYECATCH", "CHEERING", "BOO", "BORING"};
  for (int32_t i = 0; i < 6; ++i)
    if (text == kNames[i]) return i;
  return 6;
}

void CSpectatorBase::DoRandomAction() {
  // A busy figure, or one without actions, returns before drawing and leaves the random sequence
  // alone.
  if (m_bBusy != 0 || m_actions.empty()) return;
  // An action can be in the list several times, and that is its weight: three cheers and one boo
  // give a cheer in three of four draws.
  const SSpectatorAction& e = m_actions[static_cast<size_t>(m_ctx.Rand()) % m_actions.size()];
  std::string anim;
  if (!e.animations.empty()) anim = e.animations[static_cast<size_t>(m_ctx.Rand()) % e.animations.size()];
  switch (e.kind) {
    case 1: StartMove(anim); break;
    case 3: StartNamed(kCheering, "Cheering", anim); break;
    case 4: StartNamed(kBooing, "Boo", anim); break;
    case 5: StartNamed(kBored, "Boring", anim); break;
    // Kinds 0 and 2 start nothing; the draws for them have been made all the same.
    default: break;
  }
}

void CSpectatorBase::StartMove(const std::string& animation) {
  // Comes first because PrepareRun turns toward m_seat. If no new place is found, m_seat stays and
  // the run leads back to it.
  PickTarget();
  StartNamed(kWalking, "PrepareRun", animation);
}

void CSpectatorBase::StartNamed(int32_t control, const char* state, const std::string& animation) {
  m_nControl = control;
  // Keeps further random actions away until the started state clears the flag at its end.
  m_bBusy = 1;
  CAction* first = GetAction(0);
  if (first == nullptr) return;
  if (CAction* next = first->ActionQuitNext(state)) next->SetParameter(animation);
}

// Asks for the switch through the calling state. Actor kind 5 returns to following the ball with
// the waist, kind 8 to the default action with its idle clock.
void CSpectatorBase::ToIdle(CAction& from) {
  if (GetActorKind() == 5)
    from.ActionQuitNext("RotateWaist");
  else if (GetActorKind() == 8)
    from.ActionQuitNext("DefaultAction");
}

void CSpectatorBase::TouchBall() {
  if (GetActorKind() != 5 || m_ctx.ball == nullptr) return;
  m_ctx.ball->AddContactPlayer(*this);
}

void CSpectatorBase::CatchBall() {
  if (GetActorKind() != 5 || m_ctx.ball == nullptr) return;
  const bool halfTime = m_ctx.Phase() == 2;
  // During the match the catch leads to HoldBall and a throw. At half time a dog plays with the
  // ball instead, and other figures leave it alone, so nothing has been changed yet when this
  // returns.
  const char* state = !halfTime ? "CatchBall" : (IsDog() ? "PlayBall" : nullptr);
  if (state == nullptr) return;
  m_bBusy = 1;
  // The carrier can be set only on a real CBall; another implementation of the interface is
  // handled by the calls below alone.
  if (CBall* ball = NpcRealBall(m_ctx)) {
    ball->ClearKickState();
    ball->SetCarrier(this);
  }
  m_ctx.ball->PrepareKeeperChances();
  m_ctx.ball->ClearAssistPasser();
  // HoldBall and ThrowBall keep going only while this is 1.
  m_nHold = 1;
  if (CAction* first = GetAction(0)) first->ActionQuitNext(state);
}

void CSpectatorBase::ThrowBallTo(int32_t type) {
  BrelVec3 target;
  if (type == 1) {
    // A spread of -1.00 to 0.99 radians around the seat's direction and a distance of 1 to 9. A
    // draw of 150 gives 0.5 radians, a draw of 4 a distance of 5.
    const float a = static_cast<float>(m_ctx.Rand() % 200 - 100) * 0.01f + m_seat.yaw;
    const float d = static_cast<float>(m_ctx.Rand() % 9 + 1);
    target = m_position + BrelVec3(d * BrelMath::Sin(a), 0.0f, d * BrelMath::Cos(a));
  } else if (type == 2) {
    // The goal gate of the spectator's team (the origin without one).
    if (const CBall* ball = NpcRealBall(m_ctx))
      for (size_t i = 0; i < ball->Gates().size(); ++i)
        if (ball->GateTeam(i) == Team()) target = ball->Gates()[i].position;
  } else if (type == 5) {
    if (const CBall* ball = NpcRealBall(m_ctx)) {
      // Aims at the player who touched the ball last. If there is none, or he has left, the target
      // keeps its starting value.
      auto it = m_ctx.players.find(static_cast<uint32_t>(ball->LastToucherId()));
      if (ball->LastToucherId() >= 0 && it != m_ctx.players.end() && it->second != nullptr) target = it->second->Position();
    }
  } else {
    // Leaves the current state running, and HoldBall draws a new type in its next update.
    return;
  }
  if (CAction* first = GetAction(0))
    if (CAction* next = first->ActionQuitNext("ThrowBall")) {
      // The text ToString gives, written in place.
      char text[BrelStringConverter::kVec3TextRoom];
      next->SetParameter(std::string_view(text, BrelStringConverter::WriteText(text, target)));
    }
}

void CSpectatorBase::ReleaseBallTowards(const BrelVec3& point) {
  IActorBall* ball = m_ctx.ball;
  if (ball == nullptr) return;
  // Kind and id are both compared, since ids alone could match an actor of another kind. If
  // someone else holds the ball by now, he stays its carrier.
  if (CBall* real = NpcRealBall(m_ctx); real != nullptr && real->HolderKind() == GetActorKind() && real->HolderId() == Id())
    real->SetCarrier(nullptr);
  // The drift grows with the distance: a point 5 away gives 20.
  ball->SetSuperDrift(4.0f * NpcFlatDistance(point, m_position), 0.0f, 0, nullptr);
  ball->KickTowards(point);
  m_nHold = 0;
}

// The target is kept as kind and id, not as a pointer, so it can be saved and a player who has
// left gives null. Kind 1 is looked up among the players; other kinds give null, which the states
// treat as no target.
CCharacter* CSpectatorBase::TargetActor() const {
  if (m_nTargetId < 0) return nullptr;
  if (m_nTargetKind == 1) {
    auto it = m_ctx.players.find(static_cast<uint32_t>(m_nTargetId));
    return it == m_ctx.players.end() ? nullptr : it->second;
  }
  return nullptr;
}

void CSpectatorBase::SetTargetActor(CCharacter* c) {
  m_nTargetKind = c != nullptr ? c->GetActorKind() : 0;
  m_nTargetId = c != nullptr ? c->Id() : -1;
}

bool CSpectatorBase::RunToTargetActor(CCharacter* actor, int32_t value) {
  // A figure already walking, attacking or waiting refuses, so a second summons cannot replace the
  // target or the value in mid-run.
  if (actor == nullptr || m_nControl == kWalking || m_nControl == kAttacking || m_nControl == kWaiting) return false;
  // Picks the place to return to after the attack, before the target is set and the chase begins.
  PickTarget();
  SetTargetActor(actor);
  m_nControl = kWalking;
  if (CAction* first = GetAction(0))
    if (CAction* next = first->ActionQuitNext("Run")) next->SetParameter(std::to_string(value));
  return true;
}

BrelVec3 CSpectatorBase::AreaPoint() {
  const BrelVec3 span = m_areaMax - m_areaMin;
  if (m_nAreaType == 0) {
    // The two draws are stored first because the order in which function arguments are evaluated
    // is not fixed, and x must get the first number on all clients.
    const float f1 = m_ctx.RandFloat();
    const float f2 = m_ctx.RandFloat();
    return BrelVec3(m_areaMin.x + f1 * span.x, m_areaMin.y, m_areaMin.z + f2 * span.z);
  }
  // Other area types use one draw for a point on the line between the corners: from (0, 0, 0) to
  // (8, 0, 4) a draw of 0.25 gives (2, 0, 1).
  const float f = m_ctx.RandFloat();
  return m_areaMin + span * f;
}

void CSpectatorBase::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    // The matrix is refreshed before the states run, and states and effect timers stand still
    // while the match is not running.
    UpdateWorldMatrix();
    CActionList::Update(dt);
    UpdateEffectTimers();
  }
  UpdateMapNpc(dt);
}

void CSpectatorBase::SaveType(CStateWriter& out) const {
  // Position, target and flags change during a match and are written; area, angle and action list
  // come from the setup. RestoreType must read in the same order.
  out.U32(kSpectatorMagic);
  actorstate::WriteVec(out, m_seat.position);
  out.F32(m_seat.yaw);
  out.I32(m_nTargetKind);
  out.I32(m_nTargetId);
  out.U8(m_bDropArmed);
  out.F32(m_fWaistAngle);
  out.I32(m_nControl);
  out.U8(m_bBusy);
  out.I32(m_nHold);
  out.F32(m_fTimer);
}

bool CSpectatorBase::RestoreType(CStateReader& in) {
  if (in.U32() != kSpectatorMagic) return false;
  m_seat.position = actorstate::ReadVec(in);
  m_seat.yaw = in.F32();
  m_nTargetKind = in.I32();
  m_nTargetId = in.I32();
  m_bDropArmed = in.U8();
  m_fWaistAngle = in.F32();
  m_nControl = in.I32();
  m_bBusy = in.U8();
  m_nHold = in.I32();
  m_fTimer = in.F32();
  return in.Ok();
}

// ---- CSpectator ----

CSpectator::CSpectator(SActorContext& ctx, const SSpectatorSetup& setup, CSpectatorGroup& group)
    : CSpectatorBase(ctx, setup), m_group(group) {
  const int n = group.SeatCount();
  // A seat nobody holds; a crowd larger than the free seats stays unseated.
  for (int draw = 0; draw < kMaxSeatDraws && n > 0; ++draw) {
    const int s = m_ctx.Rand() % n;
    // Each rejected draw counts toward the limit, so a nearly full stand can leave a figure
    // unseated although a seat is free.
    if (group.IsSeatTaken(s)) continue;
    group.OccupySeat(s);
    m_seat = group.SeatAt(s);
    m_nSeat = s;
    break;
  }
  // The index stays negative without a seat, which is how Load knows to leave the figure out.
  if (m_nSeat < 0) BREL_Print("spectator %s: no free seat, left out\n", m_name.c_str());
  Identity();
  WTranslate(m_seat.position);
  RotateY(m_seat.yaw);
  SnapToGround();
  AttachMarkersToHud();
  UpdateWorldMatrix();
}

CAction* CSpectator::AttachMarkersToHud() { return GetOrCreate("RotateWaist"); }

void CSpectator::DoRandomAction() {
  // Dogs take no part in the crowd's random actions; they move when RunToTargetActor sends them.
  if (!IsDog()) CSpectatorBase::DoRandomAction();
}

void CSpectator::PickTarget() {
  const int n = m_group.SeatCount();
  for (int draw = 0; draw < kMaxSeatDraws && n > 0; ++draw) {
    const int s = m_ctx.Rand() % n;
    // His own seat is in the register too, so it cannot be drawn again.
    if (m_group.IsSeatTaken(s)) continue;
    const SNpcSeat seat = m_group.SeatAt(s);
    // Skips seats closer than 5 to where he stands now, so that a move is worth walking. If all
    // draws fail, he keeps his seat.
    if ((seat.position - m_position).Length() < 5.0f) continue;
    m_seat = seat;
    // The new seat is claimed and the old one given up at once, before he walks, so two figures
    // cannot head for the same seat.
    m_group.OccupySeat(s);
    m_group.ReleaseSeat(m_nSeat);
    m_nSeat = s;
    return;
  }
}

void CSpectator::Reset() {
  SetTargetActor(nullptr);
  m_nHold = 0;
  m_nControl = kIdle;
  m_bBusy = 0;
  m_fWaistAngle = 0.0f;
  // The old states end before he is placed, so their Exit cannot turn him after the new pose is
  // set.
  StopAll();
  Identity();
  // During the half-time break the dog plays with the ball on the spot the
  // ball starts from; otherwise everyone goes back to the seat.
  const bool play = IsDog() && m_ctx.Phase() == kPhaseHalfTime;
  if (play) {
    WTranslate(m_group.BallStart());
  } else {
    // m_seat may be the goal of a run that was cut short; he then starts on the new seat, which
    // the register already lists as his.
    WTranslate(m_seat.position);
    RotateY(m_seat.yaw);
  }
  PlayAnimation(play ? "dog_playball" : (IsDog() ? "dog_sitting" : "noaction_P"), true, 1.0f);
  // CatchBall replaces the first action, so the idle state has to exist before it is called.
  GetOrCreate("RotateWaist");
  if (play) CatchBall();
}

void CSpectator::LoadDropTable(const BREL_CXmlElemList& itemDrops) {
  const int32_t rule = m_ctx.items != nullptr ? (m_ctx.items->RoomRule() & 0xF) : 0;
  int32_t team[2] = {0, 0};
  for (const auto& [id, p] : m_ctx.players)
    if (p != nullptr && (p->Team() == 0 || p->Team() == 1)) ++team[p->Team()];
  // The size of the smaller team picks the entry: 3 against 2 gives 2. A size outside 1 to 3
  // becomes 0, which accepts the first entry. The players must therefore be known when this runs.
  const int32_t smaller = team[0] < team[1] ? team[0] : team[1];
  const int32_t versus = smaller >= 1 && smaller <= 3 ? smaller : 0;
  for (int i = 0; i < itemDrops.GetElemNum(); ++i) {
    BREL_CXmlElem drop;
    itemDrops.GetElem(i, drop);
    if (std::atoi(drop["GameModeID"]) != rule) continue;
    BREL_CXmlElemList vs;
    itemDrops.GetChildElemList(i, "VS", vs);
    for (int k = 0; k < vs.GetElemNum(); ++k) {
      BREL_CXmlElem v;
      vs.GetElem(k, v);
      if (versus != 0 && std::atoi(v["ID"]) != versus) continue;
      // Kept for DropAtMidpoint, which looks up its box counts under this type. It is set even if
      // the ratio table below has no match.
      m_nAutoDropType = std::atoi(v["AutoDropTypeID"]);
      if (g_pGameDataManager == nullptr) return;
      auto type = g_pGameDataManager->m_mapItemDropRatioTypes.find(std::atoi(v["DropRatioTypeID"]));
      if (type == g_pGameDataManager->m_mapItemDropRatioTypes.end()) return;
      for (const auto& [itemId, r] : type->second) {
        if (r.Ratio <= 0 || (m_ctx.mapInfo != nullptr && m_ctx.mapInfo->IsFiltered(r.ItemId))) continue;
        // An item goes into the pool as often as its ratio says, so an even draw from the pool
        // keeps the weights: ratios 3 and 1 give the first item three times in four. The pool
        // stops at 4096 entries.
        for (int32_t n = 0; n < r.Ratio && m_dropPool.size() < 4096; ++n) m_dropPool.push_back(r.ItemId);
      }
      return;
    }
    return;  // the first fitting rule decides, with or without a fitting size
  }
}

void CSpectator::SaveType(CStateWriter& out) const {
  CSpectatorBase::SaveType(out);
  // Written after the base block. The register of taken seats is saved by the group, so both must
  // be restored together.
  out.I32(m_nSeat);
}

bool CSpectator::RestoreType(CStateReader& in) {
  if (!CSpectatorBase::RestoreType(in)) return false;
  m_nSeat = in.I32();
  return in.Ok();
}

// ---- CCommonSpectator ----

CCommonSpectator::CCommonSpectator(SActorContext& ctx, const SSpectatorSetup& setup) : CSpectatorBase(ctx, setup) {
  // The starting place is drawn from the area and doubles as the first seat, the place that
  // StopRun's direction belongs to.
  m_seat.position = AreaPoint();
  m_seat.yaw = m_fDefaultAngle;
  Identity();
  WTranslate(m_seat.position);
  RotateY(m_fDefaultAngle);
  SnapToGround();
  AttachMarkersToHud();
  UpdateWorldMatrix();
}

CAction* CCommonSpectator::AttachMarkersToHud() { return GetOrCreate("DefaultAction"); }

void CCommonSpectator::PickTarget() {
  // A new place must be at least half the area's diagonal away: an area of 6 by 8 has a diagonal
  // of 10 and asks for 5. If no draw fits, the old place stays.
  const float need = (m_areaMax - m_areaMin).Length() * 0.5f;
  for (int draw = 0; draw < CSpectator::kMaxSeatDraws; ++draw) {
    const BrelVec3 p = AreaPoint();
    if ((p - m_position).Length() < need) continue;
    m_seat = SNpcSeat{p, m_fDefaultAngle};
    return;
  }
}

// ---- groups ----

void CSpectatorGroupBase::RefreshActions() {
  for (int i = 0; i < Size(); ++i)
    if (auto* s = dynamic_cast<CSpectatorBase*>(GetAt(i))) s->DoRandomAction();
}

namespace {
void AddActions(CSpectatorBase& s, const BREL_CXmlElem& e, int32_t group, int32_t times) {
  SSpectatorAction a;
  a.kind = CSpectatorBase::ParseActionKind(e["Name"]);
  a.group = group;
  for (const BrelString& anim : BrelStringUtil::Split(BrelString(e["Animations"]), " ")) a.animations.push_back(anim);
  // Adding the same action several times is what gives it weight. A count of 0 or less adds
  // nothing, and 64 is the upper limit.
  for (int32_t k = 0; k < times && k < 64; ++k) s.AddAction(a);
}
}  // namespace

void CSpectatorGroup::Load(const std::string& path) {
  BREL_CXmlElemList doc;
  // A missing or unreadable file simply leaves the group without figures.
  if (path.empty() || !doc.ParseFile(path.c_str())) return;
  yb::ForEachXmlChild(doc, "Spectators", "NPC", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
    SSpectatorSetup setup;
    setup.type = e["Group"];
    setup.name = e["Name"];
    setup.resource = e["Resource"];
    setup.dropsEnabled = true;
    // The constructor already draws and claims a seat, so the order of the figures in the file
    // decides who gets which.
    auto s = std::make_unique<CSpectator>(m_ctx, setup, *this);
    // Actions are added before PrepareAnimations below, which goes through them.
    yb::ForEachXmlChildAt(list, i, "Action", [&](const BREL_CXmlElem& a) { AddActions(*s, a, 1, std::atoi(a["Ratio"])); });
    BREL_CXmlElemList drops;
    list.GetChildElemList(i, "ItemDrop", drops);
    s->LoadDropTable(drops);
    s->PrepareAnimations();
    // A figure without a seat would stand on the pitch: it stays out.
    if (s->SeatIndex() >= 0) Attach(std::move(s));
  });
}

void CSpectatorGroup::ReleaseSeat(int32_t s) {
  // An index that is not in the register, such as -1, is ignored.
  auto it = std::find(m_seats.begin(), m_seats.end(), s);
  if (it != m_seats.end()) m_seats.erase(it);
}

void CSpectatorGroup::Step(CMatchWorld& world) {
  // Fifteen seconds in frames: 900 at 60 a second, which is also used when the setting is not
  // positive.
  const uint32_t every = 15u * static_cast<uint32_t>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60);
  if (m_ctx.Running() && m_ctx.Frame() % every == 0) RefreshActions();
  CSpectatorGroupBase::Step(world);
}

bool CSpectatorGroup::InRegister(int32_t s) const { return std::find(m_seats.begin(), m_seats.end(), s) != m_seats.end(); }

bool CSpectatorGroup::IsSeatTaken(int32_t s) const {
  // The group's own register is asked first; the search through the map's figures is needed only
  // if the seat is not found there.
  if (InRegister(s)) return true;
  // The map NPCs that hold seats (dancers, the sleeping monk).
  if (m_ctx.world != nullptr)
    if (const auto* npcs = dynamic_cast<const CActorGroup*>(m_ctx.world->FindActor(EMatchActorKind::MapNpcs, 0)))
      for (int i = 0; i < npcs->Size(); ++i)
        if (const auto* h = dynamic_cast<const INpcSeatHolder*>(npcs->GetAt(i)); h != nullptr && h->HeldSeat() == s)
          return true;
  return false;
}

int CSpectatorGroup::SeatCount() const {
  // Zero without a map, which keeps the seat loops from running and so from calling SeatAt.
  return Map() != nullptr ? static_cast<int>(Map()->m_spectatorLocations.size()) : 0;
}

BrelVec3 CSpectatorGroup::BallStart() const { return Map() != nullptr ? Map()->m_ballStartPosition : BrelVec3(); }

SNpcSeat CSpectatorGroup::SeatAt(int i) const {
  // Needs a map and an index below SeatCount; callers draw the index with that count.
  const CNpcInfo& info = Map()->m_spectatorLocations[static_cast<size_t>(i)];
  return SNpcSeat{info.m_position, info.m_angle};
}

void CSpectatorGroup::SaveState(CStateWriter& out) const {
  out.U32(kSeatsMagic);
  // The register goes before the members and begins with its length, which RestoreState needs in
  // order to know where they start.
  out.U32(static_cast<uint32_t>(m_seats.size()));
  for (int32_t s : m_seats) out.I32(s);
  CSpectatorGroupBase::SaveState(out);
}

bool CSpectatorGroup::RestoreState(CStateReader& in) {
  if (in.U32() != kSeatsMagic) return false;
  const uint32_t n = in.U32();
  // The length is checked before the resize, so a damaged stream cannot ask for a huge list.
  if (!in.Ok() || n > kMaxSeats) return false;
  m_seats.resize(n);
  for (uint32_t i = 0; i < n; ++i) m_seats[i] = in.I32();
  return in.Ok() && CSpectatorGroupBase::RestoreState(in);
}

void CCommonSpectatorGroup::Load(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) return;
  yb::ForEachXmlChild(doc, "CommonSpectators", "NPC", [&](const BREL_CXmlElem& e, const BREL_CXmlElemList& list, int i) {
    BREL_CXmlElemList areas;
    BREL_CXmlElem area;
    list.GetChildElemList(i, "MOVEAREA", areas);
    areas.GetElem(0, area);
    SSpectatorSetup setup;
    // Drawn before the constructor draws the starting place; changing the order would shift the
    // random numbers that follow.
    setup.team = m_ctx.Rand() % 2;
    setup.areaMin = BrelStringConverter::ToVec3(area["Min"]);
    setup.areaMax = BrelStringConverter::ToVec3(area["Max"]);
    setup.areaType = BrelStringConverter::ToInt(area["Type"]);
    // The file gives degrees and the figures use radians: 90 becomes about 1.57.
    setup.defaultAngle = BrelStringConverter::ToFloat(e["DefaultAngle"]) * BrelMath::M_DEG2RAD;
    setup.defaultAnimation = e["DefaultAnimation"];
    const std::string time = e["DefaultActionTime"];
    // Without a time in the file the value is -1, and DefaultAction then starts nothing by itself.
    setup.defaultActionTime = time.empty() ? -1.0f : BrelStringConverter::ToFloat(time);
    setup.type = e["Group"];
    setup.name = e["Name"];
    setup.resource = e["Resource"];
    auto s = std::make_unique<CCommonSpectator>(m_ctx, setup);
    BREL_CXmlElemList lists;
    list.GetChildElemList(i, "ACTIONLIST", lists);
    BREL_CXmlElemList groups;
    // Just the first action list is used, and the loop below reads up to three groups from it.
    if (lists.GetElemNum() > 0) lists.GetChildElemList(0, "ACTIONGROUP", groups);
    for (int g = 0; g < groups.GetElemNum() && g < 3; ++g) {
      BREL_CXmlElem ge;
      groups.GetElem(g, ge);
      const int32_t number = BrelStringConverter::ToInt(ge["Group"]);
      // Added once each, so unlike the seated figures an action gains weight here only by being
      // listed more than once.
      yb::ForEachXmlChildAt(groups, g, "ACTION", [&](const BREL_CXmlElem& a) { AddActions(*s, a, number, 1); });
    }
    s->PrepareAnimations();
    Attach(std::move(s));
  });
}

/*
 * Runs five kinds of temple monk as state machines: each monk object owns its data and position,
 * and small action classes, one per state, move it and choose the follower by name. Control passes
 * through ActionQuitNext, often with a parameter text that carries a player id, the seconds left
 * or the reason for the move. The states reach the shared ball and random draws through the monk's
 * context. RegisterTempleMonkActions ties state names to classes and must cover the names the
 * states ask for. Saved blocks open with a tag for the monk's kind, and the paths and spots come
 * from XML rather than from the save.
 */
#include "npc/TempleMonks.h"

#include <cstdlib>
#include <string_view>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "common/XmlEntries.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"
#include "data/GameDataManager.h"

namespace {
// SaveType writes its tag first and RestoreType compares it first, so a block of another kind is
// refused before a field of the monk changes.
constexpr uint32_t kChiefMonkMagic = 0x43464D4Bu;  // "CFMK"
constexpr uint32_t kDefenceMagic = 0x44464D4Bu;    // "DFMK"
constexpr uint32_t kTrainMagic = 0x54524D4Bu;      // "TRMK"
constexpr uint32_t kSleepMagic = 0x534C4D4Bu;      // "SLMK"
// Caps both the defending monk's path points and the training monk's spots, so a long data file
// cannot grow them past 256.
constexpr size_t kMaxPath = 256;
// 30 degrees, the limit the turning states hand to NpcTurnLimited.
constexpr float kSixthPi = BrelMath::PI / 6.0f;
// The frame of the throwing animation at which the ball leaves the hands.
constexpr float kThrowFrame = 26.0f;
constexpr float kHeadlessOnce = 60.0f;  // frames of a once-played animation without lengths

// The cast is unchecked: a state may only run on the monk class it is written for, which is why
// state names carry the monk's name.
template <typename T>
T& NpcAs(const CMapNpcAction& a) {
  return *static_cast<T*>(a.Npc());
}

// A follower that takes a parameter text.
void QuitTo(CAction& a, std::string_view name, std::string_view parameter) {
  // Several followers read their parameter in Enter, so the text has to be set right here, before
  // the follower is entered. A null follower is skipped.
  if (CAction* next = a.ActionQuitNext(name)) next->SetParameter(parameter);
}

std::string IdText(int32_t id) { return std::to_string(id); }

// Empty text becomes -1, an id that CChiefMonk::Player answers with null, so a state without a
// parameter simply finds no target.
int32_t TextId(const std::string& text) {
  return text.empty() ? -1 : static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Turning states keep the angle still to turn and one flag of their own.
class CTurningAction : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;

 protected:
  // Order and widths must match RestoreFields: four bytes of angle, then one byte of flag.
  void SaveFields(CStateWriter& out) const override {
    out.F32(m_fTurnLeft);
    out.U8(m_flag);
  }
  void RestoreFields(CStateReader& in) override {
    m_fTurnLeft = in.F32();
    m_flag = in.U8();
  }
  // Radians, signed. NpcTurnLimited and NpcTurnStep take it by name and the states end their turn
  // on it.
  float m_fTurnLeft = 0.0f;
  // Each state gives it its own meaning: for DefenceMonkRotate 1 means the path has ended, for
  // SleepMonkStart 1 means no seat was found.
  uint8_t m_flag = 0;
};

// Timed states keep the seconds left.
class CTimedAction : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;

 protected:
  // The counting base goes first and is read back first; swapping the two on one side only would
  // shift the fields of older states.
  void SaveFields(CStateWriter& out) const override {
    CMapNpcCountingAction::SaveFields(out);
    out.F32(m_fTimeLeft);
  }
  void RestoreFields(CStateReader& in) override {
    CMapNpcCountingAction::RestoreFields(in);
    m_fTimeLeft = in.F32();
  }
  float m_fTimeLeft = 0.0f;
};

// False for a missing, held or resting ball. A true result therefore also promises that
// Context().ball is not null, and callers use the pointer without a check of their own.
bool FreeMovingBallNear(const CMapNpc& npc, float radius) {
  const IActorBall* ball = npc.Context().ball;
  return ball != nullptr && ball->Holder() == nullptr && ball->GetSpeed() > 0.005f &&
         NpcFlatDistance(ball->SimPosition(), npc.Position()) < radius;
}

// ---- chief monk ----

class CChiefMonk_Fly : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "ChiefMonkFly"; }
  void Enter() override { Npc()->PlayAnimation("sl_qianjin", true, 5.0f); }
  // The player is looked up again on each step, so one who has left gives null and the monk waits
  // in place. Within distance 1 he attaches, passing the same player id on.
  void Update(float /*dt*/) override {
    CChiefMonk& m = NpcAs<CChiefMonk>(*this);
    CPlayer* target = m.Player(TextId(Parameter()));
    if (target == nullptr) return;
    if (NpcFastDistance(target->Position(), m.Position()) < 1.0f) {
      QuitTo(*this, "ChiefMonkAttach", Parameter());
      return;
    }
    const BrelVec3& t = target->Position();
    // Yaw is measured from +z toward +x: a target straight along +x gives 90 degrees. Wrapping the
    // difference makes the clamp below turn him the short way round.
    float a = NpcWrapAngle(BrelMath::Atan2(t.x - m.Position().x, t.z - m.Position().z) - m.Yaw());
    // 15 degrees a step. A target 40 degrees to the side gets a turn of 15 first, and the rest is
    // left to later steps.
    const float limit = BrelMath::PI / 12.0f;
    if (a > limit) a = limit;
    if (a < -limit) a = -limit;
    m.TurnBy(a);
    // The flying animation's travel along the facing.
    const float yaw = m.Yaw() + a;
    m.MoveBy(BrelVec3(BrelMath::Sin(yaw) * CChiefMonk::kFlyPace, 0.0f, BrelMath::Cos(yaw) * CChiefMonk::kFlyPace));
  }
};

// Rides behind one player, whose id is the parameter. Enter gives that player the effect and Exit
// takes it back, both through the parameter, so the parameter must not change while the state
// runs.
class CChiefMonk_Attach : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "ChiefMonkAttach"; }
  void Enter() override {
    CChiefMonk& m = NpcAs<CChiefMonk>(*this);
    m.PlayAnimation("sl_jiangchan", true, 5.0f);
    if (CPlayer* p = m.Player(TextId(Parameter()))) m.GiveEffect(*p);
  }
  void Update(float /*dt*/) override {
    CChiefMonk& m = NpcAs<CChiefMonk>(*this);
    CPlayer* p = m.Player(TextId(Parameter()));
    if (p == nullptr) return;
    const float yaw = p->Yaw();
    // The pose is rebuilt from nothing on each step, so no error adds up. He stands one unit
    // behind the player: with the player at (3, 0, 5) and yaw 0 he is at (3, 0, 4).
    m.Identity();
    m.WTranslate(p->Position() - BrelVec3(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw)));
    m.RotateY(yaw);
    const CBall* ball = NpcRealBall(m.Context());
    if (ball == nullptr || !(ball->GetSpeed() > 0.01f)) return;
    // He changes over only when the ball moves close to him and its last toucher is a real player
    // other than the one he rides. A toucher id below 0 means nobody and keeps him where he is.
    const int32_t toucher = ball->LastToucherId();
    if (NpcFastDistance(ball->SimPosition(), m.Position()) < 1.0f && toucher >= 0 && toucher != p->Id())
      QuitTo(*this, "ChiefMonkFly", IdText(toucher));
  }
  // Leaving takes the effect back (going home does it before stopping).
  void Exit() override {
    CChiefMonk& m = NpcAs<CChiefMonk>(*this);
    if (CPlayer* p = m.Player(TextId(Parameter()))) m.TakeEffect(*p);
  }
};

// ---- defending monk and monk shooter ----

// Catching: the ball is taken into the hands for three seconds.
template <typename Monk>
void CatchBall(Monk& m, float& timeLeft) {
  m.PlayAnimation("sl_holdball", true, 5.0f);
  timeLeft = 3.0f;
  m.TakeBall();
}

// The idle state and the hub of the defender's two routines: touching a listed material sends him
// along his path, while a ball rolling by is either bumped or caught.
class CDefenceMonk_Stand : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "DefenceMonkStand"; }
  void Enter() override {
    Npc()->PlayAnimation("noaction_P", true, 5.0f);
    // Step 0 parks him: NextPoint then adds nothing to the index until a material sets the
    // direction to 1.
    NpcAs<CDefenceMonk>(*this).SetStep(0);
  }
  void Update(float /*dt*/) override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    if (m.IsOnMaterial()) {
      m.SetStep(1);
      ActionQuitNext("DefenceMonkRotate");
      return;
    }
    if (!FreeMovingBallNear(m, 0.7f)) return;
    // One draw, taken only when a ball is near: an even number bumps the ball off him, an odd one
    // makes him catch it.
    if (m.Context().Rand() % 2 == 0)
      m.Context().ball->AddContactPlayer(m);
    else
      ActionQuitNext("DefenceMonkHoldBall");
  }
};

// Sits between the legs of the path. Enter asks for the next point and turns toward it; once past
// the end it turns to the last point's own facing instead, and Update then chooses between
// guarding and standing.
class CDefenceMonk_Rotate : public CTurningAction {
 public:
  using CTurningAction::CTurningAction;
  const char* GetName() const override { return "DefenceMonkRotate"; }
  void Enter() override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    // Must come before CurrentPoint is read, since NextPoint moves it. A result of -1 means the
    // path ran out in the walking direction, and CurrentPoint stays the end he has reached.
    if (m.NextPoint() == -1) m_flag = 1;
    m.PlayAnimation("noaction_P", true, 1.0f);
    const SNpcSeat& pt = m.CurrentPoint();
    const float target = m_flag != 0 ? pt.yaw
                                       : BrelMath::Atan2(pt.position.x - m.Position().x, pt.position.z - m.Position().z);
    m_fTurnLeft = NpcWrapAngle(target - m.Yaw());
  }
  void Update(float /*dt*/) override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    NpcTurnLimited(m, m_fTurnLeft, kSixthPi);
    if (!(std::abs(m_fTurnLeft) < 0.01f)) return;
    if (m_flag == 0) {
      ActionQuitNext("DefenceMonkRunning");
      return;
    }
    // A finished forward walk leads to 60 seconds of guarding, a finished walk home to standing.
    // The direction is cleared only after this test, which needs its old value.
    if (m.Step() == 1) {
      m.LogEvent("the defending monk guards the goal");
      QuitTo(*this, "DefenceMonkDefence", "60");
    } else {
      ActionQuitNext("DefenceMonkStand");
    }
    m.SetStep(0);
  }
};

class CDefenceMonk_Running : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "DefenceMonkRunning"; }
  void Enter() override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    // With no direction set there is no leg to run, so he falls back to standing.
    if (m.Step() == 0) {
      ActionQuitNext("DefenceMonkStand");
      return;
    }
    m.PlayAnimation("fastwalking_P", true, 5.0f);
    // Kept as a field of its own and saved, so a restored run goes on to the same point.
    m_vTarget = m.CurrentPoint().position;
  }
  void Update(float /*dt*/) override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    // A material touched on the way home turns him round. Heading from point 2 to point 1 the
    // index is 1, so with the step back at 1 the next point is 2 again.
    if (m.IsOnMaterial() && m.Step() != 1) {
      m.SetStep(1);
      ActionQuitNext("DefenceMonkRotate");
    } else if (NpcFlatDistance(m.Position(), m_vTarget) < 0.5f) {
      ActionQuitNext("DefenceMonkRotate");
    } else {
      m.TravelToward(m_vTarget, CDefenceMonk::kRunPace);
    }
  }

 protected:
  void SaveFields(CStateWriter& out) const override { actorstate::WriteVec(out, m_vTarget); }
  void RestoreFields(CStateReader& in) override { m_vTarget = actorstate::ReadVec(in); }

 private:
  BrelVec3 m_vTarget;
};

// Guards for the seconds given in the parameter. A kick hands the time left to DefenceMonkKick and
// gets it back from there, so kicking does not start the guard afresh.
class CDefenceMonk_Defence : public CTimedAction {
 public:
  using CTimedAction::CTimedAction;
  const char* GetName() const override { return "DefenceMonkDefence"; }
  void Enter() override {
    m_fTimeLeft = BrelStringConverter::ToFloat(Parameter());
    Npc()->PlayAnimation("noaction_P", true, 5.0f);
  }
  void Update(float dt) override {
    CDefenceMonk& m = NpcAs<CDefenceMonk>(*this);
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0.0f) {
      // Step -1 sends him back along the path. The surface must be cleared too, or IsOnMaterial
      // would still hold and Running would turn him forward again at once.
      m.SetStep(-1);
      m.ClearSurface();
      ActionQuitNext("DefenceMonkRotate");
      return;
    }
    IActorBall* ball = m.Context().ball;
    if (ball == nullptr || ball->Holder() != nullptr) return;
    const BrelVec3 b = ball->SimPosition();
    const BrelVec3 d = b - m.Position();
    if (!(BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 1.0f)) return;
    CBall* real = NpcRealBall(m.Context());
    if (real != nullptr) real->ClearKickState();
    ball->KickTowards(m.AheadPoint());
    m.LogEvent("the defending monk kicks the ball away");
    // The sideways offset is drawn before the power. It lies around 0, and the power is a whole
    // number from 40 to 99.
    const float offset = m.Context().RandFloat() - 0.5f;
    const float power = static_cast<float>(m.Context().Rand() % 60 + 40);
    ball->SetSuperDrift(power, offset, 0, nullptr);
    if (real != nullptr) real->StartFlight();
    QuitTo(*this, "DefenceMonkKick", BrelStringConverter::ToString(m_fTimeLeft, 6));
  }
};

// Plays the kick while the guard's clock keeps running: entered with 40 seconds and lasting 2, it
// returns "38.000000". If the time runs out during the kick the value goes negative, and Defence
// ends on its first step.
class CDefenceMonk_Kick : public CTimedAction {
 public:
  using CTimedAction::CTimedAction;
  const char* GetName() const override { return "DefenceMonkKick"; }
  void Enter() override {
    m_fTimeLeft = BrelStringConverter::ToFloat(Parameter());
    m_steps = 0;
    Npc()->PlayAnimation("sl_xuanfentui", false, 5.0f);
  }
  void Update(float dt) override {
    m_fTimeLeft -= dt;
    if (Npc()->OnceAnimationDone(m_steps))
      QuitTo(*this, "DefenceMonkDefence", BrelStringConverter::ToString(m_fTimeLeft, 6));
  }
};

// The hold state of both ball-holding monks. Name is the registered state name and must be an
// array with static storage to serve as a template argument; Shooter picks the followers.
template <typename Monk, const char* Name, bool Shooter>
class CMonk_HoldBall : public CTimedAction {
 public:
  using CTimedAction::CTimedAction;
  const char* GetName() const override { return Name; }
  void Enter() override { CatchBall(NpcAs<Monk>(*this), m_fTimeLeft); }
  void Update(float dt) override {
    Monk& m = NpcAs<Monk>(*this);
    m_fTimeLeft -= dt;
    // The ball can leave his hands before the time is up. Then there is nothing to throw and he
    // goes back to standing, the shooter by way of a turn.
    if (!m.HoldsBall()) {
      if (Shooter)
        QuitTo(*this, "MonkShooterRotate", "MonkShooterStand");
      else
        ActionQuitNext("DefenceMonkStand");
    } else if (m_fTimeLeft <= 0.0f) {
      if (Shooter)
        QuitTo(*this, "MonkShooterRotate", "MonkShooterThrow");
      else
        ActionQuitNext("DefenceMonkThrow");
    }
  }
  void Exit() override {
    // A hold that ends without a throw does not keep the ball.
    Monk& m = NpcAs<Monk>(*this);
    // The timer tells the two ways out apart: at 0 or below the throw state follows and needs the
    // ball still held, while with time left the hold was broken off and the ball is let go.
    if (m.HoldsBall() && m_fTimeLeft > 0.0f) m.ReleaseBall();
  }
};

// Throws in two phases: up to frame 26 the ball is still held, after it the monk only waits for
// the animation to stop before moving on. Both monks share it, with different kicks and followers.
template <typename Monk, const char* Name, bool Shooter>
class CMonk_Throw : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    m_steps = 0;
    Npc()->PlayAnimation("sl_throwball", false, 5.0f);
    // AnimTime serves as the time of the previous step, so a value left by an earlier animation
    // must not remain.
    Npc()->SetAnimTime(0.0f);
  }
  void Update(float /*dt*/) override {
    Monk& m = NpcAs<Monk>(*this);
    // The ball was lost before the release, so the throw is dropped without a kick.
    if (!m.HoldsBall() && !m_thrown) {
      Next(m);
      return;
    }
    // The new time is compared with the stored one to see whether the release frame lies between
    // them: 25.5 before and 26.5 now releases the ball. SetAnimTime has to follow the test, as it
    // overwrites the old value.
    const float t = NpcAnimationTime(m, ++m_steps);
    if (!m_thrown && NpcPassed(m.AnimTime(), t, kThrowFrame)) {
      LetGo(m);
      m_thrown = 1;
    } else if (m_thrown && NpcOnceStopped(m, m_steps, kHeadlessOnce)) {
      Next(m);
    }
    m.SetAnimTime(t);
  }
  void Exit() override {
    Monk& m = NpcAs<Monk>(*this);
    // A throw cut off before its release frame still ends with the ball free.
    if (m.HoldsBall()) m.ReleaseBall();
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    CMapNpcCountingAction::SaveFields(out);
    // Saved so that a throw restored after the release waits for its end and does not let go a
    // second time.
    out.U8(m_thrown);
  }
  void RestoreFields(CStateReader& in) override {
    CMapNpcCountingAction::RestoreFields(in);
    m_thrown = in.U8();
  }

 private:
  void Next(Monk& m) {
    if (Shooter) {
      QuitTo(*this, "MonkShooterRotate", "MonkShooterStand");
      m.ReleaseBall();
    } else {
      ActionQuitNext("DefenceMonkStand");
    }
  }
  // Gives up the hold first, and does so even without a ball in the context. The shooter then
  // kicks with a fixed 70, the defender with a drawn 40 to 79 and a flight start.
  void LetGo(Monk& m) {
    IActorBall* ball = m.Context().ball;
    m.LetGoForThrow();
    if (ball == nullptr) return;
    const BrelVec3 f = m.AheadPoint();
    if (Shooter) {
      ball->SetSuperDrift(70.0f, 0.0f, 2, nullptr);
      ball->KickTowards(f);
      m.LogEvent("the monk shooter throws the ball");
    } else {
      ball->KickTowards(f);
      const float power = static_cast<float>(m.Context().Rand() % 40 + 40);
      ball->SetSuperDrift(power, 0.0f, 0, nullptr);
      if (CBall* real = NpcRealBall(m.Context())) real->StartFlight();
    }
    ball->ResetSuperEffect();
  }
  uint8_t m_thrown = 0;
};

class CMonkShooter_Stand : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "MonkShooterStand"; }
  void Enter() override { Npc()->PlayAnimation("noaction_P", true, 5.0f); }
  void Update(float /*dt*/) override {
    if (FreeMovingBallNear(*Npc(), 0.7f)) {
      Npc()->LogEvent("the monk shooter catches the ball");
      ActionQuitNext("MonkShooterHoldBall");
    }
  }
};

// Turns to a fixed compass direction, then goes to the state its parameter asks for. Anything but
// the throw ends in standing.
class CMonkShooter_Rotate : public CTurningAction {
 public:
  using CTurningAction::CTurningAction;
  const char* GetName() const override { return "MonkShooterRotate"; }
  void Enter() override {
    float target = -135.0f;
    // A throw goes one of two opposite ways, -135 or 45 degrees, by the parity of one draw. The
    // parameter is tested first, so turning back to stand uses up no draw.
    if (Parameter() == "MonkShooterThrow" && Npc()->Context().Rand() % 2 == 1) target = 45.0f;
    m_fTurnLeft = NpcWrapAngle(target * BrelMath::M_DEG2RAD - Npc()->Yaw());
  }
  void Update(float /*dt*/) override {
    NpcTurnLimited(*Npc(), m_fTurnLeft, kSixthPi);
    if (std::abs(m_fTurnLeft) < 0.01f) {
      // Only the shooter's own states follow a turn.
      ActionQuitNext(Parameter() == "MonkShooterThrow" ? "MonkShooterThrow" : "MonkShooterStand");
    }
  }
};

// ---- training monk ----

class CTraningMonk_Stand : public CTimedAction {
 public:
  using CTimedAction::CTimedAction;
  const char* GetName() const override { return "TraningMonkStand"; }
  void Enter() override {
    m_steps = 0;
    Npc()->PlayAnimation("sl_zhanzhuang", true, 5.0f);
    m_fTimeLeft = 5.0f;
  }
  void Update(float dt) override {
    CTraningMonk& m = NpcAs<CTraningMonk>(*this);
    // The animation time is kept up to date on each step, before the early returns below can skip
    // it.
    m.SetAnimTime(NpcAnimationTime(m, ++m_steps));
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0.0f) {
      // The text "true" tells the turn to choose a new spot; "false" makes it face the way the
      // present spot asks.
      QuitTo(*this, "TraningMonkRotate", "true");
      return;
    }
    IActorBall* ball = m.Context().ball;
    if (ball == nullptr || ball->Holder() != nullptr || !(ball->GetSpeed() > 0.005f)) return;
    const BrelVec3 b = ball->SimPosition();
    const float above = b.y - m.Position().y;
    // The ball must be between 0 and 1.2 above his position as well as within 0.7 of it, so one
    // flying over his head passes.
    if (above < 0.0f || above > 1.2f || !(NpcFlatDistance(b, m.Position()) < 0.7f)) return;
    ball->AddContactPlayer(m);
    m.LogEvent("the training monk beats the ball");
    if (m.DropItem()) m.LogEvent("the training monk throws an item box");
    // Disarmed after the hit; CChiefMonk::GoHome arms him again.
    m.SetArmed(false);
    ActionQuitNext("TraningMonkBeat");
  }
};

// Used before and after a jump. With "true" Enter picks a new spot and turns to it, and Update
// leaps there; with other text he takes the facing of the spot he is on and stands.
class CTraningMonk_Rotate : public CTurningAction {
 public:
  using CTurningAction::CTurningAction;
  const char* GetName() const override { return "TraningMonkRotate"; }
  void Enter() override {
    CTraningMonk& m = NpcAs<CTraningMonk>(*this);
    m_fTurnLeft = Parameter() == "true" ? m.PickNextSpot() : NpcWrapAngle(m.CurrentSpot().yaw - m.Yaw());
  }
  void Update(float /*dt*/) override {
    CTraningMonk& m = NpcAs<CTraningMonk>(*this);
    NpcTurnLimited(m, m_fTurnLeft, kSixthPi);
    if (!(std::abs(m_fTurnLeft) <= 0.01f)) return;
    if (Parameter() == "true") {
      // PickNextSpot has already made the destination the current spot, so this measures the jump
      // ahead of him. An offset of (3, 0, 4) is exactly 5 and takes sl_jump45; anything shorter
      // takes sl_jump0.
      const BrelVec3 d = m.CurrentSpot().position - m.Position();
      const float dist = BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      QuitTo(*this, "TraningMonkJump", dist < 5.0f ? "sl_jump0" : "sl_jump45");
    } else {
      ActionQuitNext("TraningMonkStand");
    }
  }
};

class CTraningMonk_Jump : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "TraningMonkJump"; }
  void Enter() override {
    m_steps = 0;
    Npc()->PlayAnimation(Parameter() == "sl_jump45" ? "sl_jump45" : "sl_jump0", false, 5.0f);
  }
  void Update(float /*dt*/) override {
    if (Npc()->OnceAnimationDone(m_steps)) QuitTo(*this, "TraningMonkRotate", "false");
  }
  // He lands exactly on the spot.
  void Exit() override {
    // WTranslate adds to the matrix, so only the difference is passed: landing at x 9.6 for a spot
    // at 10 moves him by 0.4. Since it is done in Exit, a jump that is cut short also ends on the
    // spot.
    CTraningMonk& m = NpcAs<CTraningMonk>(*this);
    const BrelVec3 at = m.GetMatrix().GetTranslation();
    m.WTranslate(m.CurrentSpot().position - at);
  }
};

class CTraningMonk_Beat : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "TraningMonkBeat"; }
  void Enter() override {
    m_steps = 0;
    Npc()->PlayAnimation("sl_hitbyball", false, 5.0f);
  }
  void Update(float /*dt*/) override {
    // Being hit also sends him on to another spot.
    if (Npc()->OnceAnimationDone(m_steps)) QuitTo(*this, "TraningMonkRotate", "true");
  }
};

// ---- sleeping monk ----

class CSleepMonk_Sleep : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SleepMonkSleep"; }
  void Enter() override { Npc()->PlayAnimation("sl_sleep", true, 5.0f); }
  void Update(float /*dt*/) override {
    const bool near = FreeMovingBallNear(*Npc(), 0.7f);
    // Asked on each step, with or without a ball, so it must stay ahead of the early return.
    const bool wake = NpcAs<CSleepMonk>(*this).MayWake(near);
    if (!near) return;
    // The ball bounces off him whether or not he wakes.
    Npc()->Context().ball->AddContactPlayer(*Npc());
    if (wake) ActionQuitNext("SleepMonkStart");
  }
};

// Chooses a free seat and turns toward it. Without one, the first Update puts him back to sleep.
class CSleepMonk_Start : public CTurningAction {
 public:
  using CTurningAction::CTurningAction;
  const char* GetName() const override { return "SleepMonkStart"; }
  void Enter() override {
    // PickFreeSeat also fills in the angle to turn, which Update then works off.
    m_flag = NpcAs<CSleepMonk>(*this).PickFreeSeat(m_fTurnLeft) ? 0 : 1;
  }
  void Update(float dt) override {
    if (m_flag != 0) {
      ActionQuitNext("SleepMonkSleep");
      return;
    }
    if (NpcTurnStep(*Npc(), m_fTurnLeft, 4.2f, dt)) ActionQuitNext("SleepMonkRunning");
  }
};

// Walks to the seat picked in SleepMonkStart; the seat is read from the monk on each step, not
// kept in the state.
class CSleepMonk_Running : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SleepMonkRunning"; }
  void Enter() override {
    Npc()->SetArmed(false);
    Npc()->PlayAnimation("fastwalking_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    CSleepMonk& m = NpcAs<CSleepMonk>(*this);
    if (m.HasArrived()) {
      ActionQuitNext("SleepMonkStop");
      return;
    }
    NpcWalkingTouch(m);
    m.TravelToward(m.Seat().position, CSleepMonk::kWalkPace);
  }
};

// Turns on the spot to the seat's own facing before he sleeps again.
class CSleepMonk_Stop : public CTurningAction {
 public:
  using CTurningAction::CTurningAction;
  const char* GetName() const override { return "SleepMonkStop"; }
  void Enter() override {
    Npc()->PlayAnimation("noaction_P", true, 5.0f);
    m_fTurnLeft = NpcWrapAngle(NpcAs<CSleepMonk>(*this).Seat().yaw - Npc()->Yaw());
  }
  void Update(float dt) override {
    if (NpcTurnStep(*Npc(), m_fTurnLeft, 4.2f, dt)) ActionQuitNext("SleepMonkSleep");
  }
};

// Checks a state name that arrives as parameter text. SleepMonkKongfu is not among them, so a
// fight is never followed by itself.
bool IsSleepMonkState(const std::string& name) {
  return name == "SleepMonkSleep" || name == "SleepMonkStart" || name == "SleepMonkRunning" ||
         name == "SleepMonkStop";
}

// Fights for 60 seconds and kicks away a free ball that comes within 1 of him, without leaving the
// state. The parameter names the state it interrupted.
class CSleepMonk_Kongfu : public CTimedAction {
 public:
  using CTimedAction::CTimedAction;
  const char* GetName() const override { return "SleepMonkKongfu"; }
  void Enter() override {
    m_fTimeLeft = 60.0f;
    Npc()->PlayAnimation("kongfu_01", true, 5.0f);
    Npc()->LogEvent("the sleeping monk fights");
  }
  void Update(float dt) override {
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0.0f) {
      // Back to the state it replaced (asleep when that was none of his).
      ActionQuitNext(IsSleepMonkState(Parameter()) ? Parameter() : std::string("SleepMonkSleep"));
      return;
    }
    IActorBall* ball = Npc()->Context().ball;
    if (ball == nullptr || ball->Holder() != nullptr) return;
    const BrelVec3 b = ball->SimPosition();
    const BrelVec3 d = b - Npc()->Position();
    if (!(BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 1.0f)) return;
    CBall* real = NpcRealBall(Npc()->Context());
    if (real != nullptr) real->ClearKickState();
    // The aim point lies as far beyond the ball as the monk is before it: with him at x 0 and the
    // ball at 0.5 the kick goes toward 1.0, straight away from him.
    ball->KickTowards(b + d);
    ball->SetSuperDrift(100.0f, 0.0f, 0, nullptr);
    if (real != nullptr) real->StartFlight();
  }
};

// Named arrays rather than literals, because C++ does not accept a string literal as a template
// argument.
constexpr char kDefenceHold[] = "DefenceMonkHoldBall";
constexpr char kDefenceThrow[] = "DefenceMonkThrow";
constexpr char kShooterHold[] = "MonkShooterHoldBall";
constexpr char kShooterThrow[] = "MonkShooterThrow";

// The facing is a direction vector, not an angle: (0, 0, 1) gives yaw 0 and (1, 0, 0) gives 90
// degrees.
SNpcSeat ReadPoint(const BREL_CXmlElem& e, const char* position, const char* facing) {
  const BrelVec3 f = BrelStringConverter::ToVec3(e[facing]);
  return SNpcSeat{BrelStringConverter::ToVec3(e[position]), BrelMath::Atan2(f.x, f.z)};
}

}  // namespace

// The names must match the ones the states, the constructors and IsSleepMonkState spell out, and
// each state's GetName, since followers are found by text alone.
void RegisterTempleMonkActions(CActionRegistry& r) {
  r.Register("ChiefMonkFly", &MakeMapNpcAction<CChiefMonk_Fly>);
  r.Register("ChiefMonkAttach", &MakeMapNpcAction<CChiefMonk_Attach>);
  r.Register("DefenceMonkStand", &MakeMapNpcAction<CDefenceMonk_Stand>);
  r.Register("DefenceMonkRotate", &MakeMapNpcAction<CDefenceMonk_Rotate>);
  r.Register("DefenceMonkRunning", &MakeMapNpcAction<CDefenceMonk_Running>);
  r.Register("DefenceMonkDefence", &MakeMapNpcAction<CDefenceMonk_Defence>);
  r.Register("DefenceMonkKick", &MakeMapNpcAction<CDefenceMonk_Kick>);
  r.Register(kDefenceHold, &MakeMapNpcAction<CMonk_HoldBall<CDefenceMonk, kDefenceHold, false>>);
  r.Register(kDefenceThrow, &MakeMapNpcAction<CMonk_Throw<CDefenceMonk, kDefenceThrow, false>>);
  r.Register("MonkShooterStand", &MakeMapNpcAction<CMonkShooter_Stand>);
  r.Register("MonkShooterRotate", &MakeMapNpcAction<CMonkShooter_Rotate>);
  r.Register(kShooterHold, &MakeMapNpcAction<CMonk_HoldBall<CMonkShooter, kShooterHold, true>>);
  r.Register(kShooterThrow, &MakeMapNpcAction<CMonk_Throw<CMonkShooter, kShooterThrow, true>>);
  r.Register("TraningMonkStand", &MakeMapNpcAction<CTraningMonk_Stand>);
  r.Register("TraningMonkRotate", &MakeMapNpcAction<CTraningMonk_Rotate>);
  r.Register("TraningMonkJump", &MakeMapNpcAction<CTraningMonk_Jump>);
  r.Register("TraningMonkBeat", &MakeMapNpcAction<CTraningMonk_Beat>);
  r.Register("SleepMonkSleep", &MakeMapNpcAction<CSleepMonk_Sleep>);
  r.Register("SleepMonkStart", &MakeMapNpcAction<CSleepMonk_Start>);
  r.Register("SleepMonkRunning", &MakeMapNpcAction<CSleepMonk_Running>);
  r.Register("SleepMonkStop", &MakeMapNpcAction<CSleepMonk_Stop>);
  r.Register("SleepMonkKongfu", &MakeMapNpcAction<CSleepMonk_Kongfu>);
}

std::unique_ptr<CMapNpc> CreateChiefMonk(const CNpcSpawnInfo& spawn) { return std::make_unique<CChiefMonk>(spawn); }
std::unique_ptr<CMapNpc> CreateDefenceMonk(const CNpcSpawnInfo& spawn) { return std::make_unique<CDefenceMonk>(spawn); }
std::unique_ptr<CMapNpc> CreateMonkShooter(const CNpcSpawnInfo& spawn) { return std::make_unique<CMonkShooter>(spawn); }
std::unique_ptr<CMapNpc> CreateTraningMonk(const CNpcSpawnInfo& spawn) { return std::make_unique<CTraningMonk>(spawn); }
std::unique_ptr<CMapNpc> CreateSleepMonk(const CNpcSpawnInfo& spawn) { return std::make_unique<CSleepMonk>(spawn); }

// ---- CChiefMonk ----

CChiefMonk::CChiefMonk(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  m_dropEnabled = 1;
  m_dropReady = 0;
  m_bKeepOnGround = 0;
  // Has to come before the home position is stored below, so that home is the place on the ground
  // and not the raw spawn point.
  SnapToGround();
  MakeGroundProbe();
  Rename(BrelString("ChiefMonk"));
  UpdateWorldMatrix();
  m_homePosition = m_position;
  m_homeYaw = m_yaw;
  // He stays out of sight until Place shows him.
  Hide(true);
}

const std::string& CChiefMonk::CharacterName() const {
  static const std::string name = "ChiefMonk";
  return name;
}

CPlayer* CChiefMonk::Player(int32_t id) const {
  // Without this test -1 would turn into 4294967295 as a key. Ids are looked up afresh instead of
  // keeping pointers, so a player no longer in the map gives null.
  if (id < 0) return nullptr;
  auto it = m_ctx.players.find(static_cast<uint32_t>(id));
  return it == m_ctx.players.end() ? nullptr : it->second;
}

// The record is filed under m_nPlaceId and TakeEffect looks for the same id, so that id must not
// change while a player carries the effect.
void CChiefMonk::GiveEffect(CCharacter& to) const {
  SItemEffectRecord e;
  e.id = m_nPlaceId;
  e.remaining = -1;
  e.mods[0] = {6, 1.0f};
  e.mods[1] = {4, 1.0f};
  to.AddEffect(e);
}

void CChiefMonk::TakeEffect(CCharacter& from) const { from.TakeEffect(m_nPlaceId, nullptr); }

void CChiefMonk::Place(const BrelVec3& /*position*/, float /*yaw*/, int32_t targetId, int32_t id) {
  // A second summons replaces the ride: the old player's effect goes.
  if (CAction* ride = Find("ChiefMonkAttach")) {
    // Must happen before m_nPlaceId is overwritten below, or the old player's effect could no
    // longer be found by its id.
    if (CPlayer* p = Player(TextId(ride->Parameter()))) TakeEffect(*p);
    // The ride's follower is emptied so that ending it here does not start another flight beside
    // the new one.
    ride->SetNextAction(std::string());
    ride->ForceState(kActDone);
  }
  m_nPlaceTargetId = targetId;
  m_nPlaceId = id;
  // He starts from home on each summons; the position and yaw passed in are not used.
  Identity();
  WTranslate(m_homePosition);
  RotateY(m_homeYaw);
  m_bGateOpen = 1;
  // A flight already under way is reused and merely given the new target.
  GetOrCreate("ChiefMonkFly")->SetParameter(IdText(targetId));
  Show();
  UpdateWorldMatrix();
}

// Ends the summons: the effect goes first, while the ride and its parameter can still be found,
// then the states stop, and he returns home unseen.
void CChiefMonk::GoHome() {
  m_bGateOpen = 0;
  if (CAction* ride = Find("ChiefMonkAttach"))
    if (CPlayer* p = Player(TextId(ride->Parameter()))) TakeEffect(*p);
  StopAll();
  // With -1 stored, OnBallEvent ignores further events until the next summons.
  m_nPlaceTargetId = -1;
  Identity();
  WTranslate(m_homePosition);
  RotateY(m_homeYaw);
  // The trainer is looked up by name among the members of the same group; without a group or such
  // a member nothing is armed.
  if (m_pOwnerGroup != nullptr)
    if (auto* trainer = dynamic_cast<CNpcBase*>(m_pOwnerGroup->FindByName("TraningMonk"))) trainer->SetArmed(true);
  EnableRender(false);
}

void CChiefMonk::OnBallEvent(int32_t code) {
  // Compared with the player he was summoned for, which may no longer be the one he rides after
  // the ball has passed to others.
  if (code != 1 || m_nPlaceTargetId < 0) return;
  const CBall* ball = NpcRealBall(m_ctx);
  if (ball != nullptr && ball->LastToucherId() == m_nPlaceTargetId) GoHome();
}

// States step only while the match runs, but UpdateMapNpc is called in both cases.
void CChiefMonk::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    UpdateEffectTimers();
  }
  UpdateMapNpc(dt);
}

void CChiefMonk::SaveType(CStateWriter& out) const {
  out.U32(kChiefMonkMagic);
  out.U8(m_bGateOpen);
}

bool CChiefMonk::RestoreType(CStateReader& in) {
  if (in.U32() != kChiefMonkMagic) return false;
  m_bGateOpen = in.U8();
  return in.Ok();
}

// ---- CDefenceMonk ----

CDefenceMonk::CDefenceMonk(const CNpcSpawnInfo& spawn) : CNpcBallHolder(spawn) {
  // The spawn pose stands in when the data file cannot be read or lists no path; otherwise the
  // first path point replaces it.
  m_curPoint.position = m_position;
  m_curPoint.yaw = m_yaw;
  LoadXml(m_dataFile);
  if (!m_path.empty()) m_curPoint = m_path[0];
  m_dropEnabled = 1;
  m_dropReady = 1;
  m_bKeepOnGround = 1;
  NpcSettle(*this, m_curPoint, "DefenceMonkStand");
  MakeGroundProbe();
}

const std::string& CDefenceMonk::CharacterName() const {
  static const std::string name = "DefenceMonk";
  return name;
}

bool CDefenceMonk::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (!NpcParseData(path, "defending monk", doc)) return false;
  BREL_CXmlElemList points;
  doc.GetChildElemList("DefenceMonk", "Path", points);
  const size_t n = static_cast<size_t>(points.GetElemNum()) < kMaxPath ? static_cast<size_t>(points.GetElemNum()) : kMaxPath;
  // The path is sized before it is filled, so points may come in any order of their Index. With
  // three points numbered 0, 1 and 5 the last is skipped and slot 2 keeps its default.
  m_path.assign(n, SNpcSeat{});
  for (int i = 0; i < points.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    points.GetElem(i, e);
    const int32_t index = BrelStringConverter::ToInt(e["Index"]);
    if (index < 0 || static_cast<size_t>(index) >= n) continue;  // outside 0..N-1
    m_path[static_cast<size_t>(index)] = ReadPoint(e, "Position", "Rotate");
  }
  BREL_CXmlElemList mats;
  BREL_CXmlElem m;
  m_materials.clear();
  // Only the first Material element counts. Its Value may list several names, so "a|b" gives two.
  if (doc.GetChildElemList("DefenceMonk", "Material", mats) && mats.GetElem(0, m))
    for (const BrelString& name : CGameDataManager::SplitString(m["Value"], '|')) m_materials.push_back(name);
  return true;
}

// Steps the index and keeps it inside the path. With three points and step 1 it goes 0, 1, 2, then
// 3 is set back to 2 and -1 returned; with step -1 it goes 1, 0, then -1 is set back to 0. The
// point is left unchanged at an end.
int32_t CDefenceMonk::NextPoint() {
  const int32_t count = static_cast<int32_t>(m_path.size());
  m_nPointIndex += m_nStep;
  if (m_nPointIndex >= 0 && m_nPointIndex < count) {
    m_curPoint = m_path[static_cast<size_t>(m_nPointIndex)];
    return m_nPointIndex;
  }
  if (m_nPointIndex < 0) m_nPointIndex = 0;
  if (m_nPointIndex >= count) m_nPointIndex = count - 1;
  return -1;
}

bool CDefenceMonk::IsOnMaterial() const {
  // Without a path he has nowhere to go and stands idle.
  if (m_path.empty()) return false;
  for (const std::string& m : m_materials)
    if (m == m_strSurface) return true;
  return false;
}

// The path itself is not saved. The index refers to the one loaded by the constructor, so a save
// fits only a monk built from the same data.
void CDefenceMonk::SaveType(CStateWriter& out) const {
  out.U32(kDefenceMagic);
  SaveHold(out);
  actorstate::WriteVec(out, m_curPoint.position);
  out.F32(m_curPoint.yaw);
  out.I32(m_nPointIndex);
  out.I32(m_nStep);
}

bool CDefenceMonk::RestoreType(CStateReader& in) {
  if (in.U32() != kDefenceMagic) return false;
  RestoreHold(in);
  m_curPoint.position = actorstate::ReadVec(in);
  m_curPoint.yaw = in.F32();
  m_nPointIndex = in.I32();
  m_nStep = in.I32();
  return in.Ok();
}

// ---- CMonkShooter ----

CMonkShooter::CMonkShooter(const CNpcSpawnInfo& spawn) : CNpcBallHolder(spawn) {
  m_bKeepOnGround = 1;
  PlayAnimation("noaction_P", true, 5.0f);
  m_fHitRadius = 0.5f;
  SnapToGround();
  // He reads no data file here and starts in his standing state directly.
  GetOrCreate("MonkShooterStand");
  UpdateWorldMatrix();
}

const std::string& CMonkShooter::CharacterName() const {
  static const std::string name = "MonkShooter";
  return name;
}

// ---- CTraningMonk ----

std::vector<std::string> CTraningMonk::SplitNames(const std::string& text, char sep) {
  // Empty pieces are dropped, so "a,,b," gives a and b, and an empty text gives an empty list.
  std::vector<std::string> out;
  std::string piece;
  for (char c : text) {
    if (c != sep) {
      piece += c;
    } else if (!piece.empty()) {
      out.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return out;
}

CTraningMonk::CTraningMonk(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // The fallback spot for a file that fails to load or lists none.
  m_curSpot.position = m_position;
  LoadXml(m_dataFile);
  m_dropEnabled = 1;
  m_dropReady = 1;
  m_bKeepOnGround = 0;
  NpcSettle(*this, SNpcSeat{m_curSpot.position, m_curSpot.yaw}, "TraningMonkStand");
  MakeGroundProbe();
  Rename(BrelString("TraningMonk"));
}

const std::string& CTraningMonk::CharacterName() const {
  static const std::string name = "TraningMonk";
  return name;
}

bool CTraningMonk::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (!NpcParseData(path, "training monk", doc)) return false;
  yb::ForEachXmlChild(doc, "TraningMonk", "Position", [&](const BREL_CXmlElem& e) {
    // Tested before the insert, so once 256 spots are held even a repeated name is ignored. Below
    // that, a later spot of the same name replaces the earlier one.
    if (m_spots.size() >= kMaxPath) return;
    SSpot s;
    s.name = e["Location"];
    const SNpcSeat p = ReadPoint(e, "Value", "Angle");
    s.position = p.position;
    s.yaw = p.yaw;
    s.path = SplitNames(e["Path"], ',');
    m_spots[s.name] = s;
  });
  BREL_CXmlElemList items;
  doc.GetChildElemList("TraningMonk", "Item", items);
  ReadDropPoolFrom(items);
  // He starts on a random spot. The test also keeps the remainder from dividing by zero.
  if (!m_spots.empty()) {
    const int32_t n = m_ctx.Rand() % static_cast<int32_t>(m_spots.size());
    auto it = m_spots.begin();
    std::advance(it, n);
    m_curSpot = it->second;
  }
  return true;
}

// Makes a random neighbour the current spot and returns the turn toward it, so callers find the
// destination in CurrentSpot afterwards. With no neighbours it returns 0 and he jumps where he
// stands.
float CTraningMonk::PickNextSpot() {
  if (m_curSpot.path.empty()) return 0.0f;  // nowhere listed: he stays on his spot
  const size_t i = static_cast<size_t>(m_ctx.Rand()) % m_curSpot.path.size();
  const std::string name = m_curSpot.path[i];
  auto it = m_spots.find(name);
  if (it == m_spots.end()) {
    // A name the file lacks is a spot at the origin listing nothing.
    SSpot blank;
    blank.name = name;
    // The blank spot is stored in the map, so the next visit finds it by name.
    it = m_spots.emplace(name, blank).first;
  }
  m_curSpot = it->second;
  return NpcWrapAngle(BrelMath::Atan2(m_curSpot.position.x - m_position.x, m_curSpot.position.z - m_position.z) -
                      m_yaw);
}

void CTraningMonk::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    // Cleared before the states run and again after, so while the match runs UpdateMapNpc finds it
    // off and his jumps are not held to the ground.
    m_bKeepOnGround = 0;
    UpdateWorldMatrix();
    CActionList::Update(dt);
    m_bKeepOnGround = 0;
  }
  UpdateMapNpc(dt);
}

void CTraningMonk::SaveType(CStateWriter& out) const {
  out.U32(kTrainMagic);
  // The name is enough, as position, facing and neighbours are found again in the loaded spots.
  actorstate::WriteText(out, m_curSpot.name);
}

bool CTraningMonk::RestoreType(CStateReader& in) {
  if (in.U32() != kTrainMagic) return false;
  std::string name;
  if (!actorstate::ReadText(in, name, 256)) return false;
  auto it = m_spots.find(name);
  // Mirrors PickNextSpot: a save made on a spot the file lacks must load as the same blank spot.
  if (it == m_spots.end()) {
    SSpot blank;
    blank.name = name;
    it = m_spots.emplace(name, blank).first;
  }
  m_curSpot = it->second;
  return in.Ok();
}

// ---- CSleepMonk ----

CSleepMonk::CSleepMonk(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // The spawn position serves as home unless the data file gives another.
  m_home.position = m_position;
  BREL_CXmlElemList doc;
  if (NpcParseData(m_dataFile, "sleeping monk", doc)) {
    BREL_CXmlElem root;
    if (doc.GetElem("SleepMonk", root)) {
      m_home.position = BrelStringConverter::ToVec3(root["Position"]);
      // Here the facing is an angle in degrees about y, unlike the direction vectors ReadPoint
      // takes: 90 becomes about 1.57 radians.
      m_home.yaw = BrelStringConverter::ToVec3(root["Rotate"]).y * (BrelMath::PI / 180.0f);
    }
    BREL_CXmlElemList items;
    doc.GetChildElemList("SleepMonk", "Item", items);
    ReadDropPoolFrom(items);
  }
  m_dropEnabled = 1;
  m_bKeepOnGround = 1;
  // His home is one more seat of this match's list, his from the start.
  m_walk.target = m_home;
  // The added home is the last entry, so with 11 seats in the list his index is 10.
  m_walk.seat = CNpcSeats(*this).Count() - 1;
  NpcSettle(*this, m_home, "SleepMonkSleep");
  MakeGroundProbe();
  Rename(BrelString("SleepMonk"));
}

const std::string& CSleepMonk::CharacterName() const {
  static const std::string name = "SleepMonk";
  return name;
}

// Swaps his current state for the one the surface calls for, unless a ball is being held. A null
// answer changes nothing, and neither does a state already running, so a fight is not restarted on
// each step.
void CSleepMonk::SurfaceReaction() {
  const IActorBall* ball = m_ctx.ball;
  if (ball != nullptr && ball->Holder() != nullptr) return;
  const std::string* state = NpcReactionState(*this, "SleepMonk");
  CAction* a = GetAction(0);
  if (state == nullptr || a == nullptr || *state == a->GetName()) return;
  // Copied before the switch and handed over as the parameter, which SleepMonkKongfu reads to find
  // its way back.
  const std::string replaced = a->GetName();
  if (CAction* next = a->ActionQuitNext(*state)) next->SetParameter(replaced);
}

void CSleepMonk::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    // Runs after the states have stepped, so it judges and replaces the state this step has ended
    // in.
    SurfaceReaction();
  }
  UpdateMapNpc(dt);
}

void CSleepMonk::SaveType(CStateWriter& out) const {
  out.U32(kSleepMagic);
  // The seat he holds or walks to travels with the save; his home does not, as the constructor
  // reads it again.
  m_walk.Save(out);
}

bool CSleepMonk::RestoreType(CStateReader& in) {
  if (in.U32() != kSleepMagic) return false;
  m_walk.Restore(in);
  return in.Ok();
}

/*
 * Drives the dancer's cycle of waiting, dancing and walking to a seat, and the guitar player's
 * simpler cycle of playing and pausing. For the dancer, a ball contact while he waits or dances
 * can start the chain of turning to a seat, walking there, turning to the seat's direction and
 * waiting again. The seat and the target place live in m_walk, which the states share through the
 * dancer, so the seat must be picked before the walk starts. The play boy and the guitar player
 * handle ball contact in their own update instead of in a state.
 */
#include "npc/Dancers.h"

#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/Player.h"
#include "npc/MapNpcActions.h"

namespace {
constexpr uint32_t kDancerMagic = 0x44414E43u;  // "DANC"
constexpr float kTurnRate = 4.2f;               // radians a second

// Unchecked cast: valid for states that run on a CDanceGuy. The wait state is shared with the
// guitar player and so does not use it.
CDanceGuy& Dancer(const CMapNpcAction& a) { return *static_cast<CDanceGuy*>(a.Npc()); }

// The ball sends the dancer off to a seat. The line names his group: the
// map's two dancers share the type name.
void WakeDancer(CMapNpcAction& a, const char* what) {
  a.Npc()->LogEvent((std::string(what) + " (group " + a.Npc()->GroupName() + ")").c_str());
  a.ActionQuitNext("DanceGuyStartMove");
}

// A timed wait that hands over to `Next` (the ball may cut it short for
// the dancer).
template <const char* Name, const char* Next, bool Dancing>
class CNpc_EyeCatch : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    // Refilled on entry and lowered by dt, so the length does not depend on the step size: with a
    // dt of 0.02 the wait takes about 500 updates.
    m_fTimeLeft = 10.0f;
    Npc()->PlayAnimation("noaction_P", true, 5.0f);
  }
  void Update(float dt) override {
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0.0f) {
      ActionQuitNext(Next);
      return;
    }
    // Must stay ahead of the cast below, because the guitar player also runs this template and is
    // not a CDanceGuy.
    if (!Dancing) return;
    const bool near = NpcTouchedByFreeBall(*Npc(), true);
    // MayWake gets the result of the test even when the ball is not near, so this call belongs
    // before the early return.
    const bool wake = static_cast<CDanceGuy*>(Npc())->MayWake(near);
    if (!near) return;
    // The contact is reported whenever the ball is near, also when MayWake refuses to send the
    // dancer off.
    Npc()->Context().ball->AddContactPlayer(*Npc());
    if (wake) WakeDancer(*this, "the dancer walks off, reached by the ball while he waits");
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.F32(m_fTimeLeft); }
  void RestoreFields(CStateReader& in) override { m_fTimeLeft = in.F32(); }

 private:
  float m_fTimeLeft = 0.0f;
};

class CDanceGuy_Dance : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "DanceGuyDance"; }
  void Enter() override {
    // The count starts over with the animation, as OnceAnimationDone judges the end from it.
    m_steps = 0;
    // The group name picks the dance: "Boy" gets the man's, any other group the woman's.
    Dancer(*this).PlayAnimation(Dancer(*this).GroupName() == "Boy" ? "s_02_danceman_dance" : "s_02_dancegirl_dance",
                                false, 5.0f);
  }
  void Update(float /*dt*/) override {
    CDanceGuy& d = Dancer(*this);
    // The end of the dance is tested first, so a touch in that same update is left to the wait
    // state.
    if (d.OnceAnimationDone(m_steps)) {
      ActionQuitNext("DanceGuyEyeCatch");
      return;
    }
    IActorBall* ball = d.Context().ball;
    if (ball == nullptr) return;
    const BrelVec3 v = ball->SimPosition() - d.Position();
    // Unlike the waiting state, this measures height too, reaches 1.0 instead of 0.7 and asks for
    // neither speed nor a free ball. A ball 0.6 away in both x and z is 0.85 off: near here, but
    // too far while he waits.
    const bool near = BrelMath::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z) < 1.0f;
    const bool wake = d.MayWake(near);
    if (!near) return;
    ball->AddContactPlayer(d);
    if (wake) WakeDancer(*this, "the dancer walks off, reached by the ball while he dances");
  }
};

// Turning at 4.2 radians a second, then `Next`.
template <const char* Name, const char* Next, bool ToSeat>
class CDanceGuy_Turn : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    CDanceGuy& d = Dancer(*this);
    if (ToSeat) {
      // Picking the seat also sets the walk's target, which the move state then heads for.
      m_fTurnLeft = d.PickFreeSeat();
    } else {
      d.PlayAnimation("noaction_P", true, 5.0f);
      // The difference is wrapped so that the turn does not take a needless full circle.
      m_fTurnLeft = NpcWrapAngle(d.Seat().yaw - d.Yaw());
    }
  }
  void Update(float dt) override {
    // At 4.2 radians a second, a half turn takes about 0.75 seconds.
    if (NpcTurnStep(*Npc(), m_fTurnLeft, kTurnRate, dt)) ActionQuitNext(Next);
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.F32(m_fTurnLeft); }
  void RestoreFields(CStateReader& in) override { m_fTurnLeft = in.F32(); }

 private:
  float m_fTurnLeft = 0.0f;
};

class CDanceGuy_Move : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "DanceGuyMove"; }
  void Enter() override {
    // Disarmed for the length of the walk; Exit arms him again, so the two calls must stay paired.
    Dancer(*this).SetArmed(false);
    Dancer(*this).PlayAnimation("fastwalking_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    CDanceGuy& d = Dancer(*this);
    // Arrival is tested before the touch and the travel, so no further step is taken once he is
    // close enough.
    if (d.HasReachedSeat()) {
      d.LogEvent(d.HeldSeat() >= 0 ? "the dancer is seated" : "the dancer found no seat");
      ActionQuitNext("DanceGuyStopMove");
      return;
    }
    if (NpcWalkingTouch(d)) d.LogEvent("the dancer throws an item box, hit by the ball on his way");
    d.TravelToward(d.Seat().position, CDanceGuy::kWalkPace);
  }
  void Exit() override { Dancer(*this).SetArmed(true); }
};

class CGuitarMan_Play : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "GuitarManPlay"; }
  void Enter() override {
    m_steps = 0;
    Npc()->PlayAnimation("s_02_guitarman_guitar", false, 5.0f);
  }
  void Update(float /*dt*/) override {
    if (Npc()->OnceAnimationDone(m_steps)) ActionQuitNext("GuitarManEyeCatch");
  }
};

// These are named arrays because a string literal cannot be a template argument. Using the same
// array for the registration and for GetName keeps both names equal.
constexpr char kDanceEyeCatch[] = "DanceGuyEyeCatch";
constexpr char kDance[] = "DanceGuyDance";
constexpr char kStartMove[] = "DanceGuyStartMove";
constexpr char kMove[] = "DanceGuyMove";
constexpr char kStopMove[] = "DanceGuyStopMove";
constexpr char kGuitarEyeCatch[] = "GuitarManEyeCatch";
constexpr char kGuitarPlay[] = "GuitarManPlay";

}  // namespace

bool NpcTouchedByFreeBall(const CMapNpc& npc, bool strictSpeed) {
  const IActorBall* ball = npc.Context().ball;
  // A ball counts as free unless a CPlayer holds it; with no holder the cast gives null and the
  // test goes on.
  if (ball == nullptr || dynamic_cast<CPlayer*>(ball->Holder()) != nullptr) return false;
  const float speed = ball->GetSpeed();
  // The two modes differ at the limit itself: a speed of exactly 0.005 fails the strict test and
  // passes the other.
  if (strictSpeed ? !(speed > 0.005f) : speed < 0.005f) return false;
  return NpcFlatDistance(ball->SimPosition(), npc.Position()) < 0.7f;
}

void RegisterDancerActions(CActionRegistry& r) {
  r.Register(kDanceEyeCatch, &MakeMapNpcAction<CNpc_EyeCatch<kDanceEyeCatch, kDance, true>>);
  r.Register(kDance, &MakeMapNpcAction<CDanceGuy_Dance>);
  r.Register(kStartMove, &MakeMapNpcAction<CDanceGuy_Turn<kStartMove, kMove, true>>);
  r.Register(kMove, &MakeMapNpcAction<CDanceGuy_Move>);
  r.Register(kStopMove, &MakeMapNpcAction<CDanceGuy_Turn<kStopMove, kDanceEyeCatch, false>>);
  r.Register(kGuitarPlay, &MakeMapNpcAction<CGuitarMan_Play>);
  r.Register(kGuitarEyeCatch, &MakeMapNpcAction<CNpc_EyeCatch<kGuitarEyeCatch, kGuitarPlay, false>>);
}

std::unique_ptr<CMapNpc> CreateDanceGuy(const CNpcSpawnInfo& spawn) { return std::make_unique<CDanceGuy>(spawn); }
std::unique_ptr<CMapNpc> CreateGuitarMan(const CNpcSpawnInfo& spawn) { return std::make_unique<CGuitarMan>(spawn); }
std::unique_ptr<CMapNpc> CreatePlayBoy(const CNpcSpawnInfo& spawn) { return std::make_unique<CPlayBoy>(spawn); }

// ---- CDanceGuy ----

CDanceGuy::CDanceGuy(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // The spawn place is the fallback target, set before LoadXml so that the file's values can
  // replace it.
  m_walk.target.position = m_position;
  LoadXml(m_dataFile);
  m_walk.seat = -1;
  m_dropEnabled = 1;
  m_bKeepOnGround = 1;
  // Comes last because it takes the target that the file may have changed.
  NpcSettle(*this, m_walk.target, "DanceGuyEyeCatch");
}

const std::string& CDanceGuy::CharacterName() const {
  static const std::string name = "DanceGuy";
  return name;
}

bool CDanceGuy::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (!NpcParseData(path, "dancer", doc)) return false;
  BREL_CXmlElem root;
  // A file without this element keeps the earlier target, yet its items are still asked for and
  // the load succeeds.
  if (doc.GetElem("DanceGuy", root)) {
    m_walk.target.position = BrelStringConverter::ToVec3(root["Position"]);
    // The factor is 1/180, so with PI it turns degrees into radians: 90 becomes about 1.571. Of
    // the three angles only y is used.
    m_walk.target.yaw = BrelStringConverter::ToVec3(root["Rotate"]).y * 0.0055555557f * BrelMath::PI;
  }
  BREL_CXmlElemList items;
  doc.GetChildElemList("DanceGuy", "Item", items);
  ReadDropPoolFrom(items);
  return true;
}

float CDanceGuy::PickFreeSeat() {
  float turn = 0.0f;
  if (m_walk.Pick(*this, turn)) return turn;
  // No seat: he stays where he is.
  m_walk.target = SNpcSeat{m_position, m_yaw};
  return 0.0f;
}

// The tolerance is four walking steps of 0.05, so a step cannot carry him across the target
// unnoticed.
bool CDanceGuy::HasReachedSeat() const { return m_walk.Reached(*this, 0.2f); }

void CDanceGuy::SaveType(CStateWriter& out) const {
  out.U32(kDancerMagic);
  m_walk.Save(out);
}

bool CDanceGuy::RestoreType(CStateReader& in) {
  // Checked before m_walk is touched, so a block of another type leaves the walk as it was.
  if (in.U32() != kDancerMagic) return false;
  m_walk.Restore(in);
  return in.Ok();
}

// ---- CPlayBoy, CGuitarMan ----

CPlayBoy::CPlayBoy(const CNpcSpawnInfo& spawn, const char* animation) : CMapNpc(spawn) {
  PlayAnimation(animation, true, 5.0f);
  m_bKeepOnGround = 1;
  // With the 0.2 added in UpdateNpc this gives a reach of 0.7.
  m_fHitRadius = 0.5f;
  SnapToGround();
  UpdateWorldMatrix();
}

const std::string& CPlayBoy::CharacterName() const {
  static const std::string name = "PlayBoy";
  return name;
}

void CPlayBoy::UpdateNpc(float dt) {
  // The matrix, the states and the ball test stop while the match is not running; UpdateMapNpc
  // below is called either way.
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    IActorBall* ball = m_ctx.ball;
    if (ball != nullptr && NpcFlatDistance(ball->SimPosition(), m_position) < m_fHitRadius + 0.2f)
      ball->AddContactPlayer(*this);
  }
  UpdateMapNpc(dt);
}

// The base constructor has already placed him and started the idle animation; the play state is
// created on top of that.
CGuitarMan::CGuitarMan(const CNpcSpawnInfo& spawn) : CPlayBoy(spawn, "noaction_P") { GetOrCreate("GuitarManPlay"); }

const std::string& CGuitarMan::CharacterName() const {
  static const std::string name = "GuitarMan";
  return name;
}

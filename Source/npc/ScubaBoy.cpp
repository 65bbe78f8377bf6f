/*
 * The diver sleeps until a free ball is in play and the ground he is on names a state for him,
 * dives for ten seconds, then takes the ball and throws it. No state here asks for ScubaBoyDiving
 * by name; that step comes from the map's material data through NpcReactionState. Diving falls
 * back to sleep if the surface changes or the ball is held or gone. The ball is held from Enter of
 * the throw state, and its Exit makes sure that the hold ends with it.
 */
#include "npc/ScubaBoy.h"

#include "actor/Ball.h"
#include "npc/MapNpcActions.h"
#include "npc/NpcReactions.h"

namespace {
constexpr uint32_t kScubaMagic = 0x53435542u;  // "SCUB"

CScubaBoy& Diver(const CMapNpcAction& a) { return *static_cast<CScubaBoy*>(a.Npc()); }

class CScubaBoy_Sleep : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "ScubaBoySleep"; }
  void Enter() override { Diver(*this).PlayAnimation("noaction_P", true, 5.0f); }
  void Update(float /*dt*/) override {
    CScubaBoy& d = Diver(*this);
    if (d.Context().ball == nullptr || d.Context().ball->Holder() != nullptr) return;
    // The next state is whatever name the material gives, so that text has to match a registered
    // action.
    if (const std::string* state = NpcReactionState(d, "ScubaBoy")) ActionQuitNext(*state);
  }
};

class CScubaBoy_Diving : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "ScubaBoyDiving"; }
  void Enter() override {
    m_fTimeLeft = 10.0f;
    m_strSavedSurface = Diver(*this).Surface();
    Diver(*this).PlayAnimation("noaction_P", true, 5.0f);
    Diver(*this).LogEvent("the diver dives");
  }
  void Update(float dt) override {
    CScubaBoy& d = Diver(*this);
    m_fTimeLeft -= dt;
    const IActorBall* ball = d.Context().ball;
    // Tested before the timer, so if the ball is caught in the very step the time runs out, he
    // sleeps and does not throw.
    if (d.Surface() != m_strSavedSurface || ball == nullptr || ball->Holder() != nullptr) {
      ActionQuitNext("ScubaBoySleep");
    } else if (m_fTimeLeft <= 0.0f) {
      ActionQuitNext("ScubaBoyThrowBall");
    }
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    out.F32(m_fTimeLeft);
    out.Block(m_strSavedSurface.data(), m_strSavedSurface.size());
  }
  void RestoreFields(CStateReader& in) override {
    m_fTimeLeft = in.F32();
    uint32_t n = 0;
    const uint8_t* p = in.Block(n);
    // A longer name is not taken over; the next update then compares the surface with the name
    // already held.
    if (in.Ok() && n <= 256) m_strSavedSurface.assign(reinterpret_cast<const char*>(p), n);
  }

 private:
  float m_fTimeLeft = 0.0f;
  std::string m_strSavedSurface;
};

class CScubaBoy_ThrowBall : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "ScubaBoyThrowBall"; }
  void Enter() override {
    CScubaBoy& d = Diver(*this);
    d.PlayAnimation("s_02_scubaboy_throwball", false, 5.0f);
    d.SetAnimTime(0.0f);
    m_steps = 0;
    // Needs a ball in the context. Diving asks for this state only in a step where it saw a free
    // one.
    const BrelVec3 b = d.Context().ball->SimPosition();
    // MoveBy takes an offset, hence the subtraction of his own position. He ends up 1.2 below the
    // ball: with the ball at height 3 he is put at 1.8, before TakeBall starts the hold.
    d.MoveBy(BrelVec3(b.x - d.Position().x, b.y - d.Position().y - 1.2f, b.z - d.Position().z));
    d.UpdateWorldMatrix();
    d.TakeBall();
  }
  void Update(float /*dt*/) override {
    CScubaBoy& d = Diver(*this);
    if (!d.HoldsBall()) {
      // A phase reset came first: the ball is let go, not kept.
      d.ReleaseBall();
      ActionQuitNext("ScubaBoySleep");
      return;
    }
    const float p = d.AnimTime();
    const float a = NpcAnimationTime(d, ++m_steps);
    // Fires on the step that crosses the throw frame, since the time may never equal it exactly.
    // Storing the new time before returning keeps the next step from seeing the same crossing and
    // throwing twice.
    if (p <= CScubaBoy::kThrowFrame && a > CScubaBoy::kThrowFrame) {
      d.ThrowBall();
      d.SetAnimTime(a);
      return;
    }
    if (NpcOnceStopped(d, m_steps, CScubaBoy::kHeadlessLength)) {
      ActionQuitNext("ScubaBoySleep");
      d.ReleaseBall();
      return;
    }
    d.SetAnimTime(a);
  }
  void Exit() override {
    // However the state ends, the ball does not stay in his hands.
    if (Diver(*this).HoldsBall()) Diver(*this).ReleaseBall();
  }
};

}  // namespace

void RegisterScubaBoyActions(CActionRegistry& r) {
  r.Register("ScubaBoySleep", &MakeMapNpcAction<CScubaBoy_Sleep>);
  r.Register("ScubaBoyDiving", &MakeMapNpcAction<CScubaBoy_Diving>);
  r.Register("ScubaBoyThrowBall", &MakeMapNpcAction<CScubaBoy_ThrowBall>);
}

std::unique_ptr<CMapNpc> CreateScubaBoy(const CNpcSpawnInfo& spawn) { return std::make_unique<CScubaBoy>(spawn); }

CScubaBoy::CScubaBoy(const CNpcSpawnInfo& spawn) : CNpcBallHolder(spawn) {
  m_bKeepOnGround = 0;
  PlayAnimation("noaction_P", true, 5.0f);
  GetOrCreate("ScubaBoySleep");
  UpdateWorldMatrix();
}

const std::string& CScubaBoy::CharacterName() const {
  static const std::string name = "ScubaBoy";
  return name;
}

void CScubaBoy::ThrowBall() {
  IActorBall* ball = m_ctx.ball;
  // The hold ends before the null test, so he lets go even when the context has no ball.
  LetGoForThrow();
  if (ball == nullptr) return;
  ball->KickTowards(BrelVec3(0.0f, 0.0f, 0.0f));
  ball->SetSuperDrift(100.0f, 0.0f, 0, nullptr);
  // Only a full CBall has StartFlight; another kind of ball goes without that call.
  if (auto* real = dynamic_cast<CBall*>(ball)) real->StartFlight();
  ball->ResetSuperEffect();
}

void CScubaBoy::SaveType(CStateWriter& out) const {
  out.U32(kScubaMagic);
  SaveHold(out);
}

bool CScubaBoy::RestoreType(CStateReader& in) {
  if (in.U32() != kScubaMagic) return false;
  RestoreHold(in);
  return in.Ok();
}

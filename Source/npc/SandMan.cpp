/*
 * The sand man runs a closed ring of states: Lay, Trample, JumpUp, Angry, Move, LayDown and back
 * to Lay. Lay ends when TrampledPlayer finds someone close, Move ends on arrival, and the other
 * four each play one animation through a shared template. Two positions must be kept apart:
 * m_position is where he stands, while m_vPosition is his rest place, which PickNewSpot replaces
 * and Move copies as its target. The pile is hidden when he trips a player and shown again once
 * the LayDown animation is done.
 */
#include "npc/SandMan.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/Player.h"
#include "npc/MapNpcActions.h"
#include "npc/NpcReactions.h"

namespace {
constexpr uint32_t kSandMagic = 0x53414E44u;  // "SAND"

CSandMan& Sand(const CMapNpcAction& a) { return *static_cast<CSandMan*>(a.Npc()); }

class CSandMan_Lay : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SandManLay"; }
  void Enter() override { Sand(*this).PlayAnimation("s_02_sandman_lay", true, 5.0f); }
  void Update(float /*dt*/) override {
    CSandMan& s = Sand(*this);
    CPlayer* p = s.TrampledPlayer();
    if (p == nullptr) return;
    // Layer 0 may hold no action; then the player is not made to fall, but the sand man still goes
    // through his ring.
    if (CAction* body = p->Layer(0)) body->ActionQuitNext("FallOver");
    s.ShowSandPile(false);
    s.LogEvent("the sand man trips a player");
    ActionQuitNext("SandManTrample");
  }
};

// One animation, then the next state (and what comes with it).
template <const char* Name, const char* Anim, const char* Next, bool ShowPile>
class CSandMan_Once : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return Name; }
  void Enter() override {
    // OnceAnimationDone works with this count, so it has to start over on each entry.
    m_steps = 0;
    Sand(*this).PlayAnimation(Anim, false, 5.0f);
  }
  void Update(float /*dt*/) override {
    if (!Sand(*this).OnceAnimationDone(m_steps)) return;
    ActionQuitNext(Next);
    // Only LayDown is registered with ShowPile true. For the other states false means the pile is
    // left as it is, not hidden.
    if (ShowPile) Sand(*this).ShowSandPile(true);
  }
};

class CSandMan_Move : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "SandManMove"; }
  void Enter() override {
    CSandMan& s = Sand(*this);
    s.PlayAnimation("s_02_sandman_run", true, 5.0f);
    // This also overwrites the rest place, so it is called once per run and the result is kept for
    // the steps that follow.
    m_vTarget = s.PickNewSpot();
    // Wrapping gives the shorter way round: a heading of 3 with a yaw of -3 differs by 6, which
    // becomes about -0.28.
    m_fTurnLeft = NpcWrapAngle(
        BrelMath::Atan2(m_vTarget.x - s.Position().x, m_vTarget.z - s.Position().z) - s.Yaw());
  }
  void Update(float /*dt*/) override {
    CSandMan& s = Sand(*this);
    // A sixth of pi a step, whatever the step time.
    NpcTurnStep(s, m_fTurnLeft, BrelMath::PI * 0.16666667f, 1.0f);
    // He stops within 1 of the target, so he may lie up to that far from m_vPosition. Until then
    // he turns and travels in the same step, without waiting to face the target.
    if (NpcFlatDistance(s.Position(), m_vTarget) < 1.0f) {
      ActionQuitNext("SandManLayDown");
      return;
    }
    s.TravelToward(m_vTarget, CSandMan::kRunPace);
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    actorstate::WriteVec(out, m_vTarget);
    out.F32(m_fTurnLeft);
  }
  void RestoreFields(CStateReader& in) override {
    m_vTarget = actorstate::ReadVec(in);
    m_fTurnLeft = in.F32();
  }

 private:
  BrelVec3 m_vTarget;
  float m_fTurnLeft = 0.0f;
};

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kTrample[] = "SandManTrample";
constexpr char kTrampleAnim[] = "s_02_sandman_step_f";
constexpr char kJumpUp[] = "SandManJumpUp";
constexpr char kJumpUpAnim[] = "s_02_sandman_jumpup";
constexpr char kAngry[] = "SandManAngry";
constexpr char kAngryAnim[] = "s_02_sandman_angry";
constexpr char kMove[] = "SandManMove";
constexpr char kLayDown[] = "SandManLayDown";
constexpr char kLayDownAnim[] = "s_02_sandman_laydown";
constexpr char kLay[] = "SandManLay";

// Rounds toward zero, so -2.7 becomes -2 and 2.7 becomes 2.
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

}  // namespace

void RegisterSandManActions(CActionRegistry& r) {
  r.Register(kLay, &MakeMapNpcAction<CSandMan_Lay>);
  r.Register(kTrample, &MakeMapNpcAction<CSandMan_Once<kTrample, kTrampleAnim, kJumpUp, false>>);
  r.Register(kJumpUp, &MakeMapNpcAction<CSandMan_Once<kJumpUp, kJumpUpAnim, kAngry, false>>);
  r.Register(kAngry, &MakeMapNpcAction<CSandMan_Once<kAngry, kAngryAnim, kMove, false>>);
  r.Register(kMove, &MakeMapNpcAction<CSandMan_Move>);
  r.Register(kLayDown, &MakeMapNpcAction<CSandMan_Once<kLayDown, kLayDownAnim, kLay, true>>);
}

std::unique_ptr<CMapNpc> CreateSandMan(const CNpcSpawnInfo& spawn) { return std::make_unique<CSandMan>(spawn); }

CSandMan::CSandMan(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  m_bKeepOnGround = 1;
  // Must come before SnapToGround, since it moves him to the rest place that is then put on the
  // ground.
  LoadXml(m_dataFile);
  PlayAnimation("s_02_sandman_lay", true, 5.0f);
  SnapToGround();
  GetOrCreate("SandManLay");
  UpdateWorldMatrix();
}

const std::string& CSandMan::CharacterName() const {
  static const std::string name = "SandMan";
  return name;
}

bool CSandMan::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    BREL_Print("sand man: cannot read %s\n", path.c_str());
    // With the rest place and range on one point, each try in PickNewSpot lands within 1 of the
    // rest place and is rejected, so he keeps that place.
    m_vPosition = m_vRangeMin = m_vRangeMax = m_position;
    return false;
  }
  BREL_CXmlElemList list;
  BREL_CXmlElem e;
  if (doc.GetChildElemList("SANDMAN", "Position", list) && list.GetElem(0, e)) m_vPosition = BrelStringConverter::ToVec3(e["value"]);
  // The map record places the node; the file's rest place is where he lies.
  Identity();
  WTranslate(m_vPosition);
  if (doc.GetChildElemList("SANDMAN", "Rotate", list) && list.GetElem(0, e)) {
    // Turns degrees into radians: 90 becomes pi / 2. The axes are applied in the order y, x, z,
    // and another order would give another pose.
    const BrelVec3 r = BrelStringConverter::ToVec3(e["value"]) * (0.0055555557f * BrelMath::PI);
    if (r.y != 0.0f) RotateY(r.y);
    if (r.x != 0.0f) RotateX(r.x);
    if (r.z != 0.0f) RotateZ(r.z);
  }
  if (doc.GetChildElemList("SANDMAN", "Range", list) && list.GetElem(0, e)) {
    m_vRangeMin = BrelStringConverter::ToVec3(e["Min"]);
    m_vRangeMax = BrelStringConverter::ToVec3(e["Max"]);
  }
  return true;
}

BrelVec3 CSandMan::PickNewSpot() {
  const float mins[3] = {m_vRangeMin.x, m_vRangeMin.y, m_vRangeMin.z};
  const float maxs[3] = {m_vRangeMax.x, m_vRangeMax.y, m_vRangeMax.z};
  for (int tries = 0; tries < kMaxSpotDraws; ++tries) {
    float v[3];
    for (int a = 0; a < 3; ++a) {
      const int32_t lo = Trunc(mins[a]), hi = Trunc(maxs[a]);
      // A flat axis uses no draw, and a span of 0 would make the remainder below undefined.
      if (lo == hi) {
        v[a] = static_cast<float>(lo);
        continue;
      }
      // Widened: the span of two far-apart corners does not overflow.
      const int64_t span = static_cast<int64_t>(hi) - lo;
      // Min can be drawn but Max cannot: from -5 to 5 the span is 10, the remainder 0 to 9 and the
      // result -5 to 4. This needs Min to be no greater than Max.
      int64_t r = static_cast<int64_t>(m_ctx.Rand()) % span;
      if (r < 0) r = -r;
      v[a] = static_cast<float>(lo + r);
    }
    const float dx = m_vPosition.x - v[0], dz = m_vPosition.z - v[2];
    // A spot is rejected only when it is near on both axes. From a rest place at x 10, z 10, the
    // spot x 11, z 13 passes on z, while x 11, z 9 is drawn again. Height plays no part.
    if ((dx < 0 ? -dx : dx) < 2.0f && (dz < 0 ? -dz : dz) < 2.0f) continue;
    m_vPosition = BrelVec3(v[0], v[1], v[2]);
    return m_vPosition;
  }
  return m_vPosition;
}

CPlayer* CSandMan::TrampledPlayer() const {
  for (const auto& [id, player] : m_ctx.players) {
    // Players whose action mask has bit 0x80 set are passed over, however close they are.
    if (player == nullptr || (player->ActionMask() & 0x80u) != 0) continue;
    const BrelVec3 d = player->Position() - m_position;
    if (BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 1.0f) return player;
  }
  return nullptr;
}

void CSandMan::UpdateNpc(float dt) {
  // The pile follows him every step (shown or not): a node of its own in
  // the scene, its place is his.
  UpdateWithActions(dt);
}

void CSandMan::SaveType(CStateWriter& out) const {
  // The range is left out because it comes from the data file; the target and remaining turn of a
  // run are written by the Move state itself.
  out.U32(kSandMagic);
  actorstate::WriteVec(out, m_vPosition);
  out.U8(m_bPileShown);
}

bool CSandMan::RestoreType(CStateReader& in) {
  if (in.U32() != kSandMagic) return false;
  m_vPosition = actorstate::ReadVec(in);
  m_bPileShown = in.U8();
  return in.Ok();
}

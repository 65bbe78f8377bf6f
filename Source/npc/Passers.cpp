/*
 * Each passer cycles through three states: Stand counts steps, Walk carries it along one leg of
 * its path, and Wait holds it until the whole group has arrived. The group keeps two bit masks,
 * one of its passers and one of those waiting, and a passer's bit comes from its data file. Walk
 * clears the waiting bit and Wait sets it again, so equal masks mean that nobody is still under
 * way. UpdateNpc drives the current state only while the match runs.
 */
#include "npc/Passers.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "common/XmlEntries.h"
#include "game/MapInfo.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"

namespace {
constexpr uint32_t kPassersMagic = 0x50415353u;  // "PASS"
constexpr size_t kMaxPathPoints = 256;

// The cast is unchecked, so these actions may only run on a CPassers.
CPassers& Passer(const CMapNpcAction& a) { return *static_cast<CPassers*>(a.Npc()); }

// The waiting bit stays set through the whole stand. That gives passers still in Wait time to see
// the full mask before the first Walk clears a bit.
class CPassers_Stand : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "PassersStand"; }
  void Enter() override {
    m_nStandFrames = 0;
    Passer(*this).PlayAnimation("noaction_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    // The test comes before the count: updates that find 0 to 149 keep standing, and the one that
    // finds 150 asks for the next leg.
    if (m_nStandFrames >= 150) ActionQuitNext("PassersWalk");
    m_nStandFrames += 1;
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.U32(m_nStandFrames); }
  void RestoreFields(CStateReader& in) override { m_nStandFrames = in.U32(); }

 private:
  uint32_t m_nStandFrames = 0;
};

class CPassers_Walk : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "PassersWalk"; }
  void Enter() override {
    CPassers& p = Passer(*this);
    p.StartLeg();
    p.PlayAnimation("fastwalking_P", true, 5.0f);
    if (BrelAnimationController* c = p.AnimController()) c->Speed(5.0f);
    p.SetWaiting(false);
    p.LogEvent("the passer-by walks the next leg");
    m_nDropFrame = 0;
  }
  void Update(float /*dt*/) override {
    CPassers& p = Passer(*this);
    if (p.HasReachedTarget()) {
      ActionQuitNext("PassersWait");
      return;
    }
    if (p.DropDivisor() != 0 && p.DropDelayFrames() > 0) {
      // The frame test short-circuits, so Rand is drawn once per full delay; swapping the two
      // would use a number every step and shift the context's later draws. With a delay of 120 and
      // a divisor of 4, the 120th walking step has a one in four chance of a drop.
      if (m_nDropFrame == p.DropDelayFrames() - 1 && p.Context().Rand() % p.DropDivisor() == 0) p.DropItem();
      m_nDropFrame = (m_nDropFrame + 1) % p.DropDelayFrames();
    }
    if (p.IsBumpedByBall()) p.Context().ball->AddContactPlayer(p);
    p.WalkForward();
  }

 protected:
  void SaveFields(CStateWriter& out) const override { out.I32(m_nDropFrame); }
  void RestoreFields(CStateReader& in) override { m_nDropFrame = in.I32(); }

 private:
  int32_t m_nDropFrame = 0;
};

class CPassers_Wait : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "PassersWait"; }
  void Enter() override {
    CPassers& p = Passer(*this);
    p.SetWaiting(true);
    p.PlayAnimation("noaction_P", true, 5.0f);
  }
  void Update(float /*dt*/) override {
    if (Passer(*this).AllWaiting()) ActionQuitNext("PassersStand");
  }
};
}  // namespace

void RegisterPassersActions(CActionRegistry& r) {
  r.Register("PassersStand", &MakeMapNpcAction<CPassers_Stand>);
  r.Register("PassersWalk", &MakeMapNpcAction<CPassers_Walk>);
  r.Register("PassersWait", &MakeMapNpcAction<CPassers_Wait>);
}

std::unique_ptr<CMapNpc> CreatePassers(const CNpcSpawnInfo& spawn) { return std::make_unique<CPassers>(spawn); }

CPassers::CPassers(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // Runs first because it reads m_nPasserBit, which the group masks take below.
  LoadXml(m_dataFile);
  m_nPlaceTargetId = -1;
  m_bKeepOnGround = 0;
  m_dropReady = 1;
  m_dropEnabled = 1;
  SnapToGround();
  MakeGroundProbe();
  Rename(BrelString("Passers"));
  SetName("Passers");
  Show();
  AttachMarkersToHud();
  GetOrCreate("PassersStand");
  // Joining both masks at once keeps them equal, so a passer that has not walked yet does not hold
  // up the others.
  if (m_pOwnerGroup != nullptr) {
    m_pOwnerGroup->PassersAll() |= m_nPasserBit;
    m_pOwnerGroup->PassersWaiting() |= m_nPasserBit;
  }
}

const std::string& CPassers::CharacterName() const {
  static const std::string name = "Passers";
  return name;
}

bool CPassers::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    BREL_Print("passers: cannot read %s\n", path.c_str());
    return false;
  }
  yb::ForEachXmlChild(doc, "Location", "Location", [&](const BREL_CXmlElem& e) {
    if (m_aPathPoints.size() < kMaxPathPoints) m_aPathPoints.push_back(BrelStringConverter::ToVec3(e["Position"]));
  });
  ReadDropPool(doc);
  BREL_CXmlElem set;
  BREL_CXmlElemList sets;
  doc.GetChildElemList("Passers", "Set", sets);
  if (sets.GetElem(0, set)) {
    const float delay = BrelStringConverter::ToFloat(set["Dropdelay"]);
    const int32_t ratio = BrelStringConverter::ToInt(set["Ratio"]);
    // A delay outside whole steps the counter can hold (or no number) is
    // no delay.
    const float frames = delay * static_cast<float>(m_ctx.settings.fps);
    // A delay of 2 at 60 fps gives 120 frames. The divisor below uses whole numbers: a Ratio of 25
    // gives 4, 30 gives 3, and anything over 100 gives 0, which turns timed drops off.
    m_nDropDelayFrames = frames >= 1.0f && frames < 1.0e7f ? static_cast<int32_t>(frames) : 0;
    // A delay under one step cannot count: no timed drops then.
    m_nDropDivisor = ratio != 0 && m_nDropDelayFrames > 0 ? 100 / ratio : 0;
    // The ID is a bit index, masked to 0..31 so that the shift stays defined: ID 3 gives 8, and so
    // does ID 35.
    m_nPasserBit = 1u << (static_cast<uint32_t>(BrelStringConverter::ToInt(set["ID"])) & 31u);
  }
  return true;
}

void CPassers::StartLeg() {
  if (m_aPathPoints.empty()) return;
  const auto count = static_cast<int32_t>(m_aPathPoints.size());
  // The target mirrors the start: with 4 points the legs run 0 to 3, 1 to 2, 2 to 1 and 3 to 0.
  // With an odd count the middle point is its own target, so that leg is over at the first check.
  m_nTargetPoint = count - m_nStartPoint - 1;
  // Cleared first, so that the point and the angle below are absolute and do not add to the pose
  // of the last leg.
  Identity();
  WTranslate(m_aPathPoints[static_cast<size_t>(m_nStartPoint)]);
  const BrelVec3& from = m_aPathPoints[static_cast<size_t>(m_nStartPoint)];
  const BrelVec3& to = m_aPathPoints[static_cast<size_t>(m_nTargetPoint)];
  // With x as the first argument, yaw 0 faces +z; a target straight along +x gives pi / 2, and
  // WalkForward then moves along +x.
  float a = BrelMath::Atan2(to.x - from.x, to.z - from.z);
  if (a > BrelMath::PI) a -= BrelMath::TWO_PI;
  if (a < -BrelMath::PI) a += BrelMath::TWO_PI;
  RotateY(a);
  m_nStartPoint = (m_nStartPoint + 1) % count;
  UpdateWorldMatrix();
}

bool CPassers::HasReachedTarget() const {
  if (m_aPathPoints.empty()) return false;
  const BrelVec3 d = GetMatrix().GetTranslation() - m_aPathPoints[static_cast<size_t>(m_nTargetPoint)];
  // The distance is squared, so 0.25 means within 0.5 units, or ten walking paces. Height counts
  // here although WalkForward adds none, so both ends of a leg need nearly the same height.
  return d.x * d.x + d.y * d.y + d.z * d.z < 0.25f;
}

bool CPassers::AllWaiting() const {
  return m_pOwnerGroup == nullptr || m_pOwnerGroup->PassersWaiting() == m_pOwnerGroup->PassersAll();
}

void CPassers::SetWaiting(bool waiting) {
  if (m_pOwnerGroup == nullptr) return;
  uint32_t& mask = m_pOwnerGroup->PassersWaiting();
  mask = waiting ? (mask | m_nPasserBit) : (mask & ~m_nPasserBit);
}

void CPassers::WalkForward() {
  const BrelMat4& m = GetMatrix();
  const float yaw = BrelMath::Atan2(m.m[2][0], m.m[2][2]);
  WTranslate(BrelVec3(BrelMath::Sin(yaw) * kWalkPace, 0.0f, BrelMath::Cos(yaw) * kWalkPace));
}

void CPassers::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    CActionList::Update(dt);
    UpdateWorldMatrix();
  }
  UpdateMapNpc(dt);
}

void CPassers::SaveType(CStateWriter& out) const {
  out.U32(kPassersMagic);
  out.I32(m_nTargetPoint);
  out.I32(m_nStartPoint);
}

bool CPassers::RestoreType(CStateReader& in) {
  if (in.U32() != kPassersMagic) return false;
  m_nTargetPoint = in.I32();
  m_nStartPoint = in.I32();
  const auto count = static_cast<int32_t>(m_aPathPoints.size());
  // StartLeg and HasReachedTarget index the path without a range check, so bad indices must be
  // refused here. With an empty path any value passes, because both return before indexing.
  if (count > 0 && (m_nTargetPoint < 0 || m_nTargetPoint >= count || m_nStartPoint < 0 || m_nStartPoint >= count))
    return false;
  return in.Ok();
}

/*
 * Moves an NPC between spectator seats. BackAuntActive draws a free seat and turns her back to it,
 * BackAuntMove walks her there backwards, and BackAuntFall plays when the ball hits her on the
 * way; arrival and fall both lead back to BackAuntActive. The seat, its position and its angle
 * live in CBackAunt, while the turn still to make lives in the active action, and both are saved.
 */
#include "npc/BackAunt.h"

#include "npc/NpcReactions.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "game/MapInfo.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"

namespace {
constexpr uint32_t kAuntMagic = 0x41554E54u;  // "AUNT"
// Largest turn in one update, 15 degrees in radians.
constexpr float kMaxTurn = BrelMath::PI / 12.0f;

// The cast is unchecked, so these actions may only be given to a CBackAunt.
CBackAunt& Aunt(const CMapNpcAction& a) { return *static_cast<CBackAunt*>(a.Npc()); }

class CBackAunt_Active : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "BackAuntActive"; }
  void Enter() override {
    Aunt(*this).PlayAnimation("noaction_P", true, 5.0f);
    bool picked = false;
    m_turn = Aunt(*this).PickNextSeat(&picked);
    // No other seat and already at hers: she stands and tries again from
    // the next step on (walking to where she stands would end at once).
    m_stay = !picked && Aunt(*this).SeatReached() ? 1 : 0;
  }
  void Update(float /*dt*/) override {
    if (m_stay != 0) {
      if (m_stay == 1) {
        m_stay = 2;
        return;
      }
      bool picked = false;
      m_turn = Aunt(*this).PickNextSeat(&picked);
      if (!picked) return;
      m_stay = 0;
    }
    // A turn of 0.6 is made in updates of 0.262, 0.262 and 0.076; the third leaves nothing over
    // and starts the walk.
    const float step = m_turn > kMaxTurn ? kMaxTurn : (m_turn < -kMaxTurn ? -kMaxTurn : m_turn);
    Aunt(*this).RotateY(step);
    m_turn -= step;
    if ((m_turn < 0.0f ? -m_turn : m_turn) < 0.001f) ActionQuitNext("BackAuntMove");
  }

 protected:
  void SaveFields(CStateWriter& out) const override {
    out.F32(m_turn);
    out.U8(m_stay);
  }
  void RestoreFields(CStateReader& in) override {
    m_turn = in.F32();
    m_stay = in.U8();
  }

 private:
  float m_turn = 0.0f;
  // 0 while turning, 1 to let one update pass, 2 to draw for a seat on each update until one is
  // found.
  uint8_t m_stay = 0;
};

class CBackAunt_Move : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "BackAuntMove"; }
  void Enter() override { Aunt(*this).PlayAnimation("Nhj08_backwalking", true, 5.0f); }
  void Update(float /*dt*/) override {
    CBackAunt& a = Aunt(*this);
    // Tested before the ball, so on a step where both hold she has arrived and does not fall.
    if (a.SeatReached()) {
      ActionQuitNext("BackAuntActive");
      return;
    }
    if (a.IsBumpedByBall()) {
      a.Context().ball->AddContactPlayer(a);
      a.DropItem();
      a.LogEvent("the aunt falls, hit by the ball");
      ActionQuitNext("BackAuntFall");
      return;
    }
    a.WalkBackwards();
  }
};

class CBackAunt_Fall : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "BackAuntFall"; }
  void Enter() override {
    Aunt(*this).PlayAnimation("Nhj08_falldown", false, 5.0f);
    m_steps = 0;
  }
  void Update(float /*dt*/) override {
    if (Aunt(*this).OnceAnimationDone(m_steps)) ActionQuitNext("BackAuntActive");
  }
};
}  // namespace

void RegisterBackAuntActions(CActionRegistry& r) {
  // These names must match the strings given to ActionQuitNext and GetOrCreate.
  r.Register("BackAuntActive", &MakeMapNpcAction<CBackAunt_Active>);
  r.Register("BackAuntFall", &MakeMapNpcAction<CBackAunt_Fall>);
  r.Register("BackAuntMove", &MakeMapNpcAction<CBackAunt_Move>);
}

std::unique_ptr<CMapNpc> CreateBackAunt(const CNpcSpawnInfo& spawn) { return std::make_unique<CBackAunt>(spawn); }

CBackAunt::CBackAunt(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  // Comes before Translate, which uses the position read from the file.
  LoadXml(m_dataFile);
  // -1 means that no seat is held yet.
  m_heldSeat = -1;
  m_dropEnabled = 1;
  m_bKeepOnGround = 1;
  Translate(m_targetPos);
  PlayAnimation("noaction_P", true, 1.0f);
  UpdateWorldMatrix();
  SnapToGround();
  UpdateWorldMatrix();
  AttachMarkersToHud();
  MakeGroundProbe();
  Rename(BrelString("BackAunt"));
}

CAction* CBackAunt::AttachMarkersToHud() {
  return GetOrCreate("BackAuntActive");
}

const std::string& CBackAunt::CharacterName() const {
  static const std::string name = "BackAunt";
  return name;
}

bool CBackAunt::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  BREL_CXmlElem root;
  // On failure the function leaves before position, angle or drop pool are touched.
  if (path.empty() || !doc.ParseFile(path.c_str()) || !doc.GetElem("Aunt", root)) {
    BREL_Print("aunt: cannot read %s\n", path.c_str());
    return false;
  }
  m_targetPos = BrelStringConverter::ToVec3(root["Position"]);
  // Only the y rotation is used, turned from degrees into radians: 90 becomes about 1.571.
  m_targetAngle = BrelStringConverter::ToVec3(root["Rotate"]).y * (BrelMath::PI / 180.0f);
  BREL_CXmlElemList items;
  doc.GetChildElemList("Aunt", "Item", items);
  ReadDropPoolFrom(items);
  return true;
}

float CBackAunt::PickNextSeat(bool* picked) {
  CMapNpcGroup* group = m_pOwnerGroup;
  const CMapInfo* map = group != nullptr ? group->MapInfo() : nullptr;
  // Without a group or map n is 0, which skips the loop and with it the modulo by n and the use of
  // group.
  const size_t n = map != nullptr ? map->m_spectatorLocations.size() : 0;
  int32_t pick = -1;
  // Every seat taken, or none far enough: a bounded number of draws, then
  // she keeps her seat and turns her back to it again (the same on every
  // client).
  for (int k = 0; k < kMaxSeatDraws && n > 0; ++k) {
    // The unsigned cast keeps the index from going negative. A draw that hits a taken or near seat
    // still counts towards kMaxSeatDraws.
    const auto i = static_cast<int32_t>(static_cast<uint32_t>(m_ctx.Rand()) % n);
    if (group->IsSeatTaken(i)) continue;
    const CNpcInfo& seat = map->m_spectatorLocations[static_cast<size_t>(i)];
    if (NpcDistance(m_position, seat.m_position) < 5.0f) continue;
    pick = i;
    break;
  }
  if (picked != nullptr) *picked = pick >= 0;
  if (pick >= 0) {
    const CNpcInfo& seat = map->m_spectatorLocations[static_cast<size_t>(pick)];
    m_targetPos = seat.m_position;
    m_targetAngle = seat.m_angle;
    group->OccupySeat(pick);
    group->ReleaseSeat(m_heldSeat);
    m_heldSeat = pick;
  }
  // The angle points from the seat to her, so facing that way puts her back to the seat. Standing
  // at the origin with yaw 0 and the seat at z = 10, she gets Atan2(0, -10), half a turn, which
  // takes twelve updates. Without a pick the old target is used.
  return NpcWrapAngle(BrelMath::Atan2(m_position.x - m_targetPos.x, m_position.z - m_targetPos.z) - m_yaw);
}

bool CBackAunt::SeatReached() const { return NpcDistance(m_position, m_targetPos) <= 1.0f; }

void CBackAunt::WalkBackwards() {
  const BrelMat4& m = GetMatrix();
  const float left = NpcFlatDistance(m.GetTranslation(), m_targetPos);
  // The last step is cut to the distance left, so she does not walk past the seat.
  const float step = left < kWalkPace ? left : kWalkPace;
  // Heading taken from the matrix; the step goes against it, so at yaw 0 she moves towards
  // negative z.
  const float yaw = BrelMath::Atan2(m.m[2][0], m.m[2][2]);
  WTranslate(BrelVec3(-BrelMath::Sin(yaw) * step, 0.0f, -BrelMath::Cos(yaw) * step));
}

void CBackAunt::SaveType(CStateWriter& out) const {
  // RestoreType checks this mark before it changes a field, then reads the rest in the order
  // written here; the two must change together.
  out.U32(kAuntMagic);
  actorstate::WriteVec(out, m_targetPos);
  out.F32(m_targetAngle);
  out.I32(m_heldSeat);
}

bool CBackAunt::RestoreType(CStateReader& in) {
  if (in.U32() != kAuntMagic) return false;
  m_targetPos = actorstate::ReadVec(in);
  m_targetAngle = in.F32();
  m_heldSeat = in.I32();
  return in.Ok();
}

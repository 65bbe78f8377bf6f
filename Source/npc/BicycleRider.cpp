/*
 * Runs the river map's cyclist as two actions that hand over to each other by registered name:
 * riding, and lying on the ground after the ball has hit him. The constructor loads the route,
 * stands him on waypoint 0 and starts the ride. While the match runs, UpdateNpc advances the
 * current action and then tests the players' boxes against his. Both actions share the waypoint
 * index, direction and target, which are saved behind a marker word; the route itself comes from
 * the data file.
 */
#include "npc/BicycleRider.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorState.h"
#include "actor/Player.h"
#include "common/XmlEntries.h"
#include "game/MapInfo.h"
#include "npc/MapNpcActions.h"

namespace {
constexpr uint32_t kRiderMagic = 0x42494B45u;  // "BIKE"
constexpr size_t kMaxRoute = 256;

// The cast is unchecked, so these actions may be attached to a CBicycleRider and to no other NPC.
CBicycleRider& Rider(const CMapNpcAction& a) { return *static_cast<CBicycleRider*>(a.Npc()); }

class CBicycleRider_Move : public CMapNpcAction {
 public:
  using CMapNpcAction::CMapNpcAction;
  const char* GetName() const override { return "BicycleRiderMove"; }
  void Enter() override { Rider(*this).PlayAnimation("Nhj05_bicycle", true, 5.0f); }
  void Update(float /*dt*/) override {
    CBicycleRider& r = Rider(*this);
    if (r.WaypointReached()) r.NextWaypoint();
    if (r.IsBumpedByBall()) {
      r.Context().ball->AddContactPlayer(r);
      r.DropItem();
      r.LogEvent("the cyclist falls, hit by the ball");
      // Returning before RideForward leaves him where he was hit for this step.
      ActionQuitNext("BicycleRiderHit");
      return;
    }
    r.RideForward();
  }
};

// Lying on the ground until the fall has played; the ball cannot bump him
// meanwhile.
class CBicycleRider_Hit : public CMapNpcCountingAction {
 public:
  using CMapNpcCountingAction::CMapNpcCountingAction;
  const char* GetName() const override { return "BicycleRiderHit"; }
  void Enter() override {
    Rider(*this).PlayAnimation("Nhj05_falldown", false, 5.0f);
    m_steps = 0;
  }
  void Update(float /*dt*/) override {
    CBicycleRider& r = Rider(*this);
    if (r.WaypointReached()) r.NextWaypoint();
    if (r.OnceAnimationDone(m_steps)) ActionQuitNext("BicycleRiderMove");
  }
};

}  // namespace

void RegisterBicycleRiderActions(CActionRegistry& r) {
  // The names must match the strings passed to ActionQuitNext and GetOrCreate.
  r.Register("BicycleRiderHit", &MakeMapNpcAction<CBicycleRider_Hit>);
  r.Register("BicycleRiderMove", &MakeMapNpcAction<CBicycleRider_Move>);
}

std::unique_ptr<CMapNpc> CreateBicycleRider(const CNpcSpawnInfo& spawn) {
  return std::make_unique<CBicycleRider>(spawn);
}

CBicycleRider::CBicycleRider(const CNpcSpawnInfo& spawn) : CMapNpc(spawn) {
  LoadXml(m_dataFile);
  m_dropEnabled = 1;
  m_bKeepOnGround = 1;
  m_waypoint = 0;
  m_direction = 0;
  // LoadXml must have run by now. If the file gave no waypoint 0, operator[] adds a default one.
  m_target = m_route[0];
  Translate(m_target);
  PlayAnimation("noaction_P", true, 1.0f);
  SnapToGround();
  AttachMarkersToHud();
  MakeGroundProbe();
  Rename(BrelString("BicycleRider"));
  SetBoundsOffsets(BrelVec3(-0.5f, 0.0f, -0.5f), BrelVec3(0.5f, 1.0f, 0.5f));
  UpdateWorldMatrix();
}

CAction* CBicycleRider::AttachMarkersToHud() {
  m_direction = 1;
  return GetOrCreate("BicycleRiderMove");
}

const std::string& CBicycleRider::CharacterName() const {
  static const std::string name = "BicycleRider";
  return name;
}

bool CBicycleRider::LoadXml(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    BREL_Print("bicycle rider: cannot read %s\n", path.c_str());
    return false;
  }
  ReadDropPool(doc);
  yb::ForEachXmlChild(doc, "Move", "Location", [&](const BREL_CXmlElem& e) {
    const int32_t index = BrelStringConverter::ToInt(e["Index"]);
    // A repeated index overwrites the earlier position. Once 256 waypoints are held, new indexes
    // are dropped.
    if (m_route.size() < kMaxRoute || m_route.count(index)) m_route[index] = BrelStringConverter::ToVec3(e["Position"]);
  });
  return true;
}


bool CBicycleRider::WaypointReached() const { return NpcFlatDistance(m_position, m_target) < 0.1f; }

// Turns round where the numbering stops: with waypoints 0 to 2 and direction 1, there is no 3
// after 2, so the direction becomes -1 and he heads for 1. With a lone waypoint 0 the index swings
// between 0 and -1 and the target stays put.
void CBicycleRider::NextWaypoint() {
  if (m_route.count(m_waypoint + m_direction) == 0) m_direction = -m_direction;
  m_waypoint += m_direction;
  if (auto it = m_route.find(m_waypoint); it != m_route.end()) m_target = it->second;
  TurnToward(m_target);
}

void CBicycleRider::RideForward() { TravelToward(m_target, kRidePace); }

void CBicycleRider::KnockPlayersOver() {
  BrelVec3 mn, mx;
  GetBounds(mn, mx);
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || (player->ActionMask() & 0x100u) != 0) continue;
    BrelVec3 pmn, pmx;
    player->GetBounds(pmn, pmx);
    const bool overlap = mn.x <= pmx.x && pmn.x <= mx.x && mn.y <= pmx.y && pmn.y <= mx.y && mn.z <= pmx.z &&
                         pmn.z <= mx.z;
    if (!overlap) continue;
    if (CAction* body = player->Layer(0)) body->ActionQuitNext("FallOver");
    player->SetFury(0.0f);
  }
}

void CBicycleRider::UpdateNpc(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
    KnockPlayersOver();
  }
  UpdateMapNpc(dt);
}

void CBicycleRider::SaveType(CStateWriter& out) const {
  out.U32(kRiderMagic);
  out.I32(m_direction);
  out.I32(m_waypoint);
  actorstate::WriteVec(out, m_target);
}

// Reads in SaveType's order. A wrong marker leaves the fields untouched; a failed read is reported
// after they have been overwritten.
bool CBicycleRider::RestoreType(CStateReader& in) {
  if (in.U32() != kRiderMagic) return false;
  m_direction = in.I32();
  m_waypoint = in.I32();
  m_target = actorstate::ReadVec(in);
  return in.Ok();
}

/*
 * Helps map NPCs react to ground materials, choose seats, turn and meet the ball. A reaction
 * lookup gets the map's material table from a cache shared by all matches, then reads the state
 * named for the NPC's surface. A seat walk builds the seat list afresh, draws a free seat and
 * stores its index and position. That index is the seat's identity for every other NPC, so the
 * list's order matters.
 */
#include "npc/NpcReactions.h"

#include <mutex>
#include <string_view>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "actor/ActorState.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MapInfo.h"
#include "game/MaterialTable.h"
#include "npc/NpcBase.h"
#include "npc/Spectators.h"
#include "game/MatchWorld.h"

namespace {

// The material part of a collision surface name, without a copy of the
// whole name (asked by NPCs every step).
std::string_view MaterialOf(const std::string& surface) {
  // "ground/wood" gives "wood", and a name without a slash is used whole. The result views the
  // caller's string and must not outlive it.
  const size_t slash = surface.rfind('/');
  return slash == std::string::npos ? std::string_view(surface) : std::string_view(surface).substr(slash + 1);
}

// Material files are map data, the same for every match that reads them;
// what a match changes lives in its NPCs.
struct SReactionCache {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const CNpcReactions>, std::less<>> tables;
};

SReactionCache& Cache() {
  static SReactionCache cache;
  return cache;
}

float Distance3(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return BrelMath::Sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool CNpcReactions::Load(const std::string& materialFile) { return m_materials.LoadMaterials(materialFile.c_str()); }

const std::string* CNpcReactions::StateFor(const std::string& type, const std::string& surface) const {
  const CMaterialTable::NpcValues* values = m_materials.GetMaterialNpcValues(BrelString(std::string(MaterialOf(surface))));
  const BrelString* state = values != nullptr ? values->FindValue(type) : nullptr;
  // An empty entry counts as no reaction, so callers need to test only for null.
  return state != nullptr && !state->empty() ? state : nullptr;
}

std::shared_ptr<const CNpcReactions> CNpcReactions::ForContext(const SActorContext& ctx) {
  if (ctx.mapInfo == nullptr || ctx.mapInfo->m_materialFile.empty()) return nullptr;
  const std::string& path = ctx.mapInfo->m_materialFile;  // asked by NPCs every step: no copy
  SReactionCache& cache = Cache();
  // The lock is held through the load, so two callers asking for one file cannot both read it.
  std::lock_guard<std::mutex> guard(cache.lock);
  auto it = cache.tables.find(path);
  if (it != cache.tables.end()) return it->second;
  auto table = std::make_shared<CNpcReactions>();
  std::shared_ptr<const CNpcReactions> result;
  if (table->Load(path)) result = table;
  // A failed load is stored as null too; otherwise a missing file would be read again at every
  // step.
  cache.tables.emplace(path, result);
  return result;
}

void CNpcReactions::Install(const std::string& materialFile, std::shared_ptr<const CNpcReactions> table) {
  SReactionCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  // This replaces any entry for the path, even a stored failure. Those who share the old table
  // keep it until they let go.
  cache.tables[materialFile] = std::move(table);
}

const std::string* NpcReactionState(const CMapNpc& npc, const char* type) {
  const std::shared_ptr<const CNpcReactions> table = CNpcReactions::ForContext(npc.Context());
  return table ? table->StateFor(type, npc.Surface()) : nullptr;
}

float NpcWrapAngle(float a) {
  // One correction is enough for the difference of two angles within half a turn of zero: 3.0 -
  // (-3.0) = 6.0 becomes about -0.283.
  if (a > BrelMath::PI) return a - 2.0f * BrelMath::PI;
  if (a < -BrelMath::PI) return a + 2.0f * BrelMath::PI;
  return a;
}

bool NpcTurnStep(CMapNpc& npc, float& left, float rate, float dt) {
  const float step = rate * dt;
  const float mag = left < 0.0f ? -left : left;
  // A remainder below one step is turned whole, which prevents swinging past the goal. With a step
  // of 0.2, 0.5 left goes to 0.3, then 0.1, and the third call finishes.
  if (mag < step) {
    npc.TurnBy(left);
    left = 0.0f;
    return true;
  }
  const float signed_step = left > 0.0f ? step : (left < 0.0f ? -step : 0.0f);
  npc.TurnBy(signed_step);
  left -= signed_step;
  return false;
}

// ---- CNpcSeats ----

CNpcSeats::CNpcSeats(const CMapNpc& npc) : m_npc(npc) {
  // Map seats come first, then the group's own in group order. Held seats and the crowd's register
  // are compared by this index, so a new source placed earlier would shift their meaning.
  if (const CMapInfo* map = npc.Context().mapInfo)
    for (const CNpcInfo& info : map->m_spectatorLocations) m_seats.push_back(SNpcSeat{info.m_position, info.m_angle});
  if (const CMapNpcGroup* group = npc.OwnerGroup()) {
    for (int i = 0; i < group->Size(); ++i) {
      SNpcSeat own;
      if (const auto* h = dynamic_cast<const INpcSeatHolder*>(group->GetAt(i)); h != nullptr && h->OwnSeat(own))
        m_seats.push_back(own);
    }
  }
  // The NPC asking may not be in the group yet (its constructor).
  SNpcSeat own;
  const auto* self = dynamic_cast<const INpcSeatHolder*>(&npc);
  bool listed = false;
  if (const CMapNpcGroup* group = npc.OwnerGroup())
    for (int i = 0; i < group->Size(); ++i) listed = listed || group->GetAt(i) == &npc;
  // An NPC already in the group has added its seat above; the test keeps it from being listed
  // twice.
  if (self != nullptr && !listed && self->OwnSeat(own)) m_seats.push_back(own);
}

bool CNpcSeats::IsTaken(int i) const {
  // The map crowd's register holds the spectators' seats.
  if (const CMatchWorld* world = m_npc.Context().world)
    if (const auto* crowd = dynamic_cast<const CSpectatorGroup*>(world->FindActor(static_cast<EMatchActorKind>(5), 0)))
      if (crowd->InRegister(i)) return true;
  if (const CMapNpcGroup* group = m_npc.OwnerGroup())
    for (int k = 0; k < group->Size(); ++k)
      if (const auto* h = dynamic_cast<const INpcSeatHolder*>(group->GetAt(k)); h != nullptr && h->HeldSeat() == i)
        return true;
  return false;
}

int CNpcSeats::PickFree(const BrelVec3& from) const {
  const int n = Count();
  if (n <= 0) return -1;
  // The draws are bounded, so -1 can come back even though a free seat exists. Each rejected seat
  // costs one synced draw.
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int s = static_cast<int16_t>(m_npc.Context().Rand()) % n;
    // The remainder keeps the sign of a negative draw: with 5 seats, -7 % 5 = -2 becomes seat 3.
    const int seat = s < 0 ? s + n : s;
    if (IsTaken(seat)) continue;
    if (Distance3(from, At(seat).position) < 5.0f) continue;
    return seat;
  }
  return -1;
}

// ---- SNpcSeatWalk ----

bool SNpcSeatWalk::Pick(const CMapNpc& npc, float& turn) {
  const CNpcSeats seats(npc);
  const int s = seats.PickFree(npc.Position());
  if (s < 0) {
    BREL_Print("%s: no free seat 5 away\n", npc.CharacterName().c_str());
    // Failure leaves target, seat and turn as they were.
    blocked = 1;
    return false;
  }
  target = seats.At(s);
  seat = s;  // taking it frees the one held before
  const BrelVec3& p = npc.Position();
  // The turn is the short way round: a bearing of 170 degrees with a yaw of -170 gives 340,
  // wrapped to -20.
  turn = NpcWrapAngle(BrelMath::Atan2(target.position.x - p.x, target.position.z - p.z) - npc.Yaw());
  return true;
}

bool SNpcSeatWalk::Reached(const CMapNpc& npc, float radius) const {
  return NpcFlatDistance(npc.Position(), target.position) < radius;
}

void SNpcSeatWalk::Save(CStateWriter& out) const {
  out.I32(seat);
  // The position is saved beside the index, so a restore needs no seat list to go on walking.
  actorstate::WriteVec(out, target.position);
  out.F32(target.yaw);
  out.U8(blocked);
}

void SNpcSeatWalk::Restore(CStateReader& in) {
  seat = in.I32();
  target.position = actorstate::ReadVec(in);
  target.yaw = in.F32();
  blocked = in.U8() != 0 ? 1 : 0;
}

bool NpcWalkingTouch(CMapNpc& npc) {
  IActorBall* ball = npc.Context().ball;
  if (ball == nullptr) return false;
  if (NpcFlatDistance(ball->SimPosition(), npc.Position()) < 0.7f) {
    // Near a ball that a player holds or that hardly moves, the armed flag stays unchanged.
    if (dynamic_cast<CPlayer*>(ball->Holder()) != nullptr || ball->GetSpeed() < 0.005f) return false;
    ball->AddContactPlayer(npc);
    const bool thrown = npc.DropItem();
    // DropItem needs the NPC armed, so disarming comes after it. It happens even if nothing was
    // thrown, and the next throw must wait until the ball has been 0.7 or more away.
    npc.SetArmed(false);
    return thrown;
  }
  if (!npc.Armed()) npc.SetArmed(true);
  return false;
}

CBall* NpcRealBall(const SActorContext& ctx) { return dynamic_cast<CBall*>(ctx.ball); }

float NpcFastDistance(const BrelVec3& a, const BrelVec3& b) { return NpcLength(a - b); }

void NpcTurnLimited(CMapNpc& npc, float& left, float limit) {
  // The limit is per call, not per second: 0.5 left with a limit of 0.2 turns 0.2 and leaves 0.3.
  float step = left;
  if (step > limit) step = limit;
  if (step < -limit) step = -limit;
  npc.TurnBy(step);
  left -= step;
}

bool NpcParseData(const std::string& path, const char* who, BREL_CXmlElemList& doc) {
  if (!path.empty() && doc.ParseFile(path.c_str())) return true;
  BREL_Print("%s: cannot read %s\n", who, path.c_str());
  return false;
}

void NpcSettle(CMapNpc& npc, const SNpcSeat& at, const char* firstState) {
  // The order matters: the old transform is cleared, the seat's pose set, and only then can the
  // ground probe start from the right place. The yaw is passed on in radians. The last matrix
  // update takes in the ground shift.
  npc.Identity();
  npc.WTranslate(at.position);
  npc.RotateY(at.yaw);
  npc.PlayAnimation("noaction_P", true, 1.0f);
  npc.SnapToGround();
  npc.GetOrCreate(firstState);
  npc.UpdateWorldMatrix();
}

/*
 * Runs the shared life of NPCs: a step takes a fixed time, runs the actions while the match runs,
 * then corrects the ground height and steps the node. A ball hit draws an item id from a weighted
 * pool, throws it as a box into the item group and reports it through the owner group's sink.
 * Snapshots pass down the class levels, each writing its mark and fields before calling the next,
 * so reads must keep exactly that order.
 */
#include "npc/NpcBase.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStack.h"
#include "Engine/scene/BrelStringConverter.h"
#include "common/XmlEntries.h"
#include "game/MapInfo.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "actor/ActorGroup.h"
#include "actor/ActorState.h"
#include "actor/ItemActors.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "npc/MapNpcActions.h"
#include "npc/MapNpcGroup.h"

namespace {
constexpr size_t kMaxPool = 4096;
constexpr uint32_t kNpcMagic = 0x4E504342u;     // "NPCB"
constexpr uint32_t kMapNpcMagic = 0x4D4E5043u;  // "MNPC"
}  // namespace

float NpcLength(const BrelVec3& d) {
  const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
  // sq times 1/sqrt(sq) is sqrt(sq): for (3, 0, 4), 25 * 0.2 = 5. Zero is answered apart because
  // it has no finite inverse root.
  return sq > 0.0f ? sq * BrelMath::FastInvSqrt(sq) : 0.0f;
}

float NpcDistance(const BrelVec3& a, const BrelVec3& b) {
  const BrelVec3 d = a - b;
  return BrelMath::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float NpcFlatDistance(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  const float sq = dx * dx + dz * dz;
  return sq > 0.0f ? sq * BrelMath::FastInvSqrt(sq) : 0.0f;
}

// ---- CNpcBase ----

CNpcBase::CNpcBase(SActorContext& ctx, const SCharacterSetup& setup, const std::string& group)
    : CCharacter(ctx, setup), m_strGroup(group) {
  m_fHitRadius = 0.5f;
}

float CNpcBase::StepTime() const {
  return 1.0f / static_cast<float>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60);
}

void CNpcBase::ReadDropPool(const BREL_CXmlElemList& doc) {
  BREL_CXmlElemList items;
  doc.GetChildElemList("Drop", "Item", items);
  ReadDropPoolFrom(items);
}

void CNpcBase::ReadDropPoolFrom(const BREL_CXmlElemList& items) {
  for (int i = 0; i < items.GetElemNum(); ++i) {
    BREL_CXmlElem e;
    items.GetElem(i, e);
    const int32_t ratio = BrelStringConverter::ToInt(e["Ratio"]);
    const int32_t id = BrelStringConverter::ToInt(e["ID"]);
    if (ratio <= 0 || (m_ctx.mapInfo != nullptr && m_ctx.mapInfo->IsFiltered(id))) continue;
    // A weight is small; a huge one would only exhaust memory.
    for (int32_t k = 0; k < ratio && m_dropPool.size() < kMaxPool; ++k) m_dropPool.push_back(id);
  }
}

void CNpcBase::SendEvent(int32_t kind, int32_t value) {
  if (m_ctx.modeKind == 2 || m_ctx.modeKind == 3) return;
  if (kind != 8 || value == 0) return;
  IPlayerEventSink* sink = EventSink();
  // A predicted step must not report what a rollback may undo.
  const bool confirmed = m_ctx.world == nullptr || m_ctx.world->Confirmed();
  if (sink == nullptr || !confirmed) return;
  SStatRecord r;
  r.statId = 0;
  r.value = value;
  // Only the low 16 bits are sent, so the number wraps: frame 65537 goes out as 1.
  r.frame = static_cast<uint16_t>(m_ctx.Frame() & 0xFFFF);
  r.kind = 8;
  sink->SendStatistic(22, r);
}

bool CNpcBase::DropItem() {
  // A room without match items, or a match without the item group, drops
  // nothing (and draws nothing) on every client alike.
  if (m_ctx.itemsForbidden || m_ctx.items == nullptr || m_ctx.items->Group() == nullptr) return false;
  if (m_dropEnabled == 0 || m_dropReady == 0 || m_dropPool.empty()) return false;
  BrelVec3 v;
  // The draws run sign x, size x, size y, sign z, size z, then the pool choice. Changing their
  // order or number shifts every later value of the shared generator. A size draw of 13 gives 13 %
  // 9 + 1 = 5, so 0.05.
  const float sx = (m_ctx.Rand() & 1) ? -1.0f : 1.0f;
  v.x = static_cast<float>(m_ctx.Rand() % 9 + 1) * sx * 0.01f;
  v.y = static_cast<float>(m_ctx.Rand() % 9 + 1) * 0.01f;
  const float sz = (m_ctx.Rand() & 1) ? -1.0f : 1.0f;
  v.z = static_cast<float>(m_ctx.Rand() % 9 + 1) * sz * 0.01f;
  int32_t id = m_dropPool[0];
  // A pool of one id makes no draw here, so the pool's size decides how many values a drop uses.
  if (m_dropPool.size() > 1) id = m_dropPool[static_cast<size_t>(m_ctx.Rand()) % m_dropPool.size()];
  ThrowBox(id, v);
  return true;
}

void CNpcBase::ThrowBox(int32_t id, const BrelVec3& v) {
  if (m_ctx.items == nullptr || m_ctx.items->Group() == nullptr) return;
  auto box = std::make_unique<CItemBox>(m_ctx, 10 * m_ctx.settings.fps, id, v, false);
  box->SetOwner(this);
  box->PlaceAt(BrelVec3(m_position.x, m_position.y + 1.2f, m_position.z));
  SendEvent(8, id);
  // Attach takes over ownership and leaves the unique pointer empty, so the address is kept for
  // the matrix update that follows.
  CItemBox* raw = box.get();
  m_ctx.items->Group()->Attach(std::move(box));
  raw->UpdateWorldMatrix();
}

void CNpcBase::CheckBallHit() {
  IActorBall* ball = m_ctx.ball;
  if (ball == nullptr) return;
  if (dynamic_cast<CPlayer*>(ball->Holder()) != nullptr) return;
  const float d = NpcFlatDistance(ball->SimPosition(), m_position);
  if (d < 1.2f) {
    // One approach gives at most one drop: the hit disarms the NPC, and it is armed again only
    // once the ball is 1.2 or farther away. DropItem tests the armed flag itself, so the flag must
    // be cleared after the call.
    if (ball->GetSpeed() > 0.005f && m_dropEnabled == 1 && m_dropReady == 1) {
      DropItem();
      m_dropReady = 0;
      ball->AddContactPlayer(*this);
    }
  } else if (m_dropReady == 0) {
    m_dropReady = 1;
  }
}

bool CNpcBase::IsBumpedByBall() const {
  const IActorBall* ball = m_ctx.ball;
  if (ball == nullptr || ball->Holder() != nullptr || !(ball->GetSpeed() > 0.005f)) return false;
  return NpcFlatDistance(ball->SimPosition(), m_position) < 0.7f;
}

bool CNpcBase::IntersectBallPath(const BrelVec3& from, const BrelVec3& to, float& t) const {
  const float y = m_position.y;
  float first = 0.0f, second = 0.0f;
  if (to.y > from.y) {
    // `first` is the height plane the ball meets first: the feet when it rises, 1.2 above them
    // when it falls.
    first = y;
    second = y + 1.2f;
  } else if (to.y < from.y) {
    first = y + 1.2f;
    second = y;
  }
  BrelVec3 s = from;
  // The product is negative only if the plane lies strictly between the two end heights. Rising
  // from 0 to 4 with the feet at 1 gives (1 - 4) * (1 - 0) = -3, so the start moves up to a
  // quarter of the path. The end is cut back at the other plane in the same way.
  if ((first - to.y) * (first - from.y) < 0.0f) s = from + (to - from) * ((first - from.y) / (to.y - from.y));
  BrelVec3 e = to;
  if ((second - to.y) * (second - from.y) < 0.0f) e = to + (from - to) * ((second - to.y) / (from.y - to.y));
  const BrelVec3 d = e - s;
  if (NpcLength(d) == 0.0f) return false;
  const float sx = s.x - m_position.x, sz = s.z - m_position.z;
  // The circle is widened by 0.2: with a hit radius of 0.5, the ball's centre touches at 0.7.
  const float r = m_fHitRadius + 0.2f;
  const float a = d.x * d.x + d.z * d.z;
  const float b = 2.0f * d.z * sz + 2.0f * d.x * sx;
  const float c = sx * sx + sz * sz - r * r;
  // Putting the x and z path into the circle's equation gives a quadratic; without a positive
  // discriminant the line misses or only grazes it.
  const float disc = b * b - 4.0f * a * c;
  if (!(disc > 0.0f)) return false;
  const float q = disc * BrelMath::FastInvSqrt(disc);
  // A root behind the start becomes 0, and one at or past the end becomes 2, which the final test
  // rejects. The smaller root then wins, so a reachable crossing beats one beyond the end.
  auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v >= 1.0f ? 2.0f : v); };
  const float t1 = clamp((-b - q) / a * 0.5f);
  const float t2 = clamp((q - b) / a * 0.5f);
  t = t1 < t2 ? t1 : t2;
  const float h = from.y + (to.y - from.y) * t;
  return (h - first) * (h - second) <= 0.0f && t <= 1.0f;
}

void CNpcBase::SaveOwn(CStateWriter& out) const {
  out.U32(kNpcMagic);
  out.U8(m_dropReady);
  out.U8(m_dropEnabled);
  out.F32(m_fHitRadius);
  SaveNpc(out);
}

bool CNpcBase::RestoreOwn(CStateReader& in) {
  // A wrong mark is refused before any field changes.
  if (in.U32() != kNpcMagic) return false;
  m_dropReady = in.U8();
  m_dropEnabled = in.U8();
  m_fHitRadius = in.F32();
  // The type's own fields are read only if the reader is still good after the base's.
  return in.Ok() && RestoreNpc(in);
}

// ---- CMapNpc ----

CMapNpc::CMapNpc(const CNpcSpawnInfo& spawn)
    : CNpcBase(*spawn.ctx, SCharacterSetup{spawn.model, "Origin", -1, 3, spawn.flag != 0, 0}, spawn.group),
      m_pOwnerGroup(spawn.owner),
      m_dataFile(spawn.dataFile) {
  SetActionRegistry(&MapNpcActionRegistry());
  WTranslate(spawn.position);
  // Spawn angles are in degrees and turn about y, then x, then z; 90 becomes about 1.571 radians.
  if (spawn.angles.y != 0.0f) RotateY(spawn.angles.y * BrelMath::M_DEG2RAD);
  if (spawn.angles.x != 0.0f) RotateX(spawn.angles.x * BrelMath::M_DEG2RAD);
  if (spawn.angles.z != 0.0f) RotateZ(spawn.angles.z * BrelMath::M_DEG2RAD);
  m_nPlaceId = 0;
  m_nGroundTick = 0;
  m_fHitRadius = 0.5f;
  UpdateWorldMatrix();
  // The previous pose starts equal to the current one, so the difference between them is zero
  // until the NPC moves.
  m_prevPosition = m_position;
  m_prevYaw = m_yaw;
}

void CNpcBase::LogEvent(const char* what) const {
  if (m_ctx.world != nullptr && !m_ctx.world->Confirmed()) return;
  BREL_Print("map NPC %s: %s (frame %u)\n", CharacterName().c_str(), what, static_cast<unsigned>(m_ctx.Frame()));
}

IPlayerEventSink* CMapNpc::EventSink() const { return m_pOwnerGroup != nullptr ? m_pOwnerGroup->EventSink() : nullptr; }

void CMapNpc::Step(CMatchWorld& /*world*/) { UpdateNpc(StepTime()); }

void CMapNpc::UpdateWithActions(float dt) {
  // Outside a running match the actions stand still, while the surface copy, ground tick and node
  // step go on. The world matrix is refreshed first, so actions start from the current pose.
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    CActionList::Update(dt);
  }
  UpdateMapNpc(dt);
}

void CMapNpc::UpdateMapNpc(float dt) {
  if (m_pOwnerGroup != nullptr) m_strSurface = m_pOwnerGroup->SurfaceName();
  TickGround(m_bKeepOnGround != 0);
  StepNode(dt);
}

void CMapNpc::SnapToGround() {
  BrelPhyMap* map = m_ctx.PhyMap(1);
  if (map != nullptr) {
    // The probe reaches 10 above and 10 below, and the hit nearest in height wins. At y = 2, hits
    // at 2.3 and -1 differ by 0.3 and -3, so the NPC rises by 0.3. With no hit it stays where it
    // is.
    const BrelVec3 at = GetMatrix().GetTranslation();
    BrelPhySegment probe(BrelVec3(at.x, at.y + 10.0f, at.z), BrelVec3(at.x, at.y - 10.0f, at.z));
    const int n = map->Collide(probe, m_groundHits, 8);
    float best = 10.0f, move = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float diff = m_groundHits.GetData(i)->point.y - at.y;
      const float ad = diff < 0.0f ? -diff : diff;
      if (ad < best) {
        best = ad;
        move = diff;
      }
    }
    if (move != 0.0f) {
      WTranslate(BrelVec3(0.0f, move, 0.0f));
      m_position.y += move;
    }
  }
  // The name stays empty until a later UpdateMapNpc copies the owner group's surface again.
  m_strSurface.clear();
}

void CMapNpc::TickGround(bool enabled) {
  if (!enabled) return;
  // The old count is compared, so starting from 0 nine enabled calls only count and the tenth
  // snaps. The count is in the snapshot, so a replayed step snaps at the same point.
  if (m_nGroundTick++ >= 9) {
    SnapToGround();
    m_nGroundTick = 0;
  }
}

void CMapNpc::BeginPhysicsStep() {
  m_matSaved = GetMatrix() * BrelStack<BrelMat4A16>::GetCurrent();
  const BrelVec3 at = m_matSaved.GetTranslation();
  m_matSaved.SetTranslation(BrelVec3(at.x, at.y + 0.5f, at.z));
}

void CMapNpc::MakeGroundProbe() {
  BeginPhysicsStep();
  const BrelVec3 from = m_matSaved.GetTranslation();
  m_collisionGeom.Set(from, BrelVec3(from.x, -10.0f, from.z));
}

void CMapNpc::Show() { EnableRender(true); }

void CMapNpc::Hide(bool stopActions) {
  EnableRender(false);
  m_nPlaceId = 0;
  m_nPlaceTargetId = -1;
  if (stopActions) StopAll();
  // Hiding arms the drop again, so a hit taken before does not carry over to the next appearance.
  m_dropReady = 1;
}

void CMapNpc::Place(const BrelVec3& position, float yaw, int32_t targetId, int32_t id) {
  // The old transform must be cleared first, since the move and turn below add to what is there.
  Identity();
  WTranslate(position);
  RotateY(yaw);
  m_nPlaceTargetId = targetId;
  m_nPlaceId = id;
  Show();
}

bool CMapNpc::OnceAnimationDone(int32_t& steps) const {
  // The caller owns the count and must start it at 0 for each animation. At 60 fps a clip that
  // stops after 20 calls is reported done on the 60th.
  ++steps;
  const BrelAnimationController* c = AnimController();
  return (c == nullptr || !c->IsPlaying()) && steps >= m_ctx.settings.fps;
}

void CMapNpc::TurnToward(const BrelVec3& target) {
  const BrelMat4& m = GetMatrix();
  const BrelVec3 at = m.GetTranslation();
  // RotateY adds to the present turn, so the current heading, read from the matrix's third row, is
  // taken off: a target at 90 degrees seen from a heading of 30 turns the NPC by 60.
  RotateY(BrelMath::Atan2(target.x - at.x, target.z - at.z) - BrelMath::Atan2(m.m[2][0], m.m[2][2]));
}

void CMapNpc::TravelToward(const BrelVec3& target, float pace) {
  const BrelMat4& m = GetMatrix();
  const float left = NpcFlatDistance(m.GetTranslation(), target);
  // Movement follows the facing, so TurnToward must come first for the NPC to arrive. With 0.3
  // left and a pace of 0.5 it moves 0.3 and does not overshoot.
  const float step = left < pace ? left : pace;
  const float yaw = BrelMath::Atan2(m.m[2][0], m.m[2][2]);
  WTranslate(BrelVec3(BrelMath::Sin(yaw) * step, 0.0f, BrelMath::Cos(yaw) * step));
}

void CMapNpc::SaveNpc(CStateWriter& out) const {
  out.U32(kMapNpcMagic);
  out.U8(m_bKeepOnGround);
  out.U8(IsRender() ? 1 : 0);
  actorstate::WriteText(out, m_strSurface);
  out.I32(m_nPlaceTargetId);
  out.I32(m_nPlaceId);
  out.I32(m_nGroundTick);
  SaveType(out);
}

bool CMapNpc::RestoreNpc(CStateReader& in) {
  if (in.U32() != kMapNpcMagic) return false;
  m_bKeepOnGround = in.U8();
  EnableRender(in.U8() != 0);
  // Texts longer than the limit given here make the restore fail.
  if (!actorstate::ReadText(in, m_strSurface, 256)) return false;
  m_nPlaceTargetId = in.I32();
  m_nPlaceId = in.I32();
  m_nGroundTick = in.I32();
  return in.Ok() && RestoreType(in);
}

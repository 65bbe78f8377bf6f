/*
 * Implements the objects that match items put on the pitch, and the dropper that supplies item
 * boxes. An item's UpdateItem first tests the players while the match runs, then calls
 * CountLifetime, which ages it and steps its node. Being used or running out of time both end in
 * Finish, which clears the keep flag and records how it ended. The dropper goes from spawning to
 * waiting idle, and counts down to its next box after RemoveFromLists is called. Saved states are
 * read back in exactly the order they are written.
 */
#include "actor/ItemActors.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelPhyBaseGeom.h"
#include "game/MatchInput.h"
#include "game/MatchPool.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/ActorGroup.h"
#include "actor/SpecialObjects.h"
#include "actor/ActorState.h"
#include "actor/ItemNpcs.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "common/XmlEntries.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"

namespace {

constexpr uint32_t kItemMagic = 0x4D544959;  // "YITM"
constexpr uint32_t kDropperMagic = 0x50524459;  // "YDRP"
// Upper limit for the dropper's weighted list, whatever the rule file asks for.
constexpr uint32_t kMaxPool = 4096;

// The comparisons include equality, so boxes that merely share a face count as overlapping.
bool BoxesOverlap(const BrelVec3& amin, const BrelVec3& amax, const BrelVec3& bmin, const BrelVec3& bmax) {
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
         bmin.z <= amax.z;
}

float FlatDistance(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  const float d2 = dx * dx + dz * dz;
  return d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
}

// The nearest ground height to `y` under (x, z) in the ground layer.
bool GroundNear(const SActorContext& ctx, BrelTriColResBuf& hits, float x, float y, float z, float from, float to,
                float& out) {
  // Casts a vertical segment through the ground layer and keeps the hit closest to y, not the
  // highest: with y at 1 and hits at 0 and 1.4, the result is 1.4. When nothing is hit, `out` is
  // left as it was.
  BrelPhyMap* map = ctx.PhyMap(1);
  if (map == nullptr) return false;
  BrelPhySegment probe(BrelVec3(x, to, z), BrelVec3(x, from, z));
  const int n = map->Collide(probe, hits, 8);
  bool found = false;
  float best = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float h = hits.GetData(i)->point.y;
    const float d = h > y ? h - y : y - h;
    if (!found || d < best) {
      found = true;
      best = d;
      out = h;
    }
  }
  return found;
}

}  // namespace

// ---- Item actor ----

void PrepareItemActors() {
  for (const char* m :
       {kItemBoxModel, kBananaModel, kGasTrapModel, kFakeBoxModel, kShoutWordModel, kDefenseWallModel})
    BrelModelManager::GetSingleton().GetByName(BrelString(m));
  constexpr size_t kEach = matchinput::kMaxSlots;
  for (size_t size : {sizeof(CItemBox), sizeof(CBananaObject), sizeof(CGasTrapObject), sizeof(CItemModelObject),
                      sizeof(CShoutWord), sizeof(CDefenseWall)})
    matchpool::Reserve(size, kEach);
  // Their action lists, animation names and contact buffers come from the
  // recycle bins, and so do the ice blocks' and walls' buffers: the first
  // of them in a match find storage there too.
  CCharacter::StockStorage(2 * kEach);
  BrelTriColResBuf::Stock(3 * kEach, 8);
}

// The amounts are those of PrepareItemActors for a box, its character storage and its contact
// buffers, each with `count` added.
void PrepareThrownBoxes(size_t count) {
  constexpr size_t kPlayers = matchinput::kMaxSlots;
  matchpool::Reserve(sizeof(CItemBox), kPlayers + count);
  CCharacter::StockStorage(2 * kPlayers + count);
  BrelTriColResBuf::Stock(3 * kPlayers + count, 8);
}

CItemActor::CItemActor(SActorContext& ctx, int32_t type, const std::string& model, int32_t team, int32_t lifetime,
                       bool settled, int32_t itemId)
    : CCharacter(ctx, SCharacterSetup{model, "Origin", team, 3, false, 1}),
      m_type(type),
      m_settled(settled ? 1 : 0),
      m_lifetime(lifetime),
      m_itemId(itemId) {
  Rename(BrelString("ItemActor"));
  m_spareFlag = 1;
}

float CItemActor::FrameTime() const {
  // A frame rate of zero or less falls back to 60, which also keeps the division defined.
  return 1.0f / static_cast<float>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60);
}

void CItemActor::Step(CMatchWorld& /*world*/) { UpdateItem(FrameTime()); }

void CItemActor::UpdateItem(float dt) { CountLifetime(dt); }

void CItemActor::CountLifetime(float dt) {
  // Time counts only while the match runs, and a lifetime of -1 never ends. A lifetime of 600 ends
  // on the 600th running frame. The Keep test stops an item already used in this frame from having
  // its m_used overwritten with 0.
  if (m_ctx.Running() && m_lifetime != -1) {
    ++m_frameCounter;
    if (m_frameCounter >= m_lifetime && Keep()) Finish(0);
  }
  StepNode(dt);
}

// `how` is 0 for an item whose time ran out and 1 for one that was picked up or set off.
void CItemActor::Finish(int32_t how) {
  SetKeep(false);
  m_used = how;
}

bool CItemActor::Touches(CCharacter& other) {
  BrelVec3 amin, amax, bmin, bmax;
  GetBounds(amin, amax);
  other.GetBounds(bmin, bmax);
  return BoxesOverlap(amin, amax, bmin, bmax);
}

// The owner is kept as kind and id instead of a pointer, so it can be saved and restored, and
// OwnerCharacter looks the actor up afresh each time. Kind 0 means no owner.
void CItemActor::SetOwner(const CCharacter* owner) {
  if (owner == nullptr) {
    m_ownerKind = 0;
    m_ownerId = -1;
    return;
  }
  m_ownerKind = owner->GetActorKind();
  m_ownerId = owner->Id();
}

CCharacter* CItemActor::OwnerCharacter() const {
  if (m_ownerKind == 0 || m_ctx.world == nullptr) return nullptr;
  // The cast gives null when no actor is found as well as when the actor is not a character, so
  // callers must test the result.
  return dynamic_cast<CCharacter*>(m_ctx.world->FindActor(static_cast<EMatchActorKind>(m_ownerKind), m_ownerId));
}

void CItemActor::SaveOwn(CStateWriter& out) const {
  out.U32(kItemMagic);
  out.I32(m_type);
  out.I32(m_team);
  out.I32(m_itemId);
  out.I32(m_frameCounter);
  out.I32(m_lifetime);
  out.I32(m_ownerKind);
  out.I32(m_ownerId);
  out.U8(m_settled);
  out.I32(m_used);
  SaveItem(out);
}

bool CItemActor::RestoreOwn(CStateReader& in) {
  // The type is fixed at construction, so it is compared rather than restored: a state written by
  // another kind of item is refused before any field changes.
  if (in.U32() != kItemMagic || in.I32() != m_type) return false;
  m_team = in.I32();
  m_itemId = in.I32();
  m_frameCounter = in.I32();
  m_lifetime = in.I32();
  m_ownerKind = in.I32();
  m_ownerId = in.I32();
  m_settled = in.U8();
  m_used = in.I32();
  return RestoreItem(in) && in.Ok();
}

void CItemActor::Describe(std::string& out) const {
  char line[160];
  std::snprintf(line, sizeof line, "item actor type %d item %d pos %.6f %.6f %.6f frames %d/%d settled %d used %d\n",
                m_type, m_itemId, static_cast<double>(m_position.x), static_cast<double>(m_position.y),
                static_cast<double>(m_position.z), m_frameCounter, m_lifetime, m_settled, m_used);
  out += line;
}

// ---- Item box ----

CItemBox::CItemBox(SActorContext& ctx, int32_t lifetime, int32_t itemId, const BrelVec3& velocity, bool settled)
    : CItemActor(ctx, kItemTypeBox, kItemBoxModel, -1, lifetime, settled, itemId),
      m_sphere(MakeMatchShared<BrelPhySphere>(kSphereRadius)) {
  // These bounds serve the pick-up test against players; the sphere is used only against the map.
  m_velocity = velocity;
  SetBoundsOffsets(BrelVec3(-0.1f, 0.0f, -0.1f), BrelVec3(0.1f, 0.3f, 0.1f));
}

void CItemBox::PlaceAt(const BrelVec3& p) {
  Identity();
  WTranslate(p);
  UpdateWorldMatrix();
  // The previous position is set as well, so the placing does not look like a movement from where
  // the node was before.
  m_prevPosition = m_position;
}

void CItemBox::UpdateItem(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    // A box is either moving or ready to be taken: players are tested only once it has settled,
    // and from then on it is no longer moved here. The first player able to take it ends the
    // search.
    if (m_settled) {
      for (const auto& [id, player] : m_ctx.players) {
        if (player == nullptr || !TryPickUp(*player)) continue;
        if (!player->IsComputer() && m_ctx.items != nullptr) m_ctx.items->RaiseMissionEvent(m_ctx.modeKind, 101, 1, 0);
        break;
      }
    } else {
      // Motion runs in steps of a sixtieth of a second, so velocity and friction are per such
      // step. At 30 frames a second, dt x 60 is 2 and the box moves twice; the added 0.5 rounds to
      // the nearest count.
      const int steps = static_cast<int>(dt * 60.0f + 0.5f);
      for (int i = 0; i < steps; ++i) {
        IntegrateMotion();
        if (m_collide) CollideWithMap();
      }
    }
  }
  // Read after the pick-up test, so the check below is true only for a box whose time ran out in
  // this very call.
  const bool kept = Keep();
  CountLifetime(dt);
  // A summon box nobody took lets the training monk drop again.
  if (kept && !Keep() && m_used == 0 && m_itemId == 7001)
    if (auto* npcs = dynamic_cast<IItemNpcGroup*>(MatchNpcGroup(m_ctx))) npcs->ArmNpc("TraningMonk");
}

void CItemBox::IntegrateMotion() {
  const float friction = m_ctx.items != nullptr ? m_ctx.items->Tuning().airFriction : 0.007f;
  // With a friction of 0.007, each step keeps 99.3 percent of the velocity before the acceleration
  // is added.
  m_velocity = m_velocity * (1.0f - friction) + m_acceleration;
  // The translation is read before Identity wipes it; any rotation of the node is lost in the
  // process.
  const BrelVec3 p = GetMatrix().GetTranslation() + m_velocity;
  Identity();
  WTranslate(p);
}

bool CItemBox::CollideWithMap() {
  // A mission's boxes meet the layers its ball meets (not the goal triggers).
  BrelPhyMap* map = m_ctx.PhyMap(m_ctx.modeKind == 3 && m_ctx.mission != nullptr ? m_ctx.mission->BallCollisionMask() : -1);
  if (map == nullptr || !m_sphere) return false;
  BrelMat4 at;
  at.SetTranslation(GetMatrix().GetTranslation());
  m_sphere->SetMatrix(at);
  const int n = map->Collide(*m_sphere, m_contacts, 8);
  if (n <= 0) return false;
  BrelVec3 sum;
  for (int i = 0; i < n; ++i) {
    const BrelTriColData* c = m_contacts.GetData(i);
    // The contact normals point into the surface, so their negated sum is the direction away from
    // it. Each contact also moves the box back by its own depth.
    sum = sum - c->normal;
    WTranslate(c->normal * -c->depth);
  }
  const float l2 = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
  // Opposing normals can cancel out. That still counts as a contact, but there is no direction to
  // bounce in.
  if (!(l2 > 0.0f)) return true;
  Bounce(sum * BrelMath::FastInvSqrt(l2));
  return true;
}

void CItemBox::Bounce(const BrelVec3& n) {
  const float d = m_velocity.x * n.x + m_velocity.y * n.y + m_velocity.z * n.z;
  if (d > 0.0f) return;
  m_velocity = (m_velocity - n * (2.0f * d)) * 0.6f;
  const float s2 = m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y + m_velocity.z * m_velocity.z;
  const float speed = s2 > 0.0f ? s2 * BrelMath::FastInvSqrt(s2) : 0.0f;
  // Falling at 0.05 leaves 0.03, below the limit, so the box comes to rest. The test on n.y allows
  // this only on nearly level ground, never against a wall or a steep slope.
  if (speed < 0.04f && n.y > 0.98f) {
    m_velocity = BrelVec3();
    m_settled = 1;
  }
}

bool CItemBox::TryPickUp(CPlayer& player) {
  if (!Touches(player)) return false;
  if (player.IsItemListFull() || player.GetActorKind() != 1 || (player.ActionMask() & 0x400)) return false;
  player.SendEvent(9, m_itemId);
  // AddItem has the last word: if it refuses, the box stays unfinished and can be tried again.
  if (!player.AddItem(SCarriedItem{m_itemId, 3})) return false;
  Finish(1);
  Tell("picked up by", &player);
  return true;
}

void CItemBox::Tell(const char* what, const CCharacter* who) const {
  // Before the first step (the boxes of the start) nothing is predicted.
  if (m_ctx.world != nullptr && !m_ctx.world->Confirmed() && m_ctx.Frame() != 0) return;
  BREL_Print("item box %d %s%s%s (frame %u)\n", m_itemId, what, who != nullptr ? " " : "",
             who != nullptr ? who->CharacterName().c_str() : "", static_cast<unsigned>(m_ctx.Frame()));
}

void CItemBox::SnapToGround() {
  // The sphere's centre is the node: resting on the ground it stands one
  // radius above it (a centre on the surface would fall through).
  const BrelVec3 p = GetMatrix().GetTranslation();
  float h = 0.0f;
  // The probe spans the fixed heights -10 to 10, whereas the dropper searches ten units above and
  // below itself.
  if (GroundNear(m_ctx, m_contacts, p.x, p.y, p.z, -10.0f, 10.0f, h))
    WTranslate(BrelVec3(0.0f, h + kSphereRadius - p.y, 0.0f));
}

void CItemBox::SaveItem(CStateWriter& out) const { out.U8(m_collide); }

bool CItemBox::RestoreItem(CStateReader& in) {
  m_collide = in.U8();
  return in.Ok();
}

// ---- Banana, gas trap, fake box ----

CBananaObject::CBananaObject(SActorContext& ctx, int32_t lifetime, int32_t itemId)
    : CItemActor(ctx, kItemTypeBanana, kBananaModel, -1, lifetime, true, itemId) {
  SetBoundsOffsets(BrelVec3(-0.1f, 0.0f, -0.1f), BrelVec3(0.1f, 0.2f, 0.1f));
}

void CBananaObject::UpdateItem(float dt) {
  if (m_ctx.Running() && Keep()) {
    UpdateWorldMatrix();
    for (const auto& [id, player] : m_ctx.players) {
      // Players whose mask has bit 0x8 pass over it. The first other player to touch it uses it
      // up, so one banana fells one player.
      if (player == nullptr || !Touches(*player) || (player->ActionMask() & 0x8)) continue;
      Finish(1);
      if (CAction* body = player->Layer(0)) body->ActionQuitNext("FallOver");
      break;
    }
  }
  CountLifetime(dt);
}

CGasTrapObject::CGasTrapObject(SActorContext& ctx, int32_t lifetime, int32_t team, int32_t trapId)
    : CItemActor(ctx, kItemTypeGasTrap, kGasTrapModel, team, lifetime, true, trapId) {}

// Works by distance instead of bounds and is not used up: it acts until its lifetime ends.
void CGasTrapObject::UpdateItem(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    for (const auto& [id, player] : m_ctx.players) {
      if (player == nullptr || FlatDistance(player->Position(), m_position) > 3.0f) continue;
      // A player who already carries a modifier under this id is passed over, so the trap does not
      // stack on itself and the next player in range gets a turn. The break after adding limits it
      // to one player a frame: three entering together are affected over three frames.
      if (player->FuryModifiers().count(m_itemId) != 0) continue;
      // The trap's own team gains 0.1 and the others lose 0.1, for five seconds.
      const float rate = player->Team() == m_team ? 0.1f : -0.1f;
      player->AddFuryModifier(SFuryModifier{m_itemId, rate, 5 * m_ctx.settings.fps});
      break;
    }
  }
  CountLifetime(dt);
}

CItemModelObject::CItemModelObject(SActorContext& ctx, int32_t lifetime, int32_t itemId)
    : CItemActor(ctx, kItemTypeFakeBox, kFakeBoxModel, -1, lifetime, true, itemId) {
  SetBoundsOffsets(BrelVec3(-0.1f, 0.0f, -0.1f), BrelVec3(0.1f, 0.2f, 0.1f));
}

void CItemModelObject::UpdateItem(float dt) {
  if (m_ctx.Running() && Keep()) {
    UpdateWorldMatrix();
    for (const auto& [id, player] : m_ctx.players) {
      if (player == nullptr || !Touches(*player)) continue;
      Finish(1);
      Explode();
      break;
    }
  }
  CountLifetime(dt);
}

// Fells everyone within 3 units of the box over the ground, whatever their team, not only the
// player who touched it.
void CItemModelObject::Explode() {
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || !(FlatDistance(player->Position(), m_position) < 3.0f)) continue;
    if (CAction* body = player->Layer(0))
      if (CAction* next = body->ActionQuitNext("FallOver")) next->SetParameter("jumpheight_down");
  }
}

// ---- Item dropper ----

CTransport::CTransport(SActorContext& ctx, const std::string& position, const std::string& rulePath)
    : CCharacter(ctx, SCharacterSetup{"", "Origin", -1, 3, true, 1}) {
  const BrelVec3 p = BrelStringConverter::ToVec3(position);
  m_at = p;
  m_dropReady = 1;
  m_dropEnabled = 1;
  ReserveSpawnedIds(CItemGroup::kRoom);
  LoadRule(rulePath);
  // This corrects the height in m_at and also shifts the node. The Identity that follows discards
  // the shift, so the node is placed once, at the corrected point.
  SnapToGround();
  Identity();
  WTranslate(m_at);
  UpdateWorldMatrix();
  m_prevPosition = m_position;
  // Starting at the spawn stage gives the first box without waiting for the interval.
  m_next = kStepSpawn;
}

bool CTransport::LoadRule(const std::string& path) {
  BREL_CXmlElemList doc;
  if (path.empty() || !doc.ParseFile(path.c_str())) {
    if (!path.empty()) BREL_Print("item dropper: cannot read %s: %s\n", path.c_str(), doc.GetError().c_str());
    return false;
  }
  BREL_CXmlElem root;
  if (doc.GetElem(0, root)) {
    const int32_t freq = BrelStringConverter::ToInt(root["Freq"]);
    m_interval = m_countdown = freq;
  }
  yb::ForEachXmlChild(doc, "Transport", "ITEM", [&](const BREL_CXmlElem& e) {
    const int32_t id = BrelStringConverter::ToInt(e["ID"]);
    int32_t ratio = BrelStringConverter::ToInt(e["Ratio"]);
    if (ratio <= 0 || (m_ctx.mapInfo != nullptr && m_ctx.mapInfo->IsFiltered(id))) return;
    // A weight is small; a huge one would only exhaust memory.
    if (ratio > 100) ratio = 100;
    // Each id is entered as often as its ratio, so a uniform pick from the list is a weighted one:
    // ratios 3 and 1 give four entries and a chance of three in four for the first id.
    for (int32_t k = 0; k < ratio && m_dropPool.size() < kMaxPool; ++k) m_dropPool.push_back(id);
  });
  return true;
}

void CTransport::Step(CMatchWorld& /*world*/) {
  UpdateDropper(1.0f / static_cast<float>(m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60));
}

void CTransport::UpdateDropper(float dt) {
  if (m_ctx.Running()) {
    // One stage runs per step, so a countdown that ends here spawns its box in the next running
    // step.
    if (m_next == kStepCountDown) CountDown();
    else if (m_next == kStepSpawn) SpawnItemBox();
    UpdateWorldMatrix();
    CActionList::Update(dt);
  }
  StepNode(dt);
}

void CTransport::CountDown() {
  const int32_t old = m_countdown;
  m_countdown = old - 1;
  // The test uses the value before the decrement, so the count passes through 0 and -1 first: a
  // countdown of 2 needs four calls to reach the spawn stage.
  if (old < 0) {
    m_countdown = 0;
    m_next = kStepSpawn;
  }
}

void CTransport::SpawnItemBox() {
  CItemGroup* group = m_ctx.items != nullptr ? m_ctx.items->Group() : nullptr;
  // Leaving here keeps the spawn stage, so the conditions are tested again every running step. It
  // also comes before the draw, so a step without a box takes no number from the match generator.
  if (m_ctx.modeKind == 3 || !m_dropEnabled || !m_dropReady || m_dropPool.empty() || group == nullptr) return;
  const int32_t r = m_ctx.Rand();
  const auto n = static_cast<int32_t>(m_dropPool.size());
  // The remainder of a negative number can be negative; adding n and reducing again brings it into
  // range. For r = -7 and n = 4 it goes from -3 to 1.
  const int32_t id = m_dropPool[static_cast<size_t>(((r % n) + n) % n)];
  auto box = std::make_unique<CItemBox>(m_ctx, -1, id, BrelVec3(), false);
  box->SetOwner(this);
  box->PlaceAt(m_at + BrelVec3(0.0f, CItemBox::kSphereRadius, 0.0f));
  // The plain pointer is taken first because the move into the group empties `box`, which is still
  // needed for its group id.
  CItemBox* raw = box.get();
  group->Attach(std::move(box));
  AddSpawnedId(raw->GroupId());
  raw->Tell("from the item dropper", nullptr);
  // No stage runs in kStepNone, so the dropper stays idle until RemoveFromLists starts the next
  // countdown from the full interval.
  m_next = kStepNone;
}

void CTransport::RemoveFromLists(const CCharacter* actor) {
  m_next = kStepCountDown;
  m_countdown = m_interval;
  CCharacter::RemoveFromLists(actor);
}

void CTransport::SnapToGround() {
  float h = 0.0f;
  if (GroundNear(m_ctx, m_hits, m_at.x, m_at.y, m_at.z, m_at.y - 10.0f, m_at.y + 10.0f, h)) {
    WTranslate(BrelVec3(0.0f, h - m_at.y, 0.0f));
    m_at.y = h;
  }
}

// The list of ids is not part of the state: it comes from the rule file at construction, so the
// restoring dropper must have been built with the same rules to draw the same items.
void CTransport::SaveOwn(CStateWriter& out) const {
  out.U32(kDropperMagic);
  out.I32(m_next);
  actorstate::WriteVec(out, m_at);
  out.I32(m_interval);
  out.I32(m_countdown);
}

bool CTransport::RestoreOwn(CStateReader& in) {
  if (in.U32() != kDropperMagic) return false;
  m_next = in.I32();
  m_at = actorstate::ReadVec(in);
  m_interval = in.I32();
  m_countdown = in.I32();
  return in.Ok();
}

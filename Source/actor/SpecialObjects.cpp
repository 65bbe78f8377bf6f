#include "actor/SpecialObjects.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

namespace {

BrelMat4 TranslationOf(const BrelVec3& p) {
  BrelMat4 m;
  m.SetTranslation(p);
  return m;
}

}  // namespace

bool BounceBallOffBox(SActorContext& ctx, const BrelVec3& centre, float yaw, const BrelVec3& half) {
  auto* ball = dynamic_cast<CBall*>(ctx.ball);
  if (ball == nullptr || ball->Holder() != nullptr) return false;
  const float s = BrelMath::Sin(yaw), c = BrelMath::Cos(yaw);
  const BrelVec3 ax(c, 0.0f, -s), az(s, 0.0f, c);  // the box's own x and z
  const BrelVec3 d = ball->SimPosition() - centre;
  const float local[3] = {d.x * ax.x + d.z * ax.z, d.y, d.x * az.x + d.z * az.z};
  const float h[3] = {half.x, half.y, half.z};
  float q[3];
  for (int i = 0; i < 3; ++i) q[i] = local[i] < -h[i] ? -h[i] : local[i] > h[i] ? h[i] : local[i];
  const float off[3] = {local[0] - q[0], local[1] - q[1], local[2] - q[2]};
  const float d2 = off[0] * off[0] + off[1] * off[1] + off[2] * off[2];
  const float r = ball->Radius();
  if (d2 >= r * r) return false;
  float n[3] = {0.0f, 0.0f, 0.0f};
  float depth = 0.0f;
  if (d2 > 0.0f) {
    const float inv = BrelMath::FastInvSqrt(d2);
    for (int i = 0; i < 3; ++i) n[i] = off[i] * inv;
    depth = r - d2 * inv;
  } else {
    // The centre inside: out through the nearest face.
    int axis = 0;
    float least = h[0] - (local[0] < 0.0f ? -local[0] : local[0]);
    for (int i = 1; i < 3; ++i) {
      const float gap = h[i] - (local[i] < 0.0f ? -local[i] : local[i]);
      if (gap < least) least = gap, axis = i;
    }
    n[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    depth = least + r;
  }
  const BrelVec3 normal = ax * n[0] + BrelVec3(0.0f, n[1], 0.0f) + az * n[2];
  BrelVec3 v = ball->Velocity();
  const float vn = v.x * normal.x + v.y * normal.y + v.z * normal.z;
  if (vn < 0.0f) v = (v - normal * (2.0f * vn)) * 0.6f;
  ball->PlaceAt(ball->SimPosition() + normal * depth);
  ball->SetVelocity(v);
  return true;
}

// ---- Flying word ----

CShoutWord::CShoutWord(SActorContext& ctx, int32_t team)
    : CItemActor(ctx, kItemTypeShoutWord, "ahhh", team, 150, true, 0),
      m_box(BrelPhyGeomCreator::CreateBox(3.0f, 1.0f, 3.0f, 0)) {}

BrelVec3 CShoutWord::BoxCentre() const {
  const int32_t t = m_frameCounter < kFlightFrames ? m_frameCounter : kFlightFrames;
  const float d = static_cast<float>(t) * kSpeed;
  return BrelVec3(m_position.x + BrelMath::Sin(m_yaw) * d, m_position.y, m_position.z + BrelMath::Cos(m_yaw) * d);
}

void CShoutWord::UpdateItem(float dt) {
  if (m_ctx.Running() && Keep()) {
    UpdateWorldMatrix();
    m_box->SetMatrix(TranslationOf(BoxCentre()));
    if (m_frameCounter >= kFlightFrames || HitsOpponent() || HitsMap()) Finish(1);
  }
  CountLifetime(dt);
}

bool CShoutWord::HitsOpponent() {
  const BrelVec3 c = BoxCentre();
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || player->Team() == m_team) continue;
    const BrelVec3 s = player->Position() + BrelVec3(0.0f, 0.5f, 0.0f);
    // Axis-aligned bounds of the word's box and of the player's sphere.
    if (s.x - 0.5f > c.x + 1.5f || s.x + 0.5f < c.x - 1.5f || s.y - 0.5f > c.y + 0.5f || s.y + 0.5f < c.y - 0.5f ||
        s.z - 0.5f > c.z + 1.5f || s.z + 0.5f < c.z - 1.5f)
      continue;
    if (!(player->ActionMask() & 0x4000))
      if (CAction* body = player->Layer(0)) body->ActionQuitNext("FallOver");
    if (m_ctx.debugLog)
      BREL_Print("player shout down. frame:%d, pos:x %f y %f z %f\n", static_cast<int>(m_ctx.Frame()),
                 static_cast<double>(player->Position().x), static_cast<double>(player->Position().y),
                 static_cast<double>(player->Position().z));
    return true;
  }
  return false;
}

bool CShoutWord::HitsMap() {
  BrelPhyMap* map = m_ctx.PhyMap(2);
  if (map == nullptr) return false;
  return map->Collide(*m_box, m_contacts, 8) > 0;
}

// ---- Defence wall ----

CDefenseWall::CDefenseWall(SActorContext& ctx, const CPlayer* owner)
    : CItemActor(ctx, kItemTypeWall, "wall", -1, ctx.settings.fps * 3 * 2, true, 0) {
  SetOwner(owner);
}

void CDefenseWall::PlaceShape() {
  BrelMat4 m = GetMatrix();
  m.SetTranslation(m.GetTranslation() + BrelVec3(0.0f, 1.95f, 0.0f));
  m_box->SetMatrix(m);
}

void CDefenseWall::Setup() {
  m_box = BrelPhyGeomCreator::CreateBox(6.5f, 3.9f, 2.6f, 0);
  PlaceShape();
  ++m_setUp;
}

void CDefenseWall::UpdateItem(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    if (m_setUp) {
      PushPlayers();
      BounceBallOffBox(m_ctx, m_position + BrelVec3(0.0f, 1.95f, 0.0f), m_yaw, BrelVec3(3.25f, 1.95f, 1.3f));
    }
  }
  CountLifetime(dt);
}

void CDefenseWall::PushPlayers() {
  if (!m_box) return;
  const CCharacter* owner = OwnerCharacter();
  BrelPhySphere sphere(0.5f);
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || player == owner) continue;
    sphere.SetMatrix(TranslationOf(player->Position() + BrelVec3(0.0f, 0.5f, 0.0f)));
    m_contacts.Clear();
    const int n = BrelPhyBaseGeom::Collide(sphere, *m_box, m_contacts);
    for (int i = 0; i < n; ++i) {
      const BrelTriColData* c = m_contacts.GetData(i);
      if (c->depth < 0.0f || c->depth > 0.5f) return;
      BrelVec3 d(-c->normal.x, 0.0f, -c->normal.z);
      const float l2 = d.x * d.x + d.z * d.z;
      if (!(l2 > 0.0f)) continue;
      player->MoveBy(d * (BrelMath::FastInvSqrt(l2) * c->depth));
    }
  }
}

void CDefenseWall::SaveItem(CStateWriter& out) const { out.I32(m_setUp); }

bool CDefenseWall::RestoreItem(CStateReader& in) {
  m_setUp = in.I32();
  if (m_setUp && !m_box) {
    m_box = BrelPhyGeomCreator::CreateBox(6.5f, 3.9f, 2.6f, 0);
  }
  if (m_box) PlaceShape();
  return in.Ok();
}

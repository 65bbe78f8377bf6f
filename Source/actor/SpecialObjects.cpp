/*
 * Moves and collides the shout's word and the defence wall, both driven by UpdateItem. While the
 * match runs, the word works out its box from its frame count and finishes at the first opponent,
 * the map or the end of its flight. The wall does nothing to players until Setup has made its box;
 * after that each update places the box again and pushes players out of it. The lifetime of both
 * is counted even while the match is not running.
 */
#include "actor/SpecialObjects.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyBaseGeom.h"
#include "game/MatchPool.h"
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

// ---- Flying word ----

CShoutWord::CShoutWord(SActorContext& ctx, int32_t team)
    : CItemActor(ctx, kItemTypeShoutWord, kShoutWordModel, team, 150, true, 0),
      m_box(MakeMatchShared<BrelPhyBox>(BrelVec3(3.0f, 1.0f, 3.0f))) {}

// m_position stays at the starting point, and the flight is worked out from the frame count. At
// frame 50 the box is 50 * 0.1 = 5 units along the heading; from frame 120 on it stays at 12. Yaw
// 0 flies along +z.
BrelVec3 CShoutWord::BoxCentre() const {
  const int32_t t = m_frameCounter < kFlightFrames ? m_frameCounter : kFlightFrames;
  const float d = static_cast<float>(t) * kSpeed;
  return BrelVec3(m_position.x + BrelMath::Sin(m_yaw) * d, m_position.y, m_position.z + BrelMath::Cos(m_yaw) * d);
}

void CShoutWord::UpdateItem(float dt) {
  if (m_ctx.Running() && Keep()) {
    UpdateWorldMatrix();
    m_box->SetMatrix(TranslationOf(BoxCentre()));
    // The order matters, as HitsOpponent also fells the player: a word at the end of its flight
    // fells nobody, and one that hits a player skips the map test.
    if (m_frameCounter >= kFlightFrames || HitsOpponent() || HitsMap()) Finish(1);
  }
  CountLifetime(dt);
}

bool CShoutWord::HitsOpponent() {
  const BrelVec3 c = BoxCentre();
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || player->Team() == m_team) continue;
    // The sphere has radius 0.5 and its centre half a unit above the player's position. With the 3
    // x 1 x 3 box, the bounds meet when the centres are at most 2.0 apart in x and z and 1.0 in y.
    const BrelVec3 s = player->Position() + BrelVec3(0.0f, 0.5f, 0.0f);
    // Axis-aligned bounds of the word's box and of the player's sphere.
    if (s.x - 0.5f > c.x + 1.5f || s.x + 0.5f < c.x - 1.5f || s.y - 0.5f > c.y + 0.5f || s.y + 0.5f < c.y - 0.5f ||
        s.z - 0.5f > c.z + 1.5f || s.z + 0.5f < c.z - 1.5f)
      continue;
    // A player with this bit set stays on his feet, but the word is still used up on him.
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
    : CItemActor(ctx, kItemTypeWall, kDefenseWallModel, -1, ctx.settings.fps * 3 * 2, true, 0),
      m_shape(ctx, CBallObstacle::kWall) {
  SetOwner(owner);
  m_shape.SetActor(this);
}

void CDefenseWall::PlaceShape() {
  BrelMat4 m = GetMatrix();
  // 1.95 is half the box's height of 3.9, so the box stands on the wall's position instead of
  // being centred on it.
  m.SetTranslation(m.GetTranslation() + BrelVec3(0.0f, 1.95f, 0.0f));
  m_shape.Place(m);
}

void CDefenseWall::MakeShape() {
  m_shape.MakeBox(6.5f, 3.9f, 2.6f);
  PlaceShape();
  // Joined last, once the box has its size and its place.
  m_shape.Join();
}

void CDefenseWall::Setup() {
  MakeShape();
  if (m_ctx.debugLog) {
    const BrelMat4& m = m_shape.Box().GetMatrix();
    BREL_Print("WALL MATRIX:(W,X,Y,Z)\n");
    for (int r = 0; r < 4; ++r)
      BREL_Print("%f,%f,%f,%f\n", static_cast<double>(m.m[r][0]), static_cast<double>(m.m[r][1]),
                 static_cast<double>(m.m[r][2]), static_cast<double>(m.m[r][3]));
  }
  // Tested only for being non-zero; it lets UpdateItem push and tells a restore to make the box
  // again.
  ++m_setUp;
}

void CDefenseWall::UpdateItem(float dt) {
  if (m_ctx.Running()) {
    UpdateWorldMatrix();
    if (m_setUp) {
      PlaceShape();
      PushPlayers();
    }
  }
  CountLifetime(dt);
}

void CDefenseWall::PushPlayers() {
  if (!m_shape.HasBox()) return;
  const CCharacter* owner = OwnerCharacter();
  BrelPhySphere sphere(0.5f);
  for (const auto& [id, player] : m_ctx.players) {
    if (player == nullptr || player == owner) continue;
    sphere.SetMatrix(TranslationOf(player->Position() + BrelVec3(0.0f, 0.5f, 0.0f)));
    m_contacts.Clear();
    const int n = BrelPhyBaseGeom::Collide(sphere, m_shape.Box(), m_contacts);
    for (int i = 0; i < n; ++i) {
      const BrelTriColData* c = m_contacts.GetData(i);
      if (c->depth < 0.0f || c->depth > 0.5f) return;
      // Only the horizontal part of the reversed normal counts, so nobody is lifted or sunk. With
      // normal (0.6, 0.8, 0) and depth 0.2, d is (-0.6, 0, 0) and the player moves by (-0.2, 0,
      // 0), the full depth.
      BrelVec3 d(-c->normal.x, 0.0f, -c->normal.z);
      const float l2 = d.x * d.x + d.z * d.z;
      // A purely vertical normal leaves no direction to push in.
      if (!(l2 > 0.0f)) continue;
      player->MoveBy(d * (BrelMath::FastInvSqrt(l2) * c->depth));
    }
  }
}

void CDefenseWall::SaveItem(CStateWriter& out) const { out.I32(m_setUp); }

bool CDefenseWall::RestoreItem(CStateReader& in) {
  m_setUp = in.I32();
  // MakeShape and not Setup, which would raise m_setUp beyond the restored value. The box itself
  // is not in the bytes.
  if (m_setUp) MakeShape();
  return in.Ok();
}

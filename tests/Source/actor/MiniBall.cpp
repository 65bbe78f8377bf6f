/*
 * Moves a simple ball one frame at a time and tracks who holds it. The holder is kept as an id and
 * looked up in the context's players on each use, so no pointer outlives a player. A touch sets
 * the holder and DetachFrom clears it; a kick then needs SetSuperDrift for the power before
 * KickTowards turns it into velocity. Contacts gathered through AddContactPlayer wait until the
 * next Step, which uses or drops them.
 */
#include "Source/actor/MiniBall.h"

#include <cstdio>

#include "Engine/scene/BrelMath.h"
#include "actor/Player.h"

CMiniBall::CMiniBall(SActorContext& ctx) : m_ctx(ctx) { ResetBall(-1); }

CCharacter* CMiniBall::Holder() const {
  if (m_holderId < 0) return nullptr;
  const auto it = m_ctx.players.find(static_cast<uint32_t>(m_holderId));
  return it != m_ctx.players.end() ? it->second : nullptr;
}

// Squared length times its inverse square root gives the length; the test keeps zero out of
// FastInvSqrt.
float CMiniBall::GetSpeed() const {
  const float d = m_vel.Dot(m_vel);
  return d > 0.0f ? d * BrelMath::FastInvSqrt(d) : 0.0f;
}

void CMiniBall::ResetBall(int32_t holderId) {
  m_pos = BrelVec3(0.0f, kRadius, 0.0f);
  m_vel = BrelVec3();
  // An id that is negative or not among the players leaves the ball free.
  m_holderId = holderId >= 0 && m_ctx.players.count(static_cast<uint32_t>(holderId)) ? holderId : -1;
  m_power = 0.0f;
  m_contactCount = 0;
}

void CMiniBall::OnPlayerTouch(CPlayer& player) {
  // A repeated touch by the holder neither counts again nor restarts the receive action.
  if (m_holderId == player.Id()) return;
  // The old holder must be told before m_holderId changes, since Holder() reads it.
  if (CCharacter* old = Holder()) {
    if (CAction* body = old->GetAction(0)) body->ActionQuitNext("LostBall");
  }
  m_holderId = player.Id();
  m_vel = BrelVec3();
  ++m_touches;
  if (CAction* layer1 = player.GetAction(1))
    if (CAction* receive = layer1->ActionQuitNext("ReceiveBall")) receive->SetParameter("false");
}

void CMiniBall::AddContactPlayer(CCharacter& c) {
  // Contacts beyond kMaxContacts are dropped.
  if (m_contactCount < kMaxContacts) m_contacts[m_contactCount++] = c.Id();
}

void CMiniBall::DetachFrom(CCharacter& holder) {
  if (m_holderId != holder.Id()) return;
  m_holderId = -1;
  m_pos = holder.HoldPoint();
  m_pos.y += kRadius;
}

void CMiniBall::SetSuperDrift(float power, float /*angle*/, int32_t kind, CCharacter* /*kicker*/) {
  m_power = power;
  m_kind = kind;
  m_vel = BrelVec3();
}

void CMiniBall::KickTowards(const BrelVec3& point) {
  const float dx = point.x - m_pos.x, dz = point.z - m_pos.z;
  const float d2 = dx * dx + dz * dz;
  // A target straight above or below the ball gives no direction, so the velocity stays as it was.
  if (d2 <= 0.0f) return;
  const float inv = BrelMath::FastInvSqrt(d2);
  // Power in the kick's units: 20 rolls about 12 units a second.
  const float speed = m_power * 0.01f;
  // Velocity is per frame: power 20 gives 0.2, which at 60 frames a second is 12 units.
  m_vel = BrelVec3(dx * inv * speed, 0.0f, dz * inv * speed);
}

void CMiniBall::Step(CMatchWorld& /*world*/) {
  if (CCharacter* h = Holder()) {
    // Carried: at the holder's hold point (the holder stepped before).
    m_pos = h->HoldPoint();
    m_pos.y += kRadius;
    m_vel = BrelVec3();
    m_contactCount = 0;
    return;
  }
  // Also drops an id whose player is no longer in the context.
  m_holderId = -1;
  // Bounce off the players that reported a contact this frame.
  for (int i = 0; i < m_contactCount; ++i) {
    const auto it = m_ctx.players.find(static_cast<uint32_t>(m_contacts[i]));
    if (it == m_ctx.players.end()) continue;
    const BrelVec3& c = it->second->Position();
    float dx = m_pos.x - c.x, dz = m_pos.z - c.z;
    const float d2 = dx * dx + dz * dz;
    // With the ball exactly on the player's centre there is no direction to normalise, so +z is
    // picked.
    if (d2 <= 0.0f) {
      dx = 0.0f;
      dz = 1.0f;
    } else {
      const float inv = BrelMath::FastInvSqrt(d2);
      dx *= inv;
      dz *= inv;
    }
    const float along = m_vel.x * dx + m_vel.z * dz;
    // Only a ball moving towards the player is reflected: velocity x -0.2 against normal (1, 0)
    // gives along -0.2 and turns into +0.2.
    if (along < 0.0f) {
      m_vel.x -= 2.0f * along * dx;
      m_vel.z -= 2.0f * along * dz;
    }
    m_pos.x = c.x + dx * 0.75f;
    m_pos.z = c.z + dz * 0.75f;
  }
  m_contactCount = 0;
  m_pos += m_vel;
  m_vel *= kFriction;
  if (m_pos.x > kHalfWidth || m_pos.x < -kHalfWidth) {
    m_pos.x = m_pos.x > 0.0f ? kHalfWidth : -kHalfWidth;
    m_vel.x = -m_vel.x;
  }
  if (m_pos.z > kHalfLength || m_pos.z < -kHalfLength) {
    m_pos.z = m_pos.z > 0.0f ? kHalfLength : -kHalfLength;
    m_vel.z = -m_vel.z;
  }
  m_pos.y = kRadius;
}

void CMiniBall::SaveState(CStateWriter& out) const {
  out.F32(m_pos.x);
  out.F32(m_pos.y);
  out.F32(m_pos.z);
  out.F32(m_vel.x);
  out.F32(m_vel.y);
  out.F32(m_vel.z);
  out.I32(m_holderId);
  out.F32(m_power);
  out.I32(m_kind);
  out.I32(m_touches);
  out.I32(m_contactCount);
  // Only the filled contacts are written, so the snapshot's length varies with the count.
  for (int i = 0; i < m_contactCount; ++i) out.I32(m_contacts[i]);
}

bool CMiniBall::RestoreState(CStateReader& in) {
  m_pos.x = in.F32();
  m_pos.y = in.F32();
  m_pos.z = in.F32();
  m_vel.x = in.F32();
  m_vel.y = in.F32();
  m_vel.z = in.F32();
  m_holderId = in.I32();
  m_power = in.F32();
  m_kind = in.I32();
  m_touches = in.I32();
  m_contactCount = in.I32();
  // The count is checked before it bounds the writes into m_contacts; on false the fields above
  // are already overwritten.
  if (m_contactCount < 0 || m_contactCount > kMaxContacts) return false;
  for (int i = 0; i < m_contactCount; ++i) m_contacts[i] = in.I32();
  return in.Ok();
}

void CMiniBall::Describe(std::string& out) const {
  char line[160];
  std::snprintf(line, sizeof line, "ball pos %.6f %.6f %.6f vel %.6f %.6f %.6f holder %d touches %d\n",
                static_cast<double>(m_pos.x), static_cast<double>(m_pos.y), static_cast<double>(m_pos.z),
                static_cast<double>(m_vel.x), static_cast<double>(m_vel.y), static_cast<double>(m_vel.z), m_holderId,
                m_touches);
  out += line;
}

// The field player's body against the map: two horizontal rings (0.5 and
// 1.5 above the feet) push it out of walls, a vertical probe keeps it on the
// ground, and the ball's path is tested against a cylinder around it.
#include <cmath>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyGeomCreator.h"
#include "actor/Player.h"

namespace {
constexpr int32_t kGroundLayer = 1;
constexpr int32_t kWallLayer = 2;
constexpr int kMaxContacts = 8;
// Longer than any walk or push of one step (a neighbour parts two bodies
// by 0.4 at most).
constexpr float kLongestStep = 1.0f;
}  // namespace

bool CPlayer::StepBodyPhysics(bool enabled) {
  if (!enabled) return false;
  UpdateCollisionShapes();
  const bool hit = CollideWithMap();
  ApplyContacts();
  // A wall is a surface without thickness, and its pushes only part a ring
  // from it on the side of the ring's centre. A body carried across one in a
  // step (pushed by a neighbour after its own wall test, where its centre
  // went over the plane) would be pushed on outward, out of the pitch where
  // no ground holds the ball it carries. That step is taken back, by the
  // same test on every client. A longer one is a placement (a kick-off
  // puts the players on their spots), never taken back.
  int32_t mask = kWallLayer;
  if (m_ctx.modeKind == 3 && m_ctx.mission != nullptr) mask |= m_ctx.mission->PlayerCollisionFlags();
  if (BrelPhyMap* map = m_ctx.PhyMap(mask)) {
    const BrelVec3 now = GetMatrix().GetTranslation();
    const BrelVec3 back(m_prevPosition.x - now.x, 0.0f, m_prevPosition.z - now.z);
    const float step2 = back.x * back.x + back.z * back.z;
    if (step2 > 0.0f && step2 < kLongestStep * kLongestStep) {
      const BrelPhySegment step(BrelVec3(m_prevPosition.x, now.y + 0.5f, m_prevPosition.z),
                                BrelVec3(now.x, now.y + 0.5f, now.z));
      if (map->Collide(step, m_hits, 1) > 0) {
        MoveBy(back);
        m_bodyPos += back;
        m_position += back;
      }
    }
  }
  SnapToGround();
  return hit;
}

void CPlayer::UpdateCollisionShapes() {
  ApplyVelocity();
  if (m_lowerRing) m_lowerRing->SetMatrix(m_lowerMatrix);
  if (m_upperRing) m_upperRing->SetMatrix(m_upperMatrix);
  if (m_probe) {
    auto* seg = static_cast<BrelPhySegment*>(m_probe.get());
    seg->SetMatrix(BrelMat4());
    seg->Set(BrelVec3(m_bodyPos.x, m_bodyPos.y + 0.5f, m_bodyPos.z), BrelVec3(m_bodyPos.x, -10.0f, m_bodyPos.z));
  }
}

void CPlayer::ApplyVelocity() {
  if (m_probe) MoveBy(m_velocity);
  // The node's world matrix is its local one: characters hang at the top.
  m_lowerMatrix = GetMatrix();
  m_bodyPos = m_lowerMatrix.GetTranslation();
  m_upperMatrix = m_lowerMatrix;
  m_lowerMatrix.m[3][1] += 0.5f;
  m_upperMatrix.m[3][1] += 1.5f;
}

bool CPlayer::CollideWithMap() {
  int32_t mask = kWallLayer;
  if (m_ctx.modeKind == 3 && m_ctx.mission != nullptr) mask |= m_ctx.mission->PlayerCollisionFlags();
  BrelPhyMap* map = m_ctx.PhyMap(mask);
  if (map == nullptr || !m_lowerRing) return false;
  BrelTriColResBuf& lower = m_hits;
  BrelTriColResBuf& upper = m_hitsUpper;
  int nLower = 0, nUpper = 0;
  const int mode = m_ctx.collisionMode;
  if (mode == 0 || mode == 2) nLower = map->Collide(*m_lowerRing, lower, kMaxContacts);
  if (mode == 0 || mode == 1) nUpper = map->Collide(*m_upperRing, upper, kMaxContacts);
  const BrelTriColResBuf* used = &lower;
  int n = nLower;
  if (mode == 1 || (mode == 0 && nUpper > nLower)) {
    used = &upper;
    n = nUpper;
  }
  for (int i = 0; i < n; ++i) {
    const BrelTriColData* d = used->GetData(i);
    SContact c;
    c.point = d->point;
    BrelVec3 dir(-d->normal.x, 0.0f, -d->normal.z);
    const float l2 = dir.Dot(dir);
    if (l2 <= 0.0f) continue;
    c.direction = dir * BrelMath::FastInvSqrt(l2);
    c.depth = d->depth;
    AddContact(c);
  }
  return n > 0;
}

void CPlayer::AddContact(const SContact& c) {
  const BrelVec3 motion = m_position - m_prevPosition;
  // A push along the motion would pull the player into a wall it leaves.
  if (motion.Dot(c.direction) > 0.0f) return;
  for (SContact& q : m_contacts) {
    if (c.direction.Dot(q.direction) >= 1.0f) {
      if (c.depth > q.depth) q = c;
      return;
    }
  }
  m_contacts.push_back(c);
}

void CPlayer::ApplyContacts() {
  BrelVec3 sum;
  for (const SContact& c : m_contacts) sum += c.direction * c.depth;
  if (!m_contacts.empty()) {
    MoveBy(sum);
    m_bodyPos += sum;
    m_position += sum;
    m_prevPosition += sum;
  }
  m_contacts.clear();
}

void CPlayer::SnapToGround() {
  BrelPhyMap* map = m_ctx.PhyMap(kGroundLayer);
  if (map == nullptr) return;
  ++m_groundCounter;
  if (m_groundCounter <= 2) return;
  const BrelVec3 pos = GetMatrix().GetTranslation();
  BrelPhySegment probe(BrelVec3(pos.x, 10.0f, pos.z), BrelVec3(pos.x, -10.0f, pos.z));
  const int n = map->Collide(probe, m_hits, kMaxContacts);
  int best = -1;
  float bestDiff = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float h = m_hits.GetData(i)->point.y;
    if (h >= 10.0f) continue;
    const float diff = std::abs(h - pos.y);
    if (best < 0 || diff < bestDiff) {
      best = i;
      bestDiff = diff;
    }
  }
  if (best < 0) return;
  const BrelTriColData* hit = m_hits.GetData(best);
  if (m_groundMaterial != hit->material) m_groundMaterial.assign(hit->material);
  const float dy = hit->point.y - pos.y;
  if (dy != 0.0f) MoveBy(BrelVec3(0.0f, dy, 0.0f));
}

bool CPlayer::FollowGround() {
  BrelPhyMap* map = m_ctx.PhyMap(kGroundLayer);
  if (map == nullptr || !m_probe) return false;
  ++m_groundCounter;
  if (m_groundCounter < 3) return false;
  m_groundCounter = 0;
  const int n = map->Collide(*m_probe, m_hits, kMaxContacts);
  const BrelVec3 pos = GetMatrix().GetTranslation();
  float best = 100.0f;
  int bestIndex = -1;
  for (int i = 0; i < n; ++i) {
    const float d = (pos.y + 1.0f) - m_hits.GetData(i)->point.y;
    if (d > 0.0f && d < best) {
      best = d;
      bestIndex = i;
    }
  }
  if (bestIndex >= 0 && best > 0.0f && best < 2.0f) {
    const BrelTriColData* hit = m_hits.GetData(bestIndex);
    m_groundMaterial.assign(hit->material);
    m_velocity = BrelVec3();
    MoveBy(BrelVec3(0.0f, hit->point.y - pos.y, 0.0f));
    return true;
  }
  if (bestIndex >= 0 && best <= 99.0f) {
    m_velocity += m_acceleration;
    BREL_Print("DOWN!\n");
  }
  return false;
}

bool CPlayer::SetCollisionRadius(float radius) {
  if (!m_lowerRing) return false;
  m_radius = radius;
  // Both rings take the new radius in place (no new shapes mid-match).
  for (BrelPhyBaseGeom* ring : {m_lowerRing.get(), m_upperRing.get()})
    if (ring != nullptr && ring->GetType() == BrelPhyBaseGeom::Type::HorizRound)
      static_cast<BrelPhyHorizRound*>(ring)->SetRadius(radius);
  return true;
}

bool CPlayer::IntersectSegment(const BrelVec3& from, const BrelVec3& to, float& t) const {
  const float bottom = m_position.y, top = m_position.y + 1.2f;
  BrelVec3 p0 = from, p1 = to;
  // Clip to the body's slab.
  const auto clip = [](BrelVec3& a, const BrelVec3& b, float h) {
    const float f = (h - a.y) / (b.y - a.y);
    a = a + (b - a) * f;
  };
  if ((p0.y < bottom && p1.y >= bottom) || (p0.y > top && p1.y <= top)) clip(p0, p1, p0.y < bottom ? bottom : top);
  if ((p1.y < bottom && p0.y >= bottom) || (p1.y > top && p0.y <= top)) clip(p1, p0, p1.y < bottom ? bottom : top);
  const BrelVec3 d = p1 - p0;
  const float r = m_radius + 0.2f;
  const float a = d.x * d.x + d.z * d.z;
  if (a == 0.0f) return false;
  const float ox = p0.x - m_position.x, oz = p0.z - m_position.z;
  const float b = 2.0f * (d.x * ox + d.z * oz);
  const float k = ox * ox + oz * oz - r * r;
  const float disc = b * b - 4.0f * a * k;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  float s1 = (-b - root) / (2.0f * a), s2 = (-b + root) / (2.0f * a);
  if (s1 < 0.0f) s1 = 0.0f;
  if (s1 >= 1.0f) s1 = 2.0f;
  if (s2 < 0.0f) s2 = 0.0f;
  if (s2 >= 1.0f) s2 = 2.0f;
  t = s1 < s2 ? s1 : s2;
  const float h = from.y + (to.y - from.y) * t;
  return h >= bottom && h <= top && t <= 1.0f;
}

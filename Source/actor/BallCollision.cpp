// The free ball against the world (once per substep) and the change of
// possession when a player reaches it.
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelPhyBaseGeom.h"
#include "game/MatchPool.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"
#include "actor/BallNpcs.h"

// Runs once per substep, after the centre has already advanced by the velocity. The order matters:
// the map pass shortens the path, the actor pass tests only what is left of it, and
// ResolveContacts turns all the gathered contacts into one push and one bounce.
void CBall::CheckCollisions(int32_t mask) {
  UpdateCollisionGeom();
  BrelVec3 from = m_sim - m_velocity;
  BrelVec3 to = m_sim;
  const bool hitMap = MapPass(from, to, mask);
  if (hitMap && m_world.y >= 0.3f && m_ctx.debugLog)
    BREL_Print("++++++++++++++++Ball Col Pos @:[%f, %f, %f]+++++++++++++++\n", static_cast<double>(m_sim.x),
               static_cast<double>(m_sim.y), static_cast<double>(m_sim.z));
  const bool hitActors = ActorPass(from, to);
  bool hitOverlap = false;
  // The sphere overlap is only asked when neither path test hit. A path hit already pushes the
  // ball out by a full radius, so an overlap contact on top would push it further.
  if (!hitMap && !hitActors) hitOverlap = OverlapPass(mask);
  // A steered pass stops steering at its first contact once it has risen.
  if ((hitMap || hitActors || hitOverlap) && m_receiverLow == 0) m_steerMode = 0;
  ResolveContacts();
}

// Tests the centre's path as a segment, so a fast ball cannot skip a thin surface between two
// positions. On a hit, the node, the centre and `to` all move to the nearest hit point, so nothing
// behind that surface is tested afterwards. Without a map it returns false and leaves the full
// path for the actors.
bool CBall::MapPass(BrelVec3& from, BrelVec3& to, int32_t mask) {
  from = m_sim - m_velocity;
  to = m_sim;
  BrelPhyMap* map = m_ctx.PhyMap(mask);
  if (map == nullptr) return false;
  m_segment.Set(from, to);
  const int n = map->Collide(m_segment, m_segResults);
  int best = -1;
  float bestDist = 0.0f;
  for (int i = 0; i < n; ++i) {
    const BrelVec3 d = m_segResults.GetData(i)->point - from;
    const float dist = BrelMath::Sqrt(d.Dot(d));
    // The query's results are not taken to be sorted, so the nearest one is searched for. The
    // strict comparison keeps the first of two equal distances.
    if (best < 0 || dist < bestDist) {
      best = i;
      bestDist = dist;
    }
  }
  if (best < 0) return false;
  const BrelTriColData& hit = *m_segResults.GetData(best);
  SContact c;
  c.point = hit.point;
  c.normal = -hit.normal;
  c.surface = hit.material.c_str();
  // The centre now lies on the surface itself, so a whole radius is needed to bring it out. With a
  // floor at y = 0, normal (0, 1, 0) and radius 0.2, ResolveContacts lifts the centre to y = 0.2.
  c.depth = m_radius;
  PlaceNode(hit.point);
  m_sim = hit.point;
  to = hit.point;
  AddContact(c);
  return true;
}

// Tests the listed candidates first, then the standing walls and ice blocks. Each hit pulls `to`
// back to its entry point, so the order of the candidates matters: later ones see only the
// shortened path.
bool CBall::ActorPass(const BrelVec3& from, BrelVec3& to) {
  bool any = false;
  for (const auto& [kind, id] : m_candidates) {
    float t = 2.0f;
    bool hit = false;
    const CCharacter* a = nullptr;
    if (kind == 1) {
      // The receiver of a pass is no obstacle to it; the ball is not bounced off the player it is
      // meant for.
      if (id == m_receiverId) continue;
      const CPlayer* p = PlayerById(id);
      if (p != nullptr) hit = p->IntersectSegment(from, to, t);
      a = p;
    } else if (kind == 3 && m_ctx.world != nullptr) {
      const auto* k = dynamic_cast<const CGoalKeeper*>(m_ctx.world->FindActor(EMatchActorKind::GoalKeeper, id));
      if (k != nullptr) hit = k->IntersectBallPath(from, to, t);
      a = k;
    } else if (kind == 5 || kind == 6) {
      a = m_npcs != nullptr ? m_npcs->NpcOnBallPath(id, from, to, t) : nullptr;
      hit = a != nullptr;
    } else if (kind == 1001) {
      // A wall names itself by its group id.
      for (CBallObstacle* w : m_walls) {
        if (w->Actor() == nullptr || w->Actor()->GroupId() != id) continue;
        if (w->TestSegment(from, to)) {
          AddObstacleContact(*w, to, false);
          any = true;
        }
        // Only the first wall with this group id is tested, whether or not the path meets it.
        break;
      }
      continue;
    } else {
      if (m_ctx.debugLog) BREL_Print("No Type!\n");
      continue;
    }
    if (!hit || a == nullptr) continue;
    // `t` is the fraction of the path covered at entry: from x = 0 to x = 0.4 with t = 0.25, the
    // contact is at x = 0.1 and the next candidate is tested only that far.
    const BrelVec3 p = from + (to - from) * t;
    SContact c;
    c.point = p;
    c.normal = p - a->Position();
    c.depth = m_radius;
    PlaceNode(p);
    to = p;
    AddContact(c);
    any = true;
  }
  // A candidate counts for one pass only; a character still near the ball has to name itself again
  // before the next one.
  m_candidates.clear();
  // A wall already hit as a candidate is tested again here. AddContact folds its equal normal into
  // the first contact, and NoteTouch does not report a second start in the same frame.
  for (std::vector<CBallObstacle*>* list : {&m_walls, &m_ice}) {
    for (CBallObstacle* o : *list) {
      if (!o->TestSegment(from, to)) continue;
      AddObstacleContact(*o, to, true);
      any = true;
    }
  }
  return any;
}

void CBall::AddObstacleContact(CBallObstacle& o, BrelVec3& to, bool moveCentre) {
  // Told from confirmed steps only: a predicted step may be undone.
  if ((m_ctx.world == nullptr || m_ctx.world->Confirmed()) && o.NoteTouch(m_ctx.Frame())) {
    // An obstacle is listed once however many contacts it starts, and those beyond kToldHits go
    // untold. This affects the console line only, not the bounce.
    bool listed = false;
    for (int i = 0; i < m_toldCount; ++i) listed = listed || m_toldHits[i] == &o;
    if (!listed && m_toldCount < kToldHits) m_toldHits[m_toldCount++] = &o;
  }
  SContact c;
  c.point = o.ResultPoint();
  c.normal = o.ResultNormal();
  c.depth = m_radius;
  PlaceNode(c.point);
  if (moveCentre) m_sim = c.point;
  to = c.point;
  AddContact(c);
}

// Joining twice is harmless, and the join order is kept because ActorPass shortens the path in
// list order.
void CBall::AddObstacle(CBallObstacle& o) {
  std::vector<CBallObstacle*>& list = o.Kind() == CBallObstacle::kWall ? m_walls : m_ice;
  for (const CBallObstacle* q : list)
    if (q == &o) return;
  list.push_back(&o);
}

void CBall::RemoveObstacle(const CBallObstacle& o) {
  for (std::vector<CBallObstacle*>* list : {&m_walls, &m_ice})
    std::erase(*list, &o);
}

// ---- Obstacles ----

void CBallObstacle::MakeBox(float x, float y, float z) {
  // A second call keeps the first box, whatever sizes it passes.
  if (!m_box) m_box = MakeMatchShared<BrelPhyBox>(BrelVec3(x, y, z));
}

void CBallObstacle::Place(const BrelMat4& m) {
  if (m_box) m_box->SetMatrix(m);
}

// An explicit owner wins; otherwise the actor is asked, if it is an item actor. With no actor at
// all the cast yields null, and so does the result.
const CCharacter* CBallObstacle::Owner() const {
  if (m_owner != nullptr) return m_owner;
  const auto* item = dynamic_cast<const CItemActor*>(m_actor);
  return item != nullptr ? item->OwnerCharacter() : nullptr;
}

bool CBallObstacle::NoteTouch(uint32_t frame) {
  // Repeated substeps of one frame and touches in the following frame continue the same contact.
  // Touches in frames 10, 11 and 13 return true, false and true.
  const bool starts = !m_touched || (frame != m_touchFrame && frame != m_touchFrame + 1);
  m_touched = true;
  m_touchFrame = frame;
  return starts;
}

// Does nothing until the box exists and the context holds a CBall. It may be called repeatedly,
// since AddObstacle ignores an obstacle it already lists.
void CBallObstacle::Join() {
  auto* ball = dynamic_cast<CBall*>(m_ctx.ball);
  if (ball == nullptr || !m_box) return;
  // The context already names the new ball here, so Leave only forgets the old pointer and does
  // not follow it.
  if (m_joined != nullptr && m_joined != ball) Leave();
  ball->AddObstacle(*this);
  m_joined = ball;
}

void CBallObstacle::Leave() {
  // A ball that went first took itself out of the context.
  if (m_joined != nullptr && m_ctx.ball == m_joined) m_joined->RemoveObstacle(*this);
  m_joined = nullptr;
}

// Without a result the stored point and normal keep their earlier values, so they may be read only
// after a true return.
bool CBallObstacle::TestSegment(const BrelVec3& from, const BrelVec3& to) {
  if (!m_box) return false;
  m_results.Clear();
  const BrelPhySegment path(from, to);
  const int n = BrelPhyBaseGeom::Collide(path, *m_box, m_results);
  for (int i = 0; i < n; ++i) {
    const BrelTriColData& r = *m_results.GetData(i);
    if (m_ctx.debugLog) {
      BREL_Print("test data frame:%d\nsegment:(%3.1f,%3.1f,%3.1f)->(%3.1f,%3.1f,%3.1f)\n", static_cast<int>(m_ctx.Frame()),
                 static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(from.z),
                 static_cast<double>(to.x), static_cast<double>(to.y), static_cast<double>(to.z));
      BREL_Print("collide normal:(%3.1f,%3.1f,%3.1f)\n", static_cast<double>(r.normal.x),
                 static_cast<double>(r.normal.y), static_cast<double>(r.normal.z));
      BREL_Print("collide position:(%3.1f,%3.1f,%3.1f)\n", static_cast<double>(r.point.x),
                 static_cast<double>(r.point.y), static_cast<double>(r.point.z));
    }
    m_normal = -r.normal;
    m_point = r.point;
  }
  return n > 0;
}

// Catches a ball that touches the map although its centre's path crossed nothing, such as one
// rolling along a floor. The push is the measured penetration depth here, not the whole radius,
// and at most 8 results are taken.
bool CBall::OverlapPass(int32_t mask) {
  BrelPhyMap* map = m_ctx.PhyMap(mask);
  if (map == nullptr) return false;
  m_sphere.SetPosition(m_node);
  const int n = map->Collide(m_sphere, m_results, 8);
  for (int i = 0; i < n; ++i) {
    const BrelTriColData& r = *m_results.GetData(i);
    SContact c;
    c.point = r.point;
    c.normal = -r.normal;
    c.depth = r.depth;
    c.surface = r.material.c_str();
    AddContact(c);
  }
  return n > 0;
}

void CBall::AddContact(const SContact& c) {
  // A surface the ball is already leaving is dropped, or it would be pushed and bounced a second
  // time. A product of exactly zero stays, so a ball sliding along a floor still gets its
  // friction.
  if (c.normal.Dot(m_velocity) > 0.0f) return;
  // One surface gives one contact: two triangles that meet the sphere on
  // their shared edge agree on the normal but for the last bits of their
  // closest points (the ball would be pushed out twice). A flat floor's
  // edge contacts beside its face contact never get here (the map query
  // leaves them out).
  static constexpr float kSameNormal = 0.999999f;
  for (SContact& q : m_contacts) {
    if (q.normal.Dot(c.normal) >= kSameNormal) {
      // Of two contacts with the same normal the deeper one stays, which is enough to clear both.
      // For unit normals the threshold allows about 0.08 degrees between them.
      if (q.depth < c.depth) q = c;
      return;
    }
  }
  m_contacts.push_back(c);
}

// Merges the pass's contacts into one push and one bounce. The impact's approach speed and node
// position are taken before anything moves, while its centre and normal are filled in after the
// push.
void CBall::ResolveContacts() {
  if (m_contacts.empty()) return;
  const BrelVec3 before = m_velocity;
  // The impact's sound and effects are the presentation's: noted here,
  // played by it (the first contact's surface sounds, the material shows).
  SMatchEvent impact;
  impact.kind = EMatchEvent::kBallImpact;
  const float approach = m_contacts.front().normal.Dot(m_velocity);
  // Velocities are per 1/60 s step, so with a unit normal 0.02 corresponds to 1.2 units per
  // second.
  impact.loud = (approach < 0.0f ? -approach : approach) > 0.02f;
  impact.at = m_node;
  impact.SetName(m_contacts.front().surface.c_str());
  // The first known surface gives the material.
  const SBallMaterial* material = &m_default;
  for (const SContact& c : m_contacts) {
    bool known = false;
    const SBallMaterial& m = MaterialOf(c.surface, &known);
    if (known) {
      material = &m;
      break;
    }
  }
  if (m_npcs != nullptr) m_npcs->SetSurfaceName(material->name);
  BrelVec3 sum;
  // Contacts weigh in by depth. A floor and a wall of depth 0.2 each give a push of (0.2, 0.2, 0),
  // and the bounce then uses the diagonal between them as its normal.
  for (const SContact& c : m_contacts) sum += c.normal * c.depth;
  m_contacts.clear();
  m_node += sum;
  m_sim += sum;
  if (m_ctx.world != nullptr) {
    impact.SetMaterial(material->name.c_str());
    impact.other = m_sim;
    impact.normal = sum;
    m_ctx.world->Events().Add(impact);
  }
  const float len2 = sum.Dot(sum);
  // Contacts that cancel out, such as two equal and opposite ones, leave no direction to bounce
  // in; the velocity then stays as it was.
  if (len2 != 0.0f) Bounce(sum * BrelMath::FastInvSqrt(len2), material->spring, material->friction);
  if (m_toldCount > 0) TellObstacleHits(before, material->name.c_str());
}

// Called after the bounce, so GetSpeed gives the new speed while `before` holds the old one. The
// factor 60 turns steps into seconds.
void CBall::TellObstacleHits(const BrelVec3& before, const char* material) {
  for (int i = 0; i < m_toldCount; ++i) {
    const CBallObstacle& o = *m_toldHits[i];
    const CCharacter* owner = o.Owner();
    const BrelVec3 p = o.ResultPoint();
    BREL_Print("ball hit %s of %s at (%.2f, %.2f, %.2f): speed %.3f -> %.3f, material %s (frame %u)\n",
               o.Kind() == CBallObstacle::kWall ? "wall" : "ice block",
               owner != nullptr ? owner->CharacterName().c_str() : "nobody", static_cast<double>(p.x),
               static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(BallLength(before) * 60.0f),
               static_cast<double>(GetSpeed() * 60.0f), material[0] != '\0' ? material : "Default",
               static_cast<unsigned>(m_ctx.Frame()));
  }
  m_toldCount = 0;
}

// Works in units per second and converts back at the end; `n` must have unit length. The normal
// part of the velocity is reflected by restitution, and friction acts on the slip at the contact
// point, changing both velocity and spin.
void CBall::Bounce(const BrelVec3& n, float e, float mu) {
  const float g = m_acceleration.y;
  const float m = m_mass;
  const float r = m_radius;
  const float inertia = m_inertia;
  const BrelVec3 v = m_velocity * 60.0f;
  const float omega = m_spin.angle * 60.0f;
  const BrelVec3 q = n.Cross(m_spin.axis);
  const float qLen = BallLength(q);
  // The speed of the ball's surface at the contact due to spin. The angle is in degrees per step,
  // hence the conversion, and a spin axis parallel to the normal contributes nothing.
  const BrelVec3 w = BallUnit(q) * (omega * BrelMath::M_DEG2RAD * r * qLen);
  const float vn = n.Dot(v);
  const BrelVec3 vnVec = n * vn;
  float j;
  BrelVec3 dv;
  if (vn < 0.0f) {
    j = ((n.y * g) * -3600.0f - ((1.0f + e) * 5.0f) * vn) * m;
    // Adding (1 + e) times the approach speed stops the ball and sends it back: with e = 0.5 and
    // vn = -4, dv is 6 along the normal and the ball leaves at 2.
    dv = n * -((1.0f + e) * vn);
  } else {
    // Without an approach only the weight presses on the surface. An acceleration of -0.0027222 on
    // a flat floor gives about 9.8 per unit of mass, and a vertical wall gives no friction at all.
    j = ((g * m) * n.y) * -3600.0f;
  }
  const float f = mu * j;
  const BrelVec3 t = (v + w) - vnVec;
  const float tLen = BallLength(t);
  const BrelVec3 tHat = BallUnit(t);
  const float fs = ((tLen / 3.5f) * m) * 60.0f;
  // Friction is capped at mu * j. Below the cap the slip sets it: a slip of 0.7 with mass 5 gives
  // fs = 60, which `k` turns into a speed change of 0.2 against the slip.
  const float ff = fs > f ? f : fs;
  const BrelVec3 tau = BallUnit(tHat.Cross(n));
  m_spin = m_spin * BrelRotation(tau, -((ff / inertia) * r) * 0.000277777785f * BrelMath::M_RAD2DEG);
  const float k = (-1.0f / m) * ff * 0.0166666675f;
  const BrelVec3 v2 = dv + (v + tHat * k);
  m_velocity = v2 * 0.0166666675f;
  // Small remainders of spin and speed are cut to zero so that the ball comes to rest.
  if (m_spin.angle < 0.3f) m_spin.angle = 0.0f;
  if (GetSpeed() < 9.99999975e-06f) m_velocity = BrelVec3();
}

void CBall::MoveKeeperShares(const CPlayer* out, const CPlayer* in) {
  if ((m_ctx.modeKind != 1 && m_ctx.modeKind != 4) || m_ctx.world == nullptr) return;
  for (size_t i = 0; i < m_ctx.world->ActorCount(); ++i) {
    IMatchActor& a = m_ctx.world->Actor(i);
    if (a.Kind() != EMatchActorKind::GoalKeeper) continue;
    auto* k = dynamic_cast<CGoalKeeper*>(&a);
    if (k == nullptr) continue;
    if (out != nullptr) k->ApplyToucherShare(*out, -1.0f);
    if (in != nullptr) k->ApplyToucherShare(*in, 1.0f);
  }
}

// Refusals come first and change nothing; then a steal from an opposing holder is decided by
// chance, and only after that does possession change.
void CBall::OnPlayerTouch(CPlayer& p) {
  CCharacter* holder = Holder();
  if (holder != nullptr) {
    // Only a field player can be robbed; a ball carried by a goalkeeper or NPC stays where it is.
    if (holder->GetActorKind() != 1) return;
    if (holder->Team() == p.Team()) return;
    if (static_cast<CPlayer*>(holder)->IsActionAllowed(0x1)) return;
  }
  if (Disabled()) return;
  if (BrelPhyMap* map = m_ctx.PhyMap(kBallMask)) {
    // Anything of the map between the player and the ball's position at frame start blocks the
    // touch, so the ball cannot be taken through a wall.
    const BrelVec3 eye(p.Position().x, p.Position().y + 0.1f, p.Position().z);
    const BrelPhySegment sight(eye, m_world);
    if (map->Collide(sight, m_results, 1) > 0) return;
  }
  if (holder != nullptr) {
    auto* h = static_cast<CPlayer*>(holder);
    const float r = m_ctx.RandFloat();
    // The holder keeps the ball when the attribute reaches the draw: 0.3 holds against any draw up
    // to 0.3. The draw happens only on a steal attempt that passed the earlier checks, so moving
    // it would change the random sequence.
    if (h->GetAttribute(5) >= r) {
      if (CAction* body = p.GetAction(0)) body->ActionQuitNext("Missed");
      if (m_ctx.world != nullptr) {
        SMatchEvent e;
        e.kind = EMatchEvent::kStealMissed;
        e.actorId = h->Id();
        e.at = m_world;
        e.other = h->Position();
        m_ctx.world->Events().Add(e);
      }
      return;
    }
    if (CAction* body = h->GetAction(0))
      if (CAction* next = body->ActionQuitNext("LostBall")) next->SetParameter("1");
    if (CAction* power = h->GetAction(2)) power->Wait(0.0f);
  }
  // Read before m_lastToucherId is overwritten below; the assist, the events and the keepers'
  // shares all need the previous toucher.
  CPlayer* g = PlayerById(m_lastToucherId);
  if (CAction* control = p.GetAction(1)) {
    if (CAction* next = control->ActionQuitNext("ReceiveBall"))
      next->SetParameter(g != nullptr && g->Team() == p.Team() && g != &p ? "1" : "0");
  }
  // A teammate's ball records the assist and an opponent's clears it. A player touching his own
  // ball again leaves it unchanged.
  if (g != nullptr && g != &p) {
    if (g->Team() == p.Team()) {
      m_assistId = g->Id();
      g->SendEvent(2, 0);
    } else {
      m_assistId = -1;
      m_assistCounter = 0;
      // Sent only when the ball was taken from a holder, not when a loose ball was picked up.
      if (holder != nullptr) p.SendEvent(3, 0);
    }
  }
  m_holderKind = 1;
  m_holderId = p.Id();
  MoveKeeperShares(g, &p);
  m_lastToucherId = p.Id();
  StopBall();
  m_orientation = BrelRotation(BrelVec3(1.0f, 0.0f, 0.0f), 0.0f);
}

// Takes the last toucher's share back from the keepers and then forgets him. The next touch
// therefore finds no previous toucher and adds only the new share, instead of subtracting the old
// one twice.
void CBall::PrepareKeeperChances() {
  if (const CPlayer* g = PlayerById(m_lastToucherId)) MoveKeeperShares(g, nullptr);
  m_lastToucherId = -1;
}


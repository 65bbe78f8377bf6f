#include "standin/StandInActors.h"

#include <cmath>
#include <cstdio>

#include "game/MatchWorld.h"

using namespace standin;

namespace {

// Distance on the ground: x and z count, and the height in element 1 is ignored.
float Dist2D(const float a[3], const float b[3]) {
  const float dx = b[0] - a[0];
  const float dz = b[2] - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

// Null when the world has no ball or its ball is of another class, so callers check before use.
CStandInBall* BallOf(CMatchWorld& world) { return dynamic_cast<CStandInBall*>(world.Ball()); }

// Appends to what is already in the string and adds no line end. Text beyond 255 characters is cut
// off.
void Line(std::string& out, const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  out += buf;
}

}  // namespace

// ---- Player ----

CStandInPlayer::CStandInPlayer(int32_t id, int32_t team, int32_t order) : m_id(id), m_team(team), m_order(order) {
  StartPosition(m_pos);
}

// Spreads a team over its own half: team 0 at negative x, team 1 at positive x. Order 0 of team 0
// stands at (-4, -4) and order 4 at (-16, 0), since 4 % 3 - 1 is 0.
void CStandInPlayer::StartPosition(float out[3]) const {
  const float side = m_team == 0 ? -1.0f : 1.0f;
  out[0] = side * (4.0f + 3.0f * static_cast<float>(m_order));
  out[1] = 0.0f;
  out[2] = static_cast<float>(m_order % 3 - 1) * 4.0f;
}

void CStandInPlayer::Step(CMatchWorld& world) {
  if (m_moving) {
    const float d = Dist2D(m_pos, m_target);
    // The last stretch snaps onto the target, which prevents overshooting back and forth. It also
    // catches a distance of zero before the divisions below.
    if (d <= kRunSpeed) {
      m_pos[0] = m_target[0];
      m_pos[2] = m_target[2];
      m_moving = 0;
    } else {
      const float ux = (m_target[0] - m_pos[0]) / d;
      const float uz = (m_target[2] - m_pos[2]) / d;
      m_pos[0] += ux * kRunSpeed;
      m_pos[2] += uz * kRunSpeed;
      m_yaw = ux;
    }
  }
  CStandInBall* ball = BallOf(world);
  if (ball == nullptr) return;
  // Ownership is taken before the kick is looked at, so a player who reaches a free ball can kick
  // it in the same step. A kick ordered without the ball is not kept for later steps.
  if (ball->Free() && Dist2D(m_pos, ball->Position()) < kReach) ball->SetHolder(m_id);
  if (ball->Holder() == m_id && m_pendingKick) {
    const float speed = m_pendingKick == kCmdShoot || m_pendingKick == kCmdKick ? 0.6f : 0.35f;
    ball->Kick(m_id, m_pos, m_kickPoint, speed);
    if (m_pendingKick == kCmdShoot) ++m_goals;  // shots taken
  }
  if (ball->Holder() != m_id) m_pendingKick = 0;
  if (ball->Holder() == m_id) m_pendingKick = 0;
}

// Later records overwrite earlier ones of the same group, so the last target and the last kick
// before a Step are the ones that count. Kinds not listed, such as kCmdHoldBall, have no effect.
void CStandInPlayer::AddControl(const SMatchCommand& r) {
  switch (r.kind) {
    case kCmdRunTo:
    case kCmdMoveTo:
      m_target[0] = r.point[0];
      m_target[1] = 0.0f;
      m_target[2] = r.point[2];
      m_moving = 1;
      break;
    case kCmdStop:
      m_moving = 0;
      break;
    case kCmdShoot:
    case kCmdKick:
    case kCmdPassDirection:
    case kCmdPassToPlayer:
      m_pendingKick = r.kind;
      m_kickPoint[0] = r.point[0];
      m_kickPoint[1] = 0.0f;
      m_kickPoint[2] = r.point[2];
      break;
    case kCmdUltimate:
      m_fury = 0.0f;
      break;
    default:
      break;
  }
}

// Adds up ids rather than counting uses: ids 1000 and 2001 leave 3001. A lost, repeated or altered
// record therefore shows in the state.
void CStandInPlayer::AddSAControl(const SActionRecord& r) { m_saUsed += r.id; }
void CStandInPlayer::AddItemControl(const SActionRecord& r) { m_items -= r.id; }

// Positions and pending orders start afresh, while fury and the running totals carry on. The
// player who gets the ball stands half a unit from the centre, on the team's own side.
void CStandInPlayer::ResetForKickOff(CMatchWorld& /*world*/, bool withBall) {
  StartPosition(m_pos);
  if (withBall) {
    m_pos[0] = m_team == 0 ? -0.5f : 0.5f;
    m_pos[2] = 0.0f;
  }
  m_moving = 0;
  m_pendingKick = 0;
}

// Only the first letter is read, and it has to be a capital S for the second half. The text must
// not be null.
void CStandInPlayer::PlaceForHalf(const char* half) {
  m_secondHalf = half[0] == 'S' ? 1 : 0;
  StartPosition(m_pos);
  m_moving = 0;
}

// The side that conceded is rewarded: six goals against bring 1080 fury, until an ultimate sets it
// back to zero.
void CStandInPlayer::OnGoal(int32_t scoringTeam) {
  if (m_team != scoringTeam) m_fury += 180.0f;
}

// The order and width of the fields must match RestoreState exactly, because the stream carries no
// names. A new field that affects Step belongs in both. The id is not written; it comes from the
// constructor.
void CStandInPlayer::SaveState(CStateWriter& out) const {
  out.I32(m_team);
  out.I32(m_order);
  out.Vec3(m_pos);
  out.Vec3(m_target);
  out.F32(m_yaw);
  out.F32(m_fury);
  out.U8(m_moving);
  out.U8(m_pendingKick);
  out.Vec3(m_kickPoint);
  out.I32(m_saUsed);
  out.I32(m_items);
  out.I32(m_goals);
  out.U8(m_secondHalf);
}

bool CStandInPlayer::RestoreState(CStateReader& in) {
  m_team = in.I32();
  m_order = in.I32();
  in.Vec3(m_pos);
  in.Vec3(m_target);
  m_yaw = in.F32();
  m_fury = in.F32();
  m_moving = in.U8();
  m_pendingKick = in.U8();
  in.Vec3(m_kickPoint);
  m_saUsed = in.I32();
  m_items = in.I32();
  m_goals = in.I32();
  m_secondHalf = in.U8();
  // Success is known only after all fields have been assigned, so a failed restore leaves the
  // player partly overwritten.
  return in.Ok();
}

void CStandInPlayer::Describe(std::string& out) const {
  // Nine significant digits tell any two different floats apart, so two descriptions reveal even a
  // last-bit difference in a position.
  Line(out, "team %d pos (%.9g, %.9g) target (%.9g, %.9g) moving %d kick %d fury %.9g sa %d items %d shots %d",
       m_team, m_pos[0], m_pos[2], m_target[0], m_target[2], m_moving, m_pendingKick, m_fury, m_saUsed, m_items,
       m_goals);
}

// ---- Ball ----

void CStandInBall::Kick(int32_t kicker, const float from[3], const float to[3], float speed) {
  const float d = Dist2D(from, to);
  // Freed first, so Step moves the ball by its velocity instead of tying it to the kicker.
  m_holder = -1;
  m_lastShooter = kicker;
  m_pos[0] = from[0];
  m_pos[2] = from[2];
  m_cooldown = 20;
  // A target equal to the start has no direction; skipping it avoids a division by zero and leaves
  // the velocity as it was.
  if (d > 0.0f) {
    m_vel[0] = (to[0] - from[0]) / d * speed;
    m_vel[2] = (to[2] - from[2]) / d * speed;
  }
}

// An ended ball stays frozen and a held one copies its holder's position. Only a loose ball counts
// down its cooldown, rolls and is tested against the lines.
void CStandInBall::Step(CMatchWorld& world) {
  if (m_ended) return;
  if (m_holder >= 0) {
    if (const auto* p = dynamic_cast<const CStandInPlayer*>(world.FindPlayer(m_holder))) {
      m_pos[0] = p->Position()[0];
      m_pos[2] = p->Position()[2];
    } else {
      // The holder is no longer in the world, so the ball is let go and rolls from the next step
      // on.
      m_holder = -1;
    }
    return;
  }
  if (m_cooldown > 0) --m_cooldown;
  m_pos[0] += m_vel[0];
  m_pos[2] += m_vel[2];
  // Two percent of the speed is lost per step: a shot at 0.6 rolls at 0.588 in the following one.
  m_vel[0] *= 0.98f;
  m_vel[2] *= 0.98f;
  if (std::fabs(m_pos[2]) > kHalfWidth) {
    // Put back on the line before the bounce; left outside, it could be turned round again in the
    // next step and stick there.
    m_pos[2] = m_pos[2] > 0.0f ? kHalfWidth : -kHalfWidth;
    m_vel[2] = -m_vel[2];
  }
  if (std::fabs(m_pos[0]) > kHalfLength) {
    const int32_t gate = m_pos[0] > 0.0f ? 1 : 0;
    m_pos[0] = m_pos[0] > 0.0f ? kHalfLength : -kHalfLength;
    // Without a flow handler, or while play input is off, a ball in the goal mouth bounces back
    // like one beside it, so no goal is counted twice during a stoppage.
    if (std::fabs(m_pos[2]) < kGoalHalfWidth && world.FlowHandler() && world.Flow().playInput) {
      // Stopped before the handler is called, so whatever the handler sets up is not undone here
      // afterwards.
      m_vel[0] = m_vel[2] = 0.0f;
      world.FlowHandler()->OnGoal(gate);
    } else {
      m_vel[0] = -m_vel[0];
    }
  }
}

// The last shooter is left alone, so it can still be read after the restart.
void CStandInBall::ResetBall(int32_t holderId) {
  m_pos[0] = m_pos[1] = m_pos[2] = 0.0f;
  m_vel[0] = m_vel[1] = m_vel[2] = 0.0f;
  m_holder = holderId;
  m_cooldown = 0;
  m_ended = 0;
}

void CStandInBall::SaveState(CStateWriter& out) const {
  out.Vec3(m_pos);
  out.Vec3(m_vel);
  out.I32(m_holder);
  out.I32(m_lastShooter);
  out.I32(m_cooldown);
  out.U8(m_ended);
}

bool CStandInBall::RestoreState(CStateReader& in) {
  in.Vec3(m_pos);
  in.Vec3(m_vel);
  m_holder = in.I32();
  m_lastShooter = in.I32();
  m_cooldown = in.I32();
  m_ended = in.U8();
  return in.Ok();
}

void CStandInBall::Describe(std::string& out) const {
  Line(out, "pos (%.9g, %.9g) vel (%.9g, %.9g) holder %d shooter %d cooldown %d ended %d", m_pos[0], m_pos[2],
       m_vel[0], m_vel[2], m_holder, m_lastShooter, m_cooldown, m_ended);
}

// ---- Keeper ----

void CStandInKeeper::Step(CMatchWorld& world) {
  CStandInBall* ball = BallOf(world);
  if (ball == nullptr) return;
  // The keeper stands half a unit in front of its goal line and moves only sideways.
  const float x = m_team == 0 ? -kHalfLength + 0.5f : kHalfLength - 0.5f;
  const float want = ball->Position()[2];
  const float limit = kGoalHalfWidth;
  float dz = want - m_z;
  // Sideways speed is capped at 0.08 per step: with the ball 1.0 away, the keeper needs 13 steps
  // to draw level.
  if (dz > 0.08f) dz = 0.08f;
  if (dz < -0.08f) dz = -0.08f;
  m_z += dz;
  if (m_z > limit) m_z = limit;
  if (m_z < -limit) m_z = -limit;
  if (ball->Free() && std::fabs(ball->Position()[0] - x) < 0.6f && std::fabs(ball->Position()[2] - m_z) < 1.0f) {
    // A save or not: one draw per contact frame on every client.
    const int32_t r = world.Random().Rand() % 100;
    // 40 remainders out of 100 make a save. On the others the ball rolls on, and if it is still
    // within reach in the next step there is a new draw.
    if (r < 40) {
      const float from[3] = {x, 0.0f, m_z};
      const float to[3] = {0.0f, 0.0f, m_z * 0.5f};
      // Kicker -1 stands for no player, so a clearance is not credited to anyone as the last
      // shooter.
      ball->Kick(-1, from, to, 0.3f);
      ++m_saves;
    }
  }
}

void CStandInKeeper::ResetForKickOff(CMatchWorld& /*world*/, bool /*withBall*/) { m_z = 0.0f; }
void CStandInKeeper::PlaceForHalf(const char* half) { m_swapped = half[0] == 'S' ? 1 : 0; }
void CStandInKeeper::OnGoal(int32_t scoringTeam) {
  if (scoringTeam != m_team) ++m_conceded;
}

void CStandInKeeper::SaveState(CStateWriter& out) const {
  out.I32(m_team);
  out.F32(m_z);
  out.I32(m_saves);
  out.I32(m_conceded);
  out.U8(m_swapped);
}

bool CStandInKeeper::RestoreState(CStateReader& in) {
  m_team = in.I32();
  m_z = in.F32();
  m_saves = in.I32();
  m_conceded = in.I32();
  m_swapped = in.U8();
  return in.Ok();
}

void CStandInKeeper::Describe(std::string& out) const {
  Line(out, "team %d z %.9g saves %d conceded %d second-half %d", m_team, m_z, m_saves, m_conceded, m_swapped);
}

// ---- Spectators ----

void CStandInSpectators::Step(CMatchWorld& world) {
  if (m_cheer > 0) --m_cheer;
  // The mood changes after 15 * fps steps, 300 of them at 20 fps. The timer is part of the saved
  // state because a shift in it would move this draw from the shared generator and alter every
  // later one.
  if (++m_timer >= 15 * world.Plan().fps) {
    m_timer = 0;
    m_mood = world.Random().Rand() % 5;
  }
}

void CStandInSpectators::SaveState(CStateWriter& out) const {
  out.I32(m_mood);
  out.I32(m_cheer);
  out.I32(m_timer);
}

bool CStandInSpectators::RestoreState(CStateReader& in) {
  m_mood = in.I32();
  m_cheer = in.I32();
  m_timer = in.I32();
  return in.Ok();
}

void CStandInSpectators::Describe(std::string& out) const {
  Line(out, "mood %d cheer %d timer %d", m_mood, m_cheer, m_timer);
}

// ---- Items ----

void CStandInItemDropper::Step(CMatchWorld& world) {
  // The timer stands still while play input is off, so stoppages do not bring items closer.
  if (!world.Flow().playInput) return;
  if (++m_timer < 200) return;
  m_timer = 0;
  // The counter is saved along with the timer, so a restored dropper continues the numbering
  // instead of giving out ids again.
  auto item = std::make_unique<CStandInItem>(m_nextId++);
  // Separate statements fix the order of the draws, x before z; as arguments of one call their
  // order would be unspecified. A remainder of 299 puts x at 14.9.
  const float x = static_cast<float>(world.Random().Rand() % 300 - 150) * 0.1f;
  const float z = static_cast<float>(world.Random().Rand() % 200 - 100) * 0.1f;
  item->Place(x, z, 300);
  world.AddActor(std::move(item));
}

void CStandInItemDropper::SaveState(CStateWriter& out) const {
  out.I32(m_timer);
  out.I32(m_nextId);
}

bool CStandInItemDropper::RestoreState(CStateReader& in) {
  m_timer = in.I32();
  m_nextId = in.I32();
  return in.Ok();
}

void CStandInItemDropper::Describe(std::string& out) const { Line(out, "timer %d next %d", m_timer, m_nextId); }

void CStandInItem::Step(CMatchWorld& world) {
  // Counted down before the test, so an item with life 1 goes in this step and can no longer be
  // picked up.
  if (--m_life <= 0) {
    world.RemoveActor(this);
    return;
  }
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    auto* p = dynamic_cast<CStandInPlayer*>(&world.Actor(i));
    // The first player in actor order who is within reach gets the item, even if another one
    // stands closer.
    if (p && Dist2D(p->Position(), m_pos) < kReach) {
      p->AddItem(m_id);
      // Returns at once, so neither the loop nor the item's own members are used after the
      // removal.
      world.RemoveActor(this);
      return;
    }
  }
}

void CStandInItem::SaveState(CStateWriter& out) const {
  out.Vec3(m_pos);
  out.I32(m_life);
}

bool CStandInItem::RestoreState(CStateReader& in) {
  in.Vec3(m_pos);
  m_life = in.I32();
  return in.Ok();
}

void CStandInItem::Describe(std::string& out) const {
  Line(out, "pos (%.9g, %.9g) life %d", m_pos[0], m_pos[2], m_life);
}

// ---- Factory and builder ----

std::unique_ptr<IMatchActor> CStandInFactory::CreateActor(EMatchActorKind kind, int32_t id) {
  // Players get team 0 and order 0 as placeholders, which RestoreState replaces with the saved
  // values. An unknown kind gives null, which the caller has to expect.
  switch (kind) {
    case EMatchActorKind::Player: return std::make_unique<CStandInPlayer>(id, 0, 0);
    case EMatchActorKind::Ball: return std::make_unique<CStandInBall>();
    case EMatchActorKind::GoalKeeper: return std::make_unique<CStandInKeeper>(id);
    case EMatchActorKind::Spectators: return std::make_unique<CStandInSpectators>();
    case EMatchActorKind::ItemDropper: return std::make_unique<CStandInItemDropper>();
    case EMatchActorKind::ItemActor: return std::make_unique<CStandInItem>(id);
    default: return nullptr;
  }
}

void CStandInBuilder::Build(CMatchWorld& world, const SMatchSetup& setup) {
  // The world is handed the address of a member of this builder, so the builder must outlive any
  // use of the factory.
  world.SetActorFactory(&m_factory);
  int32_t order[2] = {0, 0};
  for (const SMatchSlot& s : setup.slots) {
    if (s.playerId < 0) continue;  // an empty place
    // Any team value other than 1 counts as team 0, which keeps the index into order within its
    // two elements.
    const int32_t team = s.team == 1 ? 1 : 0;
    // Orders count up separately for each team: slots of teams 0, 1, 0 get orders 0, 0, 1, so team
    // mates do not share a starting place.
    world.AddActor(std::make_unique<CStandInPlayer>(s.playerId, team, order[team]++));
  }
  world.AddActor(std::make_unique<CStandInBall>());
  world.AddActor(std::make_unique<CStandInKeeper>(0));
  world.AddActor(std::make_unique<CStandInKeeper>(1));
  world.AddActor(std::make_unique<CStandInSpectators>());
  world.AddActor(std::make_unique<CStandInItemDropper>());
}

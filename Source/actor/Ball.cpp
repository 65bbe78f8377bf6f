/*
 * Simulates the match ball: free flight, pass steering, rolling at a player's feet and being
 * carried. Step calls Update, which picks one of these by the holder's kind and id. Kicks store
 * power, angle and type first, and StartFlight then turns them into velocity and spin that
 * IntegrateFlight advances step by step. m_sim is the position being simulated, m_node the last
 * one placed, and m_world and m_prevWorld those of the last two updates. Holder and receiver are
 * kept as ids and looked up on use, which lets SaveState and RestoreState write them as plain
 * numbers.
 */
#include "actor/Ball.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Player.h"
#include "data/GameSetting.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"
#include "game/MaterialTable.h"
#include "actor/ActorGroup.h"
#include "actor/BallNpcs.h"
#include "data/SettingTable.h"
#include "data/DataTextOps.h"

// Gets the length without a square root, as d times 1/sqrt(d): for (3, 4, 0) that is 25 * 0.2 = 5,
// as exact as FastInvSqrt is.
float BallLength(const BrelVec3& v) {
  const float d = v.Dot(v);
  return d * BrelMath::FastInvSqrt(d);
}

BrelVec3 BallUnit(const BrelVec3& v) { return v * BrelMath::FastInvSqrt(v.Dot(v)); }

// Starts from the struct's built-in values and replaces those for which a setting is present, so
// it also works before the game settings exist. An fps of 0 becomes 60.
SBallTuning SBallTuning::FromSettings() {
  SBallTuning t;
  if (g_pGameSetting != nullptr) {
    const CGameSetting& g = *g_pGameSetting;
    t.gravity = g.gravity;
    t.ballWeight = g.ballWeight;
    t.airFriction = g.airFriction;
    t.speedCamera = g.BallSpeedCamera;
    t.speedLimit = g.BallSpeedLimit;
    t.assistSeconds = g.AssistAvailibleSec;
    t.fps = g.fps > 0 ? static_cast<int32_t>(g.fps) : 60;
  }
  // Only cached tuning values: an id the table lacks keeps the built-in
  // value instead of raising the missing-value warning in the simulation.
  const std::map<int, float>& cache = SettingCache();
  // Each id starts a pair, the slope at the id and the base angle at id + 1, and the place in this
  // list is the row StartFlight picks. Row 3, for kick type 7, comes from 521 and 522. The order
  // must match the switch there.
  const int ids[5] = {121, 221, 321, 521, 621};
  for (int i = 0; i < 5; ++i) {
    const auto a = cache.find(ids[i]);
    const auto b = cache.find(ids[i] + 1);
    if (a != cache.end()) t.elevation[i][0] = a->second;
    if (b != cache.end()) t.elevation[i][1] = b->second;
  }
  if (const auto s = cache.find(701); s != cache.end()) t.passSteerGain = s->second;
  return t;
}

// A pitch along x with gates at -20 and 20, both facing the middle. The two team numbers are the
// sides in the first half and from the second half on. The posts are listed in mirrored order, so
// they run the same way round as seen from each gate's front.
SBallSetup SBallSetup::DefaultMap() {
  SBallSetup s;
  s.start = BrelVec3(0.0f, 0.2f, 0.0f);
  s.gates.push_back({BrelVec3(-20.0f, 0.0f, 0.0f), BrelVec3(1.0f, 0.0f, 0.0f), 0, 1,
                     BrelVec3(-20.0f, 0.0f, 2.0f), BrelVec3(-20.0f, 0.0f, -2.0f)});
  s.gates.push_back({BrelVec3(20.0f, 0.0f, 0.0f), BrelVec3(-1.0f, 0.0f, 0.0f), 1, 0,
                     BrelVec3(20.0f, 0.0f, -2.0f), BrelVec3(20.0f, 0.0f, 2.0f)});
  s.materials = {{"Default", 0.5f, 0.5f}, {"grass", 0.55f, 0.6f}, {"wall", 0.7f, 0.3f}, {"goalnet", 0.1f, 0.9f}};
  s.tuning = SBallTuning::FromSettings();
  return s;
}

// Begins with the default map and replaces whole groups: a map without gates keeps both default
// gates, and a material table that is empty or unreadable keeps the default materials.
SBallSetup SBallSetup::FromMap(const CMapInfo& map) {
  SBallSetup s = DefaultMap();
  s.start = map.m_ballStartPosition;
  if (!map.m_goalGates.empty()) {
    s.gates.clear();
    const auto side = [](const GoalGateRecord& g, const char* half, int32_t fallback) {
      const auto it = g.sideTeamByHalf.find(BrelString(half));
      return it != g.sideTeamByHalf.end() ? it->second : fallback;
    };
    // Taken by copy because PlaceGatePosts fills in the posts on the record, while the map is
    // const.
    for (GoalGateRecord g : map.m_goalGates) {
      map.PlaceGatePosts(g);
      s.gates.push_back({g.position, g.direction, side(g, HalfName::First, 0), side(g, HalfName::Second, 1), g.postA, g.postB});
    }
  }
  // Only the springs and frictions count here: no sounds are registered.
  CMaterialTable table(nullptr);
  if (!map.m_materialFile.empty() && table.LoadMaterials(map.m_materialFile.c_str()) && table.GetCount() > 0) {
    s.materials.clear();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
      const MaterialRecord& m = table.GetAt(i);
      s.materials.push_back({std::string(m.name), m.springCoeff, m.frictionCoeff});
    }
  } else if (!map.m_materialFile.empty()) {
    BREL_Print("ball: material file %s not read; the default materials stand\n", map.m_materialFile.c_str());
  }
  return s;
}

CBall::~CBall() {
  // Walls and blocks that outlive the ball find it gone.
  if (m_ctx.ball == this) m_ctx.ball = nullptr;
}

// Reset comes last because it reads the radius, the start position and the gravity that are set
// above it.
CBall::CBall(SActorContext& ctx, const SBallSetup& setup)
    : m_ctx(ctx), m_tuning(setup.tuning), m_gates(setup.gates), m_materials(setup.materials) {
  m_default.name = "Default";
  // Contacts collect while a player holds the ball (only a free ball's
  // steps use them up): a couple of hundred at most in a long match.
  m_candidates.reserve(256);
  // A step's contacts: the collision queries return at most 8 each, and
  // every actor the ball passes through adds one (a crowd of item actors
  // in one step passed 32).
  m_contacts.reserve(128);
  // Walls and ice blocks standing at once: every player's at most.
  m_walls.reserve(kMaxStandingObstacles);
  m_ice.reserve(kMaxStandingObstacles);
  for (const SBallMaterial& m : m_materials)
    if (m.name == "Default") m_default = m;
  m_radius = setup.radius;
  m_mass = m_tuning.ballWeight;
  // The inertia of a solid sphere, 2/5 * m * r * r. RestoreState has to work it out again because
  // mass and radius are in the snapshot and this is not.
  m_inertia = 0.4f * m_mass * m_radius * m_radius;
  m_sphere.SetRadius(m_radius);
  m_start = setup.start;
  Reset(nullptr);
}

// ---- Lookups ----

CPlayer* CBall::PlayerById(int32_t id) const {
  // Negative ids mean nobody. The test must come before the cast, which would turn -1 into a large
  // valid-looking key.
  if (id < 0) return nullptr;
  const auto it = m_ctx.players.find(static_cast<uint32_t>(id));
  return it != m_ctx.players.end() ? it->second : nullptr;
}

// Kind 0 is a free ball and kind 1 a player; other kinds are looked up in the world. The answer
// can be null while the ids are still set, when the holder has gone, and Update then frees the
// ball.
CCharacter* CBall::Holder() const {
  if (m_holderId < 0 || m_holderKind == 0) return nullptr;
  if (m_holderKind == 1) return PlayerById(m_holderId);
  if (m_ctx.world == nullptr) return nullptr;
  // Keepers stand in the world; NPC and spectator holders in their groups.
  return FindWorldCharacter(*m_ctx.world, m_holderKind, m_holderId);
}

float CBall::GetSpeed() const { return BallLength(m_velocity); }

// The teams change ends: from the second half on, the gate counts for its secondTeam.
int32_t CBall::GateTeam(size_t i) const {
  const SBallGate& g = m_gates[i];
  return m_ctx.Phase() >= kPhaseSecondHalf ? g.secondTeam : g.firstTeam;
}

// Compares the part of the surface name after the last slash, so "field/grass" finds "grass". The
// known flag tells a real "Default" entry apart from the fallback.
const SBallMaterial& CBall::MaterialOf(const std::string& surface, bool* known) const {
  const BrelString name = GetStringAfterLast(surface, '/');
  for (const SBallMaterial& m : m_materials) {
    if (m.name == name) {
      if (known) *known = true;
      return m;
    }
  }
  if (known) *known = false;
  return m_default;
}

// ---- Frame ----

void CBall::Step(CMatchWorld& /*world*/) {
  const int32_t fps = m_tuning.fps > 0 ? m_tuning.fps : 60;
  Update(1.0f / static_cast<float>(fps));
}

void CBall::Update(float dt) {
  if (!m_ctx.Running()) return;
  // The map's NPCs hear from the ball every update (the group of this
  // world, looked up once a step).
  m_npcs = m_ctx.world != nullptr
               ? dynamic_cast<IBallNpcs*>(m_ctx.world->FindActor(EMatchActorKind::MapNpcs, 0))
               : nullptr;
  if (m_npcs != nullptr) m_npcs->NotifyNpcs(-1);
  // Shifts the history before anything moves, so during this update m_world is where the ball
  // stood at its start.
  m_prevWorld = m_world;
  m_world = m_node;
  // Idle clock: a ball nobody holds for more than 30 s goes back to the
  // start (kept in the mission mode, where a lost ball stays where it is).
  if (m_holderKind != 0) {
    m_idle = 0.0f;
  } else if (m_ctx.Phase() != kPhaseHalfTime) {
    m_idle += dt;
  }
  if (m_idle > 30.0f && m_ctx.modeKind != 3) Reset(nullptr);

  const CCharacter* holder = Holder();
  if (m_holderKind != 0 && holder == nullptr) {
    // The holder left the match: the ball is free where it lies.
    m_holderKind = 0;
    m_holderId = -1;
  }
  if (holder == nullptr) {
    // Velocity and acceleration are amounts per 1/60 s and are added without dt, so the time is
    // cut into such steps. At 30 fps, 60/30 + 0.5 = 2.5 gives two steps.
    const int n = static_cast<int>(dt * 60.0f + 0.5f);
    const int32_t mask = m_ctx.modeKind == 3 && m_ctx.mission != nullptr ? m_ctx.mission->BallCollisionMask() : kBallMask;
    for (int i = 0; i < n; ++i) {
      // The contacts are cleared after the check that uses them and before the ball moves on, so a
      // contact counts for one step.
      CheckCollisions(mask);
      m_candidates.clear();
      IntegrateFlight();
      CheckGoal();
    }
  } else if (m_holderKind == 1) {
    // A ball at a player's feet can still cross the line, so the goal check runs here. It does not
    // run for the other carriers.
    FollowHolder();
    CheckGoal();
  } else {
    // Carried: the ball sits in the carrier's hands.
    m_sim = holder->HoldPoint();
    m_sim.y += 1.0f;
    PlaceNode(m_sim);
  }
  if (m_assistId >= 0) {
    // The counter runs in updates, not seconds: 5 s at 60 fps is a limit of 300.
    const uint32_t limit = m_tuning.assistSeconds * static_cast<uint32_t>(m_tuning.fps);
    m_assistCounter = m_assistCounter < limit ? m_assistCounter + 1 : 0;
  }
}

// Stores the kick for a later StartFlight. A player's kick also gets a level velocity at once,
// along the m_kickDir already set: kickPower 10 gives 0.5 per step. Any other kicker, or none,
// stops the ball.
void CBall::SetSuperDrift(float power, float angle, int32_t kind, CCharacter* kicker) {
  m_kickPower = power;
  m_kickAngle = angle;
  m_kickType = kind;
  if (kicker != nullptr && kicker->GetActorKind() == 1) {
    const float q = static_cast<CPlayer*>(kicker)->kickPower;
    const float yaw = BrelMath::Atan2(m_kickDir.x, m_kickDir.z);
    m_velocity = BrelVec3(BrelMath::Sin(yaw), 0.0f, BrelMath::Cos(yaw)) * (0.05f * q);
  } else {
    m_velocity = BrelVec3();
  }
}

// Aims level, from the position at the start of the update. The height of the target plays no
// part, as StartFlight takes the rise from the elevation table.
void CBall::KickTowards(const BrelVec3& target) {
  const BrelVec3 d(target.x - m_world.x, 0.0f, target.z - m_world.z);
  m_kickDir = BallUnit(d);
  StartFlight();
}

// Turns the stored kick into flight. Power and angle are used up, so SetSuperDrift must run before
// each kick. With a holder of kind 3 the kick is dropped and the velocity stays as it was.
void CBall::StartFlight() {
  if (m_holderKind == 3) {
    m_kickPower = 0.0f;
    m_kickAngle = 0.0f;
    return;
  }
  const float yaw = BrelMath::Atan2(m_kickDir.x, m_kickDir.z);
  m_steerMode = 0;
  int pair = 0;
  switch (m_kickType) {
    case 1: pair = 1; break;
    case 6: pair = 2; break;
    case 7: pair = 3; break;
    case 8: pair = 4; break;
    default: pair = 0; break;
  }
  // The rise in degrees grows with power: slope 0.5, base 10 and power 20 give 20 degrees.
  const float e =
      (m_tuning.elevation[pair][0] * m_kickPower + m_tuning.elevation[pair][1]) * BrelMath::M_DEG2RAD;
  const float a = yaw + m_kickAngle;
  const float ce = BrelMath::Cos(e);
  m_kickDir = BallUnit(BrelVec3(ce * BrelMath::Sin(a), BrelMath::Sin(e), ce * BrelMath::Cos(a)));
  // Type 7 is a pass. The chosen receiver becomes the current one and is cleared, so it serves one
  // pass. The player is flagged through passTarget, and an id without a player falls back to -1,
  // which makes SteerPass end the steering.
  if (m_kickType == 7) {
    m_steerMode = 1;
    m_launchHeight = m_sim.y;
    m_receiverId = m_chosenReceiverId;
    m_chosenReceiverId = -1;
    if (CPlayer* r = PlayerById(m_receiverId)) {
      r->passTarget = 1;
      m_receiverLow = 1;
    } else {
      m_receiverId = -1;
    }
  }
  // Power over mass is a speed per second, and 1/60 makes it a distance per step: power 60 and
  // mass 2 give 0.5.
  m_velocity = m_kickDir * (m_kickPower / m_mass * 0.0166666675f);
  // The type reshapes the velocity but not m_kickDir, so the spin below follows the unshaped
  // direction. Type 2 flies higher and shorter, 3 and 9 flatter and faster, and 5 turns the rise
  // into a drop.
  switch (m_kickType) {
    case 2:
      m_velocity.x *= 0.333333343f;
      m_velocity.z *= 0.333333343f;
      m_velocity.y *= 2.0f;
      break;
    case 3:
    case 9:
      m_velocity.y *= 0.75f;
      m_velocity.x *= 3.0f;
      m_velocity.z *= 3.0f;
      break;
    case 4: m_velocity.y *= 0.5f; break;
    case 5:
      m_velocity.y *= -1.0f;
      m_velocity.x *= 1.7f;
      m_velocity.z *= 1.7f;
      break;
    default: break;
  }
  if (GetSpeed() > 100.0f) return;
  const BrelVec3& dir = m_kickDir;
  // Up crossed with the flight direction, a level axis square to the path, so the ball rolls
  // forward. The kick angle then tips it towards the vertical without changing its length: 0 is
  // pure roll, 30 degrees gives half the length upward.
  BrelVec3 w(dir.z - 0.0f * dir.y, 0.0f * dir.x - 0.0f * dir.z, 0.0f * dir.y - dir.x);
  w.y = BrelMath::Sin(m_kickAngle) * BallLength(w);
  const float ca = BrelMath::Cos(m_kickAngle);
  w.x *= ca;
  w.z *= ca;
  w = BallUnit(w);
  m_spinWork = w;
  m_spin.axis = w;
  // Must be read before the power is cleared on the next line.
  m_spin.angle = m_kickPower * 0.06f;
  m_kickPower = 0.0f;
  m_kickAngle = 0.0f;
  // Puts gravity back, since ClearKickState may have set it to zero.
  m_acceleration.y = -m_tuning.gravity;
  m_sim += m_velocity;
}

// The receiver's passTarget mirrors m_receiverId, so the flag has to be taken off while the id is
// still known.
void CBall::DropReceiver() {
  if (CPlayer* r = PlayerById(m_receiverId)) r->passTarget = 0;
  m_receiverId = -1;
  m_steerMode = 0;
  m_receiverLow = 0;
}

// Friction acts before gravity is added, and the position moves by the new velocity. With friction
// 0.01 and gravity 0.005 a resting ball falls at 0.005, then at 0.00995.
void CBall::IntegrateFlight() {
  const float k = 1.0f - m_tuning.airFriction;
  m_velocity *= k;
  m_spin.angle *= k;
  m_velocity += m_acceleration;
  m_sim += m_velocity;
  m_orientation = m_orientation * m_spin;
  PlaceNode(m_sim);
  const float speed = GetSpeed();
  // The pass gives up its receiver once the ball is slow or more than 2.0 above its launch height.
  // This comes before SteerPass, so a dropped receiver no longer bends the path in this step.
  if (speed <= m_tuning.speedCamera && m_receiverId >= 0) DropReceiver();
  const float h = m_sim.y - m_launchHeight;
  if (h > 0.1f) m_receiverLow = 0;
  if (h > 2.0f && m_receiverId >= 0) DropReceiver();
  SteerPass();
}

void CBall::SteerPass() {
  if (m_steerMode == 0) {
    if (CPlayer* r = PlayerById(m_receiverId)) r->passTarget = 0;
    m_receiverId = -1;
    return;
  }
  if (m_steerMode != 1) return;
  const CPlayer* r = PlayerById(m_receiverId);
  if (r == nullptr) {
    m_steerMode = 0;
    return;
  }
  const BrelVec3 u = BallUnit(BrelVec3(r->Position().x - m_world.x, 0.0f, r->Position().z - m_world.z));
  const BrelVec3 flat(m_velocity.x, 0.0f, m_velocity.z);
  const float s = BallLength(flat);
  // A ball going straight up has no heading to turn: it keeps its flight.
  if (!(s > 0.0f)) return;
  const BrelVec3 w = flat / s;
  // The sine of the level angle from heading to receiver, signed by side. It is 0 both straight
  // ahead and straight behind, so a receiver directly behind causes no turn.
  const float t = w.z * u.x - w.x * u.z;
  const float heading = w.ToAngles().yaw * BrelMath::M_DEG2RAD;
  const float a = heading + t * m_tuning.passSteerGain;
  const BrelVec3 turned(BrelMath::Sin(a), 0.0f, BrelMath::Cos(a));
  // Keeps whichever direction turns less, so steering cannot swing past the receiver. With the
  // receiver 30 degrees off, t is 0.5: gain 0.1 turns 0.05 radians, while gain 2 would turn 1
  // radian and the receiver's direction is taken. Level speed and vertical velocity are unchanged.
  const BrelVec3 h = w.Dot(u) < w.Dot(turned) ? turned * s : u * s;
  m_velocity.x = h.x;
  m_velocity.z = h.z;
}

// Moves the ball level to the hold point at once and leaves the height to the ground. Without
// ground, m_fall gathers speed from update to update until SettleOnGround clears it.
void CBall::FollowHolder() {
  const CCharacter* holder = Holder();
  if (holder == nullptr) return;
  const BrelVec3 f = holder->HoldPoint();
  const BrelVec3 d(f.x - m_sim.x, 0.0f, f.z - m_sim.z);
  m_sim.x += d.x;
  m_sim.z += d.z;
  // Rolling without slipping: distance over radius is the turn. Moving 0.1 at radius 0.2 is 0.5
  // radians, about 28.6 degrees.
  const float angle = BallLength(d) / m_radius * BrelMath::M_RAD2DEG;
  m_orientation = m_orientation * BrelRotation(BallUnit(BrelVec3(d.z, 0.0f, -d.x)), angle);
  if (!SettleOnGround()) {
    m_fall += m_acceleration;
    m_sim += m_fall;
  }
  PlaceNode(m_sim);
}

// First tries for contact with the sphere, then looks for ground close above or below. True means
// the ball rests and m_fall is zero. Without a physics map it answers false and the ball falls.
bool CBall::SettleOnGround() {
  UpdateCollisionGeom();
  BrelPhyMap* map = m_ctx.PhyMap(1);
  if (map == nullptr) return false;
  const int n = map->Collide(m_sphere, m_results, 8);
  if (n > 0) {
    int best = -1;
    float depth = 0.0f;
    for (int i = 0; i < n; ++i) {
      const BrelTriColData* r = m_results.GetData(i);
      if (r->depth > depth) {
        depth = r->depth;
        best = i;
      }
    }
    if (best >= 0) {
      // Pushes out along the deepest contact alone; adding up all of them would lift the ball too
      // far where triangles of one floor meet.
      m_sim += -m_results.GetData(best)->normal * depth;
    }
    m_fall = BrelVec3();
    return true;
  }
  const BrelPhySegment probe(BrelVec3(m_sim.x, m_sim.y + 5.0f * m_radius, m_sim.z),
                             BrelVec3(m_sim.x, m_sim.y - 5.0f * m_radius, m_sim.z));
  // Reuses m_results, so the sphere's contacts are gone from here on.
  const int k = map->Collide(probe, m_results, 8);
  const float top = m_sim.y + 0.2f;
  float bestGap = 10.0f;
  float bestHeight = 0.0f;
  bool found = false;
  for (int i = 0; i < k; ++i) {
    const float gap = top - m_results.GetData(i)->point.y;
    // The smallest gap is the highest surface within reach. With radius 0.2 and m_sim.y at 1.0,
    // hits at 0.8 and 0.5 have gaps 0.4 and 0.7; 0.8 wins, and being under the limit of 1.0 it
    // puts the centre back at 1.0.
    if (gap > -5.0f * m_radius && gap < bestGap) {
      bestGap = gap;
      bestHeight = m_results.GetData(i)->point.y;
      found = true;
    }
  }
  if (found && bestGap < 5.0f * m_radius) {
    m_sim.y = bestHeight + m_radius;
    m_fall = BrelVec3();
    return true;
  }
  return false;
}

// Frees the ball and ends the kick, the pass and the assist. The flags on the receiver and the
// last toucher are cleared before their ids are forgotten, otherwise those players would keep
// them. The character argument only sets the place and does not become the holder.
void CBall::Reset(const CCharacter* placeNear) {
  m_idle = 0.0f;
  m_holderKind = 0;
  m_holderId = -1;
  m_velocity = BrelVec3();
  m_fall = BrelVec3();
  m_kickDir = BrelVec3();
  m_spinWork = BrelVec3();
  m_spin = BrelRotation(BrelVec3(1.0f, 0.0f, 0.0f), 0.0f);
  m_orientation = m_spin;
  if (CPlayer* r = PlayerById(m_receiverId)) r->passTarget = 0;
  m_receiverId = -1;
  m_chosenReceiverId = -1;
  m_steerMode = 0;
  m_receiverLow = 0;
  m_kickPower = 0.0f;
  m_kickAngle = 0.0f;
  m_kickType = 0;
  if (CPlayer* t = PlayerById(m_lastToucherId)) t->SetClassByte(0, 0);
  m_lastToucherId = -1;
  m_assistId = -1;
  m_assistCounter = 0;
  m_sim = m_start + BrelVec3(0.0f, m_radius, 0.0f);
  m_acceleration = BrelVec3(0.0f, -m_tuning.gravity, 0.0f);
  m_world = m_prevWorld = m_start;
  m_node = m_start;
  m_disabled = 0;
  m_candidates.clear();
  if (placeNear != nullptr) {
    const float yaw = placeNear->Yaw();
    const BrelVec3& p = placeNear->Position();
    // On the ground in front of the character (its centre one radius up).
    m_sim = BrelVec3(p.x + 0.6f * BrelMath::Sin(yaw), p.y + m_radius, p.z + 0.6f * BrelMath::Cos(yaw));
    m_node = m_sim;
  }
}

// The first reset runs even if the id has no player, which leaves a free ball at the start
// position.
void CBall::ResetBall(int32_t holderId) {
  Reset(nullptr);
  if (CPlayer* p = PlayerById(holderId)) {
    // The kick-off taker starts with the ball at the feet.
    Reset(p);
    m_holderKind = 1;
    m_holderId = holderId;
    m_lastToucherId = holderId;
    // Taking the ball at the feet is this player's touch: its share joins
    // the keepers' save chances as a touch's would (and leaves at the next).
    MoveKeeperShares(nullptr, p);
  }
}

// Moves the whole position history along, so the jump does not look like travel between two
// updates. Velocity and holder are untouched.
void CBall::PlaceAt(const BrelVec3& p) {
  m_sim = p;
  m_node = m_world = m_prevWorld = p;
}

// Null frees the ball and keeps its velocity; a carrier stops it.
void CBall::SetCarrier(const CCharacter* c) {
  if (c == nullptr) {
    m_holderKind = 0;
    m_holderId = -1;
    return;
  }
  m_holderKind = c->GetActorKind();
  m_holderId = c->Id();
  m_velocity = BrelVec3();
}

void CBall::DetachFrom(CCharacter& holder) {
  // Ids are unique within a kind, not across kinds, so both must match. A call from someone who no
  // longer holds the ball does nothing.
  if (m_holderKind == 0 || m_holderId != holder.Id() || m_holderKind != holder.GetActorKind()) return;
  m_holderKind = 0;
  m_holderId = -1;
  const BrelVec3 f = holder.HoldPoint();
  m_sim.x = f.x;
  m_sim.z = f.z;
  PlaceNode(m_sim);
}

void CBall::ResetSuperEffect() {
  m_holderKind = 0;
  m_holderId = -1;
  m_orientation = BrelRotation(BrelVec3(1.0f, 0.0f, 0.0f), 0.0f);
}

// Also switches gravity off, so the ball hangs until StartFlight or Reset sets it again. StopBall
// leaves gravity on.
void CBall::ClearKickState() {
  m_velocity = BrelVec3();
  m_spin.angle = 0.0f;
  m_acceleration.y = 0.0f;
}

void CBall::StopBall() {
  if (m_receiverId >= 0) DropReceiver();
  m_receiverId = -1;
  m_steerMode = 0;
  m_receiverLow = 0;
  m_velocity = BrelVec3();
  m_spin.angle = 0.0f;
}

void CBall::UpdateCollisionGeom() {
  m_sphere.SetPosition(m_node);
  // The segment covers the last step's path, so a fast ball that jumped over a thin surface can
  // still be found to have crossed it.
  m_segment.Set(m_sim - m_velocity, m_sim);
}

void CBall::AddContactPlayer(CCharacter& c) {
  // Item actors' ids are their types: a wall is told apart by its group id.
  const int32_t kind = c.GetActorKind();
  m_candidates.emplace_back(kind, kind == 1001 ? c.GroupId() : c.Id());
}

// ---- Snapshot ----

namespace {

void PutVec(CStateWriter& out, const BrelVec3& v) {
  out.F32(v.x);
  out.F32(v.y);
  out.F32(v.z);
}

// One statement per read keeps the order x, y, z; as arguments of one call the reads could run in
// any order.
BrelVec3 GetVec(CStateReader& in) {
  BrelVec3 v;
  v.x = in.F32();
  v.y = in.F32();
  v.z = in.F32();
  return v;
}

constexpr uint32_t kBallStateTag = 0x4C4C4142u;  // "BALL"

}  // namespace

// Fields have no names in the stream, so RestoreState must read the same types in the same order.
// Tuning, gates, materials and the start position are not written and have to come from the same
// setup.
void CBall::SaveState(CStateWriter& out) const {
  out.U32(kBallStateTag);
  out.U8(m_disabled);
  PutVec(out, m_spinWork);
  PutVec(out, m_kickDir);
  out.F32(m_kickPower);
  out.F32(m_kickAngle);
  out.I32(m_kickType);
  out.I32(m_steerMode);
  out.I32(m_receiverId);
  out.I32(m_chosenReceiverId);
  out.U8(m_receiverLow);
  out.I32(m_holderKind);
  out.I32(m_holderId);
  out.I32(m_lastToucherId);
  out.I32(m_assistId);
  out.U32(m_assistCounter);
  PutVec(out, m_sim);
  PutVec(out, m_orientation.axis);
  out.F32(m_orientation.angle);
  out.F32(m_radius);
  PutVec(out, m_spin.axis);
  out.F32(m_spin.angle);
  out.F32(m_mass);
  // What the character base keeps and what a restore could not undo.
  PutVec(out, m_velocity);
  PutVec(out, m_acceleration);
  PutVec(out, m_fall);
  PutVec(out, m_world);
  PutVec(out, m_prevWorld);
  PutVec(out, m_node);
  out.F32(m_idle);
  out.F32(m_launchHeight);
  out.I32(m_goalOutcome);
  out.I32(m_goalGate);
  out.U32(static_cast<uint32_t>(m_candidates.size()));
  for (const auto& [kind, id] : m_candidates) {
    out.I32(kind);
    out.I32(id);
  }
}

// A wrong tag leaves the ball untouched, but a later false comes after fields have been replaced,
// so the caller must not play on with that ball.
bool CBall::RestoreState(CStateReader& in) {
  if (in.U32() != kBallStateTag) return false;
  m_disabled = in.U8();
  m_spinWork = GetVec(in);
  m_kickDir = GetVec(in);
  m_kickPower = in.F32();
  m_kickAngle = in.F32();
  m_kickType = in.I32();
  m_steerMode = in.I32();
  m_receiverId = in.I32();
  m_chosenReceiverId = in.I32();
  m_receiverLow = in.U8();
  m_holderKind = in.I32();
  m_holderId = in.I32();
  m_lastToucherId = in.I32();
  m_assistId = in.I32();
  m_assistCounter = in.U32();
  m_sim = GetVec(in);
  m_orientation.axis = GetVec(in);
  m_orientation.angle = in.F32();
  m_radius = in.F32();
  m_spin.axis = GetVec(in);
  m_spin.angle = in.F32();
  m_mass = in.F32();
  m_velocity = GetVec(in);
  m_acceleration = GetVec(in);
  m_fall = GetVec(in);
  m_world = GetVec(in);
  m_prevWorld = GetVec(in);
  m_node = GetVec(in);
  m_idle = in.F32();
  m_launchHeight = in.F32();
  m_goalOutcome = in.I32();
  m_goalGate = in.I32();
  const uint32_t n = in.U32();
  // The count is checked before the loop, so damaged data cannot make the list grow without bound.
  if (!in.Ok() || n > 1024) return false;
  m_candidates.clear();
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t kind = in.I32();
    const int32_t id = in.I32();
    m_candidates.emplace_back(kind, id);
  }
  m_inertia = 0.4f * m_mass * m_radius * m_radius;
  m_sphere.SetRadius(m_radius);
  return in.Ok();
}

// Appends one line to the text already in out. Positions have six decimals so that small
// differences between two runs show up.
void CBall::Describe(std::string& out) const {
  char line[320];
  std::snprintf(line, sizeof line,
                "ball sim %.6f %.6f %.6f vel %.6f %.6f %.6f spin %.4f holder %d:%d last %d assist %d disabled %d "
                "idle %.3f\n",
                static_cast<double>(m_sim.x), static_cast<double>(m_sim.y), static_cast<double>(m_sim.z),
                static_cast<double>(m_velocity.x), static_cast<double>(m_velocity.y),
                static_cast<double>(m_velocity.z), static_cast<double>(m_spin.angle), m_holderKind, m_holderId,
                m_lastToucherId, m_assistId, m_disabled, static_cast<double>(m_idle));
  out += line;
}

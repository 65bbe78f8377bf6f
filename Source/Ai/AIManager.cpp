/*
 * Runs the computer side of a match: team lists, controllers, the two team state machines and the
 * queries that the states decide by. Step switches the controllers on or off, updates both
 * machines, which hand out roles, and then updates the controllers. Many queries answer from the
 * viewpoint of `current`, so it must name the deciding player before they are called. Positions
 * are on the x-z plane, and distances are mostly compared as squares. SaveState and RestoreState
 * carry the changing part of this across a snapshot.
 */
#include "Ai/AIManager.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "Engine/scene/BrelMath.h"
#include "actor/ActorContext.h"
#include "actor/ActorGroup.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

// Opponents and Teammates return references, so the empty answer needs an object that outlives the
// call.
const std::vector<CPlayer*> CAIManager::kNoPlayers;

// ---- Geometry ----
namespace aigeo {

// c / sqrt(c) is sqrt(c), which makes the length as exact as FastInvSqrt is.
float Length(float x, float z) {
  const float c = x * x + z * z;
  return c * BrelMath::FastInvSqrt(c);
}

SAIPoint Normalised(SAIPoint v) {
  const float l = Length(v.x, v.z);
  // A vector this short has no usable direction and comes back as it is, which also avoids
  // dividing by zero.
  if (l <= 1.1920929e-7f) return v;
  return {v.x / l, v.z / l};
}

float DistSq(SAIPoint a, SAIPoint b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// The angle is in radians; a quarter turn takes (1,0) to about (0,1).
SAIPoint Rotate(SAIPoint v, float a) {
  const float c = BrelMath::Cos(a), s = BrelMath::Sin(a);
  return {v.x * c - v.z * s, v.x * s + v.z * c};
}

// Looks at the sign of (o - a) along v: 1 when negative, 0 when positive, 2 when nearly zero. With
// a = (0,0), o = (-1,0) and v = (1,0) the product is -1 and the result 1.
int SideTest(SAIPoint a, SAIPoint o, SAIPoint v) {
  const float g = (o.x - a.x) * v.x + (o.z - a.z) * v.z;
  if (g < -1e-6f) return 1;
  if (g > 1e-6f) return 0;
  return 2;
}

// Takes a squared distance, so the steps lie at 5, 4, 3, 2 and 1 units. An opponent 3.5 units from
// the lane gives 12.25 and scores 70: the farther away, the better the pass.
int PassScore(float d) {
  if (d > 25.0f) return 100;
  if (d > 16.0f) return 90;
  if (d > 9.0f) return 70;
  if (d > 4.0f) return 30;
  if (d > 1.0f) return 10;
  return 3;
}

// The opposite of PassScore, also on squared distance: its steps lie at 0.8, 1, 1.2, 2, 3, 4 and 5
// units, and nearer scores higher.
int ClosenessScore(float d) {
  if (d < 0.64f) return 120;
  if (d < 1.0f) return 110;
  if (d < 1.44f) return 100;
  if (d < 4.0f) return 90;
  if (d < 9.0f) return 70;
  if (d < 16.0f) return 30;
  if (d < 25.0f) return 10;
  return 3;
}

// The weights are tenths and should add up to 10. With {1, 2, 3, 4} a draw of 25 leaves 5; the
// running sums 1, 3, 6 first exceed it at index 2. Should the sum never exceed the remainder, the
// answer is 0.
int WeightedPick(int32_t draw, const int32_t* w, int n) {
  if (n == 1) return 0;
  const int32_t r = draw % 10;
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += w[i];
    if (sum > r) return i;
  }
  return 0;
}

// A remainder that accepts any divisor: a negative n counts by its size, zero gives 0 instead of
// dividing, and an n too large for 32 bits returns the draw itself.
int32_t Mod(int32_t draw, int64_t n) {
  if (n < 0) n = -n;
  if (n == 0 || n > INT32_MAX) return n == 0 ? 0 : draw;
  return draw % static_cast<int32_t>(n);
}

float DegToRad(float deg) { return deg * (1.0f / 360.0f) * 6.28318f; }

}  // namespace aigeo

using aigeo::DistSq;

namespace {

SAIPoint P2(const CCharacter& c) { return {c.Position().x, c.Position().z}; }

// Squared distance from q to the segment a-b.
float SegmentDistSq(SAIPoint q, SAIPoint a, SAIPoint b) {
  const float vx = b.x - a.x, vz = b.z - a.z;
  const float len2 = vx * vx + vz * vz;
  // t is the nearest point's place along the segment, held to 0..1 so that points past an end
  // measure to that end. A segment of zero length keeps t = 0 and measures to a.
  float t = 0.0f;
  if (len2 > 0.0f) t = ((q.x - a.x) * vx + (q.z - a.z) * vz) / len2;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return DistSq(q, {a.x + vx * t, a.z + vz * t});
}

// Solves s + u(t - s) = a + v(b - a). Both fractions must lie strictly between 0 and 1, so
// touching an end does not count, and parallel lines never cross. Use u only when the result is
// true.
bool Intersect(SAIPoint s, SAIPoint t, SAIPoint a, SAIPoint b, float& u) {
  const float rx = t.x - s.x, rz = t.z - s.z, qx = b.x - a.x, qz = b.z - a.z;
  const float den = rx * qz - rz * qx;
  if (den == 0.0f) return false;
  const float wx = a.x - s.x, wz = a.z - s.z;
  u = (wx * qz - wz * qx) / den;
  const float v = (wx * rz - wz * rx) / den;
  return u > 0.0f && u < 1.0f && v > 0.0f && v < 1.0f;
}

}  // namespace

// ---- Team machine and team states ----

int CAIStateMachine::ChangeState(CAIControlState* s, CAIManager& mgr) {
  // Returns 1 on a real change and 0 when the state is already set. `state` is replaced between
  // the exit and enter calls, so EnterTeam may rely on it. Unless it equals the present state, s
  // must not be null.
  if (s == state) return 0;
  if (state != nullptr) state->ExitTeam(*this, mgr);
  state = s;
  s->EnterTeam(*this, mgr);
  return 1;
}

void CAIStateMachine::Update(CAIManager& mgr) {
  if (state == nullptr) return;
  // The same wait as in the controllers: calls are counted up to the limit, and the state executes
  // on the call after that.
  if (waiting) {
    if (waitCounter < waitLimit) {
      ++waitCounter;
      return;
    }
    waiting = false;
  }
  state->ExecuteTeam(*this, mgr);
}

namespace {

class CTeamAttackState final : public CAIControlState {
 public:
  int32_t Id() const override { return kTeamAttack; }
  void EnterTeam(CAIStateMachine& m, CAIManager&) override {
    m.ClearRoles();
    m.ClearWait();
    m.attacking = true;
  }
  void ExecuteTeam(CAIStateMachine& m, CAIManager& mgr) override {
    m.attacking = true;
    const CCharacter* holder = mgr.GetBall();
    // When the holder has no controller, or nobody has the ball, the earlier entry stays.
    if (CAIControler* hc = mgr.ControllerOf(holder)) m.holderOrPresser = hc;
    for (CPlayer* p : mgr.TeamList(m.side)) {
      if (p == holder) continue;
      if (CAIControler* c = mgr.ControllerOf(p)) {
        c->role = 1;
        // Every computer player but the holder gets role 1; `support` ends up as the last of them
        // in list order.
        m.support = c;
      }
    }
    m.SetWait(90);
  }
  void ExitTeam(CAIStateMachine& m, CAIManager&) override {
    m.ClearRoles();
    m.attacking = false;
  }
};

class CTeamDefendState final : public CAIControlState {
 public:
  int32_t Id() const override { return kTeamDefend; }
  void EnterTeam(CAIStateMachine& m, CAIManager&) override {
    m.ClearRoles();
    m.ClearWait();
    m.attacking = false;
  }
  void ExecuteTeam(CAIStateMachine& m, CAIManager& mgr) override {
    m.attacking = false;
    const CCharacter* holder = mgr.GetBall();
    CAIControler* presser = nullptr;
    if (holder != nullptr) {
      float best = CAIManager::kMaxFloat;
      for (CPlayer* p : mgr.TeamList(m.side)) {
        CAIControler* c = mgr.ControllerOf(p);
        if (c == nullptr) continue;
        // The computer player nearest to the holder becomes the presser; on equal distances the
        // earlier in the list wins. Without a holder there is no presser and all get the marking
        // role below.
        const float d = DistSq(P2(*p), P2(*holder));
        if (d < best) best = d, presser = c;
      }
      if (presser != nullptr) presser->role = 3, m.holderOrPresser = presser;
    }
    CPlayer* target = nullptr;
    // side ^ 1 is the other team. The first of its players who does not hold the ball becomes the
    // one target shared by all markers, or null when there is none.
    for (CPlayer* q : mgr.TeamList(m.side ^ 1))
      if (q != holder) {
        target = q;
        break;
      }
    for (CPlayer* p : mgr.TeamList(m.side)) {
      CAIControler* c = mgr.ControllerOf(p);
      if (c == nullptr || c == presser) continue;
      c->role = 2;
      c->markTarget = target;
      m.lastMarker = c;
    }
    m.SetWait(90);
  }
  void ExitTeam(CAIStateMachine& m, CAIManager&) override {
    m.ClearRoles();
    m.attacking = true;
  }
};

}  // namespace

CAIControlState& TeamAttackState() {
  // One instance serves both teams, which works because the state keeps its data in the machine
  // passed in. It also lets ChangeState compare states by address.
  static CTeamAttackState s;
  return s;
}
CAIControlState& TeamDefendState() {
  static CTeamDefendState s;
  return s;
}

// ---- Manager ----

CAIManager::CAIManager(SActorContext& ctx) : m_ctx(ctx) {
  // 18 columns by 10 rows, so building the grid does not reallocate.
  m_grid.reserve(180);
  Reset();
}

CAIManager::~CAIManager() = default;

CMatchWorld* CAIManager::World() const { return m_ctx.world; }

void CAIManager::Reset() {
  current = nullptr;
  m_teams[0].clear();
  m_teams[1].clear();
  m_keepers.clear();
  m_keeperHomeZ.clear();
  m_controllers.clear();
  // The machines point at controllers just destroyed, so they are replaced too. They are assigned
  // in place.
  for (int i = 0; i < 2; ++i) {
    machines[i] = CAIStateMachine();
    machines[i].side = i;
  }
  m_halvesSwapped = false;
  BuildFieldGrid();
}

// The pitch runs along x (the goals at both ends of it, team 0 starting in
// x < 0): the grid's 18 columns go from goal to goal, its 10 rows across.
void CAIManager::BuildFieldGrid() {
  m_grid.clear();
  int32_t id = 0;
  // The small margin keeps rounding from adding a further column or row. Ids count along z first:
  // the cell at (-18,-8) is 1 and the one at (-16,-10) is 10, so an id is column * 10 + row.
  for (float x = -18.0f; x < 18.0f - 1e-7f; x += 2.0f)
    for (float z = -10.0f; z < 10.0f - 1e-7f; z += 2.0f) {
      SAIFieldCell c;
      c.left = x, c.top = z, c.right = x + 2.0f, c.bottom = z + 2.0f;
      c.cx = (c.left + c.right) * 0.5f, c.cz = (c.top + c.bottom) * 0.5f;
      c.id = id++;
      // The nine columns left of the middle line: the halves are equal.
      c.half = x < 0.0f;
      m_grid.push_back(c);
    }
}

bool CAIManager::LoadAIMapInfoXml(const std::string& fileName, int32_t mapId, const std::string& root) {
  return m_map.Load(fileName, mapId, root);
}

CAIControler* CAIManager::AddTeamPlayer(int side, CPlayer& player, bool computer, int32_t gameTypeCode) {
  // Keeps the index within the two teams. Human players join the list as well, since marking and
  // lane checks need them, but they get no controller.
  side &= 1;
  m_teams[side].push_back(&player);
  if (!computer) return nullptr;
  // Held by pointer, so the address returned here and those kept by the machines stay valid when
  // the vector grows.
  m_controllers.push_back(std::make_unique<CAIControler>(*this, player, gameTypeCode));
  CAIControler* c = m_controllers.back().get();
  c->teamMachine = &machines[side];
  return c;
}

void CAIManager::AddGoalKeeper(CCharacter& keeper) {
  for (const CCharacter* k : m_keepers)
    if (k == &keeper) return;
  // m_keepers and m_keeperHomeZ run in parallel; GetShootTarget pairs them by index, so add to
  // both together.
  m_keepers.push_back(&keeper);
  // A keeper's goal mouth is centred on its home point.
  const auto* k = dynamic_cast<const CGoalKeeper*>(&keeper);
  m_keeperHomeZ.push_back(k ? k->HomePosition().z : keeper.Position().z);
}

void CAIManager::SwapFieldHalves() {
  // Flips the flags and leaves the cells in place, so a second call restores the first layout.
  for (SAIFieldCell& c : m_grid) c.half = !c.half;
}

int32_t CAIManager::Draw() { return m_ctx.world ? m_ctx.world->Random().Rand() : 0; }

int32_t CAIManager::Half() const { return m_ctx.world ? m_ctx.world->Flow().phase : 1; }

int CAIManager::SideOf(const CCharacter* c) const {
  if (c == nullptr) return -1;
  for (int s = 0; s < 2; ++s)
    for (const CPlayer* p : m_teams[s])
      if (p == c) return s;
  return -1;
}

int CAIManager::AttackSign() const {
  const int side = SideOf(current);
  const int32_t half = Half();
  // Side 0 in phase 1 and side 1 in phase 3 attack towards +x. Everything else gives -1, including
  // a `current` who is in neither team.
  if ((side == 1 && half == 3) || (side == 0 && half == 1)) return 1;
  return -1;
}

CAIControler* CAIManager::ControllerOf(const CCharacter* c) const {
  if (c == nullptr) return nullptr;
  for (const auto& k : m_controllers)
    if (&k->Player() == c) return k.get();
  return nullptr;
}

CPlayer* CAIManager::PlayerById(int32_t id) const {
  for (const auto& t : m_teams)
    for (CPlayer* p : t)
      if (p->Id() == id) return p;
  return nullptr;
}

int32_t CAIManager::IndexOf(const CAIControler* c) const {
  for (size_t i = 0; i < m_controllers.size(); ++i)
    if (m_controllers[i].get() == c) return static_cast<int32_t>(i);
  return -1;
}

void CAIManager::ResetForKickOff(CMatchWorld& /*world*/, bool /*withBall*/) {
  // The cell flags and m_halvesSwapped must change together: RestoreState compares the flag to
  // decide whether the grid needs flipping.
  SwapFieldHalves();
  m_halvesSwapped = !m_halvesSwapped;
}

void CAIManager::Step(CMatchWorld& world) {
  // Controllers run while play input is handed out (kick-off to half time
  // and end), all switched together.
  const bool on = world.Flow().playInput != 0 &&
                  (world.Flow().phase == kPhaseFirstHalf || world.Flow().phase == kPhaseSecondHalf);
  for (auto& c : m_controllers) c->active = on;
  // The machines go first so that roles given in this step are in place when the controllers run.
  // They are updated even while the controllers are inactive.
  Update();
  UpdateControllers();
}

void CAIManager::Update() {
  machines[0].Update(*this);
  machines[1].Update(*this);
}

void CAIManager::UpdateControllers() {
  for (auto& c : m_controllers) c->Update();
}

EBallSituation CAIManager::GetBallSituation() const {
  if (m_ctx.ball == nullptr) return BALL_NOBODY;
  const CCharacter* h = m_ctx.ball->Holder();
  if (h != nullptr && h == current) return BALL_SELF;
  if (h == nullptr) return BALL_NOBODY;
  // Keepers are tested before the teams, so a keeper of either side gives BALL_GOALKEEPER, unless
  // he is `current` himself.
  for (const CCharacter* k : m_keepers)
    if (k == h) return BALL_GOALKEEPER;
  const int me = SideOf(current), hs = SideOf(h);
  if (me < 0 || hs < 0) return BALL_NOBODY;
  return hs == me ? BALL_TEAMMATE : BALL_OPPONENT;
}

CCharacter* CAIManager::GetBall() const { return m_ctx.ball ? m_ctx.ball->Holder() : nullptr; }

SAIPoint CAIManager::GetBallPosition() const {
  if (m_ctx.ball == nullptr) return {};
  const BrelVec3 b = m_ctx.ball->SimPosition();
  return {b.x, b.z};
}

const std::vector<CPlayer*>& CAIManager::Opponents() const {
  const int s = SideOf(current);
  // A `current` in neither team has no opponents rather than a wrong list.
  return s < 0 ? kNoPlayers : m_teams[s ^ 1];
}

const std::vector<CPlayer*>& CAIManager::Teammates() const {
  const int s = SideOf(current);
  return s < 0 ? kNoPlayers : m_teams[s];
}

CPlayer* CAIManager::GetNearestOpponent() const {
  if (current == nullptr) return nullptr;
  CPlayer* best = nullptr;
  float bd = kMaxFloat;
  for (CPlayer* q : Opponents()) {
    const float d = DistSq(P2(*q), P2(*current));
    if (d < bd) bd = d, best = q;
  }
  return best;
}

CCharacter* CAIManager::GetOpposingGoalKeeper() const {
  // With no side for `current`, s is -1 and the first keeper whose team is not -1 is returned.
  const int s = SideOf(current);
  for (CCharacter* k : m_keepers)
    if (k->Team() != s) return k;
  return nullptr;
}

int32_t CAIManager::GetThreat() const {
  if (current == nullptr) return 0;
  int32_t sum = 0;
  // Opponents at 1.5 and 3.5 units give squares of 2.25 and 12.25, hence 90 + 30 = 120.
  for (const CPlayer* q : Opponents()) sum += aigeo::ClosenessScore(DistSq(P2(*q), P2(*current)));
  return sum;
}

bool CAIManager::IsLaneClear(const CCharacter* r) const {
  if (current == nullptr) return true;
  // A missing receiver reads as standing at the origin.
  const SAIPoint p = P2(*current), rp = r ? P2(*r) : SAIPoint{};
  const SAIPoint d = aigeo::Normalised({rp.x - p.x, rp.z - p.z});
  // n is d turned a quarter, so the two products below split an opponent's offset into a part
  // along the lane and a part across it.
  const SAIPoint n{-d.z, d.x};
  for (const CPlayer* q : Opponents()) {
    const float qx = q->Position().x - p.x, qz = q->Position().z - p.z;
    const float along = d.x * qx + d.z * qz;
    const float across = n.x * qx + n.z * qz;
    // The lane is four units wide and does not end at the receiver. From (0,0) to (10,0), an
    // opponent at (15,1) still blocks it, while one behind the passer does not.
    if (std::fabs(across) < 2.0f && along > 0.0f) return false;
  }
  return true;
}

// Pulls t back to where the path from s first meets the region holding it. From (0,0) to (6,0)
// with a region over x 5..8 and z -2..2, u is 5/6 and t becomes (5,0). If s lies inside too and no
// edge is crossed, t stays. The moved t is what the next region is tested against, and the result
// is true in every case.
bool CAIManager::ClipToRegions(SAIPoint s, SAIPoint& t) const {
  for (const SAIRegion& r : m_map.regions) {
    if (!r.Contains(t.x, t.z)) continue;
    const SAIPoint edges[4][2] = {{{r.left, r.top}, {r.right, r.top}},
                                  {{r.left, r.top}, {r.left, r.bottom}},
                                  {{r.left, r.bottom}, {r.right, r.bottom}},
                                  {{r.right, r.top}, {r.right, r.bottom}}};
    const float len = aigeo::Length(t.x - s.x, t.z - s.z);
    float best = kMaxFloat;
    SAIPoint hit = t;
    for (const auto& e : edges) {
      float u = 0.0f;
      if (!Intersect(s, t, e[0], e[1], u)) continue;
      const float dist = len * u;
      if (dist < best) best = dist, hit = {s.x + (t.x - s.x) * u, s.z + (t.z - s.z) * u};
    }
    t = hit;
  }
  return true;
}

SAIPoint CAIManager::GetShootTarget(CAIControler& c) {
  const CCharacter* g = GetOpposingGoalKeeper();
  // No keeper on the pitch: the origin, without draws, on every client.
  if (g == nullptr) return {};
  float h = 0.0f;
  for (size_t i = 0; i < m_keepers.size(); ++i)
    if (m_keepers[i] == g) h = m_keeperHomeZ[i];
  // All three draws are taken before the side is chosen, in this order, so both branches use up
  // the same amount of the random sequence.
  const float u1 = c.DrawFraction();
  const float d = g->Position().z - (h - 2.0f);
  static const int32_t w[4] = {1, 2, 3, 4};
  const int k = aigeo::WeightedPick(c.Draw(), w, 4);
  const float u2 = c.DrawFraction();
  float z;
  // The mouth spans h - 2 to h + 2 and d is the keeper's distance from its lower end, so the wider
  // side is chosen more often. The weights favour the quarter farthest from him. With h = 0 and
  // the keeper at 1, d is 3; u1 below 0.75, k = 3 and u2 = 0.5 give 1 - 3.5 * 0.75 = -1.625.
  if (d * 0.25f > u1)
    z = g->Position().z - (static_cast<float>(k) + u2) * d * 0.25f;
  else
    z = g->Position().z + (static_cast<float>(k) + u2) * (h + 2.0f - g->Position().z) * 0.25f;
  return {g->Position().x, z};
}

SAIPoint CAIManager::GetRandomShootPoint(CAIControler& c) {
  const int side = SideOf(current);
  const int32_t half = Half();
  SAIPoint a = m_map.shootLT, b = m_map.shootRB;
  const bool asWritten = (side == 1 && half != 1) || (side == 0 && half == 1);
  if (!asWritten) {
    // Mirrors the zone through the origin and exchanges the corners, so that a keeps the larger
    // values. Corners (14,3) and (10,-3) become (-10,3) and (-14,-3).
    a = {-m_map.shootRB.x, -m_map.shootRB.z};
    b = {-m_map.shootLT.x, -m_map.shootLT.z};
  }
  const auto wx = static_cast<int32_t>(a.x - b.x), wz = static_cast<int32_t>(a.z - b.z);
  SAIPoint out;
  // The offset is a whole number of units below the zone's width: with b.x = -14 and a width of 4,
  // a draw of 5 gives 105 % 4 = 1 and x = -13. A width of zero would make the remainder undefined,
  // so that case takes no draw.
  if (wx != 0)
    out.x = b.x + static_cast<float>(((c.Draw() % 4901) + 100) % wx);
  else
    out.x = b.x + static_cast<float>(static_cast<int32_t>(a.x));
  if (wz != 0)
    out.z = b.z + static_cast<float>(((c.Draw() % 4901) + 100) % wz);
  else
    out.z = b.z + static_cast<float>(static_cast<int32_t>(a.z));
  return out;
}

CAIManager::SLanePoints CAIManager::OpponentPoints() const {
  SLanePoints out;
  for (const CPlayer* q : Opponents())
    if (out.n < std::size(out.p)) out.p[out.n++] = P2(*q);
  return out;
}

int32_t CAIManager::LaneSum(const SLanePoints& opponents, SAIPoint from, SAIPoint c) {
  // The opponents' pass scores of the line from `from` to the cell centre;
  // an opponent behind the passer or close beyond the cell ends the sum.
  const SAIPoint v{c.x - from.x, c.z - from.z};
  int32_t sum = 0;
  for (size_t i = 0; i < opponents.n; ++i) {
    const SAIPoint qp = opponents.p[i];
    // Stopping here also drops the opponents later in the list, so list order affects the sum.
    if (v.x * (qp.x - from.x) + v.z * (qp.z - from.z) < 0.0f) break;
    // A negative product puts the opponent on the passer's side of the cell centre; within two
    // units of that centre he ends the sum as well.
    if (v.x * (qp.x - c.x) + v.z * (qp.z - c.z) < -0.2f && DistSq(qp, c) < 4.0f) break;
    // From (0,0) to (10,0), an opponent at (5,3) has a squared distance of 9, which is not above 9
    // and so adds 30.
    sum += aigeo::PassScore(SegmentDistSq(qp, from, c));
  }
  return sum;
}

// Scores the cells whose half flag fits the holder's side by open lane plus closeness to his
// shooting point, and gives the best centre. It is false, with `out` untouched, unless `current`
// and the holder are in the same team.
bool CAIManager::FindSupportCell(SAIPoint& out) {
  const CCharacter* h = GetBall();
  const int hs = SideOf(h);
  if (h == nullptr || hs < 0 || hs != SideOf(current)) return false;
  const bool wantHalf = hs == 1;
  const SAIPoint hp = P2(*h);
  const CAIControler* hc = ControllerOf(h);
  int32_t bestSum = INT32_MIN;
  SAIFieldCell* winner = nullptr;
  const SLanePoints opponents = OpponentPoints();
  for (SAIFieldCell& cell : m_grid) {
    if (cell.half != wantHalf) continue;
    const SAIPoint c{cell.cx, cell.cz};
    int32_t sum = LaneSum(opponents, hp, c);
    // A holder without a controller has no shooting point; every cell then gets the same 3, and
    // the lane alone decides.
    sum += hc ? aigeo::ClosenessScore(DistSq(c, hc->shootingPoint)) : aigeo::ClosenessScore(kMaxFloat);
    // Strictly greater, so the earliest cell in grid order wins a tie.
    if (sum > bestSum) bestSum = sum, winner = &cell;
  }
  if (winner != nullptr) {
    winner->score = bestSum;
    out = {winner->cx, winner->cz};
  }
  return true;
}

bool CAIManager::FindCellNear(CAIControler& ctl, SAIPoint b, bool half, SAIPoint& out) {
  int32_t bestSum = INT32_MIN;
  const SLanePoints opponents = OpponentPoints();
  for (SAIFieldCell& cell : m_grid) {
    if (cell.half != half) continue;
    const SAIPoint c{cell.cx, cell.cz};
    int32_t sum = LaneSum(opponents, b, c);
    sum += aigeo::ClosenessScore(DistSq(b, c));
    if (sum > bestSum) {
      bestSum = sum;
      cell.score = sum;
      // Scatter runs at each new best and takes two draws each time, so the number of draws
      // depends on the scan. Moving it after the loop would shift every later random choice.
      out = ctl.Scatter(c, 1.5f);
    }
  }
  return true;
}

int32_t CAIManager::GetCellAt(SAIPoint p) const {
  // Borders belong to no cell: (1,1) is in cell 95, but a point with x = 0 gives -1, as does one
  // outside the grid.
  for (const SAIFieldCell& c : m_grid)
    if (p.x > c.left && p.x < c.right && p.z > c.top && p.z < c.bottom) return c.id;
  return -1;
}

SAIFieldCell* CAIManager::FindCell(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= m_grid.size()) return nullptr;
  // Ids were given in push order, so an id is also the index.
  return &m_grid[static_cast<size_t>(id)];
}

namespace {

// Item boxes stand in the world or, in a match with items, in its item
// group; both are walked in their fixed order.
template <typename F>
void ForEachItemBox(const CMatchWorld& world, F&& f) {
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const IMatchActor& a = world.Actor(i);
    if (a.Kind() == EMatchActorKind::ItemBox) {
      if (const CCharacter* c = a.AsCharacter()) f(*c);
    } else if (const CActorGroup* g = a.AsGroup()) {
      for (int k = 0; k < g->Size(); ++k)
        if (const CCharacter* c = g->GetAt(k); c->Kind() == EMatchActorKind::ItemBox && c->Keep()) f(*c);
    }
  }
}

}  // namespace

bool CAIManager::HasItemBox() const {
  if (m_ctx.world == nullptr) return false;
  bool any = false;
  ForEachItemBox(*m_ctx.world, [&](const CCharacter&) { any = true; });
  return any;
}

// Returns the squared distance and writes the position to `at`. Without a box, a world or a
// `current`, it returns kMaxFloat and leaves `at` alone.
float CAIManager::NearestItemBox(SAIPoint& at) const {
  float best = kMaxFloat;
  if (m_ctx.world == nullptr || current == nullptr) return best;
  ForEachItemBox(*m_ctx.world, [&](const CCharacter& c) {
    const float d = DistSq(P2(c), P2(*current));
    if (d < best) best = d, at = P2(c);
  });
  return best;
}

float CAIManager::GetItemBoxDistSq() const {
  SAIPoint at;
  return NearestItemBox(at);
}

SAIPoint CAIManager::GetNearestItemBox() const {
  // Stays at the origin when there is no box, so ask HasItemBox first to tell the two apart.
  SAIPoint at;
  NearestItemBox(at);
  return at;
}

bool CAIManager::IsBallPastShootLine() const {
  if (current == nullptr) return false;
  const int side = SideOf(current);
  // The shoot line lies across the pitch's long axis (x), at the depth of
  // the shoot zone's second corner.
  const float line = m_map.shootRB.x, b = GetBallPosition().x;
  // The two sides get opposite answers, and a ball exactly on the line counts for side 1. In phase
  // 1 the line is mirrored: with a depth of 10, a ball at x = -12 gives true for side 0 and false
  // for side 1.
  if (Half() == 3) return side == 0 ? b > line : !(b > line);
  if (Half() == 1) return side == 0 ? b < -line : !(b < -line);
  return false;
}

int CAIManager::GetLateralZone(SAIPoint p) const {
  if (Half() != 1 && Half() != 3) return 2;
  // Multiplying by the attack sign makes positive mean forward for either team. Side 1 in phase 1
  // has sign -1, so x = -5 becomes 5 and falls in zone 0; the six units around the middle are zone
  // 2.
  const float sx = static_cast<float>(AttackSign()) * p.x;
  if (sx > 3.0f) return 0;
  if (sx < -3.0f) return 1;
  return 2;
}

SAIPoint CAIManager::GetRandomOffset(CAIControler& c, int kind) {
  // Leaves before the draws, so a phase or kind without an offset does not advance the random
  // sequence.
  if ((Half() != 1 && Half() != 3) || kind < 0 || kind > 2) return {};
  const int s = AttackSign();
  const float u1 = c.DrawFraction(), u2 = c.DrawFraction();
  if (kind == 0) return s == 1 ? SAIPoint{10.0f * u1 + 3.0f, 10.0f * u2} : SAIPoint{3.0f - 10.0f * u1, 10.0f * u2};
  if (kind == 1) return s == -1 ? SAIPoint{5.0f * u1 + 3.0f, 5.0f * u2 + 3.0f} : SAIPoint{3.0f - 5.0f * u1, 3.0f - 5.0f * u2};
  return {5.0f * u1, 5.0f * u2};
}

// ---- Snapshot ----

void CAIManager::SaveState(CStateWriter& out) const {
  // Pointers are written as player ids, controller indices or state ids, with -1 for a missing
  // player or controller. The order of the writes is the format: RestoreState must read the same
  // fields in the same order.
  out.I32(current ? current->Id() : -1);
  out.Bool(m_halvesSwapped);
  for (const CAIStateMachine& m : machines) {
    out.I32(m.waitCounter);
    out.I32(m.waitLimit);
    out.Bool(m.waiting);
    out.I32(IndexOf(m.support));
    out.I32(IndexOf(m.holderOrPresser));
    out.I32(IndexOf(m.lastMarker));
    out.Bool(m.attacking);
    out.I32(StateIdOf(m.state));
  }
  // The cells' halves follow from the swap flag; their scores are never
  // read, so neither is part of the snapshot.
  out.U32(static_cast<uint32_t>(m_controllers.size()));
  for (const auto& c : m_controllers) {
    out.I32(c->waitCounter);
    out.I32(c->waitLimit);
    out.Bool(c->waiting);
    out.F32(c->shootingPoint.x);
    out.F32(c->shootingPoint.z);
    out.Bool(c->active);
    out.I32(c->style);
    out.I32(c->role);
    out.I32(c->markTarget ? c->markTarget->Id() : -1);
    out.I32(StateIdOf(c->current));
  }
}

// Expects the same players and controllers to have been added in the same order, since links are
// stored as ids and indices. The machines are read into local copies first and put in place at the
// end.
bool CAIManager::RestoreState(CStateReader& in) {
  const int32_t cur = in.I32();
  const bool swapped = in.Bool();
  CAIStateMachine m[2];
  auto ctl = [this](int32_t i) -> CAIControler* {
    // An index out of range, such as the -1 of an empty link, becomes null.
    return i >= 0 && static_cast<size_t>(i) < m_controllers.size() ? m_controllers[static_cast<size_t>(i)].get()
                                                                    : nullptr;
  };
  for (int i = 0; i < 2; ++i) {
    // The side is not in the stream; it follows from the machine's position.
    m[i].side = i;
    m[i].waitCounter = in.I32();
    m[i].waitLimit = in.I32();
    m[i].waiting = in.Bool();
    m[i].support = ctl(in.I32());
    m[i].holderOrPresser = ctl(in.I32());
    m[i].lastMarker = ctl(in.I32());
    m[i].attacking = in.Bool();
    m[i].state = AIStateById(in.I32());
  }
  // A different number of controllers, or a stream that ended early, is refused here before
  // anything in the manager has changed.
  if (in.U32() != m_controllers.size() || !in.Ok()) return false;
  for (auto& c : m_controllers) {
    c->waitCounter = in.I32();
    c->waitLimit = in.I32();
    c->waiting = in.Bool();
    c->shootingPoint.x = in.F32();
    c->shootingPoint.z = in.F32();
    c->active = in.Bool();
    c->style = in.I32();
    c->role = in.I32();
    c->markTarget = PlayerById(in.I32());
    c->current = AIStateById(in.I32());
    // An unknown style falls back to 3 before it is used to look up the table. The situation
    // states are not saved, as they follow from the style, and must be rebuilt whenever it
    // changes.
    if (c->style < 0 || c->style > 3) c->style = 3;
    for (int s = 0; s < 5; ++s) c->situationStates[s] = AIStateTable(c->style, s);
  }
  if (!in.Ok()) return false;
  current = PlayerById(cur);
  // Flips the grid only when its present layout differs from the saved one; an unconditional swap
  // would undo a matching layout.
  if (swapped != m_halvesSwapped) SwapFieldHalves();
  m_halvesSwapped = swapped;
  machines[0] = m[0];
  machines[1] = m[1];
  return true;
}

void CAIManager::Describe(std::string& out) const {
  char line[160];
  // snprintf cuts a line that is too long for the buffer.
  std::snprintf(line, sizeof line, "ai machines %d/%d attack %d/%d controllers %zu\n",
                StateIdOf(machines[0].state), StateIdOf(machines[1].state), machines[0].attacking ? 1 : 0,
                machines[1].attacking ? 1 : 0, m_controllers.size());
  out += line;
  for (const auto& c : m_controllers) {
    // A star after the counters marks a controller that is waiting.
    std::snprintf(line, sizeof line, "  ai %d state %d role %d wait %d/%d%s shoot %.3f,%.3f\n", c->Player().Id(),
                  StateIdOf(c->current), c->role, c->waitCounter, c->waitLimit, c->waiting ? "*" : "",
                  static_cast<double>(c->shootingPoint.x), static_cast<double>(c->shootingPoint.z));
    out += line;
  }
}

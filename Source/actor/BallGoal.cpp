// The goal check after every step of the ball: the goal triggers of the
// collision map (layer 4: "hit" in the goal mouths, "miss" beside them)
// along the last step, with the ball moving into a gate.
#include <string>
#include <string_view>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "game/MatchTask.h"
#include "game/MatchWorld.h"
#include "actor/BallNpcs.h"

namespace {

// The result points into the name's own buffer, so it is valid only while that string lives
// unchanged. "a/b/hit" gives "hit"; a name without a slash comes back whole.
const char* LastPart(const BrelString& name) {
  const char* s = name.c_str();
  const char* slash = nullptr;
  for (const char* c = s; *c; ++c)
    if (*c == '/') slash = c;
  return slash ? slash + 1 : s;
}

}  // namespace

// "hit_5" at x = -2 yields "hit_23", while at x = 3 it stays "hit_5". The target is written only
// on success.
bool CBall::MissionTarget(const std::string& name, float hitX, std::string& target) {
  // "hit_<n>" with 0 <= n < 18; a hit on the x < 0 side is target n + 18.
  const size_t cut = name.find('_');
  if (cut == std::string::npos || name.compare(0, cut, "hit") != 0) return false;
  const size_t end = name.find('_', cut + 1);
  const std::string number = name.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
  // Nine digits reach at most 999,999,999, which fits int32_t; a tenth could overflow the sum
  // below.
  if (number.empty() || number.size() > 9) return false;
  int32_t n = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n >= 18) return false;
  target = hitX < 0.0f ? "hit_" + std::to_string(n + 18) : name;
  return true;
}

// Stores the outcome before calling out, so both listeners can already read it. CheckGoal passes 1
// for an accepted goal, 0 for a miss trigger or a hit without a toucher, and -1 otherwise.
void CBall::Notify(int32_t outcome) {
  m_goalOutcome = outcome;
  if (m_npcs != nullptr) m_npcs->NotifyNpcs(outcome);
  if (m_goalNotify) m_goalNotify(outcome);
}

void CBall::CheckGoal() {
  if (m_ctx.GoalFlag() || m_disabled) return;
  bool near = false;
  for (size_t i = m_gates.size(); i-- > 0;) {
    const float dx = m_gates[i].position.x - m_sim.x;
    const float dz = m_gates[i].position.z - m_sim.z;
    // A cheap test on the ground plane, 5 units squared, spares the collision query. With no gate
    // that near the check ends without a Notify, so the last outcome stands.
    if (dx * dx + dz * dz < 25.0f) {
      near = true;
      break;
    }
  }
  if (!near) return;
  // A mission checks its own target layer, and none without one.
  const bool mission = m_ctx.modeKind == 3;
  const int32_t layer = !mission ? kGoalMask : m_ctx.mission != nullptr ? m_ctx.mission->TargetLayer() : -1;
  if (mission && layer == -1) return;
  BrelPhyMap* map = m_ctx.PhyMap(layer);
  if (map == nullptr) return;
  // The segment covers the whole last step, so a fast ball cannot jump over a thin trigger. Only
  // when it meets nothing does the small sphere at the node look for an overlap.
  const BrelPhySegment path(m_sim - m_velocity, m_sim);
  int n = map->Collide(path, m_segResults);
  BrelTriColResBuf* hits = &m_segResults;
  if (n == 0) {
    BrelPhySphere probe(0.2f);
    probe.SetPosition(m_node);
    n = map->Collide(probe, m_results, 8);
    hits = &m_results;
  }
  int32_t marker = -1;
  bool hit = false;
  std::string target;
  for (int i = n; i-- > 0;) {
    const BrelTriColData& h = *hits->GetData(i);
    if (m_ctx.debugLog) BREL_Print("Goal Check:i:%d  num:%d [%s]\n", i, n, h.name.c_str());
    const std::string_view name = LastPart(h.name);  // no copy: a goal check allocates nothing
    if (mission) {
      if (MissionTarget(std::string(name), h.point.x, target)) {
        hit = true;
        break;
      }
      continue;
    }
    if (name == "hit") {
      hit = true;
      break;
    }
    // The loop goes on after a miss, because a hit found later still outranks it.
    if (name == "miss") marker = 0;
  }
  if (!hit) {
    Notify(marker);
    return;
  }
  const BrelVec3 d = m_world - m_prevWorld;
  int gate = -1;
  float best = 10.0f;
  for (size_t i = 0; i < m_gates.size(); ++i) {
    // A gate counts only when the ball moves against its direction: with direction (0,0,1), a move
    // of (0,0,-0.5) gives -0.5 and passes, while a resting ball gives 0 and is skipped.
    if (d.Dot(m_gates[i].direction) >= 0.0f) continue;
    const float dx = m_gates[i].position.x - m_world.x;
    const float dy = m_gates[i].position.y - m_world.y;
    const float dz = m_gates[i].position.z - m_world.z;
    const float dist = BrelMath::Sqrt(dx * dx + dy * dy + dz * dz);
    if (dist < best) {
      best = dist;
      gate = static_cast<int>(i);
    }
  }
  if (gate < 0) {
    Notify(-1);
    return;
  }
  CPlayer* toucher = PlayerById(m_lastToucherId);
  if (toucher == nullptr && m_holderKind != 1) {
    Notify(0);
    return;
  }
  const int32_t gateTeam = GateTeam(static_cast<size_t>(gate));
  // The mode decides; it accepts by raising its goal flag.
  IMatchFlow* flow = m_ctx.world != nullptr ? m_ctx.world->FlowHandler() : nullptr;
  if (flow != nullptr) flow->OnGoal(gateTeam);
  // Without a raised flag the goal was not accepted, and the check leaves without a Notify or any
  // change to the holder.
  if (!m_ctx.GoalFlag()) return;
  if (mission && m_ctx.mission != nullptr) m_ctx.mission->OnTargetHit(target);
  m_goalGate = gate;
  Notify(1);
  if (m_holderKind == 1) {
    if (CPlayer* h = PlayerById(m_holderId))
      if (CAction* body = h->GetAction(0))
        if (CAction* next = body->ActionQuitNext("LostBall")) next->SetParameter("1");
    ResetSuperEffect();
  }
  // Makes the test at the top end later checks at once, so one goal is not counted again.
  m_disabled = 1;
  if (toucher != nullptr && toucher->Team() != gateTeam) toucher->SetClassByte(0, 1);
}

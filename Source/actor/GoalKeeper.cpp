/*
 * Runs a goalkeeper: where it stands in either half, how it tracks the ball along its goal line,
 * and how it catches, punches or misses. A setup from the map or the defaults places it, and an
 * XML file fills its attributes and save chances. Step leads to Update, which advances the current
 * action, pushes players away and counts down save bonuses. Behaviour changes by asking the action
 * in slot 0 to move on to a named one, with details passed as a text parameter. A save choice
 * weighs table chances, bonuses and anti-AI adjustments against one random draw. The ball's
 * disabled flag and m_holdState must change together whenever the keeper takes or gives up the
 * ball.
 */
#include "actor/GoalKeeper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelXml.h"
#include "Engine/scene/BrelMath.h"
#include "actor/ActorState.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameDataManager.h"
#include "data/GameSetting.h"
#include "game/MapInfo.h"
#include "game/MatchWorld.h"

namespace {

float Abs(float v) { return v < 0.0f ? -v : v; }

// Angle 0 looks along +Z and 90 degrees along +X. The Atan2(x, z) calls below follow the same
// convention, so the arguments must keep that order.
BrelVec3 Forward(float a) { return BrelVec3(BrelMath::Sin(a), 0.0f, BrelMath::Cos(a)); }

int32_t Clamp100(int32_t v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

// A missing or empty attribute gives the fallback, but text that isn't a number gives 0, because
// atof reports no error.
float ToF(const BREL_CXmlElem& e, const char* key, float fallback) {
  const char* v = e[key];
  return v != nullptr && *v ? static_cast<float>(std::atof(v)) : fallback;
}

}  // namespace

// Team 0 starts at the west goal and changes to the east one for the second half; the other team
// does the reverse. The angles agree with goalDirection: 90 degrees gives Forward (1, 0, 0), the
// way out of the west goal.
SKeeperSetup SKeeperSetup::DefaultMap(int32_t team) {
  SKeeperSetup s;
  s.team = team;
  s.name = team == 0 ? "Home Keeper" : "Away Keeper";
  s.configFile = "./Resource/goalkeeper/xml/default_gk";
  SKeeperHalf west;  // the x = -20 goal
  west.position = BrelVec3(-19.2f, 0.0f, 0.0f);
  west.angle = 90.0f * BrelMath::M_DEG2RAD;
  west.throwAngleMin = 30.0f * BrelMath::M_DEG2RAD;
  west.throwAngleMax = 150.0f * BrelMath::M_DEG2RAD;
  west.boxMin = BrelVec3(-21.0f, 0.0f, -5.0f);
  west.boxMax = BrelVec3(-16.0f, 3.0f, 5.0f);
  west.goalDirection = BrelVec3(1.0f, 0.0f, 0.0f);
  SKeeperHalf east = west;  // the x = 20 goal
  east.position = BrelVec3(19.2f, 0.0f, 0.0f);
  east.angle = 270.0f * BrelMath::M_DEG2RAD;
  east.throwAngleMin = 210.0f * BrelMath::M_DEG2RAD;
  east.throwAngleMax = 330.0f * BrelMath::M_DEG2RAD;
  east.boxMin = BrelVec3(16.0f, 0.0f, -5.0f);
  east.boxMax = BrelVec3(21.0f, 3.0f, 5.0f);
  east.goalDirection = BrelVec3(-1.0f, 0.0f, 0.0f);
  // These distances are the same at both goals, so they are written once, after east has been
  // copied from west.
  for (SKeeperHalf* h : {&west, &east}) {
    h->passRadiusMin = 5.0f;
    h->passRadiusMax = 15.0f;
    h->throwKickRadius = 20.0f;
    h->defenceRadius = 6.0f;
  }
  s.first = team == 0 ? west : east;
  s.second = team == 0 ? east : west;
  return s;
}

std::vector<SKeeperSetup> SKeeperSetup::FromMap(const CMapInfo& map) {
  std::vector<SKeeperSetup> out;
  // Locations and infos are paired by index. If one list is longer, its surplus entries produce no
  // keeper.
  const size_t n = std::min(map.m_goalKeeperLocations.size(), map.m_goalKeeperInfos.size());
  out.reserve(n);
  const auto box = [](const std::map<BrelString, BrelVec3, BrelStringLess>& corners, const char* half) {
    const auto it = corners.find(BrelString(half));
    return it != corners.end() ? it->second : BrelVec3();
  };
  for (size_t i = 0; i < n; ++i) {
    const CNpcInfo& where = map.m_goalKeeperLocations[i];
    const CGoalKeeperInfo& info = map.m_goalKeeperInfos[i];
    SKeeperSetup s;
    s.team = where.m_team;
    if (!info.m_model.empty()) s.model = info.m_model;
    s.name = info.m_displayName;
    s.configFile = info.m_resourcePath;
    s.hActiveLength = info.m_hActiveLength;
    s.vActiveLength = info.m_vActiveLength;
    s.affectRadius = info.m_affectRadius;
    s.throwMaxPower = info.m_throwMaxPower;
    s.kickMaxPower = info.m_kickMaxPower;
    for (const char* half : {HalfName::First, HalfName::Second}) {
      SKeeperHalf& h = std::string(half) == HalfName::First ? s.first : s.second;
      // Without a placement for this half the SKeeperHalf defaults stay, while the box corners and
      // goal direction below are still filled from the map.
      if (const CNpcPlacement* p = where.FindPlacement(BrelString(half))) {
        h.position = p->position;
        h.angle = p->angle;
        h.throwAngleMin = p->throwAngleMin;
        h.throwAngleMax = p->throwAngleMax;
        h.passRadiusMin = p->passRadiusMin;
        h.passRadiusMax = p->passRadiusMax;
        h.throwKickRadius = p->throwKickRadius;
        h.defenceRadius = p->defenceRadius;
      }
      const bool home = s.team == 0;
      h.boxMin = box(home ? map.m_homeBoxMin : map.m_awayBoxMin, half);
      h.boxMax = box(home ? map.m_homeBoxMax : map.m_awayBoxMax, half);
      h.goalDirection = map.GetGoalDirection(s.team, half);
    }
    out.push_back(std::move(s));
  }
  return out;
}

CGoalKeeper::CGoalKeeper(SActorContext& ctx, const SKeeperSetup& setup)
    : CCharacter(ctx, SCharacterSetup{setup.model, "Origin", setup.team, 3, false, 1}), m_setup(setup) {
  Rename(BrelString("GK"));
  SetName(setup.name);
  SetActionRegistry(&KeeperActionRegistry());
  // Must come before m_facing, the zone copies and the first transform, since it sets m_home,
  // m_homeFacing and the zone points that they use.
  PlaceForHalf("First");
  m_facing = m_homeFacing;
  m_stateWord = 3;
  m_halfWidth = BallLength(m_zoneLeft - m_home);
  m_animName = "GK_noaction";
  m_holdState = 0;
  m_stateBytes[0] = 0;
  SetBoundsOffsets(BrelVec3(-0.5f, 0.0f, -0.5f), BrelVec3(0.5f, 1.2f, 0.5f));
  // The name is tried as given first, then with ".xml" added: "default_gk", then "default_gk.xml".
  // The second attempt also runs when the first file opens but does not parse.
  if (!setup.configFile.empty() && !LoadConfig(setup.configFile)) LoadConfig(setup.configFile + ".xml");
  m_controller = CreateAnimation(BrelString(m_animName));
  if (m_controller != nullptr) m_controller->Weight(0.0f)->FadeIn(5.0f, false)->Loop(true)->Play(0.0f);
  Identity();
  WTranslate(m_home);
  RotateY(m_homeFacing);
  UpdateWorldMatrix();
  m_prevPosition = m_position;
  m_prevYaw = m_yaw;
  SnapToGround();
  GetOrCreate("GoalKeeping");
  // The work points are separate copies because SetFacing swaps them, while the zone points keep
  // their sides until the keeper is placed again.
  m_workLeft = m_zoneLeft;
  m_workRight = m_zoneRight;
  m_workTop = m_zoneTop;
  for (auto& list : m_bonus) list.reserve(16);
}

bool CGoalKeeper::LoadConfig(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return LoadConfigText(text);
}

// False means that the text did not parse. A document lacking a section still returns true and
// leaves that section's old values alone, so a file can override just a part.
bool CGoalKeeper::LoadConfigText(const std::string& xml) {
  BREL_CXmlElemList doc;
  if (!doc.ParseString(xml)) return false;
  BREL_CXmlElemList general;
  BREL_CXmlElem g;
  if (doc.GetChildElemList("GoalKeeper", "General", general) && general.GetElem(0, g)) {
    m_level = static_cast<int32_t>(ToF(g, "Level", static_cast<float>(m_level)));
    m_attrModifyIndex = static_cast<int32_t>(ToF(g, "AttrModifyIndex", static_cast<float>(m_attrModifyIndex)));
    m_animSpeed = ToF(g, "DefaultAnimSpeed", m_animSpeed);
    const char* keys[7] = {"MoveSpeed",       "CatchRadius",     "CatchHeight",    "HandPunchRadius",
                           "HeadPunchRadius", "BodyPunchRadius", "FootPunchRadius"};
    for (int i = 0; i < 7; ++i) {
      // One XML value sets both base and current, so loading discards any effect already added to
      // current.
      SAttr& a = m_attrs[static_cast<size_t>(i)];
      a.base = ToF(g, keys[i], a.base);
      a.current = ToF(g, keys[i], a.current);
    }
    m_holdTime = ToF(g, "HoldTime", m_holdTime);
    m_throwTime = ToF(g, "ThrowTime", m_throwTime);
    m_kickTime = ToF(g, "KickTime", m_kickTime);
  }
  // A chance outside 0..100 reads as 100.
  const auto chance = [](const BREL_CXmlElem& e, const char* key) {
    const auto v = static_cast<int32_t>(ToF(e, key, 0.0f));
    return v > 100 || v < 0 ? 100 : v;
  };
  // Reads up to `rows` height rows with up to ten actions in each. The action's position is the
  // speed bucket: row 2, bucket 3 is stored at 2 * 10 + 3 = 23. Entries that the document lacks
  // keep their values.
  const auto table = [&](const char* name, int rows, float* heights, SCatchEntry* entries) {
    BREL_CXmlElemList list;
    if (!doc.GetChildElemList("GoalKeeper", name, list)) return;
    for (int i = 0; i < rows && i < list.GetElemNum(); ++i) {
      BREL_CXmlElem e;
      list.GetElem(i, e);
      heights[i] = ToF(e, "Length", 0.0f);
      BREL_CXmlElemList actions;
      list.GetChildElemList(i, "Action", actions);
      for (int b = 0; b < 10 && b < actions.GetElemNum(); ++b) {
        BREL_CXmlElem a;
        actions.GetElem(b, a);
        SCatchEntry& c = entries[i * 10 + b];
        c.catching = chance(a, "Catching");
        c.punching = chance(a, "Punching");
        c.missing = chance(a, "Missing");
      }
    }
  };
  table("CatchAction", 3, m_catchHeights.data(), m_catch.data());
  table("JumpCatchAction", 5, m_jumpHeights.data(), m_jump.data());
  return true;
}

// Null or any text other than "Second" selects the first half. m_home and m_homeFacing are
// overwritten, but the keeper itself isn't moved; Reset does that.
void CGoalKeeper::PlaceForHalf(const char* half) {
  const bool second = half != nullptr && std::string(half) == "Second";
  m_half = second ? m_setup.second : m_setup.first;
  m_home = m_half.position;
  m_homeFacing = m_half.angle;
  SetupZone();
}

// Left and right are goalDirection turned a quarter in the ground plane and scaled by
// hActiveLength. For direction (1, 0, 0) and length 3 they lie at z +3 and z -3 from home. The
// work copies are not refreshed here.
void CGoalKeeper::SetupZone() {
  const BrelVec3& d = m_half.goalDirection;
  const float l = m_setup.hActiveLength;
  m_zoneLeft = m_home + BrelVec3(-d.z, 0.0f, d.x) * l;
  m_zoneRight = m_home + BrelVec3(d.z, 0.0f, -d.x) * l;
  m_zoneTop = m_home + BrelVec3(0.0f, m_setup.vActiveLength, 0.0f);
  m_halfWidth = BallLength(m_zoneLeft - m_home);
}

// Null when the context has no ball or holds some other kind of actor, which is why callers test
// the result.
CBall* CGoalKeeper::Ball() const { return dynamic_cast<CBall*>(m_ctx.ball); }

// ---- Frame ----

void CGoalKeeper::Step(CMatchWorld& /*world*/) {
  // A frame rate of zero or less falls back to 60, which avoids a division by zero and gives a
  // step of about 0.0167 seconds.
  const int32_t fps = m_ctx.settings.fps > 0 ? m_ctx.settings.fps : 60;
  Update(1.0f / static_cast<float>(fps));
}

void CGoalKeeper::Update(float dt) {
  // Outside running play just the node advances: effect timers and bonus frames stand still, and
  // nobody is pushed.
  if (!m_ctx.Running()) {
    StepNode(dt);
    return;
  }
  UpdateWorldMatrix();
  // Actions run before StepSaveBonuses, so a bonus in its last frame still counts for a save
  // chosen during this step.
  CActionList::Update(dt);
  UpdateEffectTimers();
  PushAwayPlayers();
  StepSaveBonuses();
  StepNode(dt);
}

// Players nearer than 0.8 on the ground (0.64 squared) are moved out to 1.8 along the line from
// the keeper. One at distance 0.5 moves 1.3. A player holding the ball also loses it.
void CGoalKeeper::PushAwayPlayers() {
  CBall* ball = Ball();
  for (const auto& [id, p] : m_ctx.players) {
    const float dx = p->Position().x - m_position.x, dz = p->Position().z - m_position.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 >= 0.64f) continue;
    float r = d2 * BrelMath::FastInvSqrt(d2);
    // A player on the keeper's spot is pushed along the keeper's facing.
    BrelVec3 away = r > 0.0f ? BrelVec3(dx / r, 0.0f, dz / r) : Forward(m_facing);
    p->MoveBy(away * (1.8f - r));
    // Players with this mask bit are still moved, but their action and any ball they hold are left
    // as they are.
    if (p->ActionMask() & 0x40) continue;
    if (p->HoldState() == 1) {
      if (ball != nullptr && ball->Holder() == p) {
        if (CAction* a = p->Layer(0))
          if (CAction* next = a->ActionQuitNext("LostBall")) next->SetParameter("true");
        ball->ResetSuperEffect();
        ball->SetSuperDrift(20.0f, 0.0f, 1, nullptr);
        const BrelVec3& q = p->Position();
        // The ball leaves along the player's own facing, aimed 10 units ahead of them, and not
        // along the push direction.
        ball->KickTowards(q + Forward(p->Yaw()) * 10.0f);
      }
    } else if (CAction* a = p->Layer(0)) {
      a->ActionQuitNext("Pushed");
    }
  }
}

// Probes straight down through the keeper from y 10 to y -10 and moves to the hit nearest its
// present height, not to the highest one. From y 0 with hits at 0.2 and -3 it rises 0.2. Without a
// map or a hit the height stays.
void CGoalKeeper::SnapToGround() {
  BrelPhyMap* map = m_ctx.PhyMap(1);
  if (map == nullptr) return;
  const BrelVec3 p = GetMatrix().GetTranslation();
  const BrelPhySegment probe(BrelVec3(p.x, 10.0f, p.z), BrelVec3(p.x, -10.0f, p.z));
  const int n = map->Collide(probe, m_groundHits, 8);
  float best = 10.0f, move = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float d = m_groundHits.GetData(i)->point.y - p.y;
    if (Abs(d) < best) {
      best = Abs(d);
      move = d;
    }
  }
  if (move != 0.0f) WTranslate(BrelVec3(0.0f, move, 0.0f));
}

// Puts the keeper back on its post for the half it is placed for. To change ends, PlaceForHalf
// must run first, as this reads m_home, m_homeFacing and the zone points.
void CGoalKeeper::Reset() {
  Identity();
  WTranslate(m_home);
  m_facing = m_homeFacing;
  RotateY(m_homeFacing);
  SnapToGround();
  // Restores the original sides, which any earlier SetFacing may have swapped.
  m_workLeft = m_zoneLeft;
  m_workRight = m_zoneRight;
  m_workTop = m_zoneTop;
  m_stateWord = 2;
  PlayAnimation("GK_noaction", true, 1.0f);
  m_animMark = 0.0f;
  if (CAction* a = GetAction(0)) a->ActionQuitNext(m_ctx.Phase() == kPhaseHalfTime ? "Half" : "GoalKeeping");
  UpdateWorldMatrix();
  m_prevPosition = m_position;
  m_passTargetId = -1;
  // Goes through ReleaseBall so that the ball is enabled again; clearing m_holdState alone would
  // leave it disabled.
  if (CBall* ball = Ball(); ball != nullptr && ball->Holder() == this) ReleaseBall(0.0f);
  // The kick-off resets the ball before the keepers: a keeper that had it
  // no longer holds it, and would otherwise never take another in a dive
  // (and throw from empty hands once one ends).
  m_holdState = 0;
  CCharacter::Reset();
}

void CGoalKeeper::ResetForKickOff(CMatchWorld& /*world*/, bool /*withBall*/) { Reset(); }

void CGoalKeeper::OnGoal(int32_t scoringTeam) {
  // Just the keeper that conceded reacts.
  if (scoringTeam == m_team) return;
  if (CAction* a = GetAction(0))
    if (CAction* next = a->ActionQuitNext("Goal")) next->SetParameter(std::to_string(scoringTeam));
}

// ---- Match items and map NPCs ----

void CGoalKeeper::AddEffect(const SItemEffectRecord& e) {
  CCharacter::AddEffect(e);
  for (const auto& m : e.mods) {
    // Types 0 to 6 index m_attrs in the order of the XML keys; others don't concern the keeper and
    // are skipped.
    if (m.type < 0 || m.type > 6) continue;
    SAttr& a = m_attrs[static_cast<size_t>(m.type)];
    // The change is a share of base, not of current, so effects don't compound and can be removed
    // in any order. With base 2 and value 0.5, current rises by 1 here and falls by 1 on removal.
    a.current += a.base * m.value;
  }
}

void CGoalKeeper::RemoveEffectAt(int index, SItemEffectRecord* /*out*/) {
  SItemEffectRecord removed;
  // Marks the slots as unused, so a mod that the base class doesn't fill in is skipped below.
  for (auto& m : removed.mods) m.type = -1;
  const int before = EffectCount();
  CCharacter::RemoveEffectAt(index, &removed);
  // An unchanged count means that nothing was removed, so there is no attribute change to undo.
  if (EffectCount() == before) return;
  for (const auto& m : removed.mods) {
    if (m.type < 0 || m.type > 6) continue;
    SAttr& a = m_attrs[static_cast<size_t>(m.type)];
    a.current -= m.value * a.base;
  }
}

// Searches from the end and removes a single effect, the last in the list with this id. It goes
// through RemoveEffectAt so that the attributes are put back too.
void CGoalKeeper::TakeEffect(int32_t id, SItemEffectRecord* /*out*/) {
  for (int i = EffectCount() - 1; i >= 0; --i) {
    if (EffectAt(i).id == id) {
      RemoveEffectAt(i, nullptr);
      return;
    }
  }
}

void CGoalKeeper::OnHitByBigMama(uint32_t value, const BrelVec3& from) {
  FaceTowards(from);
  if (m_holdState == 1) {
    if (CBall* b = Ball()) {
      b->SetDisabled(false);
      m_holdState = 0;
      b->ResetSuperEffect();
      // The ball is placed at its world position before the kick, because the kick's target is
      // measured from SimPosition.
      b->PlaceAt(b->WorldPosition());
      b->SetSuperDrift(20.0f, 0.0f, 1, nullptr);
      b->KickTowards(b->SimPosition() + Forward(m_yaw) * 10.0f);
    }
  }
  if (CAction* a = GetAction(0))
    if (CAction* next = a->ActionQuitNext("HittedbyBigMama")) next->SetParameter(std::to_string(value));
}

// ---- Queries ----

int CGoalKeeper::GetBallZone() const {
  const CBall* b = Ball();
  if (b == nullptr || b->Disabled()) return -1;
  const BrelVec3 p = b->SimPosition();
  const float dx = p.x - m_position.x, dz = p.z - m_position.z;
  const float d2 = dx * dx + dz * dz;
  // Beyond 10 units on the ground the answer is 0 at once, without the box test.
  if (d2 > 100.0f) return 0;
  const float r = b->Radius();
  const BrelVec3 mn(p.x - r, p.y - r, p.z - r), mx(p.x + r, p.y + r, p.z + r);
  const BrelVec3 &bmn = m_half.boxMin, &bmx = m_half.boxMax;
  if (mx.x >= bmn.x && mn.x <= bmx.x && mx.y >= bmn.y && mn.y <= bmx.y && mx.z >= bmn.z && mn.z <= bmx.z) return 2;
  // d2 times the inverse root of d2 is the ground distance. The height limit works upwards only: a
  // ball below the keeper's feet passes it.
  if (d2 * BrelMath::FastInvSqrt(d2) > GetAttr(1) || p.y - m_position.y >= GetAttr(2)) return 0;
  return b->Holder() == this ? -1 : 1;
}

// A negative cosine means more than a quarter turn from the home facing: home 90 and facing 270
// degrees give cos(180) = -1, so true.
bool CGoalKeeper::IsFacingAway() const { return BrelMath::Cos(m_facing - m_homeFacing) < 0.0f; }

bool CGoalKeeper::IsBallBehind() const {
  const CBall* b = Ball();
  return b != nullptr && (b->SimPosition() - m_position).Dot(Forward(m_facing)) < 0.0f;
}

// Tests the ball's path from p0 to p1 against an upright cylinder around the keeper. The path is
// first cut to the body's height, then met with the circle on the ground by a quadratic. Use t
// just when the result is true: early returns don't write it, and a failed final test leaves a
// value behind.
bool CGoalKeeper::IntersectBallPath(const BrelVec3& p0, const BrelVec3& p1, float& t) const {
  const float y = m_position.y;
  // The level ball tests the same body slab as a player (feet to 1.2 up).
  float a = y, b = y + 1.2f;
  // For a falling ball the planes change places, so that a is the one it meets first and b the one
  // it leaves by.
  if (p1.y < p0.y) {
    a = y + 1.2f;
    b = y;
  }
  BrelVec3 q0 = p0, q1 = p1;
  // The product is negative when the plane lies strictly between the two heights, so the division
  // can't be by zero. With the feet at 0, a fall from 2.0 to 1.0 crosses a = 1.2 at 0.8 of the
  // way.
  if ((a - p1.y) * (a - p0.y) < 0.0f) q0 = p0 + (p1 - p0) * ((a - p0.y) / (p1.y - p0.y));
  if ((b - p1.y) * (b - p0.y) < 0.0f) q1 = p1 + (p0 - p1) * ((b - p1.y) / (p0.y - p1.y));
  if (BallLength(q1 - q0) == 0.0f) return false;
  const float radius = m_bodyRadius + 0.2f;
  const float dx = q1.x - q0.x, dz = q1.z - q0.z;
  const float wx = q0.x - m_position.x, wz = q0.z - m_position.z;
  const float A = dx * dx + dz * dz;
  const float B = 2.0f * (dx * wx + dz * wz);
  const float disc = B * B - 4.0f * A * (wx * wx + wz * wz - radius * radius);
  // A path that just grazes the circle counts as a miss. A purely vertical one has A and B zero,
  // so it leaves here before the division by A.
  if (disc <= 0.0f) return false;
  const float root = disc * BrelMath::FastInvSqrt(disc);
  float t1 = (-B - root) / (2.0f * A), t2 = (root - B) / (2.0f * A);
  // Roots at or past the end become 2, which the final t <= 1 test rejects.
  const auto fix = [](float v) { return v < 0.0f ? 0.0f : v >= 1.0f ? 2.0f : v; };
  t1 = fix(t1);
  t2 = fix(t2);
  t = t1 < t2 ? t1 : t2;
  const float h = p0.y + (p1.y - p0.y) * t;
  return (h - a) * (h - b) <= 0.0f && t <= 1.0f;
}

// ---- Movement ----

void CGoalKeeper::SetFacing(float a) {
  // The work sides are swapped on each call, whatever the angle. That fits a half turn, which is
  // how FollowBall uses it; a smaller change would leave left and right exchanged.
  m_facing = BrelMath::WrapPi(a);
  std::swap(m_workLeft, m_workRight);
}

void CGoalKeeper::FaceTowards(const BrelVec3& p) {
  // Turns the body by the wrapped difference, so it takes the short way round. m_facing, which the
  // zone logic uses, doesn't change.
  TurnBy(BrelMath::WrapPi(BrelMath::Atan2(p.x - m_position.x, p.z - m_position.z) - m_yaw));
}

// Measures just the distance along the facing, so standing off centre on the goal line doesn't
// count. Beyond 0.3 the run target, direction and turn are stored before the switch to PrepareRun.
void CGoalKeeper::ReturnToPost() {
  const BrelVec3 o = m_position - m_home;
  if (Abs(o.Dot(Forward(m_facing))) <= 0.3f) return;
  m_runTarget = m_home;
  m_runDirection = BrelMath::Atan2(m_home.x - m_position.x, m_home.z - m_position.z);
  m_turnAngle = BrelMath::WrapPi(m_runDirection - m_yaw);
  if (CAction* a = GetAction(0)) a->ActionQuitNext("PrepareRun");
}

// Compares keeper and ball by their offsets from home across the facing. The keeper sidesteps
// while it can, and turns to the ball once it is at the end of its zone with the ball beyond that
// same end, or when the ball is behind it.
void CGoalKeeper::FollowBall() {
  const CBall* b = Ball();
  if (b == nullptr) return;
  const BrelVec3 f = Forward(m_facing);
  const BrelVec3 ok = m_position - m_home;
  const BrelVec3 lk = ok - f * ok.Dot(f);
  BrelVec3 ob = b->SimPosition() - m_home;
  ob.y = 0.0f;
  const BrelVec3 lb = ob - f * ob.Dot(f);
  const float nk = BallLength(lk), nb = BallLength(lb);
  // With a half width of 3, a keeper at 3 and a ball at 4 on the same side means turning. The
  // small tolerance allows for rounding in the keeper's clamped position.
  bool face = nk >= m_halfWidth - 0.0001f && nb >= m_halfWidth && lb.Dot(lk) > 0.0f;
  if (!face) {
    if (IsBallBehind()) {
      face = true;
    } else {
      const BrelVec3 gap(lk.x - lb.x, lk.y, lk.z - lb.z);
      // Below half a unit no step is started, so small ball movements don't keep the keeper
      // shuffling: 1.0 against 1.3 is ignored, 1.0 against 2.0 is not.
      if (BallLength(gap) >= 0.5f)
        if (CAction* a = GetAction(0)) a->ActionQuitNext("ChangePosition");
      return;
    }
  }
  const BrelVec3 d = b->SimPosition() - m_position;
  if (d.Dot(f) < 0.0f) SetFacing(m_facing + BrelMath::PI);
  TurnBy(BrelMath::WrapPi(BrelMath::Atan2(d.x, d.z) - m_yaw));
}

// Expects one end of the zone and acts when the keeper is past the half width on that end's side.
// The offset along the facing is kept: 3.4 across and 0.2 forward with a half width of 3 becomes
// the end point plus 0.2 forward.
void CGoalKeeper::ClampToZoneEnd(const BrelVec3& e) {
  const BrelVec3 f = Forward(m_facing);
  const BrelVec3 o = m_position - m_home;
  const float t = o.Dot(f);
  const BrelVec3 l = o - f * t;
  if (BallLength(l) <= m_halfWidth) return;
  if ((e - m_home).Dot(l) <= 0.0f) return;
  const BrelVec3 clamp = e + f * t;
  MoveBy(clamp - m_position);
  m_position = clamp;
}

// ---- Saves ----

int CGoalKeeper::SpeedBucket() const {
  const CBall* b = Ball();
  const float kickMax = g_pGameSetting != nullptr ? g_pGameSetting->KickPowerMax : 50.0f;
  const float weight = g_pGameSetting != nullptr ? g_pGameSetting->ballWeight : 5.0f;
  const float s = b != nullptr ? b->GetSpeed() : 0.0f;
  const auto bucket = static_cast<uint32_t>(static_cast<int32_t>(10.0f * s / (0.025f * kickMax / weight)));
  // The unsigned cast turns a negative value into a huge one, so this single test covers both ends
  // of the range.
  return bucket >= 10u ? 9 : static_cast<int>(bucket);
}

// Clamps after summing, so a negative adjustment can still offset an excess: 60 + 30 + 20 - 15 is
// 95, not 85.
int32_t CGoalKeeper::SaveChance(int list, int32_t table, int32_t adjust) const {
  int32_t c = table;
  for (const SSaveBonus& e : m_bonus[static_cast<size_t>(list)]) c += e.value;
  return Clamp100(c + adjust);
}

// Set 0 is keyed by a human player's level band, set 1 by a computer player's level and set 2 by
// the score difference. The context's table takes precedence over the global data manager. With
// neither, the row stays zero and changes nothing.
SAntiAIParams CGoalKeeper::AntiAIRow(int set, int32_t key) const {
  SAntiAIParams row{};
  if (const CGoalkeeperAITable* t = m_ctx.antiAI) {
    if (set == 0) t->GetRealVuge(m_attrModifyIndex, key, &row);
    if (set == 1) t->GetControl(m_attrModifyIndex, key, &row);
    if (set == 2) t->GetGoals(m_attrModifyIndex, key, &row);
  } else if (const CGameDataManager* d = g_pGameDataManager) {
    if (set == 0) d->GetAntiAIRealVuge(m_attrModifyIndex, key, &row);
    if (set == 1) d->GetAntiAIControl(m_attrModifyIndex, key, &row);
    if (set == 2) d->GetAntiAIGoals(m_attrModifyIndex, key, &row);
  }
  return row;
}

namespace {
// The seven attribute factors of a row, in attribute order.
void Factors(const SAntiAIParams& r, float out[7]) {
  out[0] = r.MoveSpeed;
  out[1] = r.CatchRadius;
  out[2] = r.CatchHeight;
  out[3] = r.PunchRadiusHand;
  out[4] = r.PunchRadiusHead;
  out[5] = r.PunchRadiusBody;
  out[6] = r.PunchRadiusFoot;
}
}  // namespace

void CGoalKeeper::ApplyToucherShare(const CPlayer& x, float sign) {
  const SAntiAIParams row = x.IsComputer() ? AntiAIRow(1, x.Level()) : AntiAIRow(0, x.GetLevelBand());
  float f[7];
  Factors(row, f);
  for (int j = 0; j < 7; ++j) {
    float& a = m_attrs[static_cast<size_t>(j)].current;
    const float share = a * f[j];
    a = sign < 0.0f ? a - share : a + share;
  }
}

void CGoalKeeper::ApplyGoalsShare(int32_t difference, float sign) {
  float f[7];
  Factors(AntiAIRow(2, difference), f);
  for (int j = 0; j < 7; ++j) {
    float& a = m_attrs[static_cast<size_t>(j)].current;
    const float share = f[j] * a;
    a = sign < 0.0f ? a - share : a + share;
  }
}

// Gives the points to add to a catch or punch chance: the last toucher's row plus the
// score-difference row, for example 5 and -3 making 2. Other modes, the two slowest buckets, a
// missing ball or an unknown toucher give 0.
int32_t CGoalKeeper::AntiAIAdjustment(int bucket, bool punch) const {
  if ((m_ctx.modeKind != 1 && m_ctx.modeKind != 4) || bucket < 2) return 0;
  const CBall* b = Ball();
  if (b == nullptr) return 0;
  const auto it = m_ctx.players.find(static_cast<uint32_t>(b->LastToucherId()));
  if (b->LastToucherId() < 0 || it == m_ctx.players.end()) return 0;
  const CPlayer& p = *it->second;
  const auto word = [punch](const SAntiAIParams& r) { return punch ? r.Punch : r.Catch; };
  int32_t add = 0;
  if (!p.IsComputer()) {
    add += word(AntiAIRow(0, p.GetLevelBand()));
  } else if (m_ctx.PlayInput()) {
    // The computer players' label flag is up from kick-off to the end of
    // play.
    add += word(AntiAIRow(1, p.Level()));
  }
  add += word(AntiAIRow(2, m_ctx.ScoreDifference(m_team)));
  return add;
}

void CGoalKeeper::ChooseSaveAction() {
  const CBall* b = Ball();
  if (b == nullptr) return;
  const float y = Abs(b->SimPosition().y - m_position.y);
  // Row 1 is tested first, so its height must be below row 0's for row 0 to be reachable; row 2
  // takes what is higher than both.
  const int k = y <= m_catchHeights[1] ? 1 : y <= m_catchHeights[0] ? 0 : 2;
  const int bucket = SpeedBucket();
  const int32_t d = m_ctx.Rand() % 100 + 1;  // the one draw, before any chance
  const SCatchEntry& e = CatchEntry(k, bucket);
  const int32_t cc = SaveChance(0, e.catching, AntiAIAdjustment(bucket, false));
  const int32_t pc = SaveChance(1, e.punching, AntiAIAdjustment(bucket, true));
  const int32_t tc = Clamp100(cc + pc);
  // One draw of 1..100 is split in order. With catch 30 and punch 20, draws 1 to 29 catch, 30 to
  // 49 punch, and 50 to 100 miss, so a miss takes whatever remains.
  if (d < cc) {
    StartCatch(k);
  } else if (d < tc) {
    StartPunch(k);
  } else {
    StartMiss(k);
  }
}

void CGoalKeeper::ChooseJumpSaveAction() {
  const CBall* b = Ball();
  if (b == nullptr) return;
  // Squares the body up to the facing first, since the side of the dive is worked out from
  // m_facing.
  TurnBy(m_facing - m_yaw);
  const BrelVec3 p = b->SimPosition();
  // The ball's offset across the facing: at facing 0 it is simply the x difference. Positive picks
  // rows 4 or 2, negative 3 or 1, with the higher numbers for the lower ball.
  const float e = BrelMath::Cos(m_facing) * (p.x - m_position.x) - BrelMath::Sin(m_facing) * (p.z - m_position.z);
  const float y = Abs(p.y - m_position.y);
  int j = -1;
  if (y > GetAttr(2)) j = 0;
  if (e > 0.0f) {
    j = y <= m_jumpHeights[4] ? 4 : 2;
  } else if (e < 0.0f) {
    j = y <= m_jumpHeights[3] ? 3 : 1;
  } else if (j < 0) {
    // A ball dead centre and within catch height needs no dive. It leaves before the random draw,
    // so no number is used up.
    return;
  }
  const int bucket = SpeedBucket();
  const int32_t d = m_ctx.Rand() % 100 + 1;
  const SCatchEntry& t = JumpEntry(j, bucket);
  const int32_t cc = SaveChance(0, t.catching, AntiAIAdjustment(bucket, false));
  const int32_t pc = SaveChance(1, t.punching, AntiAIAdjustment(bucket, true));
  const int32_t tc = Clamp100(cc + pc);
  if (d < cc) {
    StartJumpCatch(j);
  } else if (d < tc) {
    StartJumpPunch(j);
  } else {
    StartJumpMiss(j);
  }
}

void CGoalKeeper::SwitchBody(const char* name, int cls) {
  if (CAction* a = GetAction(0))
    if (CAction* next = a->ActionQuitNext(name)) next->SetParameter(std::to_string(cls));
}

// Takes the ball from whoever has it. With hold false, as for a punch, the previous holder still
// loses it and the keeper chances and assist are updated, but the keeper does not become its
// carrier.
void CGoalKeeper::TakeBall(bool hold) {
  CBall* b = Ball();
  if (b == nullptr) return;
  if (CCharacter* h = b->Holder()) {
    if (h->GetActorKind() == 1) {
      auto* p = static_cast<CPlayer*>(h);
      if (CAction* a = p->Layer(0))
        if (CAction* next = a->ActionQuitNext("LostBall")) next->SetParameter("true");
      if (CAction* power = p->Layer(2)) power->Wait(0.0f);
    } else if (hold && h->GetActorKind() == 6) {
      if (CAction* a = h->GetAction(0)) a->End();
    }
    b->ResetSuperEffect();
  }
  b->PrepareKeeperChances();
  b->ClearAssistPasser();
  if (!hold) return;
  b->ClearKickState();
  b->SetCarrier(this);
  b->SetDisabled(true);
  m_holdState = 1;
}

// A catch or punch on the feet takes the ball before the action switches, whereas the jump
// versions below only switch the action and leave the ball alone. A non-zero m_stateBytes[0]
// blocks all six starts.
void CGoalKeeper::StartCatch(int k) {
  if (m_stateBytes[0]) return;
  TakeBall(true);
  SwitchBody("CatchBall", k);
}
void CGoalKeeper::StartPunch(int k) {
  if (m_stateBytes[0]) return;
  TakeBall(false);
  SwitchBody("PunchBall", k);
}
void CGoalKeeper::StartMiss(int k) {
  if (!m_stateBytes[0]) SwitchBody("MissBall", k);
}
void CGoalKeeper::StartJumpCatch(int j) {
  if (!m_stateBytes[0]) SwitchBody("JumpCatchBall", j);
}
void CGoalKeeper::StartJumpPunch(int j) {
  if (!m_stateBytes[0]) SwitchBody("JumpPunchBall", j);
}
void CGoalKeeper::StartJumpMiss(int j) {
  if (!m_stateBytes[0]) SwitchBody("JumpMissBall", j);
}

void CGoalKeeper::ReleaseBall(float power) {
  CBall* b = Ball();
  if (b == nullptr) return;
  // The position is read before the ball is enabled and given its drift, then set again last, so
  // the ball leaves from where it was held.
  const BrelVec3 at = b->WorldPosition();
  b->ResetSuperEffect();
  b->SetDisabled(false);
  m_holdState = 0;
  b->SetSuperDrift(power, 0.0f, 0, nullptr);
  b->PlaceAt(at);
}

// The target travels as text, three numbers with six decimals separated by spaces; whatever parses
// the parameter depends on that layout.
void CGoalKeeper::ReleaseAction(const char* name, const BrelVec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f %.6f %.6f", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  if (CAction* a = GetAction(0))
    if (CAction* next = a->ActionQuitNext(name)) next->SetParameter(text);
}

void CGoalKeeper::ThrowBallTo(const BrelVec3& p) { ReleaseAction("ThrowBall", p); }

void CGoalKeeper::KickBallTo(const BrelVec3& p) {
  // Aims at a point one unit out along the home facing, so the kick starts with the back to the
  // goal wherever the keeper was looking.
  FaceTowards(m_position + Forward(m_homeFacing));
  ReleaseAction("KickBall", p);
}

bool CGoalKeeper::AddSaveBonus(int list, const SSaveBonus& entry) {
  if (list < 0 || list > 2) return false;
  m_bonus[static_cast<size_t>(list)].push_back(entry);
  return true;
}

void CGoalKeeper::StepSaveBonuses() {
  for (auto& list : m_bonus) {
    // Runs backwards so that an erase doesn't make the loop skip the next entry. A bonus of 3
    // frames goes on the third step; one that starts at 0 or below doesn't pass through 1 and so
    // stays.
    for (size_t i = list.size(); i-- > 0;) {
      const int32_t before = list[i].frames;
      list[i].frames = before - 1;
      if (before == 1) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// ---- Snapshot ----

void CGoalKeeper::SaveOwn(CStateWriter& out) const {
  out.F32(m_runDirection);
  out.F32(m_turnAngle);
  actorstate::WriteVec(out, m_runTarget);
  out.F32(m_facing);
  actorstate::WriteVec(out, m_workLeft);
  actorstate::WriteVec(out, m_workRight);
  actorstate::WriteVec(out, m_workTop);
  out.I32(m_passTargetId);
  out.F32(m_animMark);
  // The save bonuses and attributes change during a match (items, the
  // ball's save-chance shares): they are state too.
  for (const SAttr& a : m_attrs) {
    out.F32(a.current);
    out.F32(a.base);
  }
  for (const auto& list : m_bonus) {
    out.U32(static_cast<uint32_t>(list.size()));
    for (const SSaveBonus& e : list) {
      out.I32(e.value);
      out.I32(e.itemId);
      out.I32(e.frames);
    }
  }
  // The half the keeper is placed for.
  actorstate::WriteVec(out, m_home);
  out.F32(m_homeFacing);
  out.U8(m_half.position == m_setup.second.position && m_half.angle == m_setup.second.angle ? 1 : 0);
}

bool CGoalKeeper::RestoreOwn(CStateReader& in) {
  m_runDirection = in.F32();
  m_turnAngle = in.F32();
  m_runTarget = actorstate::ReadVec(in);
  m_facing = in.F32();
  m_workLeft = actorstate::ReadVec(in);
  m_workRight = actorstate::ReadVec(in);
  m_workTop = actorstate::ReadVec(in);
  m_passTargetId = in.I32();
  m_animMark = in.F32();
  for (SAttr& a : m_attrs) {
    a.current = in.F32();
    a.base = in.F32();
  }
  for (auto& list : m_bonus) {
    const uint32_t n = in.U32();
    // The count is checked before resize, so damaged data can't ask for a huge list. A false
    // return doesn't undo the fields already read.
    if (!in.Ok() || n > 4096) return false;
    list.resize(n);
    for (SSaveBonus& e : list) {
      e.value = in.I32();
      e.itemId = in.I32();
      e.frames = in.I32();
    }
  }
  const BrelVec3 home = actorstate::ReadVec(in);
  const float homeFacing = in.F32();
  const uint8_t second = in.U8();
  if (!in.Ok()) return false;
  // PlaceForHalf rebuilds the zone but also overwrites m_home and m_homeFacing, so the saved
  // values are put back after it.
  PlaceForHalf(second ? "Second" : "First");
  m_home = home;
  m_homeFacing = homeFacing;
  return true;
}

void CGoalKeeper::Describe(std::string& out) const {
  CCharacter::Describe(out);
  char line[200];
  std::snprintf(line, sizeof line, "keeper %d facing %.6f hold %d pass %d action %s\n", m_team,
                static_cast<double>(m_facing), m_holdState, m_passTargetId,
                GetAction(0) != nullptr ? GetAction(0)->GetName() : "-");
  out += line;
}

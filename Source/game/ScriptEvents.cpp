/*
 * Decides which events of a scripted object fire and carries out their responses. CheckEvents
 * walks the events in list order, asking the world about the target and the script about the
 * collision; RunResponses then either handles a command through Respond or hands it back to the
 * script's ExecuteCommand. The executor's own state is the event list, the ids of kept effects and
 * one m_insideWithBall flag shared by all its events. That state changes on unconfirmed steps too,
 * while showing effects and playing sounds wait for a confirmed one.
 */
#include "game/ScriptEvents.h"

#include <cmath>

#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelStringConverter.h"
#include "Engine/scene/BrelStringUtil.h"
#include "game/MatchState.h"
#include "game/ScriptActorScript.h"

namespace {
// Upper bound for each count Restore reads, so a damaged count cannot ask for a huge allocation.
constexpr uint32_t kMaxRecords = 1u << 16;

// An event without an action passes whatever the player is playing; otherwise the animation name
// must be equal.
bool ActionPasses(const ScriptEventRecord& e, const IScriptWorld& world) {
  return e.action.empty() || world.PlayerAnimation(e.actorName) == e.action;
}
}  // namespace

// `d` points from the target to the body, and `push` is along it, just long enough to bring the
// two 1.6 apart. It is written only when the result is true.
bool PoolPush(const BrelVec3& d, BrelVec3& push) {
  const float l2 = d.x * d.x + d.y * d.y + d.z * d.z;
  // Coinciding points have no direction to push along.
  if (!(l2 > 0.0f) || !std::isfinite(l2)) return false;
  const float len = l2 * BrelMath::FastInvSqrt(l2);
  // Written as a negation so that a NaN length is refused as well.
  if (!(len < 1.6f)) return false;
  const float inv = 1.0f / len;
  if (!std::isfinite(inv)) return false;
  // k is 1.6 - len: for d = (1,0,0) it is (0.8 - 0.5) * 2 = 0.6, and 1 + 0.6 gives the distance
  // 1.6.
  const float k = (0.8f - len / 2.0f) * 2.0f;
  push = BrelVec3{d.x * inv * k, d.y * inv * k, d.z * inv * k};
  return true;
}

// Without both `world` and `body` the kept ids are forgotten but nothing is hidden.
// m_insideWithBall keeps its value.
void CScriptExecutor::Clear(IScriptWorld* world, const IScriptBody* body) {
  m_events.clear();
  if (world && body)
    for (int32_t id : m_effects) world->HideEffect(*body, id);
  m_effects.clear();
}

void CScriptExecutor::CheckEvents(CScriptActorScript& script, IScriptBody& body, IScriptWorld& world) {
  for (size_t i = 0; i < m_events.size(); ++i) {
    // Responses never change the event list (no response loads a script).
    const ScriptEventRecord& e = m_events[i];
    const BrelString& name = e.actorName;
    bool fire = false;
    switch (e.type) {
      // TestCollision is not const, and its place in the && chain decides whether it runs at all.
      // Here it comes before the action test, for a touch after it; keep each order.
      case kEventHit:
        if (e.actorType == kScriptActorPlayer)
          fire = world.TargetUpdates(0, name, body) && script.TestCollision(name, false, body, world) &&
                 ActionPasses(e, world);
        else if (e.actorType == kScriptActorObject || e.actorType == kScriptActorBall)
          fire = world.TargetUpdates(e.actorType, name, body) && script.TestCollision(name, false, body, world);
        break;
      // The ball is tested with `current` false, unlike the player and the objects.
      case kEventTouch:
        if (e.actorType == kScriptActorPlayer)
          fire = world.TargetUpdates(0, name, body) && ActionPasses(e, world) &&
                 script.TestCollision(name, true, body, world);
        else if (e.actorType == kScriptActorObject)
          fire = world.TargetUpdates(1, name, body) && script.TestCollision(name, true, body, world);
        else if (e.actorType == kScriptActorBall)
          fire = world.TargetUpdates(3, name, body) && script.TestCollision(name, false, body, world);
        break;
      case kEventPickup:
        fire = e.actorType == kScriptActorPlayer && world.TargetUpdates(0, name, body) &&
               world.PlayerCanTakeItem(name) && script.TestCollision(name, false, body, world) &&
               ActionPasses(e, world);
        break;
      // Fires once per stay: the flag it sets blocks it until a leave event clears it. As the flag
      // is shared, only the first of two such events fires.
      case kEventEnterWithBall:
        if (e.actorType == kScriptActorPlayer && world.PlayerHoldsBall(name) && world.TargetUpdates(0, name, body) &&
            script.TestCollision(name, true, body, world) && !m_insideWithBall) {
          m_insideWithBall = true;
          fire = true;
        }
        break;
      // The ball is not asked for, so a player who came in with it and lost it inside still
      // triggers this.
      case kEventLeave:
        if (e.actorType == kScriptActorPlayer && world.TargetUpdates(0, name, body) &&
            !script.TestCollision(name, true, body, world) && m_insideWithBall) {
          m_insideWithBall = false;
          fire = true;
        }
        break;
      // Fires at every check while the flag is set; listed before the enter event, it starts one
      // check later.
      case kEventInside:
        fire = e.actorType == kScriptActorPlayer && world.TargetUpdates(0, name, body) && m_insideWithBall;
        break;
      default:
        break;  // 3 to 6 and unknown types: nothing
    }
    // Responses run at once, so events further down the list are tested against what they changed.
    if (fire) RunResponses(e, script, body, world);
  }
}

void CScriptExecutor::RunResponses(const ScriptEventRecord& event, CScriptActorScript& script, IScriptBody& body,
                                   IScriptWorld& world) {
  for (const ScriptCommandRecord& r : event.responses) {
    // A range test on the codes: a response meant for Respond needs a value between these two.
    if (r.code >= kScriptPool && r.code <= kScriptMoveBallToPlayer)
      Respond(event, r, script, body, world);
    else
      script.ExecuteCommand(r, body, world);
  }
}

void CScriptExecutor::Respond(const ScriptEventRecord& e, const ScriptCommandRecord& r, CScriptActorScript& script,
                              IScriptBody& body, IScriptWorld& world) {
  const BrelString text = scripttext::Narrow(r.text);
  BrelVec3 pos;
  switch (r.code) {
    case kScriptPool:
      DoPool(e, body, world);
      return;
    case kScriptEffect:
      DoEffect(r, body, world);
      return;
    case kScriptHideEffect: {
      const int32_t id = BrelStringConverter::ToInt(text);
      // The id is erased on every step because m_effects is saved state; only the hiding waits for
      // confirmation.
      if (m_effects.erase(id) && world.Confirmed()) world.HideEffect(body, id);
      return;
    }
    case kScriptSound:
      if (!world.Confirmed()) return;
      if (text.empty())
        world.PlaySound(body, "Resource\\sound\\ACA_GetItem.wav");
      else if (text == "ITM_Balloon")
        world.PlaySound(body, "Resource\\sound\\ITM_Balloon.wav");
      return;
    case kScriptRespHide:
      body.SetShown(false);
      body.ShowMarker(false);
      return;
    // The position is not used; the call only tells whether the target exists.
    case kScriptAddColObj:
      if ((e.actorType == kScriptActorPlayer || e.actorType == kScriptActorBall) &&
          world.TargetPosition(e.actorType, e.actorName, body, pos))
        script.ReportCollision(e.actorName, body, world);
      return;
    // Fewer than three parts do nothing, and further ones are ignored: "1;0;-3" sends the ball to
    // (1,0,-3).
    case kScriptMoveBallPos: {
      const auto parts = BrelStringUtil::Split(text, ",;");
      if (parts.size() < 3) return;
      world.MoveBall({BrelStringConverter::ToFloat(parts[0]), BrelStringConverter::ToFloat(parts[1]),
                      BrelStringConverter::ToFloat(parts[2])});
      return;
    }
    case kScriptHideObj:
      world.ShowObject(text, false);
      return;
    case kScriptShowObj:
      world.ShowObject(text, true);
      return;
    case kScriptShowObjRandom:
      DoShowObjRandom(r, world);
      return;
    case kScriptAddPlayerItem:
      if (e.actorType == kScriptActorPlayer) world.AddPlayerItem(e.actorName, BrelStringConverter::ToInt(text));
      return;
    case kScriptMoveBallToPlayer:
      // An unknown name sends the ball to the origin instead of leaving it in place.
      if (!world.ActorPosition(text, pos)) pos = BrelVec3{0.0f, 0.0f, 0.0f};
      world.MoveBall(pos);
      return;
    default:
      return;
  }
}

// Against an object the target gives way, hence the negated push; against the player the body
// itself moves and is clamped here.
void CScriptExecutor::DoPool(const ScriptEventRecord& e, IScriptBody& body, IScriptWorld& world) {
  BrelVec3 target, push;
  if (e.actorType == kScriptActorObject) {
    if (!world.TargetPosition(1, e.actorName, body, target)) return;
    if (PoolPush(body.Position() - target, push)) world.MoveObject(e.actorName, -push);
  } else if (e.actorType == kScriptActorPlayer) {
    if (!world.TargetPosition(0, e.actorName, body, target)) return;
    if (PoolPush(body.Position() - target, push)) {
      body.Translate(push);
      ClampToPitch(body);
    }
  }
}

void CScriptExecutor::DoEffect(const ScriptCommandRecord& r, IScriptBody& body, IScriptWorld& world) {
  const auto parts = BrelStringUtil::Split(scripttext::Narrow(r.text), ",;");
  SScriptEffect fx;
  auto f = [&](size_t i) { return BrelStringConverter::ToFloat(parts[i]); };
  // The number of parts picks the layout: name and optional yaw at the object, or name, x, y, z,
  // yaw and optional id. "fx;1;0;2;90;7" gives position (1,0,2), yaw 90, id 7. Other counts show
  // nothing, except 7, where only the name and the id are read.
  switch (parts.size()) {
    case 1:
    case 2:
      fx.atActor = true;
      fx.position = body.Position();
      if (parts.size() == 2) fx.yawDegrees = f(1);
      break;
    case 5:
    case 6:
      fx.position = {f(1), f(2), f(3)};
      fx.yawDegrees = f(4);
      break;
    case 7:
      fx.onScreen = true;
      break;
    default:
      return;
  }
  fx.name = parts[0];
  if (parts.size() >= 6) {
    const int32_t id = BrelStringConverter::ToInt(parts[5]);
    // A second effect under a kept id still shows but is not kept.
    if (m_effects.insert(id).second) fx.id = id;
  }
  if (world.Confirmed()) world.ShowEffect(body, fx);
}

void CScriptExecutor::DoShowObjRandom(const ScriptCommandRecord& r, IScriptWorld& world) {
  const auto names = BrelStringUtil::Split(scripttext::Narrow(r.text), ",;");
  // Also keeps the modulo below from dividing by zero; no draw is made in this case.
  if (names.empty()) return;
  // A fixed number of draws from the match generator, so every client
  // draws alike; the last draw is shown when it names an object.
  const int draws = std::min<int>(1 + 2 * static_cast<int>(names.size()), kShowRandomMaxDraws);
  // Three names make 1 + 2 * 3 = 7 draws unless the cap is lower; a last draw of 10 picks 10 % 3 =
  // 1, the second name.
  size_t pick = 0;
  for (int i = 0; i < draws; ++i) pick = static_cast<size_t>(world.MatchRand()) % names.size();
  world.ShowObject(names[pick], true);
}

void CScriptExecutor::Save(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_events.size()));
  for (const ScriptEventRecord& e : m_events) {
    out.I32(e.id);
    out.I32(e.type);
    out.I32(e.actorType);
    scripttext::SaveNarrow(out, e.actorName);
    scripttext::SaveNarrow(out, e.action);
    out.U32(static_cast<uint32_t>(e.responses.size()));
    for (const ScriptCommandRecord& r : e.responses) r.Save(out);
  }
  // A std::set iterates in ascending order, so equal sets write equal bytes however the ids were
  // added.
  out.U32(static_cast<uint32_t>(m_effects.size()));
  for (int32_t id : m_effects) out.I32(id);
  out.Bool(m_insideWithBall);
}

// Everything is read into locals and moved into the members at the end, so a failed restore leaves
// the executor as it was.
bool CScriptExecutor::Restore(CStateReader& in) {
  std::vector<ScriptEventRecord> events;
  uint32_t n = in.U32();
  // The count is checked against what is left in the stream before resize allocates for it.
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  events.resize(n);
  for (ScriptEventRecord& e : events) {
    e.id = in.I32();
    e.type = in.I32();
    e.actorType = in.I32();
    if (!scripttext::RestoreNarrow(in, e.actorName) || !scripttext::RestoreNarrow(in, e.action)) return false;
    const uint32_t k = in.U32();
    if (!in.Ok() || k > kMaxRecords || k > in.Left()) return false;
    e.responses.resize(k);
    for (ScriptCommandRecord& r : e.responses)
      if (!r.Restore(in)) return false;
  }
  n = in.U32();
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  std::set<int32_t> effects;
  for (uint32_t i = 0; i < n; ++i) effects.insert(in.I32());
  const bool inside = in.Bool();
  if (!in.Ok()) return false;
  m_events = std::move(events);
  m_effects = std::move(effects);
  m_insideWithBall = inside;
  return true;
}

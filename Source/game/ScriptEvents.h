#pragma once
// The events of a scripted map object: every frame its script runs, each
// event's condition (the local player, the ball or another map object
// touching the object; first contact, continuous contact, item pickup,
// carrying the ball in and out) is tested in file order and, when it holds,
// the event's responses run. Responses move the ball, push objects apart,
// show and hide objects and effects, play sounds, give the player an item
// and report hits to the mission's scoring; other codes run as commands of
// the object's script.
#include <cstdint>
#include <set>
#include <vector>

#include "Engine/scene/BrelVec3.h"
#include "game/EventScript.h"

class CScriptActorScript;
class IScriptBody;
class IScriptWorld;
class CStateWriter;
class CStateReader;

// ScriptEventType.
enum EScriptEventType : int32_t {
  kEventHit = 0,
  kEventTouch = 1,
  kEventPickup = 2,
  kEventEnterWithBall = 7,
  kEventLeave = 8,
  kEventInside = 9,
};

// SHOW_OBJ_RANDOM draws at most this many names per response.
constexpr int kShowRandomMaxDraws = 64;

class CScriptExecutor {
 public:
  void AddEvent(const ScriptEventRecord& event) { m_events.push_back(event); }
  // Events emptied and every kept effect hidden.
  void Clear(IScriptWorld* world, const IScriptBody* body);
  void CheckEvents(CScriptActorScript& script, IScriptBody& body, IScriptWorld& world);
  void RunResponses(const ScriptEventRecord& event, CScriptActorScript& script, IScriptBody& body,
                    IScriptWorld& world);

  const std::vector<ScriptEventRecord>& Events() const { return m_events; }
  bool InsideWithBall() const { return m_insideWithBall; }
  const std::set<int32_t>& EffectIds() const { return m_effects; }

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);

 private:
  void Respond(const ScriptEventRecord& event, const ScriptCommandRecord& r, CScriptActorScript& script,
               IScriptBody& body, IScriptWorld& world);
  void DoPool(const ScriptEventRecord& event, IScriptBody& body, IScriptWorld& world);
  void DoEffect(const ScriptCommandRecord& r, IScriptBody& body, IScriptWorld& world);
  void DoShowObjRandom(const ScriptCommandRecord& r, IScriptWorld& world);

  std::vector<ScriptEventRecord> m_events;
  std::set<int32_t> m_effects;  // ids of the kept effects
  bool m_insideWithBall = false;
};

// The push of POOL: the vector that puts a point at `from` + d, where d is
// the other point minus `from`, 1.6 away along d when it is nearer; false
// (no push) when it is 1.6 or more away or the points coincide.
bool PoolPush(const BrelVec3& d, BrelVec3& push);

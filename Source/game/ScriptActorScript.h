#pragma once
// The script part of a scripted map object: its event script's command
// list (one command per frame while running, with IF / ELSE / ENDIF, jumps
// and labels), the collision targets its commands register, and the
// executor of its events. It works against two small interfaces, the
// object's own body (IScriptBody) and the match around it (IScriptWorld),
// so the map's scene node, the headless match and the tests drive the same
// code. All of it is saved byte for byte with the match state.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "Engine/scene/BrelAABB.h"
#include "Engine/scene/BrelString.h"
#include "Engine/scene/BrelVec3.h"
#include "game/EventScript.h"
#include "game/ScriptEvents.h"

class CStateWriter;
class CStateReader;

// The pitch rectangle a pushed object is kept inside.
constexpr float kScriptPitchMinX = -28.5f, kScriptPitchMaxX = 28.5f;
constexpr float kScriptPitchMinZ = -16.5f, kScriptPitchMaxZ = 14.5f;

// What a script needs of the object it runs on.
class IScriptBody {
 public:
  virtual ~IScriptBody() = default;
  virtual int32_t ScriptId() const = 0;
  // The object's update is on.
  virtual bool IsUpdating() const = 0;
  // Rendering and update together.
  virtual void SetShown(bool on) = 0;
  // The marker arrow above the object.
  virtual void ShowMarker(bool on) = 0;
  // Plays a looping animation on the object's model; false when it has none
  // of that name.
  virtual bool PlayAnimation(const BrelString& name) = 0;
  virtual BrelVec3 Position() const = 0;
  virtual void Translate(const BrelVec3& delta) = 0;
  // The object's box (its own, else its model's) in world space.
  virtual BrelAABB WorldBox() const = 0;
};

// An effect a response shows; id -1 when the effect is not kept.
struct SScriptEffect {
  BrelString name;
  BrelVec3 position;
  float yawDegrees = 0.0f;
  int32_t id = -1;
  bool atActor = false;  // placed at the object
  bool onScreen = false;  // the 7-part form: on the mode's screen view
};

// What a script needs of the match: look-ups by name and the hooks of the
// mission mode. Kinds of collision targets: 1 the local player by its alias
// "SelfPlayer", 2 the ball, 4 a map object by name. Event actor types: 0
// the local player, 1 a map object, 3 the ball.
class IScriptWorld {
 public:
  virtual ~IScriptWorld() = default;
  // A mission is in progress (ADDCOLLISIONACTOR and hit reports need it).
  virtual bool MissionActive() const = 0;
  // A confirmed step: presentation (effects, sounds) only then.
  virtual bool Confirmed() const { return true; }
  // The box of a registered target; false when it does not exist now.
  virtual bool TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const = 0;
  // The event's target exists and updates (a map object: and is not `self`).
  virtual bool TargetUpdates(int32_t actorType, const BrelString& name, const IScriptBody& self) const = 0;
  virtual bool TargetPosition(int32_t actorType, const BrelString& name, const IScriptBody& self,
                              BrelVec3& position) const = 0;
  // The local player's current animation name.
  virtual BrelString PlayerAnimation(const BrelString& name) const = 0;
  virtual bool PlayerCanTakeItem(const BrelString& name) const = 0;
  virtual bool PlayerHoldsBall(const BrelString& name) const = 0;
  virtual void AddPlayerItem(const BrelString& name, int32_t itemId) = 0;
  // Moves a map object; a scripted object is then kept inside the pitch.
  virtual void MoveObject(const BrelString& name, const BrelVec3& delta) = 0;
  virtual bool ShowObject(const BrelString& name, bool on) = 0;  // false: no such object
  virtual bool ObjectRenders(const BrelString& name) const = 0;
  // The ball to a point as MOVEBALLPOS does; false without a ball.
  virtual bool MoveBall(const BrelVec3& position) = 0;
  // The mission mode's actor look-up by display name.
  virtual bool ActorPosition(const BrelString& name, BrelVec3& position) const = 0;
  // A counted hit for the mission's scoring.
  virtual void OnObjectHit(const IScriptBody& actor, int32_t kind, const BrelString& target) = 0;
  virtual void ShowEffect(const IScriptBody& actor, const SScriptEffect& effect) = 0;
  virtual void HideEffect(const IScriptBody& actor, int32_t id) = 0;
  virtual void PlaySound(const IScriptBody& actor, const char* file) = 0;
  // One draw of the match's synchronised generator (0 to 32767).
  virtual int32_t MatchRand() = 0;
};

// CollisionTarget: the target is looked up by kind and name at every test.
struct SScriptCollisionTarget {
  int32_t kind = 0;
  BrelString name;
  bool inside = false;
  bool hitPending = false;
};

class CScriptActorScript {
 public:
  // Load: collision targets, commands and events are replaced and the kept
  // effects hidden (through `world` when given); the label table, the
  // index, the running flag and the IF stack stay (Reset clears those).
  // False when the file does not parse.
  bool Load(const SEventScript& script, IScriptWorld* world = nullptr, const IScriptBody* body = nullptr);
  bool LoadFile(const std::string& path, IScriptWorld* world = nullptr, const IScriptBody* body = nullptr);
  // Index -1, labels, events and commands emptied.
  void Clear(IScriptWorld* world, const IScriptBody* body);
  // Index -1, labels emptied, not running (the body's placement is the
  // caller's).
  void Reset();
  void SetRunning(bool on) { m_running = on; }
  bool IsRunning() const { return m_running; }

  // The frame's work: the next command, then the events (when the body
  // updates).
  void Update(IScriptBody& body, IScriptWorld& world);
  void StepScript(IScriptBody& body, IScriptWorld& world);
  void ExecuteCommand(const ScriptCommandRecord& record, IScriptBody& body, IScriptWorld& world);
  bool TestCollision(const BrelString& name, bool current, const IScriptBody& body, const IScriptWorld& world);
  void ReportCollision(const BrelString& name, const IScriptBody& body, IScriptWorld& world);

  static bool EvaluateCondition(const BrelWString& text) { return text != u"FALSE"; }
  int32_t FindLabel(const BrelWString& name) const;
  void SetCommandIndex(int32_t index) { m_index = index; }
  int32_t CommandIndex() const { return m_index; }
  int32_t SkipDepth() const { return m_skipDepth; }
  size_t IfDepth() const { return m_ifStack.size(); }
  const std::vector<ScriptCommandRecord>& Commands() const { return m_commands; }
  const std::map<BrelString, SScriptCollisionTarget, BrelStringLess>& Targets() const { return m_targets; }
  CScriptExecutor& Executor() { return m_executor; }
  const CScriptExecutor& Executor() const { return m_executor; }

  void IncrementCounter() { ++m_counter; }
  int32_t GetCounter() const { return m_counter; }
  bool GetFlag() const { return m_flag; }
  void SetFlag(bool on) { m_flag = on; }

  void Save(CStateWriter& out) const;
  bool Restore(CStateReader& in);

 private:
  std::vector<ScriptCommandRecord> m_commands;
  std::map<BrelWString, int32_t> m_labels;
  std::map<BrelString, SScriptCollisionTarget, BrelStringLess> m_targets;
  std::deque<bool> m_ifStack;  // front: the innermost open IF
  CScriptExecutor m_executor;
  int32_t m_index = -1;
  int32_t m_skipDepth = 0;
  int32_t m_counter = 0;
  bool m_running = false;
  bool m_flag = false;
};

// Moves a body into the pitch rectangle (y unchanged).
void ClampToPitch(IScriptBody& body);

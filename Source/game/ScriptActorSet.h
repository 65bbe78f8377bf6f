#pragma once
// The scripted map objects of a match as one match actor: the world steps
// every object's script once per game frame in their list order, and saves
// each object's script and body with the match state, so the rollback, the
// state hash and the desync dump see what the scripts did.
//
// The set answers the scripts' questions about map objects itself (by
// name, among its objects) and hands everything else (the local player,
// the ball, the mission's hooks, effects and sounds) to the match's
// IScriptWorld, which the mission mode or a test provides. Its draws come
// from the match's synchronised generator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/MatchActor.h"
#include "game/ScriptActorScript.h"

// The actor kind of the set in the match snapshot.
constexpr EMatchActorKind kScriptObjectsKind = static_cast<EMatchActorKind>(1003);

// A scripted object: its body and its script.
class IScriptObject : public IScriptBody {
 public:
  virtual const BrelString& ObjectName() const = 0;
  virtual CScriptActorScript& Script() = 0;
  virtual bool Renders() const = 0;
  virtual void SaveBody(CStateWriter& out) const = 0;
  virtual bool RestoreBody(CStateReader& in) = 0;
};

// A scripted object without a scene node (headless matches): a box of the
// given half extents at its position, shown or hidden, its marker and its
// animation by name.
class CScriptObject : public IScriptObject {
 public:
  CScriptObject(BrelString name, int32_t id, const BrelVec3& position, const BrelVec3& halfExtents);
  const BrelString& ObjectName() const override { return m_name; }
  CScriptActorScript& Script() override { return m_script; }
  bool Renders() const override { return m_shown; }
  int32_t ScriptId() const override { return m_id; }
  bool IsUpdating() const override { return m_shown; }
  void SetShown(bool on) override { m_shown = on; }
  void ShowMarker(bool on) override { m_marker = on; }
  bool PlayAnimation(const BrelString& name) override;
  BrelVec3 Position() const override { return m_position; }
  void Translate(const BrelVec3& d) override { m_position += d; }
  BrelAABB WorldBox() const override;
  void SaveBody(CStateWriter& out) const override;
  bool RestoreBody(CStateReader& in) override;

  bool MarkerShown() const { return m_marker; }
  const BrelString& Animation() const { return m_animation; }
  // The animations its model has (none: every name plays).
  void SetAnimations(std::vector<BrelString> names) { m_animations = std::move(names); }

 private:
  BrelString m_name;
  int32_t m_id;
  BrelVec3 m_position;
  BrelVec3 m_half;
  BrelString m_animation;
  std::vector<BrelString> m_animations;
  CScriptActorScript m_script;
  bool m_shown = true;
  bool m_marker = false;
};

class CScriptActorSet : public IMatchActor, public IScriptWorld {
 public:
  // `match` answers what is not about map objects; it may be null (no
  // player, no ball, no mission).
  explicit CScriptActorSet(IScriptWorld* match = nullptr) : m_match(match) {}
  void SetMatch(IScriptWorld* match) { m_match = match; }
  // The set owns the object.
  IScriptObject* Add(std::unique_ptr<IScriptObject> object);
  // An object owned elsewhere (the map's script actors), alive as long as
  // the set.
  IScriptObject* AddExternal(IScriptObject* object);
  IScriptObject* Find(const BrelString& name) const;
  size_t Count() const { return m_objects.size(); }
  IScriptObject& Object(size_t i) const { return *m_objects[i]; }

  // ---- IMatchActor ----
  EMatchActorKind Kind() const override { return kScriptObjectsKind; }
  int32_t Id() const override { return 0; }
  void Step(CMatchWorld& world) override;
  void SaveState(CStateWriter& out) const override;
  bool RestoreState(CStateReader& in) override;
  void Describe(std::string& out) const override;

  // ---- IScriptWorld: objects here, the rest to the match ----
  bool MissionActive() const override { return m_match && m_match->MissionActive(); }
  bool Confirmed() const override;
  bool TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const override;
  bool TargetUpdates(int32_t actorType, const BrelString& name, const IScriptBody& self) const override;
  bool TargetPosition(int32_t actorType, const BrelString& name, const IScriptBody& self,
                      BrelVec3& position) const override;
  BrelString PlayerAnimation(const BrelString& name) const override;
  bool PlayerCanTakeItem(const BrelString& name) const override;
  bool PlayerHoldsBall(const BrelString& name) const override;
  void AddPlayerItem(const BrelString& name, int32_t itemId) override;
  void MoveObject(const BrelString& name, const BrelVec3& delta) override;
  bool ShowObject(const BrelString& name, bool on) override;
  bool ObjectRenders(const BrelString& name) const override;
  bool MoveBall(const BrelVec3& position) override;
  bool ActorPosition(const BrelString& name, BrelVec3& position) const override;
  void OnObjectHit(const IScriptBody& actor, int32_t kind, const BrelString& target) override;
  void ShowEffect(const IScriptBody& actor, const SScriptEffect& effect) override;
  void HideEffect(const IScriptBody& actor, int32_t id) override;
  void PlaySound(const IScriptBody& actor, const char* file) override;
  int32_t MatchRand() override;

 private:
  std::vector<IScriptObject*> m_objects;  // in stepping order
  std::vector<std::unique_ptr<IScriptObject>> m_owned;
  IScriptWorld* m_match;
  CMatchWorld* m_world = nullptr;  // during Step
};

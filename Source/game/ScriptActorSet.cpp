/*
 * Steps a match's scripted objects and answers their scripts' look-ups by name. Step passes the
 * set itself as the scripts' world: a question about a map object is tried against m_objects first
 * and goes on to m_match when no object has that name, other questions go to m_match directly, and
 * a null m_match gives false, an empty string or 0. m_world is set only while Step runs; Confirmed
 * and MatchRand depend on it. Saving and restoring walk m_objects in list order, so both sides
 * must have added the same objects in the same order.
 */
#include "game/ScriptActorSet.h"

#include "game/MatchWorld.h"

CScriptObject::CScriptObject(BrelString name, int32_t id, const BrelVec3& position, const BrelVec3& halfExtents)
    : m_name(std::move(name)), m_id(id), m_position(position), m_half(halfExtents) {}

// With a list set, an unknown name returns false and the current animation stays as it was.
bool CScriptObject::PlayAnimation(const BrelString& name) {
  if (!m_animations.empty()) {
    bool known = false;
    for (const BrelString& a : m_animations) known = known || a == name;
    if (!known) return false;
  }
  m_animation = name;
  return true;
}

// The position is the box's centre: half extents (1,2,1) at (5,0,3) give (4,-2,2) to (6,2,4).
BrelAABB CScriptObject::WorldBox() const { return BrelAABB(m_position - m_half, m_position + m_half); }

// Half extents, id and the animation list are not written, so a restored object must have been set
// up with the same ones.
void CScriptObject::SaveBody(CStateWriter& out) const {
  const float p[3] = {m_position.x, m_position.y, m_position.z};
  out.Vec3(p);
  out.Bool(m_shown);
  out.Bool(m_marker);
  scripttext::SaveNarrow(out, m_animation);
}

// Reads in SaveBody's order into locals and assigns only once the stream proved good, so a failed
// read leaves the body unchanged.
bool CScriptObject::RestoreBody(CStateReader& in) {
  float p[3];
  in.Vec3(p);
  const bool shown = in.Bool(), marker = in.Bool();
  BrelString anim;
  if (!scripttext::RestoreNarrow(in, anim) || !in.Ok()) return false;
  m_position = BrelVec3{p[0], p[1], p[2]};
  m_shown = shown;
  m_marker = marker;
  m_animation = std::move(anim);
  return true;
}

// m_owned keeps the object alive while m_objects holds the plain pointer, which stays valid when
// either vector grows.
IScriptObject* CScriptActorSet::Add(std::unique_ptr<IScriptObject> object) {
  m_owned.push_back(std::move(object));
  return AddExternal(m_owned.back().get());
}

IScriptObject* CScriptActorSet::AddExternal(IScriptObject* object) {
  if (object) m_objects.push_back(object);
  return object;
}

// The first match wins: a second object of the same name is still stepped but cannot be reached by
// name.
IScriptObject* CScriptActorSet::Find(const BrelString& name) const {
  for (IScriptObject* o : m_objects)
    if (o->ObjectName() == name) return o;
  return nullptr;
}

// Objects run one after another, so a later script already sees what an earlier one moved or hid
// in the same frame.
void CScriptActorSet::Step(CMatchWorld& world) {
  m_world = &world;
  for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->Script().Update(*m_objects[i], *this);
  m_world = nullptr;
}

void CScriptActorSet::SaveState(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_objects.size()));
  for (const auto& o : m_objects) {
    scripttext::SaveNarrow(out, o->ObjectName());
    o->SaveBody(out);
    o->Script().Save(out);
  }
}

// Names are compared position by position, so the same objects in another order are refused too.
bool CScriptActorSet::RestoreState(CStateReader& in) {
  // The objects are the map's: a snapshot must list the same ones.
  if (in.U32() != m_objects.size() || !in.Ok()) return false;
  for (const auto& o : m_objects) {
    BrelString name;
    if (!scripttext::RestoreNarrow(in, name) || name != o->ObjectName()) return false;
    if (!o->RestoreBody(in) || !o->Script().Restore(in)) return false;
  }
  return in.Ok();
}

void CScriptActorSet::Describe(std::string& out) const {
  out += "script-objects";
  for (const auto& o : m_objects) {
    const BrelVec3 p = o->Position();
    const CScriptActorScript& s = o->Script();
    out += BrelString::Format(" [%s cmd %d run %d shown %d at %.3f,%.3f,%.3f]", o->ObjectName().c_str(),
                              s.CommandIndex(), s.IsRunning() ? 1 : 0, o->Renders() ? 1 : 0, p.x, p.y, p.z);
  }
}

// Outside Step there is no world to ask and the answer is true, so effects and sounds are not held
// back then.
bool CScriptActorSet::Confirmed() const { return m_world ? m_world->Confirmed() : true; }

bool CScriptActorSet::TargetBox(int32_t kind, const BrelString& name, BrelAABB& box) const {
  if (kind == 4) {
    IScriptObject* o = Find(name);
    if (!o) return m_match && m_match->TargetBox(kind, name, box);
    box = o->WorldBox();
    return true;
  }
  return m_match && m_match->TargetBox(kind, name, box);
}

bool CScriptActorSet::TargetUpdates(int32_t actorType, const BrelString& name, const IScriptBody& self) const {
  if (actorType == kScriptActorObject) {
    IScriptObject* o = Find(name);
    // A known name is settled here: the object itself or one not updating gives false without
    // asking the match.
    if (o) return o != &self && o->IsUpdating();
  }
  return m_match && m_match->TargetUpdates(actorType, name, self);
}

bool CScriptActorSet::TargetPosition(int32_t actorType, const BrelString& name, const IScriptBody& self,
                                     BrelVec3& position) const {
  if (actorType == kScriptActorObject) {
    IScriptObject* o = Find(name);
    if (o) {
      // An object is never its own target; `position` is left untouched.
      if (o == &self) return false;
      position = o->Position();
      return true;
    }
  }
  return m_match && m_match->TargetPosition(actorType, name, self, position);
}

BrelString CScriptActorSet::PlayerAnimation(const BrelString& name) const {
  return m_match ? m_match->PlayerAnimation(name) : BrelString();
}
bool CScriptActorSet::PlayerCanTakeItem(const BrelString& name) const {
  return m_match && m_match->PlayerCanTakeItem(name);
}
bool CScriptActorSet::PlayerHoldsBall(const BrelString& name) const {
  return m_match && m_match->PlayerHoldsBall(name);
}
void CScriptActorSet::AddPlayerItem(const BrelString& name, int32_t itemId) {
  if (m_match) m_match->AddPlayerItem(name, itemId);
}

void CScriptActorSet::MoveObject(const BrelString& name, const BrelVec3& delta) {
  // The clamp follows the move, so a push past the edge ends on the pitch border. For other names
  // the match does the whole move.
  if (IScriptObject* o = Find(name)) {
    o->Translate(delta);
    ClampToPitch(*o);
  } else if (m_match) {
    m_match->MoveObject(name, delta);
  }
}

bool CScriptActorSet::ShowObject(const BrelString& name, bool on) {
  if (IScriptObject* o = Find(name)) {
    o->SetShown(on);
    o->ShowMarker(false);  // shown or hidden by a script, its marker stays hidden
    return true;
  }
  return m_match && m_match->ShowObject(name, on);
}

bool CScriptActorSet::ObjectRenders(const BrelString& name) const {
  if (IScriptObject* o = Find(name)) return o->Renders();
  return m_match && m_match->ObjectRenders(name);
}

bool CScriptActorSet::MoveBall(const BrelVec3& position) { return m_match && m_match->MoveBall(position); }
bool CScriptActorSet::ActorPosition(const BrelString& name, BrelVec3& position) const {
  return m_match && m_match->ActorPosition(name, position);
}
void CScriptActorSet::OnObjectHit(const IScriptBody& actor, int32_t kind, const BrelString& target) {
  if (m_match) m_match->OnObjectHit(actor, kind, target);
}
void CScriptActorSet::ShowEffect(const IScriptBody& actor, const SScriptEffect& effect) {
  if (m_match) m_match->ShowEffect(actor, effect);
}
void CScriptActorSet::HideEffect(const IScriptBody& actor, int32_t id) {
  if (m_match) m_match->HideEffect(actor, id);
}
void CScriptActorSet::PlaySound(const IScriptBody& actor, const char* file) {
  if (m_match) m_match->PlaySound(actor, file);
}
// A draw during Step comes from the stepped world's generator, not from m_match, which serves only
// calls made outside it.
int32_t CScriptActorSet::MatchRand() {
  if (m_world) return m_world->Random().Rand();
  return m_match ? m_match->MatchRand() : 0;
}

/*
 * Runs an object's event script: a command list stepped one entry per update, and events the
 * executor checks against the same body and world. m_index is the command executed last, -1 before
 * the first, and jumps work by rewriting it. IF results sit on a stack with the innermost at the
 * front, while m_skipDepth counts the IFs nested inside a branch not taken. Collision targets
 * registered by commands keep their enter and report state between calls, and Save and Restore
 * carry all this with the match state.
 */
#include "game/ScriptActorScript.h"

#include <algorithm>

#include "game/MatchState.h"

namespace {
// Collision target kinds of ADDCOLLISIONACTOR.
constexpr int32_t kTargetPlayer = 1, kTargetBall = 2, kTargetObject = 4;
// Bounds of what a snapshot may hold (a restore refuses more).
constexpr uint32_t kMaxRecords = 1u << 16;
}  // namespace

bool CScriptActorScript::Load(const SEventScript& script, IScriptWorld* world, const IScriptBody* body) {
  m_targets.clear();
  m_executor.Clear(world, body);
  m_commands = script.commands;
  for (const auto& [name, pos] : script.labels) m_labels.emplace(name, pos);
  for (const ScriptEventRecord& e : script.events) m_executor.AddEvent(e);
  m_targets.clear();
  return true;
}

bool CScriptActorScript::LoadFile(const std::string& path, IScriptWorld* world, const IScriptBody* body) {
  m_targets.clear();
  m_commands.clear();
  m_executor.Clear(world, body);
  // Parsed into a local, so a file that fails halfway leaves none of its commands or events in the
  // script.
  SEventScript script;
  if (!LoadEventScriptFile(path, script)) return false;
  return Load(script, world, body);
}

void CScriptActorScript::Clear(IScriptWorld* world, const IScriptBody* body) {
  m_index = -1;
  m_labels.clear();
  m_executor.Clear(world, body);
  m_commands.clear();
}

void CScriptActorScript::Reset() {
  m_index = -1;
  m_labels.clear();
  m_running = false;
}

// Gives -1 for an unknown name; the jump commands then do nothing and the script goes on with the
// next command.
int32_t CScriptActorScript::FindLabel(const BrelWString& name) const {
  auto it = m_labels.find(name);
  return it == m_labels.end() ? -1 : it->second;
}

void CScriptActorScript::Update(IScriptBody& body, IScriptWorld& world) {
  if (!m_running) return;
  StepScript(body, world);
  // Events are checked after the command, so one that stops the body's updates also stops the
  // event check in this same update. The check goes on after the last command has run.
  if (body.IsUpdating()) m_executor.CheckEvents(*this, body, world);
}

void CScriptActorScript::StepScript(IScriptBody& body, IScriptWorld& world) {
  const int32_t n = static_cast<int32_t>(m_commands.size());
  // At n - 1 the last command has run and the script stays ended; an empty list stops here too, as
  // -1 is already n - 1.
  if (m_index < -1 || m_index >= n - 1) return;
  ++m_index;
  ExecuteCommand(m_commands[static_cast<size_t>(m_index)], body, world);
}

void CScriptActorScript::ExecuteCommand(const ScriptCommandRecord& r, IScriptBody& body, IScriptWorld& world) {
  const bool skipping = !m_ifStack.empty() && !m_ifStack.front();
  if (skipping && r.code != kScriptIf && r.code != kScriptElse && r.code != kScriptEndIf) return;
  const int32_t n = static_cast<int32_t>(m_commands.size());
  switch (r.code) {
    case kScriptAddCollisionActor: {
      // Outside a mission the command is used up without registering its target.
      if (!world.MissionActive()) return;
      if (r.intParam != kTargetPlayer && r.intParam != kTargetBall && r.intParam != kTargetObject) return;
      const BrelString name = scripttext::Narrow(r.text);
      // A name already registered keeps its first entry, with its kind and its inside and pending
      // flags.
      m_targets.emplace(name, SScriptCollisionTarget{r.intParam, name, false, false});
      return;
    }
    case kScriptHide:
      body.SetShown(false);
      body.ShowMarker(false);
      return;
    case kScriptGotoCommand: {
      // A jump whose next command lies outside the list ends the script.
      const int64_t next = static_cast<int64_t>(m_index) + r.intParam;
      if (next < 0 || next >= n) {
        m_index = n - 1;
        return;
      }
      // One less than the target, because StepScript increments before it executes: at command 5 a
      // parameter of -2 gives next 3 and m_index 2, so the next update runs command 3. The sum is
      // 64-bit so that a huge parameter cannot overflow.
      m_index = static_cast<int32_t>(next - 1);
      return;
    }
    case kScriptIf:
      // An IF inside a skipped branch is only counted, its condition not evaluated. For IF
      // (false), IF, ELSE, ENDIF, ELSE: the inner IF raises the depth to 1, its ELSE is ignored,
      // its ENDIF lowers the depth to 0, and the outer ELSE turns the front true.
      if (skipping) ++m_skipDepth;
      if (m_skipDepth != 0) return;
      m_ifStack.push_front(EvaluateCondition(r.text));
      return;
    case kScriptElse:
      if (m_skipDepth == 0 && !m_ifStack.empty()) m_ifStack.front() = !m_ifStack.front();
      return;
    case kScriptEndIf:
      if (m_skipDepth == 0 && !m_ifStack.empty()) m_ifStack.pop_front();
      // A depth above 0 means this ENDIF closes a counted IF, so the stack was not popped above
      // and only the count drops.
      if (!m_ifStack.empty() && !m_ifStack.front() && m_skipDepth > 0) --m_skipDepth;
      return;
    case kScriptLabel: {
      const int32_t at = FindLabel(r.text);
      if (at < 0) return;
      if (at >= n) {
        m_index = n - 1;  // outside the list: the script ends
        return;
      }
      // The next update runs command at + 1. The open IFs are dropped, so what follows runs
      // unconditionally until a new IF.
      m_index = at;
      m_ifStack.clear();
      return;
    }
    case kScriptGoto: {
      const int32_t at = FindLabel(r.text);
      if (at >= 0) m_index = at < n ? at : n - 1;
      return;
    }
    case kScriptPlayAnimation:
      body.PlayAnimation(scripttext::Narrow(r.text));
      return;
    default:
      return;
  }
}

// Turns overlap into a single hit per entry: hitPending is set when the boxes first meet and stays
// set until ReportCollision takes it or they part. With `current` the result is the overlap
// itself, otherwise the pending hit. A body that is not updating returns early and leaves the
// flags as they were.
bool CScriptActorScript::TestCollision(const BrelString& name, bool current, const IScriptBody& body,
                                       const IScriptWorld& world) {
  if (!body.IsUpdating()) return false;
  auto it = m_targets.find(name);
  if (it == m_targets.end()) return false;
  SScriptCollisionTarget& t = it->second;
  BrelAABB other;
  bool overlap = false;
  // A target whose box the world cannot give counts as not overlapping, which ends the contact and
  // drops a pending hit.
  if ((t.kind == kTargetPlayer || t.kind == kTargetBall || t.kind == kTargetObject) &&
      world.TargetBox(t.kind, t.name, other))
    overlap = body.WorldBox().Intersects(other);
  if (overlap && !t.inside) {
    t.inside = true;
    t.hitPending = true;
  } else if (!overlap) {
    t.inside = false;
    t.hitPending = false;
  }
  return current ? overlap : t.hitPending;
}

void CScriptActorScript::ReportCollision(const BrelString& name, const IScriptBody& body, IScriptWorld& world) {
  // Outside a mission the hit is not consumed and stays pending.
  if (!world.MissionActive()) return;
  auto it = m_targets.find(name);
  if (it == m_targets.end() || !it->second.hitPending) return;
  world.OnObjectHit(body, it->second.kind, name);
  it->second.hitPending = false;
}

// Moves the body by the difference only, so a position 2 past the x maximum is translated by -2;
// the height is never changed and a body within the limits gets no Translate call.
void ClampToPitch(IScriptBody& body) {
  const BrelVec3 p = body.Position();
  BrelVec3 c = p;
  if (c.x < kScriptPitchMinX) c.x = kScriptPitchMinX;
  if (c.x > kScriptPitchMaxX) c.x = kScriptPitchMaxX;
  if (c.z < kScriptPitchMinZ) c.z = kScriptPitchMinZ;
  if (c.z > kScriptPitchMaxZ) c.z = kScriptPitchMaxZ;
  if (c.x != p.x || c.z != p.z) body.Translate({c.x - p.x, 0.0f, c.z - p.z});
}

// Restore reads the fields in exactly this order, so the two must change together.
void CScriptActorScript::Save(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_commands.size()));
  for (const ScriptCommandRecord& r : m_commands) r.Save(out);
  out.U32(static_cast<uint32_t>(m_labels.size()));
  for (const auto& [name, pos] : m_labels) {
    scripttext::SaveText(out, name);
    out.I32(pos);
  }
  out.U32(static_cast<uint32_t>(m_targets.size()));
  for (const auto& [name, t] : m_targets) {
    scripttext::SaveNarrow(out, name);
    out.I32(t.kind);
    out.Bool(t.inside);
    out.Bool(t.hitPending);
  }
  out.U32(static_cast<uint32_t>(m_ifStack.size()));
  for (bool b : m_ifStack) out.Bool(b);
  m_executor.Save(out);
  out.I32(m_index);
  out.I32(m_skipDepth);
  out.I32(m_counter);
  out.Bool(m_running);
  out.Bool(m_flag);
}

bool CScriptActorScript::Restore(CStateReader& in) {
  // Everything is read into a temporary that replaces this script only at the end, so a refused
  // snapshot leaves the current script untouched.
  CScriptActorScript s;
  uint32_t n = in.U32();
  // The count is checked before the resize, so a damaged one cannot ask for a huge allocation.
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  s.m_commands.resize(n);
  for (ScriptCommandRecord& r : s.m_commands)
    if (!r.Restore(in)) return false;
  n = in.U32();
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  for (uint32_t i = 0; i < n; ++i) {
    BrelWString name;
    if (!scripttext::RestoreText(in, name)) return false;
    const int32_t pos = in.I32();
    // A label must point at an existing command; with an empty command list any label is refused.
    if (pos < 0 || pos >= static_cast<int32_t>(s.m_commands.size())) return false;
    s.m_labels.emplace(std::move(name), pos);
  }
  n = in.U32();
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  for (uint32_t i = 0; i < n; ++i) {
    SScriptCollisionTarget t;
    if (!scripttext::RestoreNarrow(in, t.name)) return false;
    t.kind = in.I32();
    t.inside = in.Bool();
    t.hitPending = in.Bool();
    s.m_targets.emplace(t.name, t);
  }
  n = in.U32();
  if (!in.Ok() || n > kMaxRecords || n > in.Left()) return false;
  for (uint32_t i = 0; i < n; ++i) s.m_ifStack.push_back(in.Bool());
  if (!s.m_executor.Restore(in)) return false;
  s.m_index = in.I32();
  s.m_skipDepth = in.I32();
  s.m_counter = in.I32();
  s.m_running = in.Bool();
  s.m_flag = in.Bool();
  // The index may run from -1 to the last command. For an empty list the max with 1 lets 0 through
  // as well, where StepScript does nothing.
  if (!in.Ok() || s.m_index < -1 || s.m_index >= static_cast<int32_t>(std::max<size_t>(s.m_commands.size(), 1)))
    return false;
  *this = std::move(s);
  return true;
}

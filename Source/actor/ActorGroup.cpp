/*
 * Keeps actors in one vector in the order they joined and passes whole-group operations down that
 * order. Attach hangs an actor under the group's node and numbers it from a running counter; Step
 * runs the members, then sweeps out those no longer kept. SaveState and RestoreState use that
 * number, with kind and id, to pair snapshot records with live members. FindWorldCharacter
 * searches a world's groups and lone characters.
 */
#include "actor/ActorGroup.h"

#include <cstdio>

#include "game/MatchWorld.h"

CActorGroup::CActorGroup(const char* nodeName, EMatchActorKind kind, int32_t id)
    : m_node(BrelString(nodeName)), m_kind(kind), m_id(id) {}

// Members are destroyed in reverse order of declaration, so the actors go while m_node, their
// parent, still exists.
CActorGroup::~CActorGroup() = default;

void CActorGroup::ResetAll() {
  for (auto& a : m_actors) a->Reset();
}

void CActorGroup::Attach(std::unique_ptr<CCharacter> actor) {
  if (!actor) return;
  // The vector owns the actor; the node only shows it.
  actor->Dependent(false);
  m_node.AddChild(actor.get());
  actor->SetGroupId(m_nextId++);
  m_actors.push_back(std::move(actor));
}

void CActorGroup::RemoveActors() {
  // The index advances only past a kept actor: an erase shifts the next one into slot i, which
  // must be tested as well.
  for (size_t i = 0; i < m_actors.size();) {
    if (m_actors[i]->Keep()) {
      ++i;
      continue;
    }
    // Item actors' and boxes' owners (the dropper) forget them here.
    if (CCharacter* owner = m_actors[i]->GroupOwner()) owner->RemoveFromLists(m_actors[i].get());
    m_actors.erase(m_actors.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

CCharacter* CActorGroup::GetAt(int index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return m_actors[static_cast<size_t>(index)].get();
}

CCharacter* CActorGroup::FindByName(const std::string& name) const {
  for (const auto& a : m_actors)
    if (a->CharacterName() == name) return a.get();
  return nullptr;
}

void CActorGroup::Step(CMatchWorld& world) {
  // Reading size() on each pass keeps the loop valid if a step attaches to this group; the
  // newcomer is then stepped in the same pass.
  for (size_t i = 0; i < m_actors.size(); ++i) m_actors[i]->Step(world);
  RemoveActors();
}

// Goes through the virtual ResetAll, so CItemGroup's empty override leaves its actors as they are.
void CActorGroup::ResetForKickOff(CMatchWorld&, bool) { ResetAll(); }

void CActorGroup::SaveState(CStateWriter& out) const {
  out.I32(m_nextId);
  out.U32(static_cast<uint32_t>(m_actors.size()));
  for (const auto& a : m_actors) {
    out.I32(static_cast<int32_t>(a->Kind()));
    out.I32(a->Id());
    out.I32(a->GroupId());
    // The length is patched in afterwards: with at = 100 and a 40-byte body, Size() is 144 and 144
    // - 100 - 4 gives 40.
    const size_t at = out.Size();
    out.U32(0);
    a->SaveState(out);
    out.PatchU32(at, static_cast<uint32_t>(out.Size() - at - 4));
  }
}

bool CActorGroup::RestoreState(CStateReader& in) {
  const int32_t nextId = in.I32();
  const uint32_t n = in.U32();
  // The count is checked before reserve, so a bad one cannot ask for a huge allocation.
  if (!in.Ok() || n > 4096) return false;
  std::vector<std::unique_ptr<CCharacter>> next;
  next.reserve(n);
  bool ok = true;
  for (uint32_t i = 0; i < n && ok; ++i) {
    const int32_t kind = in.I32();
    const int32_t id = in.I32();
    const int32_t groupId = in.I32();
    uint32_t len = 0;
    const uint8_t* bytes = in.Block(len);
    if (!in.Ok()) {
      ok = false;
      break;
    }
    std::unique_ptr<CCharacter> a;
    for (auto& held : m_actors) {
      // A slot whose actor was already moved out is null, hence the test of held first.
      if (held && held->GroupId() == groupId && static_cast<int32_t>(held->Kind()) == kind && held->Id() == id) {
        a = std::move(held);
        break;
      }
    }
    // No live member matches, so one is made; it takes the snapshot's group id below, not a fresh
    // one.
    if (!a && m_creator) {
      a = m_creator(kind, id);
      if (a) {
        a->Dependent(false);
        m_node.AddChild(a.get());
      }
    }
    if (!a) {
      ok = false;
      break;
    }
    a->SetGroupId(groupId);
    CStateReader member(bytes, len);
    ok = a->RestoreState(member);
    next.push_back(std::move(a));
  }
  if (!ok) {
    // Keep what could be matched: a failed restore leaves no dangling node.
    for (auto& a : next) m_actors.push_back(std::move(a));
    return false;
  }
  // The members now stand in snapshot order, and the assignment destroys those no record claimed.
  m_actors = std::move(next);
  m_nextId = nextId;
  return true;
}

void CActorGroup::Describe(std::string& out) const {
  char line[96];
  std::snprintf(line, sizeof line, "group %s: %d actors, next id %d\n", m_node.GetName().c_str(), Size(), m_nextId);
  out += line;
  for (const auto& a : m_actors) {
    out += "  ";
    a->Describe(out);
  }
}

CCharacter* FindWorldCharacter(const CMatchWorld& world, int32_t kind, int32_t id) {
  // Groups of that kind first: the river couple reports the crowd's kind
  // from inside the map NPC group, and group ids repeat between groups.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < world.ActorCount(); ++i) {
      IMatchActor& a = world.Actor(i);
      // The actors say what they are (no class-tree walk per actor).
      if (auto* g = const_cast<CActorGroup*>(a.AsGroup())) {
        // Pass 0 takes groups of the wanted kind, pass 1 the others.
        if ((static_cast<int32_t>(g->Kind()) == kind) != (pass == 0)) continue;
        for (int k = 0; k < g->Size(); ++k) {
          CCharacter* c = g->GetAt(k);
          if (c->GetActorKind() == kind && c->Id() == id) return c;
        }
      } else if (auto* c = const_cast<CCharacter*>(a.AsCharacter());
                 pass == 0 && c != nullptr && c->GetActorKind() == kind && c->Id() == id) {
        return c;
      }
    }
  }
  return nullptr;
}

/*
 * Steps a character's actions through their states and lets a finished one hand its slot to the
 * follower it named. CActionList::Update runs Process slot by slot and replaces or removes an
 * action that comes back done. The list owns the actions in its slots, and an action owns the
 * chain behind m_next; the destructor does not free that chain, so DeleteNextChain has to come
 * before a delete. Saving writes names and fields, from which restoring rebuilds the chains
 * through the registry.
 */
#include "actor/Action.h"

#include <algorithm>
#include <cstdio>

#include "actor/ActorState.h"

namespace {
constexpr uint32_t kChainEnd = 0;
constexpr uint32_t kChainMore = 1;
// Guards a restore against bytes that do not come from SaveChain.
constexpr int kMaxChain = 16;
constexpr uint32_t kMaxName = 64;

using actorstate::ReadText;
using actorstate::WriteText;
}  // namespace

// ---- Registry ----

bool CActionRegistry::Register(const char* name, Creator creator, int32_t flag) {
  if (name == nullptr) return false;
  auto [it, added] = m_entries.try_emplace(name);
  if (!added) return false;
  it->second.name = name;
  it->second.creator = creator;
  it->second.flag = flag;
  return true;
}

CAction* CActionRegistry::Create(std::string_view name, CActionList* owner) const {
  const auto it = m_entries.find(name);
  if (it == m_entries.end() || it->second.creator == nullptr) return nullptr;
  CAction* a = it->second.creator(owner);
  // The entry's address doubles as the action's id; a map node stays where it is when other names
  // are registered, so ids taken earlier keep matching.
  if (a != nullptr) a->SetRegistry(this, &it->second);
  return a;
}

ActionId CActionRegistry::Id(std::string_view name) const {
  const auto it = m_entries.find(name);
  return it != m_entries.end() ? &it->second : nullptr;
}

// ---- Action ----

CAction::CAction(CActionList* owner)
    : m_list(owner), m_owner(owner != nullptr ? owner->ListOwner() : nullptr) {}

CAction::~CAction() = default;

int32_t CAction::Process(float dt) {
  // A wait that runs out lets the action go on in this same call: after Wait(0.5), steps of 0.25
  // leave 0.25, then 0, and the second step also runs Update if the action was running. A wait
  // time of zero or less is not counted down and holds until another call changes the state.
  if (m_state == kActWaiting && m_waitTime > 0.0f) {
    m_waitTime -= dt;
    if (m_waitTime <= 0.0f) {
      m_state = m_savedState;
      m_waitTime = 0.0f;
    }
  }
  if (m_state == kActNew) {
    if (CanStart()) {
      Enter();
      // Enter may itself have called End or Wait, and that state must stand.
      if (m_state == kActNew) m_state = kActRunning;
    } else {
      m_state = kActDone;
    }
  }
  if (m_state == kActRunning) Update(dt);
  if (m_state == kActEnding) {
    Exit();
    m_state = kActDone;
  }
  return m_state;
}

void CAction::End() {
  if (m_state != kActEnding) m_savedState = m_state;
  m_state = kActEnding;
}

void CAction::Wait(float time) {
  // Only the first Wait saves the state; saving again while waiting would make Resume restore the
  // wait itself.
  if (m_state != kActWaiting) m_savedState = m_state;
  m_state = kActWaiting;
  m_waitTime = time;
}

void CAction::Resume() {
  if (m_state != kActWaiting) return;
  m_state = m_savedState;
  m_waitTime = 0.0f;
}

void CAction::SetParameter(std::string_view p) {
  if (p.size() > m_parameter.capacity() && m_list != nullptr) m_list->LendParameterText(m_parameter);
  m_parameter.assign(p.data(), p.size());
}

namespace {
// A follower goes through its list, which keeps its text's storage.
void DeleteFollower(CAction* a) {
  if (CActionList* list = a->List())
    list->DropFollower(a);
  else
    delete a;
}
}  // namespace

CAction* CAction::SetNextAction(std::string_view name) {
  // The old follower's own chain goes first, or its members would be left without an owner. An
  // empty name then stops below, which makes it the way to cancel a follower.
  if (m_next != nullptr) {
    m_next->DeleteNextChain();
    DeleteFollower(m_next);
    m_next = nullptr;
  }
  if (name.empty() || m_registry == nullptr) return nullptr;
  m_next = m_registry->Create(name, m_list);
  if (m_next != nullptr) m_next->m_return = m_return;
  return m_next;
}

CAction* CAction::ActionQuitNext(std::string_view name) {
  CAction* next = SetNextAction(name);
  End();
  return next;
}

CAction* CAction::ActionQuitReturn() {
  // The return action may already be queued; deleting it here would leave m_next pointing at freed
  // memory.
  if (m_next != nullptr && m_next != m_return) {
    m_next->DeleteNextChain();
    DeleteFollower(m_next);
  }
  m_next = m_return;
  End();
  return m_next;
}

void CAction::DeleteNextChain() {
  if (m_next != nullptr) {
    m_next->DeleteNextChain();
    DeleteFollower(m_next);
    m_next = nullptr;
  }
}

void CAction::SaveChain(CStateWriter& out) const {
  out.I32(m_state);
  out.I32(m_savedState);
  out.F32(m_waitTime);
  WriteText(out, m_parameter);
  out.I32(m_argument);
  // No length is written for these fields, so RestoreFields has to read exactly what SaveFields
  // wrote or everything after it shifts.
  SaveFields(out);
  if (m_next != nullptr) {
    out.U32(kChainMore);
    WriteText(out, m_next->GetName());
    m_next->SaveChain(out);
  } else {
    out.U32(kChainEnd);
  }
}

bool CAction::RestoreChain(CStateReader& in) {
  for (CAction* a = this; a != nullptr;) {
    a->m_state = in.I32();
    a->m_savedState = in.I32();
    a->m_waitTime = in.F32();
    if (!ReadText(in, a->m_parameter, 4096)) return false;
    a->m_argument = in.I32();
    a->RestoreFields(in);
    // A reused action may still hold followers from before the restore; the bytes alone decide the
    // new chain.
    a->DeleteNextChain();
    const uint32_t more = in.U32();
    if (!in.Ok()) return false;
    if (more == kChainEnd) return true;
    std::string name;
    if (more != kChainMore || !ReadText(in, name, kMaxName)) return false;
    if (a->m_registry == nullptr) return false;
    a->m_next = a->m_registry->Create(name, a->m_list);
    if (a->m_next == nullptr) return false;
    a->m_next->m_return = a->m_return;
    a = a->m_next;
  }
  return true;
}

// ---- Action list ----

void CActionList::StockStorage(size_t lists, size_t moreTexts, size_t textRoom) {
  BrelRecycleBin<std::vector<CAction*>>::Stock(lists, kActionRoom);
  // With 20 lists and 10 more texts this asks for 20 * 3 + 10 = 70 texts, each with room for at
  // least 48 bytes.
  BrelRecycleBin<std::string>::Stock(lists * kSpareTexts + moreTexts, std::max(kSpareText, textRoom));
}

CActionList::~CActionList() {
  ClearActions();
  BrelRecycleBin<std::vector<CAction*>>::Give(m_actions);
  for (std::string& t : m_spareTexts) BrelRecycleBin<std::string>::Give(t);
}

void CActionList::ClearActions() {
  for (CAction* a : m_actions) {
    a->DeleteNextChain();
    a->Release();
    delete a;
  }
  m_actions.clear();
}

CAction* CActionList::GetAction(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_actions[static_cast<size_t>(index)];
}

CAction* CActionList::Find(std::string_view name) const {
  for (CAction* a : m_actions)
    if (name == a->GetName()) return a;
  return nullptr;
}

CAction* CActionList::GetOrCreate(std::string_view name) {
  if (CAction* a = Find(name)) return a;
  if (m_registry == nullptr) return nullptr;
  CAction* a = m_registry->Create(name, this);
  if (a != nullptr) m_actions.push_back(a);
  return a;
}

void CActionList::RemoveAt(size_t i) {
  CAction* s = m_actions[i];
  // Taken out before it is deleted, so the list holds no dead pointer meanwhile; the later slots
  // move down by one.
  m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(i));
  s->DeleteNextChain();
  Drop(s);
}

void CActionList::LendParameterText(std::string& text) {
  // Kept texts work as a stack: a lend from three takes index 2 and leaves the count at 2, and the
  // next Drop with storage to keep fills index 2 again.
  if (m_spareCount > 0 && m_spareTexts[m_spareCount - 1].capacity() > text.capacity())
    text.swap(m_spareTexts[--m_spareCount]);
}

void CActionList::Drop(CAction* a) {
  if (m_spareCount < kSpareTexts && a->Parameter().capacity() > std::string().capacity()) {
    // The slot holds the small text a lend left; the action takes it along.
    a->SwapParameterText(m_spareTexts[m_spareCount++]);
  }
  delete a;
}

void CActionList::Update(float dt) {
  // Fixed at the start: an action appended during a step waits for the next update.
  size_t n = m_actions.size();
  size_t i = 0;
  // Followers that end at once and name a follower again (a data file's
  // actions can) would take a slot round for good within one update: after
  // kMaxFollowersPerUpdate the slot's next follower waits for the next one.
  uint32_t followers = 0;
  while (i < n) {
    CAction* s = m_actions[i];
    if (s->Process(dt) != kActDone) {
      ++i;
      followers = 0;
      continue;
    }
    CAction* next = s->GetNextAction();
    if (next != nullptr) {
      CAction* held = Find(next->GetName());
      if (held == nullptr || held == s) {
        // The follower takes the slot and runs in this same update.
        m_actions[i] = next;
        s->TakeNext();
        Drop(s);
        if (++followers >= kMaxFollowersPerUpdate) {
          ++i;
          followers = 0;
        }
        continue;
      }
      // Another slot holds the follower's name: both go.
      RemoveAt(i);
      --n;
      continue;
    }
    RemoveAt(i);
    --n;
  }
}

void CActionList::StopAll() {
  for (CAction* a : m_actions) {
    // An empty name cancels the follower, so the next Update removes the action; going straight to
    // done skips Exit.
    a->SetNextAction(std::string());
    a->ForceState(kActDone);
  }
}

void CActionList::SaveActions(CStateWriter& out) const {
  out.U32(static_cast<uint32_t>(m_actions.size()));
  for (const CAction* a : m_actions) {
    WriteText(out, a->GetName());
    a->SaveChain(out);
  }
}

bool CActionList::RestoreActions(CStateReader& in) {
  const uint32_t n = in.U32();
  if (!in.Ok() || n > 64) return false;
  // Reuse the held actions of the same names in the same slots (no
  // allocation when the layers did not change).
  std::vector<CAction*> keep;
  keep.reserve(n);
  bool ok = true;
  for (uint32_t k = 0; k < n && ok; ++k) {
    std::string name;
    if (!ReadText(in, name, kMaxName)) {
      ok = false;
      break;
    }
    CAction* a = nullptr;
    if (k < m_actions.size() && m_actions[k] != nullptr && name == m_actions[k]->GetName()) {
      a = m_actions[k];
      // The emptied slot marks the action as reused. With A, B held and A, C saved, A is kept, C
      // is created and the loop below deletes only B.
      m_actions[k] = nullptr;
    } else if (m_registry != nullptr) {
      a = m_registry->Create(name, this);
    }
    if (a == nullptr) {
      ok = false;
      break;
    }
    // Added before its fields are read, so the list owns it even if the restore fails halfway.
    keep.push_back(a);
    ok = a->RestoreChain(in);
  }
  for (CAction* a : m_actions) {
    if (a == nullptr) continue;
    a->DeleteNextChain();
    delete a;
  }
  m_actions = std::move(keep);
  return ok;
}

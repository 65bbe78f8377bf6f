/*
 * Keeps a match's actors, flow state, tasks and frame count, advances them frame by frame, and
 * turns them into bytes and back. ApplyInput hands a frame's records to the players, StepActors
 * steps the actors and counts the frame, and UpdateTasks runs the tasks; the caller drives all
 * three. Save defines what counts as match state: Hash runs over its bytes and Restore reads them
 * back field by field, so Save and Restore must change together. Each change to the actor list
 * goes through ActorsChanged, which marks the per-kind lists stale; ActorsOf rebuilds them on the
 * next lookup, and the finders by id and index rely on it.
 */
#include "game/MatchWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Platform/ByteOrder.h"

namespace {
constexpr uint32_t kMagic = 0x574D4259;  // "YBMW"
constexpr uint32_t kVersion = 1;
// Bytes of one actor's header in the snapshot: kind, id, block length.
constexpr size_t kActorHeader = 12;
}  // namespace

const char* MatchActorKindName(EMatchActorKind kind) {
  switch (kind) {
    case EMatchActorKind::Player: return "player";
    case EMatchActorKind::Ball: return "ball";
    case EMatchActorKind::GoalKeeper: return "goalkeeper";
    case EMatchActorKind::Spectators: return "spectators";
    case EMatchActorKind::MapNpcs: return "map-npcs";
    case EMatchActorKind::ItemDropper: return "item-dropper";
    case EMatchActorKind::ItemActor: return "item";
    case EMatchActorKind::ItemBox: return "item-box";
  }
  return "unknown";
}

namespace {
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kP5 = 0x27D4EB2F165667C5ull;

// r must stay within 1 to 63: a 64-bit shift by 64, which r = 0 would cause, is undefined. The
// callers pass constants in that range.
constexpr uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
inline uint64_t Round(uint64_t acc, uint64_t in) { return Rotl(acc + in * kP2, 31) * kP1; }
inline uint64_t Merge(uint64_t h, uint64_t acc) { return (h ^ Round(0, acc)) * kP1 + kP4; }
}  // namespace

// Four independent lanes of little-endian words, so the state of a whole
// match (several kilobytes a frame) hashes at memory speed.
uint64_t HashBytes(const uint8_t* data, size_t size, uint64_t seed) {
  const uint8_t* p = data;
  const uint8_t* const end = data + size;
  uint64_t h;
  // The lanes need at least one full 32-byte block; shorter input starts from the seed alone. With
  // 45 bytes the loop runs once and leaves 13, which the tail takes as one 8-byte word, one 4-byte
  // word and one single byte.
  if (size >= 32) {
    uint64_t a = seed + kP1 + kP2, b = seed + kP2, c = seed, d = seed - kP1;
    do {
      a = Round(a, yb::LoadLE<uint64_t>(p));
      b = Round(b, yb::LoadLE<uint64_t>(p + 8));
      c = Round(c, yb::LoadLE<uint64_t>(p + 16));
      d = Round(d, yb::LoadLE<uint64_t>(p + 24));
      p += 32;
    } while (end - p >= 32);
    h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18);
    h = Merge(Merge(Merge(Merge(h, a), b), c), d);
  } else {
    h = seed + kP5;
  }
  // Mixing in the length makes it part of the result, not just the bytes that were read.
  h += static_cast<uint64_t>(size);
  for (; end - p >= 8; p += 8) h = Rotl(h ^ Round(0, yb::LoadLE<uint64_t>(p)), 27) * kP1 + kP4;
  if (end - p >= 4) {
    h = Rotl(h ^ (static_cast<uint64_t>(yb::LoadLE<uint32_t>(p)) * kP1), 23) * kP2 + kP3;
    p += 4;
  }
  for (; p < end; ++p) h = Rotl(h ^ (static_cast<uint64_t>(*p) * kP5), 11) * kP1;
  // The last shifts and multiplications spread late input over all 64 bits; without them the final
  // bytes would barely reach some of the bits.
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

// Everything is in frames at the given fps. Example: fps 60, 14400 match frames, intro and half
// time on, fade 3 s, break 20 s, ratio 0.1. Play is 14400 - 360 = 14040, the break (20 + 9) * 60 =
// 1740, a half (14040 - 1740) / 2 = 6150 and the countdown 615.
SPeriodPlan SPeriodPlan::Compute(int32_t fps, int32_t matchFrames, bool intro, bool halfTime, bool countdown,
                                 bool singlePeriod, int32_t fadeTime, int32_t halfTimeSeconds,
                                 float redZoneRatio) {
  SPeriodPlan p;
  p.fps = fps;
  p.matchFrames = matchFrames;
  p.intro = intro;
  p.halfTime = halfTime;
  p.countdown = countdown;
  p.singlePeriod = singlePeriod;
  p.fadeFrames = fadeTime * fps;
  p.playFrames = intro ? matchFrames - 6 * fps : matchFrames;
  p.breakFrames = halfTime ? (halfTimeSeconds + 3 * fadeTime) * fps : 0;
  // A single period takes the whole play time and ignores breakFrames, even if halfTime is set.
  // With two halves the integer division drops an odd frame.
  p.halfFrames = singlePeriod ? p.playFrames : (p.playFrames - p.breakFrames) / 2;
  // Rounded half up, in single precision like the rest of the match.
  p.countdownFrames =
      countdown ? static_cast<int32_t>(std::floor(static_cast<float>(p.halfFrames) * redZoneRatio + 0.5f)) : 0;
  return p;
}

void SMatchFlowState::SetPeriod(const char* name) {
  // Save writes all the bytes of period, so leftovers of a longer earlier name would change the
  // hash of an otherwise equal state. Copying at most size - 1 characters also keeps the last byte
  // zero: names over 7 characters are cut.
  std::memset(period, 0, sizeof period);
  std::strncpy(period, name, sizeof period - 1);
}

namespace {
// One count for every world: a world made where another stood never
// repeats a version that one handed out.
std::atomic<uint64_t> g_actorsVersions{0};
}  // namespace

CMatchWorld::CMatchWorld(CMatchRandom* random)
    : m_random(random ? random : &m_ownRandom), m_actorsVersion(++g_actorsVersions) {
  m_scratch.Reserve(64 * 1024);  // a match's whole state (some 15 KB), so the hash never grows it
}

// Must follow every change to m_actors: ActorsOf would otherwise hand out pointers to actors that
// are gone, and callers that keep a list by its version would not notice.
void CMatchWorld::ActorsChanged() {
  m_byKindStale = true;
  m_actorsVersion = ++g_actorsVersions;
}

CMatchWorld::~CMatchWorld() { ReleaseActors(); }

void CMatchWorld::ReleaseActors() {
  // All actors let go before the first one is destroyed, so each ReleaseHold still runs while the
  // other actors exist.
  for (const std::unique_ptr<IMatchActor>& a : m_actors) a->ReleaseHold();
  m_actors.clear();
  ActorsChanged();
}

// The count is clamped to 0..kMaxSlots, and places past it go back to the default (playerId -1),
// so nothing of an earlier, longer table remains.
void CMatchWorld::SetSlots(const SMatchSlot* slots, int count) {
  if (count < 0) count = 0;
  if (count > matchinput::kMaxSlots) count = matchinput::kMaxSlots;
  m_slotCount = count;
  for (int i = 0; i < matchinput::kMaxSlots; ++i) m_slots[static_cast<size_t>(i)] = i < count ? slots[i] : SMatchSlot{};
}

// The world takes ownership. The returned pointer survives growth of the vector, because only the
// owning pointers move and not the actor itself.
IMatchActor* CMatchWorld::AddActor(std::unique_ptr<IMatchActor> actor) {
  m_actors.push_back(std::move(actor));
  ActorsChanged();
  return m_actors.back().get();
}

// During a step the removal is only noted: erasing at once would shift the indexes under the loop
// in StepActors, and could destroy the actor whose Step is still running.
void CMatchWorld::RemoveActor(const IMatchActor* actor) {
  m_removed.push_back(actor);
  if (!m_stepping) DropRemoved();
}

void CMatchWorld::DropRemoved() {
  if (m_removed.empty()) return;
  // The noted pointers are only compared, not dereferenced, so noting an actor twice, or one that
  // is not in the list, does no harm.
  std::erase_if(m_actors, [this](const std::unique_ptr<IMatchActor>& a) {
    for (const IMatchActor* r : m_removed)
      if (r == a.get()) return true;
    return false;
  });
  m_removed.clear();
  ActorsChanged();
}

// Slots, plan, factory, flow handler and random generator are kept; a new match that needs others
// must set them itself.
void CMatchWorld::Reset() {
  m_removed.clear();
  ReleaseActors();
  m_tasks.Clear();
  m_flow = SMatchFlowState{};
  m_frame = 0;
  m_confirmed = 1;
  m_events.Clear();
}

// The lists are rebuilt only when stale, and emptied rather than freed so their capacity is
// reused. A kind without a list gets a shared empty one, so the returned reference is valid in
// that case too.
const std::vector<IMatchActor*>& CMatchWorld::ActorsOf(EMatchActorKind kind) const {
  if (m_byKindStale) {
    for (SKindList& l : m_byKind) l.actors.clear();
    for (const auto& a : m_actors) {
      if (!a) continue;  // a restore rebuilding the list
      const EMatchActorKind k = a->Kind();
      auto l = std::find_if(m_byKind.begin(), m_byKind.end(), [k](const SKindList& e) { return e.kind == k; });
      if (l == m_byKind.end()) l = m_byKind.insert(m_byKind.end(), SKindList{k, {}});
      l->actors.push_back(a.get());
    }
    m_byKindStale = false;
  }
  for (const SKindList& l : m_byKind)
    if (l.kind == kind) return l.actors;
  static const std::vector<IMatchActor*> kNone;
  return kNone;
}

IMatchActor* CMatchWorld::FindActor(EMatchActorKind kind, int32_t id) const {
  for (IMatchActor* a : ActorsOf(kind))
    if (a->Id() == id) return a;
  return nullptr;
}

IMatchActor* CMatchWorld::Ball() const {
  const std::vector<IMatchActor*>& balls = ActorsOf(EMatchActorKind::Ball);
  return balls.empty() ? nullptr : balls.front();
}

// The index is the player's rank by id, not by place in the actor list, so it does not depend on
// the order of joining: with ids 30, 10 and 20, player 20 has index 1. Ids compare as unsigned,
// which ranks negative ones after all others. A rank above kMax gives -1.
int32_t CMatchWorld::PlayerIndex(int32_t playerId) const {
  if (FindPlayer(playerId) == nullptr) return -1;
  int32_t rank = 0;
  for (const IMatchActor* a : ActorsOf(EMatchActorKind::Player))
    if (static_cast<uint32_t>(a->Id()) < static_cast<uint32_t>(playerId)) ++rank;
  return rank <= matchindex::kMax ? rank : -1;
}

IMatchActor* CMatchWorld::PlayerAtIndex(int32_t index) const {
  if (index < 0 || index > matchindex::kMax) return nullptr;
  for (IMatchActor* a : ActorsOf(EMatchActorKind::Player))
    if (PlayerIndex(a->Id()) == index) return a;
  return nullptr;
}

int CMatchWorld::ApplyInput(const SMatchFrameInput& input) {
  int rejected = 0;
  for (int s = 0; s < m_slotCount; ++s) {
    const SSlotInput& in = input.slots[s];
    if (in.Empty()) continue;
    const int32_t playerId = m_slots[static_cast<size_t>(s)].playerId;
    // Records carry only the low byte of the player's id, so the comparison needs the same cut: id
    // 300 is expected as 44.
    const auto wireId = static_cast<uint8_t>(playerId & 0xFF);
    IMatchActor* player = FindPlayer(playerId);
    if (player == nullptr) {
      // Without the player actor all of the slot's records count as rejected: 2 control, 1 SA and
      // 1 item record add 4.
      rejected += in.controlCount + in.saCount + in.itemCount;
      continue;
    }
    for (int k = 0; k < in.controlCount; ++k) {
      const SMatchCommand& c = in.control[k];
      if (c.playerId != wireId || !IsIssuedCommandKind(c.kind)) {
        ++rejected;
        continue;
      }
      player->AddControl(c);
    }
    for (int k = 0; k < in.saCount; ++k) {
      if (in.sa[k].playerId != wireId) {
        ++rejected;
        continue;
      }
      player->AddSAControl(in.sa[k]);
    }
    for (int k = 0; k < in.itemCount; ++k) {
      if (in.item[k].playerId != wireId) {
        ++rejected;
        continue;
      }
      player->AddItemControl(in.item[k]);
    }
  }
  return rejected;
}

void CMatchWorld::StepActors() {
  // Begins a new set of events even while the world is frozen, so the previous step's events are
  // not shown again.
  m_events.Begin(m_confirmed != 0);
  if (m_flow.worldRun) {
    // Index loop: an actor may add another during its step.
    m_stepping = true;
    // The size is read anew on each pass, so an actor added during the step goes to the end and is
    // itself stepped in this same frame.
    for (size_t i = 0; i < m_actors.size(); ++i) m_actors[i]->Step(*this);
    m_stepping = false;
    DropRemoved();
  }
  // Frozen frames count as well: the frame number advances with every call, whatever worldRun
  // says.
  ++m_frame;
}

void CMatchWorld::UpdateTasks(IMatchFlow& flow, bool confirmed) {
  // A plan without a positive fps falls back to a step of 1/60 s, which avoids a division by zero;
  // the fps field itself is passed on unchanged.
  STaskContext ctx{*this, flow, m_plan.fps, 1.0f / static_cast<float>(m_plan.fps > 0 ? m_plan.fps : 60)};
  m_tasks.Update(ctx, confirmed);
}

int32_t CMatchWorld::Clock() const {
  const CGameTask* t = m_tasks.FindByKind(ETaskKind::Main);
  return t ? t->Counter() : -1;
}

// The order and width of these fields are the format, so a change here needs the same change in
// Restore and a new kVersion. Slots, plan, events and the confirmed flag are not written, so they
// neither affect the hash nor come back on a restore.
void CMatchWorld::Save(CStateWriter& out) const {
  out.U32(kMagic);
  out.U32(kVersion);
  out.U32(m_frame);
  out.U32(m_random->GetSeed());
  const SMatchFlowState& f = m_flow;
  out.I32(f.score[0]);
  out.I32(f.score[1]);
  out.I32(f.phase);
  out.I32(f.result);
  out.I32(f.kickOffTeam);
  out.I32(f.stateStep);
  out.I32(f.afterMatchCounter);
  out.I32(f.afterMatchWait);
  out.I32(f.lastGoalTeam);
  out.I32(f.goals);
  out.U8(f.goalInProgress);
  out.U8(f.worldRun);
  out.U8(f.playInput);
  out.U8(f.saHook);
  out.U8(f.itemAllowed);
  out.U8(f.matchRunning);
  out.U8(f.resultFadePending);
  out.Raw(f.period, sizeof f.period);
  m_tasks.SaveState(out);
  out.U32(static_cast<uint32_t>(m_actors.size()));
  for (const auto& a : m_actors) {
    out.I32(static_cast<int32_t>(a->Kind()));
    out.I32(a->Id());
    const size_t at = out.Size();
    // Placeholder for the block's length, known only once the actor has written. If it sits at 200
    // and the writer ends at 244, the patched length is 244 - 200 - 4 = 40, the placeholder itself
    // not counted.
    out.U32(0);
    a->SaveState(out);
    out.PatchU32(at, static_cast<uint32_t>(out.Size() - at - 4));
  }
}

bool CMatchWorld::Restore(const uint8_t* data, size_t size) {
  // The last step's notes were a state that is being undone.
  m_events.Clear();
  CStateReader in(data, size);
  if (in.U32() != kMagic || in.U32() != kVersion) return false;
  const uint32_t frame = in.U32();
  const uint32_t seed = in.U32();
  SMatchFlowState f;
  f.score[0] = in.I32();
  f.score[1] = in.I32();
  f.phase = in.I32();
  f.result = in.I32();
  f.kickOffTeam = in.I32();
  f.stateStep = in.I32();
  f.afterMatchCounter = in.I32();
  f.afterMatchWait = in.I32();
  f.lastGoalTeam = in.I32();
  f.goals = in.I32();
  f.goalInProgress = in.U8();
  f.worldRun = in.U8();
  f.playInput = in.U8();
  f.saHook = in.U8();
  f.itemAllowed = in.U8();
  f.matchRunning = in.U8();
  f.resultFadePending = in.U8();
  for (char& c : f.period) c = static_cast<char>(in.U8());
  // The bytes may lack a terminator, and period is later printed as a C string.
  f.period[sizeof f.period - 1] = 0;
  if (!in.Ok()) return false;
  // The whole framing is checked before anything changes: the tasks' and
  // the actors' blocks must fill the bytes exactly.
  const size_t tasksAt = in.Pos();
  {
    CStateReader probe = in;
    const uint32_t tn = probe.U32();
    // A task takes at least 12 bytes (its kind and two block lengths), so a count the remaining
    // bytes cannot hold is refused before the loop: with 100 bytes left, at most 8 tasks pass.
    if (!probe.Ok() || tn > probe.Left() / 12) return false;
    for (uint32_t i = 0; i < tn; ++i) {
      probe.I32();
      uint32_t len = 0;
      probe.Block(len);
      probe.Block(len);
    }
    const uint32_t an = probe.U32();
    if (!probe.Ok() || an > probe.Left() / kActorHeader) return false;
    for (uint32_t i = 0; i < an; ++i) {
      probe.I32();
      probe.I32();
      uint32_t len = 0;
      probe.Block(len);
    }
    if (!probe.Ok() || !probe.AtEnd()) return false;
  }
  CStateReader tasksIn(data + tasksAt, size - tasksAt);
  if (!m_tasks.RestoreState(tasksIn)) return false;
  // The actors begin where the task list stopped reading, so RestoreState of the tasks must
  // consume exactly its own part.
  CStateReader actors(data + tasksAt + tasksIn.Pos(), size - tasksAt - tasksIn.Pos());
  if (!RestoreActors(actors)) return false;
  // Frame, seed and flow are set only after tasks and actors have succeeded; a failure there
  // leaves these three untouched. The generator may belong to the caller, who then sees the
  // restored seed too.
  m_frame = frame;
  m_random->SetSeed(seed);
  m_flow = f;
  return true;
}

bool CMatchWorld::RestoreActors(CStateReader& in) {
  const uint32_t n = in.U32();
  // The common case: the same actors in the same order (no allocation).
  bool same = n == m_actors.size();
  if (same) {
    // Compares on a copy of the reader, so that in still stands at the first actor for whichever
    // path follows.
    CStateReader probe = in;
    for (uint32_t i = 0; i < n && same; ++i) {
      const auto kind = static_cast<EMatchActorKind>(probe.I32());
      const int32_t id = probe.I32();
      uint32_t len = 0;
      probe.Block(len);
      same = m_actors[i]->Kind() == kind && m_actors[i]->Id() == id;
    }
  }
  if (same) {
    for (uint32_t i = 0; i < n; ++i) {
      in.I32();
      in.I32();
      uint32_t len = 0;
      const uint8_t* p = in.Block(len);
      // Each actor reads from a reader limited to its own block and must use it up exactly, so a
      // wrong read cannot run on into the next actor's bytes.
      CStateReader block(p, len);
      if (!m_actors[i]->RestoreState(block) || !block.Ok() || !block.AtEnd()) return false;
    }
    return true;
  }
  // Actors were added or removed since the save: keep the ones that are
  // still there, rebuild the missing ones, drop the rest.
  std::vector<std::unique_ptr<IMatchActor>> rebuilt;
  rebuilt.reserve(n);
  // Marked stale before the list is taken apart, and again at the end: a lookup made by an actor
  // while it restores may rebuild the kind lists from the half-emptied vector.
  ActorsChanged();
  for (uint32_t i = 0; i < n; ++i) {
    const auto kind = static_cast<EMatchActorKind>(in.I32());
    const int32_t id = in.I32();
    uint32_t len = 0;
    const uint8_t* p = in.Block(len);
    std::unique_ptr<IMatchActor> actor;
    for (auto& a : m_actors) {
      // Actors already taken leave a null behind, hence the check; a repeated kind and id then
      // matches the next such actor or gets a new one.
      if (a && a->Kind() == kind && a->Id() == id) {
        actor = std::move(a);
        break;
      }
    }
    if (!actor && m_factory) actor = m_factory->CreateActor(kind, id);
    bool ok = actor != nullptr;
    if (ok) {
      CStateReader block(p, len);
      ok = actor->RestoreState(block) && block.Ok() && block.AtEnd();
      rebuilt.push_back(std::move(actor));
    }
    if (!ok) {
      // Keep every actor object (their state may be part-restored; the
      // caller reports the failure).
      for (auto& r : rebuilt) m_actors.push_back(std::move(r));
      std::erase(m_actors, nullptr);
      ActorsChanged();
      return false;
    }
  }
  // Actors that no block claimed are destroyed by this assignment.
  m_actors = std::move(rebuilt);
  ActorsChanged();
  return true;
}

uint64_t CMatchWorld::Hash() const {
  // The buffer is shared by all calls on this world, so two threads must not hash the same world
  // at once, although the method is const.
  m_scratch.Clear();
  Save(m_scratch);
  return HashBytes(m_scratch.Data(), m_scratch.Size());
}

void CMatchWorld::Dump(std::string& out) const {
  char line[256];
  const SMatchFlowState& f = m_flow;
  std::snprintf(line, sizeof line,
                "frame %u random %u hash %016llx\nscore %d:%d phase %d result %d kickoff %d step %d period %s\n"
                "after-match %d wait %d goal %d last-goal-team %d goals %d world-run %d play-input %d sa %d item %d "
                "running %d fade-pending %d\n",
                m_frame, m_random->GetSeed(), static_cast<unsigned long long>(Hash()), f.score[0], f.score[1],
                f.phase, f.result, f.kickOffTeam, f.stateStep, f.period, f.afterMatchCounter, f.afterMatchWait,
                f.goalInProgress, f.lastGoalTeam, f.goals, f.worldRun, f.playInput, f.saHook, f.itemAllowed,
                f.matchRunning, f.resultFadePending);
  out += line;
  m_tasks.Describe(out);
  for (const auto& a : m_actors) {
    std::snprintf(line, sizeof line, "%s %d: ", MatchActorKindName(a->Kind()), a->Id());
    out += line;
    a->Describe(out);
    out += '\n';
  }
}

#pragma once
// CMatchWorld: the whole state of one match that the lockstep keeps equal on
// every client: the actors in their stepping order, the flow state (score,
// phase, result, kick-off team, period, flags, after-match counters), the
// match tasks with the clock, the frame index and the synchronised random
// generator's state.
//
// Save / Restore write and read all of it as bytes (the rollback snapshot);
// Hash is one 64-bit hash over exactly those bytes, so two clients, a
// rollback and a replay agree on a frame exactly when their hashes do; Dump
// is the readable form for the desync report.
//
// Records from a frame's input reach a player only from the slot that
// controls that player and only with the command kinds the input layer
// issues; the rule uses only the slot table every client shares.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/MatchActor.h"
#include "game/MatchEvents.h"
#include "game/MatchInput.h"
#include "game/MatchState.h"
#include "game/MatchTask.h"
#include "net/lockstep/MatchRandom.h"

// MatchPhase and MatchResult.
enum EMatchPhase : int32_t { kPhaseFirstHalf = 1, kPhaseHalfTime = 2, kPhaseSecondHalf = 3, kPhaseEnded = 4 };
enum EMatchResult : int32_t {
  kResultNone = 0,
  kResultNormal = 1,
  kResultPeerLeft = 2,
  kResultKicked = 3,
  kResultRoomLeft = 4,
  kResultDisconnected = 5,
};

// The period plan of a match, from its set-up and the settings.
struct SPeriodPlan {
  int32_t fps = 60;
  int32_t matchFrames = 0;  // T: the set-up's match length
  int32_t playFrames = 0;   // P: T less the intro
  int32_t breakFrames = 0;  // B
  int32_t halfFrames = 0;   // H
  int32_t countdownFrames = 0;  // K
  int32_t fadeFrames = 0;   // fadeTime x fps
  bool halfTime = false;
  bool countdown = false;
  bool intro = false;
  bool singlePeriod = false;

  // fadeTime and halfTime in seconds, redZoneRatio as a fraction.
  static SPeriodPlan Compute(int32_t fps, int32_t matchFrames, bool intro, bool halfTime, bool countdown,
                             bool singlePeriod, int32_t fadeTime = 3, int32_t halfTimeSeconds = 20,
                             float redZoneRatio = 0.1f);
};

struct SMatchFlowState {
  int32_t score[2] = {0, 0};
  int32_t phase = kPhaseFirstHalf;
  int32_t result = kResultNone;
  int32_t kickOffTeam = -1;
  int32_t stateStep = 0;  // 0 enter .. 4 exit
  int32_t afterMatchCounter = 0;
  int32_t afterMatchWait = 0;
  int32_t lastGoalTeam = -1;  // the scoring team of the last goal
  int32_t goals = 0;
  uint8_t goalInProgress = 0;
  uint8_t worldRun = 1;  // the world node updates (cleared while frozen)
  uint8_t playInput = 0;  // listeners handed out (kick-off to half time / end)
  uint8_t saHook = 0;
  uint8_t itemAllowed = 0;
  uint8_t matchRunning = 0;
  uint8_t resultFadePending = 0;
  char period[8] = {};  // "First", "Half", "Second"

  void SetPeriod(const char* name);
};

// One player slot of the match: who controls it (-1: an empty place) and
// which team it plays for. Slot i is the lockstep's player i.
struct SMatchSlot {
  int32_t playerId = -1;
  int32_t team = 0;
};

class CMatchWorld {
 public:
  // With no generator given the world draws from one of its own.
  explicit CMatchWorld(CMatchRandom* random = nullptr);
  ~CMatchWorld();
  CMatchWorld(const CMatchWorld&) = delete;
  CMatchWorld& operator=(const CMatchWorld&) = delete;

  // ---- Building ----
  // The synchronised generator to draw from (null: the world's own).
  void SetRandom(CMatchRandom* random) { m_random = random ? random : &m_ownRandom; }
  void SetSlots(const SMatchSlot* slots, int count);
  int SlotCount() const { return m_slotCount; }
  const SMatchSlot& Slot(int i) const { return m_slots[static_cast<size_t>(i)]; }
  IMatchActor* AddActor(std::unique_ptr<IMatchActor> actor);
  // Takes the actor out after the current actors' step (or at once
  // outside it).
  void RemoveActor(const IMatchActor* actor);
  void SetActorFactory(IMatchActorFactory* factory) { m_factory = factory; }
  void SetPlan(const SPeriodPlan& plan) { m_plan = plan; }
  const SPeriodPlan& Plan() const { return m_plan; }
  // Empties the world for a new match (actors, tasks, state, frame 0).
  void Reset();

  // ---- Looking up ----
  size_t ActorCount() const { return m_actors.size(); }
  IMatchActor& Actor(size_t i) const { return *m_actors[i]; }
  IMatchActor* FindActor(EMatchActorKind kind, int32_t id) const;
  // The actors of one kind in the world's order. The list is made again
  // after actors come or go, so it holds until the next such change.
  const std::vector<IMatchActor*>& ActorsOf(EMatchActorKind kind) const;
  // Changes whenever actors come or go (in any world: two worlds never
  // share one), so a list taken from ActorsOf may be kept while it stands.
  uint64_t ActorsVersion() const { return m_actorsVersion; }
  IMatchActor* FindPlayer(int32_t playerId) const { return FindActor(EMatchActorKind::Player, playerId); }
  IMatchActor* Ball() const;
  // A player's match index (matchindex, MatchInput.h) over the world's
  // players, -1 for none; and the player of an index, null for none.
  int32_t PlayerIndex(int32_t playerId) const;
  IMatchActor* PlayerAtIndex(int32_t index) const;

  // ---- Running ----
  // Hands a confirmed frame's records to their players; the count of
  // records rejected by the controlled-player and command-kind rules.
  int ApplyInput(const SMatchFrameInput& input);
  // Steps every actor once (the world node's update, skipped while the
  // world is frozen) and counts the frame.
  void StepActors();
  // The match tasks' pass of this frame (confirmed steps only).
  void UpdateTasks(IMatchFlow& flow, bool confirmed);
  uint32_t Frame() const { return m_frame; }
  void SetFrame(uint32_t frame) { m_frame = frame; }
  bool Confirmed() const { return m_confirmed != 0; }
  void SetConfirmed(bool on) { m_confirmed = on ? 1 : 0; }
  // What the last step did for the presentation only (emptied when a step
  // begins; never saved or hashed).
  CMatchEvents& Events() { return m_events; }
  const CMatchEvents& Events() const { return m_events; }

  // The running mode, for actors that start flow events (a goal).
  void SetFlowHandler(IMatchFlow* flow) { m_handler = flow; }
  IMatchFlow* FlowHandler() const { return m_handler; }

  SMatchFlowState& Flow() { return m_flow; }
  const SMatchFlowState& Flow() const { return m_flow; }
  CMatchTaskList& Tasks() { return m_tasks; }
  const CMatchTaskList& Tasks() const { return m_tasks; }
  CMatchRandom& Random() { return *m_random; }
  const CMatchRandom& Random() const { return *m_random; }
  // The main task's counter (frames left), -1 without one.
  int32_t Clock() const;

  // ---- State ----
  void Save(CStateWriter& out) const;
  // False when the bytes are bad. Bad framing (lengths, counts, kinds)
  // leaves the world as it was; a block that frames right but does not
  // read back (an impossible task status) may leave it part-restored.
  bool Restore(const uint8_t* data, size_t size);
  uint64_t Hash() const;
  void Dump(std::string& out) const;

 private:
  // Every actor lets go of the others, then all go.
  void ReleaseActors();
  bool RestoreActors(CStateReader& in);
  void DropRemoved();
  void ActorsChanged();

  struct SKindList {
    EMatchActorKind kind;
    std::vector<IMatchActor*> actors;
  };

  CMatchRandom m_ownRandom;
  CMatchRandom* m_random;
  std::vector<std::unique_ptr<IMatchActor>> m_actors;
  // ActorsOf's lists, kept for their capacity (a kind not yet seen adds one).
  mutable std::vector<SKindList> m_byKind;
  mutable bool m_byKindStale = true;
  uint64_t m_actorsVersion;
  IMatchActorFactory* m_factory = nullptr;
  IMatchFlow* m_handler = nullptr;
  std::array<SMatchSlot, matchinput::kMaxSlots> m_slots{};
  int m_slotCount = 0;
  SPeriodPlan m_plan;
  SMatchFlowState m_flow;
  CMatchTaskList m_tasks;
  std::vector<const IMatchActor*> m_removed;
  bool m_stepping = false;
  uint32_t m_frame = 0;
  uint8_t m_confirmed = 1;
  mutable CStateWriter m_scratch;  // Hash's bytes, capacity kept
  CMatchEvents m_events;
};

// The 64-bit hash of the match state's bytes: the xxHash64 construction
// (four word lanes, then the tail), the same value on every platform.
uint64_t HashBytes(const uint8_t* data, size_t size, uint64_t seed = 0);
// The whole match state's hash (what every frame's trace line prints).
inline uint64_t HashMatchState(const CMatchWorld& world) { return world.Hash(); }

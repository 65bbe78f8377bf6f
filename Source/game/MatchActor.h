#pragma once
// The match actor seam: players, ball, goalkeepers, spectators, map NPCs,
// item dropper and item actors all sit in the match world as IMatchActor.
// The world steps them once per game frame in their list order, hands them
// their players' records, and saves every byte of their state for the
// rollback snapshot, the state hash and the desync dump.
//
// The snapshot is complete by contract: SaveState writes everything a step
// can change (attributes, effect lists' state, save-bonus lists, action
// state, timers, own random-free counters), so that restoring it and running
// the confirmed frames gives the same bytes as never having predicted.
// Effects, sounds and item drops that must not repeat belong behind the
// world's confirmed-step flag, never in state that a restore cannot undo.
#include <cstdint>
#include <memory>
#include <string>

#include "game/MatchInput.h"
#include "game/MatchState.h"

class CActorGroup;
class CCharacter;
class CMatchWorld;

enum class EMatchActorKind : int32_t {
  Player = 1,
  Ball = 2,
  GoalKeeper = 3,
  Spectators = 5,
  MapNpcs = 6,
  ItemDropper = 7,
  ItemActor = 1000,
  ItemBox = 1002,
};
const char* MatchActorKindName(EMatchActorKind kind);

class IMatchActor {
 public:
  virtual ~IMatchActor() = default;
  virtual EMatchActorKind Kind() const = 0;
  // Players: the player id; others: unique within their kind.
  virtual int32_t Id() const = 0;
  // 0 or 1 for team members, -1 otherwise.
  virtual int32_t Team() const { return -1; }
  // The actor as a character or a group of them (null when it is neither):
  // the presentations read the world every frame, and with the kind these
  // tell the class without a cast that searches the class tree.
  virtual const CCharacter* AsCharacter() const { return nullptr; }
  virtual const CActorGroup* AsGroup() const { return nullptr; }
  // Before the world lets its actors go: what an actor holds of another
  // (a slowed target, a summons) is undone while every actor still stands.
  virtual void ReleaseHold() {}

  // One game frame. `world.Confirmed()` tells a confirmed step from a
  // predicted one.
  virtual void Step(CMatchWorld& world) = 0;

  // The records of a confirmed frame for this player (players only).
  virtual void AddControl(const SMatchCommand& /*record*/) {}
  virtual void AddSAControl(const SActionRecord& /*record*/) {}
  virtual void AddItemControl(const SActionRecord& /*record*/) {}

  // Back to the start for a kick-off; `withBall` for the player who gets it.
  virtual void ResetForKickOff(CMatchWorld& /*world*/, bool /*withBall*/) {}
  // The ball only: back to the start, held by `holderId` (-1: free).
  virtual void ResetBall(int32_t /*holderId*/) {}
  // Placement of a period: "First", "Half" or "Second".
  virtual void PlaceForHalf(const char* /*half*/) {}
  // The end pose at the end of the match.
  virtual void OnMatchEnd() {}
  // Reaction to a goal of `scoringTeam`.
  virtual void OnGoal(int32_t /*scoringTeam*/) {}

  // The complete state in bytes and back. RestoreState returns false when
  // the bytes are not what SaveState of this actor wrote.
  virtual void SaveState(CStateWriter& out) const = 0;
  virtual bool RestoreState(CStateReader& in) = 0;

  // A readable line or block of the state for the desync dump.
  virtual void Describe(std::string& out) const = 0;
};

// Rebuilds actors that a restore needs but the world no longer holds (an
// actor removed during prediction) from their kind and id.
class IMatchActorFactory {
 public:
  virtual ~IMatchActorFactory() = default;
  virtual std::unique_ptr<IMatchActor> CreateActor(EMatchActorKind kind, int32_t id) = 0;
};

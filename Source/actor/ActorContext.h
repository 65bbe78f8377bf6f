#pragma once
// What the match characters reach of the match around them: the world
// (random generator, frame, flow), the collision map, the ball, the player
// map walked by ascending id, the mode kind and the tuning values. One
// context per match world, so two worlds (a check world beside the live one)
// never share state.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Engine/scene/BrelPhyMap.h"
#include "Engine/scene/BrelSharedPtr.h"
#include "Engine/scene/BrelVec3.h"

class CGoalkeeperAITable;
class CMapInfo;
class CMatchItems;
class CMatchWorld;
class CCharacter;
class CPlayer;

// Tuning values the characters read, with the built-in values that stand
// until the settings file replaces them.
struct SActorSettings {
  float gravity = 0.0027222224f;  // units per frame squared
  int32_t fps = 60;
  float furyMax = 1000.0f;
  float practiseFuryIncMultiple = 10.0f;
  float nearDistance = 0.6f;
  float farDistance = 1.0f;
  float playerCoolTime = 1.0f;
  float cameraZoomNormal = -25.0f;
  float cameraZoomIn1 = -10.0f;
  float cameraZoomIn2 = -15.0f;
  float rushFury = 50.0f;  // no key: what a rush needs and costs

  // The values of the loaded settings dictionary when there is one.
  static SActorSettings FromGameSetting();
};

// The ball as the field player's actions use it. The full ball replaces the
// minimal one behind this interface.
class IActorBall {
 public:
  virtual ~IActorBall() = default;
  virtual BrelVec3 SimPosition() const = 0;
  virtual void SetSimPosition(const BrelVec3& p) = 0;
  virtual CCharacter* Holder() const = 0;
  virtual bool Disabled() const = 0;
  virtual float GetSpeed() const = 0;
  // A player reached the ball (possession rules of the ball).
  virtual void OnPlayerTouch(CPlayer& player) = 0;
  // The ball bounces off this character on its next update.
  virtual void AddContactPlayer(CCharacter& c) = 0;
  // The ball leaves `holder`'s body and lies at its hold point.
  virtual void DetachFrom(CCharacter& holder) = 0;
  virtual void ResetSuperEffect() = 0;
  virtual void PrepareKeeperChances() = 0;
  virtual void ClearAssistPasser() = 0;
  virtual void SetSuperDrift(float power, float angle, int32_t kind, CCharacter* kicker) = 0;
  virtual void KickTowards(const BrelVec3& point) = 0;
  // The player who kicked the free ball last (-1: none).
  virtual int32_t KickerId() const { return -1; }
  // The kind of the last launch (a goal of a special kick counts apart).
  virtual int32_t KickType() const { return 0; }
  virtual float Radius() const { return 0.2f; }
};

// What the mission mode tells the ball: the collide-layer mask of its goal
// targets (-1: the mission has none, and the ball checks no goal), the mask
// the ball's own collision queries use, and a target the ball went into.
class IMissionTargets {
 public:
  virtual ~IMissionTargets() = default;
  virtual int32_t TargetLayer() const = 0;
  virtual int32_t BallCollisionMask() const = 0;
  // The layers a player's wall test takes besides the walls' own.
  virtual int32_t PlayerCollisionFlags() const { return 0; }
  virtual void OnTargetHit(const std::string& target) = 0;
  // The ball is out of sight (a process without a ball spot): nobody may
  // take it.
  virtual bool BallHidden() const { return false; }
  // The kicker (or passer) of the running process's last goal: the actor
  // scripts' fallback while the ball names none (-1: none).
  virtual int32_t GoalToucherId(bool passer) const {
    (void)passer;
    return -1;
  }
};

struct SActorContext {
  CMatchWorld* world = nullptr;
  int32_t modeKind = 1;  // 1 game, 2 practice, 3 mission, 4 quest
  int32_t localPlayerId = -1;
  int32_t collisionMode = 0;  // 0 both rings, 1 upper, 2 lower
  BrelSharedPtr<BrelPhyMap> collision;
  IActorBall* ball = nullptr;
  std::map<uint32_t, CPlayer*> players;  // by ascending id
  // A player's match index, his place in `players` (matchindex,
  // MatchInput.h), -1 for none; the player of an index, null for none.
  int32_t PlayerIndex(uint32_t id) const;
  CPlayer* PlayerAtIndex(int32_t index) const;
  SActorSettings settings;
  bool debugLog = false;  // the match debug-log switch
  const CMapInfo* mapInfo = nullptr;  // its item filter (null: none)
  bool itemsForbidden = false;        // a room without match items
  // The goalkeepers' AI table (null: the game data's).
  const CGoalkeeperAITable* antiAI = nullptr;
  CMatchItems* items = nullptr;       // match items and specials (null: none in play)
  IMissionTargets* mission = nullptr;  // the mission mode's (kind 3 only)
  // The quest's player-function rules for the locally controlled player
  // (kind 4 only; null: everything allowed): whether function `code` is
  // allowed, with the quest's notice when `notify` and it is not.
  std::function<bool(int code, bool notify)> questRules;

  // The collision map with its collide layer set to `mask` (null: none).
  BrelPhyMap* PhyMap(int32_t mask) const;
  int32_t Rand() const;
  float RandFloat() const;
  uint32_t Frame() const;
  int32_t Phase() const;    // 2 half time, 3 second half, 4 ended
  bool GoalFlag() const;
  bool Running() const;     // the match-running flag
  // Goals of `team` less the other team's (0 for a team other than 0, 1).
  int32_t ScoreDifference(int32_t team) const;
  // Set from kick-off to the end of play: the computer players' label flag.
  bool PlayInput() const;
};

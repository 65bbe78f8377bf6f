#pragma once
// Look-ups over the actors of a match and the targets of an item.
//
// Actors that stand somewhere on the pitch also implement IMatchActorView
// (position, heading, name, match-record id); groups of spectators or map
// NPCs implement IMatchActorGroup. The queries reach them through the match
// world, so they always see the actors a restore has rebuilt.
//
// Item targets draw from the match generator only in kind 5, and always
// the same number of times on every client: every client holds the same
// players in the same order.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelVec3.h"
#include "data/ActionItemSetting.h"
#include "game/MatchActor.h"

class CMatchWorld;

class IMatchActorView {
 public:
  virtual ~IMatchActorView() = default;
  virtual BrelVec3 GetPosition() const = 0;
  // Heading about Y in radians.
  virtual float GetYaw() const = 0;
  // UTF-8; empty for actors without a name.
  virtual std::string GetActorName() const { return {}; }
  // Players: the first word of their match record (defaults to the id).
  virtual int32_t GetRecordId() const { return -1; }
  // The ball: the player id of its holder, -1 when free.
  virtual int32_t GetHolderId() const { return -1; }
};

class IMatchActorGroup {
 public:
  virtual ~IMatchActorGroup() = default;
  virtual void CollectMembers(std::vector<IMatchActor*>& out) const = 0;
  virtual IMatchActor* FindMemberByName(const std::string& utf8Name) const = 0;
};

const IMatchActorView* ViewOf(const IMatchActor* actor);
const IMatchActorGroup* GroupOf(const IMatchActor* actor);

// Item target rules (the target kind of an item stage).
enum EItemTargetKind : int32_t {
  kTargetUser = 0,
  kTargetAllPlayers = 1,
  kTargetOthers = 2,
  kTargetOwnTeam = 3,
  kTargetOtherTeam = 4,
  kTargetRandomOpponent = 5,
  kTargetHolder = 6,
  kTargetOwnHolder = 7,
  kTargetOtherHolder = 8,
  kTargetNearestOpponent = 9,
  kTargetSpectators = 100,
  kTargetWangWang = 101,
  kTargetGoalKeepers = 200,
  kTargetOwnGoalKeepers = 201,
  kTargetOtherGoalKeepers = 202,
  kTargetBigMama = 10000,
  kTargetChiefMonk = 10001,
  kTargetBanana = 30000,
  kTargetRedGasTrap = 30001,
  kTargetBlueGasTrap = 30002,
  kTargetItemModel = 30003,
  kTargetBall = 50000,
};

// What an item that drops an actor on the pitch asks for.
struct SItemActorRequest {
  int32_t targetKind = 0;  // 30000 to 30003
  const char* model = "";  // "" for the banana
  const char* effect = "";
  bool flags[2] = {false, false};  // the gas traps: red 1 and 1, blue 0 and 1
  int32_t stageValue = 0;
  IMatchActor* user = nullptr;
  int32_t itemId = 0;
  BrelVec3 position;  // the user's position moved along the user's heading
  float yaw = 0.0f;
};

// Builds the item actors (banana, gas traps, item model) and adds them to
// the world's item group; null when the creation fails.
class IItemActorFactory {
 public:
  virtual ~IItemActorFactory() = default;
  virtual IMatchActor* CreateItemActor(CMatchWorld& world, const SItemActorRequest& request) = 0;
};

class CActorQueries {
 public:
  explicit CActorQueries(CMatchWorld& world) : m_world(world) {}

  void SetOwnId(int32_t id) { m_ownId = id; }
  void SetPracticeMode(bool on) { m_practice = on; }
  void SetItemSettings(const ActionItemSettingMap* settings) { m_items = settings; }
  void SetItemActorFactory(IItemActorFactory* factory) { m_factory = factory; }

  IMatchActor* GetSelfPlayer() const;
  bool IsSelfPlayerNode(const IMatchActor* actor) const { return actor && actor == GetSelfPlayer(); }
  // Team 0's record ids fill the first word of successive pairs, team 1's
  // the second; at most `pairs` pairs are written.
  void ListPlayersByTeam(int32_t (*out)[2], int pairs) const;
  IMatchActor* GetBallHolder() const;

  // Appends the targets of an item's stage (0 to 2).
  void CollectItemTargets(int32_t itemId, int32_t stage, IMatchActor* user, std::vector<IMatchActor*>& out) const;
  // The rule of one target kind, for a stage value (the item actors' strength).
  void CollectTargets(int32_t targetKind, int32_t stageValue, int32_t itemId, IMatchActor* user,
                      std::vector<IMatchActor*>& out) const;

 private:
  void Players(std::vector<IMatchActor*>& out) const;
  void OfKind(EMatchActorKind kind, std::vector<IMatchActor*>& out) const;
  IMatchActor* GroupMemberByName(EMatchActorKind kind, const std::string& name) const;

  CMatchWorld& m_world;
  int32_t m_ownId = -1;
  bool m_practice = false;
  const ActionItemSettingMap* m_items = nullptr;
  IItemActorFactory* m_factory = nullptr;
};

#pragma once
// What match items do to the map NPCs and spectators: the targets they
// pick there, the chase after a player (6004/8005) and the summons of
// BigMama (7000) and ChiefMonk (7001). All through the groups' public
// interface and the two below, which the map NPC group and the spectators
// implement; a match without a map NPC or spectator group skips the step.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelVec3.h"

class CActorGroup;
class CCharacter;
struct SActorContext;

// The map NPC group's side of the items.
class IItemNpcGroup {
 public:
  virtual ~IItemNpcGroup() = default;
  // Places the first member of that type; false when there is none.
  virtual bool SummonNpc(const std::string& typeName, const BrelVec3& position, float yaw, int32_t targetId,
                         int32_t id) = 0;
  // The named NPC may drop its item again (nothing without one).
  virtual void ArmNpc(const char* name) = 0;
};

// An NPC that chases a player through its own states (a spectator).
class IItemChaser {
 public:
  virtual ~IItemChaser() = default;
  virtual bool RunToTargetActor(CCharacter* actor, int32_t value) = 0;
};

// The match's map NPC group and spectator group (null: none).
CActorGroup* MatchNpcGroup(const SActorContext& ctx);
CActorGroup* MatchSpectatorGroup(const SActorContext& ctx);

// The targets of the NPC target kinds: 100 every spectator, 101 the
// spectator "WangWang", 10000 the map NPC "BigMama", 10001 "ChiefMonk".
// False for any other kind (nothing added).
bool CollectNpcTargets(const SActorContext& ctx, int32_t kind, std::vector<CCharacter*>& out);

// Sends `npc` after `target`: a spectator through its chase (false while
// it walks, attacks or waits; the item id is the effect it takes off itself
// at the end), another NPC through its own "Run" state with the parameter
// "<target id> <item id>" (false when its family has none).
bool RunToTargetActor(CCharacter& npc, CCharacter& target, int32_t itemId);

// The summon of a match item for `user`: 7000 BigMama in front of the
// keeper of the other side (4 before his home position, facing as he
// does, aimed at him); 7001 ChiefMonk at the centre aimed at the user.
// False when there is nothing to summon or nobody to summon it for.
bool SummonItemNpc(SActorContext& ctx, int32_t summonId, const CCharacter& user);

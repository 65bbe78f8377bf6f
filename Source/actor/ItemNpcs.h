#pragma once
// What match items do to the map NPCs and spectators: the targets they
// pick there, the chase after a player (6004/8005) and the summons of
// BigMama (7000) and ChiefMonk (7001). All through the groups' public
// interface; a match without a map NPC or spectator group skips the step.
#include <cstdint>
#include <vector>

class CActorGroup;
class CCharacter;
class CMapNpcGroup;
struct SActorContext;

// The match's map NPC group and spectator group (null: none).
CMapNpcGroup* MatchNpcGroup(const SActorContext& ctx);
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

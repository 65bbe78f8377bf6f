/*
 * Finds the crowd and map NPC groups among the match world's actors and lets items act on them.
 * CollectNpcTargets turns a target kind into characters, RunToTargetActor sends one of them after
 * a target, and SummonItemNpc calls in a named NPC. Groups are looked up afresh on each call, so
 * no pointer is kept here.
 */
#include "actor/ItemNpcs.h"

#include <cstdio>

#include "actor/Action.h"
#include "actor/GoalKeeper.h"
#include "game/MatchWorld.h"
#include "actor/ActorGroup.h"

namespace {

// An actor of the right kind that is not a CActorGroup is passed over and the search goes on; null
// means no world or no such group.
CActorGroup* GroupOfKind(const SActorContext& ctx, EMatchActorKind kind) {
  if (ctx.world == nullptr) return nullptr;
  for (size_t i = 0; i < ctx.world->ActorCount(); ++i) {
    IMatchActor& a = ctx.world->Actor(i);
    if (a.Kind() == kind)
      if (auto* g = dynamic_cast<CActorGroup*>(&a)) return g;
  }
  return nullptr;
}

void AddNamed(const CActorGroup* g, const char* name, std::vector<CCharacter*>& out) {
  if (g == nullptr) return;
  if (CCharacter* c = g->FindByName(name)) out.push_back(c);
}

}  // namespace

CActorGroup* MatchNpcGroup(const SActorContext& ctx) { return GroupOfKind(ctx, EMatchActorKind::MapNpcs); }

CActorGroup* MatchSpectatorGroup(const SActorContext& ctx) { return GroupOfKind(ctx, EMatchActorKind::Spectators); }

// True means the kind is known, not that a target was added: a missing group or name leaves `out`
// as it was.
bool CollectNpcTargets(const SActorContext& ctx, int32_t kind, std::vector<CCharacter*>& out) {
  switch (kind) {
    case 100:
      if (const CActorGroup* g = MatchSpectatorGroup(ctx))
        for (int i = 0; i < g->Size(); ++i) out.push_back(g->GetAt(i));
      return true;
    case 101: AddNamed(MatchSpectatorGroup(ctx), "WangWang", out); return true;
    case 10000: AddNamed(MatchNpcGroup(ctx), "BigMama", out); return true;
    case 10001: AddNamed(MatchNpcGroup(ctx), "ChiefMonk", out); return true;
    default: return false;
  }
}

bool RunToTargetActor(CCharacter& npc, CCharacter& target, int32_t itemId) {
  // A spectator (the crowd's dog) chases through its own states; a walk,
  // attack or wait under way keeps going.
  if (auto* s = dynamic_cast<IItemChaser*>(&npc)) return s->RunToTargetActor(&target, itemId);
  CAction* run = npc.GetOrCreate("Run");
  if (run == nullptr) return false;
  char text[32];
  // Target id, then item id: target 3 and item 6004 give "3 6004".
  std::snprintf(text, sizeof text, "%d %d", target.Id(), itemId);
  run->SetParameter(text);
  return true;
}

bool SummonItemNpc(SActorContext& ctx, int32_t summonId, const CCharacter& user) {
  auto* npcs = dynamic_cast<IItemNpcGroup*>(MatchNpcGroup(ctx));
  if (npcs == nullptr) return false;
  if (summonId == 7001) return npcs->SummonNpc("ChiefMonk", BrelVec3(0.0f, 0.0f, 0.0f), 0.0f, user.Id(), 7001);
  // With any other team number, the first keeper found would pass as an opponent below.
  if (summonId != 7000 || (user.Team() != 0 && user.Team() != 1) || ctx.world == nullptr) return false;
  for (size_t i = 0; i < ctx.world->ActorCount(); ++i) {
    auto* k = dynamic_cast<CGoalKeeper*>(&ctx.world->Actor(i));
    if (k == nullptr || k->Team() == user.Team()) continue;
    const BrelVec3 home = k->HomePosition();
    // The offset is along world z whatever way the keeper faces: home z 50 gives 46.
    return npcs->SummonNpc("BigMama", BrelVec3(home.x, home.y, home.z - 4.0f), k->HomeFacing(), k->Id(), 7000);
  }
  return false;
}

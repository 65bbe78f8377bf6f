/*
 * Answers look-ups by scanning the world's actor list on each call and turns an item's target kind
 * into actors. An item id and stage lead to a kind, which one switch in CollectTargets resolves;
 * results are appended, so entries already in the caller's vector stay. Most kinds only read the
 * match, but the random opponent advances the match generator and the dropped items create a new
 * actor through the factory.
 */
#include "game/ActorQueries.h"

#include "Engine/scene/BrelMath.h"
#include "game/MatchWorld.h"

// Gives null for a null actor as well as for one without the interface, so callers need to test
// only the result.
const IMatchActorView* ViewOf(const IMatchActor* actor) { return dynamic_cast<const IMatchActorView*>(actor); }
const IMatchActorGroup* GroupOf(const IMatchActor* actor) { return dynamic_cast<const IMatchActorGroup*>(actor); }

namespace {

// An id of -1 stands for "no record id", whether it comes from the interface's default or from an
// actor without a view; the actor's own id then takes its place.
int32_t RecordIdOf(const IMatchActor* a) {
  const IMatchActorView* v = ViewOf(a);
  const int32_t id = v ? v->GetRecordId() : -1;
  return id == -1 ? a->Id() : id;
}

BrelVec3 PositionOf(const IMatchActor* a) {
  const IMatchActorView* v = ViewOf(a);
  return v ? v->GetPosition() : BrelVec3();
}

bool IsPlayer(const IMatchActor* a) { return a && a->Kind() == EMatchActorKind::Player; }

// Horizontal distance over x and z, with the simulation's square root.
float HorizontalDistance(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  const float sq = dx * dx + dz * dz;
  // A value times its inverse root is its root: dx 3 and dz 4 give sq 25 and a result of about 5.
  // Zero is kept out because its inverse root is not finite.
  return sq > 0.0f ? sq * BrelMath::FastInvSqrt(sq) : 0.0f;
}

}  // namespace

// Keeps the world's actor order, which the random opponent's index relies on to pick the same
// player on every client.
void CActorQueries::OfKind(EMatchActorKind kind, std::vector<IMatchActor*>& out) const {
  for (size_t i = 0; i < m_world.ActorCount(); ++i)
    if (m_world.Actor(i).Kind() == kind) out.push_back(&m_world.Actor(i));
}

void CActorQueries::Players(std::vector<IMatchActor*>& out) const { OfKind(EMatchActorKind::Player, out); }

IMatchActor* CActorQueries::GetSelfPlayer() const { return m_world.FindPlayer(m_ownId); }

// The two columns fill independently. Players of teams 0, 1, 0 with record ids 7, 8, 9 give {7, 8}
// and then 9 in the first word of the second pair, whose other word is not written. The caller
// must therefore preset the array to tell empty places apart.
void CActorQueries::ListPlayersByTeam(int32_t (*out)[2], int pairs) const {
  int n[2] = {0, 0};
  for (size_t i = 0; i < m_world.ActorCount(); ++i) {
    const IMatchActor* a = &m_world.Actor(i);
    if (!IsPlayer(a)) continue;
    const int32_t team = a->Team();
    if (team != 0 && team != 1) continue;
    if (n[team] < pairs) out[n[team]][team] = RecordIdOf(a);
    ++n[team];
  }
}

// A group of the right kind that lacks the name does not end the search; later groups of that kind
// are asked too.
IMatchActor* CActorQueries::GroupMemberByName(EMatchActorKind kind, const std::string& name) const {
  for (size_t i = 0; i < m_world.ActorCount(); ++i) {
    const IMatchActor* a = &m_world.Actor(i);
    if (a->Kind() != kind) continue;
    if (const IMatchActorGroup* g = GroupOf(a))
      if (IMatchActor* m = g->FindMemberByName(name)) return m;
  }
  return nullptr;
}

IMatchActor* CActorQueries::GetBallHolder() const {
  const IMatchActorView* ball = ViewOf(m_world.Ball());
  if (!ball || ball->GetHolderId() < 0) return nullptr;
  return m_world.FindPlayer(ball->GetHolderId());
}

void CActorQueries::CollectItemTargets(int32_t itemId, int32_t stage, IMatchActor* user,
                                       std::vector<IMatchActor*>& out) const {
  // The stage indexes Effects below, so it has to be checked before the record is read.
  if (!m_items || stage < 0 || stage > 2) return;
  const auto it = m_items->find(itemId);
  if (it == m_items->end()) return;
  const SActionItemEffect& e = it->second.Effects[stage];
  CollectTargets(e.UserTargetType, e.EffectedAmount, itemId, user, out);
}

void CActorQueries::CollectTargets(int32_t kind, int32_t stageValue, int32_t itemId, IMatchActor* user,
                                   std::vector<IMatchActor*>& out) const {
  // Without a user the team is -1, so players of teams 0 and 1 all count as opponents in the rules
  // below.
  const int32_t userTeam = user ? user->Team() : -1;
  const bool userIsPlayer = IsPlayer(user);
  auto sameTeam = [userTeam](const IMatchActor* a) { return a->Team() == userTeam; };
  std::vector<IMatchActor*> players;
  Players(players);
  auto holderIf = [&](auto pass) {
    if (IMatchActor* h = GetBallHolder(); h && pass(h)) out.push_back(h);
  };
  switch (kind) {
    case kTargetUser:
      if (userIsPlayer) out.push_back(user);
      return;
    case kTargetAllPlayers:
      out.insert(out.end(), players.begin(), players.end());
      return;
    case kTargetOthers:
      for (IMatchActor* p : players)
        if (p != user) out.push_back(p);
      return;
    case kTargetOwnTeam:
      for (IMatchActor* p : players)
        if (sameTeam(p)) out.push_back(p);
      return;
    case kTargetOtherTeam: {
      const size_t before = out.size();
      for (IMatchActor* p : players)
        if (!sameTeam(p)) out.push_back(p);
      // With no opponent on the pitch the user becomes the target. The size is compared with the
      // one on entry because the caller's vector may already hold other actors.
      if (out.size() == before && userIsPlayer) out.push_back(user);
      return;
    }
    case kTargetRandomOpponent: {
      const auto n = static_cast<int32_t>(players.size());
      // With fewer than two players nothing is drawn, so the generator's state stays as it was.
      if (n < 2) return;
      bool anyOpponent = false;
      for (IMatchActor* p : players) anyOpponent = anyOpponent || !sameTeam(p);
      if (!anyOpponent) {
        // Nobody on another team: drawing until one turns up would never
        // end. One draw, no target, the same on every client.
        m_world.Random().Rand();
        return;
      }
      IMatchActor* taken = nullptr;
      do {
        // Draws again until an opponent comes up. For a user of team 0 and players of teams 0, 0,
        // 1, a draw of 4 gives index 1, a team mate; a following 8 gives index 2 and ends the
        // loop.
        taken = players[static_cast<size_t>(m_world.Random().Rand() % n)];
      } while (sameTeam(taken));
      out.push_back(taken);
      return;
    }
    case kTargetHolder:
      holderIf([](IMatchActor*) { return true; });
      return;
    case kTargetOwnHolder:
      holderIf([&](IMatchActor* h) { return sameTeam(h); });
      return;
    case kTargetOtherHolder:
      holderIf([&](IMatchActor* h) { return !sameTeam(h); });
      return;
    case kTargetNearestOpponent: {
      const BrelVec3 from = PositionOf(user);
      IMatchActor* best = nullptr;
      float bestDistance = 0.0f;
      for (IMatchActor* p : players) {
        if (sameTeam(p)) continue;
        const float d = HorizontalDistance(from, PositionOf(p));
        // The strict comparison leaves the earlier player in world order as the target when two
        // are equally near.
        if (!best || d < bestDistance) best = p, bestDistance = d;
      }
      if (!best) best = GetSelfPlayer();
      if (best) out.push_back(best);
      return;
    }
    case kTargetSpectators:
      for (size_t i = 0; i < m_world.ActorCount(); ++i) {
        const IMatchActor* a = &m_world.Actor(i);
        if (a->Kind() != EMatchActorKind::Spectators) continue;
        if (const IMatchActorGroup* g = GroupOf(a)) g->CollectMembers(out);
        break;  // the spectator group; the common spectators are not targets
      }
      return;
    case kTargetWangWang:
      if (IMatchActor* a = GroupMemberByName(EMatchActorKind::Spectators, "WangWang")) out.push_back(a);
      return;
    case kTargetGoalKeepers:
    case kTargetOwnGoalKeepers:
    case kTargetOtherGoalKeepers: {
      // In practice mode team 1 counts as the own side, whatever the user's team is.
      const int32_t ownTeam = m_practice ? 1 : userTeam;
      for (size_t i = 0; i < m_world.ActorCount(); ++i) {
        IMatchActor* a = &m_world.Actor(i);
        if (a->Kind() != EMatchActorKind::GoalKeeper) continue;
        // The comparison of the two truth values serves both sides: kind 201 keeps keepers whose
        // team matches, kind 202 those whose team does not.
        if (kind == kTargetGoalKeepers || (kind == kTargetOwnGoalKeepers) == (a->Team() == ownTeam))
          out.push_back(a);
      }
      return;
    }
    case kTargetBigMama:
    case kTargetChiefMonk:
      if (IMatchActor* a = GroupMemberByName(EMatchActorKind::MapNpcs, kind == kTargetBigMama ? "BigMama" : "ChiefMonk"))
        out.push_back(a);
      return;
    case kTargetBanana:
    case kTargetRedGasTrap:
    case kTargetBlueGasTrap:
    case kTargetItemModel: {
      // The user supplies the position and heading of the new actor, so neither can be missing.
      if (!m_factory || !user) return;
      SItemActorRequest r;
      r.targetKind = kind;
      r.stageValue = stageValue;
      r.user = user;
      r.itemId = itemId;
      // Negative values place the actor behind the user; the item model keeps this default of one
      // unit.
      float forward = -1.0f;
      float up = 0.0f;
      if (kind == kTargetBanana) {
        r.effect = "eff_banana";
        forward = -2.0f;
      } else if (kind == kTargetItemModel) {
        r.model = "06015";
        up = 0.3f;
      } else {
        r.model = "sanjiao_O";
        r.effect = kind == kTargetRedGasTrap ? "eff_red_gas" : "eff_blue_gas";
        r.flags[0] = kind == kTargetRedGasTrap;
        r.flags[1] = true;
        forward = -4.0f;
      }
      const IMatchActorView* v = ViewOf(user);
      r.yaw = v ? v->GetYaw() : 0.0f;
      const BrelVec3 at = PositionOf(user);
      // At yaw 0 the sine is 0 and the cosine 1, so a banana for a user at z 10 lands at z 8 with
      // x unchanged.
      r.position = BrelVec3(at.x + BrelMath::Sin(r.yaw) * forward, at.y + up, at.z + BrelMath::Cos(r.yaw) * forward);
      if (IMatchActor* made = m_factory->CreateItemActor(m_world, r)) out.push_back(made);
      return;
    }
    case kTargetBall:
      if (IMatchActor* b = m_world.Ball()) out.push_back(b);
      return;
    default:
      return;
  }
}

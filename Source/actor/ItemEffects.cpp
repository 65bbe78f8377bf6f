// Using a match item: the table-driven half (targets, fury, timed
// attribute effects, goalkeepers' save chances) and the id-driven half
// (the item's action on its targets or its user), then the item is used
// up. Also the two ways items appear without a pick-up.
#include <cstdio>
#include <vector>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelMath.h"
#include "actor/ActorGroup.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/ItemNpcs.h"
#include "actor/ItemSystem.h"
#include "actor/Player.h"
#include "game/MatchWorld.h"

namespace {

// Draws of the random-opponent walk before it gives up and takes the user:
// with nobody on the other team the walk always takes exactly this many.
constexpr int kOpponentWalk = 32;

bool Is(int32_t id, int32_t a, int32_t b) { return id == a || id == b; }

std::string IdText(int32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", id);
  return text;
}

float Flat(const BrelVec3& a, const BrelVec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  const float d2 = dx * dx + dz * dz;
  return d2 > 0.0f ? d2 * BrelMath::FastInvSqrt(d2) : 0.0f;
}


CPlayer* HolderPlayer(const SActorContext& ctx) {
  if (ctx.ball == nullptr) return nullptr;
  CCharacter* h = ctx.ball->Holder();
  return h != nullptr && h->GetActorKind() == 1 ? static_cast<CPlayer*>(h) : nullptr;
}

// An item actor on the pitch behind the user (targets 30000 to 30003).
CCharacter* PlaceItemActor(CPlayer& user, int32_t kind, int32_t itemId) {
  SActorContext& ctx = user.Context();
  CItemGroup* group = ctx.items != nullptr ? ctx.items->Group() : nullptr;
  if (group == nullptr) return nullptr;
  const int32_t lifetime = ctx.items->Duration(itemId) > 0 ? ctx.items->Duration(itemId) : 30 * ctx.settings.fps;
  std::unique_ptr<CItemActor> a;
  float back = -1.0f;
  float up = 0.0f;
  if (kind == 30000) {
    a = std::make_unique<CBananaObject>(ctx, lifetime, itemId);
    back = -2.0f;
  } else if (kind == 30003) {
    a = std::make_unique<CItemModelObject>(ctx, lifetime, itemId);
    up = 0.3f;
  } else {
    a = std::make_unique<CGasTrapObject>(ctx, lifetime, kind == 30001 ? 1 : 0, itemId);
    back = -4.0f;
  }
  const float yaw = user.Yaw();
  const BrelVec3 at = user.Position();
  a->Identity();
  a->WTranslate(BrelVec3(at.x + BrelMath::Sin(yaw) * back, at.y + up, at.z + BrelMath::Cos(yaw) * back));
  a->UpdateWorldMatrix();
  a->SetOwner(&user);
  CCharacter* raw = a.get();
  group->Attach(std::move(a));
  return raw;
}

// Scratch of CollectItemTargets that keeps its capacity: nothing there
// fills it again before its last read.
std::vector<CPlayer*>& ItemTargetPlayers() {
  static thread_local std::vector<CPlayer*> players;
  return players;
}

// The targets of one target group, in the order every client walks them.
void CollectItemTargets(CPlayer& user, int32_t kind, int32_t itemId, std::vector<CCharacter*>& out) {
  SActorContext& ctx = user.Context();
  const int32_t team = user.Team();
  std::vector<CPlayer*>& players = ItemTargetPlayers();
  players.clear();
  for (const auto& [id, p] : ctx.players)
    if (p != nullptr) players.push_back(p);
  switch (kind) {
    case 0: out.push_back(&user); return;
    case 1: out.insert(out.end(), players.begin(), players.end()); return;
    case 2:
      for (CPlayer* p : players)
        if (p != &user) out.push_back(p);
      return;
    case 3:
    case 4: {
      const size_t before = out.size();
      for (CPlayer* p : players)
        if ((p->Team() == team) == (kind == 3)) out.push_back(p);
      if (kind == 4 && out.size() == before) out.push_back(&user);
      return;
    }
    case 5: {
      const auto n = static_cast<int32_t>(players.size());
      if (n < 2) return;
      bool anyOpponent = false;
      for (CPlayer* p : players) anyOpponent = anyOpponent || p->Team() != team;
      if (!anyOpponent) {
        // Nobody to find: one draw and no target, as the target rules of
        // the match world take it.
        ctx.Rand();
        return;
      }
      for (int i = 0; i < kOpponentWalk; ++i) {
        CPlayer* p = players[static_cast<size_t>((ctx.Rand() % n + n) % n)];
        if (p->Team() != team) {
          out.push_back(p);
          return;
        }
      }
      return;
    }
    case 6:
    case 7:
    case 8:
      if (CPlayer* h = HolderPlayer(ctx))
        if (kind == 6 || (h->Team() == team) == (kind == 7)) out.push_back(h);
      return;
    case 9: {
      CPlayer* best = nullptr;
      float bestDistance = 0.0f;
      for (CPlayer* p : players) {
        if (p->Team() == team) continue;
        const float d = Flat(user.Position(), p->Position());
        if (best == nullptr || d < bestDistance) best = p, bestDistance = d;
      }
      out.push_back(best != nullptr ? best : &user);
      return;
    }
    case 200:
    case 201:
    case 202: {
      const int32_t own = ctx.modeKind == 2 ? 1 : team;
      if (ctx.world == nullptr) return;
      for (size_t i = 0; i < ctx.world->ActorCount(); ++i)
        if (auto* k = dynamic_cast<CGoalKeeper*>(&ctx.world->Actor(i)))
          if (kind == 200 || (kind == 201) == (k->Team() == own)) out.push_back(k);
      return;
    }
    case 30000:
    case 30001:
    case 30002:
    case 30003:
      if (CCharacter* a = PlaceItemActor(user, kind, itemId)) out.push_back(a);
      return;
    default:
      // Spectators and map NPCs by their groups; the ball takes no effect
      // records here.
      CollectNpcTargets(ctx, kind, out);
      return;
  }
}

CPlayer* RandomOpponentOf(CPlayer& user) {
  SActorContext& ctx = user.Context();
  // Scratch that keeps its capacity: nothing below fills it again before
  // its last read.
  static thread_local std::vector<CPlayer*> players;
  players.clear();
  for (const auto& [id, p] : ctx.players)
    if (p != nullptr) players.push_back(p);
  const auto n = static_cast<int32_t>(players.size());
  if (n > 1) {
    for (int i = 0; i < kOpponentWalk; ++i) {
      CPlayer* p = players[static_cast<size_t>((static_cast<int16_t>(ctx.Rand()) % n + n) % n)];
      if (p->Team() != user.Team()) return p;
    }
  }
  return &user;
}

}  // namespace

void ReadyItemTargetScratch() {
  if (ItemTargetPlayers().capacity() < kItemTargetRoom) ItemTargetPlayers().reserve(kItemTargetRoom);
}

void KnockBallAway(CPlayer& t, int32_t kickType) {
  IActorBall* ball = t.Context().ball;
  if (ball == nullptr) return;
  if (t.HoldState() != 1 && ball->Holder() != &t) return;
  ball->DetachFrom(t);
  t.SetHoldState(0);
  ball->ResetSuperEffect();
  ball->SetSuperDrift(20.0f, 0.0f, kickType, nullptr);
  const float yaw = t.Yaw();
  ball->KickTowards(t.Position() + BrelVec3(BrelMath::Sin(yaw) * 10.0f, 0.0f, BrelMath::Cos(yaw) * 10.0f));
}

namespace {

void StartOn(CPlayer& p, const char* name, int32_t id, bool body) {
  CAction* a = nullptr;
  if (body) {
    if (CAction* l0 = p.Layer(0)) a = l0->ActionQuitNext(name);
  } else {
    a = p.GetOrCreate(name);
  }
  if (a != nullptr) a->SetParameter(IdText(id));
}

// The id-driven half on one target (rows marked "after all groups" run
// for the user in ApplyItemEffect).
void ItemOnTarget(CPlayer& user, CCharacter& t, int32_t id) {
  auto* p = t.GetActorKind() == 1 ? static_cast<CPlayer*>(&t) : nullptr;
  if (Is(id, 6004, 8005)) {
    // The chaser is a map NPC or spectator; the chase target is drawn for
    // every target, so every client draws alike whatever the NPC does.
    CPlayer* chased = RandomOpponentOf(user);
    if (p == nullptr) RunToTargetActor(t, *chased, id);
    return;
  }
  if (id == 7000) {
    SummonItemNpc(user.Context(), 7000, user);
    return;
  }
  if (p == nullptr) return;
  if (Is(id, 6010, 8011)) {
    KnockBallAway(*p, 0);
    p->SetStateWord(0);
    if (CAction* l1 = p->Layer(1)) l1->ActionQuitNext("Cool");
    StartOn(*p, "Ice", id, true);
  } else if (Is(id, 6011, 8012)) {
    StartOn(*p, "Ink", id, false);
  } else if (Is(id, 6017, 8017)) {
    StartOn(*p, "Magnet", id, true);
  } else if (Is(id, 6018, 8018)) {
    StartOn(*p, "Invisible", id, false);
  }
}

}  // namespace

int32_t CPlayer::ApplyItemEffect(int32_t id) {
  if (id == kItemRecordRandomItems) {
    // Practice only; one draw per item slot whether the list takes the
    // item or not, so the draw count never depends on what is carried.
    if (m_ctx.modeKind != 2) return 3;
    for (int32_t i = 0; i < ItemLimit(); ++i) AddRandomMatchItem();
    return 0;
  }
  if (!QuestAllows(6)) return 5;
  if ((m_ctx.items != nullptr && m_ctx.items->ItemsForbidden()) || m_ctx.itemsForbidden) return 1;
  if (HasNoItems()) return 2;
  if (GetItemAt(0)->id != id || m_ctx.GoalFlag()) return 3;
  // A peer's id is looked up before anything is read of it: no setting, no use.
  const SActionItemSetting* s = m_ctx.items != nullptr ? m_ctx.items->Setting(id) : nullptr;
  if (s == nullptr) return 3;
  // The list keeps its capacity between uses; a use nested in this one
  // finds it out and starts an empty one.
  std::vector<CCharacter*> targets;
  targets.swap(m_itemTargets);
  for (int g = 0; g < 3; ++g) {
    const SActionItemEffect& e = s->Effects[g];
    if (!e.IsPresent()) continue;
    SItemEffectRecord record;
    record.id = id;
    record.remaining = e.Time;
    for (int32_t k = 0; k < e.Attributes.Count() && k < 5; ++k)
      record.mods[k] = SItemEffectRecord::Mod{e.Attributes[k].AttributeId, e.Attributes[k].Value};
    targets.clear();
    CollectItemTargets(*this, e.UserTargetType, id, targets);
    for (CCharacter* t : targets) {
      if (t->CountEffects(id) >= e.EffectedAmount) continue;
      if (t->GetActorKind() == 1) static_cast<CPlayer*>(t)->ChangeFury(e.Fury, id);
      if (e.Time > 0 || e.Time == -1) t->AddEffect(record);
      if (t->GetActorKind() == 3) {
        auto* k = static_cast<CGoalKeeper*>(t);
        const int32_t values[3] = {e.Catch, e.Punch, e.Miss};
        for (int j = 0; j < 3; ++j) k->AddSaveBonus(j, SSaveBonus{values[j], id, e.Time});
      }
      ItemOnTarget(*this, *t, id);
    }
  }
  targets.clear();
  m_itemTargets.swap(targets);
  if (Is(id, 6009, 8010)) StartOn(*this, "ALLDance", id, false);
  if (Is(id, 6012, 8013)) StartOn(*this, "GKIncitant", id, false);
  if (id == 7001) SummonItemNpc(m_ctx, 7001, *this);
  PopItem();
  SendEvent(5, id);
  m_ctx.items->RaiseMissionEvent(m_ctx.modeKind, 102, 1, id);
  return 0;
}

void CPlayer::AddRandomMatchItem() { AddItem(SCarriedItem{6000 + static_cast<int16_t>(m_ctx.Rand()) % 13, 3}); }

bool DropRandomItemBox(CPlayer& p) {
  SActorContext& ctx = p.Context();
  CMatchItems* items = ctx.items;
  if (items == nullptr || (items->RoomRule() & 0xF) != 1 || items->Group() == nullptr) return false;
  const std::vector<int32_t>& list = items->Setup().dropList;
  if (list.empty()) return false;
  const auto n = static_cast<int32_t>(list.size());
  const int32_t id = list[static_cast<size_t>((static_cast<int16_t>(ctx.Rand()) % n + n) % n)];
  auto box = std::make_unique<CItemBox>(ctx, 15 * ctx.settings.fps, id, BrelVec3(), false);
  box->SetOwner(&p);
  box->SetMatrix(p.GetMatrix());
  box->TranslateZ(items->Setup().dropDistance);
  const BrelMat4 placed = box->GetMatrix();
  box->PlaceAt(placed.GetTranslation());
  p.SendEvent(8, id);
  CItemBox* raw = box.get();
  items->Group()->Attach(std::move(box));
  raw->SnapToGround();
  raw->UpdateWorldMatrix();
  raw->Tell("dropped before", &p);
  return true;
}

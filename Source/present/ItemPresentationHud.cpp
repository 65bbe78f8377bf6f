#include "present/ItemPresentationHud.h"

#include "Engine/scene/BrelHud.h"
#include "actor/ActorGroup.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "game/CachedCast.h"
#include "game/MatchInput.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "game/SoundManager.h"

// The HUD node the screen effects hang under: the HUD deletes its children
// when a match's HUD goes, so the anchor tells its owner.
class CItemScreenEffects::CAnchor : public BrelNode {
 public:
  explicit CAnchor(CItemScreenEffects& owner) : BrelNode("ItemScreenEffects"), m_owner(owner) {}
  ~CAnchor() override { m_owner.AnchorGone(); }
  const char* GetRuntimeClass() const override { return "CItemScreenAnchor"; }

 private:
  CItemScreenEffects& m_owner;
};

namespace {

constexpr const char* kMama = "eff_mama_call";
constexpr const char* kGlasses = "eff_dizzy_glasses";
constexpr const char* kBigMamaOwn = "eff_bigmama_04";    // the user's side sees this one
constexpr const char* kBigMamaOther = "eff_bigmama_05";  // the other side this one

int Effects(const CCharacter& c, int32_t a, int32_t b) { return c.CountEffects(a) + (b != a ? c.CountEffects(b) : 0); }

}  // namespace

CItemScreenEffects::CItemScreenEffects() {
  // Room for what a match shows at once, taken before play: the players,
  // the gas traps standing, the timed effects on the characters.
  m_seenItems.Reserve(matchinput::kMaxSlots);
  m_carriers.reserve(matchinput::kMaxSlots + 2);
  m_seenTraps.Reserve(4 * matchinput::kMaxSlots);
  m_seenEffects.Reserve(2 * (matchinput::kMaxSlots + 2));
}

CItemScreenEffects::~CItemScreenEffects() {
  if (m_anchor != nullptr) {
    CAnchor* a = m_anchor;
    a->Detach();
    delete a;  // its effects with it; AnchorGone clears the pointers
  }
}

void CItemScreenEffects::AnchorGone() {
  m_anchor = nullptr;
  for (auto& [name, shown] : m_showing) shown.node = nullptr;
}

void CItemScreenEffects::SetHudRoot(BrelNode* root) {
  if (m_anchor != nullptr) {
    CAnchor* a = m_anchor;
    a->Detach();
    delete a;
  }
  if (root == nullptr) return;
  m_anchor = new CAnchor(*this);
  root->AddChild(m_anchor);
}

void CItemScreenEffects::Show(std::string_view effect, float strength, float x, float y, float z) {
  auto it = m_showing.find(effect);
  if (it == m_showing.end()) it = m_showing.emplace(std::string(effect), SShown()).first;
  SShown& s = it->second;
  if (s.node != nullptr) delete s.node;
  s.node = nullptr;
  m_made.Add(effect);
  if (m_anchor == nullptr) return;
  s.node = new CThrottledEffectNode(BrelString(it->first.c_str()), true);
  s.node->SetStrength(strength);
  s.node->WTranslate(BrelVec3(x, y, z));
  m_anchor->AddChild(s.node);
}

void CItemScreenEffects::Hide(std::string_view effect) {
  const auto it = m_showing.find(effect);
  if (it == m_showing.end()) return;
  delete it->second.node;
  m_showing.erase(it);
}

void CItemScreenEffects::Sound(int handle, const char* name, const BrelVec3& at) {
  m_sounds.Add(name);
  if (g_pSoundManager != nullptr && handle >= 0) g_pSoundManager->PlaySe3D(g_pSoundManager->m_nItemGroup, handle, at, false);
}

void CItemScreenEffects::AfterConfirmedStep(const CMatchWorld& world) {
  const CPlayer* local = nullptr;
  const CPlayer* bigMamaUser = nullptr;
  m_carriers.clear();
  m_seenItems.Begin();
  // The players, then the keepers (the world's lists by kind).
  for (const IMatchActor* a : world.ActorsOf(EMatchActorKind::Player)) {
    if (const CPlayer* p = AsPlayer(*a)) {
      m_carriers.push_back(p);
      if (p->Id() == p->Context().localPlayerId) local = p;
      const int n = p->GetItemCount();
      const int32_t id = static_cast<int32_t>(p->Id());
      // The big mama's caller: his first item, 7000, was used up.
      const SSeenItems* was = m_seenItems.Was(id);
      if (was != nullptr && n < was->count && was->first == 7000) bigMamaUser = p;
      m_seenItems.Set(id) = SSeenItems{n, n > 0 ? p->GetItemAt(0)->id : 0};
    }
  }
  for (const IMatchActor* a : world.ActorsOf(EMatchActorKind::GoalKeeper))
    if (const CGoalKeeper* k = AsKeeper(*a)) m_carriers.push_back(k);
  m_seenItems.End();
  const brelhud::SScreen& screen = brelhud::Screen();

  // The own player's screen effects, standing while their effect lasts.
  struct SRow {
    int32_t a, b;
    const char* effect;
    float strength, x, y, z;
    bool glasses;
  };
  const SRow rows[] = {
      {6003, 8004, kMama, 80.0f, screen.width * 0.5f, -(screen.height * 0.5f + 50.0f), 0.0f, false},
      {6005, 8006, kGlasses, 80.0f, screen.width * 0.5f, -(screen.height * 0.5f), 10.0f, true},
  };
  m_seenEffects.Begin();
  for (const SRow& r : rows) {
    const int now = local != nullptr ? Effects(*local, r.a, r.b) : 0;
    // A count of none is kept as no entry (Was answers null, read as 0).
    if (now == 0) {
      Hide(r.effect);
      continue;
    }
    const auto key = std::make_tuple(1, local != nullptr ? static_cast<int32_t>(local->Id()) : -1, r.a);
    m_seenEffects.Set(key) = now;
    const int* was = m_seenEffects.Was(key);
    if (now > (was != nullptr ? *was : 0)) {
      if (r.glasses) Sound(g_pSoundManager != nullptr ? g_pSoundManager->ITM_Dglasses : -1, "ITM_Dglasses", local->Position());
      Show(r.effect, r.strength, r.x, r.y, r.z);
    }
  }

  // The big mama: per new target the sound at her caller and the picture
  // for the side the own player is on; it goes when no target carries her.
  int bigMama = 0;
  for (const CCharacter* c : m_carriers) {
    const int now = c->CountEffects(7000);
    bigMama += now;
    if (now == 0) continue;
    const auto key = std::make_tuple(c->GetActorKind(), static_cast<int32_t>(c->Id()), 7000);
    m_seenEffects.Set(key) = now;
    const int* was = m_seenEffects.Was(key);
    if (now <= (was != nullptr ? *was : 0)) continue;
    const BrelVec3 at = bigMamaUser != nullptr ? bigMamaUser->Position() : c->Position();
    Sound(g_pSoundManager != nullptr ? g_pSoundManager->ITM_BigMama : -1, "ITM_BigMama", at);
    // Without a seen caller (the item came and went between two confirmed
    // steps) the keeper she goes after tells: he guards the other side.
    const int32_t userTeam = bigMamaUser != nullptr ? bigMamaUser->Team()
                             : c->GetActorKind() == 3 ? 1 - c->Team()
                                                      : (local != nullptr ? local->Team() : 0);
    const bool otherSide = local != nullptr && local->Team() != userTeam;
    Hide(otherSide ? kBigMamaOwn : kBigMamaOther);
    Show(otherSide ? kBigMamaOther : kBigMamaOwn, 60.0f, 700.0f, -100.0f, 0.0f);
  }
  if (bigMama == 0) {
    Hide(kBigMamaOwn);
    Hide(kBigMamaOther);
  }

  // A gas trap laid: its hiss where it lies.
  m_seenTraps.Begin();
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    if (world.Actor(i).Kind() != EMatchActorKind::ItemActor) continue;
    const CActorGroup* g = world.Actor(i).AsGroup();
    if (g == nullptr) continue;
    for (int k = 0; k < g->Size(); ++k) {
      const auto* item = CachedCast<const CItemActor>(g->GetAt(k));
      if (item == nullptr || item->Id() != kItemTypeGasTrap) continue;
      if (m_seenTraps.Was(item->GroupId()) == nullptr)
        Sound(g_pSoundManager != nullptr ? g_pSoundManager->ITM_Gas : -1, "ITM_Gas", item->Position());
      m_seenTraps.Set(item->GroupId()) = true;
    }
  }
  m_seenTraps.End();
  m_seenEffects.End();
}

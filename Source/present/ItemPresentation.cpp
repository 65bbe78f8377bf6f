#include "present/ItemPresentation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "actor/ActorGroup.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "present/PlayerPresentation.h"
#include "game/CachedCast.h"
#include "game/MatchInput.h"
#include "game/MatchWorld.h"
#include "game/ThrottledEffectNode.h"
#include "game/SoundManager.h"

namespace {

// The lasting effect of a running player action.
struct SActionLook {
  const char* action;
  const char* effect;
  float up;
};
constexpr SActionLook kPlayerLooks[] = {
    {"SuperRunning", "player_running_plus", 0.0f}, {"Might", "eff_mighty", 0.0f},
    {"Ink", "eff_black_ink01", 0.0f},              {"Magnet", "eff_magnet", 0.0f},
    {"ALLDanceAction", "eff_dance", 0.0f},         {"ALLDancePose", "eff_dance", 0.0f},
    {"LookHere", "eff_lookhere", 0.0f},
    {"Ice", "eff_ice_cream", 0.0f},                {"TornadoKick", "eff_tornado_big", 0.0f},
    {"UltraRush", "eff_dash_05003", 0.0f},         {"Gravity", "eff_gravity", 0.0f},
    {"WallDefense", "eff_wall_defense", 0.0f},
};

// The other lasting effects (on players and gas traps; on keepers) and
// the one-shot effects shown here.
constexpr const char* kLastingEffects[] = {"eff_earthquake", "eff_jump_up", "eff_red_gas", "eff_blue_gas"};
constexpr const char* kKeeperEffects[] = {"palay_surprise", "eff_gk_incitant"};
constexpr const char* kOneShotEffects[] = {"eff_get_an_item", "eff_ice_cream_over", "eff_use_glasses",
                                           "eff_fake_item_box_boom"};

// Body actions that ask the follow camera for the goal-box view.
constexpr const char* kGoalBoxKicks[] = {"LoopKick", "SuddenKick", "HeadKick", "ThroughPassKick",
                                         "SignPass", "SuperKick",  "TornadoKick"};

// The sound an action makes when it starts: the male and the female file of
// a special-action pair (the same slot twice when there is one), in the
// special-action group unless `items` names the item group.
using Se = int CSoundManager::*;
struct SActionSound {
  const char* action;
  Se male;
  Se female;
  bool items;
};
constexpr SActionSound kStartSounds[] = {
    {"SuperRunning", &CSoundManager::SAB_General, &CSoundManager::SAG_General, false},
    {"LoopKick", &CSoundManager::SAB_General, &CSoundManager::SAG_General, false},
    {"SuddenKick", &CSoundManager::SAB_General, &CSoundManager::SAG_General, false},
    {"HeadKick", &CSoundManager::SAB_General, &CSoundManager::SAG_General, false},
    {"HeadHolding", &CSoundManager::SAB_HeadTravel, &CSoundManager::SAG_HeadTravel, false},
    {"PassSign", &CSoundManager::SAB_PassSign, &CSoundManager::SAG_PassSign, false},
    {"Dance", &CSoundManager::SAB_Dance, &CSoundManager::SAG_Dance, false},
    {"Earthquake", &CSoundManager::SAB_EarthQuake, &CSoundManager::SAG_EarthQuake, false},
    {"DodgeRight", &CSoundManager::SAB_Dodge, &CSoundManager::SAG_Dodge, false},
    {"DodgeLeft", &CSoundManager::SAB_Dodge, &CSoundManager::SAG_Dodge, false},
    {"DodgeRandom", &CSoundManager::SAB_Dodge, &CSoundManager::SAG_Dodge, false},
    {"WallDefense", &CSoundManager::SAB_WallDefense, &CSoundManager::SAG_WallDefense, false},
    {"Shout", &CSoundManager::SAB_Lion, &CSoundManager::SAG_Lion, false},
    {"OverHead", &CSoundManager::sab_overhead, &CSoundManager::sag_overhead, false},
    {"SuperKick", &CSoundManager::UAA_HawkKick, &CSoundManager::UAA_HawkKick, false},
    {"TornadoKick", &CSoundManager::UAA_TornadoKick, &CSoundManager::UAA_TornadoKick, false},
    {"ALLDance", &CSoundManager::saa_alldance, &CSoundManager::saa_alldance, false},
    {"Ink", &CSoundManager::ITM_BlackInk, &CSoundManager::ITM_BlackInk, true},
    {"Ice", &CSoundManager::ITM_IceCream, &CSoundManager::ITM_IceCream, true},
};

// What an item shows on each target when its timed effect lands there:
// the pair of ids, the effect, its height above the target.
struct SItemMark {
  int32_t a, b;
  const char* effect;
  float up;
};
constexpr SItemMark kItemMarks[] = {
    {6000, 8001, "eff_big_hotpaste", 2.2f},   {6000, 8001, "eff_hot_paste_use", 0.0f},
    {6002, 8003, "eff_shit", 1.85f},          {6005, 8006, "eff_eat_glasses", 0.0f},
    {6008, 8009, "eff_small_hotpaste", 2.2f}, {6008, 8009, "eff_hot_paste_use", 0.0f},
};

bool IsOneOf(std::string_view name, const char* const* names, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (name == names[i]) return true;
  return false;
}

bool IsDodge(std::string_view name) { return name.substr(0, 5) == "Dodge"; }

// Bits of the player actions asked about each step: the looks, then these.
enum : uint32_t {
  kEarthquakeBit = 1u << std::size(kPlayerLooks),
  kIncitantBit = kEarthquakeBit << 1,
  kInvisibleBit = kEarthquakeBit << 2,
  kInkBit = kEarthquakeBit << 3,
  kSuperRunningBit = kEarthquakeBit << 4,
  kIceBit = kEarthquakeBit << 5,
};

// The actions asked about every step, as the players' and the keepers'
// registries name them, and the bits of each asked player action in a small
// open-addressed table: a player's walk over his actions costs one probe
// an action, not a compare with every id asked.
struct SActionIds {
  ActionId looks[std::size(kPlayerLooks)];
  ActionId earthquake, incitant, invisible, ink, superRunning, ice, angry;
  static constexpr size_t kSlots = 64;  // a power of two, well above the ids asked
  struct SSlot {
    ActionId id = nullptr;
    uint32_t bits = 0;
  };
  SSlot slots[kSlots];

  static size_t Home(ActionId id) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(id) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
  }
  void Add(ActionId id, uint32_t bits) {
    if (id == nullptr) return;  // a name the registry lacks is never held
    for (size_t h = Home(id);; h = (h + 1) & (kSlots - 1)) {
      if (slots[h].id == nullptr) slots[h].id = id;
      if (slots[h].id != id) continue;
      slots[h].bits |= bits;
      return;
    }
  }
  uint32_t Bits(ActionId id) const {
    for (size_t h = Home(id);; h = (h + 1) & (kSlots - 1)) {
      if (slots[h].id == id) return slots[h].bits;
      if (slots[h].id == nullptr) return 0;
    }
  }
};
static_assert(SActionIds::kSlots == 64, "Home takes the top six bits of the product");

const SActionIds& Ids() {
  static const SActionIds ids = [] {
    const CActionRegistry& players = PlayerActionRegistry();
    SActionIds r{};
    for (size_t i = 0; i < std::size(kPlayerLooks); ++i) r.looks[i] = players.Id(kPlayerLooks[i].action);
    r.earthquake = players.Id("Earthquake");
    r.incitant = players.Id("GKIncitant");
    r.invisible = players.Id("Invisible");
    r.ink = players.Id("Ink");
    r.superRunning = players.Id("SuperRunning");
    r.ice = players.Id("Ice");
    r.angry = KeeperActionRegistry().Id("Angry");
    for (size_t i = 0; i < std::size(kPlayerLooks); ++i) r.Add(r.looks[i], 1u << i);
    const ActionId asked[] = {r.earthquake, r.incitant, r.invisible, r.ink, r.superRunning, r.ice};
    for (size_t i = 0; i < std::size(asked); ++i) r.Add(asked[i], kEarthquakeBit << i);
    return r;
  }();
  return ids;
}

// Which of them the player runs, from one walk over his actions.
uint32_t HeldBits(const CPlayer& p, const SActionIds& ids) {
  uint32_t bits = 0;
  for (int k = 0; k < p.GetCount(); ++k)
    if (const ActionId id = p.GetAction(k)->Id(); id != nullptr) bits |= ids.Bits(id);
  return bits;
}

}  // namespace

CAfterimageNode::CAfterimageNode(const BrelModelNode& source, float r, float g, float b, float alpha, int32_t frames)
    : BrelModelNode(source.GetModel()),
      m_r(r),
      m_g(g),
      m_b(b),
      m_alpha(alpha),
      m_step(alpha / static_cast<float>(frames > 0 ? frames : 1)) {
  Rename(BrelString("Afterimage"));
  SetMatrix(source.GetWorldMatrix());
  SetColor(r, g, b, alpha);
}

void CAfterimageNode::Restart(const BrelModelNode& source, float r, float g, float b, float alpha, int32_t frames) {
  m_r = r;
  m_g = g;
  m_b = b;
  m_alpha = alpha;
  m_step = alpha / static_cast<float>(frames > 0 ? frames : 1);
  SetMatrix(source.GetWorldMatrix());
  SetColor(r, g, b, alpha);
}

bool CAfterimageNode::Fade() {
  m_alpha -= m_step;
  if (m_alpha < 0.0f) return false;
  SetColor(m_r, m_g, m_b, m_alpha);
  return true;
}

CItemPresentation::CItemPresentation(BrelNode* parent, int32_t fps, int32_t localTeam)
    : m_fps(fps > 0 ? fps : 60), m_localTeam(localTeam) {
  if (parent != nullptr) parent->AddChild(&m_anchor);
  // The anchor is this object's member, never its parent's to delete.
  m_anchor.Dependent(false);
  // The ice blocks stand ready before play: the first freeze reads no file.
  for (size_t i = 0; i < kReadyIceBlocks; ++i) m_spareIce.push_back(MakeIceBlock());
  m_ice.reserve(kReadyIceBlocks);
  // The fake boxes standing at once, and each character's item marks.
  m_fakeBoxes.Reserve(kFakeBoxRoom);
  m_seenMarks.Reserve((matchinput::kMaxSlots + 2) * std::size(kItemMarks));
  m_ballModel.reset(ModelOrFile("ball", "./Resource/character/ball/ball.model", "ball"));
  // The ball shows one afterimage at a time: one flash every third second
  // of its holder, faded in two.
  ReadyAfterimages(*m_ballModel, 1);
  m_made.reserve(kRecorded);
  m_sounds.reserve(kRecorded);
  m_looked.reserve(matchinput::kMaxSlots);
  m_lookedNow.reserve(matchinput::kMaxSlots);
  // So do the effects of items and actions: one for every player (an item
  // may give a whole side its look), one for each keeper.
  const auto ready = [this](const char* effect, bool oneShot, size_t count) {
    for (const SSpareEffect& s : m_spareEffects)
      if (s.effect == effect && s.oneShot == oneShot) return;
    CThrottledEffectNode* made[matchinput::kMaxSlots];
    for (size_t k = 0; k < count; ++k) made[k] = TakeEffect(effect, oneShot, BrelVec3());
    for (size_t k = 0; k < count; ++k) ParkEffect(effect, oneShot, made[k]);
  };
  for (const SActionLook& look : kPlayerLooks) ready(look.effect, false, matchinput::kMaxSlots);
  for (const char* effect : kLastingEffects) ready(effect, false, matchinput::kMaxSlots);
  for (const char* effect : kKeeperEffects) ready(effect, false, 2);
  for (const char* effect : kOneShotEffects) ready(effect, true, matchinput::kMaxSlots);
  // An item's marks may land on every character of a side at once.
  for (const SItemMark& mark : kItemMarks) ready(mark.effect, true, matchinput::kMaxSlots);
  ReserveAnchor();
}

std::unique_ptr<BrelModelNode> CItemPresentation::MakeIceBlock() {
  std::unique_ptr<BrelModelNode> block(ModelOrFile("eff_ice.tsm", "./Resource/model/eff_ice/eff_ice.model", "ice"));
  block->Dependent(false);
  block->SetColor(0.8f, 0.95f, 1.0f, 0.6f);
  block->SetRenderState(2, 0);  // no cartoon outline on the ice
  return block;
}

CItemPresentation::~CItemPresentation() {
  m_ice.clear();
  m_spareIce.clear();
  for (auto& [key, node] : m_lasting) delete node;
  for (SOneShot& s : m_oneShots) delete s.node;
  for (SSpareEffect& s : m_spareEffects) delete s.node;
  m_afterimages.clear();
  m_spareAfterimages.clear();
  m_anchor.Detach();
}

void CItemPresentation::Want(const CCharacter& c, int32_t kind, int32_t id, const char* effect, float up) {
  const BrelVec3 at = c.Position();
  const Key key{kind, id, effect};
  const BrelVec3 place(at.x, at.y + up, at.z);
  for (auto& [k, where] : m_want)
    if (k == key) {
      where = place;  // the last wish for an effect places it
      return;
    }
  m_want.emplace_back(key, place);
}

void CItemPresentation::Prepare(const CMatchWorld& world) {
  // Every spare effect may show at once: the lists of the shown ones never
  // grow in play.
  size_t lasting = 0, oneShots = 0;
  for (const SSpareEffect& s : m_spareEffects) ++(s.oneShot ? oneShots : lasting);
  m_want.reserve(lasting);
  m_lasting.reserve(lasting);
  m_lastingNext.reserve(lasting);
  m_oneShots.reserve(oneShots);
  // Every seat and both keepers, and the item groups' members (the fake
  // boxes the table above keeps room for, and as many traps and walls).
  m_roster.reserve(matchinput::kMaxSlots + 2);
  m_itemMembers.reserve(2 * kFakeBoxRoom);
  m_seen.Ready(matchinput::kMaxSlots, [](SSeenPlayer& s) { s.actions.reserve(kSeenActions); });
  CollectRoster(world);
  for (const SRosterEntry& r : m_roster)
    if (r.player != nullptr) ReadyAfterimages(*r.player, kReadyAfterimages);
}

void CItemPresentation::CollectRoster(const CMatchWorld& world) {
  const SActionIds& ids = Ids();
  m_roster.clear();
  // The world's lists by kind: a character's kind is its actor kind.
  for (const IMatchActor* a : world.ActorsOf(EMatchActorKind::Player))
    if (const CCharacter* c = a->AsCharacter()) {
      const auto* p = static_cast<const CPlayer*>(c);
      m_roster.push_back({p, nullptr, HeldBits(*p, ids)});
    }
  for (const IMatchActor* a : world.ActorsOf(EMatchActorKind::GoalKeeper))
    if (const CCharacter* c = a->AsCharacter()) m_roster.push_back({nullptr, static_cast<const CGoalKeeper*>(c), 0});
  m_rosterWorld = &world;
  m_rosterVersion = world.ActorsVersion();
}

bool CItemPresentation::RosterStands(const CMatchWorld& world) const {
  return m_rosterWorld == &world && m_rosterVersion == world.ActorsVersion();
}

void CItemPresentation::CollectItemMembers(const CMatchWorld& world) {
  m_itemMembers.clear();
  for (const IMatchActor* a : world.ActorsOf(EMatchActorKind::ItemActor))
    if (const CActorGroup* g = a->AsGroup())
      for (int k = 0; k < g->Size(); ++k) m_itemMembers.push_back(g->GetAt(k));
}

void CItemPresentation::AfterStep(const CMatchWorld& world) {
  const SActionIds& ids = Ids();
  m_want.clear();
  // FollowLooks reads the roster too: this step changes nothing of the world.
  // While no actor came or went the last frame's list stands: only what
  // each player holds is read again.
  if (RosterStands(world)) {
    for (SRosterEntry& r : m_roster)
      if (r.player != nullptr) r.held = HeldBits(*r.player, ids);
  } else {
    CollectRoster(world);
  }
  CollectItemMembers(world);
  for (const SRosterEntry& r : m_roster) {
    if (const CPlayer* p = r.player) {
      // The looks he holds, in the table's order (most players hold none).
      for (uint32_t looks = r.held & (kEarthquakeBit - 1); looks != 0; looks &= looks - 1) {
        const int l = std::countr_zero(looks);
        Want(*p, 1, p->Id(), kPlayerLooks[l].effect, kPlayerLooks[l].up);
      }
      // The quake: the jump until its window opens, then the shaking ground.
      if (r.held & kEarthquakeBit) Want(*p, 1, p->Id(), p->HasEffectFlag(0x4) ? "eff_earthquake" : "eff_jump_up", 0.0f);
    } else if (r.keeper->FindId(ids.angry) != nullptr) {
      Want(*r.keeper, 3, r.keeper->Team(), "palay_surprise", 3.2f);
    }
  }
  // A player's incitement shows on the keeper of his own side.
  for (const SRosterEntry& r : m_roster) {
    if (r.player == nullptr || !(r.held & kIncitantBit)) continue;
    for (const SRosterEntry& k : m_roster)
      if (k.keeper != nullptr && k.keeper->Team() == r.player->Team())
        Want(*k.keeper, 3, k.keeper->Team(), "eff_gk_incitant", 0.0f);
  }
  for (const CCharacter* c : m_itemMembers) {
    const auto* item = CachedCast<const CItemActor>(c);
    if (item != nullptr && item->Id() == kItemTypeGasTrap)
      Want(*c, 1000, c->GroupId(), c->Team() == 1 ? "eff_red_gas" : "eff_blue_gas", 0.0f);
  }
  // In the keys' order, as the effects were always made.
  std::sort(m_want.begin(), m_want.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  const auto wanted = [&](const Key& key) {
    return std::binary_search(m_want.begin(), m_want.end(), std::pair<Key, BrelVec3>(key, BrelVec3()),
                              [](const auto& x, const auto& y) { return x.first < y.first; });
  };
  // Gone: parked; new: made (the gone first, so a new one may take a node
  // just parked); all placed where their actor stands. Both lists are in
  // the keys' order.
  for (const auto& [key, node] : m_lasting)
    if (!wanted(key)) ParkEffect(std::get<2>(key), false, node);
  m_lastingNext.clear();
  size_t had = 0;
  for (const auto& [key, at] : m_want) {
    while (had < m_lasting.size() && m_lasting[had].first < key) ++had;
    CThrottledEffectNode* node = nullptr;
    if (had < m_lasting.size() && m_lasting[had].first == key) {
      node = m_lasting[had++].second;
      node->Identity();
      node->WTranslate(at);
    } else {
      node = TakeEffect(std::get<2>(key), false, at);
    }
    m_lastingNext.emplace_back(key, node);
  }
  m_lasting.swap(m_lastingNext);
  FollowLooks(world);
  // One-shots and afterimages run out by their own count.
  for (size_t i = 0; i < m_oneShots.size();) {
    if (--m_oneShots[i].frames < 0) {
      ParkEffect(m_oneShots[i].effect, true, m_oneShots[i].node);
      m_oneShots.erase(m_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < m_afterimages.size();) {
    if (!m_afterimages[i]->Fade()) {
      m_afterimages[i]->Detach();
      m_spareAfterimages.push_back(std::move(m_afterimages[i]));
      m_afterimages.erase(m_afterimages.begin() + static_cast<std::ptrdiff_t>(i));
    } else
      ++i;
  }
}

void CItemPresentation::FollowLooks(const CMatchWorld& world) {
  const int32_t flash = 3 * m_fps;
  m_lookedNow.clear();
  for (const SRosterEntry& r : m_roster) {
    const CPlayer* p = r.player;
    if (p == nullptr) continue;
    // The figure's colour and render switch are drawing state only, never
    // part of the snapshot or the hash, so the look may be written here.
    auto* figure = const_cast<CPlayer*>(p);
    BrelColor tint(1.0f, 1.0f, 1.0f, 1.0f);
    bool shown = true;
    bool item = true;
    if (r.held & kInvisibleBit) {
      if (p->Team() == m_localTeam)
        tint.a = 0.5f;
      else
        shown = world.Frame() % static_cast<uint32_t>(flash) == 0;
    } else if (r.held & kInkBit) {
      tint = BrelColor(0.2f, 0.2f, 0.2f, 1.0f);
    } else if (r.held & kSuperRunningBit) {
      const float* c = p->Color();
      tint = BrelColor(c[0], c[1], c[2], c[3]);
    } else {
      item = false;
    }
    if (item) {
      figure->BrelRenderable::SetColor(tint);
      figure->EnableRender(shown);
      m_lookedNow.push_back(p->Id());
    } else if (std::find(m_looked.begin(), m_looked.end(), p->Id()) != m_looked.end()) {
      // The item's look is over: the figure as it was.
      figure->BrelRenderable::SetColor(BrelColor(1.0f, 1.0f, 1.0f, 1.0f));
      figure->EnableRender(true);
    }
    // The ice block stands around a frozen player, its base at his feet.
    const bool frozen = (r.held & kIceBit) != 0;
    auto ice = std::find_if(m_ice.begin(), m_ice.end(), [&](const auto& e) { return e.first == p->Id(); });
    if (frozen && ice == m_ice.end()) {
      // A melted block stands again: the model is read once.
      std::unique_ptr<BrelModelNode> block;
      if (!m_spareIce.empty()) {
        block = std::move(m_spareIce.back());
        m_spareIce.pop_back();
      } else {
        block = MakeIceBlock();
      }
      m_anchor.AddChild(block.get());
      m_ice.emplace_back(p->Id(), std::move(block));
      ice = m_ice.end() - 1;
    } else if (!frozen && ice != m_ice.end()) {
      ice->second->Detach();
      m_spareIce.push_back(std::move(ice->second));
      m_ice.erase(ice);
      continue;
    }
    if (frozen) {
      ice->second->Identity();
      ice->second->WTranslate(p->Position());
    }
  }
  m_looked.swap(m_lookedNow);
}

namespace {
// Keeps the last `cap` records.
void Record(std::vector<std::string_view>& list, std::string_view text, size_t cap) {
  if (list.size() >= cap) list.erase(list.begin());
  list.push_back(text);
}
}  // namespace

void CItemPresentation::OneShot(const char* effect, const BrelVec3& at) {
  m_oneShots.push_back(SOneShot{TakeEffect(effect, true, at), 2 * m_fps, effect});
  Record(m_made, effect, kRecorded);
}

CThrottledEffectNode* CItemPresentation::TakeEffect(std::string_view effect, bool oneShot, const BrelVec3& at) {
  for (size_t i = m_spareEffects.size(); i-- > 0;) {
    const SSpareEffect& s = m_spareEffects[i];
    if (s.effect != effect || s.oneShot != oneShot) continue;
    CThrottledEffectNode* node = s.node;
    m_spareEffects.erase(m_spareEffects.begin() + static_cast<std::ptrdiff_t>(i));
    node->Restart();
    node->Identity();
    node->WTranslate(at);
    m_anchor.AddChild(node);
    return node;
  }
  const std::string name(effect);
  if (oneShot) return PlaceOwnedEffect(m_anchor, name.c_str(), at);
  auto* node = new CThrottledEffectNode(BrelString(name.c_str()), false);
  node->Dependent(false);
  m_anchor.AddChild(node);
  node->Identity();
  node->WTranslate(at);
  return node;
}

void CItemPresentation::ParkEffect(std::string_view effect, bool oneShot, CThrottledEffectNode* node) {
  node->Detach();
  m_spareEffects.push_back(SSpareEffect{effect, oneShot, node});
}

void CItemPresentation::StartSound(const CPlayer& p, std::string_view action) {
  for (const SActionSound& s : kStartSounds) {
    if (action != s.action) continue;
    Record(m_sounds, s.action, kRecorded);
    if (g_pSoundManager == nullptr) return;
    const int group = s.items ? g_pSoundManager->m_nItemGroup : g_pSoundManager->m_nSpecialGroup;
    g_pSoundManager->PlaySe3D(group, g_pSoundManager->*(p.sex == 1 ? s.male : s.female), p.Position(), false);
    return;
  }
}

void CItemPresentation::Afterimage(const CCharacter& c) { AddAfterimage(c); }

void CItemPresentation::ReadyAfterimages(const BrelModelNode& source, size_t count) {
  const auto drawsIt = [&](const std::unique_ptr<CAfterimageNode>& n) { return n->GetModel() == source.GetModel(); };
  size_t have = static_cast<size_t>(std::count_if(m_spareAfterimages.begin(), m_spareAfterimages.end(), drawsIt) +
                                    std::count_if(m_afterimages.begin(), m_afterimages.end(), drawsIt));
  for (; have < count; ++have) {
    auto node = std::make_unique<CAfterimageNode>(source, 1.0f, 1.0f, 1.0f, 1.0f, 2 * m_fps);
    node->Dependent(false);
    m_spareAfterimages.push_back(std::move(node));
  }
  // Room for every one made to show at once and to fade back.
  m_afterimages.reserve(m_afterimages.size() + m_spareAfterimages.size());
  m_spareAfterimages.reserve(m_afterimages.capacity());
  ReserveAnchor();
}

void CItemPresentation::ReserveAnchor() {
  // Every node made here may hang under the anchor at once.
  m_anchor.ReserveChildren(m_lasting.size() + m_spareEffects.size() + m_oneShots.size() + m_afterimages.size() +
                           m_spareAfterimages.size() + m_ice.size() + m_spareIce.size());
}

void CItemPresentation::AddAfterimage(const BrelModelNode& source) {
  // A faded copy of the same model shows again: a new one copies the
  // model's whole hierarchy.
  std::unique_ptr<CAfterimageNode> node;
  for (size_t i = m_spareAfterimages.size(); i-- > 0;) {
    if (m_spareAfterimages[i]->GetModel() != source.GetModel()) continue;
    node = std::move(m_spareAfterimages[i]);
    m_spareAfterimages.erase(m_spareAfterimages.begin() + static_cast<std::ptrdiff_t>(i));
    node->Restart(source, 1.0f, 1.0f, 1.0f, 1.0f, 2 * m_fps);
    break;
  }
  if (!node) {
    node = std::make_unique<CAfterimageNode>(source, 1.0f, 1.0f, 1.0f, 1.0f, 2 * m_fps);
    node->Dependent(false);
  }
  m_anchor.AddChild(node.get());
  m_afterimages.push_back(std::move(node));
}

void CItemPresentation::BallAfterimage(const CBall& ball) {
  // The ball's model stands where the ball presentation puts it: its
  // centre one radius above the model's origin.
  m_ballModel->Identity();
  m_ballModel->Translate(ball.SimPosition() - BrelVec3(0.0f, ball.Radius(), 0.0f));
  m_ballModel->SetWorldMatrixCache(m_ballModel->GetMatrix());
  AddAfterimage(*m_ballModel);
}

void CItemPresentation::ClearOneShots() {
  for (SOneShot& s : m_oneShots) ParkEffect(s.effect, true, s.node);
  m_oneShots.clear();
}

void CItemPresentation::AfterConfirmedStep(const CMatchWorld& world) {
  const SActionIds& ids = Ids();
  const auto holds = [](const std::vector<ActionId>& actions, ActionId id) {
    return id != nullptr && std::find(actions.begin(), actions.end(), id) != actions.end();
  };
  // Nothing below changes the world: one walk over its actors serves every
  // loop. The roster of this frame's step stands while no actor came or
  // went since (the tasks between may have removed some); the item groups'
  // members may change without that, so they are listed again.
  if (!RosterStands(world)) CollectRoster(world);
  CollectItemMembers(world);
  m_seen.Begin();
  for (const SRosterEntry& r : m_roster) {
    const CPlayer* p = r.player;
    if (p == nullptr) continue;
    const SSeenPlayer* was = m_seen.Was(p->Id());
    SSeenPlayer& now = m_seen.Set(p->Id());
    const CAction* body = p->Layer(0);
    now.body = body != nullptr ? body->Id() : nullptr;
    now.actions.clear();
    // Room for more layers than a player holds at once, taken on his first
    // step: a busy moment later allocates nothing.
    if (now.actions.capacity() < kSeenActions) now.actions.reserve(kSeenActions);
    for (int k = 0; k < p->GetCount(); ++k) now.actions.push_back(p->GetAction(k)->Id());
    now.items = p->GetItemCount();
    now.firstItem = now.items > 0 ? p->GetItemAt(0)->id : 0;
    // His afterimages are copied from his model on his first step, not
    // when the first dodge comes late in the match.
    if (was == nullptr) ReadyAfterimages(*p, kReadyAfterimages);
    if (was != nullptr) {
      if (now.items > was->items) {
        OneShot("eff_get_an_item", p->Position());
        if (g_pSoundManager != nullptr)
          g_pSoundManager->PlaySe3D(g_pSoundManager->m_nActionGroup, g_pSoundManager->ACA_GetItem, p->Position(),
                                    false);
      }
      // The ice melts where the frozen player stood.
      if (holds(was->actions, ids.ice) && !holds(now.actions, ids.ice)) OneShot("eff_ice_cream_over", p->Position());
      // The glasses leave the user's hands.
      if (now.items < was->items && (was->firstItem == 6005 || was->firstItem == 8006))
        OneShot("eff_use_glasses", p->Position());
      for (int k = 0; k < p->GetCount(); ++k)
        if (const ActionId id = now.actions[static_cast<size_t>(k)]; id != nullptr && !holds(was->actions, id))
          StartSound(*p, p->GetAction(k)->GetName());
      if (now.body != was->body) {
        const std::string_view name = p->BodyActionName();
        if (IsDodge(name)) Afterimage(*p);
        if (IsOneOf(name, kGoalBoxKicks, std::size(kGoalBoxKicks)) && m_goalBoxHint) m_goalBoxHint();
      }
    }
    // Opponents see an invisible player only as a flash every third second
    // (the frames his figure shows).
    if (p->Team() != m_localTeam && p->FindId(ids.invisible) != nullptr &&
        world.Frame() % static_cast<uint32_t>(3 * m_fps) == 0) {
      Afterimage(*p);
      if (const auto* ball = dynamic_cast<const CBall*>(world.Ball()); ball != nullptr && ball->Holder() == p)
        BallAfterimage(*ball);
    }
  }
  m_seen.End();
  // A fake box that went before its time exploded.
  m_fakeBoxes.Begin();
  for (const CCharacter* c : m_itemMembers) {
    const auto* item = CachedCast<const CItemActor>(c);
    if (item != nullptr && item->Id() == kItemTypeFakeBox)
      m_fakeBoxes.Set(c->GroupId()) = {c->Position(), item->Lifetime() - item->FrameCounter()};
  }
  for (size_t i = 0; i < m_fakeBoxes.Size(); ++i) {
    const auto& [id, was] = m_fakeBoxes.At(i);
    if (m_fakeBoxes.Now(id) == nullptr && was.second > 1) OneShot("eff_fake_item_box_boom", was.first);
  }
  m_fakeBoxes.End();
  // An item's timed effect that landed on a character since the last
  // confirmed step shows its marks there.
  m_seenMarks.Begin();
  for (const SRosterEntry& r : m_roster) {
    const CCharacter* c = r.player != nullptr ? static_cast<const CCharacter*>(r.player) : r.keeper;
    // A count of none is kept as no entry (Was answers null, read as 0), so
    // a character without timed effects costs no look-up.
    if (c->EffectCount() == 0) continue;
    for (const SItemMark& m : kItemMarks) {
      const auto key = std::make_tuple(c->GetActorKind(), c->Id(), m.a);
      const int now = c->CountEffects(m.a) + c->CountEffects(m.b);
      const int* was = m_seenMarks.Was(key);
      if (now > (was != nullptr ? *was : 0)) {
        const BrelVec3 at = c->Position();
        OneShot(m.effect, BrelVec3(at.x, at.y + m.up, at.z));
      }
      if (now != 0) m_seenMarks.Set(key) = now;
    }
  }
  m_seenMarks.End();
  m_screen.AfterConfirmedStep(world);
}

bool CItemPresentation::Shows(int32_t kind, int32_t id, const std::string& effect) const {
  const Key key{kind, id, std::string_view(effect)};
  return std::any_of(m_lasting.begin(), m_lasting.end(), [&](const auto& e) { return e.first == key; });
}

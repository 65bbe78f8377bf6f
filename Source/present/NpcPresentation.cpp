#include "present/NpcPresentation.h"

#include <cstring>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelBubble.h"
#include "Engine/scene/BrelHud.h"
#include "Engine/scene/BrelMath.h"
#include "actor/Ball.h"
#include "actor/Action.h"
#include "actor/ActorGroup.h"
#include "game/CachedCast.h"
#include "game/MatchWorld.h"
#include "Engine/scene/BrelShaderManager.h"
#include "game/GameMap.h"
#include "game/MapObjects.h"
#include "game/ThrottledEffectNode.h"
#include "npc/Cars.h"
#include "npc/MapNpcGroup.h"
#include "npc/MexicoChief.h"
#include "npc/MissionNpc.h"
#include "present/NpcFigures.h"
#include "npc/Passers.h"
#include "npc/Spectators.h"
#include "npc/TempleMonks.h"
#include "present/PlayerPresentation.h"
#include "Platform/TextConvert.h"
#include "game/SoundManager.h"

std::u16string WrapSpeech(const std::u16string& text, size_t width) {
  std::u16string out;
  size_t line = 0;  // characters on the line being filled
  for (size_t from = 0; from < text.size();) {
    if (text[from] == u'\n') {
      out += u'\n';
      line = 0;
      ++from;
      continue;
    }
    if (text[from] == u' ') {
      ++from;
      continue;
    }
    size_t end = from;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
    const size_t word = end - from;
    if (line > 0 && line + 1 + word > width) {
      out += u'\n';
      line = 0;
    } else if (line > 0) {
      out += u' ';
      ++line;
    }
    out.append(text, from, word);
    line += word;
    from = end;
  }
  return out;
}

namespace {

using Se = int CSoundManager::*;
struct STypeSounds {
  const char* type;
  Se catchSe, throwSe, hitSe;
  const char* catchName;
  const char* throwName;
  const char* hitName;
};
// Other types are people without sounds.
using M = CSoundManager;
constexpr STypeSounds kTypeSounds[] = {
    {"Boy", &M::SPT_BoyCatch, &M::SPT_BoyThrow, &M::SPT_BoyHit, "SPT_BoyCatch", "SPT_BoyThrow", "SPT_BoyHit"},
    {"Man", &M::SPT_ManCatch, &M::SPT_ManThrow, &M::SPT_ManHit, "SPT_ManCatch", "SPT_ManThrow", "SPT_ManHit"},
    {"Grandfa", &M::SPT_GrandfaCatch, &M::SPT_GrandfaThrow, &M::SPT_GrandfaHit, "SPT_GrandfaCatch",
     "SPT_GrandfaThrow", "SPT_GrandfaHit"},
    {"Girl", &M::SPT_GirlCatch, &M::SPT_GirlThrow, &M::SPT_GirlHit, "SPT_GirlCatch", "SPT_GirlThrow", "SPT_GirlHit"},
    {"Woman", &M::SPT_WomanCatch, &M::SPT_WomanThrow, &M::SPT_WomanHit, "SPT_WomanCatch", "SPT_WomanThrow",
     "SPT_WomanHit"},
    {"GrandMa", &M::SPT_GrandmaCatch, &M::SPT_GrandmaThrow, &M::SPT_GrandmaHit, "SPT_GrandmaCatch",
     "SPT_GrandmaThrow", "SPT_GrandmaHit"},
};

const STypeSounds* SoundsOf(const std::string& type) {
  for (const STypeSounds& s : kTypeSounds)
    if (type == s.type) return &s;
  return nullptr;
}

int Handle(Se se) { return g_pSoundManager != nullptr ? g_pSoundManager->*se : -1; }
int SpectatorGroup() { return g_pSoundManager != nullptr ? g_pSoundManager->m_nSpectatorGroup : -1; }
int ItemGroup() { return g_pSoundManager != nullptr ? g_pSoundManager->m_nItemGroup : -1; }

bool Crossed(float before, float now, float mark) { return before < mark && now >= mark; }

// The map NPCs' sounds as their states start (a looping one runs while the
// state lasts), in the match's 3D NPC group.
struct SStateSound {
  const char* npc;
  const char* state;
  const char* sound;
  bool loop;
};
constexpr SStateSound kStateSounds[] = {
    {"BackAunt", "BackAuntFall", "SPT_AuntHit", false},
    {"Couple", "CoupleCry", "SPT_CoupleHit", false},
    {"SlipBoy", "SlipBoySlip", "SPT_Skateboard", true},
    {"SlipBoy", "SlipBoyJump", "SPT_SkateboardJump", false},
    {"SlipBoy", "SlipBoyFall", "SPT_SkateboardHit", false},
    {"SlipBoy", "SlipBoyAttack", "SPT_SkateboardAttack", false},
    {"ChiefMonk", "ChiefMonkAttach", "SPT_OldMonk", true},
};

// The effects map NPCs carry while a state of theirs runs, at an offset in
// the NPC's own frame (x right, y up, z forward).
// The bone it rides on when the NPC's body has it (it then moves with the
// animation); otherwise it follows the NPC at the offset.
struct SStateEffect {
  const char* state;
  const char* effect;
  const char* bone;
  float x, y, z;
};
constexpr SStateEffect kStateEffects[] = {
    {"CoupleKiss", "eff_red_heart", "head", 0.0f, 2.0f, 0.0f},
    {"BigMamaAppear", "eff_bigmama_01", "Origin", 0.0f, 0.0f, 0.0f},
    {"BigMamaRun", "eff_bigmama_01", "Origin", 0.0f, 0.0f, 0.0f},
    {"DefenceMonkKick", "eff_tornado_leg", "Bip01_R_Foot", 0.0f, 0.0f, 0.0f},
    {"SleepMonkSleep", "eff_zzz", "head", 0.0f, 1.2f, 0.0f},
    {"TourShipMove", "eff_river_water", "wake", 0.0f, 0.0f, -1.5f},
    {"ChiefMonkFly", "eff_cloud", "Origin", 0.0f, 0.0f, 0.0f},
    {"ChiefMonkAttach", "eff_cloud", "Origin", 0.0f, 0.0f, 0.0f},
};

// The temple map's gate node and its swing.
constexpr char kGate[] = "bg03_shaolinsi_door";

// A map under `root` (depth first).
const CGameMap* MapUnder(const BrelHierarchy& root) {
  if (const auto* m = CachedCast<const CGameMap>(&root)) return m;
  for (int i = 0; i < root.GetChildCount(); ++i)
    if (const CGameMap* m = MapUnder(*root.GetChild(i))) return m;
  return nullptr;
}

// The chase mark rides 1.4 over the chased player.
constexpr float kMarkHeight = 1.4f;

// The mission's clock and counter take the top 80 of the HUD's 600 rows.
constexpr float kHudTopShare = 84.0f / 600.0f;

}  // namespace

CNpcPresentation::CNpcPresentation(BrelHierarchy* parent, int32_t fps)
    : m_figures(std::make_unique<CNpcFigures>(m_anchor)), m_fps(fps > 0 ? fps : 60) {
  if (parent != nullptr) parent->AddChild(&m_anchor);
  // The anchors are this object's members, never their parents' to delete.
  m_anchor.Dependent(false);
  m_2dRoot.Dependent(false);
  // The match's 3D NPC group goes with the match's sound groups.
  if (g_pSoundManager == nullptr) return;
  if (g_pSoundManager->m_nWorld3DGroup < 0) g_pSoundManager->CreateWorldSeGroup3D();
  // The gate's sounds are the world group's (2D).
  if (g_pSoundManager->m_nWorldGroup < 0) g_pSoundManager->CreateWorldSeGroup();
  for (const char* gate : {"ACA_OpenGate", "ACA_CloseGate"})
    m_npcSe[gate] = g_pSoundManager->RegisterWorldSe((std::string("Resource\\sound\\") + gate + ".wav").c_str());
  for (const SStateSound& e : kStateSounds)
    if (m_npcSe.count(e.sound) == 0)
      m_npcSe[e.sound] = g_pSoundManager->RegisterSe((std::string("Resource\\sound\\") + e.sound + ".wav").c_str());
}

CNpcPresentation::~CNpcPresentation() {
  if (m_playing > 0) StopSound(SpectatorGroup(), Handle(&CSoundManager::SPT_DogPlaying));
  for (const auto& [key, handle] : m_loops) StopSound(NpcGroup(), handle);
  delete m_chaseMark;
  delete m_scriptEffect;
  for (SOneShot& s : m_oneShots) delete s.node;
  for (CThrottledEffectNode* n : m_spareShots) delete n;
  for (auto& [key, c] : m_carried) delete c.node;
  m_figures.reset();
  for (auto& [id, l] : m_labels) {
    delete l->text;
    delete l->speech;
  }
  m_2dRoot.Detach();
  m_anchor.Detach();
}

void CNpcPresentation::SetHudRoot(BrelHierarchy* root) {
  m_2dRoot.Detach();
  m_ownHudRoot = root != nullptr;
  if (root != nullptr) root->AddChild(&m_2dRoot);
}

void CNpcPresentation::Carry(const CCharacter& npc, const char* effect, const BrelVec3& offset, const char* bone) {
  SCarried& c = m_carried[{npc.GroupId(), effect}];
  if (c.node == nullptr) c.node = PlaceOwnedEffect(m_anchor, effect, BrelVec3());
  if (c.seen + 1 != m_step && c.seen != m_step) {
    // Carried again after a pause: shown from its start.
    c.node->Restart();
    c.node->EnableRender(true);
    c.node->EnableUpdate(true);
  }
  c.seen = m_step;
  if (BrelHierarchy* at = bone != nullptr ? m_figures->Bone(6, npc.GroupId(), bone) : nullptr) {
    if (c.node->GetParent() != at) {
      c.node->Detach();
      at->AddChild(c.node);
      c.node->Identity();
    }
    return;
  }
  if (c.node->GetParent() != &m_anchor) {
    c.node->Detach();
    m_anchor.AddChild(c.node);
  }
  const float a = npc.Yaw();
  const float sa = BrelMath::Sin(a), ca = BrelMath::Cos(a);
  const BrelVec3 turned(offset.x * ca + offset.z * sa, offset.y, offset.z * ca - offset.x * sa);
  c.node->SetPosition(npc.Position() + turned);
}

void CNpcPresentation::Label(const CCharacter& npc) {
  std::unique_ptr<SLabel>& l = m_labels[npc.GroupId()];
  if (!l) {
    l = std::make_unique<SLabel>();
    l->anchor.Dependent(false);
    // The mission NPCs' labels in the own side's colour.
    l->text = new CHudText(&l->anchor, BrelString(npc.CharacterName().c_str()), TeamLabelColour(0), 20.0f);
    l->text->SetRenderLayer(790);
    m_2dRoot.AddChild(l->text);
    l->speech = new CSpeechBubble("CoachSay_bg.png", &l->anchor, "", BrelColor(0, 0, 0, 1), 20.0f, 1.0f);
    l->speech->SetUV(0.0f, 0.203125f, 1.0f, 0.86328125f);
    l->speech->SetXY(20.0f, 110.0f, 280.0f, -40.0f);
    l->speech->SetTextOffset(20.0f, 65.0f);
    // The picture's balloon (its texels 4..252 by 56..168 drawn over the
    // geometry above) with a tail to the speaker wherever the bubble stands.
    l->speech->PointTail(BrelVec4(20.0f + 4.0f * 260.0f / 256.0f, 110.0f - 4.0f * 150.0f / 169.0f,
                                  20.0f + 252.0f * 260.0f / 256.0f, 110.0f - 116.0f * 150.0f / 169.0f),
                         {8, 228, 24, 244}, {32, 228, 48, 244});
    l->speech->SetRenderLayer(790);
    // Below the mission's clock and counter along the screen's top.
    l->speech->KeepClearOfTop(kHudTopShare);
    l->speech->Hide();
    m_2dRoot.AddChild(l->speech);
  }
  // The bubble shows the NPC's current speech (simulation state, so a
  // rollback shows what the restored NPC says).
  if (const auto* m = CachedCast<const CMissionNPC>(&npc); m != nullptr && m->SpeechShown()) {
    const std::string text = yb::Utf16ToUtf8(WrapSpeech(m->SpeechText()));
    if (!l->speech->IsShown() || l->speech->GetText() != text) {
      l->speech->SetText(BrelString(text.c_str()), true);
      l->speech->Show();
    }
  } else if (l->speech->IsShown()) {
    l->speech->Hide();
  }
  // Never over a player (the own one above all); clear of the other
  // mission NPCs with their labels where it can be.
  std::vector<const BrelNode*> players, others;
  for (const auto& a : m_playerAnchors) players.push_back(a.get());
  for (const auto& [id, other] : m_labels)
    if (other.get() != l.get()) others.push_back(&other->anchor);
  l->speech->KeepClearOf(std::move(players));
  l->speech->RatherClearOf(std::move(others));
  l->seen = m_step;
  l->anchor.Identity();
  l->anchor.Translate(npc.Position());
  l->anchor.RotateY(npc.Yaw());
  l->anchor.SetWorldMatrixCache(l->anchor.GetMatrix());
}

BrelNode* CNpcPresentation::FindMapNode(const char* name) const {
  if (m_findMapNode) return m_findMapNode(name);
  const BrelHierarchy* root = &m_anchor;
  while (root->GetParent() != nullptr) root = root->GetParent();
  const CGameMap* map = MapUnder(*root);
  return map != nullptr ? map->FindNodeByName(name) : nullptr;
}

void CNpcPresentation::SwingGate(bool open, const BrelVec3& at) {
  const char* sound = open ? "ACA_OpenGate" : "ACA_CloseGate";
  m_sounds.Add(sound);
  if (g_pSoundManager != nullptr && g_pSoundManager->m_nWorldGroup >= 0 && NpcSe(sound) >= 0)
    g_pSoundManager->PlaySe3D(g_pSoundManager->m_nWorldGroup, NpcSe(sound), at, false);
  BrelNode* gate = FindMapNode(kGate);
  if (gate == nullptr) return;
  BrelAnimationController* swing = gate->GetAnimation(kGate);
  if (swing == nullptr) swing = gate->CreateAnimation(kGate);
  if (swing == nullptr) return;
  // Shutting runs the opening backwards from where it stands (from its
  // start it would be shut at once).
  const float from = open ? 0.0f : (swing->GetTime() > 0.0f ? swing->GetTime() : swing->GetTimeMax());
  swing->Loop(false)->Weight(1.0f)->Speed(open ? 1.0f : -1.0f)->Play(from);
}

bool CNpcPresentation::Touched(const CMatchWorld& world, int32_t kind, int32_t id) const {
  return Touched(CachedCast<const CBall>(world.FindActor(EMatchActorKind::Ball, 0)), kind, id);
}

bool CNpcPresentation::Touched(const CBall* ball, int32_t kind, int32_t id) {
  if (ball == nullptr) return false;
  for (const auto& [k, i] : ball->ContactCandidates())
    if (k == kind && i == id) return true;
  return false;
}

namespace {
BrelNode* g_npcHudParent = nullptr;
}  // namespace

void SetNpcHudParent(BrelNode* parent) { g_npcHudParent = parent; }
BrelNode* NpcHudParent() { return g_npcHudParent; }

void CNpcPresentation::PlacePlayerAnchors(const CMatchWorld& world) {
  size_t n = 0;
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const IMatchActor& a = world.Actor(i);
    const CCharacter* c = a.Kind() == EMatchActorKind::Player ? a.AsCharacter() : nullptr;
    if (c == nullptr) continue;
    if (n == m_playerAnchors.size()) {
      m_playerAnchors.push_back(std::make_unique<BrelNode>("NpcKeepClear"));
      m_playerAnchors.back()->Dependent(false);
    }
    BrelNode& at = *m_playerAnchors[n++];
    // A pure translation: no product of matrices to make it.
    at.Identity();
    at.SetPosition(c->Position());
    at.SetWorldMatrixCache(at.GetMatrix());
  }
  m_playerAnchors.resize(n);
}

// The effects a map NPC's states carry (named after its type, as its
// states are), made hidden before play.
void CNpcPresentation::PrepareCarried(const CCharacter& npc) {
  const std::string& type = npc.CharacterName();
  auto hidden = [&](const char* effect, const char* bone) {
    SCarried& c = m_carried[{npc.GroupId(), effect}];
    if (c.node != nullptr) return;
    c.node = PlaceOwnedEffect(m_anchor, effect, BrelVec3());
    c.node->EnableRender(false);
    c.node->EnableUpdate(false);
    c.seen = 0;
    // Already on the bone it rides.
    if (BrelHierarchy* at = bone != nullptr ? m_figures->Bone(6, npc.GroupId(), bone) : nullptr) {
      c.node->Detach();
      at->AddChild(c.node);
      c.node->Identity();
    }
  };
  for (const SStateEffect& e : kStateEffects)
    if (std::string_view(e.state).substr(0, type.size()) == type) hidden(e.effect, e.bone);
  if (type == "ShaolinGang") hidden("eff_item", nullptr);
  if (type == "Passers") hidden("eff_npcrun", "Origin");
  // The chief's goal board shader, looked up once before its first picture.
  if (CachedCast<const CMexicoChief>(&npc) != nullptr)
    if (BrelSharedPtr<BrelShader> shader = BrelShaderManager::GetSingleton().GetByName("goal/goal", BrelString()))
      shader->GetBestTechnique();
}

void CNpcPresentation::Prepare(const CMatchWorld& world) {
  PlacePlayerAnchors(world);
  // The one-shots the NPCs set off, a few of each made ahead.
  bool npcs = false;
  for (size_t i = 0; i < world.ActorCount(); ++i)
    if (const auto* g = world.Actor(i).AsGroup(); g != nullptr && g->Size() > 0)
      npcs = npcs || g->Kind() == EMatchActorKind::MapNpcs || g->Kind() == EMatchActorKind::Spectators;
  if (npcs && m_spareShots.empty()) {
    m_spareShots.reserve(kSpareShots);
    m_oneShots.reserve(kSpareShots);
    for (const char* effect : {"play_hit_npc", "eff_gang", "eff_dog_hitting", "eff_dog_man_cloud"})
      for (size_t k = 0; k < kSpareShots / 4; ++k) SpareShot(PlaceOwnedEffect(m_anchor, effect, BrelVec3()));
  }
  // The NPCs the steps follow, and those whose hits and states they keep
  // (as AfterStep and AfterConfirmedStep walk them).
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const auto* g = world.Actor(i).AsGroup();
    if (g == nullptr) continue;
    const auto kind = static_cast<int32_t>(g->Kind());
    if (kind != 5 && kind != 6 && kind != 8) continue;
    for (int k = 0; k < g->Size(); ++k) {
      const CCharacter& npc = *g->GetAt(k);
      m_figures->Prepare(kind, npc);
      if (kind == 6) PrepareCarried(npc);
      // Room for the longest state name: a long one later allocates nothing.
      if (kind == 6 || CachedCast<const CNpcBase>(&npc) != nullptr)
        m_seen[{kind, npc.GroupId()}].state.reserve(SSeen::kStateRoom);
    }
    // The cars come and go: their figures are made now and wait between cars
    // (the cars' own animation lists were stocked before these took theirs).
    if (const auto* npcs = dynamic_cast<const CMapNpcGroup*>(g); npcs != nullptr && npcs->CarTaskCount() > 0) {
      for (int32_t m = 0; m < kCarModelCount; ++m) m_figures->PrepareFigures(CarModel(m).model, kCarFiguresEach);
      BrelNode::StockAnimationRoom(kCarsAtOnce);
    }
  }
}

void CNpcPresentation::AfterStep(const CMatchWorld& world) {
  ++m_step;
  PlacePlayerAnchors(world);
  if (!m_ownHudRoot && m_2dRoot.GetParent() == nullptr && g_npcHudParent != nullptr)
    g_npcHudParent->AddChild(&m_2dRoot);
  // The bodies and what the map NPCs carry follow every step (a rollback
  // takes them along).
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const auto* g = world.Actor(i).AsGroup();
    if (g == nullptr) continue;
    const auto kind = static_cast<int32_t>(g->Kind());
    if (kind == 5 || kind == 8)
      for (int k = 0; k < g->Size(); ++k) m_figures->Follow(kind, *g->GetAt(k), m_step);
    if (kind != 6) continue;
    for (int k = 0; k < g->Size(); ++k) {
      const CCharacter& npc = *g->GetAt(k);
      m_figures->Follow(kind, npc, m_step);
      if (CachedCast<const CMissionNPC>(&npc) != nullptr) Label(npc);
      // The gang is never shown: its glow stands at its point.
      if (npc.CharacterName() == "ShaolinGang") Carry(npc, "eff_item", BrelVec3(), nullptr);
      // The chief's board shows the picture of his last goal reaction.
      if (const auto* chief = CachedCast<const CMexicoChief>(&npc);
          chief != nullptr && !chief->BoardPicture().empty() && chief->BoardPicture() != m_boardPicture) {
        m_boardPicture = chief->BoardPicture();
        if (BrelSharedPtr<BrelShader> shader = BrelShaderManager::GetSingleton().GetByName("goal/goal", BrelString()))
          if (BrelTechnique* t = shader->GetBestTechnique())
            if (BrelPass* pass = t->GetPass(0))
              if (BrelTextureStage* stage = pass->GetTextureStage(0)) stage->SetTexture(m_boardPicture.c_str(), 1, -1);
      }
      const CAction* a = npc.GetAction(0);
      if (a == nullptr) continue;
      for (const SStateEffect& e : kStateEffects)
        if (std::strcmp(a->GetName(), e.state) == 0) Carry(npc, e.effect, BrelVec3(e.x, e.y, e.z), e.bone);
      if (const auto* p = CachedCast<const CPassers>(&npc);
          p != nullptr && p->Leading() && std::strcmp(a->GetName(), "PassersWalk") == 0)
        Carry(npc, "eff_npcrun", BrelVec3(), "Origin");
    }
  }
  m_figures->Sweep(m_step);
  // What an NPC no longer carries waits hidden for its next time; what a
  // gone NPC carried goes with it.
  for (auto it = m_carried.begin(); it != m_carried.end();) {
    SCarried& c = it->second;
    if (c.seen == m_step) {
      ++it;
      continue;
    }
    if (m_figures->Body(6, it->first.first) != nullptr) {
      if (c.seen + 1 == m_step) {
        c.node->EnableRender(false);
        c.node->EnableUpdate(false);
      }
      ++it;
      continue;
    }
    delete c.node;
    it = m_carried.erase(it);
  }
  for (auto it = m_labels.begin(); it != m_labels.end();) {
    if (it->second->seen == m_step) {
      ++it;
      continue;
    }
    delete it->second->text;
    delete it->second->speech;
    it = m_labels.erase(it);
  }
  const CCharacter* chased = nullptr;
  for (size_t i = 0; i < world.ActorCount() && chased == nullptr; ++i) {
    const auto* g = world.Actor(i).AsGroup();
    if (g == nullptr || g->Kind() != EMatchActorKind::Spectators) continue;
    for (int k = 0; k < g->Size() && chased == nullptr; ++k) {
      const auto* s = CachedCast<const CSpectatorBase>(g->GetAt(k));
      const CAction* a = s != nullptr && s->IsDog() ? s->GetAction(0) : nullptr;
      if (a != nullptr && std::strcmp(a->GetName(), "Run") == 0) chased = s->TargetActor();
    }
  }
  if (chased == nullptr) {
    delete m_chaseMark;
    m_chaseMark = nullptr;
    return;
  }
  if (m_chaseMark == nullptr) m_chaseMark = PlaceOwnedEffect(m_anchor, "eff_water", BrelVec3());
  m_chaseMark->SetPosition(chased->Position() + BrelVec3(0.0f, kMarkHeight, 0.0f));
}

void CNpcPresentation::AfterConfirmedStep(const CMatchWorld& world) {
  if (world.Events().Confirmed())
    for (const SMatchEvent& e : world.Events()) {
      if (e.kind != EMatchEvent::kScriptEffect) continue;
      // The mode's effect roots are emptied: the one-shots and the script
      // effect shown before.
      delete m_scriptEffect;
      m_scriptEffect = nullptr;
      for (const SOneShot& s : m_oneShots) SpareShot(s.node);
      m_oneShots.clear();
      if (e.name[0] == '\0') continue;
      BREL_Print("script effect %s shown (frame %u)\n", e.name, static_cast<unsigned>(world.Frame()));
      // Strength 100, right of the screen's centre.
      const brelhud::SScreen& screen = brelhud::Screen();
      m_scriptEffect = new CThrottledEffectNode(BrelString(e.name), true);
      m_scriptEffect->SetStrength(100.0f);
      m_scriptEffect->Translate(BrelVec3(screen.width * 0.5f + 200.0f, -(screen.height * 0.5f), 0.0f));
      m_2dRoot.AddChild(m_scriptEffect);
      m_made.Add(e.name);
    }
  for (size_t i = 0; i < m_oneShots.size();) {
    if (--m_oneShots[i].frames > 0) {
      ++i;
      continue;
    }
    SpareShot(m_oneShots[i].node);
    m_oneShots.erase(m_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const auto* ball = CachedCast<const CBall>(world.FindActor(EMatchActorKind::Ball, 0));
  for (size_t i = 0; i < world.ActorCount(); ++i) {
    const auto* g = world.Actor(i).AsGroup();
    if (g == nullptr) continue;
    const auto kind = static_cast<int32_t>(g->Kind());
    if (kind == 6)
      for (int k = 0; k < g->Size(); ++k) {
        SSeen& seen = m_seen[{kind, g->GetAt(k)->GroupId()}];
        seen.step = m_step;
        if (!seen.kindTaken) {
          seen.kindTaken = true;
          seen.passing = CachedCast<const CCar>(g->GetAt(k)) != nullptr;
        }
        MapNpc(*g->GetAt(k), seen);
      }
    if (kind != 5 && kind != 8 && kind != 6) continue;
    for (int k = 0; k < g->Size(); ++k) {
      const auto* n = CachedCast<const CNpcBase>(g->GetAt(k));
      if (n == nullptr) continue;
      SSeen& seen = m_seen[{kind, n->GroupId()}];
      // Newly on the ball's contact list: the ball hit him this step.
      const bool touched = Touched(ball, n->GetActorKind(), n->Id());
      const bool hit = touched && !seen.touched;
      const auto* s = CachedCast<const CSpectatorBase>(n);  // asked once: both uses below read it
      // The close-range hit that throws a box takes the NPC's drop arm.
      if (hit && seen.armed && !n->Armed())
        OneShot("play_hit_npc", n->Position() + BrelVec3(0.0f, n->GroupName() == "Dog" ? 0.5f : 1.0f, 0.0f));
      else if (hit && s != nullptr && !s->IsDog())
        if (const STypeSounds* t = SoundsOf(s->GroupName()))
          Sound(t->hitName, SpectatorGroup(), Handle(t->hitSe), s->Position(), false);
      seen.touched = touched;
      seen.armed = n->Armed();
      if (s != nullptr) Spectator(*s, seen);
    }
  }
  // A car that left keeps no record: the next one has its own id.
  for (auto it = m_seen.begin(); it != m_seen.end();)
    it = it->second.passing && it->second.step != m_step ? m_seen.erase(it) : std::next(it);
}

void CNpcPresentation::Spectator(const CSpectatorBase& s, SSeen& seen) {
  const CAction* a = s.GetAction(0);
  // Asked of every spectator each step: the state by view, the group's
  // sounds only when one is due.
  const std::string_view state = a != nullptr ? std::string_view(a->GetName()) : std::string_view();
  const bool entered = state != seen.state;
  const float before = entered ? 0.0f : seen.timer;
  const float now = s.Timer();
  const int32_t hold = s.HoldFlag();
  if (!s.IsDog()) {
    const bool caught = entered && state == "CatchBall";
    // The throw frame lets go of the ball.
    const bool thrown = seen.hold == 1 && hold == 0 && (state == "ThrowBall" || seen.state == "ThrowBall");
    if (const STypeSounds* t = caught || thrown ? SoundsOf(s.GroupName()) : nullptr) {
      if (caught) Sound(t->catchName, SpectatorGroup(), Handle(t->catchSe), s.Position(), false);
      if (thrown) Sound(t->throwName, SpectatorGroup(), Handle(t->throwSe), s.Position(), false);
    }
  } else {
    const BrelVec3 origin;
    if (entered && seen.state == "PlayBall" && m_playing > 0 && --m_playing == 0)
      StopSound(SpectatorGroup(), Handle(&CSoundManager::SPT_DogPlaying));
    if (entered && state == "PlayBall" && m_playing++ == 0)
      Sound("SPT_DogPlaying", SpectatorGroup(), Handle(&CSoundManager::SPT_DogPlaying), s.Position(), true);
    if (state == "Run") {
      if (entered && s.TargetActor() != nullptr)
        Sound("ITM_Itemdog_1", ItemGroup(), Handle(&CSoundManager::ITM_Itemdog_1), origin, false);
      // A cloud from each hind paw.
      if (Crossed(before, now, 3.0f) || Crossed(before, now, 6.0f)) {
        OneShot("eff_dog_man_cloud", s.Position());
        Sound("ITM_Itemdog_2", ItemGroup(), Handle(&CSoundManager::ITM_Itemdog_2), origin, false);
      }
    } else if (state == "Attack") {
      if (entered) Sound("ITM_Itemdog_3", ItemGroup(), Handle(&CSoundManager::ITM_Itemdog_3), origin, false);
      if (Crossed(before, now, 47.0f)) OneShot("eff_dog_hitting", s.Position() + BrelVec3(0.0f, 0.5f, 0.0f));
    }
  }
  if (entered) seen.state.assign(state);
  seen.timer = now;
  seen.hold = hold;
}

int CNpcPresentation::NpcGroup() const {
  return g_pSoundManager != nullptr ? g_pSoundManager->m_nWorld3DGroup : -1;
}

int CNpcPresentation::NpcSe(const char* sound) const {
  const auto it = m_npcSe.find(sound);
  return it != m_npcSe.end() ? it->second : -1;
}

void CNpcPresentation::MapNpc(const CCharacter& npc, SSeen& seen) {
  const CAction* a = npc.GetAction(0);
  // By view: asked of every map NPC each step.
  const std::string_view state = a != nullptr ? std::string_view(a->GetName()) : std::string_view();
  const auto key = std::make_pair(static_cast<int32_t>(6), npc.GroupId());
  if (state != seen.state) {
    // A looping sound ends with its state.
    if (auto it = m_loops.find(key); it != m_loops.end()) {
      StopSound(NpcGroup(), it->second);
      m_loops.erase(it);
    }
    for (const SStateSound& e : kStateSounds) {
      if (npc.CharacterName() != e.npc || state != e.state) continue;
      Sound(e.sound, NpcGroup(), NpcSe(e.sound), npc.Position(), e.loop);
      if (e.loop) m_loops[key] = NpcSe(e.sound);
    }
  } else if (auto it = m_loops.find(key); it != m_loops.end() && g_pSoundManager != nullptr && it->second >= 0) {
    const BrelVec3 p = npc.Position();
    g_pSoundManager->MoveSe3D(NpcGroup(), it->second, p.x, p.y, p.z);
  }
  // The leading passer's crowd sets off with a shout as every leg starts.
  if (const auto* p = CachedCast<const CPassers>(&npc);
      p != nullptr && p->Leading() && state != seen.state && state == "PassersWalk")
    Sound("SPT_Crowd", SpectatorGroup(), Handle(&CSoundManager::SPT_Crowd), npc.Position(), false);
  // The chief monk's gate swings open with a summons and shut when he goes
  // home.
  if (const auto* monk = CachedCast<const CChiefMonk>(&npc)) {
    const int8_t open = monk->GateOpen() ? 1 : 0;
    if (seen.gate >= 0 && open != seen.gate) SwingGate(open != 0, monk->HomePosition());
    seen.gate = open;
  }
  // The gang's strike shows at its point.
  if (state != seen.state && state == "GangDropItem") OneShot("eff_gang", npc.Position());
  // The camera follows a summoned BigMama and goes back to the mode when
  // she hits the keeper or leaves.
  if (npc.CharacterName() == "BigMama" && state != seen.state) {
    if (state == "BigMamaAppear" && m_follow) m_follow(&npc);
    if (seen.state == "BigMamaAppear" || seen.state == "BigMamaRun")
      if (state != "BigMamaRun" && m_follow) m_follow(nullptr);
  }
  // BigMama's hit shakes the camera on three frames of its animation (at
  // most once a step); headless the frames follow the steps.
  if (state == "BigMamaHit") {
    const float before = state != seen.state ? 0.0f : seen.timer;
    const float now = npc.AnimTime() > 0.0f
                          ? npc.AnimTime()
                          : before + BrelAnimationController::FRAMES_PER_SECOND / static_cast<float>(m_fps);
    for (const float frame : {32.0f, 46.0f, 98.0f}) {
      if (before <= frame && now > frame) {
        ++m_shakes;
        if (m_shake) m_shake(10, 0.5f);
        break;
      }
    }
    seen.timer = now;
  }
  seen.state = state;
}

void CNpcPresentation::Sound(std::string_view name, int group, int handle, const BrelVec3& at, bool loop) {
  m_sounds.Add(name);
  if (g_pSoundManager != nullptr && group >= 0 && handle >= 0) g_pSoundManager->PlaySe3D(group, handle, at, loop);
}

void CNpcPresentation::StopSound(int group, int handle) {
  if (g_pSoundManager != nullptr && group >= 0 && handle >= 0) g_pSoundManager->StopSe(group, handle);
}

// A spent one-shot waits hidden for the next of its effect (as many as
// room was made for; the rest go).
void CNpcPresentation::SpareShot(CThrottledEffectNode* node) {
  if (m_spareShots.size() == m_spareShots.capacity()) {
    delete node;
    return;
  }
  node->Detach();
  node->EnableRender(false);
  node->EnableUpdate(false);
  m_spareShots.push_back(node);
}

void CNpcPresentation::OneShot(const char* effect, const BrelVec3& at) {
  CThrottledEffectNode* node = nullptr;
  for (size_t i = m_spareShots.size(); i-- > 0 && node == nullptr;) {
    if (m_spareShots[i]->GetEffectName() != effect) continue;
    node = m_spareShots[i];
    m_spareShots[i] = m_spareShots.back();
    m_spareShots.pop_back();
  }
  if (node != nullptr) {
    // A spent one of the same effect, played again from its start there.
    node->Identity();
    node->WTranslate(at);
    node->Restart();
    node->EnableRender(true);
    node->EnableUpdate(true);
    m_anchor.AddChild(node);
  } else {
    node = PlaceOwnedEffect(m_anchor, effect, at);
  }
  m_oneShots.push_back(SOneShot{node, 2 * m_fps});
  m_made.Add(effect);
}

#include "present/NpcFigures.h"
#include "present/NpcDressing.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelEffect.h"
#include "Engine/scene/BrelModelManager.h"
#include "actor/Appearance.h"
#include "actor/TeamKit.h"
#include "data/GameDataManager.h"
#include "game/CachedCast.h"
#include "game/ThrottledEffectNode.h"
#include "npc/MissionNpc.h"
#include "npc/NpcBallHolder.h"
#include "npc/MexicoChief.h"
#include "npc/SandMan.h"
#include "npc/SlipBoy.h"
#include "npc/Spectators.h"
#include "data/ItemResources.h"

namespace {

constexpr char kFigureFolder[] = "./Resource/model/npc/";
constexpr char kBoard[] = "Nme_goal";
constexpr char kSkateboard[] = "Nhj06_slipboard";
constexpr char kSandPile[] = "bg02_moxige_shadui";

// Where each prop's file lies.
std::string PropPath(const char* model) {
  if (std::string(model) == kBoard) return "./Resource/map/beach/model/Nme_goal.model";
  return std::string(kFigureFolder) + model + ".model";
}

// What the tables below go by: a mission NPC, a spectator's type, or the
// NPC's type name.
std::string TypeOf(const CCharacter& npc) {
  if (CachedCast<const CMissionNPC>(&npc) != nullptr) return "MissionNPC";
  if (const auto* s = CachedCast<const CSpectatorBase>(&npc)) return s->GroupName();
  return npc.CharacterName();
}

// The bones a type's effects and props go on, beyond "Origin" (the
// effects' table in the presentation names the same bones).
struct STypeBones {
  const char* type;
  std::vector<const char*> bones;
};
const std::vector<STypeBones>& TypeBones() {
  static const std::vector<STypeBones> table = {
      {"MexicoChief", {"biaopai"}},
      {"SlipBoy", {"slip_board", "slip_boards"}},
      {"TourShip", {"wake"}},
      {"Couple", {"head"}},
      {"SleepMonk", {"head"}},
      {"DefenceMonk", {"Bip01_R_Foot"}},
      {"MissionNPC", {"top", "head", "item", "shouzhiR7", "shangbiL", "shoesL", "shoesR"}},
  };
  return table;
}

bool ShellLoad(const SItemRecord& item) { return LoadStageModelGroup(item); }
bool ShellUnload(const SItemRecord& item) { return UnloadStageModelGroup(item); }

bool HasModel(const BrelModelNode& n) { return n.GetModel() && !n.GetModel()->IsEmptyObject(); }

// Whether a matrix is still the one written: its bytes, not a float compare
// of each element (a node rewritten to an equal matrix is only placed again).
bool SameBits(const BrelMat4& a, const BrelMat4& b) { return std::memcmp(&a, &b, sizeof(BrelMat4)) == 0; }

}  // namespace

CNpcFigures::CNpcFigures(BrelNode& parent)
    : m_parent(parent), m_items(&GameDataAppearanceItems()), m_load(&ShellLoad), m_unload(&ShellUnload) {
  m_bones.reserve(16);
}

CNpcFigures::~CNpcFigures() {
  for (auto& [key, e] : m_entries) {
    e->dressing.reset();
    delete e->ring;
  }
}

std::string CNpcFigures::FigurePath(const std::string& model) { return std::string(kFigureFolder) + model + ".model"; }

void CNpcFigures::AddBonesOf(const CCharacter& npc, std::vector<const char*>& bones) {
  bones.push_back("Origin");
  const std::string type = TypeOf(npc);
  for (const STypeBones& t : TypeBones())
    if (type == t.type) bones.insert(bones.end(), t.bones.begin(), t.bones.end());
  // Where a held ball sits.
  if (const auto* s = CachedCast<const CSpectatorBase>(&npc)) {
    if (s->IsDog()) {
      bones.push_back("ball");
    } else {
      bones.push_back("shengti");
      bones.push_back("shouzhiR");
      bones.push_back("ball");
    }
  } else if (CachedCast<const CNpcBallHolder>(&npc) != nullptr) {
    bones.push_back("ball");
  }
}

void CNpcFigures::Problem(std::string line) {
  if (std::find(m_problems.begin(), m_problems.end(), line) != m_problems.end()) return;
  BREL_Print("%s\n", line.c_str());
  m_problems.push_back(std::move(line));
}

void CNpcFigures::Bind(SEntry& e, const CCharacter& npc) {
  e.npc = &npc;
  const std::string model = npc.GetModelName().c_str();
  if (HasModel(npc)) {
    e.figure.reset();
    e.body = const_cast<CCharacter*>(&npc);
  } else if (!e.figure || e.body == nullptr) {
    // A waiting figure of the model is taken as it is.
    if (!e.figure) {
      e.figure = std::make_unique<BrelModelNode>(BrelString(FigurePath(model)));
      e.model = model;
      e.figure->Dependent(false);
      // Only shown: its bones are posed where drawn or read (Bone, HeldBallAt).
      e.figure->DeferBones(true);
    }
    m_parent.AddChild(e.figure.get());
    e.body = e.figure.get();
    e.playing.clear();
    e.lacking.clear();
    // Room for the longest animation name, so a long one played late in
    // the match allocates nothing.
    e.playing.reserve(SEntry::kAnimationNameRoom);
    e.lacking.reserve(SEntry::kAnimationNameRoom);
    e.placed = e.waistPlaced = false;
    const auto* s = CachedCast<const CSpectatorBase>(&npc);
    e.waist = s != nullptr && !s->IsDog() ? e.figure->GetSubNode("shengti") : nullptr;
    if (e.waist != nullptr) e.waistBind = e.waist->GetMatrix();
    if (!HasModel(*e.figure)) Problem("NPC " + TypeOf(npc) + ": no model \"" + model + "\"");
  }
  if (!HasModel(*e.body)) return;
  m_bones.clear();
  AddBonesOf(npc, m_bones);
  for (const char* bone : m_bones)
    if (e.body->GetSubHierarchy(bone) == nullptr)
      Problem("NPC " + TypeOf(npc) + ": model \"" + model + "\" has no bone \"" + bone + "\"");
}

void CNpcFigures::Animate(SEntry& e, const CCharacter& npc) {
  BrelModelNode& f = *e.figure;
  // Placed again only when the NPC moved or turned, or something else
  // moved the node (most stand still most steps).
  const BrelVec3 at = npc.Position();
  const float yaw = npc.Yaw();
  if (!e.placed || at != e.placedAt || yaw != e.placedYaw || !SameBits(f.GetMatrix(), e.placedMatrix)) {
    f.Identity();
    f.Translate(at);
    f.RotateY(yaw);
    e.placed = true;
    e.placedAt = at;
    e.placedYaw = yaw;
    e.placedMatrix = f.GetMatrix();
  }
  f.EnableRender(npc.IsRender());
  // A spectator's upper body turns toward the ball (the animations leave
  // the waist alone).
  if (const CSpectatorBase* s = e.spectator; s != nullptr && e.waist != nullptr) {
    const float turn = s->WaistAngle();
    if (!e.waistPlaced || turn != e.waistTurn || !SameBits(e.waist->GetMatrix(), e.waistMatrix)) {
      e.waist->SetMatrix(e.waistBind);
      e.waist->RotateY(turn);
      e.waistPlaced = true;
      e.waistTurn = turn;
      e.waistMatrix = e.waist->GetMatrix();
    }
  }
  // The NPC's own animation when the figure has it, else a walk while it
  // moves and an idle sway.
  const BrelVec3 d = npc.Position() - e.last;
  e.last = npc.Position();
  // Asked every step: the steady cases (its own animation playing, or one
  // the figure lacks) look nothing up.
  const std::string& own = npc.AnimationName();
  if (!own.empty() && own == e.playing) return;
  std::string_view want = own;
  if (!own.empty() && own != e.lacking && !f.GetModel()->FindAnimation(own)) e.lacking = own;
  if (own.empty() || own == e.lacking) want = d.x * d.x + d.z * d.z > 1e-6f ? "npc_walk" : "npc_idle";
  if (want == e.playing || !f.GetModel()->FindAnimation(want)) return;
  if (BrelAnimationController* old = e.playing.empty() ? nullptr : f.GetAnimation(e.playing))
    old->FadeOut(5.0f, false);
  BrelAnimationController* c = f.GetAnimation(want);
  if (c == nullptr) c = f.CreateAnimation(want);
  if (c != nullptr) c->Weight(0.0f)->Loop(true)->FadeIn(5.0f, false)->Play(0.0f);
  e.playing = want;
}

BrelModelNode& CNpcFigures::PropOf(SEntry& e, const char* model, BrelNode* parent) {
  // Found by the name as it is: a long model name makes no text a step.
  auto it = e.props.find(std::string_view(model));
  if (it == e.props.end()) {
    auto p = std::make_unique<BrelModelNode>(BrelString(PropPath(model)));
    p->Dependent(false);
    if (parent != nullptr) parent->AddChild(p.get());
    if (!HasModel(*p)) Problem(std::string("NPC prop: no model \"") + model + "\"");
    it = e.props.emplace(model, std::move(p)).first;
  }
  return *it->second;
}

void CNpcFigures::HangProp(SEntry& e, const char* model, const char* bone) {
  BrelModelNode& p = PropOf(e, model, nullptr);
  BrelHierarchy* at = e.body->GetSubHierarchy(bone);
  if (at == nullptr || p.GetParent() == at) return;
  p.Detach();
  at->AddChild(&p);
}

void CNpcFigures::PlaceProp(SEntry& e, const char* model, const CCharacter& npc, bool shown) {
  BrelModelNode& p = PropOf(e, model, &m_parent);
  p.Identity();
  p.Translate(npc.Position());
  p.RotateY(npc.Yaw());
  p.EnableRender(shown);
  p.EnableUpdate(shown);
}

void CNpcFigures::Dress(SEntry& e, const CCharacter&) {
  const CMissionNPC* m = e.mission;
  if (m == nullptr) return;
  const auto& ids = m->LookIds();
  const bool any = m->PlayerBody() && std::any_of(ids.begin(), ids.end(), [](uint32_t id) { return id != 0; });
  if (e.dressing && (&e.dressing->body != e.body || e.dressing->ids != ids || !any || !e.dressing->Attached()))
    e.dressing.reset();
  if (!any || e.dressing || m_items == nullptr) return;
  e.dressing = std::make_unique<SDressing>(*e.body, *m_items, m_load, m_unload);
  e.dressing->ids = ids;
  AppearanceSlots slots{};
  std::copy(ids.begin(), ids.end(), slots.begin());
  e.dressing->look.Dress(slots, *m_items, *e.dressing, false);
}

void CNpcFigures::Ring(SEntry& e, const CCharacter& npc) {
  const CMissionNPC* m = e.mission;
  const int32_t team = m != nullptr ? m->RingTeam() : -1;
  if (team != e.ringTeam) {
    delete e.ring;
    e.ring = nullptr;
    e.ringTeam = team;
    if (team == 0 || team == 1)
      e.ring = PlaceOwnedEffect(m_parent, team == 0 ? "play_teammate_blue" : "play_teammate_red", BrelVec3());
  }
  if (e.ring == nullptr) return;
  // On the ground under the feet, not turning with the figure.
  e.ring->SetPosition(npc.Position() + BrelVec3(0.0f, 0.01f, 0.0f));
  e.ring->EnableRender(npc.IsRender());
  e.ring->EnableUpdate(npc.IsRender());
}

void CNpcFigures::TakeKinds(SEntry& e, const CCharacter& npc) {
  e.kindFor = &npc;
  e.kindOf = &typeid(npc);
  e.mission = CachedCast<const CMissionNPC>(&npc);
  e.spectator = CachedCast<const CSpectatorBase>(&npc);
  e.chief = CachedCast<const CMexicoChief>(&npc);
  e.slipBoy = CachedCast<const CSlipBoy>(&npc);
  e.sandMan = CachedCast<const CSandMan>(&npc);
}

CNpcFigures::SEntry& CNpcFigures::EntryOf(int32_t kind, const CCharacter& npc) {
  std::unique_ptr<SEntry>& slot = m_entries[{kind, npc.GroupId()}];
  if (!slot) slot = TakeSpare(npc);
  if (!slot) slot = std::make_unique<SEntry>();
  SEntry& e = *slot;
  if (e.kindFor != &npc || e.kindOf != &typeid(npc)) TakeKinds(e, npc);
  if (e.npc != &npc || e.body == nullptr || (!e.figure && e.body != &npc)) Bind(e, npc);
  return e;
}

void CNpcFigures::Prepare(int32_t kind, const CCharacter& npc) {
  SEntry& e = EntryOf(kind, npc);
  if (e.figure) e.figure->ReserveAnimations();
  // The props the steps hang or place, made but left where they are.
  if (e.chief != nullptr) PropOf(e, kBoard, nullptr);
  if (e.slipBoy != nullptr) PropOf(e, kSkateboard, nullptr);
  // The pile stands in the world: hidden until a step places it.
  if (e.sandMan != nullptr) PropOf(e, kSandPile, &m_parent).EnableRender(false);
}

void CNpcFigures::PrepareFigures(const std::string& model, size_t count) {
  m_spares.reserve(m_spares.size() + count);
  // Room among the shown bodies for all of them at once.
  m_parent.ReserveChildren(static_cast<size_t>(m_parent.GetChildCount()) + m_spares.capacity());
  for (size_t i = 0; i < count; ++i) {
    auto e = std::make_unique<SEntry>();
    e->figure = std::make_unique<BrelModelNode>(BrelString(FigurePath(model)));
    e->model = model;
    e->figure->Dependent(false);
    e->figure->DeferBones(true);
    e->figure->ReserveAnimations();
    e->playing.reserve(SEntry::kAnimationNameRoom);
    e->lacking.reserve(SEntry::kAnimationNameRoom);
    if (!HasModel(*e->figure)) Problem("NPC figure: no model \"" + model + "\"");
    m_spares.push_back(std::move(e));
  }
}

std::unique_ptr<CNpcFigures::SEntry> CNpcFigures::TakeSpare(const CCharacter& npc) {
  if (HasModel(npc)) return nullptr;
  const std::string& model = npc.GetModelName();
  for (size_t i = m_spares.size(); i-- > 0;) {
    if (m_spares[i]->model != model) continue;
    std::unique_ptr<SEntry> e = std::move(m_spares[i]);
    m_spares[i] = std::move(m_spares.back());
    m_spares.pop_back();
    return e;
  }
  return nullptr;
}

// Only a bare figure waits (what an NPC carries or wears is its own), and
// only where room was made for it.
void CNpcFigures::Park(std::unique_ptr<SEntry> e) {
  e->dressing.reset();
  delete e->ring;
  e->ring = nullptr;
  if (!e->figure || !e->props.empty() || m_spares.size() == m_spares.capacity()) return;
  e->figure->Detach();
  e->figure->RemoveAllAnimations();
  e->npc = nullptr;
  e->body = nullptr;
  e->kindFor = nullptr;
  e->kindOf = nullptr;
  e->ringTeam = -1;
  e->seen = 0;
  m_spares.push_back(std::move(e));
}

void CNpcFigures::Follow(int32_t kind, const CCharacter& npc, uint32_t step) {
  SEntry& e = EntryOf(kind, npc);
  e.seen = step;
  if (e.figure) Animate(e, npc);
  if (e.chief != nullptr) HangProp(e, kBoard, "biaopai");
  if (const CSlipBoy* boy = e.slipBoy) HangProp(e, kSkateboard, boy->BoardAt().c_str());
  if (const CSandMan* sand = e.sandMan) PlaceProp(e, kSandPile, npc, sand->SandPileShown());
  Dress(e, npc);
  Ring(e, npc);
}

void CNpcFigures::Sweep(uint32_t step) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second->seen == step) {
      ++it;
      continue;
    }
    std::unique_ptr<SEntry> gone = std::move(it->second);
    it = m_entries.erase(it);
    Park(std::move(gone));
  }
}

BrelNode* CNpcFigures::Body(int32_t kind, int32_t groupId) const {
  const auto it = m_entries.find({kind, groupId});
  return it != m_entries.end() ? it->second->body : nullptr;
}

BrelHierarchy* CNpcFigures::Bone(int32_t kind, int32_t groupId, const char* bone) const {
  const auto it = m_entries.find({kind, groupId});
  if (it == m_entries.end() || it->second->body == nullptr) return nullptr;
  if (it->second->figure) it->second->figure->RefreshBones();
  return it->second->body->GetSubHierarchy(bone);
}

bool CNpcFigures::HeldBallAt(const CCharacter& holder, BrelVec3& at) const {
  for (const auto& [key, e] : m_entries) {
    if (e->npc != &holder || e->body == nullptr) continue;
    if (e->figure) e->figure->RefreshBones();
    const BrelHierarchy* bone = e->body->GetSubHierarchy("ball");
    if (bone == nullptr) return false;
    // The bone's place in its body as posed now, put where the NPC stands
    // and turned as it faces (a mission NPC's own node hangs in its group,
    // not under the figures' parent).
    BrelMat4 m;
    for (const BrelHierarchy* h = bone; h != nullptr && h != e->body; h = h->GetParent())
      if (const BrelNode* n = h->AsNode()) m = m * n->GetMatrix();
    BrelNode stand;
    stand.Translate(holder.Position());
    stand.RotateY(holder.Yaw());
    at = stand.GetMatrix().TransformPoint(m.GetTranslation());
    return true;
  }
  return false;
}

const CThrottledEffectNode* CNpcFigures::Ring(int32_t kind, int32_t groupId) const {
  const auto it = m_entries.find({kind, groupId});
  return it != m_entries.end() ? it->second->ring : nullptr;
}

/*
 * Builds the figures the menu screens show by hanging item models on a skeleton's bones and then
 * giving them private textured materials. A build resolves item ids into one id per slot, plans
 * the attach steps, loads each step's model group, hangs the copies, hides the bare body beneath
 * and skins the result. Skinning has to follow hanging, since it looks up the hung nodes by name.
 * Items are reached through one replaceable resources object, and the groups a figure loads are
 * unloaded when it is destroyed.
 */
#include "gui/GuiCharacter.h"

#include <string_view>

#include "Engine/app/BrelEvent.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/scene/BrelAnimationController.h"
#include "Engine/scene/BrelEffect.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelShaderManager.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelStringConverter.h"
#include "actor/Appearance.h"
#include "data/GameDataManager.h"
#include "data/ItemResources.h"

namespace {

// The entity of that name at or below `h`: a hung part's copied model root
// carries the model's name, its mesh entity below it the same name.
BrelEntity* EntityNamed(BrelHierarchy* h, const std::string& name) {
  if (!h) return nullptr;
  if (auto* e = dynamic_cast<BrelEntity*>(h); e && h->GetName() == name) return e;
  for (int i = 0; i < h->GetChildCount(); ++i)
    if (BrelEntity* e = EntityNamed(h->GetChild(i), name)) return e;
  return nullptr;
}

}  // namespace

// A role whose node, mesh or copy can't be had is skipped, so one missing part leaves the others
// skinned. With several face roles the last copy made is returned.
BrelShaderPtr ApplySkinRoles(BrelNode& figure, const std::vector<SSkinRole>& roles) {
  BrelShaderPtr face;
  std::map<std::string, BrelMeshPtr> meshes;  // one private mesh per part node
  for (const SSkinRole& role : roles) {
    BrelEntity* entity = EntityNamed(figure.GetSubHierarchy(role.node), role.node);
    if (!entity) continue;
    BrelMeshPtr& mesh = meshes[role.node];
    // Roles on one node share one clone: when a part has an upper and a lower role, the second
    // finds the mesh in the map and makes its copy there.
    if (!mesh) mesh = entity->CloneMesh(BrelString(), false);
    if (!mesh) continue;
    BrelShaderPtr clone = mesh->CloneShader(role.clone, role.templ, false, BrelString());
    if (!clone) continue;
    BrelTechnique* technique = clone->GetBestTechnique();
    BrelPass* pass = technique ? technique->GetPass(0) : nullptr;
    if (BrelTextureStage* stage = pass ? pass->GetTextureStage(0) : nullptr) {
      if (role.kind == SSkinRole::EKind::Face) stage->SetAnimTextures(role.texture, 10, 0.0f, 1, -1);
      else stage->SetTexture(role.texture, 1, -1);
    }
    if (role.kind == SSkinRole::EKind::Face) face = clone;
    BrelShaderManager& shaders = BrelShaderManager::GetSingleton();
    // The template may go only now, after CloneShader has copied from it.
    if (!role.releaseTemplate) continue;
    if (BrelShaderPtr templ = shaders.Find(role.templ)) shaders.Release(templ);
  }
  return face;
}

void ReleaseSkinCopies(BrelNode& node) {
  BrelShaderManager& shaders = BrelShaderManager::GetSingleton();
  const auto walk = [&shaders](const auto& self, BrelHierarchy* h) -> void {
    if (!h) return;
    if (auto* e = dynamic_cast<BrelEntity*>(h); e && e->GetMesh()) {
      const BrelMesh& mesh = *e->GetMesh();
      for (size_t i = 0; i < mesh.GetMaterials().size(); ++i) {
        const BrelShaderPtr copy = mesh.GetShader(static_cast<int>(i));
        if (copy && shaders.Find(copy->GetName()) == copy) shaders.Remove(copy->GetName());
      }
    }
    for (int i = 0; i < h->GetChildCount(); ++i) self(self, h->GetChild(i));
  };
  walk(walk, &node);
}

// Garments are found at any depth by the ending of the material's name, so skinning must already
// have made the copies. One without a first pass isn't counted.
int WearSideColourOnFigure(BrelNode& figure, uint32_t rgb) {
  const std::array<float, 4> c = RgbColour(rgb);
  int garments = 0;
  const auto walk = [&](const auto& self, BrelHierarchy* h) -> void {
    if (!h) return;
    if (auto* e = dynamic_cast<BrelEntity*>(h); e && e->GetMesh()) {
      const BrelMesh& mesh = *e->GetMesh();
      for (size_t i = 0; i < mesh.GetMaterials().size(); ++i) {
        const BrelShaderPtr copy = mesh.GetShader(static_cast<int>(i));
        const std::string_view name = copy ? std::string_view(copy->GetName().c_str()) : std::string_view();
        if (!name.ends_with("/upper") && !name.ends_with("/lower")) continue;
        BrelTechnique* t = copy->GetBestTechnique();
        if (BrelPass* p = t ? t->GetPass(0) : nullptr) {
          p->SetRecolour(BrelColor(c[0], c[1], c[2], c[3]));
          ++garments;
        }
      }
    }
    for (int i = 0; i < h->GetChildCount(); ++i) self(self, h->GetChild(i));
  };
  walk(walk, &figure);
  return garments;
}

// Each mesh starts as covered and any of its materials can veto that: a mesh using skinTrousers
// and skinShoes is hidden only when hung[3] and hung[4] are both true. Without materials it stays
// drawn.
void HideCoveredBody(BrelModelNode& figure, const std::array<bool, kFigurePartCount>& hung) {
  static const std::pair<const char*, int> kSlotOfTemplate[] = {
      {"skinHead", 0}, {"skinHair", 0}, {"skinAccFace", 0}, {"skinUpper", 2},
      {"skinTrousers", 3}, {"skinLower", 3}, {"skinShoes", 4}, {"skinFoot", 4}};
  const BrelModelPtr& model = figure.GetModel();
  if (!model) return;
  for (const auto& mesh : model->GetMeshes()) {
    bool covered = !mesh.materials.empty();
    for (const BrelString& m : mesh.materials) {
      int slot = -1;
      for (const auto& [templ, s] : kSlotOfTemplate)
        if (std::string_view(m).starts_with(templ)) slot = s;
      // The slot test must come before the lookup: an unmatched material has slot -1, which as a
      // size_t would index far outside hung.
      covered = covered && slot >= 0 && hung[static_cast<size_t>(slot)];
    }
    if (auto* e = dynamic_cast<BrelEntity*>(figure.GetSubNode(mesh.meshName))) e->EnableRender(!covered);
  }
}

namespace {

const SItemRecord* Item(uint32_t id) {
  // Id 0 marks an empty slot, and ids above 0x7FFFFFFF would turn negative in the signed lookup.
  // Both give null, as does a missing data manager.
  if (!g_pGameDataManager || id == 0 || id > 0x7FFFFFFFu) return nullptr;
  return g_pGameDataManager->GetItem(static_cast<int32_t>(id));
}

class CProgramFigureResources : public IGuiFigureResources {
 public:
  bool LoadGroup(uint32_t itemId) override {
    const SItemRecord* item = Item(itemId);
    return item && LoadStageModelGroup(*item);
  }
  void UnloadGroup(uint32_t itemId) override {
    if (const SItemRecord* item = Item(itemId)) UnloadStageModelGroup(*item);
  }
  bool AttachModel(BrelNode& figure, const char* bone, uint32_t itemId, const char* suffix) override {
    const SItemRecord* item = Item(itemId);
    BrelHierarchy* at = figure.GetSubHierarchy(bone);
    if (!item || !at || item->Model.empty()) return false;
    BrelModelPtr model = BrelModelManager::GetSingleton().Load(item->Model, BrelString());
    if (!model || !model->GetRoot()) return false;
    const BrelHierarchy* source = model->GetRoot();
    // With a Model of "boots" and the suffix "L" the child "bootsL" is copied; without a suffix
    // the whole root is.
    if (suffix && *suffix) source = source->GetChild(std::string(item->Model) + suffix);
    if (!source) return false;
    return at->AddChild(source->DuplicateHierarchies());
  }
  bool AttachEffect(BrelNode& figure, const char* bone, uint32_t itemId) override {
    const SItemRecord* item = Item(itemId);
    BrelHierarchy* at = figure.GetSubHierarchy(bone);
    if (!item || !at) return false;
    const BrelString name = BrelStringConverter::ToString(item->Index + item->TextureOffset, 0, ' ');
    auto effect = BrelEffectManager::GetSingleton().Load(name, BrelString());
    if (!effect || !effect->GetRoot()) return false;
    return at->AddChild(effect->GetRoot()->DuplicateHierarchies());
  }
  void ResolveBase(const int32_t* itemIds, int32_t* slots) override {
    if (g_pGameDataManager) g_pGameDataManager->ResolveEquipSlots(itemIds, slots);
  }
  void ResolveOwned(const int32_t* ownedIds, int32_t* slots) override {
    if (g_pGameDataManager) g_pGameDataManager->ResolveOwnedEquipSlots(ownedIds, slots);
  }
  const SItemRecord* FindItem(uint32_t itemId) override { return Item(itemId); }
  BrelShaderPtr ApplySkin(BrelNode& figure, const std::vector<SSkinRole>& roles) override {
    return ApplySkinRoles(figure, roles);
  }
};

CProgramFigureResources g_programResources;
IGuiFigureResources* g_pResources = &g_programResources;

}  // namespace

IGuiFigureResources& FigureResources() { return *g_pResources; }
// The object stays the caller's and has to outlive its use here. Figures ask for the current
// resources again when destroyed, so a switch while one lives would send its UnloadGroup calls to
// another object than the one that counted the loads.
void SetFigureResources(IGuiFigureResources* resources) {
  g_pResources = resources ? resources : &g_programResources;
}

// Works from the ids alone, without touching the scene. With item 20 in slots 2, 3 and 4, item 10
// in slot 0 and 0 elsewhere, the steps are slot 2 on "top" and slot 0 on "head". Slot 1 never gets
// a step; AttachParts loads its group separately.
std::vector<SFigurePartStep> PlanFigureParts(const FigureParts& p) {
  std::vector<SFigurePartStep> steps;
  steps.push_back({2, "top", "", false, true});
  if (p[3] != p[2]) steps.push_back({3, "top", "", false, true});
  if (p[0] != p[2]) steps.push_back({0, "head", "", false, true});
  if (p[4] != p[3]) {
    // The two halves must stay next to each other, because AttachParts reuses a group load only
    // for consecutive steps of the same slot.
    steps.push_back({4, "shoesL", "L", false, true});
    steps.push_back({4, "shoesR", "R", false, true});
  }
  if (p[5] != 0 && p[5] != p[2]) steps.push_back({5, "item", "", false, false});
  if (p[6] != 0) steps.push_back({6, "head", "", false, false});
  if (p[7] != 0) steps.push_back({7, "item", "", true, false});
  if (p[8] != 0) steps.push_back({8, "shouzhiR7", "", false, false});
  if (p[9] != 0) steps.push_back({9, "shangbiL", "", false, false});
  if (p[10] != 0) {
    steps.push_back({10, "shoesL", "L", false, false});
    steps.push_back({10, "shoesR", "R", false, false});
  }
  if (p[11] != 0) steps.push_back({11, "item", "", false, false});
  return steps;
}

CGuiCharacter::CGuiCharacter(const BrelString& model, const std::vector<SAnimEntry>* anims) : BrelModelNode(model) {
  Rename("GuiCharacter");
  // Screens own their figures: a scene node going away lets a figure go
  // instead of deleting it under its owner.
  Dependent(false);
  if (anims && !anims->empty()) SetAnimations(*anims);
}

// Skin copies go first, while the meshes that lead to them still hang below this node. Each
// successful load is matched by one unload, so an id listed twice is unloaded twice.
CGuiCharacter::~CGuiCharacter() {
  ReleaseSkinCopies(*this);
  for (uint32_t id : m_loadedGroups) FigureResources().UnloadGroup(id);
  m_loadedGroups.clear();
  m_faceShader = BrelShaderPtr();
  m_anims.clear();
  m_current = m_anims.end();
}

// Null baseIds return before Build, so the older figure is then neither detached nor deleted and
// remains the caller's.
CGuiCharacter* CGuiCharacter::Create(CGuiCharacter* older, const uint32_t* baseIds,
                                     const std::vector<SAnimEntry>* anims) {
  if (!baseIds) {
    BREL_Print(1, "GuiCharacter: a figure without its base look is not built\n");
    return nullptr;
  }
  int32_t base[kFigurePartCount], slots[kFigurePartCount] = {};
  for (int i = 0; i < kFigurePartCount; ++i) base[i] = static_cast<int32_t>(baseIds[i]);
  FigureResources().ResolveBase(base, slots);
  FigureParts parts{};
  for (int i = 0; i < kFigurePartCount; ++i) parts[i] = static_cast<uint32_t>(slots[i]);
  return Build(older, parts, anims);
}

CGuiCharacter* CGuiCharacter::CreateWithItems(CGuiCharacter* older, const uint32_t* ownedIds, const uint32_t* baseIds,
                                              const std::vector<SAnimEntry>* anims) {
  if (!baseIds) {
    BREL_Print(1, "GuiCharacter: a figure without its base look is not built\n");
    return nullptr;
  }
  int32_t owned[kFigurePartCount] = {}, base[kFigurePartCount], slots[kFigurePartCount] = {};
  for (int i = 0; i < kFigurePartCount; ++i) {
    base[i] = static_cast<int32_t>(baseIds[i]);
    if (ownedIds) owned[i] = static_cast<int32_t>(ownedIds[i]);
  }
  // Owned items are resolved first, because ResolveBase fills only slots still at 0 and so
  // completes the look around them.
  FigureResources().ResolveOwned(owned, slots);
  FigureResources().ResolveBase(base, slots);
  FigureParts parts{};
  // A slot that both calls leave at 0 takes its base id unresolved: slots 0 and 7 with base ids 3
  // and 4 give 3 and 7.
  for (int i = 0; i < kFigurePartCount; ++i) parts[i] = static_cast<uint32_t>(slots[i] != 0 ? slots[i] : base[i]);
  return Build(older, parts, anims);
}

CGuiCharacter* CGuiCharacter::Build(CGuiCharacter* older, const FigureParts& parts,
                                    const std::vector<SAnimEntry>* anims) {
  auto* figure = new CGuiCharacter(BrelString("PlayerOrigin"));
  figure->m_parts = parts;
  figure->AttachParts();
  // The new figure's groups are counted before the older figure releases
  // its own, so groups both use stay loaded through the rebuild.
  if (older) {
    if (anims) figure->SetAnimations(*anims);
    else figure->TakeOver(*older);
    // TakeOver has to run before this, as it reads the older figure's parent, matrix and
    // controller.
    if (BrelHierarchy* parent = older->GetParent()) parent->RemoveChild(older);
    delete older;
  } else if (anims) {
    figure->SetAnimations(*anims);
  }
  // Calling the base Update by name, with zero time, bypasses the animation chaining in
  // CGuiCharacter::Update.
  figure->BrelModelNode::Update(0.0f, false, true);
  return figure;
}

void CGuiCharacter::AttachParts() {
  IGuiFigureResources& res = FigureResources();
  int loadedSlot = -1;
  bool loaded = false;
  std::array<bool, kFigurePartCount> hung{};
  for (const SFigurePartStep& s : PlanFigureParts(m_parts)) {
    const uint32_t id = m_parts[s.slot];
    // The two shoe halves share one group load.
    if (s.slot != loadedSlot) {
      loaded = res.LoadGroup(id);
      if (loaded) m_loadedGroups.push_back(id);
      loadedSlot = s.slot;
    }
    // Body steps need their group and are skipped when its load failed; the accessory steps still
    // try to attach.
    if (!loaded && s.skipWhenNoGroup) continue;
    if (s.effect) res.AttachEffect(*this, s.bone, id);
    else hung[static_cast<size_t>(s.slot)] |= res.AttachModel(*this, s.bone, id, s.suffix);
  }
  // A piece covering several slots hangs once, through the slot it covers
  // first.
  if (m_parts[3] == m_parts[2]) hung[3] = hung[2];
  // Has to follow the line for slot 3, so that one piece over slots 2, 3 and 4 passes its flag on
  // to slot 4.
  if (m_parts[4] == m_parts[3]) hung[4] = hung[3];
  HideCoveredBody(*this, hung);
  // Slot 1 hangs no model, but its group is loaded before skinning and recorded for the destructor
  // like the others.
  if (m_parts[1] != 0 && res.LoadGroup(m_parts[1])) m_loadedGroups.push_back(m_parts[1]);
  ApplySkin();
}

void CGuiCharacter::ApplySkin() {
  IGuiFigureResources& res = FigureResources();
  m_faceShader = res.ApplySkin(*this, PlanFigureSkin(m_parts, [&res](uint32_t id) { return res.FindItem(id); }));
}

// An entry loops when its successor is itself or isn't in the table. If 1 leads to 2 and 2 to 2,
// entry 1 plays once and entry 2 repeats.
bool CGuiCharacter::Loops(std::map<int32_t, SAnim>::const_iterator it) const {
  return it->second.next == it->first || m_anims.find(it->second.next) == m_anims.end();
}

// Merges into the table: a known id is overwritten and the others stay. Play starts at the lowest
// id, as the map is sorted, so entries listed as 5, 2 begin with 2.
void CGuiCharacter::SetAnimations(const std::vector<SAnimEntry>& anims) {
  for (const SAnimEntry& e : anims) m_anims[e.id] = SAnim{e.name, e.next};
  PlayEntry(m_anims.begin());
}

// The old controller is faded out before its pointer is overwritten, and end() stands for the
// first entry. If no controller can be created, m_pController becomes null and Update stops
// chaining.
void CGuiCharacter::PlayEntry(std::map<int32_t, SAnim>::iterator it) {
  if (m_anims.empty()) return;
  m_current = it == m_anims.end() ? m_anims.begin() : it;
  if (m_pController) m_pController->FadeOut(15.0f, true);
  m_pController = CreateAnimation(m_current->second.name);
  if (m_pController) m_pController->Weight(0.0f)->Play(0.0f)->Loop(Loops(m_current))->FadeIn(15.0f, false);
}

void CGuiCharacter::PlayAnimationById(int32_t id) {
  auto it = m_anims.find(id);
  if (it != m_anims.end()) PlayEntry(it);
}

void CGuiCharacter::SetShaderFrame(int frame) {
  m_nShaderFrame = frame;
  if (m_faceShader) m_faceShader->SetCurrentFrame(frame);
}

// Resumes the older figure's entry at the time it had reached, without a fade. Iterators belong to
// their own map, so the entry is found again by id. Detaching the older figure is left to Build.
void CGuiCharacter::TakeOver(CGuiCharacter& older) {
  for (const auto& [id, anim] : older.m_anims) m_anims[id] = anim;
  if (older.m_current != older.m_anims.end()) {
    m_current = m_anims.find(older.m_current->first);
    if (m_current != m_anims.end()) {
      m_pController = CreateAnimation(m_current->second.name);
      const float t = older.m_pController ? older.m_pController->GetTime() : 0.0f;
      if (m_pController) m_pController->SetTime(t)->Play(t)->Loop(Loops(m_current));
    }
  }
  if (BrelHierarchy* parent = older.GetParent()) parent->AddChild(this);
  SetMatrix(older.GetMatrix());
}

// Once the current animation has stopped, its successor is started; PlayAnimationById ignores one
// that isn't in the table.
bool CGuiCharacter::Update(float dt, bool force, bool recurse) {
  if (m_pController && m_pController->IsStop() && !m_anims.empty() && m_current != m_anims.end())
    PlayAnimationById(m_current->second.next);
  return BrelModelNode::Update(dt, force, recurse);
}

// A drag from x 110 to x 100 turns the figure by 10 degrees, about 0.175 radians.
void TurnFigure(BrelNode& figure, const BREL_UEvent& dragMove) {
  constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
  figure.RotateY(static_cast<float>(dragMove.prevX - dragMove.x) * kRadiansPerDegree);
}

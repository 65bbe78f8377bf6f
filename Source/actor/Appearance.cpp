/*
 * Turns twelve item ids into a dressed character through an IAppearanceScene. Dress loads model
 * groups and hangs copies under bones; Build then finds those copies by model name, clones their
 * meshes and shaders and sets textures. The order matters because CloneMesh searches the character
 * for what was hung. Meshes and shaders are passed around as integer handles with -1 for absent,
 * so a missing part drops out without an error path. CAppearance keeps the ids and load flags that
 * Undress needs, and CSceneAppearance carries the calls out on the engine's shared models, effects
 * and shaders.
 */
#include "actor/Appearance.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/scene/BrelEffect.h"
#include "Engine/scene/BrelEntity.h"
#include "Engine/scene/BrelModelManager.h"
#include "Engine/scene/BrelShader.h"
#include "Engine/scene/BrelShaderManager.h"
#include "data/ItemRecord.h"
#include "data/ItemTable.h"

// Tokens are positional: a bad one still uses up its slot as 0, so later numbers keep their
// places. "12  7x 5" gives 12, 0, 5 and then zeros. A space is the one separator; a tab inside a
// token makes it bad. Text after the twelfth token is ignored.
AppearanceSlots ParseAppearanceText(const std::u16string& text) {
  AppearanceSlots slots{};
  size_t i = 0, slot = 0;
  while (slot < slots.size() && i < text.size()) {
    while (i < text.size() && text[i] == u' ') ++i;
    if (i >= text.size()) break;
    uint64_t v = 0;
    bool good = true;
    size_t digits = 0;
    for (; i < text.size() && text[i] != u' '; ++i, ++digits) {
      // Ten characters are enough for any 32-bit number, and ten digits cannot overflow the 64-bit
      // sum. A bad token is still walked to its end so that its tail is not read as another token.
      if (text[i] < u'0' || text[i] > u'9' || digits >= 10) {
        good = false;
        continue;
      }
      v = v * 10 + static_cast<uint64_t>(text[i] - u'0');
    }
    // The range test comes after the whole token is read: 4294967295 is kept, 4294967296 becomes
    // 0.
    slots[slot++] = good && v <= 0xFFFFFFFFull ? static_cast<uint32_t>(v) : 0;
  }
  return slots;
}

const SItemRecord* CItemTableAppearance::Find(uint32_t id) const {
  // Id 0 means an empty slot. The unsigned compare comes before the cast, so an id above the int32
  // range cannot reach the table as a negative index.
  if (id == 0 || id >= static_cast<uint32_t>(CItemTable::kSlotCount)) return nullptr;
  return m_table.Get(static_cast<int32_t>(id));
}

// Each byte is divided by 255, so 0xFF8000 gives red 1.0, green about 0.502, blue 0.0 and alpha
// 1.0.
std::array<float, 4> RgbColour(uint32_t rgb) {
  const auto c = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  return {c(16), c(8), c(0), 1.0f};
}

std::string GarmentTexture(const SItemRecord& item) { return NumberedTextureName(item.Model.c_str(), item.TextureOffset); }

// The garments come first, then the accessories, then Build. The results of the hang calls are not
// used: a part that was not hung shows up in Build as a mesh handle of -1.
void CAppearance::Dress(const AppearanceSlots& slots, const IAppearanceItems& items, IAppearanceScene& scene,
                        bool player) {
  m_slots = slots;
  m_dressed = true;
  const auto rec = [&](int s) { return items.Find(m_slots[static_cast<size_t>(s)]); };
  // Gives the record back when its group loaded, otherwise null, so a base garment whose load
  // fails is not hung.
  const auto load = [&](int s) {
    const SItemRecord* r = rec(s);
    if (r == nullptr) return static_cast<const SItemRecord*>(nullptr);
    const bool ok = scene.LoadModelGroup(*r);
    // A second dressing may load a slot again: each success is given back.
    if (ok) m_loaded[static_cast<size_t>(s)] = true;
    return ok ? r : nullptr;
  };
  // Equal ids in two slots mean one item covering both, and its model must not be hung twice. With
  // upper and lower both 500 the model goes under "top" once. Hair is compared with upper, shoes
  // with lower.
  const uint32_t upper = m_slots[kSlotUpper], lower = m_slots[kSlotLower];
  if (const SItemRecord* r = load(kSlotUpper)) scene.HangModel(r->Model, "top", false);
  if (lower != upper)
    if (const SItemRecord* r = load(kSlotLower)) scene.HangModel(r->Model, "top", false);
  if (m_slots[kSlotHair] != upper)
    if (const SItemRecord* r = load(kSlotHair)) scene.HangModel(r->Model, "head", false);
  if (m_slots[kSlotShoes] != lower)
    if (const SItemRecord* r = load(kSlotShoes)) scene.HangHalves(r->Model);
  // From here a load that answers false still hangs the model (the group may
  // be loaded by another owner); a slot without a record stays empty.
  const auto loadAny = [&](int s) {
    const SItemRecord* r = rec(s);
    if (r != nullptr && scene.LoadModelGroup(*r)) m_loaded[static_cast<size_t>(s)] = true;
    return r;
  };
  if (m_slots[kSlotPr] != upper && m_slots[kSlotPr] != 0)
    if (const SItemRecord* r = loadAny(kSlotPr)) scene.HangModel(r->Model, "item", false);
  if (m_slots[kSlotAccFace] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccFace)) scene.HangModel(r->Model, "head", true);
  // The body accessory is an effect, not a model. Its name is the decimal sum of record index and
  // texture offset, formed in 64 bits: index 100 with offset 3 asks for "103".
  if (m_slots[kSlotAccBody] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccBody))
      scene.HangEffect(std::to_string(static_cast<int64_t>(r->Index) + r->TextureOffset), "item");
  if (m_slots[kSlotAccHand] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccHand)) scene.HangModel(r->Model, "shouzhiR7", false);
  if (m_slots[kSlotAccArm] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccArm)) scene.HangModel(r->Model, "shangbiL", false);
  if (m_slots[kSlotAccFoot] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccFoot)) scene.HangHalves(r->Model);
  if (m_slots[kSlotAccBack] != 0)
    if (const SItemRecord* r = loadAny(kSlotAccBack)) scene.HangModel(r->Model, "item", false);
  // The face slot hangs nothing. Its record gives Build the skin tone and the face frames, which
  // are put on the mesh of the hair item.
  loadAny(kSlotFace);
  Build(items, scene, player);
}

// Works in two rounds: clone the shaders of all base garments first, then texture them, since the
// skin tone is shared by parts from several models. It does not repeat Dress's comparison of ids,
// so an item worn as both upper and lower is looked up for both and can yield a shirt and a
// trousers shader.
void CAppearance::Build(const IAppearanceItems& items, IAppearanceScene& scene, bool player) {
  const SItemRecord* hair = items.Find(m_slots[kSlotHair]);
  const SItemRecord* face = items.Find(m_slots[kSlotFace]);
  const SItemRecord* upper = items.Find(m_slots[kSlotUpper]);
  const SItemRecord* lower = items.Find(m_slots[kSlotLower]);
  const SItemRecord* shoes = items.Find(m_slots[kSlotShoes]);
  int headSkin = -1, hairSh = -1, faceSh = -1, upperSkin = -1, shirt = -1, legSkin = -1, trousers = -1;
  int leftShoe = -1, leftFoot = -1, rightShoe = -1, rightFoot = -1;
  m_shirt = -1;
  m_shorts = -1;
  // The hair item's model is the whole head: skin, hair and face shaders all come from its one
  // mesh. Without it there is no face shader, even when a face item is worn.
  if (hair != nullptr) {
    const std::string m = hair->Model;
    const int mesh = scene.CloneMesh(m);
    if (mesh >= 0) {
      headSkin = scene.CloneShader(mesh, m + "/body", "skinHead");
      hairSh = scene.CloneShader(mesh, m + "/hair", "skinHair");
      faceSh = scene.CloneShader(mesh, m + "/face", "newFace");
    }
  }
  // Set for a player even when faceSh is -1, which drops the handle of an earlier dressing; for
  // others the old value stays.
  if (player) m_expression = faceSh;
  if (upper != nullptr) {
    const std::string m = upper->Model;
    if (const int mesh = scene.CloneMesh(m); mesh >= 0) {
      upperSkin = scene.CloneShader(mesh, m + "/body", "skinUpper");
      shirt = scene.CloneShader(mesh, m + "/upper", "skinCloth");
      m_shirt = shirt;
    }
  }
  if (lower != nullptr) {
    const std::string m = lower->Model;
    if (const int mesh = scene.CloneMesh(m); mesh >= 0) {
      legSkin = scene.CloneShader(mesh, m + "/body", "skinLower");
      trousers = scene.CloneShader(mesh, m + "/lower", "skinTrousers");
      m_shorts = trousers;
    }
  }
  if (shoes != nullptr) {
    // The two shoes are separate meshes named by the model plus a side letter, so model "00123" is
    // looked up as "00123L" and "00123R". One side may be missing without affecting the other.
    const std::string l = std::string(shoes->Model) + "L", r = std::string(shoes->Model) + "R";
    if (const int mesh = scene.CloneMesh(l); mesh >= 0) {
      leftShoe = scene.CloneShader(mesh, l + "/shoes", "skinShoesL");
      if (player) leftFoot = scene.CloneShader(mesh, l + "/body", "skinFootL");
    }
    if (const int mesh = scene.CloneMesh(r); mesh >= 0) {
      rightShoe = scene.CloneShader(mesh, r + "/shoes", "skinShoesR");
      if (player) rightFoot = scene.CloneShader(mesh, r + "/body", "skinFootR");
    }
  }
  // The source skin is removed by name after its clone has been textured. A shader that was not
  // cloned returns early, so its source skin is left registered.
  const auto texture = [&](int shader, const std::string& name, const char* skin) {
    if (shader < 0) return;
    scene.SetTexture(shader, name);
    scene.RemoveSourceSkin(skin);
  };
  const std::string tone = SkinToneTexture(face != nullptr ? std::string(face->Model) : std::string());
  texture(headSkin, tone, "skinHead");
  texture(upperSkin, tone, "skinUpper");
  texture(legSkin, tone, "skinLower");
  if (player) {
    texture(leftFoot, tone, "skinFootL");
    texture(rightFoot, tone, "skinFootR");
  }
  // Needs both the head mesh from the hair item and a face item. The face takes a set of 10 frames
  // in place of one texture, so it does not go through the helper above.
  if (faceSh >= 0 && face != nullptr) {
    scene.SetAnimTextures(faceSh, std::string(face->Model) + ".dds", 10);
    scene.RemoveSourceSkin("newFace");
  }
  if (hair != nullptr) texture(hairSh, GarmentTexture(*hair), "skinHair");
  if (upper != nullptr) texture(shirt, GarmentTexture(*upper), "skinCloth");
  if (lower != nullptr) texture(trousers, GarmentTexture(*lower), "skinTrousers");
  if (shoes != nullptr) {
    texture(leftShoe, GarmentTexture(*shoes), "skinShoesL");
    texture(rightShoe, GarmentTexture(*shoes), "skinShoesR");
  }
  // Accessories, each only with a record.
  const auto accessory = [&](int slot, const char* suffix, const char* skin, const char* second,
                             const char* secondSkin) {
    const SItemRecord* a = items.Find(m_slots[static_cast<size_t>(slot)]);
    if (a == nullptr) return;
    const std::string m = a->Model;
    const int mesh = scene.CloneMesh(m);
    if (mesh < 0) return;
    const int s1 = scene.CloneShader(mesh, m + suffix, skin);
    // A null second layer gives -1, so the texture helper returns before it would use the null
    // secondSkin.
    const int s2 = second != nullptr ? scene.CloneShader(mesh, m + second, secondSkin) : -1;
    texture(s1, GarmentTexture(*a), skin);
    texture(s2, GarmentTexture(*a), secondSkin);
  };
  accessory(kSlotAccFace, "/ACC_FACE", "skinAccFace", player ? "/ACC_FACE_B" : nullptr, "skinAccFace_B");
  accessory(kSlotAccHand, "/ACC_HAND", "skinAccHand", nullptr, nullptr);
  accessory(kSlotAccArm, "/ACC_ARM", "skinAccArm", nullptr, nullptr);
  // Foot accessories are paired like shoes, with one mesh and one skin name per side.
  if (const SItemRecord* a = items.Find(m_slots[kSlotAccFoot])) {
    for (const char* side : {"L", "R"}) {
      const std::string m = std::string(a->Model) + side;
      const char* skin = side[0] == 'L' ? "skinAccFootL" : "skinAccFootR";
      if (const int mesh = scene.CloneMesh(m); mesh >= 0) texture(scene.CloneShader(mesh, m + "/ACC_FOOT", skin),
                                                                  GarmentTexture(*a), skin);
    }
  }
}

// Gives back model groups and nothing else: the hung copies, the stored ids and the dressed flag
// stay as they are. The records are found again from the stored ids, so the same item table must
// be passed as for Dress.
void CAppearance::Undress(const IAppearanceItems& items, IAppearanceScene& scene) {
  static constexpr int kOrder[] = {kSlotLower, kSlotHair, kSlotPr, kSlotShoes, kSlotUpper, kSlotFace,
                                   6,          7,         8,       9,          10,         11};
  for (int s : kOrder) {
    if (!m_loaded[static_cast<size_t>(s)]) continue;
    // The flag is cleared before the unload, so a second Undress finds nothing to give back.
    m_loaded[static_cast<size_t>(s)] = false;
    if (const SItemRecord* r = items.Find(m_slots[static_cast<size_t>(s)])) scene.UnloadModelGroup(*r);
  }
}

// ---- Engine form ----

bool CSceneAppearance::LoadModelGroup(const SItemRecord& item) {
  // A null loader answers false. Dress then hangs no base garments, but it still tries the
  // accessories that have a record.
  return m_load != nullptr && m_load(m_context, item);
}

bool CSceneAppearance::UnloadModelGroup(const SItemRecord& item) {
  return m_unload != nullptr && m_unload(m_context, item);
}

// The model in the manager is shared, so a duplicate of its root is hung instead. Bone and model
// are both checked before duplicating, so no copy is made that has nowhere to go.
bool CSceneAppearance::HangModel(const std::string& model, const char* bone, bool noRenderState2) {
  BrelHierarchy* b = m_character.GetSubHierarchy(bone);
  const BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(BrelString(model));
  if (b == nullptr || !m || m->GetRoot() == nullptr) return false;
  BrelHierarchy* copy = m->GetRoot()->DuplicateHierarchies();
  if (copy == nullptr) return false;
  if (noRenderState2)
    if (BrelNode* n = copy->AsNode()) n->SetRenderState(2, 0);
  return b->AddChild(copy);
}

bool CSceneAppearance::HangHalves(const std::string& model) {
  const BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(BrelString(model));
  if (!m || m->GetRoot() == nullptr) return false;
  bool any = false;
  const char* bones[2] = {"shoesL", "shoesR"};
  for (int i = 0; i < 2; ++i) {
    BrelHierarchy* b = m_character.GetSubHierarchy(bones[i]);
    BrelHierarchy* half = m->GetRoot()->GetChild(i);
    if (b == nullptr || half == nullptr) continue;
    // AddChild stands before the "or" on purpose: the other way round, a first half that succeeded
    // would stop the second from being hung.
    if (BrelHierarchy* copy = half->DuplicateHierarchies()) any = b->AddChild(copy) || any;
  }
  return any;
}

bool CSceneAppearance::HangEffect(const std::string& effect, const char* bone) {
  BrelHierarchy* b = m_character.GetSubHierarchy(bone);
  const BrelEffectPtr e = BrelEffectManager::GetSingleton().GetByName(BrelString(effect));
  if (b == nullptr || !e || e->GetRoot() == nullptr) return false;
  BrelHierarchy* copy = e->GetRoot()->DuplicateHierarchies();
  return copy != nullptr && b->AddChild(copy);
}

// The handle is the index in m_meshes. The list is only appended to, so handles stay valid as long
// as this object lives, and the list keeps the clones alive.
int CSceneAppearance::CloneMesh(const std::string& subHierarchy) {
  BrelHierarchy* node = m_character.GetSubHierarchy(subHierarchy);
  auto* entity = dynamic_cast<BrelEntity*>(node);
  // A hung model's root copy carries the model's name too; its mesh entity
  // of that name lies beneath it.
  if (entity == nullptr && node != nullptr) entity = dynamic_cast<BrelEntity*>(node->GetSubHierarchy(subHierarchy));
  if (entity == nullptr) return -1;
  BrelMeshPtr mesh = entity->CloneMesh(BrelString(), false);
  if (!mesh) return -1;
  m_meshes.push_back(mesh);
  return static_cast<int>(m_meshes.size()) - 1;
}

int CSceneAppearance::CloneShader(int mesh, const std::string& name, const char* skin) {
  // Handles are checked here too, so a -1 from a failed CloneMesh can be passed straight on and
  // comes back as -1.
  if (mesh < 0 || mesh >= static_cast<int>(m_meshes.size())) return -1;
  BrelShaderPtr s = m_meshes[static_cast<size_t>(mesh)]->CloneShader(BrelString(name), BrelString(skin), false,
                                                                      BrelString());
  if (!s) return -1;
  m_shaders.push_back(s);
  return static_cast<int>(m_shaders.size()) - 1;
}

// The texture goes to stage 0 of pass 0 of the best technique. If any of these is absent, the call
// does nothing.
void CSceneAppearance::SetTexture(int shader, const std::string& texture) {
  if (shader < 0 || shader >= static_cast<int>(m_shaders.size())) return;
  if (BrelTechnique* t = m_shaders[static_cast<size_t>(shader)]->GetBestTechnique())
    if (BrelPass* p = t->GetPass(0))
      if (BrelTextureStage* st = p->GetTextureStage(0)) st->SetTexture(BrelString(texture), 1, -1);
}

void CSceneAppearance::SetAnimTextures(int shader, const std::string& texture, int frames) {
  if (shader < 0 || shader >= static_cast<int>(m_shaders.size())) return;
  if (BrelTechnique* t = m_shaders[static_cast<size_t>(shader)]->GetBestTechnique())
    if (BrelPass* p = t->GetPass(0))
      if (BrelTextureStage* st = p->GetTextureStage(0)) st->SetAnimTextures(BrelString(texture), frames, 0.0f, 1, -1);
}

// The colour belongs to the pass, not to a texture stage, so SetTexture and SetRecolour can be
// called in either order on a handle.
void CSceneAppearance::SetRecolour(int shader, uint32_t rgb) {
  if (shader < 0 || shader >= static_cast<int>(m_shaders.size())) return;
  if (BrelTechnique* t = m_shaders[static_cast<size_t>(shader)]->GetBestTechnique())
    if (BrelPass* p = t->GetPass(0)) {
      const std::array<float, 4> c = RgbColour(rgb);
      p->SetRecolour(BrelColor(c[0], c[1], c[2], c[3]));
    }
}

void CSceneAppearance::RemoveSourceSkin(const char* skin) { BrelShaderManager::GetSingleton().Remove(BrelString(skin)); }

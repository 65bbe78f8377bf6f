#pragma once
// The item models a mission NPC's figure wears (CNpcFigures' dressing),
// shared by the figures and whoever reads what they hung.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/scene/BrelEffect.h"
#include "Engine/scene/BrelModelManager.h"
#include "actor/Appearance.h"
#include "present/NpcFigures.h"

// A mission NPC's item models: what dressing hung is recorded so that a
// new look (or a restore to an earlier one) takes exactly it off again.
struct CNpcFigures::SDressing : public IAppearanceScene {
  SDressing(BrelModelNode& body, const IAppearanceItems& items, GroupFn load, GroupFn unload)
      : body(body), items(items), load(load), unload(unload), skins(body, nullptr, nullptr, nullptr) {}
  ~SDressing() override {
    look.Undress(items, *this);
    for (BrelHierarchy* h : hung) delete h;
  }
  bool LoadModelGroup(const SItemRecord& item) override { return load != nullptr && load(item); }
  bool UnloadModelGroup(const SItemRecord& item) override { return unload != nullptr && unload(item); }
  bool Hang(const BrelHierarchy* source, const char* bone, bool noRenderState2) {
    BrelHierarchy* at = body.GetSubHierarchy(bone);
    if (at == nullptr || source == nullptr) return false;
    BrelHierarchy* copy = source->DuplicateHierarchies();
    if (copy == nullptr) return false;
    if (noRenderState2)
      if (BrelNode* n = copy->AsNode()) n->SetRenderState(2, 0);
    // Ours, never the NPC's to delete: a rebuilt NPC leaves them detached.
    copy->Dependent(false);
    hung.push_back(copy);
    return at->AddChild(copy);
  }
  bool HangModel(const std::string& model, const char* bone, bool noRenderState2) override {
    const BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(BrelString(model));
    return m && Hang(m->GetRoot(), bone, noRenderState2);
  }
  bool HangHalves(const std::string& model) override {
    const BrelModelPtr m = BrelModelManager::GetSingleton().GetByName(BrelString(model));
    if (!m || m->GetRoot() == nullptr) return false;
    const bool left = Hang(m->GetRoot()->GetChild(0), "shoesL", false);
    const bool right = Hang(m->GetRoot()->GetChild(1), "shoesR", false);
    return left || right;
  }
  bool HangEffect(const std::string& effect, const char* bone) override {
    const BrelEffectPtr e = BrelEffectManager::GetSingleton().GetByName(BrelString(effect));
    return e && Hang(e->GetRoot(), bone, false);
  }
  int CloneMesh(const std::string& sub) override { return skins.CloneMesh(sub); }
  int CloneShader(int mesh, const std::string& name, const char* skin) override {
    return skins.CloneShader(mesh, name, skin);
  }
  void SetTexture(int shader, const std::string& texture) override { skins.SetTexture(shader, texture); }
  void SetAnimTextures(int shader, const std::string& texture, int frames) override {
    skins.SetAnimTextures(shader, texture, frames);
  }
  void RemoveSourceSkin(const char* skin) override { skins.RemoveSourceSkin(skin); }
  // Every hung model still under the NPC (a rebuilt NPC drops them).
  bool Attached() const {
    return std::all_of(hung.begin(), hung.end(), [](const BrelHierarchy* h) { return h->GetParent() != nullptr; });
  }

  BrelModelNode& body;
  const IAppearanceItems& items;
  GroupFn load, unload;
  CSceneAppearance skins;
  CAppearance look;
  std::array<uint32_t, 12> ids{};
  std::vector<BrelHierarchy*> hung;
};

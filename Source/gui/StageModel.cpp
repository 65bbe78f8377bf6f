/*
 * Builds character figures from character records or item id lists and hangs them in a screen's
 * scene. Each builder hands the older figure to CGuiCharacter, then looks up the named node with
 * FindSceneNode and attaches the result through MoveTo. The caller keeps the returned pointer and
 * ends it with Delete. A separate helper closes stage slots once a camera move is over.
 */
#include "gui/StageModel.h"

#include "Engine/scene/BrelNode.h"
#include "Platform/ByteOrder.h"
#include "data/AccountData.h"
#include "gui/front/CharacterProfile.h"
#include "gui/GUISystem.h"
#include "gui/GuiCharacter.h"

namespace stage_model {

const std::vector<SAnimEntry>& IdleCycle() {
  // Static because the builders pass this vector's address on, so it must outlive the call.
  static const std::vector<SAnimEntry> kIdle = {{0, "rest_w", 1}, {1, "rest_w", 2}, {2, "rest_w", 3},
                                                {3, "rest_w", 4}, {4, "rest_w", 5}, {5, "waiting", 0}};
  return kIdle;
}

BrelNode* FindSceneNode(CStage& stage, const char* name) {
  for (int part = 0; part < CStage::kScenePartCount; ++part) {
    BrelNode* root = stage.GetScenePart(part).root;
    // Parts without a root are skipped; the lowest-numbered part wins when several hold the name.
    if (BrelNode* at = root ? root->GetSubNode(name) : nullptr) return at;
  }
  return nullptr;
}

namespace {

CGuiCharacter* Build(CGuiCharacter* older, const SCharacterRecord* c) {
  uint32_t owned[12], base[12];
  for (size_t j = 0; j < 12; ++j) {
    // Ids are little-endian 32-bit values, so slot 3 is read 12 bytes past each base offset.
    owned[j] = yb::LoadLE<uint32_t>(c->m_aData + profile::kEquipped + 4 * j);
    base[j] = yb::LoadLE<uint32_t>(c->m_aData + profile::kDefaultParts + 4 * j);
  }
  return CGuiCharacter::CreateWithItems(older, owned, base, &IdleCycle());
}

void MoveTo(CGuiCharacter* model, BrelHierarchy* parent) {
  // With no target parent the model stays where it hangs.
  if (!parent || model->GetParent() == parent) return;
  if (BrelHierarchy* old = model->GetParent()) old->RemoveChild(model);
  parent->AddChild(model);
}

}  // namespace

CGuiCharacter* BuildBeside(CStage& stage, CGuiCharacter* older, const SCharacterRecord* c, const char* node) {
  // Without a record the older model comes back untouched.
  if (!c) return older;
  CGuiCharacter* model = Build(older, c);
  if (!model) return nullptr;
  if (BrelNode* at = FindSceneNode(stage, node)) {
    MoveTo(model, at->GetParent());
    // The model is now the node's sibling, so the same matrix puts it in the same place.
    model->SetMatrix(at->GetMatrix());
  }
  return model;
}

CGuiCharacter* BuildUnder(CStage& stage, CGuiCharacter* older, const SCharacterRecord* c, const char* node) {
  if (!c) return older;
  CGuiCharacter* model = Build(older, c);
  if (model) MoveTo(model, FindSceneNode(stage, node));
  return model;
}

CGuiCharacter* BuildLookUnder(CStage& stage, CGuiCharacter* older, const uint32_t* look, const char* node, int layer,
                              const std::vector<SAnimEntry>* idle) {
  CGuiCharacter* model = CGuiCharacter::Create(older, look, older ? nullptr : (idle ? idle : &IdleCycle()));
  if (!model) return nullptr;
  model->SetRenderLayer(layer);
  MoveTo(model, FindSceneNode(stage, node));
  return model;
}

bool FinishShopCameraMove(int camera, int state, int slot) {
  if (camera != 0 || !g_pGUISystem) return false;
  if (state == 0) {
    g_pGUISystem->SetStageFlag(GUI_STAGE_ROOMLIST, false);
    g_pGUISystem->RefreshStages();
    return true;
  }
  // Any state but 0 and 2 changes nothing.
  if (state == 2) {
    g_pGUISystem->SetStageFlag(slot, false);
    g_pGUISystem->RefreshStages();
  }
  return false;
}

void Delete(CGuiCharacter*& model) {
  if (!model) return;
  // Detach first, or the parent would keep a dangling child.
  if (BrelHierarchy* parent = model->GetParent()) parent->RemoveChild(model);
  delete model;
  model = nullptr;
}

}  // namespace stage_model

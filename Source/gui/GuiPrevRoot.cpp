/*
 * Shows a single item as a slowly turning model and hangs that turntable beside a named scene
 * node. An item id becomes a model name, its group is loaded, and a preview is built, skinned and
 * added below the root. Destroying the preview unloads the group, so loads and previews must stay
 * paired.
 */
#include "gui/GuiPrevRoot.h"

#include <bit>

#include "data/InventoryItem.h"
#include "data/ItemRecord.h"
#include "gui/GuiCharacter.h"
#include "gui/Stage.h"

CGUIPreviewModel::CGUIPreviewModel(uint32_t itemId, const BrelString& model) : BrelModelNode(model), m_nItemId(itemId) {
  // Private copies of the preview's template materials, textured from the
  // item's record, so the preview wears the item's own cloth.
  IGuiFigureResources& res = FigureResources();
  if (const SItemRecord* item = res.FindItem(itemId)) res.ApplySkin(*this, PlanPreviewSkin(*item, std::string(model)));
}

CGUIPreviewModel::~CGUIPreviewModel() {
  ReleaseSkinCopies(*this);
  FigureResources().UnloadGroup(m_nItemId);
}

CGUIPrevRoot::CGUIPrevRoot() {
  Rename("GUIPrevRoot");
  SetRenderState(3, std::bit_cast<uint32_t>(0.01f));
  SetRenderLayer(810);
  // The screen that made the turntable deletes it, not the scene node it
  // hangs under.
  Dependent(false);
}

CGUIPrevRoot::~CGUIPrevRoot() { ReleaseModel(); }

bool CGUIPrevRoot::Update(float dt, bool force, bool recurse) {
  if (m_pModel) m_pModel->RotateY(kTurnPerUpdate);
  return BrelNode::Update(dt, force, recurse);
}

// The set test comes before the face test, so a set item gives "set_box" even when face is true.
BrelString CGUIPrevRoot::PreviewName(uint32_t itemId, bool face) {
  const SItemRecord* item = FigureResources().FindItem(itemId);
  if (!item || item->Model.empty()) return BrelString();
  if (item->SubType == 100) return "set_box";
  if (face) return "PrevFace";
  return BrelString((std::string(item->Model.c_str()) + "p").c_str());
}

void CGUIPrevRoot::Show(uint32_t itemId, bool face) {
  if (m_pModel) {
    // The matrix is saved before the model is deleted, so the next preview continues from the same
    // angle.
    m_saved = m_pModel->GetMatrix();
    ReleaseModel();
  }
  const BrelString name = PreviewName(itemId, face);
  // The name is tested first, so a group is counted only when a preview follows whose destructor
  // will unload it.
  if (name.empty() || !FigureResources().LoadGroup(itemId)) return;
  m_pModel = new CGUIPreviewModel(itemId, name);
  AddChild(m_pModel);
  m_pModel->SetMatrix(m_saved);
}

void CGUIPrevRoot::ShowItem(uint32_t itemId) {
  const SItemRecord* item = FigureResources().FindItem(itemId);
  Show(itemId, item && item->Type == 1);
}

void CGUIPrevRoot::ShowOwnedItem(const SInventoryItem* item) {
  if (!item) {
    if (m_pModel) m_saved = m_pModel->GetMatrix();
    ReleaseModel();
    return;
  }
  Show(item->GetItemId(), item->GetBag() == 1);
}

void CGUIPrevRoot::ReleaseModel() {
  if (!m_pModel) return;
  // Detached before deletion, so the root keeps no pointer to a dead child.
  RemoveChild(m_pModel);
  delete m_pModel;
  m_pModel = nullptr;
}

CItemTurntable::CItemTurntable() : m_pRoot(new CGUIPrevRoot) {}

CItemTurntable::~CItemTurntable() {
  Unhang();
  delete m_pRoot;
}

bool CItemTurntable::Hang(CStage& stage, const char* name) {
  for (int part = 0; part < CStage::kScenePartCount; ++part) {
    BrelNode* root = stage.GetScenePart(part).root;
    BrelNode* at = root ? root->GetSubNode(name) : nullptr;
    BrelHierarchy* parent = at ? at->GetParent() : nullptr;
    if (!parent) continue;
    // Unhanging waits until a new parent is found; a failed search leaves the turntable where it
    // was.
    Unhang();
    parent->AddChild(m_pRoot);
    m_pRoot->SetMatrix(at->GetMatrix());
    return true;
  }
  return false;
}

void CItemTurntable::SetShown(bool on) {
  m_pRoot->EnableRender(on);
  m_pRoot->EnableUpdate(on);
}

void CItemTurntable::Unhang() {
  if (BrelHierarchy* parent = m_pRoot->GetParent()) parent->RemoveChild(m_pRoot);
}

void CItemTurntable::Show(uint32_t itemId) {
  // A repeated id is ignored while its model is up, but one whose preview couldn't be built is
  // tried again.
  if (itemId == m_nItem && (itemId == 0 || m_pRoot->Model())) return;
  m_nItem = itemId;
  if (itemId == 0) m_pRoot->ReleaseModel();
  else m_pRoot->ShowItem(itemId);
}

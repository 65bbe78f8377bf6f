#pragma once
// The turntable that shows one item on its own beside a menu figure: it
// holds at most one preview model, turns it a little on every update, and
// keeps the angle reached when the previewed item changes. Each preview
// holds one reference to its item's model group (through the figure
// resources, so tests can count them).
#include <cstdint>

#include "Engine/scene/BrelModelNode.h"
#include "Engine/scene/BrelNode.h"

struct SInventoryItem;

class CGUIPreviewModel : public BrelModelNode {
 public:
  CGUIPreviewModel(uint32_t itemId, const BrelString& model);
  ~CGUIPreviewModel() override;
  uint32_t ItemId() const { return m_nItemId; }

 private:
  uint32_t m_nItemId;
};

class CGUIPrevRoot : public BrelNode {
 public:
  static constexpr float kTurnPerUpdate = 0.1f;

  CGUIPrevRoot();
  ~CGUIPrevRoot() override;
  bool Update(float dt, bool force, bool recurse) override;

  // The preview model name of an item: its model followed by "p", "set_box"
  // for a set, "PrevFace" for a face; empty when the item has no model.
  static BrelString PreviewName(uint32_t itemId, bool face);
  void ShowItem(uint32_t itemId);
  // Null only removes the preview.
  void ShowOwnedItem(const SInventoryItem* item);
  void ReleaseModel();
  CGUIPreviewModel* Model() const { return m_pModel; }

 private:
  void Show(uint32_t itemId, bool face);
  CGUIPreviewModel* m_pModel = nullptr;
  BrelMat4 m_saved;
};

class CStage;

// A screen's item turntable: a preview root it owns, hung beside one of the
// screen's scene nodes, showing the item it was last told (0: none).
class CItemTurntable {
 public:
  CItemTurntable();
  ~CItemTurntable();
  CItemTurntable(const CItemTurntable&) = delete;
  CItemTurntable& operator=(const CItemTurntable&) = delete;
  // Beside the node `name` of the stage's first scene part that has one
  // (same parent, same matrix); false, left where it was, when none has.
  bool Hang(CStage& stage, const char* name);
  // Out of the scene (the screen closes); the item stays told.
  void Unhang();
  // Shows the item's preview (another id replaces it, 0 removes it).
  void Show(uint32_t itemId);
  // Drawn or not: the screens keep it hidden until their show camera's
  // move is over.
  void SetShown(bool on);
  uint32_t Item() const { return m_nItem; }
  CGUIPrevRoot& Root() { return *m_pRoot; }
  const CGUIPrevRoot& Root() const { return *m_pRoot; }

 private:
  CGUIPrevRoot* m_pRoot;
  uint32_t m_nItem = 0;
};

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

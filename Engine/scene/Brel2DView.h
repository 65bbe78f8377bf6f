#pragma once
// The root of a 2D layer: its children are 2D entities placed in screen
// units (x to the right, y up; the screen's top edge at 0, its bottom at
// -height). The projection mode is recorded.
#include <vector>

#include "Engine/scene/BrelNode.h"

class Brel2DView : public BrelNode {
 public:
  explicit Brel2DView(const BrelString& name = BrelString()) : BrelNode(name) {}
  const char* GetRuntimeClass() const override { return "Brel2DView"; }
  void SetProjectionMode(int mode) { mode_ = mode; }
  int GetProjectionMode() const { return mode_; }

  // A rectangle in the view's units (y up, the top edge at 0).
  struct SBox {
    float left, top, right, bottom;
  };
  // The plates drawn over the view's figure labels (a HUD's score plate,
  // clock, gauges and bars): a name whose place meets one is not drawn
  // that frame rather than half hidden under it or over it.
  void SetLabelPlates(const std::vector<SBox>& plates) { labelPlates_.assign(plates.begin(), plates.end()); }
  const std::vector<SBox>& GetLabelPlates() const { return labelPlates_; }

 private:
  int mode_ = 0;
  std::vector<SBox> labelPlates_;
};

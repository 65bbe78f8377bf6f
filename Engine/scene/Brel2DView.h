#pragma once
// The root of a 2D layer: its children are 2D entities placed in screen
// units (x to the right, y up; the screen's top edge at 0, its bottom at
// -height). The projection mode is recorded.
#include "Engine/scene/BrelNode.h"

class Brel2DView : public BrelNode {
 public:
  explicit Brel2DView(const BrelString& name = BrelString()) : BrelNode(name) {}
  const char* GetRuntimeClass() const override { return "Brel2DView"; }
  void SetProjectionMode(int mode) { mode_ = mode; }
  int GetProjectionMode() const { return mode_; }

 private:
  int mode_ = 0;
};

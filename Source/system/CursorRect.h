#pragma once
// The drawn cursor's image: a 2D rect with a countdown that brings the
// "moving" look back to normal ten frames after the last mouse move.
#include "Engine/scene/Brel2DRect.h"

class CMouseCursor;

class CCursorRect : public Brel2DRect {
 public:
  CCursorRect(CMouseCursor& owner, const BrelString& name) : Brel2DRect(name), m_owner(owner) {}
  const char* GetRuntimeClass() const override { return "CCursorRect"; }

  int m_nCountdown = -1;

 protected:
  // Every frame: a countdown that goes from 1 to 0 while not dragging sets
  // the normal state at the engine's cursor position.
  void UpdateSelf(float dt) override;

 private:
  CMouseCursor& m_owner;
};

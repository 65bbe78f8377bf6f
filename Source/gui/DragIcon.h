#pragma once
#include "Engine/app/BrelEvent.h"
#include "Engine/scene/BrelString.h"

class Brel2DRect;

// The 64 x 64 icon that follows the pointer during a drag, in the GUI
// state's 2D view while shown; owned by its screen.
class CDragIcon {
 public:
  explicit CDragIcon(const char* name);
  ~CDragIcon();
  CDragIcon(const CDragIcon&) = delete;
  CDragIcon& operator=(const CDragIcon&) = delete;
  // Shows the texture at the scaled cursor position.
  void Show(const BrelString& texture, float alpha);
  // Follows a drag-move event (window pixels times the pixel factor).
  void Follow(const BREL_UEvent& e);
  void Hide();
  bool IsShown() const;
  const Brel2DRect* Rect() const { return m_pRect; }

 private:
  Brel2DRect* m_pRect;
};

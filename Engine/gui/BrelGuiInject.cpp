#include <cmath>
#include <utility>

#include "Engine/gui/BrelGuiX.h"
#include "Engine/gui/GuiSystem.h"

namespace BRELGUIX {
namespace {

struct SIme {
  bool on = false;
  SGuiPoint pos;
  float height = 0.0f;
};
SIme& Ime() {
  static SIme s;
  return s;
}

// Whether a click on this window is the window's: a control, or a window
// that (itself or a parent) listens to the mouse buttons. Plain layout
// panels and pictures (a screen's full-size backdrop) let the click
// through to what lies behind them (the scene, the notice board).
bool TakesClicks(const BRELGUI::CWindow* w) {
  using BRELGUI::EWindowKind;
  for (; w != nullptr; w = w->GetParent()) {
    const EWindowKind k = w->GetKind();
    if (k != EWindowKind::Default && k != EWindowKind::StaticText && k != EWindowKind::StaticImage) return true;
    for (const char* event : {"MouseButtonDown", "MouseButtonUp", "MouseClick", "MouseDoubleClick", "Clicked"})
      if (w->IsSubscribed(event)) return true;
  }
  return false;
}

// Per button: whether its last press landed on a window that takes clicks.
// A control that its own release hides (a dialog's OK) still took the
// click the release makes, though nothing is under the pointer by then.
bool g_pressTaken[3] = {false, false, false};

}  // namespace

bool InjectEvent(const BREL_UEvent& e) {
  BRELGUI::CGuiSystem& sys = BRELGUI::CGuiSystem::Get();
  const float f = sys.GetPixelFactor();
  const float x = static_cast<float>(e.x) * f;
  const float y = static_cast<float>(e.y) * f;
  switch (e.kind) {
    case BREL_EVT_KEY_DOWN:
      return sys.InjectKeyDown(e.code);
    case BREL_EVT_KEY_UP:
      return sys.InjectKeyUp(e.code);
    case BREL_EVT_CHAR:
      return sys.InjectChar(e.ch);
    case BREL_EVT_MOUSE_MOVE:
    case BREL_EVT_MOUSE_DRAG_START:
    case BREL_EVT_MOUSE_DRAG_MOVE:
    case BREL_EVT_MOUSE_DRAG_END:
      return sys.InjectMousePosition(x, y);
    case BREL_EVT_MOUSE_BTN_DOWN:
      sys.InjectMousePosition(x, y);
      if (e.code >= 0 && e.code < 3) g_pressTaken[e.code] = TakesClicks(sys.GetWindowAt(x, y));
      return sys.InjectMouseButtonDown(e.code);
    case BREL_EVT_MOUSE_BTN_UP:
      sys.InjectMousePosition(x, y);
      return sys.InjectMouseButtonUp(e.code);
    case BREL_EVT_MOUSE_WHEEL:
      sys.InjectMousePosition(x, y);
      return sys.InjectMouseWheelChange(static_cast<float>(e.wheel) / 120.0f);
    case BREL_EVT_MOUSE_DBLCLICK:
      sys.InjectMousePosition(x, y);
      return sys.InjectMouseDoubleClick(e.code);
    case BREL_EVT_MOUSE_CLICK:
      // The click itself was made from the button's down and up; here only
      // whether it landed on a widget that takes it, or was pressed on one.
      if (e.code >= 0 && e.code < 3 && std::exchange(g_pressTaken[e.code], false)) return true;
      return TakesClicks(sys.GetWindowAt(x, y));
    default:
      return false;
  }
}

void SetImeActive(bool on) { Ime().on = on; }
bool IsImeActive() { return Ime().on; }
void SetImeCompWinPos(float x, float y, float height) {
  Ime().pos = {x, y};
  Ime().height = height;
}
SGuiPoint GetImeCompWinPos() { return Ime().pos; }

}  // namespace BRELGUIX

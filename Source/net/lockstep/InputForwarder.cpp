/*
 * Generates one forwarding method per input event from a single macro.
 */
#include "net/lockstep/InputForwarder.h"

// The target is resolved anew for each event, so a mode change takes effect with the next one. The
// target's own return value is discarded in favour of 1.
#define YB_FORWARD(listenerOp, modeOp)                          \
  int CInputForwarder::listenerOp(const BREL_UEvent& e) {       \
    if (IMatchInputTarget* t = Target()) t->modeOp(e);          \
    return 1;                                                   \
  }

YB_FORWARD(OnKeyboardKeyDown, OnKeyboardKeyDown)
YB_FORWARD(OnKeyboardKeyUp, OnKeyboardKeyUp)
YB_FORWARD(OnMouseBtnUp, OnMouseBtnUp)
YB_FORWARD(OnMouseMove, ScrollCameraByMouse)
YB_FORWARD(OnMouseWheelRoll, OnMouseWheelRoll)
YB_FORWARD(OnMouseDragStart, OnMouseDragStart)
YB_FORWARD(OnMouseDragMove, OnMouseDragMove)
YB_FORWARD(OnMouseDragEnd, OnMouseDragEnd)
YB_FORWARD(OnMouseClick, OnMouseClick)
YB_FORWARD(OnJoystickKeyDown, OnJoystickKeyDown)
YB_FORWARD(OnJoystickKeyUp, OnJoystickKeyUp)

#undef YB_FORWARD

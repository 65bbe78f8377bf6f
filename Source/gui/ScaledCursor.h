#pragma once
// The cursor as the GUI measures it, for the screens and the window's own
// controls alike.

struct BREL_Point;
// The cursor in GUI pixels (window pixels times the GUI's pixel factor,
// truncated); the engine's success flag.
bool GetScaledCursorPos(BREL_Point* point);

#pragma once
// The effects a mission's or a quest's result shows over the match: each by
// its name and its height in the HUD's units (y up, the top edge at 0),
// centred across the screen.

struct SResultEffect {
  const char* name;
  float y;
};

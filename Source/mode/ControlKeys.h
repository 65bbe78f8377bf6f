#pragma once
// The keys the own control plays by, read from the person's bindings and
// named as their key caps read, so every text that teaches them names the
// keys he really has.
#include <cstdint>
#include <string>
#include <vector>

class CInputMap;

struct SControlKeys {
  std::u16string run;   // the four directions, each set of them: "Arrows / WASD"
  std::u16string kick;  // kick, shoot; a tackle without the ball
  std::u16string pass;  // pass with the ball, call for it without
};

// A key cap's label for a keyboard code ("Space", "Alt", "W"); empty for a
// code with no label.
std::u16string KeyCapName(uint32_t code);
// The keys of the map's keyboard bindings (the run keys) and of the own
// control's fixed keys (kick, pass).
SControlKeys ReadControlKeys(const CInputMap& map);
// The running mode's map when there is one, else the bindings a match
// starts with.
SControlKeys CurrentControlKeys(const CInputMap* map);

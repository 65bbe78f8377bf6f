#pragma once
// Input state buffers and the input source.
//
// The caller owns the buffers and registers them; the engine fills them
// once per rendered frame, at the start of the frame, from the input
// source's events for that frame:
// - state buffers: 0x80 while the key or button is down, else 0;
// - trigger buffers: 2 on the frame the key went down, 1 on the frame it
//   went up, 0 otherwise (cleared at the start of each rendered frame; a
//   key that goes down and up within one frame reads 1).
// Keyboard buffers are indexed by key code (DirectInput scan codes, 256
// entries), mouse buffers by button (8 entries, 0 left, 1 right, 2 middle),
// joystick buffers by joystick button (176 entries). The engine writes at
// most the registered size; a null buffer unregisters.
// After the buffers, each event goes to the listeners as a basic event
// (BrelEvent.h), in the order the source gave them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelEvent.h"

constexpr size_t BREL_KEYBOARD_BUFFER_SIZE = 256;
constexpr size_t BREL_MOUSE_BUFFER_SIZE = 8;
constexpr size_t BREL_JOYSTICK_BUFFER_SIZE = 176;

void BREL_SetKeyboardStateBuffer(uint8_t* buffer, size_t size = BREL_KEYBOARD_BUFFER_SIZE);
void BREL_SetKeyboardTriggerBuffer(uint8_t* buffer, size_t size = BREL_KEYBOARD_BUFFER_SIZE);
void BREL_SetMouseStateBuffer(uint8_t* buffer, size_t size = BREL_MOUSE_BUFFER_SIZE);
void BREL_SetMouseTriggerBuffer(uint8_t* buffer, size_t size = BREL_MOUSE_BUFFER_SIZE);
void BREL_SetJoystickStateBuffer(uint8_t* buffer, size_t size = BREL_JOYSTICK_BUFFER_SIZE);
void BREL_SetJoystickTriggerBuffer(uint8_t* buffer, size_t size = BREL_JOYSTICK_BUFFER_SIZE);

// The joystick's stick. A source reports each axis (BREL_EVT_JOY_AXIS, code
// 0 the horizontal axis, 1 the vertical one, x the position from -32768 to
// 32767, negative left and up). Outside the dead zone the stick's direction
// holds one of the eight direction buttons of the joystick buffers down:
constexpr uint8_t BREL_JOY_UP = 128, BREL_JOY_DOWN = 129, BREL_JOY_LEFT = 130, BREL_JOY_RIGHT = 131,
                  BREL_JOY_UP_LEFT = 132, BREL_JOY_UP_RIGHT = 133, BREL_JOY_DOWN_LEFT = 134,
                  BREL_JOY_DOWN_RIGHT = 135;
// Buttons 0..127 are the joystick's own buttons.
constexpr int32_t BREL_JOY_AXIS_DEAD_ZONE = 8000;
// Both axes in steps of -7..7, -8 for an axis inside the dead zone
// (centred); false until a source reported an axis.
bool BREL_GetJoystickAxisPos(int32_t* x, int32_t* y);

struct BREL_Point {
  int32_t x = 0;
  int32_t y = 0;
};
// The cursor in client pixels (the last mouse position the source gave).
bool BREL_GetCursorPos(BREL_Point* out);

// One input event as a source produces it.
struct BrelInputEvent {
  BREL_EventKind kind = BREL_EVT_NONE;  // key down/up, char, joystick, mouse move/down/up/wheel, control press
  uint8_t code = 0;                     // key, button
  int32_t x = 0, y = 0;                 // mouse events
  int32_t wheel = 0;
  char16_t ch = 0;                      // BREL_EVT_CHAR
  std::string text;                     // BREL_EVT_CONTROL_PRESS: control id
};

// The match steps this process ran (each confirmed step of a match counts
// once; never reset): the clock of an input script's lines after a
// `mark_steps`, so that what a script does in a match is the same however
// many steps a loaded client catches up in one frame.
void BREL_CountMatchStep();
int64_t BREL_MatchSteps();

// A source of input events, polled with the number of the frame being
// built (rendered frames of the loop from 0, or the ticks of a modal
// dialog that polls a source itself).
class BrelInputSource {
 public:
  virtual ~BrelInputSource() = default;
  // Appends the events of `frame` to `out`.
  virtual void Poll(int64_t frame, std::vector<BrelInputEvent>& out) = 0;
  // True when the source will produce nothing more.
  virtual bool Finished() const { return false; }
  // True when the source asked the application to quit at this frame.
  virtual bool WantsQuit(int64_t) const { return false; }
};

// The source in use (not owned; null: no input, the headless default).
void BREL_SetInputSource(BrelInputSource* source);
BrelInputSource* BREL_GetInputSource();
// Applies one frame's events to the buffers and dispatches them (the loop
// calls this at the start of every rendered frame; tests may call it).
void BREL_PumpInput(int64_t frame);

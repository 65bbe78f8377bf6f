#pragma once
// The engine's event record and the basic-event listeners.
//
// Basic events are the input events the engine hands to listeners, once per
// rendered frame, after the input buffers were updated from the input
// source (BrelInput.h). Kinds (BREL_UEvent::kind):
//    0 key down           code = key (DirectInput scan code)
//    1 key up             code = key
//    2 character          ch = the typed UTF-16 unit
//    3 joystick key down  code = joystick button
//    4 joystick key up    code = joystick button
//    5 mouse move         x, y
//    6 mouse button down  code = button (0 left, 1 right, 2 middle), x, y
//    7 mouse button up    code = button, x, y
//    8 mouse wheel roll   wheel = signed delta (120 a notch), x, y
//    9 drag start, 10 drag move, 11 drag end   code = button, x, y
//   12 mouse double click, 13 mouse click      code = button, x, y
//   14 control press      text = the control id (UTF-8), e.g. a dialog button
// Points are client pixels of the game window. Clicks and drags are made by
// the click group (BREL_CClickGrp) once it is registered to the mouse: a
// button that goes down and up again within 4 pixels gives button up then
// click; moving farther while held gives drag start, drag moves, and at the
// release button up then drag end.
//
// The same record carries user events through the mailbox (BrelMailbox.h):
// kind BREL_EVT_USER with userType, userId, intValue, ptr1 and ptr2 as
// posted.
#include <cstdint>

enum BREL_EventKind : uint8_t {
  BREL_EVT_KEY_DOWN = 0,
  BREL_EVT_KEY_UP = 1,
  BREL_EVT_CHAR = 2,
  BREL_EVT_JOY_KEY_DOWN = 3,
  BREL_EVT_JOY_KEY_UP = 4,
  BREL_EVT_MOUSE_MOVE = 5,
  BREL_EVT_MOUSE_BTN_DOWN = 6,
  BREL_EVT_MOUSE_BTN_UP = 7,
  BREL_EVT_MOUSE_WHEEL = 8,
  BREL_EVT_MOUSE_DRAG_START = 9,
  BREL_EVT_MOUSE_DRAG_MOVE = 10,
  BREL_EVT_MOUSE_DRAG_END = 11,
  BREL_EVT_MOUSE_DBLCLICK = 12,
  BREL_EVT_MOUSE_CLICK = 13,
  BREL_EVT_CONTROL_PRESS = 14,
  BREL_EVT_JOY_AXIS = 15,  // an input source's stick move (BrelInput.h); never dispatched
  BREL_EVT_USER = 26,
  BREL_EVT_NONE = 255,
};

struct BREL_UEvent {
  uint8_t kind = BREL_EVT_NONE;  // byte 0
  uint8_t device = 0;            // byte 1: 0 keyboard, 1 mouse, 2 joystick, 3 control
  uint8_t code = 0;              // byte 2: key or button
  uint8_t modifiers = 0;         // byte 3: bit 0 shift, bit 1 control, bit 2 alt (keys held)
  int32_t x = 0;                 // client point
  int32_t y = 0;
  int32_t prevX = 0;             // drag start/move: the point of the previous drag event
  int32_t prevY = 0;             // (the press point for the start)
  int32_t wheel = 0;
  char16_t ch = 0;
  const char* text = nullptr;  // control id of a control press; valid during the dispatch only
  // User events.
  int32_t userType = 0;  // the mailbox call's first number (2)
  int32_t userId = 0;    // its second number (26)
  int32_t intValue = 0;  // the integer
  void* ptr1 = nullptr;  // the first pointer
  void* ptr2 = nullptr;  // the second pointer
};

enum : uint8_t { BREL_MOD_SHIFT = 1, BREL_MOD_CONTROL = 2, BREL_MOD_ALT = 4 };

// A basic-event listener. Registered listeners get every basic event in
// registration order; OnEvent's base version calls the operation for the
// event's kind. A result of 0 consumes the event (later listeners do not
// get it); any other result lets it go on. Every base operation returns 1.
// Registering or unregistering from inside a handler takes effect after the
// current event. A listener destroyed while registered removes itself.
class BREL_COnBasicEvent {
 public:
  explicit BREL_COnBasicEvent(int id = 0, const char* name = "Unknown");
  virtual ~BREL_COnBasicEvent();
  BREL_COnBasicEvent(const BREL_COnBasicEvent&) = delete;
  BREL_COnBasicEvent& operator=(const BREL_COnBasicEvent&) = delete;

  bool Register();           // false when already registered
  void RequestUnregister();  // leaves before the next event
  bool IsRegistered() const;
  int GetId() const { return m_id; }
  const char* GetName() const { return m_name; }

  virtual int OnEvent(const BREL_UEvent& event);
  virtual int OnKeyboardKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnKeyboardKeyUp(const BREL_UEvent&) { return 1; }
  virtual int OnChar(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyDown(const BREL_UEvent&) { return 1; }
  virtual int OnJoystickKeyUp(const BREL_UEvent&) { return 1; }
  virtual int OnMouseMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseBtnDown(const BREL_UEvent&) { return 1; }
  virtual int OnMouseBtnUp(const BREL_UEvent&) { return 1; }
  virtual int OnMouseWheelRoll(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragStart(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragMove(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDragEnd(const BREL_UEvent&) { return 1; }
  virtual int OnMouseDblClick(const BREL_UEvent&) { return 1; }
  virtual int OnMouseClick(const BREL_UEvent&) { return 1; }
  virtual int OnControlPress(const BREL_UEvent&) { return 1; }

 private:
  int m_id;
  const char* m_name;
};

// Mouse click grouping. The settings are kept as given; clicks and drags
// (see above) are made only after RegisterToMouse.
class BREL_CClickGrp {
 public:
  BREL_CClickGrp() = default;
  ~BREL_CClickGrp();
  void Setup(int groupCount, int unitCount);
  void SetKeyUnit(int unit, int key);
  void SetClickUnit(int unit, int click);
  bool RegisterToMouse();
  void UnregisterFromMouse();
  bool IsRegistered() const { return m_registered; }
  int GetGroupCount() const { return m_groups; }
  int GetUnitCount() const { return m_units; }

 private:
  int m_groups = 0;
  int m_units = 0;
  int m_keyUnit[2] = {0, 0};
  int m_clickUnit[2] = {0, 0};
  bool m_registered = false;
};

// Hands one basic event to the application and the listeners (the input
// pump does this; tests and windowed sources may too). Returns 0 when a
// listener consumed it.
int BREL_DispatchBasicEvent(const BREL_UEvent& event);

// The window's input as engine input: the events a window gives are the
// records the scripted source gives for the same keys, text and mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "Engine/app/BrelScriptedInput.h"
#include "Platform/window/GameWindow.h"

namespace {

// Only these six fields count as the record; a difference in any one of them fails the comparison.
bool Same(const BrelInputEvent& a, const BrelInputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.x == b.x && a.y == b.y && a.wheel == b.wheel && a.ch == b.ch;
}

// The event starts zeroed, so fields not set here, such as the repeat flag and the modifiers, read
// as 0.
SDL_Event Key(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(WindowInputTest, WindowEventsAreTheScriptedSourcesRecords) {
  BrelScriptedInputSource script;
  // Key codes may be hexadecimal or decimal: 14 is 0x0E, the backspace key in the event list
  // below. The order of these lines must match that list, since the records are compared by
  // position.
  ASSERT_TRUE(script.LoadText(
      "0 key_down 0x1E\n0 key_up 0x1E\n0 key_down 14\n0 key_down 28\n0 key_down 200\n0 key_down 0xB7\n"
      "0 text h\xC3\xA9\n0 mouse_move 10 20\n0 mouse_down 0 10 20\n0 mouse_up 0 10 20\n0 mouse_down 1 3 4\n"
      "0 mouse_up 2 5 6\n"))
      << script.GetError();
  std::vector<BrelInputEvent> expected;
  script.Poll(0, expected);

  yb::WindowInputSource source;
  std::vector<BrelInputEvent> got;
  std::vector<SDL_Event> events = {Key(SDL_KEYDOWN, SDL_SCANCODE_A), Key(SDL_KEYUP, SDL_SCANCODE_A),
                                   Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
                                   Key(SDL_KEYDOWN, SDL_SCANCODE_UP), Key(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN)};
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text array holds 32 bytes including the terminator, so any replacement text must stay
  // short.
  std::strcpy(text.text.text, "h\xC3\xA9");
  events.push_back(text);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 20;
  events.push_back(move);
  events.push_back(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  events.push_back(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  // SDL numbers left, middle, right as 1, 2, 3, while the script has left 0, right 1, middle 2.
  // Subtracting one would turn the right button, 3, into 2, so this press and the middle release
  // below catch a missing swap.
  events.push_back(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4));
  events.push_back(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 6));
  for (const SDL_Event& e : events) EXPECT_TRUE(source.Translate(&e, got));

  // Must be fatal: the loop indexes both vectors by the size of got.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], expected[i])) << "event " << i;
}

// A joystick (SDL's virtual one) once it is added: its stick and first hat
// as the engine's axis records, its buttons as joystick buttons; another
// joystick's events and a second hat are not its; removing it lets the
// stick go.
TEST(WindowInputTest, TheFirstJoysticksStickHatAndButtons) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Two axes, eight buttons and two hats. The device has to exist before the added event, because
  // the source opens it by index.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 2);
  ASSERT_GE(index, 0) << SDL_GetError();
  {
    // The inner block destroys the source before the virtual joystick is detached and the
    // subsystem shut down.
    yb::WindowInputSource source;
    std::vector<BrelInputEvent> got;
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    // For the added event SDL puts the device index in this field; the other joystick events,
    // removal included, carry the instance id.
    e.jdevice.which = index;
    EXPECT_FALSE(source.Translate(&e, got));  // opened; nothing to report
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    std::vector<SDL_Event> events;
    auto axis = [&](SDL_JoystickID which, Uint8 a, Sint16 v) {
      SDL_Event m{};
      m.type = SDL_JOYAXISMOTION;
      m.jaxis.which = which;
      m.jaxis.axis = a;
      m.jaxis.value = v;
      events.push_back(m);
    };
    axis(id, 0, 30000);
    axis(id + 1, 0, -30000);  // another joystick
    axis(id, 1, -12000);
    SDL_Event hat{};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.which = id;
    // One hat event gives two axis records: left is -32767 on axis 0 and down is 32767 on axis 1.
    hat.jhat.value = SDL_HAT_LEFTDOWN;
    events.push_back(hat);
    // Same direction on the second hat, so accepting it would add two records and break the size
    // check.
    hat.jhat.hat = 1;
    events.push_back(hat);
    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.which = id;
    button.jbutton.button = 7;
    events.push_back(button);
    button.type = SDL_JOYBUTTONUP;
    events.push_back(button);
    // The result is not checked here because the list mixes events that give records with events
    // that must give none.
    for (const SDL_Event& ev : events) source.Translate(&ev, got);
    e.type = SDL_JOYDEVICEREMOVED;
    e.jdevice.which = id;
    // True because the removal itself reports records: both axes go back to 0, so a direction held
    // at that moment does not stay held.
    EXPECT_TRUE(source.Translate(&e, got));
    struct Want {
      BREL_EventKind kind;
      int code, x;
    };
    // Eight records in order: two from the stick, two from the hat, two from the button and two
    // from the removal. The -30000 of the other joystick must not appear.
    const Want want[] = {{BREL_EVT_JOY_AXIS, 0, 30000},      {BREL_EVT_JOY_AXIS, 1, -12000},
                         {BREL_EVT_JOY_AXIS, 0, -32767},     {BREL_EVT_JOY_AXIS, 1, 32767},
                         {BREL_EVT_JOY_KEY_DOWN, 7, 0},      {BREL_EVT_JOY_KEY_UP, 7, 0},
                         {BREL_EVT_JOY_AXIS, 0, 0},          {BREL_EVT_JOY_AXIS, 1, 0}};
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      EXPECT_EQ(got[i].code, want[i].code) << i;
      EXPECT_EQ(got[i].x, want[i].x) << i;
    }
    got.clear();
    // The lambda appends to the old list, so only its last event is translated.
    axis(id, 0, 1000);
    source.Translate(&events.back(), got);  // closed: no longer its joystick
    EXPECT_TRUE(got.empty());
  }
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(WindowInputTest, KeyCodesAreDirectInputScanCodes) {
  struct Row {
    SDL_Scancode sdl;
    uint8_t code;
  };
  // SDL orders letters alphabetically but these codes follow the keyboard rows, so no fixed offset
  // fits: Q is 0x10 and Z 0x2C. The function keys have a gap too: counting on from F1 at 0x3B
  // would put F12 at 0x46, not 0x58.
  const Row rows[] = {{SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},     {SDL_SCANCODE_0, 0x0B},
                      {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_Z, 0x2C},     {SDL_SCANCODE_SPACE, 0x39},
                      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F12, 0x58},   {SDL_SCANCODE_LEFT, 0xCB},
                      {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
                      {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_TAB, 0x0F}};
  for (const Row& r : rows) EXPECT_EQ(yb::DirectInputCodeFromSdl(r.sdl), r.code) << SDL_GetScancodeName(r.sdl);
  // Keys without a code give no event at all.
  yb::WindowInputSource source;
  std::vector<BrelInputEvent> out;
  SDL_Event e = Key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION);
  EXPECT_FALSE(source.Translate(&e, out));
  EXPECT_TRUE(out.empty());
}

TEST(WindowInputTest, WheelNotchesAre120AndClosingTheWindowQuits) {
  yb::WindowInputSource source;
  std::vector<BrelInputEvent> out;
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = -2;
  ASSERT_TRUE(source.Translate(&w, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, BREL_EVT_MOUSE_WHEEL);
  // The sign is kept: -2 notches times 120 is -240.
  EXPECT_EQ(out[0].wheel, -240);
  // Asked before the quit event as well, to show that the request comes from that event and not
  // from the wheel.
  EXPECT_FALSE(source.WantsQuit(0));
  SDL_Event q{};
  q.type = SDL_QUIT;
  source.Translate(&q, out);
  EXPECT_TRUE(source.WantsQuit(0));
}

}  // namespace

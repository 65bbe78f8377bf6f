#pragma once
// The texts that teach the own control: the briefing line of a mission, the
// tutorial book's control pages and the kick-off hint under keyboard
// control. Each names the keys of the control in use as the person's
// bindings have them (the string table holds the wording, the keys go in
// its %s places).
#include <cstdint>
#include <string>

#include "mode/ControlKeys.h"

namespace control_lessons {

constexpr int32_t kMouse = 0;
constexpr int32_t kKeyboard = 1;

// The control-type option (0 mouse, 1 keyboard, 2 joystick).
int32_t ControlTypeInUse();
// The keys of the running match's bindings (those a match starts with when
// none runs).
SControlKeys KeysInUse();

// One line naming how to run, kick (the auto-shoot), pass and call under a
// control; empty for a control type it cannot name (the joystick).
std::u16string Lesson(int32_t controlType, const SControlKeys& keys);
// A text with a lesson after it on the next line (the text alone for an
// empty lesson).
std::u16string WithLesson(const std::u16string& text, const std::u16string& lesson);
// The notice bar's hint at the first kick-off under keyboard control.
std::u16string KeyboardKickOffHint(const SControlKeys& keys);

// The tutorial book's pages of one control (its run page and its kick and
// shot page), each marked with the control it teaches, and the page of
// the pass and the call that both share.
struct SBookPages {
  std::u16string run, kick;
};
SBookPages BookPages(int32_t controlType, const SControlKeys& keys);
std::u16string BookPassPage(const SControlKeys& keys);

}  // namespace control_lessons

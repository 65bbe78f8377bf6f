/*
 * Builds the control texts by fetching a wording by id and filling in key names. Callers can take
 * the control type and keys from ControlTypeInUse and KeysInUse and pass them to the builders,
 * which keep no state.
 */
#include "gui/hud/ControlLessons.h"

#include "gui/GuiServices.h"
#include "gui/LocalizedFormat.h"
#include "mode/GameModeBase.h"
#include "mode/ModeRegistry.h"
#include "data/GameDataManager.h"

namespace control_lessons {

namespace {

// String ids of the texts.
constexpr int kTextKickOffHint = 3992;
constexpr int kTextKeyboardLine = 3993;
constexpr int kTextMouseLine = 3994;
constexpr int kTextBookKeyboardRun = 3995;
constexpr int kTextBookKeyboardKick = 3996;
constexpr int kTextBookMouseRun = 3997;
constexpr int kTextBookMouseShot = 3998;
constexpr int kTextBookPass = 3999;

std::u16string Res(int id) {
  const SGuiServices& gui = GuiServices();
  return gui.GetResString ? gui.GetResString(id) : std::u16string();
}

}  // namespace

int32_t ControlTypeInUse() {
  const SGuiServices& gui = GuiServices();
  return gui.GetOption ? gui.GetOption(0) : kMouse;
}

// Without a data manager the lookup uses kind 0; a kind with no mode passes a null input map on.
SControlKeys KeysInUse() {
  const int kind = g_pGameDataManager ? static_cast<int>(g_pGameDataManager->m_eGameModeKind) : 0;
  const CGameModeBase* mode = GameModeByKind(kind);
  return CurrentControlKeys(mode ? mode->InputMap() : nullptr);
}

// The keys fill the string's places in order, so the order here must match the wording. The mouse
// line takes no run key.
std::u16string Lesson(int32_t controlType, const SControlKeys& keys) {
  if (controlType == kKeyboard) return FormatLocalized(Res(kTextKeyboardLine), {keys.run, keys.kick, keys.pass});
  if (controlType == kMouse) return FormatLocalized(Res(kTextMouseLine), {keys.kick, keys.pass});
  return {};
}

// The newline goes in only between two non-empty parts, so an empty text yields the lesson without
// a blank first line.
std::u16string WithLesson(const std::u16string& text, const std::u16string& lesson) {
  if (lesson.empty()) return text;
  return text.empty() ? lesson : text + u"\n" + lesson;
}

std::u16string KeyboardKickOffHint(const SControlKeys& keys) {
  return FormatLocalized(Res(kTextKickOffHint), {keys.run, keys.kick, keys.pass});
}

// Any type other than the keyboard gets the mouse pages, the joystick (2) included, whereas Lesson
// returns nothing for it.
SBookPages BookPages(int32_t controlType, const SControlKeys& keys) {
  if (controlType == kKeyboard)
    return {FormatLocalized(Res(kTextBookKeyboardRun), {keys.run}),
            FormatLocalized(Res(kTextBookKeyboardKick), {keys.kick, keys.kick})};
  return {Res(kTextBookMouseRun), FormatLocalized(Res(kTextBookMouseShot), {keys.kick})};
}

std::u16string BookPassPage(const SControlKeys& keys) {
  return FormatLocalized(Res(kTextBookPass), {keys.pass, keys.pass});
}

}  // namespace control_lessons

#pragma once
// Texts of the community screens: string-table texts with their numbers and
// names put in, widget names with a number, and the event fields the
// screens' handlers read.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Engine/gui/GuiEvents.h"

namespace community {

using FormatArg = std::variant<int64_t, std::u16string>;

// Puts the arguments, in order, into the conversions of a localized format.
// Only "%d" (with an optional zero-padded width, "%04d"), "%u" and "%s" /
// "%S" are conversions, each taking the next argument of its kind; any
// other "%" sequence, a conversion whose argument is of the other kind and
// a conversion without an argument stay as they are, so a table text can
// never read what it was not given. "%%" gives one "%".
std::u16string Format(const std::u16string& format, const std::vector<FormatArg>& args);
// The string-table text of an id, formatted.
std::u16string Text(int id, const std::vector<FormatArg>& args = {});

std::u16string Widen(const std::string& ascii);
// "gui_x_%d" with a number (and "%02d" forms).
std::string Name(const char* format, int i);

int Button(const BRELGUI::CEventArgs& e);
uint32_t Data(const BRELGUI::CEventArgs& e);
std::string WidgetName(const BRELGUI::CEventArgs& e);

// The handlers "IMEOn" (the event's widget takes the input method) and
// "IMEOff" of the community screens.
bool ImeOn(const BRELGUI::CEventArgs& e);
bool ImeOff(const BRELGUI::CEventArgs& e);

// The common message box with a string-table text (clears the wait bits).
void Message(int id, const std::vector<FormatArg>& args = {});

// UTF-16 text of a fixed field (cut at the first zero, never past the field).
std::u16string FieldText(const uint8_t* data, size_t bytes);
// A narrow text of a fixed field.
std::string FieldTextA(const uint8_t* data, size_t bytes);

}  // namespace community

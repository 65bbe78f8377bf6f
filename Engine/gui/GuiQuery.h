#pragma once
// What tests and input scripts ask of the widget tree: find a widget, read
// its text, visibility and properties, and click it the way a player would
// (the pointer moves to the widget's centre and the button goes down and up,
// so the click is hit-tested like any other).
#include <string>

namespace BRELGUI {
class CWindow;
}

namespace GuiQuery {

BRELGUI::CWindow* FindWidget(const std::string& name);
bool Exists(const std::string& name);
std::string GetText(const std::string& name);
std::u16string GetTextW(const std::string& name);
// Visible with all its ancestors.
bool IsVisible(const std::string& name);
bool IsEnabled(const std::string& name);
std::string GetProperty(const std::string& name, const std::string& property);
std::string GetType(const std::string& name);
std::string GetParentName(const std::string& name);
// Centre of the widget in GUI pixels; false when there is no such widget.
bool GetCentre(const std::string& name, float& x, float& y);
// The name of the widget a click at the widget's centre would hit ("" when
// none): the widget itself, a child of it, or whatever covers it.
std::string HitAtCentre(const std::string& name);
// Moves the pointer to the widget's centre and clicks. False when the widget
// is missing or the click lands on something that is not it or within it.
bool Click(const std::string& name, int button = 0);
// Focuses the widget by clicking it, then types the text.
bool Type(const std::string& name, const std::u16string& text);
// An indented dump of the tree below a widget (name, type, visibility).
std::string Dump(const std::string& name);

}  // namespace GuiQuery

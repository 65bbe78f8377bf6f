#pragma once
// A modal dialog drawn in the game window: its controls laid out as a form
// (texts, then labelled edit fields, check boxes and option buttons, a
// list, and a row of buttons at the bottom), and the player's clicks turned
// into control presses ("<id>", or "<id> <index>" for a list entry), the
// same presses an input script names.
#include <string>
#include <vector>

#include "Engine/render/GlRenderer.h"

namespace yb::render {

struct DialogItem {
  enum class Kind { Static, Edit, Password, Button, Check, Radio, List };
  int id = 0;
  Kind kind = Kind::Static;
  std::u16string label;  // shown beside edits (may be empty)
  std::u16string text;
  bool checked = false;
  bool enabled = true;
  bool focused = false;
  std::vector<std::u16string> items;
  int selection = -1;

  static DialogItem Make(int id, Kind kind, std::u16string label, std::u16string text = {}) {
    DialogItem it;
    it.id = id;
    it.kind = kind;
    it.label = std::move(label);
    it.text = std::move(text);
    return it;
  }
};

struct DialogRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class DialogView {
 public:
  // Places the visible items in a window of `width` x `height`.
  void Layout(const std::vector<DialogItem>& items, int width, int height);
  void Draw(GlRenderer& r, const std::u16string& caption, const std::vector<DialogItem>& items) const;
  // The press a click at (x, y) makes; "" when it hits no enabled control.
  std::string Press(float x, float y) const;
  // The item's rect from the last Layout; false when it is not shown.
  bool RectOf(int id, DialogRect& out) const;
  // The item's list row rect (lists only).
  bool RowRect(int id, int row, DialogRect& out) const;

  static constexpr float kRowHeight = 18.0f;
  static constexpr float kFontSize = 14.0f;
  static std::string FontFile();

 private:
  struct Placed {
    int id = 0;
    DialogItem::Kind kind = DialogItem::Kind::Static;
    DialogRect rect;
    bool enabled = true;
    int rows = 0;
  };
  std::vector<Placed> m_placed;
  DialogRect m_panel;
};

}  // namespace yb::render

#pragma once
// A modal dialog drawn in the game window: its controls laid out as a form
// (texts, then labelled edit fields, check boxes and option buttons, a
// list, and a row of buttons at the bottom), and the player's clicks turned
// into control presses ("<id>", or "<id> <index>" for a list entry), the
// same presses an input script names. A dialog with a layout of its own
// (LayoutAt) has its controls at fixed places, texts wrapped inside them,
// and a close box in its caption.
#include <string>
#include <vector>

#include "Engine/render/GlRenderer.h"

namespace yb::render {

struct DialogItem {
  enum class Kind { Static, Edit, Password, Button, Check, Radio, List, Link };
  int id = 0;
  Kind kind = Kind::Static;
  std::u16string label;  // shown beside edits (may be empty)
  std::u16string text;
  bool checked = false;
  bool enabled = true;
  bool focused = false;
  std::vector<std::u16string> items;
  int selection = -1;
  // LayoutAt only: the control's place from the client area's top left, in
  // pixels; a static's lines centred in it, or drawn on a white field.
  float px = 0, py = 0, pw = 0, ph = 0;
  bool centred = false;
  bool field = false;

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
  // A list row's words as drawn: without the blanks a row pads with in front.
  static std::u16string WithoutLeadingBlanks(const std::u16string& row);
  // Places the visible items in a window of `width` x `height`.
  void Layout(const std::vector<DialogItem>& items, int width, int height);
  // Places the items at their own places in the client area `client` (the
  // caption bar above it), texts at `fontSize`.
  void LayoutAt(const std::vector<DialogItem>& items, const DialogRect& client, float fontSize);
  void Draw(GlRenderer& r, const std::u16string& caption, const std::vector<DialogItem>& items) const;
  // The press a click at (x, y) makes; "" when it hits no enabled control,
  // kClosePress on a LayoutAt dialog's close box.
  std::string Press(float x, float y) const;
  // Where the pointer stands and the press a held button makes ("" none):
  // an enabled button under the pointer draws lighter with a blue edge, and
  // darker while it is held there, as the GUI's own buttons do.
  void SetPointer(float x, float y, std::string held = {}) {
    m_pointerX = x;
    m_pointerY = y;
    m_held = std::move(held);
  }
  // The item's rect from the last Layout; false when it is not shown.
  bool RectOf(int id, DialogRect& out) const;
  // The item's list row rect (lists only).
  bool RowRect(int id, int row, DialogRect& out) const;

  // The dialog as laid out (caption bar included).
  const DialogRect& Panel() const { return m_panel; }
  // A LayoutAt dialog's close box (w 0 for a form).
  const DialogRect& CloseBox() const { return m_closeBox; }
  // `text` in lines no wider than `width`: a line feed starts a new line,
  // lines break at blanks, a word wider than the width at a character.
  static std::vector<std::u16string> WrapText(GlRenderer& r, const std::string& fontFile, float pixelSize,
                                              const std::u16string& text, float width);

  static constexpr const char* kClosePress = "close";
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
    bool fixed = false;
  };
  void DrawPlacedText(GlRenderer& r, const std::string& font, const Placed& p, const DialogItem& it) const;
  std::vector<Placed> m_placed;
  DialogRect m_panel;
  DialogRect m_closeBox;  // w 0: none
  float m_fixedFont = kFontSize;
  float m_pointerX = -1, m_pointerY = -1;
  std::string m_held;
};

}  // namespace yb::render

/*
 * Draws a modal dialog and turns clicks on it into press strings. Layout or LayoutAt runs first:
 * either one fills m_placed with the controls' window rects and sets m_panel and m_closeBox, which
 * Draw, Press, RectOf and RowRect then read. Draw takes the items anew and joins them to the
 * placed rects by id, so texts, focus and check marks may change between layouts, while Press goes
 * by the enabled flag copied at layout. Draw compares the held press given to SetPointer with the
 * strings Press makes, which is how a button shows as pushed.
 */
#include "Engine/render/DialogView.h"

#include <algorithm>

#include "Engine/gui/GuiFont.h"
#include "Engine/render/Palette.h"

namespace yb::render {
namespace {

using namespace palette;
const Rgba kCaptionText{1, 1, 1, 1};

// Three buttons a row fill the panel's inner width; each is wide enough for
// the login form's longest label ("Password help") with room at its ends.
constexpr float kPanelW = 380, kMargin = 14, kLabelW = 100, kFieldH = 24, kGap = 8, kButtonW = 112, kButtonH = 28;
constexpr float kCaptionH = 26, kListRows = 4;

// A button's face: lighter with a blue edge under the pointer, darker while
// held down under it.
void DrawFace(GlRenderer& r, const DialogRect& b, bool over, bool held) {
  r.DrawRect(b.x, b.y, b.w, b.h, over && held ? kFacePushed : (over ? kFaceHover : kFace));
  r.DrawFrame(b.x, b.y, b.w, b.h, 1, over && !held ? kSelection : kBorder);
}

}  // namespace

std::u16string DialogView::WithoutLeadingBlanks(const std::u16string& row) {
  const size_t first = row.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : row.substr(first);
}

std::string DialogView::FontFile() {
  BRELGUI::CFont* f = BRELGUI::CFontManager::Get().GetFont("arial_10");
  return f ? f->GetFile() : std::string();
}

void DialogView::Layout(const std::vector<DialogItem>& items, int width, int height) {
  using K = DialogItem::Kind;
  m_placed.clear();
  // An empty close box has w 0, which Draw and Press take as none, so one left from LayoutAt does
  // not stay live on a form.
  m_closeBox = {};
  float y = kCaptionH + kMargin;
  const float inner = kPanelW - 2 * kMargin;
  auto place = [&](const DialogItem& it, DialogRect r, int rows = 0) {
    m_placed.push_back({it.id, it.kind, r, it.enabled, rows});
  };
  // One pass over the items for each group sets the order on the form whatever order they come in,
  // and keeps their own order inside a group. Items given as check, edit, static are placed
  // static, edit, check.
  for (K pass : {K::Static, K::Edit, K::Check, K::List}) {
    for (const DialogItem& it : items) {
      const bool edit = it.kind == K::Edit || it.kind == K::Password;
      const bool check = it.kind == K::Check || it.kind == K::Radio;
      if (pass == K::Static && it.kind == K::Static) {
        place(it, {kMargin, y, inner, kFieldH});
        y += kFieldH + kGap;
      } else if (pass == K::Edit && edit) {
        place(it, {kMargin + kLabelW, y, inner - kLabelW, kFieldH});
        y += kFieldH + kGap;
      } else if (pass == K::Check && check) {
        place(it, {kMargin, y, inner, kRowHeight});
        y += kRowHeight + 4;
      } else if (pass == K::List && it.kind == K::List) {
        place(it, {kMargin, y, inner, kRowHeight * kListRows + 2}, static_cast<int>(kListRows));
        y += kRowHeight * kListRows + 2 + kGap;
      }
    }
  }
  // Buttons: a row (wrapping) under the form.
  float x = kMargin;
  bool any = false;
  for (const DialogItem& it : items) {
    if (it.kind != K::Button) continue;
    // Button columns start at 14, 134 and 254; the third ends at 366, exactly the right margin, so
    // the test must be > and not >=. A fourth would start at 374 and wraps.
    if (x + kButtonW > kPanelW - kMargin) {
      x = kMargin;
      y += kButtonH + kGap;
    }
    place(it, {x, y, kButtonW, kButtonH});
    x += kButtonW + kGap;
    any = true;
  }
  if (any) y += kButtonH;
  const float panelH = y + kMargin;
  m_panel = {(static_cast<float>(width) - kPanelW) / 2, (static_cast<float>(height) - panelH) / 2, kPanelW, panelH};
  if (m_panel.x < 0) m_panel.x = 0;
  if (m_panel.y < 0) m_panel.y = 0;
  // Rects were built from the panel's corner, since its height and so its centred place are known
  // only now. A static and a button in an 800 x 600 window give a panel 114 high at (210, 243),
  // and the button moves from (14, 72) to (224, 315).
  for (Placed& p : m_placed) {
    p.rect.x += m_panel.x;
    p.rect.y += m_panel.y;
  }
}

void DialogView::LayoutAt(const std::vector<DialogItem>& items, const DialogRect& client, float fontSize) {
  m_placed.clear();
  m_fixedFont = fontSize;
  // The caption is added above the client area: a client at y 100 gives a panel from y 74, and
  // item places still count from the client's corner.
  m_panel = {client.x, client.y - kCaptionH, client.w, client.h + kCaptionH};
  const float box = kCaptionH - 8;
  m_closeBox = {m_panel.x + m_panel.w - box - 4, m_panel.y + 4, box, box};
  for (const DialogItem& it : items)
    m_placed.push_back({it.id, it.kind, {client.x + it.px, client.y + it.py, it.pw, it.ph}, it.enabled, 0, true});
}

// Gathers words greedily, measuring the whole line with the next word each time. With one unit per
// character and a width of 5, "ab cd efgh" gives "ab cd" and "efgh"; a width of 3 cuts "abcdefgh"
// into "abc", "def" and "gh".
std::vector<std::u16string> DialogView::WrapText(GlRenderer& r, const std::string& fontFile, float pixelSize,
                                                 const std::u16string& text, float width) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(u'\n', start);
    const std::u16string para = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    std::u16string line;
    size_t i = 0;
    while (i < para.size()) {
      // The next word with the blanks before it.
      size_t j = i;
      while (j < para.size() && para[j] == u' ') ++j;
      while (j < para.size() && para[j] != u' ') ++j;
      const std::u16string word = para.substr(i, j - i);
      if (r.TextWidth(fontFile, pixelSize, line + word) <= width) {
        line += word;
        i = j;
        continue;
      }
      if (!line.empty()) {
        // The word itself is not used up: it is tried again on the empty line, minus its blanks,
        // so a wrapped line does not start indented.
        lines.push_back(line);
        line.clear();
        while (i < para.size() && para[i] == u' ') ++i;
        continue;
      }
      // A word wider than the line: as many characters as fit (one at least).
      size_t k = i + 1;
      while (k < j && r.TextWidth(fontFile, pixelSize, para.substr(i, k + 1 - i)) <= width) ++k;
      lines.push_back(para.substr(i, k - i));
      // At least one character is taken each time, so the loop ends even with a width of zero or
      // less.
      i = k;
    }
    lines.push_back(line);
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool DialogView::RectOf(int id, DialogRect& out) const {
  for (const Placed& p : m_placed)
    if (p.id == id) {
      out = p.rect;
      return true;
    }
  return false;
}

bool DialogView::RowRect(int id, int row, DialogRect& out) const {
  for (const Placed& p : m_placed)
    if (p.id == id && p.kind == DialogItem::Kind::List && row >= 0 && row < p.rows) {
      // One pixel in from the list's edge: in a list at y 100, row 2 covers y 137 to 155.
      out = {p.rect.x + 1, p.rect.y + 1 + kRowHeight * static_cast<float>(row), p.rect.w - 2, kRowHeight};
      return true;
    }
  return false;
}

std::string DialogView::Press(float x, float y) const {
  if (m_closeBox.w > 0 && m_closeBox.Contains(x, y)) return kClosePress;
  for (const Placed& p : m_placed) {
    // Disabled controls and statics are passed over rather than ending the search, so a control
    // behind them can still take the click; otherwise the first one placed wins.
    if (!p.enabled || p.kind == DialogItem::Kind::Static || !p.rect.Contains(x, y)) continue;
    if (p.kind == DialogItem::Kind::List) {
      // The inverse of RowRect: 40 pixels below the list's top, (40 - 1) / 18 is 2.17 and gives
      // row 2. A click on the top edge gives -1 / 18, which the cast turns into 0.
      const int row = static_cast<int>((y - p.rect.y - 1) / kRowHeight);
      return std::to_string(p.id) + " " + std::to_string(row < 0 ? 0 : row);
    }
    return std::to_string(p.id);
  }
  return std::string();
}

void DialogView::DrawPlacedText(GlRenderer& r, const std::string& font, const Placed& p,
                                const DialogItem& it) const {
  const DialogRect& b = p.rect;
  const float size = m_fixedFont, lineH = size * 1.2f;
  const float pad = it.field ? 3.0f : 0.0f;
  if (it.field) DrawField(r, b.x, b.y, b.w, b.h, kBorder, false);
  r.SetClip(b.x, b.y, b.w, b.h);
  const Rgba color = p.kind == DialogItem::Kind::Link ? kSelection : (it.enabled ? kText : kDisabledText);
  float y = b.y + pad;
  for (const std::u16string& line : WrapText(r, font, size, it.text, b.w - 2 * pad)) {
    // A line that only reaches past the rect is cut by the clip. At size 10 a field 30 high starts
    // lines at 3, 15 and 27 and stops at 39.
    if (y >= b.y + b.h) break;
    const float w = r.TextWidth(font, size, line);
    const float x = it.centred ? b.x + (b.w - w) / 2 : b.x + pad;
    r.DrawText(font, size, x, y, line, color);
    // A link is underlined.
    if (p.kind == DialogItem::Kind::Link) r.DrawRect(x, y + lineH - 1, w, 1, color);
    y += lineH;
  }
  r.SetClip(0, 0, 0, 0);
}

void DialogView::Draw(GlRenderer& r, const std::u16string& caption, const std::vector<DialogItem>& items) const {
  using K = DialogItem::Kind;
  const std::string font = FontFile();
  const float textOff = (kFieldH - kFontSize * 1.2f) / 2;
  r.DrawRect(m_panel.x, m_panel.y, m_panel.w, m_panel.h, kPanel);
  r.DrawRect(m_panel.x, m_panel.y, m_panel.w, kCaptionH, kCaption);
  r.DrawText(font, kFontSize, m_panel.x + kMargin, m_panel.y + 4, caption, kCaptionText);
  r.DrawFrame(m_panel.x, m_panel.y, m_panel.w, m_panel.h, 1, kBorder);
  if (m_closeBox.w > 0) {
    const DialogRect& c = m_closeBox;
    DrawFace(r, c, c.Contains(m_pointerX, m_pointerY), m_held == kClosePress);
    const float tw = r.TextWidth(font, kFontSize, u"X");
    r.DrawText(font, kFontSize, c.x + (c.w - tw) / 2, c.y + (c.h - kFontSize * 1.2f) / 2, u"X", kText);
  }
  for (const Placed& p : m_placed) {
    const DialogItem* it = nullptr;
    // An item dropped since the layout is skipped, and one added since stays undrawn until the
    // next layout.
    for (const DialogItem& i : items)
      if (i.id == p.id) it = &i;
    if (!it) continue;
    const DialogRect& b = p.rect;
    const Rgba text = it->enabled ? kText : kDisabledText;
    if (p.fixed && (p.kind == K::Static || p.kind == K::Link)) {
      DrawPlacedText(r, font, p, *it);
      continue;
    }
    switch (p.kind) {
      case K::Static:
      case K::Link:
        r.DrawText(font, kFontSize, b.x, b.y + textOff, it->text, text);
        break;
      case K::Edit:
      case K::Password: {
        r.DrawText(font, kFontSize, b.x - kLabelW, b.y + textOff, it->label, text);
        const std::u16string shown = p.kind == K::Password ? std::u16string(it->text.size(), u'*') : it->text;
        DrawField(r, b.x, b.y, b.w, b.h, it->focused ? kSelection : kBorder, true);
        const float w = r.DrawText(font, kFontSize, b.x + 4, b.y + textOff, shown, text);
        if (it->focused) r.DrawRect(b.x + 5 + w, b.y + 4, 1, b.h - 8, text);
        r.SetClip(0, 0, 0, 0);
        break;
      }
      case K::Check:
      case K::Radio: {
        const float s = 12;
        DrawField(r, b.x, b.y + 3, s, s, kBorder, false);
        if (it->checked) r.DrawRect(b.x + 3, b.y + 6, s - 6, s - 6, kSelection);
        // Make puts its third argument in label, so an item made without a text still shows its
        // words.
        r.DrawText(font, kFontSize, b.x + s + 6, b.y + 1, it->text.empty() ? it->label : it->text, text);
        break;
      }
      case K::List: {
        DrawField(r, b.x, b.y, b.w, b.h, it->focused ? kSelection : kBorder, false);
        // Every row starts at the list's margin: a list's texts pad with
        // leading blanks to line up in a fixed-width font (" 800 x 600" under
        // "1024 x 768"), which a proportional one draws as a stray indent.
        for (int row = 0; row < p.rows && row < static_cast<int>(it->items.size()); ++row) {
          DialogRect rr;
          RowRect(p.id, row, rr);
          const bool sel = row == it->selection;
          if (sel) r.DrawRect(rr.x, rr.y, rr.w, rr.h, kSelection);
          r.DrawText(font, kFontSize, rr.x + 4, rr.y + 1, WithoutLeadingBlanks(it->items[static_cast<size_t>(row)]),
                     sel ? kField : text);
        }
        break;
      }
      case K::Button: {
        // The same string as Press returns for this button; a disabled one counts as not under the
        // pointer and keeps the plain face.
        DrawFace(r, b, it->enabled && b.Contains(m_pointerX, m_pointerY), m_held == std::to_string(p.id));
        const std::u16string& label = it->text.empty() ? it->label : it->text;
        const float tw = r.TextWidth(font, kFontSize, label);
        r.DrawText(font, kFontSize, b.x + (b.w - tw) / 2, b.y + (b.h - kFontSize * 1.2f) / 2, label, text);
        break;
      }
    }
  }
}

}  // namespace yb::render

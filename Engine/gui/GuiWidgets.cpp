/*
 * Turns mouse, wheel, key and character input into state changes and named events for the standard
 * widgets. Handlers return whether they took the input, and mostly work through setters that clamp
 * the new value and stay silent when nothing changed. A bar and its thumb drive each other: a drag
 * on the thumb sets the bar's position, and the bar then places the thumb again. Multi-line boxes
 * count in wrapped lines and use a child bar, found by name through CGuiSystem, as their scroll
 * state. A combo box keeps its items in a separate list, so AttachDropList must come before its
 * item calls have any effect; the list reports clicks back to its owner.
 */
#include "Engine/gui/GuiWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"

namespace BRELGUI {
namespace {
std::string BoolText(bool b) { return b ? "True" : "False"; }
// Six significant digits, so 0.25 reads back as "0.25" but 1234567 as "1.23457e+06".
std::string FloatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}
// Reads the leading number and ignores what follows it; text that starts with no number gives 0.
float ToFloat(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
}  // namespace

// Buttons

bool CButtonWindow::OnMouseDown(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button == 0) m_pushed = true;
  return args.button == 0;
}

bool CButtonWindow::OnMouseUp(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button == 0) m_pushed = false;
  return args.button == 0;
}

bool CButtonWindow::OnClicked(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  // The event goes out with a copy, so the caller's args stay as they came.
  BRELGUIX::CWidgetEventArgs a = args;
  FireEvent("Clicked", a);
  return true;
}

// Check boxes

void CCheckboxWindow::SetSelected(bool on) {
  // Setting the same state again fires nothing, which also stops a handler that sets the box from
  // looping. The new state is stored before the event, so a handler reads it.
  if (on == m_selected) return;
  m_selected = on;
  BRELGUIX::CWidgetEventArgs a(this);
  FireEvent("CheckStateChanged", a);
}

bool CCheckboxWindow::OnClicked(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  SetSelected(!m_selected);
  return true;
}

// Goes through SetSelected, so a layout or script that changes the property fires
// CheckStateChanged just as a click does.
bool CCheckboxWindow::SetKindProperty(const std::string& name, const std::string& value) {
  if (name != "Selected") return false;
  SetSelected(ParseBool(value));
  return true;
}

bool CCheckboxWindow::GetKindProperty(const std::string& name, std::string& value) const {
  if (name != "Selected") return false;
  value = BoolText(m_selected);
  return true;
}

// Scroll bars

float CScrollbarWindow::GetMaxScrollPosition() const { return std::max(0.0f, m_doc - m_page); }

// The old position is set again to clamp it to the new range: with a page of 25 and position 75,
// shrinking the document from 100 to 60 leaves a maximum of 35, so the bar moves to 35 and fires
// ScrollPosChanged. PlaceThumb is still needed afterwards, because SetScrollPosition returns early
// when the position holds while the thumb's length has changed.
void CScrollbarWindow::SetDocumentSize(float v) {
  m_doc = std::max(0.0f, v);
  SetScrollPosition(m_pos);
  PlaceThumb();
}

void CScrollbarWindow::SetPageSize(float v) {
  m_page = std::max(0.0f, v);
  SetScrollPosition(m_pos);
  PlaceThumb();
}

// The one place that moves the bar: wheel, clicks, drags and properties all end here. The maximum
// is never below 0, so the clamp's bounds stay in order.
void CScrollbarWindow::SetScrollPosition(float v) {
  const float clamped = std::clamp(v, 0.0f, GetMaxScrollPosition());
  if (clamped == m_pos) return;
  m_pos = clamped;
  PlaceThumb();
  BRELGUIX::CWidgetEventArgs a(this);
  FireEvent("ScrollPosChanged", a);
}

// The thumb's length as a share of the bar. A ratio set by property wins and is only capped at 1;
// otherwise it is page over document, kept at 0.1 or more so that the thumb can still be grabbed.
// A document of 1000 with a page of 20 gives 0.02, raised to 0.1; an empty document gives a
// full-length thumb.
float CScrollbarWindow::GetThumbRatio() const {
  if (m_thumbRatio > 0.0f) return std::min(m_thumbRatio, 1.0f);
  return std::clamp(m_doc > 0.0f ? m_page / m_doc : 1.0f, 0.1f, 1.0f);
}

// The thumb's leading edge as a share of the bar. It travels only the part the thumb leaves free:
// document 100, page 25, position 30 gives 30 / 75 * 0.75 = 0.3, and at position 75 the thumb ends
// flush with the bar.
float CScrollbarWindow::ThumbStart() const {
  const float max = GetMaxScrollPosition();
  return max > 0.0f ? m_pos / max * (1.0f - GetThumbRatio()) : 0.0f;
}

// Looked up by name at each use, so no pointer is left behind when the thumb is destroyed. The
// cast is unchecked: a child with this name must be a CThumbWindow.
CThumbWindow* CScrollbarWindow::Thumb() const {
  CWindow* w = CGuiSystem::Get().GetWindow(GetName() + "__auto_thumb__");
  return w && w->GetParent() == this ? static_cast<CThumbWindow*>(w) : nullptr;
}

void CScrollbarWindow::PlaceThumb() {
  CThumbWindow* t = Thumb();
  if (!t) return;
  const float start = ThumbStart(), len = GetThumbRatio();
  if (m_vertical)
    t->SetArea({0.0f, 0.0f}, {start, 0.0f}, {1.0f, 0.0f}, {len, 0.0f});
  else
    t->SetArea({start, 0.0f}, {0.0f, 0.0f}, {len, 0.0f}, {1.0f, 0.0f});
}

// The inverse of ThumbStart, with `along` in pixels from the bar's start to the wanted thumb edge.
// On a bar 200 long with a ratio of 0.25, 150 pixels are free, so 60 along is 0.4 of a maximum of
// 75, position 30. A thumb that fills the bar has nowhere to go, and the return also avoids
// dividing by zero.
void CScrollbarWindow::DragThumbTo(float along) {
  const SRect r = GetAbsRect();
  const float free = (m_vertical ? r.h : r.w) * (1.0f - GetThumbRatio());
  if (free <= 0.0f) return;
  SetScrollPosition(std::clamp(along / free, 0.0f, 1.0f) * GetMaxScrollPosition());
}

bool CScrollbarWindow::OnWheel(BRELGUIX::CWidgetEventArgs& args) {
  // A positive wheel change moves towards the start, hence the minus.
  SetScrollPosition(m_pos - args.wheelChange * m_step);
  return true;
}

bool CScrollbarWindow::OnClicked(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  // A click before or after the thumb moves by one page.
  const SRect r = GetAbsRect();
  // A share of the bar's length, the same unit as ThumbStart; the floor of 1 keeps a bar without
  // size from dividing by zero.
  const float along = m_vertical ? (args.position.y - r.y) / std::max(1.0f, r.h) : (args.position.x - r.x) / std::max(1.0f, r.w);
  // Without a page size a click moves by one step, as a page of 0 would not move at all.
  const float page = m_page > 0.0f ? m_page : m_step;
  SetScrollPosition(along < ThumbStart() ? m_pos - page : m_pos + page);
  return true;
}

bool CThumbWindow::OnMouseDown(BRELGUIX::CWidgetEventArgs& args) {
  CButtonWindow::OnMouseDown(args);
  // A second press while tracking must not take a new grab point or fire ThumbTrackStarted again.
  if (args.button != 0 || m_tracking) return args.button == 0;
  CWindow* bar = GetParent();
  // The kind is checked before the cast to a bar; a thumb placed under anything else acts as a
  // plain button.
  if (!bar || bar->GetKind() != EWindowKind::Scrollbar) return true;
  const SRect r = GetAbsRect();
  const bool vertical = static_cast<CScrollbarWindow*>(bar)->IsVertical();
  // How far into the thumb the pointer took hold. The drag subtracts it, so the thumb does not
  // jump its edge to the pointer: pressed 8 pixels in, with the pointer now 50 along the bar, the
  // edge goes to 42.
  m_grab = vertical ? args.position.y - r.y : args.position.x - r.x;
  m_tracking = true;
  BRELGUIX::CWidgetEventArgs a(this);
  FireEvent("ThumbTrackStarted", a);
  return true;
}

bool CThumbWindow::OnMouseDrag(BRELGUIX::CWidgetEventArgs& args) {
  CWindow* bar = GetParent();
  if (!m_tracking || !bar || bar->GetKind() != EWindowKind::Scrollbar) return false;
  auto* sb = static_cast<CScrollbarWindow*>(bar);
  const SRect r = sb->GetAbsRect();
  sb->DragThumbTo((sb->IsVertical() ? args.position.y - r.y : args.position.x - r.x) - m_grab);
  return true;
}

bool CThumbWindow::OnMouseUp(BRELGUIX::CWidgetEventArgs& args) {
  CButtonWindow::OnMouseUp(args);
  if (args.button != 0 || !m_tracking) return args.button == 0;
  // Cleared before the event, so a handler finds the drag already over.
  m_tracking = false;
  BRELGUIX::CWidgetEventArgs a(this);
  FireEvent("ThumbTrackEnded", a);
  return true;
}

// The ratio property counts only for the bar's own axis; a vertical bar ignores ThumbWidthRatio.
// Thumb pictures are handed on under the button's names: the ten letters of "ThumbImage" are cut,
// so NormalThumbImage becomes NormalImage on the thumb. Those without a thumb to take them change
// nothing here.
bool CScrollbarWindow::SetKindProperty(const std::string& name, const std::string& value) {
  if (name == "DocumentSize") SetDocumentSize(ToFloat(value));
  else if (name == "PageSize") SetPageSize(ToFloat(value));
  else if (name == "StepSize") SetStepSize(ToFloat(value));
  else if (name == "ScrollPosition") SetScrollPosition(ToFloat(value));
  else if (name == (m_vertical ? "ThumbHeightRatio" : "ThumbWidthRatio")) {
    // Zero or less returns the thumb to the length worked out from page and document.
    m_thumbRatio = std::max(0.0f, ToFloat(value));
    PlaceThumb();
    return false;  // kept as given, read back as set
  } else if (name == "NormalThumbImage" || name == "HoverThumbImage" || name == "PushedThumbImage") {
    // The thumb draws as a button with the bar's thumb pictures.
    if (CThumbWindow* t = Thumb()) t->SetProperty(name.substr(0, name.size() - 10) + "Image", value);
    return false;
  } else return false;
  return true;
}

bool CScrollbarWindow::GetKindProperty(const std::string& name, std::string& value) const {
  if (name == "DocumentSize") value = FloatText(m_doc);
  else if (name == "PageSize") value = FloatText(m_page);
  else if (name == "StepSize") value = FloatText(m_step);
  else if (name == "ScrollPosition") value = FloatText(m_pos);
  else return false;
  return true;
}

// Edit boxes

void CEditboxWindow::SetMaxTextLength(size_t n) {
  // Text already longer than the new limit is cut at once, not at the next key.
  m_maxLen = n;
  if (GetText().size() > n) SetText(GetText().substr(0, n));
}

void CEditboxWindow::SetCaretIndex(size_t i) {
  m_caret = std::min(i, GetText().size());
  FollowCaret();
  OnCaretMoved();
}

void CEditboxWindow::OnTextSet() {
  // A selection of the old text means nothing for the new one, and a caret beyond a shorter text
  // would break later inserts and erases.
  m_allSelected = false;
  m_caret = std::min(m_caret, GetText().size());
  FollowCaret();
}

// Slides a single-line text sideways by m_offset pixels so that the caret stays in view. With room
// for 100 pixels and the caret at 130, the offset becomes 30; if deletions then leave 110 pixels
// of text, the final clamp brings it back to 10. Multi-line boxes wrap and scroll by line instead.
void CEditboxWindow::FollowCaret() {
  if (IsMultiLine()) return;
  const CFont* f = GetFont();
  if (!f) {
    m_offset = 0.0f;
    return;
  }
  // With caret following off, the offset stays where it was.
  if (!m_keepCaret) return;
  const std::u16string shown = GetDisplayText();
  // The caret is a pixel wide and stands after its character.
  const float room = std::max(0.0f, GetTextArea().w - 2.0f * kTextInset - 1.0f);
  const float caret = f->GetTextExtent(shown.substr(0, std::min(m_caret, shown.size())));
  if (caret < m_offset)
    m_offset = caret;
  else if (caret > m_offset + room)
    m_offset = caret - room;
  // No empty room at the right while text lies out at the left (after a
  // deletion the text slides back).
  m_offset = std::clamp(m_offset, 0.0f, std::max(0.0f, f->GetTextExtent(shown) - room));
}

// One mask character stands for each real one, so caret indexes fit both texts and widths can be
// measured on what is drawn.
std::u16string CEditboxWindow::GetDisplayText() const {
  return m_masked ? std::u16string(GetText().size(), m_maskChar) : GetText();
}


bool CEditboxWindow::OnMouseDown(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  m_allSelected = false;
  const CFont* f = GetFont();
  if (f && !IsMultiLine()) {
    const SRect r = GetTextArea();
    // The click is turned into a distance within the whole text: the inset comes off and the part
    // slid out at the left is added. With no font, or with several lines, the caret goes to the
    // end instead.
    m_caret = f->GetCharAtPixel(GetDisplayText(), args.position.x - (r.x + kTextInset) + m_offset);
  } else {
    m_caret = GetText().size();
  }
  FollowCaret();
  return true;
}

bool CEditboxWindow::OnKeyDown(BRELGUIX::CWidgetEventArgs& args) {
  const bool used = EditKey(args);
  // Caret keys change no text, so the slide has to be brought up to date here.
  FollowCaret();
  return used;
}

// Read-only boxes still move the caret, and they take Backspace and Delete without acting, so
// those keys count as used.
bool CEditboxWindow::EditKey(BRELGUIX::CWidgetEventArgs& args) {
  std::u16string t = GetText();
  // With everything selected either key empties the box; this comes before the switch, which would
  // delete a single character.
  if (m_allSelected && !m_readOnly && (args.scanCode == kKeyBackspace || args.scanCode == kKeyDelete)) {
    m_caret = 0;
    SetText(std::u16string());
    return true;
  }
  switch (args.scanCode) {
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
      m_allSelected = false;
      break;
    default:
      break;
  }
  switch (args.scanCode) {
    case kKeyLeft:
      if (m_caret > 0) --m_caret;
      return true;
    case kKeyRight:
      if (m_caret < t.size()) ++m_caret;
      return true;
    case kKeyHome:
      m_caret = 0;
      return true;
    case kKeyEnd:
      m_caret = t.size();
      return true;
    case kKeyBackspace:
      if (m_readOnly || m_caret == 0) return true;
      t.erase(m_caret - 1, 1);
      // Stepped back before the text is set, so the caret already fits the shorter text: "abc"
      // with the caret at 2 loses the b and the caret stands at 1.
      --m_caret;
      SetText(t);
      return true;
    case kKeyDelete:
      if (m_readOnly || m_caret >= t.size()) return true;
      t.erase(m_caret, 1);
      SetText(t);
      return true;
    case kKeyEnter:
    case kKeyPadEnter:
      if (IsMultiLine()) {
        // Enter goes in as a typed newline, so the length limit and the replacing of a selection
        // apply to it too. In a single-line box it fires TextAccepted instead.
        BRELGUIX::CWidgetEventArgs c = args;
        c.character = u'\n';
        return OnCharacter(c);
      }
      {
        BRELGUIX::CWidgetEventArgs a(this);
        FireEvent("TextAccepted", a);
      }
      return true;
    default:
      return false;
  }
}

bool CEditboxWindow::OnCharacter(BRELGUIX::CWidgetEventArgs& args) {
  const char16_t c = args.character;
  if (m_readOnly) return true;
  // Control characters are refused, except a newline where there are several lines.
  if (c < 0x20 && !(c == u'\n' && IsMultiLine())) return false;
  std::u16string t = GetText();
  // Done before the length check, so typing over a selected text works even when the box is full.
  if (m_allSelected) {
    t.clear();
    m_caret = 0;
    m_allSelected = false;
  }
  // A full box drops the character but still counts it as taken; EditboxFull is the only sign of
  // it.
  if (t.size() >= m_maxLen) {
    BRELGUIX::CWidgetEventArgs a(this);
    FireEvent("EditboxFull", a);
    return true;
  }
  m_caret = std::min(m_caret, t.size());
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(m_caret), c);
  ++m_caret;
  // The caret is kept across SetText and put back, so that what runs on a text change cannot leave
  // it elsewhere; the slide is then worked out for the restored caret.
  const size_t caret = m_caret;
  SetText(t);
  m_caret = caret;
  FollowCaret();
  return true;
}

bool CEditboxWindow::SetKindProperty(const std::string& name, const std::string& value) {
  if (name == "ReadOnly") SetReadOnly(ParseBool(value));
  else if (name == "MaskText") SetTextMasked(ParseBool(value));
  else if (name == "MaxTextLength") SetMaxTextLength(std::strtoul(value.c_str(), nullptr, 10));
  else return false;
  return true;
}

bool CEditboxWindow::GetKindProperty(const std::string& name, std::string& value) const {
  if (name == "ReadOnly") value = BoolText(m_readOnly);
  else if (name == "MaskText") value = BoolText(m_masked);
  else if (name == "MaxTextLength") value = std::to_string(m_maxLen);
  else return false;
  return true;
}

// Multi-line edit boxes

std::vector<std::u16string> CMultiLineEditboxWindow::GetFormattedLines(std::vector<size_t>* paragraphs) const {
  // Without a font nothing can be measured, so the whole text counts as one line that starts
  // paragraph 0.
  const CFont* f = GetFont();
  if (!f) {
    if (paragraphs) paragraphs->assign(1, 0);
    return {GetText()};
  }
  return f->BreakLines(GetText(), GetLineWidth(), paragraphs);
}

float CMultiLineEditboxWindow::GetLineWidth() const { return std::max(0.0f, GetTextArea().w - 2.0f * kTextInset); }

void CMultiLineEditboxWindow::SetColouredText(const std::u16string& text, std::vector<uint32_t> paragraphColours) {
  // The text goes first, because OnTextSet empties the colours; the other way round they would be
  // lost.
  SetText(text);
  m_paragraphColours = std::move(paragraphColours);
}

size_t CMultiLineEditboxWindow::GetVisibleLineCount() const {
  const CFont* f = GetFont();
  if (!f || f->GetLineSpacing() <= 0.0f) return 0;
  // Whole lines only: a height of 100 with a spacing of 16 gives 6.
  return static_cast<size_t>(std::floor(GetTextArea().h / f->GetLineSpacing()));
}

CScrollbarWindow* CMultiLineEditboxWindow::VBar() const {
  CWindow* bar = CGuiSystem::Get().GetWindow(GetName() + "__auto_vscrollbar__");
  return bar && bar->GetParent() == this && bar->GetKind() == EWindowKind::Scrollbar
             ? static_cast<CScrollbarWindow*>(bar)
             : nullptr;
}

// Narrower only while the bar shows, so line breaks depend on the bar's visibility. UpdateScroll
// relies on this when it counts the lines twice.
SRect CMultiLineEditboxWindow::GetTextArea() const {
  SRect r = CEditboxWindow::GetTextArea();
  if (const CScrollbarWindow* bar = VBar(); bar && bar->IsVisibleSelf())
    r.w = std::max(0.0f, r.w - bar->GetAbsRect().w);
  return r;
}

size_t CMultiLineEditboxWindow::GetCaretLine() const {
  const CFont* f = GetFont();
  if (!f) return 0;
  const size_t caret = std::min(GetCaretIndex(), GetText().size());
  // The lines of the text before the caret end on the caret's line.
  const size_t n = f->BreakLines(GetText().substr(0, caret), GetLineWidth()).size();
  return n > 0 ? n - 1 : 0;
}

size_t CMultiLineEditboxWindow::GetFirstVisibleLine() const {
  const CScrollbarWindow* bar = VBar();
  return bar ? static_cast<size_t>(std::max(0.0f, bar->GetScrollPosition())) : 0;
}

// Fits the bar to the text, in units of lines: 20 lines with 6 in view give a document of 20, a
// page of 6 and a last position of 14. m_updating turns away a call that comes back here while the
// bar is being changed.
void CMultiLineEditboxWindow::UpdateScroll() {
  CScrollbarWindow* bar = VBar();
  if (!bar || m_updating) return;
  m_updating = true;
  const size_t shown = GetVisibleLineCount();
  // Broken at the full width first; lines that overflow are broken again
  // beside the bar.
  bar->SetVisible(false);
  size_t lines = GetLineCount();
  if (shown > 0 && lines > shown) {
    bar->SetVisible(true);
    // Counted again, as the narrower area beside the bar can wrap into more lines.
    lines = GetLineCount();
  }
  bar->SetStepSize(1.0f);
  bar->SetDocumentSize(static_cast<float>(lines));
  // Without a line height nothing scrolls.
  bar->SetPageSize(static_cast<float>(shown > 0 ? shown : lines));
  if (IsCaretKeptVisible() && shown > 0) {
    const size_t line = GetCaretLine(), top = GetFirstVisibleLine();
    if (line < top)
      bar->SetScrollPosition(static_cast<float>(line));
    else if (line >= top + shown)
      bar->SetScrollPosition(static_cast<float>(line + 1 - shown));
  }
  m_updating = false;
}

void CMultiLineEditboxWindow::OnTextSet() {
  m_paragraphColours.clear();
  CEditboxWindow::OnTextSet();
  UpdateScroll();
}

bool CMultiLineEditboxWindow::OnKeyDown(BRELGUIX::CWidgetEventArgs& args) {
  const bool used = CEditboxWindow::OnKeyDown(args);
  // A caret key can leave the visible lines without changing the text, so the scroll follows after
  // any key the box used.
  if (used) UpdateScroll();
  return used;
}

bool CMultiLineEditboxWindow::OnCharacter(BRELGUIX::CWidgetEventArgs& args) {
  const bool used = CEditboxWindow::OnCharacter(args);
  if (used) UpdateScroll();
  return used;
}

bool CMultiLineEditboxWindow::OnWheel(BRELGUIX::CWidgetEventArgs& args) {
  if (CScrollbarWindow* bar = VBar()) return bar->OnWheel(args);
  return false;
}

// List boxes

size_t CListboxWindow::AddItem(const std::u16string& text, uint32_t id) {
  m_items.push_back(SListItem{text, id, false});
  return m_items.size() - 1;
}

void CListboxWindow::RemoveAllItems() {
  m_items.clear();
  m_top = 0;
}

bool CListboxWindow::RemoveItem(size_t index) {
  if (index >= m_items.size()) return false;
  // Later rows move up by one index, and no SelectionChanged is fired even if the removed row was
  // the selected one.
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// Selects one row and clears the others; an index past the end clears them all. The event fires
// once, after all rows are updated, and only if some row changed. A click's button and position go
// along with it.
void CListboxWindow::SelectItem(size_t index, const BRELGUIX::CWidgetEventArgs* click) {
  bool changed = false;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const bool sel = i == index;
    if (m_items[i].selected != sel) changed = true;
    m_items[i].selected = sel;
  }
  if (!changed) return;
  BRELGUIX::CWidgetEventArgs a(this);
  if (click) {
    a.button = click->button;
    a.position = click->position;
  }
  FireEvent("SelectionChanged", a);
}

int CListboxWindow::GetFirstSelectedIndex() const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].selected) return static_cast<int>(i);
  }
  return -1;
}

float CListboxWindow::GetItemHeight() const {
  const CFont* f = GetFont();
  return f && f->GetLineSpacing() > 0.0f ? f->GetLineSpacing() : 16.0f;
}

int CListboxWindow::GetItemIndexAt(float x, float y) const {
  const SRect r = GetTextArea();
  // Checked first, so the distance below the top is not negative when it becomes an unsigned row.
  if (!r.Contains(x, y)) return -1;
  // With rows 16 high and row 3 at the top, a point 40 pixels down falls on the third visible row,
  // index 5.
  const size_t row = static_cast<size_t>((y - r.y) / GetItemHeight()) + m_top;
  return row < m_items.size() ? static_cast<int>(row) : -1;
}

bool CListboxWindow::OnClicked(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  const int row = GetItemIndexAt(args.position.x, args.position.y);
  if (row >= 0) SelectItem(static_cast<size_t>(row), &args);
  if (GetParent() && GetParent()->GetKind() == EWindowKind::Combobox) {
    auto* combo = static_cast<CComboboxWindow*>(GetParent());
    // Called also for row -1, a click on no row, so that the drop list closes. The row is selected
    // beforehand, since the combo box only accepts it.
    if (combo->GetDropList() == this) combo->OnDropListClicked(row);
  }
  return true;
}

bool CListboxWindow::OnWheel(BRELGUIX::CWidgetEventArgs& args) {
  // One row per wheel event, whatever its size; the last row can be scrolled up to the top but not
  // beyond.
  if (args.wheelChange > 0.0f && m_top > 0) --m_top;
  else if (args.wheelChange < 0.0f && m_top + 1 < m_items.size()) ++m_top;
  return true;
}

// Combo boxes

void CComboboxWindow::AttachDropList(CListboxWindow* list) {
  m_list = list;
  if (!list) return;
  AddChild(list);
  // The list hangs below its owner's area, so clipping to the parent would hide it. Position and
  // size are shares of the owner's, here a start at its lower edge; PlaceDropList sets them anew
  // at each opening.
  list->SetClippedByParent(false);
  list->SetPosition(0.0f, 1.0f);
  list->SetSize(1.0f, 4.0f);
  list->SetVisible(false);
  list->SetAlwaysOnTop(true);
}

size_t CComboboxWindow::AddItem(const std::u16string& text, uint32_t id) { return m_list ? m_list->AddItem(text, id) : 0; }

void CComboboxWindow::RemoveAllItems() {
  if (m_list) m_list->RemoveAllItems();
  SetText(std::u16string());
}

size_t CComboboxWindow::GetItemCount() const { return m_list ? m_list->GetItemCount() : 0; }

void CComboboxWindow::SelectItem(size_t index) {
  if (!m_list) return;
  // The index before is kept because the event fires only for a different row, while the text is
  // set in any case. An index without an item empties the text.
  const int before = m_list->GetFirstSelectedIndex();
  m_list->SelectItem(index);
  const SListItem* item = m_list->GetItem(index);
  SetText(item ? item->text : std::u16string());
  if (m_list->GetFirstSelectedIndex() != before) {
    BRELGUIX::CWidgetEventArgs a(this);
    FireEvent("ListSelectionAccepted", a);
  }
}

int CComboboxWindow::GetSelectedIndex() const { return m_list ? m_list->GetFirstSelectedIndex() : -1; }

bool CComboboxWindow::IsDropListVisible() const { return m_list && m_list->IsVisibleSelf(); }

void CComboboxWindow::ShowDropList(bool on) {
  if (!m_list) return;
  // Placed at each opening, as the rows or the box's size may have changed since the last.
  if (on) PlaceDropList();
  m_list->SetVisible(on);
  if (on) m_list->MoveToFront();
  CGuiSystem& sys = CGuiSystem::Get();
  if (on)
    sys.SetPopup(m_list);
  else if (sys.GetPopup() == m_list)
    sys.SetPopup(nullptr);
}

// A read-only box draws its field one line high at its top (the rest of a
// layout's height is room for the list), so its list opens right under
// that field; a box one types in is a field its whole height. Either way the
// list is as tall as its rows, eight at the most, so that it neither hangs
// apart from its field nor runs far past its last row.
void CComboboxWindow::PlaceDropList() {
  const SRect r = GetAbsRect();
  // Both shares below are divided by this height.
  if (!(r.h > 0.0f)) return;
  const CFont* f = GetFont();
  const float line = f && f->GetLineSpacing() > 0.0f ? f->GetLineSpacing() : 16.0f;
  // For a read-only box 100 high with lines and rows of 16, the field is 20, so the list starts at
  // 0.2; three rows need 3 * 16 + 2 = 50, a size of 0.5.
  const float field = IsReadOnly() ? std::min(r.h, line + 4.0f) : r.h;
  const size_t rows = std::min<size_t>(std::max<size_t>(GetItemCount(), 1), 8);
  const float height = static_cast<float>(rows) * m_list->GetItemHeight() + 2.0f;
  m_list->SetPosition(0.0f, field / r.h);
  m_list->SetSize(1.0f, height / r.h);
}

bool CComboboxWindow::OnClicked(BRELGUIX::CWidgetEventArgs& args) {
  if (args.button != 0) return false;
  // An empty list has nothing to offer: a box one types in only takes the
  // focus then.
  ShowDropList(!IsDropListVisible() && GetItemCount() > 0);
  return true;
}

void CComboboxWindow::OnDropListClicked(int index) {
  // The list has already selected the row; accepting it is what counts.
  const SListItem* item = index >= 0 && m_list ? m_list->GetItem(static_cast<size_t>(index)) : nullptr;
  // Closed before the event, so a handler finds the pop-up gone. A click on no row ends here with
  // the text unchanged.
  ShowDropList(false);
  if (!item) return;
  SetText(item->text);
  BRELGUIX::CWidgetEventArgs a(this);
  // Fired even when the row was already selected, unlike in SelectItem: a click is a choice each
  // time.
  FireEvent("ListSelectionAccepted", a);
}

// Typing adds at the end only, as there is no caret here. A full box swallows the character
// without an event, while a read-only one leaves it untaken.
bool CComboboxWindow::OnCharacter(BRELGUIX::CWidgetEventArgs& args) {
  if (m_readOnly || args.character < 0x20) return false;
  std::u16string t = GetText();
  if (t.size() >= m_maxLen) return true;
  t.push_back(args.character);
  SetText(t);
  return true;
}

bool CComboboxWindow::OnKeyDown(BRELGUIX::CWidgetEventArgs& args) {
  if (m_readOnly || args.scanCode != kKeyBackspace) return false;
  std::u16string t = GetText();
  // Backspace in an empty box is still taken, though nothing changes.
  if (!t.empty()) {
    t.pop_back();
    SetText(t);
  }
  return true;
}

bool CComboboxWindow::GetKindProperty(const std::string& name, std::string& value) const {
  if (name != "SelectedIndex") return false;
  // Reads as "-1" when nothing is selected or no list is attached.
  value = std::to_string(GetSelectedIndex());
  return true;
}

}  // namespace BRELGUI

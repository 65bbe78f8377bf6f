#pragma once
// The widget kinds behind the factory types: buttons, check boxes, edit
// boxes (single and multi-line), list boxes, combo boxes and scroll bars.
// Behaviour only; looks are the scheme's and the renderer's.
#include <string>
#include <vector>

#include "Engine/gui/GuiWindow.h"

namespace BRELGUI {

// Scan codes the widgets act on.
enum : int {
  kKeyEscape = 1,
  kKeyBackspace = 14,
  kKeyTab = 15,
  kKeyEnter = 28,
  kKeyPadEnter = 156,
  kKeyHome = 199,
  kKeyUp = 200,
  kKeyLeft = 203,
  kKeyRight = 205,
  kKeyEnd = 207,
  kKeyDown = 208,
  kKeyDelete = 211,
};

class CButtonWindow : public CWindow {
 public:
  CButtonWindow(std::string type, std::string name) : CWindow(std::move(type), std::move(name), EWindowKind::Button) {}
  bool IsPushed() const { return m_pushed; }
  bool OnMouseDown(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnMouseUp(BRELGUIX::CWidgetEventArgs& args) override;
  // A left click fires "Clicked".
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override;

 private:
  bool m_pushed = false;
};

class CCheckboxWindow : public CWindow {
 public:
  CCheckboxWindow(std::string type, std::string name)
      : CWindow(std::move(type), std::move(name), EWindowKind::Checkbox) {}
  bool IsSelected() const { return m_selected; }
  // Fires "CheckStateChanged" when the state changes.
  void SetSelected(bool on);
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override;

 protected:
  bool SetKindProperty(const std::string& name, const std::string& value) override;
  bool GetKindProperty(const std::string& name, std::string& value) const override;

 private:
  bool m_selected = false;
};

// A scroll bar's thumb ("<bar>__auto_thumb__"). Pressed with the left
// button it follows the pointer along its bar until the release, and fires
// "ThumbTrackStarted" and "ThumbTrackEnded" on itself.
class CThumbWindow : public CButtonWindow {
 public:
  CThumbWindow(std::string type, std::string name) : CButtonWindow(std::move(type), std::move(name)) {}
  bool OnMouseDown(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnMouseUp(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnMouseDrag(BRELGUIX::CWidgetEventArgs& args) override;
  // A click on the thumb does not page its bar.
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override { return args.button == 0; }

 private:
  bool m_tracking = false;
  float m_grab = 0.0f;  // pixels from the thumb's start to the pointer at the press
};

class CScrollbarWindow : public CWindow {
 public:
  CScrollbarWindow(std::string type, std::string name, bool vertical)
      : CWindow(std::move(type), std::move(name), EWindowKind::Scrollbar), m_vertical(vertical) {}
  bool IsVertical() const { return m_vertical; }
  void SetDocumentSize(float v);
  void SetPageSize(float v);
  void SetStepSize(float v) { m_step = v; }
  float GetDocumentSize() const { return m_doc; }
  float GetPageSize() const { return m_page; }
  float GetStepSize() const { return m_step; }
  // Clamped to 0 .. document - page; fires "ScrollPosChanged" on a change.
  void SetScrollPosition(float v);
  float GetScrollPosition() const { return m_pos; }
  float GetMaxScrollPosition() const;
  // The thumb's length as a share of the bar: "ThumbHeightRatio" (vertical)
  // or "ThumbWidthRatio" (horizontal) when set, else page / document but
  // never below a tenth.
  float GetThumbRatio() const;
  // Puts the thumb where the position says (called on every change).
  void PlaceThumb();
  // Moves the position so the thumb starts `along` pixels from the bar's start.
  void DragThumbTo(float along);
  bool OnWheel(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override;

 protected:
  bool SetKindProperty(const std::string& name, const std::string& value) override;
  bool GetKindProperty(const std::string& name, std::string& value) const override;

 private:
  CThumbWindow* Thumb() const;
  // The thumb's start as a share of the bar.
  float ThumbStart() const;

  bool m_vertical;
  float m_thumbRatio = 0.0f;  // 0: from page and document
  float m_doc = 1.0f;
  float m_page = 0.0f;
  float m_step = 1.0f;
  float m_pos = 0.0f;
};

class CEditboxWindow : public CWindow {
 public:
  CEditboxWindow(std::string type, std::string name, EWindowKind kind = EWindowKind::Editbox)
      : CWindow(std::move(type), std::move(name), kind) {}
  void SetReadOnly(bool on) { m_readOnly = on; }
  bool IsReadOnly() const { return m_readOnly; }
  void SetMaxTextLength(size_t n);
  size_t GetMaxTextLength() const { return m_maxLen; }
  void SetTextMasked(bool on) { m_masked = on; }
  bool IsTextMasked() const { return m_masked; }
  char16_t GetMaskChar() const { return m_maskChar; }
  size_t GetCaretIndex() const { return m_caret; }
  void SetCaretIndex(size_t i);
  // What is shown: the text, or as many mask characters.
  std::u16string GetDisplayText() const;
  // On (the default): a one-line box slides its text sideways so that the
  // caret stays inside the field while typing; a multi-line box scrolls
  // the caret's line into view. Off, the text stays where it is; turned on
  // again, it stays until the next change.
  void SetCaretKeptVisible(bool on) { m_keepCaret = on; }
  bool IsCaretKeptVisible() const { return m_keepCaret; }
  // Pixels of a one-line box's text slid out at the field's left.
  float GetTextOffset() const { return m_offset; }
  // The whole text marked (a text kept after it was refused, say): the
  // next typed character replaces it, Backspace or Delete clears it, a
  // caret key, a click or a new text drops the mark.
  void SelectAll() { m_allSelected = !GetText().empty(); }
  bool IsAllSelected() const { return m_allSelected; }
  // No more characters are taken (each refused one fires "EditboxFull").
  bool IsFull() const { return GetText().size() >= m_maxLen; }
  // Off by default: only a box whose owner asks for it (the chat's inputs,
  // which also say their limit) marks its full state by a red edge.
  void SetFullEdge(bool on) { m_fullEdge = on; }
  bool ShowsFullEdge() const { return m_fullEdge && !m_readOnly && IsFull(); }
  // Room between the field's edge and its text, each side.
  static constexpr float kTextInset = 3.0f;
  bool TakesKeyFocus() const override { return true; }
  bool OnKeyDown(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnCharacter(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnMouseDown(BRELGUIX::CWidgetEventArgs& args) override;

 protected:
  void OnTextSet() override;
  bool SetKindProperty(const std::string& name, const std::string& value) override;
  bool GetKindProperty(const std::string& name, std::string& value) const override;
  virtual bool IsMultiLine() const { return false; }
  // After SetCaretIndex.
  virtual void OnCaretMoved() {}
  // Slides a one-line box's text so that the caret is in the field.
  void FollowCaret();

 private:
  // The editing keys; OnKeyDown then keeps the caret in the field.
  bool EditKey(BRELGUIX::CWidgetEventArgs& args);
  bool m_keepCaret = true;
  bool m_allSelected = false;
  float m_offset = 0.0f;
  bool m_readOnly = false;
  bool m_fullEdge = false;
  bool m_masked = false;
  char16_t m_maskChar = u'*';
  size_t m_maxLen = 65535;
  size_t m_caret = 0;
};

// Lines are broken to the text area's width with the widget's font. The
// automatic vertical bar ("<box>__auto_vscrollbar__") scrolls them: its
// document is the line count, its page the lines that fit, its position
// the first line shown; it is shown only while the lines overflow (and the
// text area then leaves its width free, so no line runs under it).
class CMultiLineEditboxWindow : public CEditboxWindow {
 public:
  CMultiLineEditboxWindow(std::string type, std::string name)
      : CEditboxWindow(std::move(type), std::move(name), EWindowKind::MultiLineEditbox) {}
  // With `paragraphs`, each line's paragraph (text between line breaks).
  std::vector<std::u16string> GetFormattedLines(std::vector<size_t>* paragraphs = nullptr) const;
  size_t GetLineCount() const { return GetFormattedLines().size(); }
  // A text whose paragraphs keep their own colours (ARGB; a paragraph past
  // the list, or of colour 0, takes the box's text colour). Setting the
  // text any other way drops the colours.
  void SetColouredText(const std::u16string& text, std::vector<uint32_t> paragraphColours);
  // The colour of a paragraph; 0 when it has none of its own.
  uint32_t GetParagraphColour(size_t paragraph) const {
    return paragraph < m_paragraphColours.size() ? m_paragraphColours[paragraph] : 0;
  }
  // Lines that fit the text area's height.
  size_t GetVisibleLineCount() const;
  // The line the caret stands on.
  size_t GetCaretLine() const;
  // The first line shown (the bar's position).
  size_t GetFirstVisibleLine() const;
  // Fits the bar to the lines (after a text, caret or size change).
  void UpdateScroll();
  SRect GetTextArea() const override;
  // The width lines are broken to: the text area's, less the room kept
  // free at each side (lines are drawn kTextInset in from the box's left
  // edge and stop that far short of the bar).
  float GetLineWidth() const;
  bool OnWheel(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnKeyDown(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnCharacter(BRELGUIX::CWidgetEventArgs& args) override;

 protected:
  bool IsMultiLine() const override { return true; }
  void OnTextSet() override;
  void OnCaretMoved() override { UpdateScroll(); }

 private:
  CScrollbarWindow* VBar() const;
  bool m_updating = false;
  std::vector<uint32_t> m_paragraphColours;
};

struct SListItem {
  std::u16string text;
  uint32_t id = 0;
  bool selected = false;
};

class CListboxWindow : public CWindow {
 public:
  enum ETextFormat { TF_LEFT = 0, TF_CENTRED = 1, TF_RIGHT = 2 };
  CListboxWindow(std::string type, std::string name, EWindowKind kind = EWindowKind::Listbox)
      : CWindow(std::move(type), std::move(name), kind) {}
  size_t AddItem(const std::u16string& text, uint32_t id = 0);
  void RemoveAllItems();
  bool RemoveItem(size_t index);
  size_t GetItemCount() const { return m_items.size(); }
  const SListItem* GetItem(size_t index) const { return index < m_items.size() ? &m_items[index] : nullptr; }
  // Selects one item (deselecting the others) and fires "SelectionChanged";
  // an index past the end clears the selection. A selection made by a click
  // passes the click on, so the event carries its button and position (a
  // handler may act on the left button only); one made by the program
  // carries no button.
  void SelectItem(size_t index, const BRELGUIX::CWidgetEventArgs* click = nullptr);
  int GetFirstSelectedIndex() const;
  void SetCurTextFormat(ETextFormat f) { m_format = f; }
  ETextFormat GetCurTextFormat() const { return m_format; }
  float GetItemHeight() const;
  // Index of the row under an absolute point, -1 when none.
  int GetItemIndexAt(float x, float y) const;
  void SetTopIndex(size_t i) { m_top = i; }
  size_t GetTopIndex() const { return m_top; }
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnWheel(BRELGUIX::CWidgetEventArgs& args) override;

 protected:
  std::vector<SListItem> m_items;
  ETextFormat m_format = TF_LEFT;
  size_t m_top = 0;
};

// A read-only combo box shows its selection; clicking it opens the drop
// list (a child list box "<name>__auto_droplist__"), and a click on a row of
// the list selects it, closes the list and fires "ListSelectionAccepted".
class CComboboxWindow : public CWindow {
 public:
  CComboboxWindow(std::string type, std::string name)
      : CWindow(std::move(type), std::move(name), EWindowKind::Combobox) {}
  void AttachDropList(CListboxWindow* list);
  CListboxWindow* GetDropList() const { return m_list; }
  size_t AddItem(const std::u16string& text, uint32_t id = 0);
  void RemoveAllItems();
  size_t GetItemCount() const;
  void SelectItem(size_t index);
  int GetSelectedIndex() const;
  // A combo box that is not read-only is also a one-line edit box: it
  // takes the key focus and typed text (a name typed by hand beside the
  // names its list offers), at most its maximum length.
  void SetReadOnly(bool on) { m_readOnly = on; }
  bool IsReadOnly() const { return m_readOnly; }
  void SetMaxTextLength(size_t n) { m_maxLen = n; }
  size_t GetMaxTextLength() const { return m_maxLen; }
  bool IsDropListVisible() const;
  void ShowDropList(bool on);
  bool OnClicked(BRELGUIX::CWidgetEventArgs& args) override;
  bool TakesKeyFocus() const override { return !m_readOnly; }
  bool OnCharacter(BRELGUIX::CWidgetEventArgs& args) override;
  bool OnKeyDown(BRELGUIX::CWidgetEventArgs& args) override;
  void OnDropListClicked(int index);

 protected:
  bool GetKindProperty(const std::string& name, std::string& value) const override;

 private:
  void PlaceDropList();
  CListboxWindow* m_list = nullptr;
  bool m_readOnly = true;
  size_t m_maxLen = 256;
};

}  // namespace BRELGUI

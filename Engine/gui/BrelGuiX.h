#pragma once
// The widget GUI as the client calls it: system set-up, schemes, in-memory
// files, input, update and render, and the widget handle classes. A handle
// names a widget; when the widget is gone every call on the handle is a
// no-op answering empty values, so a stale handle never touches freed memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelEvent.h"
#include "Engine/gui/GuiEvents.h"
#include "Engine/gui/GuiPrinter.h"
#include "Engine/gui/GuiScheme.h"

namespace BRELGUI {
class CWindow;
class CEditboxWindow;
class CScrollbarWindow;
class CComboboxWindow;
class CListboxWindow;
class CCheckboxWindow;
class CMultiLineEditboxWindow;
}  // namespace BRELGUI

namespace BRELGUIX {

using BRELGUI::CEventArgs;
using BRELGUI::CEventFunctor;

// System. The window handles are the host's; headless they may be null.
bool InitSystem(void* gameWindow, void* reserved, CPrinter* printer, bool autoScale, int textureMode, bool useIme);
void TermSystem();
bool IsSystemInitialised();
void SetBrelGLLayerForRenderGrpEx(int renderGroup, int engineLayer);
void SetBrelGLRenderWin(void* renderWindow);
void* GetBrelGLRenderWin();
void SetDynamicRenderZ(bool on);
// Folder of the system font files.
void SetFontFileComPath(const char* folder);
// The GUI draws into this 2D view of the scene (opaque to the GUI).
void SetupBrel2DView(void* view);
void CloseBrel2DView();
void* GetBrel2DView();
// The display area in GUI pixels; 0 keeps the current value.
void UpdateDisplayArea(int width, int height);
// The size the GUI is laid out on (its own pixels, whatever the window's).
float GetDisplayWidth();
float GetDisplayHeight();
// GUI pixels per window pixel.
float GetCurrentPixelFactor();
void SetCurrentPixelFactor(float factor);
// Per-frame work: widget time (a frame of 1/60 s by default) and drawing.
void Update(float seconds = 1.0f / 60.0f);
void Render();

// Schemes and the GUI's data files (read through the engine's packs).
bool LoadScheme(const char* file, const char* resourceGroup = "");
bool UnloadScheme(const char* schemeName);
bool IsExistentScheme(const char* schemeName);
bool LoadXdbPack(const char* packName, bool replace);
// In-memory GUI files; a null or empty name drops them all. A size that
// includes a terminating zero is accepted.
void SetPointer(const char* name, const void* data, size_t size);
void DelPointer(const char* name = nullptr);
// The rect of an image of an image set.
bool GetTexture(const char* imageset, const char* image, BRELGUI::SImageRect& out);

// Input, in GUI pixels (multiply window pixels by the pixel factor first).
// Each returns true when a widget took the input.
bool InjectMousePosition(float x, float y);
bool InjectMouseButtonDown(int button);
bool InjectMouseButtonUp(int button);
bool InjectMouseDoubleClick(int button);
bool InjectMouseWheelChange(float delta);
bool InjectKeyDown(int scanCode);
bool InjectKeyUp(int scanCode);
bool InjectChar(char16_t c);

// An engine basic event (client pixels, scaled by the pixel factor here).
// True when a widget took it: for a click (kind 13), whether the click
// landed on a widget that takes clicks (a control, a dialog's frame, or a
// window that itself or a parent listens to the mouse buttons; a plain
// panel, picture or text lets it through).
bool InjectEvent(const BREL_UEvent& event);

// The input method: on/off and where its composition window sits. Kept
// here because only the GUI's edit boxes use it.
void SetImeActive(bool on);
bool IsImeActive();
void SetImeCompWinPos(float x, float y, float height);
SGuiPoint GetImeCompWinPos();

class CWidget {
 public:
  CWidget() = default;
  // The existing widget of that name (an empty handle when there is none).
  explicit CWidget(const char* name);
  explicit CWidget(const std::string& name) : CWidget(name.c_str()) {}
  // Creates a widget of a factory type; an empty handle, logged, when the
  // type is unknown or the name taken.
  CWidget(const char* type, const char* name);
  explicit CWidget(BRELGUI::CWindow* window);
  virtual ~CWidget() = default;

  bool IsValid() const { return GetWindow() != nullptr; }
  BRELGUI::CWindow* GetWindow() const;
  const std::string& GetName() const { return m_name; }
  std::string GetType() const;
  // Destroys the widget and everything below it.
  void Destroy();
  // Makes this widget the root that input and drawing start from.
  void SetRoot();

  void AddChild(const CWidget& child);
  void RemoveChild(const CWidget& child);
  CWidget GetParent() const;
  size_t GetChildCount() const;
  CWidget GetChild(size_t index) const;

  void SetVisible(bool visible);
  bool IsVisible() const;  // with its ancestors
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  // Holds the key focus or contains the widget that does.
  bool IsActive() const;
  void Activate();

  void SetText(const char* utf8);
  void SetTextW(const std::u16string& text);
  std::string GetText() const;
  std::u16string GetTextW() const;
  std::u16string GetTextWU() const { return GetTextW(); }
  void SetFont(const char* fontName);
  std::string GetFont() const;
  // Width in pixels of the widget's text in its font (widest line).
  float GetTextExtent() const;
  // Pixels from one line of the widget's font to the next.
  float GetLineSpacing() const;
  // The lines the widget's text takes in its text area: broken at line
  // breaks and, as it is drawn, at the area's width.
  size_t GetTextLineCount() const;

  void SetProperty(const char* name, const char* value);
  std::string GetProperty(const char* name) const;
  void SetUserData(uint32_t data);
  uint32_t GetUserData() const;
  void SetRenderGroup(int group);
  int GetRenderGroup() const;

  // Relative to the parent.
  void SetPosition(float x, float y);
  void SetXPosition(float x);
  void SetYPosition(float y);
  void SetSize(float w, float h);
  SGuiPoint GetPosition() const;
  SGuiPoint GetSize() const;
  // In pixels of the display area.
  void SetAbsPosition(float x, float y);
  void SetAbsSize(float w, float h);
  SGuiPoint GetAbsPosition() const;
  SGuiPoint GetAbsSize() const;

  void SetRiseOnClick(bool on, bool recursive = false);
  void SetZOrderingEnabled(bool on);
  void SetAlwaysOnTop(bool on);
  void Rise();
  // Kept directly in front of (or behind) the sibling of that name through
  // every reorder of their parent's children; "" lets the widget be.
  void KeepBeside(const char* sibling, bool inFront = true);

  void SubscribeEvent(const char* event, CEventFunctor& functor);

 protected:
  template <class T>
  T* As() const;

 private:
  std::string m_name;
  BRELGUI::CWindow* m_window = nullptr;
};

class CEditboxWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void SetMaxTextLen(size_t n);
  void SetTextMasked(bool on);
  void SetReadOnly(bool on);
  bool IsReadOnly() const;
  size_t GetCaretIndex() const;
  void SetCaretIndex(size_t index);
  // Pixels of the text slid out at the field's left.
  float GetTextOffset() const;
  // The whole text marked: the next typed character replaces it.
  void SelectAll();
  bool IsAllSelected() const;
  // The maximum length reached.
  bool IsFull() const;
  // Mark the full state by a red edge (off unless asked for).
  void SetFullEdge(bool on);
};

class CMultiLineEditboxWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void SetReadOnly(bool on);
  bool IsReadOnly() const;
  size_t GetLineCount() const;
  // The text with a colour (ARGB) for each of its paragraphs.
  void SetColouredText(const std::u16string& text, std::vector<uint32_t> paragraphColours);
  void SetCaretIndex(size_t index);
  // Off: new text no longer scrolls the caret's line into view.
  void SetCaretKeptVisible(bool on);
  bool IsCaretKeptVisible() const;
  size_t GetFirstVisibleLine() const;
};

class CScrollbarWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void SetDocumentSize(float v);
  void SetPageSize(float v);
  void SetStepSize(float v);
  void SetScrollPosition(float v);
  float GetScrollPosition() const;
  float GetDocumentSize() const;
};

class CComboboxWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void RemoveAllItems();
  void AddItem(const std::u16string& text, uint32_t id = 0);
  void AddItem(const char* utf8, uint32_t id = 0);
  size_t GetItemCount() const;
  void SetSelectedIndex(size_t index);
  int GetSelectedIndex() const;
  void SetReadOnly(bool on);
  // Looks of the current item (kept as properties for the renderer).
  void SetCurItemTextCol(const char* colour);
  void SetCurItemSelBrushImage(const char* image);
  void SetCurItemSelTextCol(const char* colour);
};

enum ETextFormat { TF_LEFT = 0, TF_CENTRED = 1, TF_RIGHT = 2 };

class CListboxWidget : public CWidget {
 public:
  using CWidget::CWidget;
  void AddItem(const std::u16string& text, uint32_t id = 0);
  void RemoveAllItems();
  size_t GetItemCount() const;
  std::u16string GetItemText(size_t index) const;
  void SetSelectedIndex(size_t index);
  int GetSelectedIndex() const;
  void SetCurTextFormat(ETextFormat f);
};

class CCheckboxWidget : public CWidget {
 public:
  using CWidget::CWidget;
  bool IsSelected() const;
  void SetSelected(bool on);
};

// Widget by name (an empty handle when absent), or the widget an event
// fired on.
CWidget GetWidget(const char* name);
CWidget GetWidget(const CEventArgs& args);
bool IsExistentWidget(const char* name);

}  // namespace BRELGUIX

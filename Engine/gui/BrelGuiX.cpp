/*
 * Puts a thin layer of free functions and widget handles over the GUI singletons: the window
 * system, the scheme manager and the font manager. A handle keeps a window's address together with
 * its name and looks the window up again on each call, so a handle that outlives its window turns
 * inert instead of dangling. Setters on such a handle mostly do nothing and getters give an empty,
 * zero or false value. The typed handles add a checked cast, which treats a window of the wrong
 * kind like a missing one. InitSystem and TermSystem bracket the use of it all.
 */
#include "Engine/gui/BrelGuiX.h"

#include <algorithm>

#include "Engine/app/BrelPack.h"
#include "Engine/gui/GuiFont.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/gui/GuiWidgets.h"
#include "Platform/TextConvert.h"

namespace BRELGUIX {
namespace {

using BRELGUI::CGuiSystem;

// Pointers the host passes in are only stored and handed back here; they are neither dereferenced
// nor owned.
struct SHostState {
  bool initialised = false;
  void* gameWindow = nullptr;
  void* renderWindow = nullptr;
  void* view2D = nullptr;
};
// A function-local static is built at its first use, so the state is ready even for a call made
// while other globals are still being constructed.
SHostState& Host() {
  static SHostState s;
  return s;
}

// Building a std::string from a null pointer is undefined, so the calls below pass their C strings
// through here and a null one turns into an empty string.
std::string S(const char* t) { return t ? std::string(t) : std::string(); }

}  // namespace

// Uses the game window and the printer and ignores the other arguments. It leaves the render
// window and the 2D view alone, so those may be set before or after it.
bool InitSystem(void* gameWindow, void*, CPrinter* printer, bool, int, bool) {
  Host().gameWindow = gameWindow;
  Host().initialised = true;
  BRELGUI::SetGuiPrinter(printer);
  CGuiSystem::Get();  // registers the factory types
  return true;
}

// The window system is reset before the schemes and fonts are cleared, because windows hand out
// pointers to fonts (see GetLineSpacing). The host state goes last, so IsSystemInitialised stays
// true until the rest is done.
void TermSystem() {
  CGuiSystem::Get().Reset();
  BRELGUI::CSchemeManager::Get().Clear();
  BRELGUI::CFontManager::Get().Clear();
  BRELGUI::SetGuiPrinter(nullptr);
  Host() = SHostState{};
}

bool IsSystemInitialised() { return Host().initialised; }
void SetBrelGLLayerForRenderGrpEx(int group, int layer) { CGuiSystem::Get().SetLayerForRenderGroup(group, layer); }
void SetBrelGLRenderWin(void* w) { Host().renderWindow = w; }
void* GetBrelGLRenderWin() { return Host().renderWindow; }
void SetDynamicRenderZ(bool on) { CGuiSystem::Get().SetDynamicRenderZ(on); }
void SetFontFileComPath(const char* folder) { BRELGUI::CFontManager::Get().SetFontFolder(S(folder)); }
void SetupBrel2DView(void* view) { Host().view2D = view; }
void CloseBrel2DView() { Host().view2D = nullptr; }
void* GetBrel2DView() { return Host().view2D; }
void UpdateDisplayArea(int width, int height) {
  CGuiSystem::Get().SetDisplaySize(static_cast<float>(width), static_cast<float>(height));
}
float GetDisplayWidth() { return CGuiSystem::Get().GetDisplayWidth(); }
float GetDisplayHeight() { return CGuiSystem::Get().GetDisplayHeight(); }
float GetCurrentPixelFactor() { return CGuiSystem::Get().GetPixelFactor(); }
void SetCurrentPixelFactor(float f) { CGuiSystem::Get().SetPixelFactor(f); }
void Update(float seconds) { CGuiSystem::Get().Update(seconds); }
void Render() { CGuiSystem::Get().Render(); }

bool LoadScheme(const char* file, const char* group) { return BRELGUI::CSchemeManager::Get().LoadScheme(S(file), S(group)); }
bool UnloadScheme(const char* name) { return BRELGUI::CSchemeManager::Get().UnloadScheme(S(name)); }
bool IsExistentScheme(const char* name) { return BRELGUI::CSchemeManager::Get().IsSchemePresent(S(name)); }
// The GUI reads its files through the engine's data-file reader, which
// looks in the engine's packs; one pack set serves both.
bool LoadXdbPack(const char* packName, bool replace) { return BREL_LoadXdbPack(packName, replace); }

// Registers a copy of the bytes under a name, so the caller may free its buffer afterwards. The
// explicit size keeps zero bytes inside the data. Null data registers an empty file, and a null or
// empty name is ignored.
void SetPointer(const char* name, const void* data, size_t size) {
  if (!name || !*name) return;
  const char* p = static_cast<const char*>(data);
  BRELGUI::CSchemeManager::Get().SetMemoryFile(name, p ? std::string(p, size) : std::string());
}
void DelPointer(const char* name) { BRELGUI::CSchemeManager::Get().DeleteMemoryFile(S(name)); }

bool GetTexture(const char* imageset, const char* image, BRELGUI::SImageRect& out) {
  return BRELGUI::CSchemeManager::Get().GetImage(S(imageset), S(image), out);
}

// Coordinates go on as they are. InjectEvent multiplies event pixels by the pixel factor before it
// calls the same system method (x 100 at factor 2 gives 200), so a direct caller has to pass
// values that are already scaled.
bool InjectMousePosition(float x, float y) { return CGuiSystem::Get().InjectMousePosition(x, y); }
bool InjectMouseButtonDown(int b) { return CGuiSystem::Get().InjectMouseButtonDown(b); }
bool InjectMouseButtonUp(int b) { return CGuiSystem::Get().InjectMouseButtonUp(b); }
bool InjectMouseDoubleClick(int b) { return CGuiSystem::Get().InjectMouseDoubleClick(b); }
// Takes whole wheel steps: InjectEvent divides the raw wheel value by 120 first, so 120 arrives as
// 1.0.
bool InjectMouseWheelChange(float d) { return CGuiSystem::Get().InjectMouseWheelChange(d); }
bool InjectKeyDown(int sc) { return CGuiSystem::Get().InjectKeyDown(sc); }
bool InjectKeyUp(int sc) { return CGuiSystem::Get().InjectKeyUp(sc); }
bool InjectChar(char16_t c) { return CGuiSystem::Get().InjectChar(c); }

// Handles

CWidget::CWidget(const char* name) : m_name(S(name)) { m_window = CGuiSystem::Get().GetWindow(m_name); }

CWidget::CWidget(const char* type, const char* name) : m_name(S(name)) {
  m_window = CGuiSystem::Get().CreateWindow(S(type), m_name);
  // The name is read back from the window because GetWindow looks it up by m_name; if the system
  // gave the window another name than the one asked for, the handle would otherwise never find it.
  if (m_window) m_name = m_window->GetName();
}

// Wraps an existing window. IsAlive is asked before the pointer is dereferenced, so a null or
// stale one should end as an empty handle and not as a read of freed memory.
CWidget::CWidget(BRELGUI::CWindow* window) : m_window(window) {
  if (CGuiSystem::Get().IsAlive(window)) {
    m_name = window->GetName();
  } else {
    m_window = nullptr;
  }
}

// Each method starts here, so this check decides whether a handle still works. If "a" is destroyed
// and another "a" is made elsewhere, the addresses differ and the result is null; if the old
// address now belongs to "b", the look-up of "a" does not return it. The stored pointer is
// compared but not dereferenced.
BRELGUI::CWindow* CWidget::GetWindow() const {
  if (!m_window) return nullptr;
  // The window may be gone, and its address reused: check both.
  BRELGUI::CWindow* now = CGuiSystem::Get().GetWindow(m_name);
  return now == m_window ? now : nullptr;
}

// Null when the window is gone or is not a T. dynamic_cast accepts null and also matches classes
// derived from T. The definition sits in this .cpp, so only code here can instantiate it.
template <class T>
T* CWidget::As() const {
  return dynamic_cast<T*>(GetWindow());
}

std::string CWidget::GetType() const {
  auto* w = GetWindow();
  return w ? w->GetType() : std::string();
}

// Clearing the pointer makes this handle dead for good, even if a window of the same name is
// created later. Copies of the handle keep their pointer and find out through GetWindow.
void CWidget::Destroy() {
  if (auto* w = GetWindow()) CGuiSystem::Get().DestroyWindow(w);
  m_window = nullptr;
}

// A dead handle passes null on to SetRoot here, where most setters would skip the call.
void CWidget::SetRoot() { CGuiSystem::Get().SetRoot(GetWindow()); }

// Both handles must be live; otherwise the tree is left unchanged.
void CWidget::AddChild(const CWidget& child) {
  auto* w = GetWindow();
  auto* c = child.GetWindow();
  if (w && c) w->AddChild(c);
}

void CWidget::RemoveChild(const CWidget& child) {
  auto* w = GetWindow();
  auto* c = child.GetWindow();
  if (w && c) w->RemoveChild(c);
}

// A window without a parent gives an empty handle, on which further calls are harmless, so callers
// can chain without a null test.
CWidget CWidget::GetParent() const {
  auto* w = GetWindow();
  return w && w->GetParent() ? CWidget(w->GetParent()) : CWidget();
}

size_t CWidget::GetChildCount() const {
  auto* w = GetWindow();
  return w ? w->GetChildCount() : 0;
}

// When there is no child at the index the system's null becomes an empty handle.
CWidget CWidget::GetChild(size_t index) const {
  auto* w = GetWindow();
  return w && w->GetChildAt(index) ? CWidget(w->GetChildAt(index)) : CWidget();
}

void CWidget::SetVisible(bool v) {
  if (auto* w = GetWindow()) w->SetVisible(v);
}
// A missing window reads as not visible, the same answer as for a hidden one; IsExistentWidget
// tells the two apart.
bool CWidget::IsVisible() const {
  auto* w = GetWindow();
  return w && w->IsVisible();
}
void CWidget::SetEnabled(bool e) {
  if (auto* w = GetWindow()) w->SetEnabled(e);
}
bool CWidget::IsEnabled() const {
  auto* w = GetWindow();
  return w && w->IsEnabled();
}
// True when the keyboard focus is on this window or on anything below it, so a dialog counts as
// active while an edit box inside it has the focus.
bool CWidget::IsActive() const {
  auto* w = GetWindow();
  auto* f = CGuiSystem::Get().GetFocusWindow();
  return w && f && (f == w || w->IsAncestorOf(f));
}
// As with SetRoot, a dead handle passes null on to the system.
void CWidget::Activate() { CGuiSystem::Get().SetFocusWindow(GetWindow()); }

// Windows hold UTF-16, so the text is converted on the way in and back in GetText. A null pointer
// sets an empty text.
void CWidget::SetText(const char* utf8) {
  if (auto* w = GetWindow()) w->SetText(yb::Utf8ToUtf16(S(utf8)));
}
void CWidget::SetTextW(const std::u16string& text) {
  if (auto* w = GetWindow()) w->SetText(text);
}
std::string CWidget::GetText() const {
  auto* w = GetWindow();
  return w ? yb::Utf16ToUtf8(w->GetText()) : std::string();
}
std::u16string CWidget::GetTextW() const {
  auto* w = GetWindow();
  return w ? w->GetText() : std::u16string();
}
void CWidget::SetFont(const char* font) {
  if (auto* w = GetWindow()) w->SetFont(S(font));
}
std::string CWidget::GetFont() const {
  auto* w = GetWindow();
  return w ? w->GetFontName() : std::string();
}
float CWidget::GetTextExtent() const {
  auto* w = GetWindow();
  return w ? w->GetTextExtent() : 0.0f;
}
float CWidget::GetLineSpacing() const {
  auto* w = GetWindow();
  // Two things can be absent, the window and its font, and either one gives 0.
  const BRELGUI::CFont* f = w ? w->GetFont() : nullptr;
  return f ? f->GetLineSpacing() : 0.0f;
}
// Counts lines as they are shown: empty text has none, and with a font the text is wrapped to the
// width of the text area, so the count can change when the window is resized.
size_t CWidget::GetTextLineCount() const {
  auto* w = GetWindow();
  if (!w || w->GetText().empty()) return 0;
  const BRELGUI::CFont* f = w->GetFont();
  // Without a font nothing can be measured, so only hard breaks count: "a\nb" has one newline and
  // gives 2.
  if (!f) return 1 + static_cast<size_t>(std::count(w->GetText().begin(), w->GetText().end(), u'\n'));
  return f->BreakLines(w->GetText(), w->GetTextArea().w).size();
}

void CWidget::SetProperty(const char* name, const char* value) {
  if (auto* w = GetWindow()) w->SetProperty(S(name), S(value));
}
std::string CWidget::GetProperty(const char* name) const {
  auto* w = GetWindow();
  return w ? w->GetProperty(S(name)) : std::string();
}
void CWidget::SetUserData(uint32_t d) {
  if (auto* w = GetWindow()) w->SetUserData(d);
}
uint32_t CWidget::GetUserData() const {
  auto* w = GetWindow();
  return w ? w->GetUserData() : 0;
}
void CWidget::SetRenderGroup(int g) {
  if (auto* w = GetWindow()) w->SetRenderGroup(g);
}
int CWidget::GetRenderGroup() const {
  auto* w = GetWindow();
  return w ? w->GetRenderGroup() : 0;
}

void CWidget::SetPosition(float x, float y) {
  if (auto* w = GetWindow()) w->SetPosition(x, y);
}
void CWidget::SetXPosition(float x) {
  if (auto* w = GetWindow()) w->SetXPosition(x);
}
void CWidget::SetYPosition(float y) {
  if (auto* w = GetWindow()) w->SetYPosition(y);
}
void CWidget::SetSize(float wd, float ht) {
  if (auto* w = GetWindow()) w->SetSize(wd, ht);
}
// Returns only the scale part of each coordinate and leaves out any other part; GetAbsPosition
// gives the resulting pixels.
SGuiPoint CWidget::GetPosition() const {
  auto* w = GetWindow();
  return w ? SGuiPoint{w->GetX().scale, w->GetY().scale} : SGuiPoint{};
}
SGuiPoint CWidget::GetSize() const {
  auto* w = GetWindow();
  return w ? SGuiPoint{w->GetW().scale, w->GetH().scale} : SGuiPoint{};
}
void CWidget::SetAbsPosition(float x, float y) {
  auto* w = GetWindow();
  if (!w) return;
  // Pixels on screen: take the parent's origin off.
  const BRELGUI::SRect p = w->GetParent() ? w->GetParent()->GetAbsRect() : BRELGUI::SRect{};
  // The window stores its position relative to its parent: with the parent at x 200, a screen x of
  // 250 is stored as 50. Without a parent the zero rectangle leaves the values as they are.
  w->SetAbsPosition(x - p.x, y - p.y);
}
void CWidget::SetAbsSize(float wd, float ht) {
  if (auto* w = GetWindow()) w->SetAbsSize(wd, ht);
}
// Reads screen pixels from the absolute rectangle, the same space SetAbsPosition takes its
// arguments in.
SGuiPoint CWidget::GetAbsPosition() const {
  auto* w = GetWindow();
  if (!w) return {};
  const BRELGUI::SRect r = w->GetAbsRect();
  return {r.x, r.y};
}
SGuiPoint CWidget::GetAbsSize() const {
  auto* w = GetWindow();
  if (!w) return {};
  const BRELGUI::SRect r = w->GetAbsRect();
  return {r.w, r.h};
}

// With recursive set, the flag is applied to the whole subtree, parents before children; otherwise
// to this window alone.
void CWidget::SetRiseOnClick(bool on, bool recursive) {
  auto* w = GetWindow();
  if (!w) return;
  w->SetRiseOnClick(on);
  if (!recursive) return;
  // Each child is wrapped in a temporary handle, so it passes the same liveness and name checks as
  // any other widget.
  for (BRELGUI::CWindow* c : w->GetChildren()) CWidget(c).SetRiseOnClick(on, true);
}
void CWidget::SetZOrderingEnabled(bool on) {
  if (auto* w = GetWindow()) w->SetZOrderingEnabled(on);
}
void CWidget::SetAlwaysOnTop(bool on) {
  if (auto* w = GetWindow()) w->SetAlwaysOnTop(on);
}
void CWidget::Rise() {
  if (auto* w = GetWindow()) w->MoveToFront();
}
// The sibling is given by name and not as a handle, so it is not checked here.
void CWidget::KeepBeside(const char* sibling, bool inFront) {
  if (auto* w = GetWindow()) w->KeepBeside(S(sibling), inFront);
}
// The functor is passed on by address and no copy is made here, so keep it alive for as long as
// the window may fire the event.
void CWidget::SubscribeEvent(const char* event, CEventFunctor& functor) {
  if (auto* w = GetWindow()) w->SubscribeEvent(S(event), &functor);
}

// Edit boxes

void CEditboxWidget::SetMaxTextLen(size_t n) {
  // The handle also serves combo boxes, which have a text limit of their own: the edit box cast is
  // tried first, then the combo box, and other kinds are left alone.
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetMaxTextLength(n);
  else if (auto* c = As<BRELGUI::CComboboxWindow>()) c->SetMaxTextLength(n);
}
void CEditboxWidget::SetTextMasked(bool on) {
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetTextMasked(on);
}
void CEditboxWidget::SetReadOnly(bool on) {
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetReadOnly(on);
}
// False also covers a window that is gone or is no CEditboxWindow, so it does not prove that the
// text can be edited.
bool CEditboxWidget::IsReadOnly() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w && w->IsReadOnly();
}
size_t CEditboxWidget::GetCaretIndex() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w ? w->GetCaretIndex() : 0;
}
void CEditboxWidget::SetCaretIndex(size_t index) {
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetCaretIndex(index);
}
float CEditboxWidget::GetTextOffset() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w ? w->GetTextOffset() : 0.0f;
}
void CEditboxWidget::SelectAll() {
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SelectAll();
}
bool CEditboxWidget::IsAllSelected() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w && w->IsAllSelected();
}
bool CEditboxWidget::IsFull() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w && w->IsFull();
}
void CEditboxWidget::SetFullEdge(bool on) {
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetFullEdge(on);
}

void CMultiLineEditboxWidget::SetReadOnly(bool on) {
  // Casts to CEditboxWindow, as IsReadOnly below does, while the rest of this class casts to
  // CMultiLineEditboxWindow.
  if (auto* w = As<BRELGUI::CEditboxWindow>()) w->SetReadOnly(on);
}
bool CMultiLineEditboxWidget::IsReadOnly() const {
  auto* w = As<BRELGUI::CEditboxWindow>();
  return w && w->IsReadOnly();
}
size_t CMultiLineEditboxWidget::GetLineCount() const {
  auto* w = As<BRELGUI::CMultiLineEditboxWindow>();
  return w ? w->GetLineCount() : 0;
}
// The colours are taken by value and moved on, so a caller that moves its vector in avoids a copy.
void CMultiLineEditboxWidget::SetColouredText(const std::u16string& text, std::vector<uint32_t> paragraphColours) {
  if (auto* w = As<BRELGUI::CMultiLineEditboxWindow>()) w->SetColouredText(text, std::move(paragraphColours));
}
void CMultiLineEditboxWidget::SetCaretIndex(size_t index) {
  if (auto* w = As<BRELGUI::CMultiLineEditboxWindow>()) w->SetCaretIndex(index);
}
void CMultiLineEditboxWidget::SetCaretKeptVisible(bool on) {
  if (auto* w = As<BRELGUI::CMultiLineEditboxWindow>()) w->SetCaretKeptVisible(on);
}
bool CMultiLineEditboxWidget::IsCaretKeptVisible() const {
  auto* w = As<BRELGUI::CMultiLineEditboxWindow>();
  return w && w->IsCaretKeptVisible();
}
size_t CMultiLineEditboxWidget::GetFirstVisibleLine() const {
  auto* w = As<BRELGUI::CMultiLineEditboxWindow>();
  return w ? w->GetFirstVisibleLine() : 0;
}

// Scroll bars

void CScrollbarWidget::SetDocumentSize(float v) {
  if (auto* w = As<BRELGUI::CScrollbarWindow>()) w->SetDocumentSize(v);
}
void CScrollbarWidget::SetPageSize(float v) {
  if (auto* w = As<BRELGUI::CScrollbarWindow>()) w->SetPageSize(v);
}
void CScrollbarWidget::SetStepSize(float v) {
  if (auto* w = As<BRELGUI::CScrollbarWindow>()) w->SetStepSize(v);
}
// The value is not checked against the document or page size here; it goes to the window as given.
void CScrollbarWidget::SetScrollPosition(float v) {
  if (auto* w = As<BRELGUI::CScrollbarWindow>()) w->SetScrollPosition(v);
}
float CScrollbarWidget::GetScrollPosition() const {
  auto* w = As<BRELGUI::CScrollbarWindow>();
  return w ? w->GetScrollPosition() : 0.0f;
}
float CScrollbarWidget::GetDocumentSize() const {
  auto* w = As<BRELGUI::CScrollbarWindow>();
  return w ? w->GetDocumentSize() : 0.0f;
}

// Combo boxes

void CComboboxWidget::RemoveAllItems() {
  if (auto* w = As<BRELGUI::CComboboxWindow>()) w->RemoveAllItems();
}
void CComboboxWidget::AddItem(const std::u16string& text, uint32_t id) {
  if (auto* w = As<BRELGUI::CComboboxWindow>()) w->AddItem(text, id);
}
// Converts and calls the UTF-16 overload above, so both add items the same way; null text adds an
// item with an empty text.
void CComboboxWidget::AddItem(const char* utf8, uint32_t id) { AddItem(yb::Utf8ToUtf16(S(utf8)), id); }
size_t CComboboxWidget::GetItemCount() const {
  auto* w = As<BRELGUI::CComboboxWindow>();
  return w ? w->GetItemCount() : 0;
}
void CComboboxWidget::SetSelectedIndex(size_t index) {
  if (auto* w = As<BRELGUI::CComboboxWindow>()) w->SelectItem(index);
}
// Gives -1 when there is no combo box behind the handle, because 0 is a real item index.
int CComboboxWidget::GetSelectedIndex() const {
  auto* w = As<BRELGUI::CComboboxWindow>();
  return w ? w->GetSelectedIndex() : -1;
}
void CComboboxWidget::SetReadOnly(bool on) {
  if (auto* w = As<BRELGUI::CComboboxWindow>()) w->SetReadOnly(on);
}
// This and the two calls below go through SetProperty, so they are not limited to combo boxes by a
// cast: the property is set on whatever live window the handle names.
void CComboboxWidget::SetCurItemTextCol(const char* c) { SetProperty("CurItemTextColour", c); }
void CComboboxWidget::SetCurItemSelBrushImage(const char* i) { SetProperty("CurItemSelectionBrushImage", i); }
void CComboboxWidget::SetCurItemSelTextCol(const char* c) { SetProperty("CurItemSelectedTextColour", c); }

// List boxes

void CListboxWidget::AddItem(const std::u16string& text, uint32_t id) {
  if (auto* w = As<BRELGUI::CListboxWindow>()) w->AddItem(text, id);
}
void CListboxWidget::RemoveAllItems() {
  if (auto* w = As<BRELGUI::CListboxWindow>()) w->RemoveAllItems();
}
size_t CListboxWidget::GetItemCount() const {
  auto* w = As<BRELGUI::CListboxWindow>();
  return w ? w->GetItemCount() : 0;
}
std::u16string CListboxWidget::GetItemText(size_t index) const {
  auto* w = As<BRELGUI::CListboxWindow>();
  // A missing window and a missing item both end as null here and give an empty string. The text
  // is returned as a copy, so it stays valid after the item is removed.
  const BRELGUI::SListItem* item = w ? w->GetItem(index) : nullptr;
  return item ? item->text : std::u16string();
}
void CListboxWidget::SetSelectedIndex(size_t index) {
  if (auto* w = As<BRELGUI::CListboxWindow>()) w->SelectItem(index);
}
// Reports the first selected item only, or -1 when the window is missing.
int CListboxWidget::GetSelectedIndex() const {
  auto* w = As<BRELGUI::CListboxWindow>();
  return w ? w->GetFirstSelectedIndex() : -1;
}
void CListboxWidget::SetCurTextFormat(ETextFormat f) {
  // The cast carries the number across, so the enumerators of both ETextFormat types must keep
  // matching values; change them together.
  if (auto* w = As<BRELGUI::CListboxWindow>()) w->SetCurTextFormat(static_cast<BRELGUI::CListboxWindow::ETextFormat>(f));
}

// Check boxes

bool CCheckboxWidget::IsSelected() const {
  auto* w = As<BRELGUI::CCheckboxWindow>();
  return w && w->IsSelected();
}
void CCheckboxWidget::SetSelected(bool on) {
  if (auto* w = As<BRELGUI::CCheckboxWindow>()) w->SetSelected(on);
}

// The window is looked up now. If it does not exist yet, the handle stays empty even after a
// window of that name is created, so ask again then.
CWidget GetWidget(const char* name) { return CWidget(name); }

// The pointer form of dynamic_cast gives null for arguments of another type instead of throwing,
// which leads to an empty handle. So does a window that is no longer alive, through the check in
// the constructor.
CWidget GetWidget(const CEventArgs& args) {
  const auto* wa = dynamic_cast<const CWidgetEventArgs*>(&args);
  return wa && wa->window ? CWidget(wa->window) : CWidget();
}

bool IsExistentWidget(const char* name) { return CGuiSystem::Get().IsWindowPresent(S(name)); }

}  // namespace BRELGUIX

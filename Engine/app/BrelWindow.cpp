// The headless window record, GUI hooks, scenes and sound volumes.
#include "Engine/app/BrelWindow.h"

#include <map>
#include <string>

#include "Engine/app/BrelApp.h"
#include "Engine/app/BrelEngineInternal.h"
#include "Engine/app/BrelGuiHooks.h"
#include "Engine/app/BrelOutput.h"

namespace {
// The calls below write into this one record and BREL_GetWindowRecord hands it out by reference.
// ResetWindow assigns over it in place, so a reference taken earlier stays valid and then reads
// the defaults.
BrelWindowRecord g_win;
BREL_RenderWindow g_renderWin;
// Its value is never read; its address serves as the non-null window handle.
int g_windowToken = 0;
BREL_GameWndProcCB g_wndProc = nullptr;
BREL_CGUIUpdate* g_guiUpdate = nullptr;
BREL_CGUIRenderer* g_guiRenderer = nullptr;
std::map<std::string, BrelScene*> g_scenes;
constexpr unsigned kWmClose = 0x0010;
}  // namespace

namespace brel_internal {

// Scenes are not owned, so clearing the map forgets the pointers without deleting anything. The
// hooks and the callback are dropped the same way.
void ResetWindow() {
  g_win = BrelWindowRecord{};
  g_renderWin = BREL_RenderWindow{};
  g_wndProc = nullptr;
  g_guiUpdate = nullptr;
  g_guiRenderer = nullptr;
  g_scenes.clear();
  ResetSound();
}

// Outer, client and render sizes all start equal, and from here on BREL_GetGameWindow and
// BREL_GetMainRenderWindow return non-null.
void NoteAppInit(int width, int height) {
  g_win.initialised = true;
  g_win.initWidth = width;
  g_win.initHeight = height;
  g_win.width = g_win.clientWidth = width;
  g_win.height = g_win.clientHeight = height;
  g_renderWin.width = width;
  g_renderWin.height = height;
}

}  // namespace brel_internal

// Copies the style, extended style and icon at this moment, so SetCrWinArg has to come first; a
// later change to m_win does not reach the record.
bool BREL_CInitArg::Register(bool exclusiveInput, bool fullScreen) {
  g_win.registered = true;
  g_win.exclusiveInput = exclusiveInput;
  g_win.fullScreen = fullScreen;
  g_win.style = m_win.GetStyle();
  g_win.exStyle = m_win.GetExStyle();
  g_win.icon = m_win.GetIcon();
  return true;
}

const BrelWindowRecord& BREL_GetWindowRecord() { return g_win; }

void BREL_SetGameWndProcCB(BREL_GameWndProcCB callback) { g_wndProc = callback; }

// Without a callback the result is 1, so WM_CLOSE quits the application. A callback that returns 0
// for WM_CLOSE keeps it running.
int BREL_SendGameWndMessage(const BREL_WndMsg& message) {
  int r = g_wndProc ? g_wndProc(message) : 1;
  if (r != 0 && message.message == kWmClose) BREL_QuitApp();
  return r;
}

void* BREL_GetGameWindow() { return g_win.initialised ? &g_windowToken : nullptr; }
// Assigning a null pointer to a std::string is undefined, so null is stored as an empty title.
void BREL_SetGameWinTitle(const char* title) { g_win.title = title ? title : ""; }
// Moves and sizes the outer rectangle alone; the client size and the render window keep their
// values.
void BREL_SetGameWinPos(int left, int top, int width, int height) {
  g_win.left = left;
  g_win.top = top;
  g_win.width = width;
  g_win.height = height;
}
// The render window follows the client size, while the outer rectangle stays as it was.
void BREL_SetGameWinClientSize(int width, int height) {
  g_win.clientWidth = width;
  g_win.clientHeight = height;
  g_renderWin.width = width;
  g_renderWin.height = height;
}
// The mode is recorded in either case, but it reaches the render window only if Register has
// already set the full-screen flag.
void BREL_SetFullScreenSize(int width, int height) {
  g_win.fullScreenWidth = width;
  g_win.fullScreenHeight = height;
  if (g_win.fullScreen) {
    g_renderWin.width = width;
    g_renderWin.height = height;
  }
}
// Right and bottom are left plus width and top plus height: left 100 with width 800 gives right
// 900.
bool BREL_GetGameWinRect(BREL_Rect* out) {
  if (!out) return false;
  *out = BREL_Rect{g_win.left, g_win.top, g_win.left + g_win.width, g_win.top + g_win.height};
  return true;
}
// Shifts the caller's point in place: with the window's left at 100, x 5 becomes 105.
bool BREL_ClientToScreen(BREL_Point* point) {
  if (!point) return false;
  point->x += g_win.left;
  point->y += g_win.top;
  return true;
}
void BREL_SetCursorShow(bool show) { g_win.cursorShown = show; }
// The view name is ignored, as the record holds a single background colour.
void BREL_SetBackgroundColor(const char*, float r, float g, float b, float a) {
  g_win.background[0] = r;
  g_win.background[1] = g;
  g_win.background[2] = b;
  g_win.background[3] = a;
}
void BREL_RedirectSysStdOutToDebugWin(bool on) { g_win.stdoutToDebugWin = on; }
void BREL_RedirectSysStdErrToDebugWin(bool on) { g_win.stderrToDebugWin = on; }

void BREL_SetImeTimePriority(bool on) { g_win.imeTimePriority = on; }
void BREL_SetImeAware(bool on) { g_win.imeAware = on; }
void BREL_SetImeChangeCandPageSize(bool on, int pageSize) {
  g_win.imeChangeCandPageSize = on;
  g_win.imeCandPageSize = pageSize;
}
void BREL_SetImeCandWinAdjWidth(int width) { g_win.imeCandWinAdjWidth = width; }
bool BREL_PreLoadInputLanguage(bool on, int language) {
  g_win.inputLanguagePreloaded = on;
  g_win.inputLanguage = language;
  return true;
}
bool BREL_SetupImeReadingWin(const char*, const char*) { return false; }
bool BREL_SetupImeCompositionWin(const char*, const char*) { return false; }
bool BREL_SetupImeCandidateWin(const char*, const char*) { return false; }
void BREL_CloseImeReadingWin() {}
void BREL_CloseImeCompositionWin() {}
void BREL_CloseImeCandidateWin() {}

bool BREL_SetupOutputWin(const char*, const char*, bool, bool, int) { return false; }
bool BREL_SetupRuntimeCodeWin(const char*, const char*, bool) { return false; }
void BREL_CloseOutputWin() {}
void BREL_CloseRuntimeCodeWin() {}

BREL_RenderWindow* BREL_GetMainRenderWindow() { return g_win.initialised ? &g_renderWin : nullptr; }

// A null view name shares the entry of the empty name. Setting the same view again replaces its
// scene, and a null scene reads back just like an absent one.
void BREL_SetScene(const char* viewName, BrelScene* scene) { g_scenes[viewName ? viewName : ""] = scene; }
BrelScene* BREL_GetScene(const char* viewName) {
  // Uses find because operator[] would add an empty entry for each unknown view asked about.
  auto it = g_scenes.find(viewName ? viewName : "");
  return it == g_scenes.end() ? nullptr : it->second;
}

// Only the pointer is kept, so the hook has to stay alive until it is replaced or ResetWindow
// clears it.
void BREL_SetupGUIUpdate(BREL_CGUIUpdate* hook) { g_guiUpdate = hook; }
void BREL_SetupGUIRenderer(BREL_CGUIRenderer* hook) { g_guiRenderer = hook; }
BREL_CGUIUpdate* BREL_GetGUIUpdate() { return g_guiUpdate; }
BREL_CGUIRenderer* BREL_GetGUIRenderer() { return g_guiRenderer; }


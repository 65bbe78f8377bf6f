#pragma once
// The game window, its arguments, IME and debug windows. The engine runs
// headless: there is no window, so these calls keep the values they are
// given in one window record that tests and other layers read back, and
// calls that would need a real window or IME report false.
#include <cstdint>
#include <string>

#include "Engine/app/BrelInput.h"

class BrelScene;  // Engine/scene

// Window description of BREL_CInitArg (parent, style, extended style, icon id).
class BREL_CCrWinArg {
 public:
  BREL_CCrWinArg(void* parent = nullptr, uint32_t style = 0, uint32_t exStyle = 0, int icon = 0)
      : m_parent(parent), m_style(style), m_exStyle(exStyle), m_icon(icon) {}
  void* GetParent() const { return m_parent; }
  uint32_t GetStyle() const { return m_style; }
  uint32_t GetExStyle() const { return m_exStyle; }
  int GetIcon() const { return m_icon; }

 private:
  void* m_parent;
  uint32_t m_style;
  uint32_t m_exStyle;
  int m_icon;
};

// The engine's start arguments, built over the instance handle. Register
// hands them to the engine (kept in the window record) for BREL_CApp::Init.
class BREL_CInitArg {
 public:
  explicit BREL_CInitArg(void* instance = nullptr) : m_instance(instance) {}
  void SetCrWinArg(const BREL_CCrWinArg& arg) { m_win = arg; }
  const BREL_CCrWinArg& GetCrWinArg() const { return m_win; }
  // (exclusive input, full screen). Returns true.
  bool Register(bool exclusiveInput, bool fullScreen);
  void* GetInstance() const { return m_instance; }

 private:
  void* m_instance;
  BREL_CCrWinArg m_win;
};

// What the headless window holds (read back by tests and layers above).
struct BrelWindowRecord {
  bool registered = false;  // BREL_CInitArg::Register ran
  bool exclusiveInput = false;
  bool fullScreen = false;
  uint32_t style = 0, exStyle = 0;
  int icon = 0;
  bool initialised = false;  // BREL_CApp::Init ran
  int initWidth = 0, initHeight = 0;
  std::string title;
  int left = 0, top = 0, width = 0, height = 0;  // outer rectangle
  int clientWidth = 0, clientHeight = 0;
  // The display mode a full-screen window takes (0: the init size).
  int fullScreenWidth = 0, fullScreenHeight = 0;
  bool cursorShown = true;
  float background[4] = {0, 0, 0, 1};
  bool stdoutToDebugWin = false, stderrToDebugWin = false;
  bool imeTimePriority = true, imeAware = true;
  bool imeChangeCandPageSize = false;
  int imeCandPageSize = 0;
  int imeCandWinAdjWidth = 0;
  bool inputLanguagePreloaded = false;
  int inputLanguage = 0;
};
const BrelWindowRecord& BREL_GetWindowRecord();

// A window message as the game window's callback gets it.
struct BREL_WndMsg {
  void* hWnd = nullptr;
  unsigned message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};
// Returns 0 when it consumed the message, 1 to let the engine handle it.
using BREL_GameWndProcCB = int (*)(const BREL_WndMsg& message);
void BREL_SetGameWndProcCB(BREL_GameWndProcCB callback);
// Delivers a message (a windowed source or a test): the callback first,
// then, when it lets it through, the engine's handling (WM_CLOSE 0x0010
// quits the application). Returns the callback's result (1 without one).
int BREL_SendGameWndMessage(const BREL_WndMsg& message);

// The headless window's handle (non-null once BREL_CApp::Init ran).
void* BREL_GetGameWindow();
void BREL_SetGameWinTitle(const char* title);
void BREL_SetGameWinPos(int left, int top, int width, int height);
void BREL_SetGameWinClientSize(int width, int height);
// The resolution the full-screen window shows at (the window record's
// full-screen mode); a windowed game keeps its client size.
void BREL_SetFullScreenSize(int width, int height);
struct BREL_Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
bool BREL_GetGameWinRect(BREL_Rect* out);
// Client pixels to screen pixels: headless the client area starts at the
// window's left and top.
bool BREL_ClientToScreen(BREL_Point* point);
void BREL_SetCursorShow(bool show);
void BREL_SetBackgroundColor(const char* viewName, float r, float g, float b, float a);
void BREL_RedirectSysStdOutToDebugWin(bool on);
void BREL_RedirectSysStdErrToDebugWin(bool on);

// IME: kept values; the IME windows need a real IME, so their set-up is false.
void BREL_SetImeTimePriority(bool on);
void BREL_SetImeAware(bool on);
void BREL_SetImeChangeCandPageSize(bool on, int pageSize);
void BREL_SetImeCandWinAdjWidth(int width);
bool BREL_PreLoadInputLanguage(bool on, int language);
bool BREL_SetupImeReadingWin(const char* skin, const char* name);
bool BREL_SetupImeCompositionWin(const char* skin, const char* name);
bool BREL_SetupImeCandidateWin(const char* skin, const char* name);
void BREL_CloseImeReadingWin();
void BREL_CloseImeCompositionWin();
void BREL_CloseImeCandidateWin();

// Debug output windows: need a window, so false headless.
bool BREL_SetupOutputWin(const char* skin, const char* name, bool visible, bool readOnly, int maxLines);
bool BREL_SetupRuntimeCodeWin(const char* skin, const char* name, bool visible);
void BREL_CloseOutputWin();
void BREL_CloseRuntimeCodeWin();

// The render window record the GUI binds to (non-null once Init ran).
struct BREL_RenderWindow {
  int width = 0;
  int height = 0;
};
BREL_RenderWindow* BREL_GetMainRenderWindow();

// The scene rendered in a view ("test" is the system's one view). Not owned.
void BREL_SetScene(const char* viewName, BrelScene* scene);
BrelScene* BREL_GetScene(const char* viewName);

#pragma once
// The game window's message callback (caption dragging, the caption
// buttons, the screenshot key, swallowed system keys) and the low-level
// keyboard hook, as logic over message records. The window operations they
// cause go through GameWindowOps, which a windowed build or a test replaces.
#include <cstdint>
#include <functional>

// Window messages and codes (the Windows values the callbacks speak).
enum : unsigned {
  WM_CLOSE_ = 0x0010,
  WM_KEYDOWN_ = 0x0100,
  WM_KEYUP_ = 0x0101,
  WM_SYSKEYDOWN_ = 0x0104,
  WM_SYSKEYUP_ = 0x0105,
  WM_SYSCHAR_ = 0x0106,
  WM_NCMOUSEMOVE_ = 0x00A0,
  WM_NCLBUTTONDOWN_ = 0x00A1,
  WM_NCLBUTTONUP_ = 0x00A2,
  WM_NCRBUTTONDOWN_ = 0x00A4,
};
enum : int { HTCAPTION_ = 2, HTSYSMENU_ = 3, HTMINBUTTON_ = 8, HTMAXBUTTON_ = 9, HTCLOSE_ = 20 };
enum : int { VK_TAB_ = 9, VK_MENU_ = 18, VK_ESCAPE_ = 27, VK_SNAPSHOT_ = 44, VK_LWIN_ = 91, VK_RWIN_ = 92, VK_F10_ = 121 };
constexpr std::uint32_t kLlkhfAltDown = 0x20;

struct GameWndMessage {
  void* window = nullptr;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;  // non-client messages: screen point, x low word, y high word
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};
struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// lParam of a point message (signed words).
std::intptr_t MakePointParam(int x, int y);
ScreenPoint PointFromParam(std::intptr_t lParam);

struct GameWindowOps {
  std::function<WindowRect(void* window)> getWindowRect;
  std::function<void(int left, int top, int width, int height)> setWindowPos;
  std::function<void(void* window)> showMinimized;
  std::function<void(void* window)> postClose;
  std::function<void()> takeScreenshot;
  // The anti-aliasing option's samples a pixel (0: none) for the window.
  std::function<void(int samples)> setAntialiasing;
  std::function<bool()> isControlDown;
};
// The operations in use; the defaults work on the engine's headless window.
GameWindowOps& GetGameWindowOps();
void ResetGameWindowOps();

// 0 when the message was consumed, 1 to let the engine handle it.
int GameWndProcHook(const GameWndMessage& message);

void MoveGameWindowBy(void* window, ScreenPoint point);
bool IsCaptionDragging();
void SetCaptionDragging(bool dragging);
// Tests: clears the drag and button-press state.
void ResetCaptionState();

struct KeyboardHookRecord {
  std::uint32_t vkCode = 0;
  std::uint32_t flags = 0;
};
// 1 when the key is swallowed; otherwise the next hook's answer (0 here).
long LowLevelKeyboardProc(int code, unsigned message, const KeyboardHookRecord& record);

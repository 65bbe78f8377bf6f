#include "system/GameWindowHooks.h"

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"

namespace {

bool g_dragging = false;
ScreenPoint g_lastPoint;
bool g_minimizePressed = false;
bool g_closePressed = false;

// The engine's (headless) game window.
GameWindowOps DefaultOps() {
  GameWindowOps ops;
  ops.getWindowRect = [](void*) {
    BREL_Rect r;
    BREL_GetGameWinRect(&r);
    return WindowRect{r.left, r.top, r.right, r.bottom};
  };
  ops.setWindowPos = [](int l, int t, int w, int h) { BREL_SetGameWinPos(l, t, w, h); };
  ops.showMinimized = [](void*) {};  // a headless window has no minimised state
  ops.postClose = [](void* window) {
    BREL_WndMsg m;
    m.hWnd = window;
    m.message = WM_CLOSE_;
    BREL_SendGameWndMessage(m);
  };
  ops.takeScreenshot = [] {};  // nothing is rendered headless
  ops.isControlDown = [] { return false; };
  return ops;
}

GameWindowOps g_ops = DefaultOps();

}  // namespace

GameWindowOps& GetGameWindowOps() { return g_ops; }
void ResetGameWindowOps() { g_ops = DefaultOps(); }

std::intptr_t MakePointParam(int x, int y) {
  const std::uint32_t packed = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                               static_cast<std::uint16_t>(x);
  return static_cast<std::intptr_t>(packed);
}

ScreenPoint PointFromParam(std::intptr_t lParam) {
  const auto v = static_cast<std::uint32_t>(lParam);
  return {static_cast<std::int16_t>(v & 0xFFFF), static_cast<std::int16_t>(v >> 16)};
}

bool IsCaptionDragging() { return g_dragging; }
void SetCaptionDragging(bool dragging) { g_dragging = dragging; }
void ResetCaptionState() {
  g_dragging = g_minimizePressed = g_closePressed = false;
  g_lastPoint = {};
}

void MoveGameWindowBy(void* window, ScreenPoint point) {
  const WindowRect r = g_ops.getWindowRect(window);
  const int left = point.x + r.left - g_lastPoint.x;
  const int top = point.y + r.top - g_lastPoint.y;
  g_lastPoint = point;
  g_ops.setWindowPos(left, top, r.right - r.left, r.bottom - r.top);
}

int GameWndProcHook(const GameWndMessage& m) {
  const auto hit = static_cast<int>(m.wParam);
  switch (m.message) {
    case WM_NCLBUTTONDOWN_:
      if (hit == HTCAPTION_) {
        g_dragging = true;
        g_lastPoint = PointFromParam(m.lParam);
        return 0;
      }
      if (hit == HTSYSMENU_ || hit == HTMAXBUTTON_) return 0;
      if (hit == HTMINBUTTON_) {
        g_minimizePressed = true;
        return 0;
      }
      if (hit == HTCLOSE_) {
        g_closePressed = true;
        return 0;
      }
      break;
    case WM_NCMOUSEMOVE_:
      if (hit == HTCAPTION_) {
        if (g_dragging) MoveGameWindowBy(m.window, PointFromParam(m.lParam));
        return 0;
      }
      break;
    case WM_NCLBUTTONUP_:
      if (hit == HTMINBUTTON_) {
        if (g_minimizePressed) {
          g_minimizePressed = false;
          g_ops.showMinimized(m.window);
        }
        return 0;
      }
      if (hit == HTCLOSE_) {
        if (g_closePressed) {
          g_closePressed = false;
          g_ops.postClose(m.window);
        }
        return 0;
      }
      break;
    case WM_NCRBUTTONDOWN_:
      if (hit == HTCAPTION_ || hit == HTSYSMENU_) return 0;
      break;
    case WM_KEYUP_:
      if (m.wParam == VK_SNAPSHOT_) {
        g_ops.takeScreenshot();
        BREL_Print("WM_KEYUP..............0x%X<SNAPSHOT>\n", VK_SNAPSHOT_);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN_:
      if (m.wParam == VK_MENU_ || m.wParam == VK_F10_) return 0;
      break;
    case WM_SYSCHAR_:
      if (m.wParam == 32) return 0;
      break;
    default:
      break;
  }
  return 1;
}

long LowLevelKeyboardProc(int code, unsigned message, const KeyboardHookRecord& record) {
  const bool keyMessage = message == WM_KEYDOWN_ || message == WM_KEYUP_ || message == WM_SYSKEYDOWN_ ||
                          message == WM_SYSKEYUP_;
  if (code == 0 && keyMessage) {
    const bool alt = (record.flags & kLlkhfAltDown) != 0;
    if (record.vkCode == VK_LWIN_ || record.vkCode == VK_RWIN_) return 1;
    if (record.vkCode == VK_TAB_ && alt) return 1;
    if (record.vkCode == VK_ESCAPE_ && (alt || g_ops.isControlDown())) return 1;
  }
  return 0;  // the next hook's answer: nothing else is installed
}

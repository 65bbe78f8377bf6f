#pragma once
// The windowed front end's operating-system side: one SDL2 window with an
// OpenGL 3.3 core context, and an input source that turns the window's
// keyboard, mouse and text events into the engine's input events (the same
// records a scripted source gives, key codes as DirectInput scan codes).
//
// Headless stays the default: nothing here runs unless a caller opens the
// window. Open fails (with a reason in GetError) when there is no display
// or the driver gives no 3.3 core context.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/app/BrelInput.h"

namespace yb {

struct WindowOptions {
  std::string title = "Yardball";
  int width = 800;
  int height = 600;
  bool fullScreen = false;
  bool hidden = false;  // tests and benchmarks: render without showing
  bool vsync = false;
};

class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool Open(const WindowOptions& options);
  void Close();
  bool IsOpen() const { return m_window != nullptr; }
  const std::string& GetError() const { return m_error; }

  // Client size in pixels: the size of the surface GL draws on (a
  // full-screen request nobody granted leaves it at the old size).
  int GetWidth() const;
  int GetHeight() const;
  void DrawableSize(int& width, int& height) const;
  bool IsFullScreen() const { return m_fullScreen; }
  // The size of the screen the window is on (its desktop mode); false
  // when the video system cannot tell.
  bool ScreenSize(int& width, int& height) const;
  // The first screen's desktop size before any window is open (false when
  // the video system cannot tell): a window can open at a size it offers.
  // The video system it starts stays started for the process's windows.
  static bool DesktopSize(int& width, int& height);
  // Window or full-screen mode and client size; no-ops when unchanged.
  void SetMode(int width, int height, bool fullScreen);
  void SetTitle(const std::string& title);
  void ShowCursor(bool show);
  void Swap();
  // The back buffer's pixels, RGBA rows top first (what the next Swap shows).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

 private:
  void* m_window = nullptr;   // SDL_Window
  void* m_context = nullptr;  // SDL_GLContext
  bool m_fullScreen = false;
  // The size last asked for: a full-screen window may be given the
  // display's size instead, which is no reason to ask again.
  int m_modeWidth = 0, m_modeHeight = 0;
  std::string m_title;
  std::string m_error;
};

// True when a window can be had here (a display or SDL's offscreen driver
// with a 3.3 core context); `why` gets the reason when not. Opens and
// closes a hidden probe window once and remembers the answer.
bool CanOpenGameWindow(std::string* why = nullptr);

// SDL scan code to DirectInput scan code (0 for keys the engine has no code for).
uint8_t DirectInputCodeFromSdl(int sdlScancode);
// SDL scan code to the virtual-key code of a window's key messages (0: none).
uint8_t VirtualKeyFromSdl(int sdlScancode);

// The window's events as engine input. Poll drains SDL's queue into the
// events of the frame asked for; closing the window asks to quit.
// The first joystick SDL finds reports its stick (axes 0 and 1, or its
// first hat as full deflections) and its buttons 0..127.
class WindowInputSource : public BrelInputSource {
 public:
  WindowInputSource() = default;
  WindowInputSource(const WindowInputSource&) = delete;
  WindowInputSource& operator=(const WindowInputSource&) = delete;
  ~WindowInputSource() override;
  void Poll(int64_t frame, std::vector<BrelInputEvent>& out) override;
  bool WantsQuit(int64_t) const override { return m_quit; }
  // Turns one SDL event (an SDL_Event*) into input events; false when it
  // is not input. Tests feed synthetic events through here.
  bool Translate(const void* sdlEvent, std::vector<BrelInputEvent>& out);
  // Called for each window-level event (resize, focus) the engine's input
  // does not carry; the renderer uses it to follow size changes.
  void SetResizeHandler(void (*handler)(int w, int h, void* ctx), void* ctx) {
    m_onResize = handler;
    m_resizeCtx = ctx;
  }
  // Window messages (key down 0x100 / up 0x101, system keys 0x104 / 0x105
  // for Alt and F10, close 0x10) beside the input events, for the game
  // window's message callback (the screenshot key, the close box).
  void SetMessageHandler(void (*handler)(unsigned message, uintptr_t wParam, void* ctx), void* ctx) {
    m_onMessage = handler;
    m_messageCtx = ctx;
  }
  bool QuitRequested() const { return m_quit; }

 private:
  void (*m_onMessage)(unsigned, uintptr_t, void*) = nullptr;
  void* m_messageCtx = nullptr;
  bool m_quit = false;
  void (*m_onResize)(int, int, void*) = nullptr;
  void* m_resizeCtx = nullptr;
  void* m_joystick = nullptr;  // SDL_Joystick
  int32_t m_joystickId = -1;
  bool m_joystickTried = false, m_joystickStarted = false;
};

}  // namespace yb

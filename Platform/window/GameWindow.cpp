/*
 * Opens an SDL window with an OpenGL 3.3 core context, and turns SDL events into input events and
 * window messages for the game. A GameWindow holds one count on SDL's video subsystem from a
 * successful Open until Close, and SetMode may replace the SDL window underneath while the GL
 * context lives on. Sizes come from the surface GL draws on where that can be asked, otherwise
 * from SDL. WindowInputSource::Poll drains the SDL queue through Translate, which uses the two key
 * tables and owns at most one joystick. It reads nothing until the video subsystem is running.
 */
#include "Platform/window/GameWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>
#include <cstring>

#include "Platform/TextConvert.h"

namespace yb {
namespace {

// SDL falls back to its offscreen or dummy driver when the display's own
// fails to start; asked for no driver, with a display named, that is a
// failure: the window would exist nowhere a person (or an input job) sees.
bool FellBackFromDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no driver running there is nothing that could have fallen back.
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A driver named in the environment was chosen on purpose, so even offscreen or dummy is then
  // accepted.
  if (asked && *asked) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// SDL keeps its video subsystem counted; the window layer takes one count
// per open window. Under load the display's driver sometimes fails to
// start (seen when the subsystem starts a second time in one process):
// a fallback is retried before it is reported.
bool InitVideo(std::string& error) {
  // On true the caller owns one count and must give it back with SDL_QuitSubSystem; on false none
  // is held. An outright SDL failure ends the loop at once, and only a fallback is tried again,
  // three times in all.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    if (!FellBackFromDisplay()) return true;
    // Gives this attempt's count back. Unless somebody else holds one, the driver shuts down and
    // the next attempt starts it afresh.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* x = std::getenv("DISPLAY");
  error = std::string("the display ") + (x && *x ? x : "of WAYLAND_DISPLAY") +
          " did not open (the video system fell back to a driver without a screen)";
  return false;
}

// The GL driver keeps some allocations for the life of the process; when
// SDL unloads it at the last window those become unreachable and leak
// checkers report them against an unknown module. Pinning the driver's
// libraries once loaded keeps them (and their names in reports).
void PinGlDriver() {
  static const char* const kLibs[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                      "libgallium_dri.so", "swrast_dri.so", "kms_swrast_dri.so"};
  // RTLD_NOLOAD means a library that is not in the process yet is not brought in; the call then
  // gives null, which is ignored. That is why Open calls this only after the context exists and
  // the driver is loaded.
  for (const char* lib : kLibs) dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  const char* dri = "/usr/lib/x86_64-linux-gnu/dri/";
  // These two are asked for by full path as well as by bare name; a path that matches nothing
  // loaded changes nothing.
  for (const char* lib : {"swrast_dri.so", "kms_swrast_dri.so"})
    dlopen((std::string(dri) + lib).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The size of the surface GL really draws on. SDL reports the size it asked
// for; without a window manager nobody grants a full-screen request, so the
// X window keeps its old size while SDL reports the whole screen.
bool SurfaceSize(int& w, int& h) {
  // X11 contexts are GLX ones; the other drivers (the offscreen one among
  // them) draw through EGL.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    // Answers for whatever drawable is current on the calling thread, not for a given window.
    // DrawableSize therefore checks first that its own window is the current one.
    const GLXDrawable d = glXGetCurrentDrawable();
    Display* dpy = d ? glXGetCurrentDisplay() : nullptr;
    if (!dpy) return false;
    unsigned int gw = 0, gh = 0;
    glXQueryDrawable(dpy, d, GLX_WIDTH, &gw);
    glXQueryDrawable(dpy, d, GLX_HEIGHT, &gh);
    if (gw == 0 || gh == 0) return false;
    w = static_cast<int>(gw);
    h = static_cast<int>(gh);
    return true;
  }
  EGLDisplay dpy = eglGetCurrentDisplay();
  EGLSurface s = dpy != EGL_NO_DISPLAY ? eglGetCurrentSurface(EGL_DRAW) : EGL_NO_SURFACE;
  EGLint ew = 0, eh = 0;
  if (s == EGL_NO_SURFACE || !eglQuerySurface(dpy, s, EGL_WIDTH, &ew) || !eglQuerySurface(dpy, s, EGL_HEIGHT, &eh) ||
      ew <= 0 || eh <= 0)
    return false;
  // The outputs are written only on success, so a failed query leaves the caller's values as they
  // were.
  w = ew;
  h = eh;
  return true;
}

}  // namespace

GameWindow::~GameWindow() { Close(); }

// Builds everything in local variables and stores the window and context only at the end. Each
// failure path releases what it made in reverse order, including the video count, so after a
// failed Open the members stay null and Close does nothing.
bool GameWindow::Open(const WindowOptions& o) {
  Close();
  m_error.clear();
  if (!InitVideo(m_error)) return false;
  // These must be set before SDL_CreateWindow, because the window's pixel format is chosen from
  // them. They stay in force in SDL, so the window SetMode creates later gets a matching format
  // and can take the same context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  const int w = o.width > 0 ? o.width : 800;
  const int h = o.height > 0 ? o.height : 600;
  SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    m_error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    m_error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(win, ctx);
  // The version is major times ten plus minor, so 3.3 reads as 33. The query needs a current
  // context, which is why it follows SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    m_error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed";
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The swap interval belongs to the current context, so it too can be set only after that context
  // is bound.
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  PinGlDriver();
  m_window = win;
  m_context = ctx;
  m_fullScreen = o.fullScreen;
  // This is the size asked for, not the one granted; SetMode compares new requests with it.
  m_modeWidth = w;
  m_modeHeight = h;
  m_title = o.title;
  return true;
}

// May be called repeatedly: the null window marks a closed state, so the video count is returned
// once per successful Open. The context goes before the window it draws on.
void GameWindow::Close() {
  if (!m_window) return;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
  m_window = nullptr;
  m_context = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Gives 0 by 0 when no window is open. The surface is asked only while this window is current on
// the calling thread; otherwise SDL's own figure has to do.
void GameWindow::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (!m_window) return;
  if (SDL_GL_GetCurrentWindow() == m_window && SurfaceSize(w, h)) return;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
}

int GameWindow::GetWidth() const {
  int w = 0, h = 0;
  DrawableSize(w, h);
  return w;
}

int GameWindow::GetHeight() const {
  int w = 0, h = 0;
  DrawableSize(w, h);
  return h;
}

// The desktop size of the display this window is on. The outputs change only on success.
bool GameWindow::ScreenSize(int& width, int& height) const {
  if (!m_window) return false;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_window));
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

// Needs no window and looks at display 0. A failed start leaves held false, so a later call tries
// again.
bool GameWindow::DesktopSize(int& width, int& height) {
  // The count taken here stays: the first window then starts on the same
  // driver, not on a second start of it (see InitVideo).
  static bool held = false;
  std::string error;
  if (!held && !InitVideo(error)) return false;
  held = true;
  SDL_DisplayMode mode;
  const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
  if (!known) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

// Does nothing without a window, for a size that is not positive, or when the request equals the
// last one. Afterwards m_window may point to a different SDL window, so pointers or window ids
// taken earlier must not be kept across this call.
void GameWindow::SetMode(int width, int height, bool fullScreen) {
  if (!m_window || width <= 0 || height <= 0) return;
  auto* win = static_cast<SDL_Window*>(m_window);
  if (width == m_modeWidth && height == m_modeHeight && fullScreen == m_fullScreen) return;
  m_modeWidth = width;
  m_modeHeight = height;
  // A new window of the new size takes the GL context over: resizing in
  // place leaves the drawing surface at its old size under some drivers
  // (SDL's offscreen driver, X servers without a window manager), which
  // would crop every frame.
  Uint32 flags = SDL_GetWindowFlags(win) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN);
  // The full-screen flag was masked out of the old window's flags, so it follows the request
  // alone.
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  SDL_Window* next =
      SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!next || SDL_GL_MakeCurrent(next, static_cast<SDL_GLContext>(m_context)) != 0) {
    // Keep the old window; resize it in place as well as it goes.
    if (next) SDL_DestroyWindow(next);
    // The failed switch may have left no context bound, so it is tied to the old window again
    // before anything draws.
    SDL_GL_MakeCurrent(win, static_cast<SDL_GLContext>(m_context));
    if (fullScreen != m_fullScreen) SDL_SetWindowFullscreen(win, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_SetWindowSize(win, width, height);
    m_fullScreen = fullScreen;
    return;
  }
  // The old window can go only now that the context is bound to the new one. The video count is
  // carried over, which is why InitVideo is not called here.
  SDL_DestroyWindow(win);
  m_window = next;
  m_fullScreen = fullScreen;
}

void GameWindow::SetTitle(const std::string& title) {
  if (!m_window || title == m_title) return;
  m_title = title;
  SDL_SetWindowTitle(static_cast<SDL_Window*>(m_window), title.c_str());
}

// SDL keeps one cursor state for the whole program, so this works without an open window and is
// not undone by Close.
void GameWindow::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void GameWindow::Swap() {
  if (m_window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

// Reads the back buffer, so it belongs after drawing and before Swap, whose exchange leaves the
// back buffer's contents undefined. The window's context must be current. With a framebuffer
// object bound, selecting GL_BACK is a GL error and the result is false.
bool GameWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!m_window) return false;
  DrawableSize(width, height);
  if (width <= 0 || height <= 0) return false;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  // Packs rows without padding to match the buffer size. An alignment of 8 left by other code
  // would pad rows of odd width and write past the end. The setting stays changed afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // GL rows start at the bottom; callers want the top row first.
  rgba.resize(flipped.size());
  // For a 2 by 3 image a row is 8 bytes: output row 0 comes from offset 16, row 1 from 8 and row 2
  // from 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &flipped[static_cast<size_t>(height - 1 - y) * row], row);
  return glGetError() == GL_NO_ERROR;
}

// Tries once with a small hidden window and keeps the answer for the life of the process, so a
// display that appears later is not noticed. The probe makes its own context current and closes it
// again, so the first call belongs before the real window opens.
bool CanOpenGameWindow(std::string* why) {
  static int known = -1;
  static std::string reason;
  if (known < 0) {
    GameWindow probe;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    known = probe.Open(o) ? 1 : 0;
    reason = probe.GetError();
  }
  if (why) *why = reason;
  return known == 1;
}

uint8_t DirectInputCodeFromSdl(int sc) {
  // Letters in SDL's alphabetical order, as DirectInput codes.
  static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                       0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  // SDL orders the digit row 1 to 9 and then 0, as these codes do: 1 gives 0x02 and 0 gives 0x02 +
  // 9 = 0x0B.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1));
  // Only F1 to F10 are consecutive here, ending at 0x44; F11 and F12 have codes apart and are
  // listed below.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return static_cast<uint8_t>(0x3B + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PRINTSCREEN: return 0xB7;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_PAUSE: return 0xC5;
    case SDL_SCANCODE_INSERT: return 0xD2;
    case SDL_SCANCODE_HOME: return 0xC7;
    case SDL_SCANCODE_PAGEUP: return 0xC9;
    case SDL_SCANCODE_DELETE: return 0xD3;
    case SDL_SCANCODE_END: return 0xCF;
    case SDL_SCANCODE_PAGEDOWN: return 0xD1;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_DOWN: return 0xD0;
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_KP_DIVIDE: return 0xB5;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    // Keys with a twin elsewhere carry the twin's code plus 0x80: Enter is 0x1C and keypad Enter
    // 0x9C, keypad 7 is 0x47 and Home 0xC7.
    case SDL_SCANCODE_KP_ENTER: return 0x9C;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_LGUI: return 0xDB;
    case SDL_SCANCODE_RCTRL: return 0x9D;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_RALT: return 0xB8;
    case SDL_SCANCODE_RGUI: return 0xDC;
    // 0 stands for "no code", and Translate then drops the key event.
    default: return 0;
  }
}

uint8_t VirtualKeyFromSdl(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<uint8_t>('A' + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9, while the character '0' comes before '1', so the range stops at 9 and 0
  // has its own case.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<uint8_t>('1' + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<uint8_t>(0x70 + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_RETURN: return 0x0D;
    // Left and right modifiers share one code here, unlike in DirectInputCodeFromSdl, which tells
    // them apart.
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 0x12;
    case SDL_SCANCODE_PAUSE: return 0x13;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_PAGEUP: return 0x21;
    case SDL_SCANCODE_PAGEDOWN: return 0x22;
    case SDL_SCANCODE_END: return 0x23;
    case SDL_SCANCODE_HOME: return 0x24;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_PRINTSCREEN: return 0x2C;
    case SDL_SCANCODE_INSERT: return 0x2D;
    case SDL_SCANCODE_DELETE: return 0x2E;
    case SDL_SCANCODE_LGUI: return 0x5B;
    case SDL_SCANCODE_RGUI: return 0x5C;
    // Keypad keys and punctuation end up here. They produce no key message, but still reach the
    // game as input events.
    default: return 0;
  }
}

// Takes the SDL event as an untyped pointer and appends zero or more input events. The result says
// whether the event was used as input, not whether something was appended: SDL_QUIT returns true
// with nothing added, and resize events return false even though a callback ran. Poll ignores it.
bool WindowInputSource::Translate(const void* p, std::vector<BrelInputEvent>& out) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(p);
  BrelInputEvent e;
  switch (ev.type) {
    case SDL_QUIT:
      m_quit = true;
      if (m_onMessage) m_onMessage(0x0010, 0, m_messageCtx);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The message and the input event come from separate tables and do not depend on each other.
      // Keypad 1 has no virtual key, so it sends no message, yet it still yields code 0x4F below.
      if (const uint8_t vk = VirtualKeyFromSdl(ev.key.keysym.scancode); vk && m_onMessage) {
        // 0x12 is what both Alt keys map to and 0x79 is F10 (0x70 + 9). These, and keys pressed
        // while Alt is held, use the second pair of message numbers.
        const bool sys = vk == 0x12 || vk == 0x79 || (ev.key.keysym.mod & KMOD_ALT);
        // A plain key gives 0x0100 down and 0x0101 up; with 4 added, F10 gives 0x0104 and 0x0105.
        const unsigned msg = (ev.type == SDL_KEYDOWN ? 0x0100u : 0x0101u) + (sys ? 4u : 0u);
        m_onMessage(msg, vk, m_messageCtx);
      }
      // Held keys repeat as further downs, as a window's key messages do.
      const uint8_t code = DirectInputCodeFromSdl(ev.key.keysym.scancode);
      if (!code) return false;
      e.kind = ev.type == SDL_KEYDOWN ? BREL_EVT_KEY_DOWN : BREL_EVT_KEY_UP;
      e.code = code;
      out.push_back(e);
      return true;
    }
    case SDL_TEXTINPUT:
      // One event per UTF-16 unit, so a character that needs two units arrives as two events in a
      // row.
      for (char16_t c : Utf8ToUtf16(ev.text.text)) {
        e.kind = BREL_EVT_CHAR;
        e.ch = c;
        out.push_back(e);
      }
      return true;
    case SDL_MOUSEMOTION:
      e.kind = BREL_EVT_MOUSE_MOVE;
      e.x = ev.motion.x;
      e.y = ev.motion.y;
      out.push_back(e);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL numbers the middle button before the right one; the game's codes put right at 1 and
      // middle at 2. Other buttons keep -1 and are dropped.
      int button = -1;
      if (ev.button.button == SDL_BUTTON_LEFT) button = 0;
      if (ev.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (ev.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (ev.button.button == SDL_BUTTON_X1) button = 3;
      if (ev.button.button == SDL_BUTTON_X2) button = 4;
      if (button < 0) return false;
      e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? BREL_EVT_MOUSE_BTN_DOWN : BREL_EVT_MOUSE_BTN_UP;
      e.code = static_cast<uint8_t>(button);
      e.x = ev.button.x;
      e.y = ev.button.y;
      out.push_back(e);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // The pointer position is asked for separately, so it is the one known when the event is
      // translated.
      SDL_GetMouseState(&x, &y);
      e.kind = BREL_EVT_MOUSE_WHEEL;
      // One wheel step counts as 120. A flipped device reports the opposite sign, which is turned
      // back: y = -2 flipped gives -2 * 120 * -1 = 240.
      e.wheel = ev.wheel.y * 120 * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
      e.x = x;
      e.y = y;
      out.push_back(e);
      return true;
    }
    case SDL_JOYDEVICEADDED:
      // Only the first stick that opens is held, and others are ignored while it is. In this event
      // "which" is a device index, but later events carry an instance id, so the id is fetched
      // once for comparing.
      if (m_joystick == nullptr && (m_joystick = SDL_JoystickOpen(ev.jdevice.which)) != nullptr)
        m_joystickId = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(m_joystick));
      return false;
    case SDL_JOYDEVICEREMOVED:
      // Removal of a stick that is not the held one changes nothing.
      if (m_joystick == nullptr || ev.jdevice.which != m_joystickId) return false;
      SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
      m_joystick = nullptr;
      m_joystickId = -1;
      // A stick that goes away lets go.
      for (uint8_t axis = 0; axis < 2; ++axis) {
        e.kind = BREL_EVT_JOY_AXIS;
        e.code = axis;
        e.x = 0;
        out.push_back(e);
      }
      return true;
    case SDL_JOYAXISMOTION:
      // Only the first two axes of the held stick count, and their raw SDL values are passed on.
      if (ev.jaxis.which != m_joystickId || ev.jaxis.axis > 1) return false;
      e.kind = BREL_EVT_JOY_AXIS;
      e.code = ev.jaxis.axis;
      e.x = ev.jaxis.value;
      out.push_back(e);
      return true;
    case SDL_JOYHATMOTION: {
      if (ev.jhat.which != m_joystickId || ev.jhat.hat != 0) return false;
      // The hat acts as a stick pushed fully over: up and right together give x = 32767 and y =
      // -32767. It uses the same axis codes 0 and 1 as the stick itself.
      const int x = (ev.jhat.value & SDL_HAT_RIGHT) ? 32767 : (ev.jhat.value & SDL_HAT_LEFT) ? -32767 : 0;
      const int y = (ev.jhat.value & SDL_HAT_DOWN) ? 32767 : (ev.jhat.value & SDL_HAT_UP) ? -32767 : 0;
      // Both axes are sent each time, so a hat returning to the centre sends two zeros and clears
      // the old direction.
      for (uint8_t axis = 0; axis < 2; ++axis) {
        e.kind = BREL_EVT_JOY_AXIS;
        e.code = axis;
        e.x = axis == 0 ? x : y;
        out.push_back(e);
      }
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (ev.jbutton.which != m_joystickId || ev.jbutton.button >= 128) return false;
      e.kind = ev.type == SDL_JOYBUTTONDOWN ? BREL_EVT_JOY_KEY_DOWN : BREL_EVT_JOY_KEY_UP;
      e.code = ev.jbutton.button;
      out.push_back(e);
      return true;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_onResize)
        m_onResize(ev.window.data1, ev.window.data2, m_resizeCtx);
      // This only sets the flag. The close message goes out with SDL_QUIT, which SDL raises when
      // its last window is asked to close.
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) m_quit = true;
      return false;
    default:
      return false;
  }
}

WindowInputSource::~WindowInputSource() {
  // After SDL_Quit the joystick is closed already.
  if (!m_joystickStarted || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  // The stick is closed while its subsystem still runs; only then is the count taken in Poll given
  // back.
  if (m_joystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Ignores its time argument and empties the whole queue, appending to out without clearing it.
void WindowInputSource::Poll(int64_t, std::vector<BrelInputEvent>& out) {
  // Returning before the joystick attempt leaves that attempt for the first call made with video
  // running.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!m_joystickTried) {
    // Joysticks present now arrive as device-added events; a machine
    // without the subsystem plays without one.
    m_joystickTried = true;
    // Tried once only; the result tells the destructor whether there is a count to return.
    m_joystickStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(&ev, out);
}

}  // namespace yb

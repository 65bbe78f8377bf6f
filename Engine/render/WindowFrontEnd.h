#pragma once
// The windowed front end: opens the game window, installs its input as the
// engine's input source, draws every rendered frame (the scene of the
// view "test", the GUI pass replayed over it, the 2D layers by render
// layer) and shows it. The window follows the window record: title,
// client size, full-screen flag, cursor visibility and background colour.
//
// With the window, the sound service plays through the default audio
// device (the camera is the listener); without a device it only records.
//
// Headless is the default: nothing opens a window unless the program is
// started with --window or YB_WINDOW=1 (docs/window.md).
#include <functional>
#include <memory>
#include <string>

#include "Engine/app/BrelGuiHooks.h"
#include "Engine/app/BrelSoundOpenAL.h"
#include "Engine/render/GlGuiRenderer.h"
#include "Engine/render/GlRenderer.h"
#include "Engine/render/ImageFile.h"
#include "Platform/window/GameWindow.h"

namespace yb::render {

class WindowFrontEnd : public BREL_CGUIRenderer {
 public:
  WindowFrontEnd();
  ~WindowFrontEnd() override;

  // Opens the window and installs the front end; false with GetError.
  bool Open(const WindowOptions& options);
  void Close();
  bool IsOpen() const { return m_window.IsOpen(); }
  const std::string& GetError() const { return m_error; }

  // One frame: follow the record, draw, show (the engine calls it once per
  // rendered frame after the GUI pass). With YB_WINDOW_DRAW_EVERY=N (a
  // scripted run's setting, 1 to 60) only every Nth frame is drawn and
  // shown; the others keep the last one on the screen. A picture taken
  // (Capture) always draws the current state, so what it shows does not
  // depend on N; only the software rasteriser's work shrinks.
  void Render() override;
  // Draws one frame into the back buffer without showing it.
  void DrawFrame();
  // While set, a frame is only this modal dialog over the window's plain
  // ground (the game behind it stops drawing); the screenshot captures it.
  void SetModalDraw(std::function<void(GlRenderer&)> draw) { m_modalDraw = std::move(draw); }
  // Draws the current state again and reads it back (the shown buffer's
  // pixels are gone once swapped).
  bool Capture(Image& out);
  // The current frame as a file ("*.jpg": JPEG); the texture manager's
  // export while the window is open. False (logged) on a write error.
  bool ExportFrame(const std::string& path);

  GameWindow& Window() { return m_window; }
  GlRenderer& Renderer() { return *m_renderer; }
  GlGuiRenderer& GuiRenderer() { return *m_gui; }
  WindowInputSource& Input() { return m_input; }
  int64_t GetFrameCount() const { return m_frames; }

  // The front end that is open (null when none): the screenshot and the
  // texture export capture from it.
  static WindowFrontEnd* GetCurrent();

 private:
  void FollowRecord();
  // The GUI's pixel factor for the window's size.
  void FitGuiToWindow();
  GameWindow m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  std::unique_ptr<GlGuiRenderer> m_gui;
  WindowInputSource m_input;
  std::string m_error;
  int64_t m_frames = 0;
  int m_drawEvery = 1;
  int64_t m_renders = 0;
  std::function<void(GlRenderer&)> m_modalDraw;
  bool m_installedInput = false;
  BrelSoundOpenAL m_sound;
};

// The program's switch: "--window" among the arguments or YB_WINDOW=1.
bool WindowRequested(int argc, char** argv);
// YB_WINDOW_DRAW_EVERY's value: 1 (every frame) when unset or not a whole
// number from 1 to 60.
int DrawEveryFromEnvironment(const char* value);

}  // namespace yb::render

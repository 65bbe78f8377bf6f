/*
 * Ties the window, GL renderer, GUI renderer, input and sound together and hooks them into the
 * engine's global slots. Open fills those slots and Close empties them, so a hook added to one
 * needs its counterpart in the other. A Render call brings the window in line with the window
 * record, draws into the back buffer and swaps. Capture runs the same drawing but reads the pixels
 * back instead, and the screenshot export saves what Capture returns.
 */
#include "Engine/render/WindowFrontEnd.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelWindow.h"
#include "Engine/render/BrelMovie.h"
#include "Engine/gui/GuiSystem.h"
#include "Engine/scene/BrelCamera.h"
#include "Engine/scene/BrelScene.h"
#include "Engine/scene/BrelTextureManager.h"

namespace yb::render {
namespace {
// Set at the end of Open, after the steps that can fail, and cleared at the start of Close, so
// GetCurrent does not hand out a half-built front end.
WindowFrontEnd* g_current = nullptr;
}

WindowFrontEnd::WindowFrontEnd() = default;

WindowFrontEnd::~WindowFrontEnd() { Close(); }

WindowFrontEnd* WindowFrontEnd::GetCurrent() { return g_current; }

bool WindowFrontEnd::Open(const WindowOptions& options) {
  Close();
  if (!m_window.Open(options)) {
    m_error = m_window.GetError();
    return false;
  }
  m_renderer = std::make_unique<GlRenderer>();
  // No engine hook is installed yet at this point, so a failure only has to drop the renderer and
  // the window.
  if (!m_renderer->Init()) {
    m_error = m_renderer->GetError();
    m_renderer.reset();
    m_window.Close();
    return false;
  }
  m_gui = std::make_unique<GlGuiRenderer>(*m_renderer);
  BRELGUI::CGuiSystem::Get().SetRenderer(m_gui.get());
  BREL_SetupGUIRenderer(this);
  // A source already set (a test's or the login script's) keeps priority.
  if (!BREL_GetInputSource()) {
    BREL_SetInputSource(&m_input);
    m_installedInput = true;
  }
  m_input.SetMessageHandler(
      [](unsigned message, uintptr_t wParam, void*) {
        BREL_WndMsg m;
        m.hWnd = BREL_GetGameWindow();
        m.message = message;
        m.wParam = wParam;
        BREL_SendGameWndMessage(m);
      },
      nullptr);
  // The screenshot's texture export: the window's pixels as JPEG.
  BrelTextureManager::GetSingleton().SetExporter([this](const BrelString&, const BrelString& path) {
    return ExportFrame(path);
  });
  std::string soundError;
  if (m_sound.OpenDefault(soundError))
    BREL_SetSoundOutput(&m_sound);
  else
    BREL_Print(1, "sound: %s; sounds are recorded, not heard\n", soundError.c_str());
  // Movies decode where something shows them: the opening movie plays.
  BrelSetMovieNodeFactory(&BrelMovieNode::Create);
  m_drawEvery = DrawEveryFromEnvironment(std::getenv("YB_WINDOW_DRAW_EVERY"));
  m_renders = 0;
  g_current = this;
  return true;
}

// Also runs from Open and the destructor, so it must cope with nothing being open. The sound, GUI
// and input slots are cleared only while they still hold this object, which leaves a later
// replacement in place.
void WindowFrontEnd::Close() {
  if (g_current == this) {
    g_current = nullptr;
    BrelSetMovieNodeFactory(nullptr);
  }
  if (BREL_GetSoundOutput() == &m_sound) BREL_SetSoundOutput(nullptr);
  // The exporter's lambda holds this object. The open window is the sign that it was installed, so
  // the test has to come before m_window.Close().
  if (m_window.IsOpen()) BrelTextureManager::GetSingleton().SetExporter(nullptr);
  m_input.SetMessageHandler(nullptr, nullptr);
  m_sound.Close();
  if (BREL_GetGUIRenderer() == this) BREL_SetupGUIRenderer(nullptr);
  if (m_installedInput && BREL_GetInputSource() == &m_input) BREL_SetInputSource(nullptr);
  m_installedInput = false;
  // The GUI system was given m_gui's raw pointer, so it is detached first. m_gui was built on
  // *m_renderer and is therefore reset before it.
  if (m_gui) {
    BRELGUI::CGuiSystem::Get().SetRenderer(nullptr);
    BRELGUI::CGuiSystem::Get().SetPixelFactor(1.0f);
  }
  m_gui.reset();
  m_renderer.reset();
  m_window.Close();
}

void WindowFrontEnd::FollowRecord() {
  const BrelWindowRecord& r = BREL_GetWindowRecord();
  if (!r.title.empty()) m_window.SetTitle(r.title);
  // The initial size stands in for a client dimension that is not positive; the full-screen size
  // replaces both only when it is complete. Without a positive size the window's mode is left
  // alone.
  int w = r.clientWidth > 0 ? r.clientWidth : r.initWidth;
  int h = r.clientHeight > 0 ? r.clientHeight : r.initHeight;
  if (r.fullScreen && r.fullScreenWidth > 0 && r.fullScreenHeight > 0) {
    w = r.fullScreenWidth;
    h = r.fullScreenHeight;
  }
  if (w > 0 && h > 0) m_window.SetMode(w, h, r.fullScreen);
  m_window.ShowCursor(r.cursorShown);
  FitGuiToWindow();
}

void WindowFrontEnd::FitGuiToWindow() {
  // The GUI is laid out on its display size (800 x 600) and drawn scaled
  // to the window: a window pixel is that many GUI pixels, the same on
  // both axes (the larger ratio, so the whole GUI shows on a surface of
  // another shape).
  const int w = m_window.GetWidth(), h = m_window.GetHeight();
  if (w <= 0 || h <= 0) return;
  BRELGUI::CGuiSystem& gui = BRELGUI::CGuiSystem::Get();
  // With an 800 x 600 GUI on a 1600 x 900 window, fx is 0.5 and fy about 0.667; the larger one
  // makes the GUI 1200 x 900 pixels, where 0.5 would need 1200 rows.
  const float fx = gui.GetDisplayWidth() / static_cast<float>(w);
  const float fy = gui.GetDisplayHeight() / static_cast<float>(h);
  gui.SetPixelFactor(fx > fy ? fx : fy);
}

void WindowFrontEnd::DrawFrame() {
  if (!m_renderer) return;
  if (m_modalDraw) {
    m_renderer->BeginFrame(m_window.GetWidth(), m_window.GetHeight(), {0.05f, 0.08f, 0.12f, 1});
    m_modalDraw(*m_renderer);
    m_renderer->EndFrame();
    ++m_frames;
    return;
  }
  const BrelWindowRecord& r = BREL_GetWindowRecord();
  m_renderer->BeginFrame(m_window.GetWidth(), m_window.GetHeight(),
                         Rgba{r.background[0], r.background[1], r.background[2], r.background[3]});
  if (BrelScene* scene = BREL_GetScene("test")) {
    m_renderer->DrawScene(*scene);
    if (const BrelCamera* cam = GlRenderer::SceneCamera(*scene)) {
      // Matrices here work on row vectors, so the camera's axes are rows: Row(2) serves as the
      // listener's forward and Row(1) as its up.
      const BrelMat4& m = cam->GetWorldMatrix();
      const BrelVec3 p = m.GetTranslation(), f = m.Row(2), u = m.Row(1);
      const float pos[3] = {p.x, p.y, p.z}, fwd[3] = {f.x, f.y, f.z}, up[3] = {u.x, u.y, u.z};
      m_sound.SetListener(pos, fwd, up);
    }
  }
  if (m_gui) m_renderer->AddCommands(m_gui->GetCommands());
  m_renderer->EndFrame();
  ++m_frames;
}

void WindowFrontEnd::Render() {
  if (!m_window.IsOpen()) return;
  FollowRecord();
  // With m_drawEvery at 3, counts 0, 3 and 6 draw and the others return, so the first call after
  // Open draws. FollowRecord has already run, which keeps title, size and cursor current on
  // skipped frames.
  if (m_renders++ % m_drawEvery != 0) return;
  DrawFrame();
  m_window.Swap();
}

// Leaves m_renders alone, so a capture does not shift which frames Render draws, though DrawFrame
// still counts it in m_frames.
bool WindowFrontEnd::Capture(Image& out) {
  if (!m_window.IsOpen()) return false;
  DrawFrame();
  return m_window.ReadPixels(out.rgba, out.width, out.height);
}

bool WindowFrontEnd::ExportFrame(const std::string& path) {
  const std::string lower = [&] {
    std::string l = path;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  // The length tests guard the subtractions, since size() is unsigned and would wrap on a shorter
  // name. Only the copy is lower-cased: "Shot.JPG" passes and is written under that very name.
  if (lower.size() < 4 || (lower.compare(lower.size() - 4, 4, ".jpg") != 0 &&
                           (lower.size() < 5 || lower.compare(lower.size() - 5, 5, ".jpeg") != 0))) {
    BREL_Print(1, "screenshot: no encoder for %s\n", path.c_str());
    return false;
  }
  Image img;
  std::string error;
  if (!Capture(img)) return false;
  if (!SaveJpegFile(path, img, 90, error)) {
    BREL_Print(1, "screenshot: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool WindowRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--window") == 0) return true;
  const char* env = std::getenv("YB_WINDOW");
  return env && std::strcmp(env, "1") == 0;
}

int DrawEveryFromEnvironment(const char* value) {
  if (!value || !*value) return 1;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  // "5x" fails because strtol stops at the x, "0" and "61" fail the range, and an overflowing
  // number is clamped to a long's limit and fails it too.
  return *end == '\0' && n >= 1 && n <= 60 ? static_cast<int>(n) : 1;
}

}  // namespace yb::render

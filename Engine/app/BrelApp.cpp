/*
 * Holds the loop's process-wide state (current application, quit flag, frame index, previous
 * frame's time) and runs frames against it. Run and RunFrames share RunOneFrame, which takes
 * input, frame routines, tasks, the game frame and the GUI in a fixed order. The quit flag is
 * tested only between frames. Term clears this state along with the engine's other records.
 */
#include "Engine/app/BrelApp.h"

#include "Engine/app/BrelClock.h"
#include "Engine/app/BrelEngineInternal.h"
#include "Engine/app/BrelGuiHooks.h"
#include "Engine/app/BrelInput.h"
#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelRate.h"
#include "Platform/PlatformLog.h"

namespace {
BREL_CApp* g_app = nullptr;
bool g_quit = false;
long long g_frameIndex = 0;
// Negative until a frame has run, so the first frame reports zero elapsed time.
int64_t g_lastFrameUs = -1;
}  // namespace

BREL_CApp::BREL_CApp() { g_app = this; }

BREL_CApp::~BREL_CApp() {
  if (!m_termed && (m_initialised || m_entered)) Term();
  // A newer application may have taken the pointer over; it is cleared only while it is still this
  // one.
  if (g_app == this) g_app = nullptr;
}

bool BREL_CApp::Init(bool debugConsole, bool debugDraw, int renderMode, bool vsync, int width, int height,
                     void* parent) {
  if (width <= 0 || height <= 0) return false;
  m_initArgs = BrelAppInitArgs{debugConsole, debugDraw, renderMode, vsync, width, height, parent};
  brel_internal::NoteAppInit(width, height);
  m_initialised = true;
  m_termed = false;
  return true;
}

int BREL_CApp::OnEntry(BREL_UEvent*) { return 0; }
int BREL_CApp::OnQuit(BREL_UEvent*) { return 0; }
int BREL_CApp::OnDefaultProcess(BREL_UEvent*) { return 0; }
int BREL_CApp::EventProc(BREL_UEvent*) { return 1; }
int BREL_CApp::OnBasicEvent(BREL_UEvent*) { return 1; }

void BREL_CApp::FrameRoutine() {
  // One game frame.
  brel_internal::ActivatePending();
  GameRoutine();
  brel_internal::RunFrameTasks(2);
  brel_internal::NoteGameFrame(BREL_GetClock().NowUs());
}

bool BREL_CApp::RunOneFrame() {
  brel_internal::PaceRenderFrame();
  int64_t now = BREL_GetClock().NowUs();
  // Microseconds to seconds: readings of 1000000 and 1016000 give 0.016.
  float elapsed = g_lastFrameUs < 0 ? 0.0f : static_cast<float>(static_cast<double>(now - g_lastFrameUs) / 1e6);
  g_lastFrameUs = now;
  BREL_PumpInput(g_frameIndex);
  brel_internal::RunFrameRoutines();
  // FrameRoutine activates again, so tasks scheduled by the time tasks need not wait for the next
  // frame.
  brel_internal::ActivatePending();
  brel_internal::RunTimeTasks(now);
  FrameRoutine();
  brel_internal::RunFrameTasks(3);
  if (BREL_CGUIUpdate* u = BREL_GetGUIUpdate()) u->Update(elapsed);
  if (BREL_CGUIRenderer* r = BREL_GetGUIRenderer()) r->Render();
  brel_internal::NoteRenderFrame(now);
  ++g_frameIndex;
  return true;
}

int BREL_CApp::Run() {
  if (!m_entered) {
    m_entered = true;
    int r = OnEntry(nullptr);
    if (r < 0) {
      OnQuit(nullptr);
      m_quitDone = true;
      return r;
    }
  }
  long long run = 0;
  while (!g_quit && (m_frameLimit <= 0 || run < m_frameLimit)) {
    RunOneFrame();
    ++run;
  }
  if (!m_quitDone) {
    OnQuit(nullptr);
    m_quitDone = true;
  }
  return 0;
}

int BREL_CApp::RunFrames(int frames) {
  // Once OnQuit has run, no further frames are run. Otherwise repeated calls carry on from the
  // same frame index, and OnEntry is not repeated.
  if (m_quitDone) return 0;
  if (!m_entered) {
    m_entered = true;
    if (OnEntry(nullptr) < 0) {
      OnQuit(nullptr);
      m_quitDone = true;
      return 0;
    }
  }
  int run = 0;
  while (run < frames && !g_quit) {
    RunOneFrame();
    ++run;
  }
  if (g_quit && !m_quitDone) {
    OnQuit(nullptr);
    m_quitDone = true;
  }
  return run;
}

void BREL_CApp::Term() {
  brel_internal::ResetScheduler();
  brel_internal::ResetFrameRoutines();
  brel_internal::ResetEvents();
  brel_internal::ResetRates();
  brel_internal::ResetWindow();
  BREL_SetClock(nullptr);
  BREL_StopConsoleLog();
  yb::SetPlatformLogSink(nullptr);
  // A quit flag left set would end the next application's loop before its first frame.
  g_quit = false;
  g_frameIndex = 0;
  g_lastFrameUs = -1;
  m_termed = true;
  m_initialised = false;
}

BREL_CApp* BREL_GetApp() { return g_app; }
void BREL_QuitApp() { g_quit = true; }
bool BREL_IsQuitRequested() { return g_quit; }

bool BREL_InitForCppUser() {
  yb::SetPlatformLogSink([](const std::string& line) {
    // Adds a newline only when the line lacks one. Passing the text through "%s" keeps its percent
    // signs literal.
    if (!line.empty() && line.back() == '\n')
      BREL_Print(0, "%s", line.c_str());
    else
      BREL_Print(0, "%s\n", line.c_str());
  });
  return true;
}

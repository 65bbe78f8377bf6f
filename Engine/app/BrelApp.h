#pragma once
// The engine application and its loop.
//
// One BREL_CApp exists at a time (its constructor makes it the current
// application). Start-up calls Init, then Run, which:
//   1. calls OnEntry (a negative result skips the loop);
//   2. runs rendered frames until BREL_QuitApp (or the frame limit), each:
//      a. pacing: waits on the engine clock for the frame's time when
//         render frame control is on (BrelRate.h);
//      b. input: the input source's events for this frame fill the input
//         buffers and go to the listeners (BrelInput.h); a source that asks
//         to quit quits here;
//      c. frame routines: unregistrations requested since the last frame
//         take effect (Final), then each routine's OnFrame;
//      d. activation of newly scheduled tasks (step 0 of states) and the
//         due time tasks (BrelTask.h);
//      e. the application's FrameRoutine (virtual); the engine's own
//         BREL_CApp::FrameRoutine runs one game frame: activation of newly
//         scheduled tasks, GameRoutine, then the type-2 tasks;
//      f. type-3 tasks (rendering), then the GUI update and renderer hooks;
//   3. calls OnQuit and returns.
// A quit requested during a frame ends the loop after that frame.
// Term ends the engine: every task ends (Final), listeners and frame
// routines are dropped, mailboxes freed, the console log closed, and the
// engine's records reset, so a new application can start afresh.
#include "Engine/app/BrelEvent.h"

struct BrelAppInitArgs {
  bool debugConsole = false;
  bool debugDraw = false;
  int renderMode = 2;
  bool vsync = false;
  int width = 800;
  int height = 600;
  void* parent = nullptr;
};

class BREL_CApp {
 public:
  BREL_CApp();
  virtual ~BREL_CApp();
  BREL_CApp(const BREL_CApp&) = delete;
  BREL_CApp& operator=(const BREL_CApp&) = delete;

  // Init (debug console, debug draw, render mode, vsync, width, height,
  // parent): makes the headless window of that client size. True on success.
  bool Init(bool debugConsole, bool debugDraw, int renderMode, bool vsync, int width, int height, void* parent);
  bool IsInitialised() const { return m_initialised; }
  const BrelAppInitArgs& GetInitArgs() const { return m_initArgs; }

  // The loop (see above). Returns 0, or the negative OnEntry result.
  virtual int Run();
  // Tests: OnEntry at the first call, then exactly `frames` rendered
  // frames (fewer when the application quits: OnQuit then runs). Returns
  // the number of rendered frames run.
  int RunFrames(int frames);
  // Tests and headless runs: Run stops after this many rendered frames
  // (<= 0: no limit), as if the application had quit.
  void SetFrameLimit(long long frames) { m_frameLimit = frames; }

  virtual int OnEntry(BREL_UEvent* event);
  virtual int OnQuit(BREL_UEvent* event);
  virtual int OnDefaultProcess(BREL_UEvent* event);
  // Once per rendered frame; the engine's version runs one game frame.
  virtual void FrameRoutine();
  // Called in each game frame before the type-2 tasks.
  virtual void GameRoutine() {}
  // Window-level events; the engine's version returns 1.
  virtual int EventProc(BREL_UEvent* event);
  // Every basic event, before the listeners; 0 consumes it.
  virtual int OnBasicEvent(BREL_UEvent* event);

  void Term();

  bool HasEntered() const { return m_entered; }
  bool HasQuit() const { return m_quitDone; }

 private:
  bool RunOneFrame();
  bool m_initialised = false;
  bool m_entered = false;
  bool m_quitDone = false;
  bool m_termed = false;
  long long m_frameLimit = 0;
  BrelAppInitArgs m_initArgs;
};

// The current application (null when none).
BREL_CApp* BREL_GetApp();
// Asks the loop to end after the current frame.
void BREL_QuitApp();
bool BREL_IsQuitRequested();
// Connects the platform's log lines to the console print; true.
bool BREL_InitForCppUser();

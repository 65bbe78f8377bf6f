// Process entry of the client: the command line as one text (without the
// program name, as the start-up routine expects it), then start-up.
// Headless by default; "--window" (or YB_WINDOW=1) opens the game window
// first, and the login step and the game then run in it. In the window the
// web pages the game names open in the person's browser, unless
// "--no-browser" (or YB_NO_BROWSER=1, as the jobs set) keeps them logged.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include "Engine/app/BrelOutput.h"
#include "Engine/app/BrelScriptedInput.h"
#include "Engine/render/WindowFrontEnd.h"
#include "ScreenWalk.h"
#include "WindowedAssert.h"
#include "WindowedLogin.h"
#include "Platform/UrlOpener.h"
#include "system/GameStartup.h"
#include "system/GameWindowHooks.h"
#include "system/LoginDialog.h"
#include "system/Screenshot.h"
#include "system/WindowMode.h"

int main(int argc, char** argv) {
  std::string commandLine;
  bool noBrowser = false;
  if (const char* env = std::getenv("YB_NO_BROWSER"); env && *env && std::strcmp(env, "0") != 0) noBrowser = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) continue;
    if (std::strcmp(argv[i], "--no-browser") == 0) {
      noBrowser = true;
      continue;
    }
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  if (!yb::render::WindowRequested(argc, argv)) return WinMain(nullptr, nullptr, commandLine.c_str(), 1);

  // Never destroyed: closed below, before the engine's singletons go.
  static yb::render::WindowFrontEnd& window = *new yb::render::WindowFrontEnd();
  yb::WindowOptions options;
  options.title = "Yardball";
  // The login form shows in the game's window: it opens at the resolution
  // the form's list starts on, so the game does not change it afterwards.
  if (int w = 0, h = 0; yb::GameWindow::DesktopSize(w, h)) CLoginDlg::SetScreenSize(w, h);
  const WindowSize start = WindowSizeFromChoice(CLoginDlg::StartingResolution());
  options.width = start.width;
  options.height = start.height;
  std::printf("window: opened at %d x %d for the login form\n", start.width, start.height);
  std::fflush(stdout);
  if (!window.Open(options)) {
    std::fprintf(stderr, "yardball: cannot open the game window (%s); run without --window for headless\n",
                 window.GetError().c_str());
    return 2;
  }
  yb::SetUrlLaunchEnabled(!noBrowser);
  BREL_Print("web pages: %s\n", noBrowser ? "only logged (no browser)" : "opened in the browser");
  // The login list offers the resolutions this screen holds.
  if (int w = 0, h = 0; window.Window().ScreenSize(w, h)) CLoginDlg::SetScreenSize(w, h);
  GetGameWindowOps().takeScreenshot = [] { TakeScreenshot(); };
  CAssertDialog::SetWindowRunner([](CAssertDialog& dialog) { return RunAssertDialogInWindow(window, dialog); });
  GetGameWindowOps().setAntialiasing = [](int samples) {
    window.Renderer().SetSamples(samples);
    BREL_Print("window: anti-aliasing %s\n", samples > 1 ? (std::to_string(samples) + "x").c_str() : "off");
  };
  // An input script (YB_INPUT_SCRIPT) joins the player's input: the login
  // dialogs take its first frames, the game the rest.
  static BrelScriptedInputSource script;
  BrelInputSource* scripted = nullptr;
  if (const char* path = std::getenv("YB_INPUT_SCRIPT"); path && *path) {
    if (script.LoadFile(path)) {
      scripted = &script;
      script.WatchPrints();
    } else {
      std::fprintf(stderr, "yardball: input script %s refused: %s\n", path, script.GetError().c_str());
    }
  }
  // The screen walk's commands, for an input script's control presses.
  static CScreenWalkCommands walk(window);
  walk.Register();
  StartupOptions startup;
  startup.loginDialog = [scripted](StartupRecord& record) {
    CWindowLoginFrontEnd frontEnd(window, scripted);
    const int result = RunLoginStep(record, frontEnd);
    if (scripted) {
      static std::unique_ptr<CWindowAndScriptSource> engineInput;
      engineInput = std::make_unique<CWindowAndScriptSource>(window.Input(), scripted, frontEnd.TicksUsed());
      BREL_SetInputSource(engineInput.get());
    }
    return result;
  };
  const int status = RunStartup(startup, commandLine.c_str());
  window.Close();
  return status;
}

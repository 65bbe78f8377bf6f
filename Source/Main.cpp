// Process entry of the client: the command line as one text (without the
// program name, as the start-up routine expects it), then start-up.
// Headless by default; "--window" (or YB_WINDOW=1) opens the game window
// first, and the login step and the game then run in it.
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/render/WindowFrontEnd.h"
#include "WindowedLogin.h"
#include "system/GameStartup.h"
#include "system/GameWindowHooks.h"
#include "system/Screenshot.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) continue;
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  if (!yb::render::WindowRequested(argc, argv)) return WinMain(nullptr, nullptr, commandLine.c_str(), 1);

  static yb::render::WindowFrontEnd window;
  yb::WindowOptions options;
  options.title = "Yardball";
  if (!window.Open(options)) {
    std::fprintf(stderr, "yardball: cannot open the game window (%s); run without --window for headless\n",
                 window.GetError().c_str());
    return 2;
  }
  GetGameWindowOps().takeScreenshot = [] { TakeScreenshot(); };
  StartupOptions startup;
  startup.loginDialog = [](StartupRecord& record) {
    CWindowLoginFrontEnd frontEnd(window);
    return RunLoginStep(record, frontEnd);
  };
  const int status = RunStartup(startup, commandLine.c_str());
  window.Close();
  return status;
}

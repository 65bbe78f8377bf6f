/*
 * Maps the size choice to pixels and picks a captioned window or fullscreen, where a recognised
 * command line outranks the dialog's choice.
 */
#include "system/WindowMode.h"

#include <cstring>

WindowSize WindowSizeFromChoice(int windowSize) {
  switch (windowSize) {
    case 1: return {1024, 768};
    case 2: return {1280, 960};
    case 3: return {1600, 1200};
    default: return {800, 600};
  }
}

WindowModeChoice ChooseWindowMode(const char* commandLine, bool windowed) {
  // A null line counts as empty: strcmp needs a real string, and the dialog's choice then decides.
  const char* line = commandLine ? commandLine : "";
  WindowModeChoice captioned;
  captioned.window = {kWsCaptionSysMenuMinimize, 0, kGameIconId};
  WindowModeChoice fullscreen;
  fullscreen.registerFullscreen = true;

  if (std::strcmp(line, "-debug") == 0) {
    captioned.init.debugA = true;
    captioned.init.debugB = true;
    return captioned;
  }
  if (std::strcmp(line, "-window") == 0) return captioned;
  if (std::strcmp(line, "-fullscreen") == 0) return fullscreen;
  return windowed ? captioned : fullscreen;
}

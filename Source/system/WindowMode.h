#pragma once
// The window size and mode that start-up picks from the login dialog's
// choice and the command line.
#include <cstdint>

// Window styles of the window description.
constexpr std::uint32_t kWsCaptionSysMenuMinimize = 0xCA0000;  // WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
constexpr int kGameIconId = 217;

struct WindowDescription {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int icon = 0;  // 0: none
};

// Arguments of the engine application's Init.
struct AppInitArgs {
  bool debugA = false;
  bool debugB = false;
  int mode = 2;
  bool flag = false;
  int width = 800;
  int height = 600;
};

struct WindowModeChoice {
  WindowDescription window;
  bool registerA = false;  // BREL_CInitArg::Register arguments
  bool registerFullscreen = false;
  AppInitArgs init;
};

struct WindowSize {
  int width;
  int height;
};

// 1 -> 1024 x 768, 2 -> 1280 x 960, 3 -> 1600 x 1200, anything else 800 x 600.
WindowSize WindowSizeFromChoice(int windowSize);

// The whole command line is compared exactly with "-debug", "-window" and
// "-fullscreen"; anything else lets the dialog's windowed choice decide.
WindowModeChoice ChooseWindowMode(const char* commandLine, bool windowed);

#pragma once
// The login step of start-up: what start-up hands the login dialog, and the
// dialog's entry point.
#include <cstdint>

using LoginRequestFn = int (*)(const char16_t* account, const char16_t* password, const char16_t* extra,
                               const char* address, int port, void* context);
using NetCallbackFn = int (*)(void* context);

struct StartupRecord {
  LoginRequestFn m_pfnLoginRequest = nullptr;  // starts the connection and the login
  NetCallbackFn m_pfnPoll = nullptr;           // pumps the network client once
  NetCallbackFn m_pfnIdle = nullptr;           // run by the wait dialog once the login is done
  NetCallbackFn m_pfnReset = nullptr;          // destroys and rebuilds the network client
  void* m_pContext = nullptr;                  // passed to every callback
  std::uint8_t m_bWindowed = 0;                // output: the windowed box
  int m_nWindowSize = 0;                       // output: 0 800x600 ... 3 1600x1200, -1 none
  const char* m_pszCommandLine = "";           // input: the process command line
};

// The line printed when start-up stops at the login step.
extern const char* const kLoginStepStopLine;

// True when the server accepted the login; false when the dialog was closed
// or cancelled. The dialog is not built yet: this prints kLoginStepStopLine
// and answers false, so start-up ends there.
bool RunLoginDialog(StartupRecord& record);

#include "system/LoginDialog.h"

#include <cstdio>

#include "Engine/app/BrelOutput.h"

const char* const kLoginStepStopLine =
    "yardball: start-up checks passed, network objects built; stopped at the login step (the login dialog is not built yet)";

bool RunLoginDialog(StartupRecord& record) {
  record.m_bWindowed = 0;
  record.m_nWindowSize = 0;
  std::printf("%s\n", kLoginStepStopLine);
  std::fflush(stdout);
  BREL_Print("%s\n", kLoginStepStopLine);
  return false;
}

/*
 * Sends diagnostic lines to stderr or stdout, or to one capture function that replaces both while
 * set. Fatal errors show a message box and log the text before the process ends.
 */
#include "net/transport/NetDebug.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/app/BrelOutput.h"

namespace {
std::function<void(NetLineKind, const std::string&)> g_capture;
std::function<void(int)> g_exit;
}  // namespace

void NetDebugLine(const std::string& text) {
  if (g_capture) {
    g_capture(NetLineKind::Debugger, text);
    return;
  }
  // No line feed is added here, so the text must bring its own.
  std::fputs(text.c_str(), stderr);
}

void NetStdoutLine(const std::string& text) {
  if (g_capture) {
    g_capture(NetLineKind::Stdout, text);
    return;
  }
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void NetSetLineCapture(std::function<void(NetLineKind, const std::string&)> capture) { g_capture = std::move(capture); }

void NetSetFatalExit(std::function<void(int)> exitHook) { g_exit = std::move(exitHook); }

void NetFatalError(const std::string& text) {
  BREL_ShowMessageBox(text, "net error", BREL_MB_OK | BREL_MB_ICONERROR);
  BREL_Print(2, "net error :  %s", text.c_str());
  // With a hook set this function returns, so callers need a valid path after it.
  if (g_exit) {
    g_exit(kNetFatalExitStatus);
    return;
  }
  std::fflush(nullptr);
  std::exit(kNetFatalExitStatus);
}

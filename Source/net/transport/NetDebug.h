#pragma once
// Where the network library's diagnostic texts go. Debugger lines (the
// Windows debugger output) and standard-output lines are kept apart from the
// console log, as the system's texts expect; tests can capture both.
#include <functional>
#include <string>

enum class NetLineKind { Debugger, Stdout };

void NetDebugLine(const std::string& text);
void NetStdoutLine(const std::string& text);  // adds the line feed
// Tests: every line goes to the capture instead.
void NetSetLineCapture(std::function<void(NetLineKind, const std::string&)> capture);

// The fatal "net error" exit: a message box with the text and caption
// "net error", then the process ends with a non-zero status. Tests replace
// the exit to observe it; a replaced exit returns and the caller goes on.
void NetFatalError(const std::string& text);
void NetSetFatalExit(std::function<void(int status)> exitHook);
constexpr int kNetFatalExitStatus = 1;

#pragma once
// Opening a web page (the exit page, the notice board's links, the
// charging page). Only "http://" and "https://" addresses with a host and
// without blanks or control characters are accepted. Headless (the
// default) the address is only logged; with launching enabled it is handed
// to the opener program (xdg-open) as its one argument, never through a
// shell, and the call waits only until that program has started: a program
// that cannot be started is reported as a failed launch.
#include <string>

namespace yb {

enum class UrlOpenResult { Refused, Logged, Launched, LaunchFailed };

bool IsOpenableUrl(const std::string& url);
UrlOpenResult OpenUrl(const std::string& url);
// The windowed game enables launching; headless runs, jobs and tests leave it off.
void SetUrlLaunchEnabled(bool enabled);
bool IsUrlLaunchEnabled();
// The program the address is handed to, found on the PATH ("xdg-open" by
// default; tests name others).
void SetUrlOpenerProgram(const std::string& program);

}  // namespace yb

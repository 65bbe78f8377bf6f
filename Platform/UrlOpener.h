#pragma once
// Opening a web page (the exit page, the notice board's links). Only
// "http://" and "https://" addresses with a host and without blanks or
// control characters are accepted. Headless (the default) the address is
// only logged; with launching enabled it is handed to xdg-open as one
// argument of a forked process (never through a shell), and the call does
// not wait for the browser.
#include <string>

namespace yb {

enum class UrlOpenResult { Refused, Logged, Launched, LaunchFailed };

bool IsOpenableUrl(const std::string& url);
UrlOpenResult OpenUrl(const std::string& url);
// Windowed builds enable launching; headless runs and tests leave it off.
void SetUrlLaunchEnabled(bool enabled);
bool IsUrlLaunchEnabled();

}  // namespace yb

#include "Platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>

#include "Platform/PlatformLog.h"

namespace yb {

namespace {
std::atomic<bool> g_launch{false};

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  // A host must follow: not empty, not starting with a path or query.
  if (rest >= url.size()) return false;
  char first = url[rest];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

void SetUrlLaunchEnabled(bool enabled) { g_launch = enabled; }
bool IsUrlLaunchEnabled() { return g_launch; }

UrlOpenResult OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    PlatformLog("open url refused (not an http or https address): %.200s", url.c_str());
    return UrlOpenResult::Refused;
  }
  if (!g_launch) {
    PlatformLog("open url (headless, not launched): %s", url.c_str());
    return UrlOpenResult::Logged;
  }
  // Double fork so no child is left to reap; the address is one argv entry.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = ::fork();
  if (pid < 0) return UrlOpenResult::LaunchFailed;
  if (pid == 0) {
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return UrlOpenResult::LaunchFailed;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return UrlOpenResult::LaunchFailed;
  PlatformLog("open url: %s", url.c_str());
  return UrlOpenResult::Launched;
}

}  // namespace yb

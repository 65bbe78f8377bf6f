/*
 * Checks a web address and, when launching is enabled, hands it to an opener program through two
 * forks. The middle child exits at once and is reaped by OpenUrl, while the grandchild turns into
 * the opener. The outcome comes back through a pipe: end of file means the program started, an
 * errno value means it did not. The launch switch is atomic and the program name is guarded by a
 * mutex, as both are shared by the process.
 */
#include "Platform/UrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "Platform/PlatformLog.h"

namespace yb {

namespace {
std::atomic<bool> g_launch{false};
constexpr const char* kDefaultOpener = "xdg-open";
std::mutex g_programLock;
std::string g_program = kDefaultOpener;

// The prefix must be given in lower case, since just the characters of s are folded.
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
  // The unsigned type lets UTF-8 bytes from 0x80 up pass; as signed values they would fall under
  // the <= 0x20 test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  // A host must follow: not empty, not starting with a path or query.
  if (rest >= url.size()) return false;
  char first = url[rest];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

void SetUrlLaunchEnabled(bool enabled) { g_launch = enabled; }
bool IsUrlLaunchEnabled() { return g_launch; }

void SetUrlOpenerProgram(const std::string& program) {
  std::lock_guard<std::mutex> lock(g_programLock);
  g_program = program.empty() ? std::string(kDefaultOpener) : program;
}

UrlOpenResult OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    // A refused address can have any length, so the log takes at most 200 bytes of it.
    PlatformLog("open url refused (not an http or https address): %.200s", url.c_str());
    return UrlOpenResult::Refused;
  }
  if (!g_launch) {
    PlatformLog("open url (headless, not launched): %s", url.c_str());
    return UrlOpenResult::Logged;
  }
  std::string program;
  {
    std::lock_guard<std::mutex> lock(g_programLock);
    // Copied so that the lock is free again before the fork and the name stays valid for argv.
    program = g_program;
  }
  const char* argv[] = {program.c_str(), url.c_str(), nullptr};
  // The opener runs as a grandchild, so no child is left to reap and the
  // game never waits for the browser. The grandchild reports a failed start
  // through a pipe that closes by itself when the program starts.
  int report[2];
  // Close-on-exec makes a successful exec shut the grandchild's write end, which is what the
  // parent reads as success.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    PlatformLog("open url: no pipe for %s (%s)", program.c_str(), std::strerror(errno));
    return UrlOpenResult::LaunchFailed;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    // Saved first because the close calls may change errno.
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    PlatformLog("open url: %s not started (%s)", program.c_str(), std::strerror(error));
    return UrlOpenResult::LaunchFailed;
  }
  if (pid == 0) {
    ::close(report[0]);
    // Sends the bare errno number; turning it into text and logging it is left to the parent,
    // because little beyond plain system calls may be used in a forked child of a threaded
    // process.
    const auto tell = [&report](int error) {
      ssize_t written;
      do written = ::write(report[1], &error, sizeof error);
      while (written < 0 && errno == EINTR);
    };
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(argv[0], const_cast<char* const*>(argv));
      // Reached only when execvp returns, which it does on failure alone.
      tell(errno);
      ::_exit(127);
    }
    if (grandchild < 0) tell(errno);
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  // Returns soon, as the middle child exits right after its own fork. Its exit status is not used.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  // The parent has closed its own write end by now; otherwise this read would never see end of
  // file after a successful start.
  do got = ::read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // Zero bytes means the exec went through. A full int is the reported errno, and anything else is
  // logged as "no report".
  if (got != 0) {
    PlatformLog("open url: %s not started (%s); %s not opened", program.c_str(),
                got == static_cast<ssize_t>(sizeof error) ? std::strerror(error) : "no report", url.c_str());
    return UrlOpenResult::LaunchFailed;
  }
  PlatformLog("open url: %s handed to %s", url.c_str(), program.c_str());
  return UrlOpenResult::Launched;
}

}  // namespace yb

#include "Platform/CrashReporter.h"

#ifndef YB_VERSION_MAJOR
#error "the build passes the project version (YB_VERSION_MAJOR ...)"
#endif

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace yb {
namespace CrashReporter {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler needs is prepared at Install: it only uses
// async-signal-safe calls on fixed buffers.
struct State {
  bool active = false;
  char folder[1024] = {};
  char header[2048] = {};
  struct sigaction previous[kSignalCount];
  char altStack[64 * 1024];
};
// Set by the first fatal signal: a second one (a sanitizer's abort after
// its report, say) goes straight on to the previous handler.
volatile sig_atomic_t g_reported = 0;
State g_state;
int g_handleToken = 0;

size_t Len(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

void PutStr(int fd, const char* s) {
  size_t n = Len(s);
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// Decimal text of a non-negative number into buf (at least 24 bytes).
void PutNum(char* buf, long long v) {
  char tmp[24];
  int i = 0;
  if (v < 0) v = 0;
  do {
    tmp[i++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && i < 23);
  int j = 0;
  while (i > 0) buf[j++] = tmp[--i];
  buf[j] = 0;
}

std::string ExecutableName() {
  char buf[1024];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "yardball";
  buf[n] = 0;
  const char* slash = std::strrchr(buf, '/');
  return slash ? slash + 1 : buf;
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

int IndexOf(int sig) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

// Hands the signal to the handler that was there before Install (a
// sanitizer's, whose report must not be lost), or ends the process with it
// as it would have ended.
void ChainToPrevious(int sig, siginfo_t* info, void* context) {
  const int i = IndexOf(sig);
  if (i >= 0) {
    const struct sigaction& prev = g_state.previous[i];
    ::sigaction(sig, &prev, nullptr);
    if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
      prev.sa_sigaction(sig, info, context);
      return;
    }
    if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN) {
      prev.sa_handler(sig);
      return;
    }
  }
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // A fault signal comes back when the handler returns; a raised one is
  // raised again.
  ::raise(sig);
}

void Handler(int sig, siginfo_t* info, void* context) {
  if (g_reported) {
    ChainToPrevious(sig, info, context);
    return;
  }
  g_reported = 1;
  char path[1200];
  char num[24];
  size_t p = 0;
  auto append = [&](const char* s) {
    size_t n = Len(s);
    if (p + n >= sizeof path) n = sizeof path - 1 - p;
    std::memcpy(path + p, s, n);
    p += n;
    path[p] = 0;
  };
  append(g_state.folder);
  append("/crash_");
  PutNum(num, static_cast<long long>(::getpid()));
  append(num);
  append("_");
  PutNum(num, static_cast<long long>(::time(nullptr)));
  append(num);
  append(".txt");
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    PutStr(fd, g_state.header);
    PutStr(fd, "signal: ");
    PutNum(num, sig);
    PutStr(fd, num);
    PutStr(fd, " (");
    PutStr(fd, SignalName(sig));
    PutStr(fd, ")\nstack:\n");
    void* frames[64];
    int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    ::close(fd);
  }
  ChainToPrevious(sig, info, context);
}
}  // namespace

void* Install(const char* appName, const char* version, int, const char* reportFolder, const char* recipient,
              const char* subject) {
  if (g_state.active) return nullptr;
  std::string folder;
  if (reportFolder && *reportFolder) {
    folder = reportFolder;
  } else {
    char cwd[1024];
    if (!::getcwd(cwd, sizeof cwd)) return nullptr;
    folder = cwd;
  }
  if (folder.size() >= sizeof g_state.folder) return nullptr;
  std::snprintf(g_state.folder, sizeof g_state.folder, "%s", folder.c_str());
  // Without names from the caller the report names the running program and
  // the build's version.
  std::string app = appName && *appName ? appName : ExecutableName();
  char builtVersion[64];
  std::snprintf(builtVersion, sizeof builtVersion, "%d.%d.%d.%d", YB_VERSION_MAJOR, YB_VERSION_MINOR,
                YB_VERSION_PATCH, YB_VERSION_TWEAK);
  std::snprintf(g_state.header, sizeof g_state.header,
                "crash report (kept locally, not sent)\napplication: %s\nversion: %s\nsubject: %s\nrecipient: %s\n",
                app.c_str(), version && *version ? version : builtVersion, subject ? subject : "",
                recipient ? recipient : "");
  // backtrace loads its unwinder on first use; do that now, not in the handler.
  void* warm[4];
  ::backtrace(warm, 4);

  // A stack overflow needs a signal stack; one that is there already (a
  // sanitizer's, sized for its reports) is kept.
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE)) {
    stack_t ss{};
    ss.ss_sp = g_state.altStack;
    ss.ss_size = sizeof g_state.altStack;
    ::sigaltstack(&ss, nullptr);
  }
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction sa{};
    sa.sa_sigaction = Handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    if (::sigaction(kSignals[i], &sa, &g_state.previous[i]) != 0) {
      for (int k = 0; k < i; ++k) ::sigaction(kSignals[k], &g_state.previous[k], nullptr);
      return nullptr;
    }
  }
  g_reported = 0;
  g_state.active = true;
  return &g_handleToken;
}

bool Uninstall(void* handle) {
  if (!g_state.active || handle != &g_handleToken) return false;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
  g_state.active = false;
  return true;
}

std::string ReportFolder() { return g_state.active ? std::string(g_state.folder) : std::string(); }

}  // namespace CrashReporter
}  // namespace yb

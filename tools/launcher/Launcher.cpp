// The launcher: the client refuses to start unless the launcher's named
// semaphore exists. It creates the semaphore, starts the client with the
// given command line (no shell in between), waits for it, removes the
// semaphore and exits with the client's status.
//
// Launchers side by side (jobs run in parallel) share the one name: only
// the last one out removes it, so none takes it from under another's
// starting client.
//
//   launcher [--semaphore NAME] CLIENT [ARGS...]
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/NamedSemaphore.h"

namespace {

volatile sig_atomic_t g_child = 0;

void ForwardSignal(int sig) {
  if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

// The launchers of one semaphore name: each holds a shared lock on the
// members file while its client runs; entering and leaving are serialised
// by the guard file, and the one that leaves with no member left removes
// the name. flock locks go with a launcher that dies.
class Launchers {
 public:
  explicit Launchers(const std::string& semName)
      : m_guard(OpenLock("/tmp/" + semName + ".launchers.guard")),
        m_members(OpenLock("/tmp/" + semName + ".launchers.members")) {}
  ~Launchers() {
    if (m_guard >= 0) close(m_guard);
    if (m_members >= 0) close(m_members);
  }
  Launchers(const Launchers&) = delete;
  Launchers& operator=(const Launchers&) = delete;

  // Under the guard: joins the members and creates the semaphore.
  bool Enter(yb::NamedSemaphore& sem, const std::string& semName) {
    Lock(m_guard, LOCK_EX);
    Lock(m_members, LOCK_SH);
    const bool ok = sem.Create(semName, 0);
    Lock(m_guard, LOCK_UN);
    return ok;
  }
  // Under the guard: leaves the members; the last one removes the name.
  void Leave(yb::NamedSemaphore& sem, const std::string& semName) {
    Lock(m_guard, LOCK_EX);
    Lock(m_members, LOCK_UN);
    sem.Close();
    const bool last = m_members < 0 || flock(m_members, LOCK_EX | LOCK_NB) == 0;
    if (last) yb::NamedSemaphore::Unlink(semName);
    Lock(m_members, LOCK_UN);
    Lock(m_guard, LOCK_UN);
  }

 private:
  static int OpenLock(const std::string& path) { return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); }
  static void Lock(int fd, int op) {
    if (fd < 0) return;
    while (flock(fd, op) != 0 && errno == EINTR) {
    }
  }

  int m_guard;
  int m_members;
};

int Usage() {
  std::fprintf(stderr, "usage: launcher [--semaphore NAME] CLIENT [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string semName = "vora_game";
  int first = 1;
  if (first < argc && std::strcmp(argv[first], "--semaphore") == 0) {
    if (first + 1 >= argc) return Usage();
    semName = argv[first + 1];
    first += 2;
  }
  if (first >= argc) return Usage();

  yb::NamedSemaphore sem;
  Launchers launchers(semName);
  if (!launchers.Enter(sem, semName)) {
    std::fprintf(stderr, "launcher: cannot create semaphore %s: %s\n", semName.c_str(), std::strerror(errno));
    launchers.Leave(sem, semName);
    return 1;
  }

  struct sigaction sa {};
  sa.sa_handler = ForwardSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);

  std::vector<char*> args(argv + first, argv + argc);
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "launcher: cannot start %s: %s\n", args[0], std::strerror(errno));
    launchers.Leave(sem, semName);
    return 1;
  }
  if (child == 0) {
    execvp(args[0], args.data());
    std::fprintf(stderr, "launcher: cannot start %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  g_child = child;

  int status = 0;
  pid_t r;
  do {
    r = waitpid(child, &status, 0);
  } while (r < 0 && errno == EINTR);

  launchers.Leave(sem, semName);

  if (r < 0) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

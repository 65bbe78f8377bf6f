// The launcher: the client refuses to start unless the launcher's named
// semaphore exists. It creates the semaphore, starts the client with the
// given command line (no shell in between), waits for it, removes the
// semaphore and exits with the client's status.
//
//   launcher [--semaphore NAME] CLIENT [ARGS...]
#include <signal.h>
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
  if (!sem.Create(semName, 0)) {
    std::fprintf(stderr, "launcher: cannot create semaphore %s: %s\n", semName.c_str(), std::strerror(errno));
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
    sem.Close();
    yb::NamedSemaphore::Unlink(semName);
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

  sem.Close();
  yb::NamedSemaphore::Unlink(semName);

  if (r < 0) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

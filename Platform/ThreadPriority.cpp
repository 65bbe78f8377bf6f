/*
 * Reads and lowers the nice value of the calling thread alone, by passing its kernel thread id
 * where Linux also accepts a process id.
 */
#include "Platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace yb {

int GetCurrentThreadNice() {
  errno = 0;
  int tid = static_cast<int>(::syscall(SYS_gettid));
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
}

bool SetCurrentThreadPriorityAboveNormal() {
  int tid = static_cast<int>(::syscall(SYS_gettid));
  errno = 0;
  int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
  // -1 is also a valid nice value, so errno, cleared beforehand, decides.
  if (nice == -1 && errno != 0) return false;
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice - 1) == 0;
}

}  // namespace yb

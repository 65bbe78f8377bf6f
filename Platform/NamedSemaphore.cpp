/*
 * Wraps a POSIX named semaphore in an object that owns at most one open handle. Create and Open
 * first close the handle held before, then check the name and open, so after a failure the object
 * is closed. The static methods work by name alone and leave no handle open.
 */
#include "Platform/NamedSemaphore.h"

#include <fcntl.h>
#include <semaphore.h>

#include <cerrno>

namespace yb {

namespace {
bool PosixName(const std::string& name, std::string& out) {
  if (name.empty() || name.size() > 200 || name.find('/') != std::string::npos) return false;
  out = "/" + name;
  return true;
}
}  // namespace

NamedSemaphore::~NamedSemaphore() { Close(); }

bool NamedSemaphore::Create(const std::string& name, unsigned initialCount) {
  Close();
  std::string n;
  if (!PosixName(name, n)) return false;
  // Without O_EXCL an existing semaphore is opened with its current count, and initialCount is
  // ignored.
  sem_t* s = ::sem_open(n.c_str(), O_CREAT, 0600, initialCount);
  if (s == SEM_FAILED) return false;
  m_handle = s;
  return true;
}

bool NamedSemaphore::Open(const std::string& name) {
  Close();
  std::string n;
  if (!PosixName(name, n)) return false;
  sem_t* s = ::sem_open(n.c_str(), 0);
  if (s == SEM_FAILED) return false;
  m_handle = s;
  return true;
}

bool NamedSemaphore::Release(unsigned count) {
  if (!m_handle) return false;
  for (unsigned i = 0; i < count; ++i)
    if (::sem_post(static_cast<sem_t*>(m_handle)) != 0) return false;
  return true;
}

bool NamedSemaphore::TryWait() {
  if (!m_handle) return false;
  while (::sem_trywait(static_cast<sem_t*>(m_handle)) != 0) {
    // A signal may interrupt the call, so only EINTR retries; a zero count ends with false.
    if (errno != EINTR) return false;
  }
  return true;
}

void NamedSemaphore::Close() {
  if (m_handle) ::sem_close(static_cast<sem_t*>(m_handle));
  m_handle = nullptr;
}

bool NamedSemaphore::Unlink(const std::string& name) {
  std::string n;
  return PosixName(name, n) && ::sem_unlink(n.c_str()) == 0;
}

bool NamedSemaphore::Exists(const std::string& name) {
  std::string n;
  if (!PosixName(name, n)) return false;
  sem_t* s = ::sem_open(n.c_str(), 0);
  if (s == SEM_FAILED) return false;
  ::sem_close(s);
  return true;
}

}  // namespace yb

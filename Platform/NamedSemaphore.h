#pragma once
// A named counting semaphore shared between processes (POSIX sem_open), the
// launcher's "vora_game". Names are given without the leading '/', which is
// added here; a name may not contain '/'.
#include <string>

namespace yb {

class NamedSemaphore {
 public:
  NamedSemaphore() = default;
  ~NamedSemaphore();  // closes the handle; never removes the name
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  // Creates the semaphore (or opens it when it already exists) with the
  // initial count. False on failure.
  bool Create(const std::string& name, unsigned initialCount);
  // Opens an existing semaphore (OpenSemaphore): false when it does not exist.
  bool Open(const std::string& name);
  // ReleaseSemaphore: adds `count` to the semaphore.
  bool Release(unsigned count = 1);
  // Takes one unit when available without waiting.
  bool TryWait();
  void Close();
  bool IsOpen() const { return m_handle != nullptr; }

  // Removes the name (the launcher does this when the client ends).
  static bool Unlink(const std::string& name);
  static bool Exists(const std::string& name);

 private:
  void* m_handle = nullptr;  // sem_t*
};

}  // namespace yb

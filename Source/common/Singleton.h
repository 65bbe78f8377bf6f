#pragma once
// Base of the global managers: its constructor stores the new instance in
// the manager's global pointer before the manager's own fields are set, so
// code run from the manager's constructor already finds it. The destructor
// leaves the pointer alone: whoever deletes a manager clears or replaces it.

template <typename T>
class CSingleton {
 public:
  virtual ~CSingleton() = default;

 protected:
  // The derived object is still being built here, so the sanitizer's type
  // check of the downcast would refuse it; the address is all we keep.
  __attribute__((no_sanitize("vptr"))) explicit CSingleton(T*& globalPointer) {
    globalPointer = static_cast<T*>(this);
  }
};

#pragma once
// Base of the global managers: its constructor stores the new instance in
// the manager's global pointer before the manager's own fields are set, so
// code run from the manager's constructor already finds it. The destructor
// leaves the pointer alone: whoever deletes a manager clears or replaces it.
//
// The manager passes its own `this`: the base never casts itself down to a
// derived object that is still being built.

template <typename T>
class CSingleton {
 public:
  virtual ~CSingleton() = default;

 protected:
  CSingleton(T*& globalPointer, T* self) { globalPointer = self; }
};

#pragma once
// Base of the global managers: its constructor stores the new instance in
// the manager's global pointer before the manager's own fields are set, so
// code run from the manager's constructor already finds it. The destructor
// clears the pointer while it still names this instance (a replacement made
// before the old one went is kept), so no global outlives its object.
//
// The manager passes its own `this`: the base never casts itself down to a
// derived object that is still being built.

template <typename T>
class CSingleton {
 public:
  virtual ~CSingleton() {
    if (*m_global == m_self) *m_global = nullptr;
  }
  CSingleton(const CSingleton&) = delete;
  CSingleton& operator=(const CSingleton&) = delete;

 protected:
  CSingleton(T*& globalPointer, T* self) : m_global(&globalPointer), m_self(self) { globalPointer = self; }

 private:
  T** m_global;
  T* m_self;
};

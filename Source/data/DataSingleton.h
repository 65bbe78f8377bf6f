#pragma once
// Base of the data managers: publishes the new instance in its global
// pointer before the manager's own fields are built. The derived class hands
// in its own `this`, so no cast of a half-built object is needed (a downcast
// from the base during its construction is undefined). The destructor leaves
// the pointer to the owner.

template <typename T>
class CDataSingleton {
 public:
  virtual ~CDataSingleton() = default;

 protected:
  CDataSingleton(T*& globalPointer, T* self) { globalPointer = self; }
};

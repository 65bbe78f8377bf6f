#pragma once
// Access to the engine's singletons by type: BrelSingleton<T>::GetSingleton()
// is T::GetSingleton().
template <typename T>
class BrelSingleton {
 public:
  static T& GetSingleton() { return T::GetSingleton(); }
  static T* GetSingletonPtr() { return &T::GetSingleton(); }
};

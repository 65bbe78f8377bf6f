#pragma once
// Shared ownership of engine resources and collision geometry.
#include <memory>

template <typename T>
using BrelSharedPtr = std::shared_ptr<T>;

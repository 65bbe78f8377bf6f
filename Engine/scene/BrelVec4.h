/*
 * Adds a fourth float to a three-float vector, built from four numbers or from a BrelVec3 and a w.
 */
#pragma once
#include "Engine/scene/BrelVec3.h"

class BrelVec4 {
 public:
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  constexpr BrelVec4() = default;
  constexpr BrelVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
  constexpr BrelVec4(const BrelVec3& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }
  /* Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6). */
  BrelVec3 XYZ() const { return {x, y, z}; }
  bool operator==(const BrelVec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

#pragma once
// Axis-angle rotation (unit axis, angle in degrees), as the ball keeps its
// spin and orientation. The product a * b is the rotation that applies a
// first and then b (row vectors), computed through unit quaternions; the
// result's angle lies in [0, 360) and a rotation by 0 keeps its axis.
#include "Engine/scene/BrelMat4.h"

class BrelRotation {
 public:
  BrelVec3 axis{1.0f, 0.0f, 0.0f};
  float angle = 0.0f;  // degrees

  BrelRotation() = default;
  BrelRotation(const BrelVec3& ax, float degrees) : axis(ax), angle(degrees) {}

  BrelRotation operator*(const BrelRotation& o) const;
  BrelMat3 ToMat3() const { return BrelMat3::AxisAngle(axis, angle); }
  BrelVec3 Rotate(const BrelVec3& v) const { return ToMat3().Transform(v); }
  bool operator==(const BrelRotation& o) const { return axis == o.axis && angle == o.angle; }
};

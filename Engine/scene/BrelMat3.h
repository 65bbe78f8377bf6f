#pragma once
// 3x3 rotation (and scale) matrix, row-vector convention: v' = v * M; row i
// is the image of axis i. See BrelMat4.
#include "Engine/scene/BrelAngles.h"
#include "Engine/scene/BrelVec3.h"

class BrelMat3 {
 public:
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  static BrelMat3 Identity() { return BrelMat3(); }
  // Right-handed rotations by an angle in radians; RotationY(a) maps the
  // forward axis (0, 0, 1) to (sin a, 0, cos a).
  static BrelMat3 RotationX(float radians);
  static BrelMat3 RotationY(float radians);
  static BrelMat3 RotationZ(float radians);
  // Rotation about a unit axis by an angle in degrees.
  static BrelMat3 AxisAngle(const BrelVec3& axis, float degrees);
  // Rz(roll) * Rx(pitch) * Ry(yaw), angles in degrees.
  static BrelMat3 FromAngles(const BrelAngles& degrees);

  BrelMat3 operator*(const BrelMat3& o) const;
  BrelVec3 Transform(const BrelVec3& v) const;  // v * M
  BrelVec3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
  void SetRow(int i, const BrelVec3& v) { m[i][0] = v.x; m[i][1] = v.y; m[i][2] = v.z; }
  BrelMat3 Transposed() const;

  // Inverse of FromAngles for a pure rotation, in degrees: yaw = atan2(m20,
  // m22), pitch = atan2(-m21, |(m20, m22)|), roll = atan2(m01, m11).
  BrelAngles ToAngles() const;
};

/*
 * Builds, multiplies and decomposes 3x3 matrices for row vectors, so in a product A * B the left
 * factor acts first. The single-axis builders start from the identity and write only the four
 * entries that differ. FromAngles chains three of them, and ToAngles reads the angles back from
 * entries of that product.
 */
#include "Engine/scene/BrelMat3.h"

#include "Engine/scene/BrelMath.h"

BrelMat3 BrelMat3::RotationX(float a) {
  const float c = BrelMath::Cos(a), s = BrelMath::Sin(a);
  BrelMat3 r;
  r.m[1][1] = c; r.m[1][2] = s;
  r.m[2][1] = -s; r.m[2][2] = c;
  return r;
}

BrelMat3 BrelMat3::RotationY(float a) {
  const float c = BrelMath::Cos(a), s = BrelMath::Sin(a);
  BrelMat3 r;
  r.m[0][0] = c; r.m[0][2] = -s;
  r.m[2][0] = s; r.m[2][2] = c;
  return r;
}

BrelMat3 BrelMat3::RotationZ(float a) {
  const float c = BrelMath::Cos(a), s = BrelMath::Sin(a);
  BrelMat3 r;
  r.m[0][0] = c; r.m[0][1] = s;
  r.m[1][0] = -s; r.m[1][1] = c;
  return r;
}

// The axis must have length 1, or the result also scales. With axis (0, 0, 1) and 90 degrees, c =
// 0, s = 1 and t = 1 give the same matrix as RotationZ.
BrelMat3 BrelMat3::AxisAngle(const BrelVec3& axis, float degrees) {
  const float a = degrees * BrelMath::M_DEG2RAD;
  const float c = BrelMath::Cos(a), s = BrelMath::Sin(a), t = 1.0f - c;
  const float x = axis.x, y = axis.y, z = axis.z;
  BrelMat3 r;
  // Right-handed rotation, transposed for row vectors.
  r.m[0][0] = t * x * x + c;     r.m[0][1] = t * x * y + s * z; r.m[0][2] = t * x * z - s * y;
  r.m[1][0] = t * x * y - s * z; r.m[1][1] = t * y * y + c;     r.m[1][2] = t * y * z + s * x;
  r.m[2][0] = t * x * z + s * y; r.m[2][1] = t * y * z - s * x; r.m[2][2] = t * z * z + c;
  return r;
}

BrelMat3 BrelMat3::FromAngles(const BrelAngles& d) {
  // Roll acts first and yaw last. Row 2 of the product is (cos p sin y, -sin p, cos p cos y), so a
  // positive pitch tips the forward axis towards -y.
  return RotationZ(d.roll * BrelMath::M_DEG2RAD) * RotationX(d.pitch * BrelMath::M_DEG2RAD) *
         RotationY(d.yaw * BrelMath::M_DEG2RAD);
}

BrelMat3 BrelMat3::operator*(const BrelMat3& o) const {
  BrelMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

BrelVec3 BrelMat3::Transform(const BrelVec3& v) const {
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

BrelMat3 BrelMat3::Transposed() const {
  BrelMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

BrelAngles BrelMat3::ToAngles() const {
  // This is |cos pitch|, which confines pitch to [-90, 90]. At either end yaw and roll turn about
  // the same line and can't be told apart.
  const float h = BrelMath::Sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
  BrelAngles a;
  a.yaw = BrelMath::Atan2(m[2][0], m[2][2]) * BrelMath::M_RAD2DEG;
  a.pitch = BrelMath::Atan2(-m[2][1], h) * BrelMath::M_RAD2DEG;
  a.roll = BrelMath::Atan2(m[0][1], m[1][1]) * BrelMath::M_RAD2DEG;
  return a;
}

/*
 * Turns rotations from matrix to quaternion and back and blends two of them; FromMat3 and Nlerp
 * both end in Normalized, and ToMat3 relies on unit length.
 */
#include "Engine/scene/BrelQuat.h"

#include "Engine/scene/BrelMath.h"

// Row vectors: the matrix m is the transpose of the column-vector rotation
// r, so r[i][j] = m[j][i] below.
BrelQuat BrelQuat::FromMat3(const BrelMat3& m) {
  const float r00 = m.m[0][0], r11 = m.m[1][1], r22 = m.m[2][2];
  const float r01 = m.m[1][0], r10 = m.m[0][1], r02 = m.m[2][0], r20 = m.m[0][2], r12 = m.m[2][1], r21 = m.m[1][2];
  const float trace = r00 + r11 + r22;
  BrelQuat q;
  // Each branch takes the root for a component that is not near zero in a pure rotation, since s
  // is four times that component and divides the others. A half turn about x has the diagonal 1,
  // -1, -1: the trace is -1, so the second branch gets s = 4, x = 1 and w = 0.
  if (trace > 0.0f) {
    const float s = BrelMath::Sqrt(trace + 1.0f) * 2.0f;
    q = {0.25f * s, (r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s};
  } else if (r00 > r11 && r00 > r22) {
    const float s = BrelMath::Sqrt(1.0f + r00 - r11 - r22) * 2.0f;
    q = {(r21 - r12) / s, 0.25f * s, (r01 + r10) / s, (r02 + r20) / s};
  } else if (r11 > r22) {
    const float s = BrelMath::Sqrt(1.0f + r11 - r00 - r22) * 2.0f;
    q = {(r02 - r20) / s, (r01 + r10) / s, 0.25f * s, (r12 + r21) / s};
  } else {
    const float s = BrelMath::Sqrt(1.0f + r22 - r00 - r11) * 2.0f;
    q = {(r10 - r01) / s, (r02 + r20) / s, (r12 + r21) / s, 0.25f * s};
  }
  if (q.w < 0.0f) q = -q;
  return q.Normalized();
}

BrelMat3 BrelQuat::ToMat3() const {
  const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
              wz = w * z;
  BrelMat3 m;
  m.m[0][0] = 1.0f - 2.0f * (yy + zz);
  m.m[1][0] = 2.0f * (xy - wz);
  m.m[2][0] = 2.0f * (xz + wy);
  m.m[0][1] = 2.0f * (xy + wz);
  m.m[1][1] = 1.0f - 2.0f * (xx + zz);
  m.m[2][1] = 2.0f * (yz - wx);
  m.m[0][2] = 2.0f * (xz - wy);
  m.m[1][2] = 2.0f * (yz + wx);
  m.m[2][2] = 1.0f - 2.0f * (xx + yy);
  return m;
}

BrelQuat BrelQuat::Normalized() const {
  const float len2 = Dot(*this);
  if (!(len2 > 0.0f)) return BrelQuat();
  const float inv = 1.0f / BrelMath::Sqrt(len2);
  return *this * inv;
}

BrelQuat BrelQuat::Nlerp(const BrelQuat& a, const BrelQuat& b, float f) {
  // For a = (0, 1, 0, 0) and b = -a the plain sum at f = 0.5 would be zero and normalise to the
  // identity; turned to a's side, b gives a again.
  const BrelQuat bb = b.Near(a);
  return (a * (1.0f - f) + bb * f).Normalized();
}

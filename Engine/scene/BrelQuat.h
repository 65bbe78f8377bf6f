#pragma once
// Unit quaternion for bone poses: built from and turned back into a
// row-vector rotation matrix (BrelMat3), blended by normalised sums. Only
// products, sums and BrelMath::Sqrt, so the bits match in every build.
#include "Engine/scene/BrelMat3.h"

struct BrelQuat {
  float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;

  static BrelQuat FromMat3(const BrelMat3& m);  // m: a pure rotation
  BrelMat3 ToMat3() const;
  float Dot(const BrelQuat& o) const { return w * o.w + x * o.x + y * o.y + z * o.z; }
  BrelQuat operator*(float s) const { return {w * s, x * s, y * s, z * s}; }
  BrelQuat operator+(const BrelQuat& o) const { return {w + o.w, x + o.x, y + o.y, z + o.z}; }
  BrelQuat operator-() const { return {-w, -x, -y, -z}; }
  // The same rotation on the side of `ref` (q and -q rotate alike).
  BrelQuat Near(const BrelQuat& ref) const { return Dot(ref) < 0.0f ? -*this : *this; }
  // Unit length; a zero sum gives the identity.
  BrelQuat Normalized() const;
  // Normalised linear interpolation along the shorter way.
  static BrelQuat Nlerp(const BrelQuat& a, const BrelQuat& b, float f);
  bool operator==(const BrelQuat& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

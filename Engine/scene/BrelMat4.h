#pragma once
// 4x4 matrix in the engine's convention: row vectors, p' = p * M, the
// translation in row 3 (m[3][0..2]), m[3][3] = 1 for affine transforms. A
// child's world matrix is local * parent world. "Relative" node operations
// multiply on the left (they act in the node's own axes), world operations
// on the right.
#include "Engine/scene/BrelMat3.h"
#include "Engine/scene/BrelVec4.h"

class BrelMat4 {
 public:
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static BrelMat4 Identity() { return BrelMat4(); }
  static BrelMat4 Translation(const BrelVec3& t);
  static BrelMat4 Scaling(const BrelVec3& s);
  static BrelMat4 FromMat3(const BrelMat3& r, const BrelVec3& t = BrelVec3::ZERO);
  static BrelMat4 RotationX(float radians) { return FromMat3(BrelMat3::RotationX(radians)); }
  static BrelMat4 RotationY(float radians) { return FromMat3(BrelMat3::RotationY(radians)); }
  static BrelMat4 RotationZ(float radians) { return FromMat3(BrelMat3::RotationZ(radians)); }
  // Eye at `eye` with its forward (+Z) axis toward `target`; right = up x
  // forward. Degenerate input (eye == target, or up along forward) keeps the
  // identity orientation.
  static BrelMat4 LookAt(const BrelVec3& eye, const BrelVec3& target, const BrelVec3& up);
  // Left-handed perspective projection (view space +Z forward) to clip space
  // with w = view z; fov in degrees (vertical).
  static BrelMat4 Perspective(float fovDegrees, float aspect, float nearZ, float farZ);

  BrelMat4 operator*(const BrelMat4& o) const;
  bool operator==(const BrelMat4& o) const;
  bool operator!=(const BrelMat4& o) const { return !(*this == o); }

  BrelVec3 TransformPoint(const BrelVec3& p) const;   // (p, 1) * M, no divide
  BrelVec3 TransformVector(const BrelVec3& v) const;  // (v, 0) * M
  BrelVec4 Transform(const BrelVec4& v) const;

  BrelVec3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
  void SetTranslation(const BrelVec3& t) { m[3][0] = t.x; m[3][1] = t.y; m[3][2] = t.z; }
  BrelMat3 GetRotation() const;  // upper 3x3
  void SetRotation(const BrelMat3& r);
  BrelVec3 Row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }

  // Inverse of an affine matrix (rotation, scale, translation); a singular
  // upper part gives the identity.
  BrelMat4 AffineInverse() const;
  // General inverse; a singular matrix gives the identity.
  BrelMat4 Inverse() const;
};

// The matrix type of the engine's matrix stack: 16-byte aligned.
class alignas(16) BrelMat4A16 : public BrelMat4 {
 public:
  BrelMat4A16() = default;
  BrelMat4A16(const BrelMat4& o) : BrelMat4(o) {}  // NOLINT: implicit on purpose
  BrelMat4A16& operator=(const BrelMat4& o) { BrelMat4::operator=(o); return *this; }
};
static_assert(sizeof(BrelMat4) == 64);

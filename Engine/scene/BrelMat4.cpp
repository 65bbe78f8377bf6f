/*
 * Builds 4x4 row-vector transforms, multiplies them, applies them to points and vectors, and
 * inverts them. The builders start from the identity and overwrite only the entries they need.
 * Both inverses answer a singular matrix with the identity and no error signal, so a caller that
 * must know has to test for it separately.
 */
#include "Engine/scene/BrelMat4.h"

#include <cstring>

#include "Engine/scene/BrelMath.h"

BrelMat4 BrelMat4::Translation(const BrelVec3& t) {
  BrelMat4 r;
  r.SetTranslation(t);
  return r;
}

BrelMat4 BrelMat4::Scaling(const BrelVec3& s) {
  BrelMat4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

BrelMat4 BrelMat4::FromMat3(const BrelMat3& rot, const BrelVec3& t) {
  BrelMat4 r;
  r.SetRotation(rot);
  r.SetTranslation(t);
  return r;
}

// The result places an object at the eye, mapping local space to world; a view matrix is its
// inverse.
BrelMat4 BrelMat4::LookAt(const BrelVec3& eye, const BrelVec3& target, const BrelVec3& up) {
  BrelMat4 r;
  BrelVec3 f = target - eye;
  if (f.Normalize() == 0.0f) {
    r.SetTranslation(eye);
    return r;
  }
  BrelVec3 right = up.Cross(f);
  if (right.Normalize() == 0.0f) {
    r.SetTranslation(eye);
    return r;
  }
  // Both factors are unit length and perpendicular, so u needs no normalising. With f = (0, 0, 1)
  // and up = (0, 1, 0), right is (1, 0, 0) and u is (0, 1, 0).
  const BrelVec3 u = f.Cross(right);
  BrelMat3 rot;
  rot.SetRow(0, right);
  rot.SetRow(1, u);
  rot.SetRow(2, f);
  r.SetRotation(rot);
  r.SetTranslation(eye);
  return r;
}

BrelMat4 BrelMat4::Perspective(float fovDegrees, float aspect, float nearZ, float farZ) {
  BrelMat4 r;
  const float half = fovDegrees * 0.5f * BrelMath::M_DEG2RAD;
  // At 90 degrees cot is 1, so a point with y = z lands exactly on the edge, y / w = 1.
  const float cot = BrelMath::Cos(half) / BrelMath::Sin(half);
  r.m[0][0] = aspect != 0.0f ? cot / aspect : cot;
  r.m[1][1] = cot;
  const float range = farZ - nearZ;
  r.m[2][2] = range != 0.0f ? farZ / range : 1.0f;
  r.m[2][3] = 1.0f;
  // Together with m[2][2] this maps depth to 0 at nearZ and 1 at farZ after the divide by w. For 1
  // and 101 the entries are 1.01 and -1.01: z = 1 gives 0, z = 101 gives 101 / 101.
  r.m[3][2] = range != 0.0f ? -nearZ * farZ / range : 0.0f;
  // The identity's 1 left here would add 1 to w, which must equal view z.
  r.m[3][3] = 0.0f;
  return r;
}

namespace {
// Four lanes of single precision: each lane does exactly the scalar
// products and sums, in the same order, so the result is the same bits.
typedef float Lanes4 __attribute__((vector_size(16)));
inline Lanes4 LoadRow(const float* p) {
  Lanes4 v;
  // A copy, because a matrix row need not be 16-byte aligned as a Lanes4 load through a cast
  // pointer would require.
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace

BrelMat4 BrelMat4::operator*(const BrelMat4& o) const {
  BrelMat4 r;
  const Lanes4 o0 = LoadRow(o.m[0]), o1 = LoadRow(o.m[1]), o2 = LoadRow(o.m[2]), o3 = LoadRow(o.m[3]);
  for (int i = 0; i < 4; ++i) {
    // r[i][j] = m[i][0] o[0][j] + m[i][1] o[1][j] + m[i][2] o[2][j] + m[i][3] o[3][j]
    const Lanes4 row = ((o0 * m[i][0] + o1 * m[i][1]) + o2 * m[i][2]) + o3 * m[i][3];
    std::memcpy(r.m[i], &row, sizeof row);
  }
  return r;
}

bool BrelMat4::operator==(const BrelMat4& o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != o.m[i][j]) return false;
  return true;
}

// The fourth column is ignored, so a Perspective matrix needs Transform, which returns w as well.
BrelVec3 BrelMat4::TransformPoint(const BrelVec3& p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

BrelVec3 BrelMat4::TransformVector(const BrelVec3& v) const {
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

BrelVec4 BrelMat4::Transform(const BrelVec4& v) const {
  BrelVec4 r;
  for (int j = 0; j < 4; ++j) r[j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + v.w * m[3][j];
  return r;
}

BrelMat3 BrelMat4::GetRotation() const {
  BrelMat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j];
  return r;
}

// Leaves the translation and the fourth column as they were.
void BrelMat4::SetRotation(const BrelMat3& r) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = r.m[i][j];
}

BrelMat4 BrelMat4::AffineInverse() const {
  const BrelMat3 a = GetRotation();
  const float det = a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) -
                    a.m[0][1] * (a.m[1][0] * a.m[2][2] - a.m[1][2] * a.m[2][0]) +
                    a.m[0][2] * (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]);
  if (det == 0.0f) return BrelMat4();
  const float id = 1.0f / det;
  BrelMat3 inv;
  // Each entry is the cofactor of the mirrored position [j][i] over the determinant; without that
  // swap the result would be the inverse's transpose.
  inv.m[0][0] = (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) * id;
  inv.m[0][1] = (a.m[0][2] * a.m[2][1] - a.m[0][1] * a.m[2][2]) * id;
  inv.m[0][2] = (a.m[0][1] * a.m[1][2] - a.m[0][2] * a.m[1][1]) * id;
  inv.m[1][0] = (a.m[1][2] * a.m[2][0] - a.m[1][0] * a.m[2][2]) * id;
  inv.m[1][1] = (a.m[0][0] * a.m[2][2] - a.m[0][2] * a.m[2][0]) * id;
  inv.m[1][2] = (a.m[0][2] * a.m[1][0] - a.m[0][0] * a.m[1][2]) * id;
  inv.m[2][0] = (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]) * id;
  inv.m[2][1] = (a.m[0][1] * a.m[2][0] - a.m[0][0] * a.m[2][1]) * id;
  inv.m[2][2] = (a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]) * id;
  BrelMat4 r = FromMat3(inv);
  // From p' = p * A + t follows p = p' * inv - t * inv. Scale 2 with translation (4, 0, 0) gives
  // scale 0.5 and translation (-2, 0, 0), so x = 1 goes to 6 and back to 1.
  r.SetTranslation(-inv.Transform(GetTranslation()));
  return r;
}

BrelMat4 BrelMat4::Inverse() const {
  // Gauss-Jordan with partial pivoting on a copy.
  float a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int i = c + 1; i < 4; ++i)
      if (BrelMath::Abs(a[i][c]) > BrelMath::Abs(a[p][c])) p = i;
    // p holds the largest entry left in the column, so zero here means no usable pivot remains.
    if (a[p][c] == 0.0f) return BrelMat4();
    if (p != c)
      for (int j = 0; j < 8; ++j) {
        const float t = a[c][j];
        a[c][j] = a[p][j];
        a[p][j] = t;
      }
    // Taken before the loop, which overwrites a[c][c] with 1; f below is saved for the same
    // reason.
    const float inv = 1.0f / a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] *= inv;
    // Clears the column above and below the pivot, so no back substitution is needed and the right
    // half ends as the inverse.
    for (int i = 0; i < 4; ++i) {
      if (i == c) continue;
      const float f = a[i][c];
      if (f == 0.0f) continue;
      for (int j = 0; j < 8; ++j) a[i][j] -= f * a[c][j];
    }
  }
  BrelMat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a[i][j + 4];
  return r;
}

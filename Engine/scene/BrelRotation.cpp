/*
 * Composes two axis-angle rotations by turning each into a quaternion, multiplying them and
 * reading an axis and an angle in degrees back from the product.
 */
#include "Engine/scene/BrelRotation.h"

#include "Engine/scene/BrelMath.h"

namespace {
struct Quat {
  float w, x, y, z;
};

Quat FromAxisAngle(const BrelVec3& axis, float degrees) {
  const float h = degrees * 0.5f * BrelMath::M_DEG2RAD;
  const float s = BrelMath::Sin(h);
  return {BrelMath::Cos(h), axis.x * s, axis.y * s, axis.z * s};
}
}  // namespace

BrelRotation BrelRotation::operator*(const BrelRotation& o) const {
  // Row vectors: applying a then b is the quaternion product qb * qa.
  const Quat a = FromAxisAngle(axis, angle);
  const Quat b = FromAxisAngle(o.axis, o.angle);
  Quat q;
  q.w = b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z;
  q.x = b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y;
  q.y = b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x;
  q.z = b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w;
  // q and -q are the same rotation; choosing w >= 0 takes the shorter turn, so 170 then 170
  // degrees about one axis comes back as 20 about its opposite.
  if (q.w < 0.0f) {
    q.w = -q.w;
    q.x = -q.x;
    q.y = -q.y;
    q.z = -q.z;
  }
  const float vlen = BrelMath::Sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  BrelRotation r;
  // No vector part means no turn: this also avoids dividing by zero below.
  if (vlen == 0.0f) {
    r.axis = axis;
    r.angle = 0.0f;
    return r;
  }
  r.axis = BrelVec3(q.x / vlen, q.y / vlen, q.z / vlen);
  r.angle = 2.0f * BrelMath::Atan2(vlen, q.w) * BrelMath::M_RAD2DEG;
  return r;
}

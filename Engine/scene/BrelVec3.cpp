/*
 * Defines the constant vectors and the members that need a square root or arctangent; Normalize
 * gets its length through Length.
 */
#include "Engine/scene/BrelVec3.h"

#include "Engine/scene/BrelMath.h"

const BrelVec3 BrelVec3::ZERO{0.0f, 0.0f, 0.0f};
const BrelVec3 BrelVec3::UNIT_X{1.0f, 0.0f, 0.0f};
const BrelVec3 BrelVec3::UNIT_Y{0.0f, 1.0f, 0.0f};
const BrelVec3 BrelVec3::UNIT_Z{0.0f, 0.0f, 1.0f};

float BrelVec3::Length() const { return BrelMath::Sqrt(LengthSq()); }

float BrelVec3::Normalize() {
  const float len = Length();
  if (len > 0.0f) {
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
  }
  return len;
}

BrelAngles BrelVec3::ToAngles() const {
  const float h = BrelMath::Sqrt(x * x + z * z);
  // Straight up, (0, 1, 0), has h 0 and gives pitch -90 and yaw 0.
  return {BrelMath::Atan2(-y, h) * BrelMath::M_RAD2DEG, BrelMath::Atan2(x, z) * BrelMath::M_RAD2DEG, 0.0f};
}

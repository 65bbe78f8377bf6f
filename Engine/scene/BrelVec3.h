#pragma once
// Three-float vector: positions, directions, velocities (row vectors; see
// BrelMat4 for the convention). Lengths here use the IEEE square root;
// simulation code that the Parts tie to FastInvSqrt calls that instead.
#include "Engine/scene/BrelAngles.h"

class BrelVec3 {
 public:
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr BrelVec3() = default;
  constexpr BrelVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  static const BrelVec3 ZERO;
  static const BrelVec3 UNIT_X;
  static const BrelVec3 UNIT_Y;
  static const BrelVec3 UNIT_Z;

  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }

  BrelVec3 operator+(const BrelVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  BrelVec3 operator-(const BrelVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  BrelVec3 operator-() const { return {-x, -y, -z}; }
  BrelVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  BrelVec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  BrelVec3& operator+=(const BrelVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  BrelVec3& operator-=(const BrelVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  BrelVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const BrelVec3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const BrelVec3& o) const { return !(*this == o); }

  float Dot(const BrelVec3& o) const { return x * o.x + y * o.y + z * o.z; }
  BrelVec3 Cross(const BrelVec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float LengthSq() const { return x * x + y * y + z * z; }
  float Length() const;
  // Normalises in place; a zero vector stays zero. Returns the old length.
  float Normalize();
  BrelVec3 Normalized() const { BrelVec3 v = *this; v.Normalize(); return v; }

  // Direction angles in degrees: pitch = atan2(-y, horizontal length), yaw =
  // atan2(x, z) (the heading whose (sin, 0, cos) points along the vector),
  // roll 0.
  BrelAngles ToAngles() const;
};

inline BrelVec3 operator*(float s, const BrelVec3& v) { return v * s; }

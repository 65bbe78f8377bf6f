#pragma once
// Euler angles in degrees: pitch about X, yaw about Y, roll about Z. A
// rotation with these angles applies roll first, then pitch, then yaw
// (row vectors: Rz * Rx * Ry).
class BrelAngles {
 public:
  float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
  constexpr BrelAngles() = default;
  constexpr BrelAngles(float p, float y, float r) : pitch(p), yaw(y), roll(r) {}
  float& operator[](int i) { return (&pitch)[i]; }
  float operator[](int i) const { return (&pitch)[i]; }
};

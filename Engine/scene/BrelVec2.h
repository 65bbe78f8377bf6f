/*
 * Holds a pair of floats with componentwise arithmetic; the operators return new vectors and leave
 * their operands as they were.
 */
#pragma once
class BrelVec2 {
 public:
  float x = 0.0f, y = 0.0f;
  constexpr BrelVec2() = default;
  constexpr BrelVec2(float ax, float ay) : x(ax), y(ay) {}
  BrelVec2 operator+(const BrelVec2& o) const { return {x + o.x, y + o.y}; }
  BrelVec2 operator-(const BrelVec2& o) const { return {x - o.x, y - o.y}; }
  BrelVec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const BrelVec2& o) const { return x == o.x && y == o.y; }
};

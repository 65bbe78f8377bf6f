/*
 * Holds four unclamped float channels that start as opaque white; equality is exact, so colours
 * differing by a rounding error are unequal.
 */
#pragma once
// Colour with float components 0 to 1.
class BrelColor {
 public:
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  constexpr BrelColor() = default;
  constexpr BrelColor(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
  bool operator==(const BrelColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const BrelColor& o) const { return !(*this == o); }
};

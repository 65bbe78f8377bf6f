#pragma once
// The engine's math constants and the project's one implementation of the
// transcendental functions the simulation uses.
//
// Every client of a lockstep match must compute the same bits from the same
// inputs, whatever compiler, standard library or processor it was built
// with. The C library's sinf, cosf, atan2f and powf differ between
// libraries, so simulation code calls BrelMath::Sin, Cos, Atan2, Pow and
// Sqrt instead: plain single-precision arithmetic (range reduction and
// polynomials), no fused multiply-add (the build has -ffp-contract=off), no
// processor estimate instructions. Sqrt is the IEEE square root, which is
// exact everywhere. Accuracy: Sin, Cos and Atan2 within a few float ulps,
// Pow within a few millionths relative.
#include <cstdint>

class BrelMath {
 public:
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float HALF_PI = 1.57079632679489661923f;
  static constexpr float TWO_PI = 6.28318530717958647692f;
  static constexpr float M_DEG2RAD = 0.0174532925199432957692f;
  static constexpr float M_RAD2DEG = 57.2957795130823208768f;
  static constexpr float EPSILON = 1e-6f;

  // Reciprocal square-root seed table: 512 mantissas, indexed by the lowest
  // exponent bit and the top eight mantissa bits of the argument (bits 15
  // to 23). Fixed in source; a test checks its checksum.
  static const uint32_t iSqrt[512];

  // 1/sqrt(x) as every length of the simulation computes it: the seed from
  // iSqrt with exponent field (380 - e) >> 1, then two Newton steps
  // r = r * (1.5 - 0.5 * x * r * r), evaluated left to right.
  static float FastInvSqrt(float x);

  // Reciprocal of lane 0, lanes 1 to 3 pass through: a software estimate
  // (exponent trick and one Newton step, about the accuracy of a processor
  // estimate) refined once as 2r - a*r*r.
  static void RcpNewton(float (&lanes)[4]);
  static float RcpNewton(float a);

  static float Sin(float x);
  static float Cos(float x);
  static float Tan(float x);  // Sin / Cos
  static float Atan2(float y, float x);
  static float Pow(float x, float y);
  // Through Atan2 and Sqrt; arguments outside [-1, 1] are clamped.
  static float Acos(float x);
  static float Sqrt(float x);
  static float Abs(float x) { return x < 0.0f ? -x : x; }

  // Wraps an angle (radians) into [-PI, PI] by one addition or subtraction
  // of TWO_PI, as the match code does.
  static float WrapPi(float a) {
    if (a > PI) return a - TWO_PI;
    if (a < -PI) return a + TWO_PI;
    return a;
  }

  // Bit pattern of a float and back (for golden-bit tests and hashing).
  static uint32_t Bits(float f);
  static float FromBits(uint32_t u);
};

// The simulation's math must give the same bits in every build (see
// GoldenBits.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Engine/scene/BrelMat3.h"
#include "Engine/scene/BrelMath.h"
#include "Engine/scene/BrelRotation.h"
#include "GoldenBits.h"

namespace {

// Inputs from a fixed generator over a range, plus the edges.
struct Inputs {
  // Each Inputs starts from this same seed, so each digest sees a repeatable sequence. Changing
  // the seed or the step constants changes the inputs behind the golden digests.
  uint32_t s = 12345u;
  float Next(float lo, float hi) {
    // The step relies on unsigned arithmetic wrapping modulo 2^32.
    s = s * 1664525u + 1013904223u;
    // Only the top 24 bits are used, because a float holds them exactly; dividing by 2^24 gives a
    // fraction from 0 to just under 1. With s = 0x80000000 the fraction is 8388608 / 16777216 =
    // 0.5, which over -50 to 50 yields 0.
    return lo + (hi - lo) * (static_cast<float>(s >> 8) / 16777216.0f);
  }
};

uint64_t Digest1(const std::function<float(float)>& f, float lo, float hi, int n) {
  Inputs in;
  uint64_t h = kFnvStart;
  // Results are hashed as bit patterns in draw order, so there is no tolerance: a change in the
  // last bit of one result is meant to show.
  for (int i = 0; i < n; ++i) h = Fnv(h, BrelMath::Bits(f(in.Next(lo, hi))));
  return h;
}

uint64_t Digest2(const std::function<float(float, float)>& f, float lo, float hi, float lo2, float hi2, int n) {
  Inputs in;
  uint64_t h = kFnvStart;
  for (int i = 0; i < n; ++i) {
    // The two draws are separate statements because the evaluation order of function arguments is
    // unspecified; drawn inside the call, a and b could swap between compilers.
    const float a = in.Next(lo, hi);
    const float b = in.Next(lo2, hi2);
    h = Fnv(h, BrelMath::Bits(f(a, b)));
  }
  return h;
}

void Check(const char* what, uint64_t got, uint64_t golden) { CheckGolden(what, got, golden); }

}  // namespace

TEST(BrelMathTest, ISqrtTableChecksum) {
  uint64_t h = kFnvStart;
  for (uint32_t v : BrelMath::iSqrt) h = Fnv(h, v);
  Check("iSqrt", h, 0xCF73BCF3377B7B78ull);
  // Every entry is a mantissa (23 bits).
  for (uint32_t v : BrelMath::iSqrt) EXPECT_LE(v, 0x7FFFFFu);
}

TEST(BrelMathTest, GoldenBits) {
  // The sample count and the ranges below are part of each golden value; changing one calls for a
  // new digest.
  constexpr int N = 20000;
  Check("Sin", Digest1(BrelMath::Sin, -50.0f, 50.0f, N), 0xF8415D8EA69546B3ull);
  Check("Cos", Digest1(BrelMath::Cos, -50.0f, 50.0f, N), 0x85BF438ED8701454ull);
  Check("Atan2", Digest2(BrelMath::Atan2, -100.0f, 100.0f, -100.0f, 100.0f, N), 0xE2BA7124E19D7F59ull);
  Check("Pow", Digest2(BrelMath::Pow, 0.0f, 20.0f, -4.0f, 4.0f, N), 0x107FA66C2092DD15ull);
  Check("Acos", Digest1(BrelMath::Acos, -1.0f, 1.0f, N), 0x8861987AE4F612FDull);
  Check("Sqrt", Digest1(BrelMath::Sqrt, 0.0f, 10000.0f, N), 0xB72C3B2D5FA4B9E4ull);
  Check("FastInvSqrt", Digest1(BrelMath::FastInvSqrt, 1e-4f, 1e4f, N), 0x74E926576AA2EA54ull);
  // The lambda picks the scalar form; RcpNewton also takes an array, so the bare name would be
  // ambiguous here.
  Check("RcpNewton", Digest1([](float x) { return BrelMath::RcpNewton(x); }, 0.01f, 100.0f, N), 0x900CD68EA2E4CE8Aull);
  // Composite users: angles of a rotation matrix and rotation products.
  Check("ToAngles", Digest2([](float a, float b) {
          const BrelAngles an = (BrelMat3::RotationX(a) * BrelMat3::RotationY(b)).ToAngles();
          // Unequal weights make two swapped angles change the sum.
          return an.pitch + an.yaw * 3.0f + an.roll * 7.0f;
        }, -3.0f, 3.0f, -3.0f, 3.0f, 2000), 0x960B0BB4A27EDC15ull);
  Check("Rotation", Digest2([](float a, float b) {
          const BrelRotation r = BrelRotation(BrelVec3(0, 1, 0), a * 50.0f) * BrelRotation(BrelVec3(1, 0, 0), b * 50.0f);
          return r.angle + r.axis.x + r.axis.y * 2.0f + r.axis.z * 4.0f;
        }, -3.0f, 3.0f, -3.0f, 3.0f, 2000), 0xDBB088DBC8BCAA5Full);
}

TEST(BrelMathTest, AccuracyAgainstTheCLibrary) {
  // One stream feeds all the checks in the loop, so an added draw shifts the inputs of those after
  // it.
  Inputs in;
  for (int i = 0; i < 20000; ++i) {
    const float x = in.Next(-20.0f, 20.0f);
    EXPECT_NEAR(BrelMath::Sin(x), std::sin(static_cast<double>(x)), 2e-6) << x;
    EXPECT_NEAR(BrelMath::Cos(x), std::cos(static_cast<double>(x)), 2e-6) << x;
    const float y = in.Next(-20.0f, 20.0f);
    EXPECT_NEAR(BrelMath::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)), 2e-6) << y << "," << x;
    const float b = in.Next(0.01f, 10.0f), e = in.Next(-3.0f, 3.0f);
    // Pow is compared as a ratio because results run from about 1e-6 to 1e6, too wide for one
    // absolute tolerance. The base starts at 0.01, which keeps the divisor above zero.
    const double want = std::pow(static_cast<double>(b), static_cast<double>(e));
    EXPECT_NEAR(BrelMath::Pow(b, e) / want, 1.0, 5e-6) << b << "^" << e;
    const float u = in.Next(-1.0f, 1.0f);
    EXPECT_NEAR(BrelMath::Acos(u), std::acos(static_cast<double>(u)), 4e-6) << u;
    const float s = in.Next(1e-3f, 1e3f);
    EXPECT_NEAR(BrelMath::FastInvSqrt(s) * std::sqrt(static_cast<double>(s)), 1.0, 1e-6) << s;
    EXPECT_NEAR(BrelMath::RcpNewton(s) * static_cast<double>(s), 1.0, 1e-4) << s;
  }
}

TEST(BrelMathTest, EdgeCases) {
  EXPECT_EQ(BrelMath::Atan2(0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(BrelMath::Atan2(1.0f, 0.0f), BrelMath::HALF_PI);
  EXPECT_FLOAT_EQ(BrelMath::Atan2(0.0f, -1.0f), BrelMath::PI);
  // Both arguments negative means the third quadrant: -135 degrees, not the 45 that the plain
  // quotient 1 would give.
  EXPECT_FLOAT_EQ(BrelMath::Atan2(-1.0f, -1.0f), -0.75f * BrelMath::PI);
  EXPECT_EQ(BrelMath::Pow(2.0f, 10.0f), 1024.0f);
  // A negative base works with a whole exponent and keeps its sign when that is odd; a fractional
  // exponent gives NaN.
  EXPECT_EQ(BrelMath::Pow(-2.0f, 3.0f), -8.0f);
  EXPECT_TRUE(std::isnan(BrelMath::Pow(-2.0f, 0.5f)));
  EXPECT_EQ(BrelMath::Pow(0.0f, 2.0f), 0.0f);
  EXPECT_EQ(BrelMath::Pow(5.0f, 0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(BrelMath::Sin(NAN)));
  EXPECT_TRUE(std::isnan(BrelMath::Cos(INFINITY)));
  EXPECT_EQ(BrelMath::Sin(0.0f), 0.0f);
  EXPECT_EQ(BrelMath::Cos(0.0f), 1.0f);
  // A zero length stays finite (0 * huge seed) and gives length 0.
  EXPECT_EQ(0.0f * BrelMath::FastInvSqrt(0.0f), 0.0f);
  // x times 1/sqrt(x) is sqrt(x): 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(4.0f * BrelMath::FastInvSqrt(4.0f), 2.0f);
  float lanes[4] = {5.0f, 1.0f, 2.0f, 3.0f};
  // The array form replaces lane 0 with its reciprocal, 5 to about 0.2; lanes 1 and 3 must come
  // back unchanged.
  BrelMath::RcpNewton(lanes);
  EXPECT_NEAR(lanes[0], 0.2f, 1e-5f);
  EXPECT_EQ(lanes[1], 1.0f);
  EXPECT_EQ(lanes[3], 3.0f);
  // About 3.64 wraps to -2.64. Exact equality demands the same bits as a single subtraction of
  // TWO_PI.
  EXPECT_EQ(BrelMath::WrapPi(BrelMath::PI + 0.5f), BrelMath::PI + 0.5f - BrelMath::TWO_PI);
  EXPECT_EQ(BrelMath::WrapPi(-BrelMath::PI - 0.5f), -BrelMath::PI - 0.5f + BrelMath::TWO_PI);
}

TEST(BrelMathTest, YawConventions) {
  // Yaw a faces along (sin a, 0, cos a); the yaw toward a point is
  // atan2(dx, dz); ToAngles reads it back in degrees.
  const float a = 0.7f;
  const BrelMat3 r = BrelMat3::RotationY(a);
  const BrelVec3 f = r.Transform(BrelVec3::UNIT_Z);
  EXPECT_NEAR(f.x, std::sin(a), 1e-6);
  EXPECT_NEAR(f.z, std::cos(a), 1e-6);
  EXPECT_NEAR(r.ToAngles().yaw * BrelMath::M_DEG2RAD, a, 1e-6);
  EXPECT_NEAR(f.ToAngles().yaw * BrelMath::M_DEG2RAD, a, 1e-6);
  // Three angles of different size and sign, so a swapped axis or a flipped sign cannot pass the
  // round trip.
  const BrelAngles an = BrelMat3::FromAngles(BrelAngles(20.0f, -35.0f, 10.0f)).ToAngles();
  EXPECT_NEAR(an.pitch, 20.0f, 1e-4);
  EXPECT_NEAR(an.yaw, -35.0f, 1e-4);
  EXPECT_NEAR(an.roll, 10.0f, 1e-4);
}

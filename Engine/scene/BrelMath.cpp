/*
 * Computes roots, reciprocals, trigonometry and powers in single precision from bit patterns and
 * short polynomials. Sin and Cos share Reduce, which folds the angle to an eighth of a turn either
 * side of zero and picks the polynomial by quadrant. Atan2 folds its ratio before AtanPos, Acos is
 * built on Atan2 and Sqrt, and Pow is Exp2 of y * Log2(x) once the special cases are gone. The
 * grouping of each expression is part of its result: reordering terms changes the low bits.
 */
#include "Engine/scene/BrelMath.h"

#include <cmath>
#include <cstring>
#include <limits>

const uint32_t BrelMath::iSqrt[512] = {
0x34D7C3u, 0x347DC7u, 0x342452u, 0x33CB61u, 0x3372F3u, 0x331B07u, 0x32C39Cu, 0x326CB0u,
0x321643u, 0x31C053u, 0x316ADEu, 0x3115E5u, 0x30C165u, 0x306D5Eu, 0x3019CEu, 0x2FC6B4u,
0x2F7410u, 0x2F21DFu, 0x2ED022u, 0x2E7ED7u, 0x2E2DFDu, 0x2DDD93u, 0x2D8D97u, 0x2D3E0Au,
0x2CEEEAu, 0x2CA036u, 0x2C51EDu, 0x2C040Eu, 0x2BB698u, 0x2B698Au, 0x2B1CE4u, 0x2AD0A4u,
0x2A84CAu, 0x2A3955u, 0x29EE43u, 0x29A395u, 0x295948u, 0x290F5Du, 0x28C5D2u, 0x287CA7u,
0x2833DBu, 0x27EB6Du, 0x27A35Cu, 0x275BA7u, 0x27144Fu, 0x26CD51u, 0x2686ADu, 0x264063u,
0x25FA72u, 0x25B4D8u, 0x256F96u, 0x252AAAu, 0x24E615u, 0x24A1D4u, 0x245DE8u, 0x241A4Fu,
0x23D70Au, 0x239417u, 0x235177u, 0x230F27u, 0x22CD28u, 0x228B78u, 0x224A18u, 0x220907u,
0x21C843u, 0x2187CDu, 0x2147A4u, 0x2107C7u, 0x20C835u, 0x2088EFu, 0x2049F3u, 0x200B41u,
0x1FCCD9u, 0x1F8EB9u, 0x1F50E1u, 0x1F1351u, 0x1ED608u, 0x1E9906u, 0x1E5C4Au, 0x1E1FD4u,
0x1DE3A2u, 0x1DA7B6u, 0x1D6C0Du, 0x1D30A7u, 0x1CF585u, 0x1CBAA5u, 0x1C8008u, 0x1C45ABu,
0x1C0B90u, 0x1BD1B6u, 0x1B981Cu, 0x1B5EC1u, 0x1B25A6u, 0x1AECC9u, 0x1AB42Bu, 0x1A7BCBu,
0x1A43A8u, 0x1A0BC2u, 0x19D419u, 0x199CACu, 0x19657Bu, 0x192E85u, 0x18F7CAu, 0x18C149u,
0x188B03u, 0x1854F6u, 0x181F23u, 0x17E988u, 0x17B426u, 0x177EFCu, 0x174A0Au, 0x17154Fu,
0x16E0CBu, 0x16AC7Eu, 0x167867u, 0x164486u, 0x1610DAu, 0x15DD64u, 0x15AA22u, 0x157715u,
0x15443Cu, 0x151197u, 0x14DF25u, 0x14ACE6u, 0x147ADAu, 0x144900u, 0x141758u, 0x13E5E3u,
0x13B49Eu, 0x13838Bu, 0x1352A8u, 0x1321F6u, 0x12F174u, 0x12C122u, 0x129100u, 0x12610Du,
0x123148u, 0x1201B3u, 0x11D24Bu, 0x11A312u, 0x117407u, 0x114529u, 0x111678u, 0x10E7F4u,
0x10B99Cu, 0x108B72u, 0x105D73u, 0x102FA0u, 0x1001F8u, 0x0FD47Cu, 0x0FA72Au, 0x0F7A04u,
0x0F4D08u, 0x0F2036u, 0x0EF38Eu, 0x0EC710u, 0x0E9ABBu, 0x0E6E8Fu, 0x0E428Du, 0x0E16B3u,
0x0DEB01u, 0x0DBF78u, 0x0D9417u, 0x0D68DDu, 0x0D3DCBu, 0x0D12E0u, 0x0CE81Cu, 0x0CBD7Fu,
0x0C9309u, 0x0C68B9u, 0x0C3E8Fu, 0x0C148Bu, 0x0BEAADu, 0x0BC0F4u, 0x0B9760u, 0x0B6DF1u,
0x0B44A7u, 0x0B1B82u, 0x0AF281u, 0x0AC9A4u, 0x0AA0ECu, 0x0A7857u, 0x0A4FE5u, 0x0A2797u,
0x09FF6Cu, 0x09D764u, 0x09AF7Fu, 0x0987BDu, 0x09601Cu, 0x09389Eu, 0x091142u, 0x08EA08u,
0x08C2EFu, 0x089BF8u, 0x087522u, 0x084E6Du, 0x0827D8u, 0x080165u, 0x07DB12u, 0x07B4DFu,
0x078ECDu, 0x0768DAu, 0x074308u, 0x071D55u, 0x06F7C1u, 0x06D24Du, 0x06ACF7u, 0x0687C1u,
0x0662AAu, 0x063DB1u, 0x0618D6u, 0x05F41Au, 0x05CF7Cu, 0x05AAFCu, 0x05869Au, 0x056255u,
0x053E2Eu, 0x051A24u, 0x04F638u, 0x04D268u, 0x04AEB5u, 0x048B1Fu, 0x0467A6u, 0x044449u,
0x042108u, 0x03FDE4u, 0x03DADBu, 0x03B7EEu, 0x03951Du, 0x037268u, 0x034FCEu, 0x032D4Fu,
0x030AEBu, 0x02E8A2u, 0x02C675u, 0x02A461u, 0x028269u, 0x02608Bu, 0x023EC7u, 0x021D1Du,
0x01FB8Eu, 0x01DA18u, 0x01B8BCu, 0x01977Au, 0x017651u, 0x015542u, 0x01344Cu, 0x01136Fu,
0x00F2ABu, 0x00D200u, 0x00B16Eu, 0x0090F5u, 0x007094u, 0x00504Bu, 0x00301Bu, 0x001003u,
0x7FC018u, 0x7F40D7u, 0x7EC253u, 0x7E448Bu, 0x7DC77Cu, 0x7D4B25u, 0x7CCF84u, 0x7C5497u,
0x7BDA5Du, 0x7B60D4u, 0x7AE7FBu, 0x7A6FCFu, 0x79F84Fu, 0x798179u, 0x790B4Cu, 0x7895C7u,
0x7820E7u, 0x77ACACu, 0x773913u, 0x76C61Bu, 0x7653C4u, 0x75E20Au, 0x7570EEu, 0x75006Du,
0x749087u, 0x742139u, 0x73B282u, 0x734462u, 0x72D6D7u, 0x7269DEu, 0x71FD79u, 0x7191A3u,
0x71265Eu, 0x70BBA7u, 0x70517Du, 0x6FE7E0u, 0x6F7ECDu, 0x6F1643u, 0x6EAE42u, 0x6E46C8u,
0x6DDFD5u, 0x6D7966u, 0x6D137Cu, 0x6CAE14u, 0x6C492Du, 0x6BE4C8u, 0x6B80E2u, 0x6B1D7Au,
0x6ABA90u, 0x6A5822u, 0x69F630u, 0x6994B8u, 0x6933BAu, 0x68D334u, 0x687325u, 0x68138Du,
0x67B46Au, 0x6755BDu, 0x66F782u, 0x6699BBu, 0x663C66u, 0x65DF81u, 0x65830Du, 0x652707u,
0x64CB70u, 0x647047u, 0x64158Au, 0x63BB39u, 0x636153u, 0x6307D7u, 0x62AEC5u, 0x62561Bu,
0x61FDD8u, 0x61A5FDu, 0x614E88u, 0x60F778u, 0x60A0CCu, 0x604A85u, 0x5FF4A1u, 0x5F9F1Fu,
0x5F49FFu, 0x5EF53Fu, 0x5EA0E0u, 0x5E4CE1u, 0x5DF940u, 0x5DA5FDu, 0x5D5318u, 0x5D0090u,
0x5CAE63u, 0x5C5C92u, 0x5C0B1Cu, 0x5BB9FFu, 0x5B693Du, 0x5B18D3u, 0x5AC8C1u, 0x5A7906u,
0x5A29A3u, 0x59DA96u, 0x598BDEu, 0x593D7Cu, 0x58EF6Eu, 0x58A1B4u, 0x58544Eu, 0x58073Au,
0x57BA78u, 0x576E08u, 0x5721E9u, 0x56D61Au, 0x568A9Bu, 0x563F6Cu, 0x55F48Cu, 0x55A9F9u,
0x555FB5u, 0x5515BEu, 0x54CC13u, 0x5482B5u, 0x5439A2u, 0x53F0DBu, 0x53A85Eu, 0x53602Bu,
0x531842u, 0x52D0A3u, 0x52894Cu, 0x52423Du, 0x51FB76u, 0x51B4F6u, 0x516EBDu, 0x5128CBu,
0x50E31Eu, 0x509DB7u, 0x505894u, 0x5013B7u, 0x4FCF1Du, 0x4F8AC7u, 0x4F46B5u, 0x4F02E5u,
0x4EBF58u, 0x4E7C0Cu, 0x4E3902u, 0x4DF639u, 0x4DB3B1u, 0x4D7169u, 0x4D2F62u, 0x4CED99u,
0x4CAC10u, 0x4C6AC6u, 0x4C29B9u, 0x4BE8EBu, 0x4BA85Au, 0x4B6807u, 0x4B27F0u, 0x4AE816u,
0x4AA878u, 0x4A6915u, 0x4A29EEu, 0x49EB02u, 0x49AC50u, 0x496DD9u, 0x492F9Bu, 0x48F198u,
0x48B3CDu, 0x48763Bu, 0x4838E2u, 0x47FBC1u, 0x47BED7u, 0x478226u, 0x4745ABu, 0x470968u,
0x46CD5Au, 0x469184u, 0x4655E3u, 0x461A77u, 0x45DF41u, 0x45A440u, 0x456974u, 0x452EDBu,
0x44F477u, 0x44BA47u, 0x44804Au, 0x444681u, 0x440CEAu, 0x43D385u, 0x439A54u, 0x436154u,
0x432885u, 0x42EFE9u, 0x42B77Du, 0x427F42u, 0x424738u, 0x420F5Eu, 0x41D7B4u, 0x41A03Au,
0x4168F0u, 0x4131D5u, 0x40FAE9u, 0x40C42Bu, 0x408D9Cu, 0x40573Bu, 0x402109u, 0x3FEB03u,
0x3FB52Cu, 0x3F7F81u, 0x3F4A04u, 0x3F14B3u, 0x3EDF8Fu, 0x3EAA97u, 0x3E75CBu, 0x3E412Bu,
0x3E0CB6u, 0x3DD86Du, 0x3DA44Fu, 0x3D705Bu, 0x3D3C92u, 0x3D08F4u, 0x3CD57Fu, 0x3CA235u,
0x3C6F14u, 0x3C3C1Du, 0x3C094Fu, 0x3BD6AAu, 0x3BA42Eu, 0x3B71DBu, 0x3B3FAFu, 0x3B0DADu,
0x3ADBD2u, 0x3AAA1Fu, 0x3A7893u, 0x3A472Fu, 0x3A15F2u, 0x39E4DCu, 0x39B3EDu, 0x398324u,
0x395282u, 0x392206u, 0x38F1AFu, 0x38C17Fu, 0x389174u, 0x38618Fu, 0x3831CFu, 0x380234u,
0x37D2BDu, 0x37A36Cu, 0x37743Eu, 0x374535u, 0x371651u, 0x36E790u, 0x36B8F3u, 0x368A79u,
0x365C23u, 0x362DF0u, 0x35FFE0u, 0x35D1F3u, 0x35A429u, 0x357681u, 0x3548FBu, 0x351B98u,
};

uint32_t BrelMath::Bits(float f) {
  uint32_t u;
  // Copying the bytes is the defined way to reinterpret a float; a pointer cast would break the
  // aliasing rules.
  std::memcpy(&u, &f, 4);
  return u;
}

float BrelMath::FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Expects x >= 0, since the sign bit is dropped from the seed. For x = 0 the Newton steps only
// multiply the seed by 1.5, so the result is large but finite, and x times it is still 0.
float BrelMath::FastInvSqrt(float x) {
  const uint32_t bits = Bits(x);
  const uint32_t e = (bits >> 23) & 0xFFu;
  // Halves and negates the exponent. For x = 2, e is 128 and the new field is 126, which puts the
  // seed in [0.5, 1), where 0.707 lies.
  const uint32_t exponent = ((380u - e) >> 1) & 0xFFu;
  // The lowest exponent bit selects the table half, because halving an odd exponent leaves a
  // factor of sqrt(2) that the mantissa must absorb.
  float r = FromBits((exponent << 23) | iSqrt[(bits >> 15) & 511u]);
  r = r * (1.5f - 0.5f * x * r * r);
  r = r * (1.5f - 0.5f * x * r * r);
  return r;
}

float BrelMath::RcpNewton(float a) {
  // Subtracting the bit pattern negates the exponent. For a = 2 the seed is about 0.4747, and the
  // two refinements give 0.4987 and then 0.499997. For a = +0 the last line overflows to infinity.
  float r = FromBits(0x7EF311C3u - Bits(a));
  r = r * (2.0f - a * r);  // the estimate
  return 2.0f * r - a * r * r;
}

void BrelMath::RcpNewton(float (&lanes)[4]) { lanes[0] = RcpNewton(lanes[0]); }

float BrelMath::Sqrt(float x) { return std::sqrt(x); }

namespace {

// pi/2 in three parts; the first two have short mantissas so that k * part
// is exact for the |k| of any angle the game uses.
constexpr float kPio2Hi = 1.5703125f;
constexpr float kPio2Mid = 4.83751296997070312500e-04f;
constexpr float kPio2Lo = 7.54978995489188216e-08f;
constexpr float kTwoOverPi = 0.636619772367581343076f;

float RoundToInt(float v, int& k) {
  // Round half away from zero without the C library.
  const float h = v >= 0.0f ? v + 0.5f : v - 0.5f;
  k = static_cast<int>(h);
  return static_cast<float>(k);
}

// Holds only for the reduced range. The small correction is added to r last, so r keeps its low
// bits.
float SinPoly(float r) {
  const float z = r * r;
  return r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
}

float CosPoly(float r) {
  const float z = r * r;
  return 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
}

// Reduces x to r in [-pi/4, pi/4] with x = r + q * pi/2; q modulo 4.
bool Reduce(float x, float& r, int& q) {
  // x == x fails only for NaN. Sin and Cos turn this false into a NaN result.
  if (!(x == x) || x == std::numeric_limits<float>::infinity() || x == -std::numeric_limits<float>::infinity())
    return false;
  if (x > 8388608.0f || x < -8388608.0f) {
    // No float this large carries a fraction of a turn; answer as for 0.
    r = 0.0f;
    q = 0;
    return true;
  }
  int k;
  const float fk = RoundToInt(x * kTwoOverPi, k);
  // Subtracts the largest part first: that step cancels most of x, and the smaller parts then
  // restore the digits of pi/2 that kPio2Hi lacks. For x = 3, k is 2 and r is about -0.1416, so
  // Sin returns -SinPoly(r), about 0.1411.
  r = ((x - fk * kPio2Hi) - fk * kPio2Mid) - fk * kPio2Lo;
  // The mask also works for negative k: -1 & 3 is 3, the quadrant three quarter turns on.
  q = k & 3;
  return true;
}

}  // namespace

float BrelMath::Sin(float x) {
  float r;
  int q;
  if (!Reduce(x, r, q)) return std::numeric_limits<float>::quiet_NaN();
  switch (q) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
  }
}

float BrelMath::Cos(float x) {
  float r;
  int q;
  if (!Reduce(x, r, q)) return std::numeric_limits<float>::quiet_NaN();
  // The same quadrants as in Sin, moved on by one, since cos(x) = sin(x + pi/2).
  switch (q) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
  }
}

float BrelMath::Tan(float x) { return Sin(x) / Cos(x); }

namespace {

// atan for x >= 0.
float AtanPos(float x) {
  float base = 0.0f;
  // Both folds bring x within tan(pi/8), about 0.414, of zero, where the short polynomial is
  // accurate. The first uses atan(x) = pi/2 - atan(1/x), the second atan(x) = pi/4 + atan((x - 1)
  // / (x + 1)); x = 1 becomes 0 and returns pi/4.
  if (x > 2.414213562373095f) {
    base = BrelMath::HALF_PI;
    x = -1.0f / x;
  } else if (x > 0.4142135623730950f) {
    base = 0.7853981633974483f;
    x = (x - 1.0f) / (x + 1.0f);
  }
  const float z = x * x;
  return base + ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * x + x);
}

}  // namespace

float BrelMath::Atan2(float y, float x) {
  if (!(x == x) || !(y == y)) return std::numeric_limits<float>::quiet_NaN();
  // Avoids dividing by zero, and (0, 0) yields 0. The sign of a zero is ignored throughout, so y =
  // -0 with a negative x gives PI, where the C library gives -PI.
  if (x == 0.0f) {
    if (y > 0.0f) return HALF_PI;
    if (y < 0.0f) return -HALF_PI;
    return 0.0f;
  }
  const float ax = Abs(x), ay = Abs(y);
  float a;
  const float inf = std::numeric_limits<float>::infinity();
  // Infinite arguments are settled first because inf / inf would be NaN. The finite cases divide
  // the smaller magnitude by the larger, so the ratio never exceeds 1.
  if (ax == inf && ay == inf) a = 0.7853981633974483f;
  else if (ax == inf) a = 0.0f;
  else if (ay == inf) a = HALF_PI;
  else if (ay <= ax) a = AtanPos(ay / ax);
  else a = HALF_PI - AtanPos(ax / ay);
  // The angle is mirrored for negative x before y's sign is applied. For (y, x) = (-1, -1), a goes
  // from pi/4 to 3 pi/4 and the result is -3 pi/4.
  if (x < 0.0f) a = PI - a;
  return y < 0.0f ? -a : a;
}

namespace {

// log2 of a positive finite float.
float Log2(float x) {
  uint32_t b = BrelMath::Bits(x);
  int e = static_cast<int>((b >> 23) & 0xFF);
  if (e == 0) {  // subnormal: scale up first
    // Multiplying by 2^23 makes the number normal, and the 23 is taken off the exponent again
    // below.
    x *= 8388608.0f;
    b = BrelMath::Bits(x);
    e = static_cast<int>((b >> 23) & 0xFF) - 23;
  }
  e -= 127;
  float m = BrelMath::FromBits((b & 0x007FFFFFu) | 0x3F800000u);  // [1, 2)
  // Centres m around 1, which keeps |s| below about 0.172 so that five series terms suffice. For x
  // = 3, m = 1.5 becomes 0.75 and e becomes 2; the log of 0.75 is -0.415, giving 1.585.
  if (m > 1.41421356f) {
    m *= 0.5f;
    e += 1;
  }
  const float s = (m - 1.0f) / (m + 1.0f);
  const float s2 = s * s;
  const float series = 1.0f + s2 * (0.333333333f + s2 * (0.2f + s2 * (0.142857143f + s2 * 0.111111111f)));
  // Uses ln(m) = 2 (s + s^3/3 + s^5/5 + ...) with s = (m - 1) / (m + 1); the return line converts
  // it to base 2.
  const float lnm = 2.0f * s * series;
  return static_cast<float>(e) + lnm * 1.44269504088896f;
}

float Exp2(float t) {
  // Above 128 the result exceeds the largest float; below -150 it is under half the smallest
  // subnormal and rounds to 0.
  if (t > 128.0f) return std::numeric_limits<float>::infinity();
  if (t < -150.0f) return 0.0f;
  int n;
  const float fn = RoundToInt(t, n);
  // Splits 2^t into 2^n * 2^f, with the polynomial covering 2^f. For t = 2.5, n is 3 and f is
  // -0.5, so 0.7071 * 8 gives 5.657.
  const float f = t - fn;  // [-0.5, 0.5]
  float p = 1.535336188319500e-4f;
  p = p * f + 1.339887440266574e-3f;
  p = p * f + 9.618437357674640e-3f;
  p = p * f + 5.550332471162809e-2f;
  p = p * f + 2.402264791363012e-1f;
  p = p * f + 6.931472028550421e-1f;
  float v = p * f + 1.0f;
  // Scale by 2^n in at most two exact steps (keeps subnormals right).
  while (n > 127) { v *= 1.70141183e38f; n -= 127; }
  // The final line builds 2^n from an exponent field of n + 127, which must lie in 1 to 254. For n
  // = -140 one pass multiplies by 2^-126 and leaves n = -14.
  while (n < -126) { v *= 1.17549435e-38f; n += 126; }
  return v * BrelMath::FromBits(static_cast<uint32_t>(n + 127) << 23);
}

bool IsInteger(float y) {
  // From 2^23 up floats are spaced at least 1 apart, so they are all whole. Testing this first
  // also keeps the int32_t cast in range.
  if (BrelMath::Abs(y) >= 8388608.0f) return true;
  return static_cast<float>(static_cast<int32_t>(y)) == y;
}

}  // namespace

float BrelMath::Pow(float x, float y) {
  const float inf = std::numeric_limits<float>::infinity();
  // Comes before the NaN test on purpose: a zero exponent or a base of 1 gives 1 even if the other
  // argument is NaN.
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (!(x == x) || !(y == y)) return std::numeric_limits<float>::quiet_NaN();
  if (y == 1.0f) return x;
  bool negate = false;
  if (x < 0.0f) {
    if (!IsInteger(y)) return std::numeric_limits<float>::quiet_NaN();
    const bool odd = Abs(y) < 8388608.0f && (static_cast<int32_t>(y) & 1) != 0;
    negate = odd;
    // Log2 takes only positive input, so the sign is set aside and put back at the end: (-2)^3 is
    // computed as 2^3 and returned as -8.
    x = -x;
  }
  float r;
  // Zero and infinite bases are answered here because Log2 needs a positive finite argument.
  if (x == 0.0f) r = y > 0.0f ? 0.0f : inf;
  else if (x == inf) r = y > 0.0f ? inf : 0.0f;
  else r = Exp2(y * Log2(x));
  return negate ? -r : r;
}

float BrelMath::Acos(float x) {
  // Rounding can push a cosine just past 1, and the square root would then turn a negative number
  // into NaN. A NaN argument passes both tests and comes back as NaN from Atan2.
  if (x > 1.0f) x = 1.0f;
  if (x < -1.0f) x = -1.0f;
  // (1 - x) * (1 + x) keeps more digits near x = 1 or -1 than 1 - x * x. For x = 0.5 the call is
  // Atan2(0.866, 0.5), which is pi/3.
  return Atan2(Sqrt((1.0f - x) * (1.0f + x)), x);
}

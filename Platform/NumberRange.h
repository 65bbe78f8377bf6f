#pragma once
// Numbers read from files are checked before they become integers or bounded
// values: a cast of NaN, an infinity or a value past the integer's range is
// undefined, so a hostile file must not reach one.
#include <cmath>
#include <limits>

namespace yb {

// v within [lo, hi]; NaN never is.
inline bool FloatWithin(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Whether truncating v toward zero gives a value of Int.
template <typename Int>
bool FloatFitsInt(double v) {
  const double top = std::ldexp(1.0, std::numeric_limits<Int>::digits);  // first value past the range
  if constexpr (std::numeric_limits<Int>::is_signed) {
    return v >= -top && v < top;
  } else {
    return v > -1.0 && v < top;
  }
}

// v truncated to Int, or `fallback` when it does not fit.
template <typename Int>
Int FloatToIntOr(double v, Int fallback) {
  return FloatFitsInt<Int>(v) ? static_cast<Int>(v) : fallback;
}

}  // namespace yb

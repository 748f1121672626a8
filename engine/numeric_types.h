// The three number types of the counting engine (their checked integer
// steps are in checked_integers.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform.h"
#include "engine/soft_extended.h"
#include "engine/x87_storage.h"

namespace combcalc {

// n and k: signed 32-bit, and so are the sums and differences of them.
using InputInteger = std::int32_t;
// Exact results: signed 64-bit, and so are their products.
using ExactInteger = std::int64_t;
// Real results and every intermediate real: the 80-bit extended format.
// Where the processor has the x87 unit and the build does not ask for the
// software type (COMBCALC_SOFT_EXTENDED), that is the unit's long double;
// everywhere else it is SoftExtended, which gives the same bits.
//
// Either type is read and built through its two fields of the x87
// encoding, never through its bytes, whose order follows the host:
//   ExtendedSignificand(-1.5) == 0xC000000000000000,
//   ExtendedSignAndExponent(-1.5) == 0xBFFF (sign bit, then 16383 + 0).
#if COMBCALC_X87_EXTENDED
using ExtendedReal = long double;

static_assert(std::numeric_limits<ExtendedReal>::digits == 64 &&
                  std::numeric_limits<ExtendedReal>::max_exponent == 16384 &&
                  std::numeric_limits<ExtendedReal>::min_exponent == -16381,
              "long double must be the 80-bit x87 extended format (64-bit significand)");

// The operations SoftExtended offers as free functions, on the unit's type.
inline bool IsNaN(ExtendedReal x) {
  return std::isnan(x);
}
inline bool IsInfinite(ExtendedReal x) {
  return std::isinf(x);
}
inline bool IsFinite(ExtendedReal x) {
  return std::isfinite(x);
}
inline ExtendedReal Abs(ExtendedReal x) {
  return std::fabs(x);
}
inline ExtendedReal NextTowardZero(ExtendedReal x) {
  return std::nextafter(x, 0.0L);
}
// Round to nearest, ties to even, in the arithmetic mode's rounding.
inline ExtendedReal RoundToInteger(ExtendedReal x) {
  return std::nearbyint(x);
}
inline std::uint64_t TruncateToUint64(ExtendedReal x) {
  return static_cast<std::uint64_t>(x);
}

inline ExtendedReal ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  return X87FromFields<ExtendedReal>(signAndExponent, significand);
}
inline std::uint64_t ExtendedSignificand(ExtendedReal value) {
  return X87Significand(value);
}
inline std::uint16_t ExtendedSignAndExponent(ExtendedReal value) {
  return X87SignAndExponent(value);
}
#else
using ExtendedReal = SoftExtended;

inline ExtendedReal ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  return SoftExtended::FromBits(signAndExponent, significand);
}
inline std::uint64_t ExtendedSignificand(ExtendedReal value) {
  return value.Significand();
}
inline std::uint16_t ExtendedSignAndExponent(ExtendedReal value) {
  return value.SignAndExponent();
}
#endif

}  // namespace combcalc

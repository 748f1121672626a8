#include "exact/count_sizes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace combcalc::exact_detail {

namespace {
constexpr int kLgFraction = 16;
}  // namespace

// The mantissa is squared bit by bit, each square truncated, so the result
// never exceeds the true value and falls short of it by less than 4 units.
std::uint64_t LgDown(std::uint64_t x) {
  const int exponent = static_cast<int>(std::bit_width(x)) - 1;
  std::uint64_t mantissa = exponent >= 31 ? x >> (exponent - 31) : x << (31 - exponent);
  std::uint64_t lg = static_cast<std::uint64_t>(exponent) << kLgFraction;
  for (int bit = kLgFraction - 1; bit >= 0; --bit) {
    mantissa = (mantissa * mantissa) >> 31;
    if (mantissa >= (std::uint64_t{1} << 32)) {
      mantissa >>= 1;
      lg |= std::uint64_t{1} << bit;
    }
  }
  return lg;
}
std::uint64_t LgUp(std::uint64_t x) {
  return LgDown(x) + 4;
}
std::uint64_t FixedToBits(std::uint64_t fixed) {
  return (fixed >> kLgFraction) + 1;
}

std::uint64_t PowerBits(Count base, Count exponent) {
  if (base <= 1 || exponent == 0) return 0;
  return FixedToBits(exponent * LgUp(base));
}

// The entropy bound n H(k/n), whose second term (n-k) lg(n/(n-k)) is also
// at most k lg(e): the smaller one keeps the rounding of lg from growing
// with n.
std::uint64_t BinomialBits(Count n, Count k) {
  if (k > n) return 0;
  const Count low = std::min(k, n - k);
  if (low == 0) return 0;
  constexpr std::uint64_t kLgE = 94549;  // log2(e) in 16-bit fixed point, rounded up
  const std::uint64_t lgN = LgUp(n);
  return FixedToBits(low * (lgN - LgDown(low)) +
                     std::min((n - low) * (lgN - LgDown(n - low)), low * kLgE));
}

// m lg m - m lg e + lg(2 pi m)/2 + lg(e)/(12 m), the last below one bit.
std::uint64_t FactorialBits(Count m) {
  if (m <= 1) return 0;
  constexpr std::uint64_t kLgEDown = 94548;     // log2(e), rounded down
  constexpr std::uint64_t kLgTwoPiUp = 173770;  // log2(2 pi), rounded up
  const std::uint64_t lgM = LgUp(m);
  return FixedToBits(m * lgM - m * kLgEDown + (lgM + kLgTwoPiUp) / 2 + (1 << kLgFraction));
}

double Log10Factorial(Count n) {
  return std::lgamma(static_cast<double>(n) + 1.0) / std::numbers::ln10;
}
std::optional<std::uint64_t> DigitsOfLog10(double log10) {
  if (!(log10 >= 0) || !std::isfinite(log10)) return std::nullopt;
  return static_cast<std::uint64_t>(std::floor(log10)) + 1;
}

}  // namespace combcalc::exact_detail

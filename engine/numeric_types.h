// The three number types of the counting engine and the 32-bit wrapping
// arithmetic that routines use on their arguments.
#pragma once

#include <cstdint>
#include <limits>

namespace combcalc {

// n and k: signed 32-bit; sums and differences of them wrap silently.
using InputInteger = std::int32_t;
// Exact results: signed 64-bit; products keep the low 64 bits.
using ExactInteger = std::int64_t;
// Real results and every intermediate real: the 80-bit x87 extended format.
using ExtendedReal = long double;

static_assert(std::numeric_limits<ExtendedReal>::digits == 64 &&
                  std::numeric_limits<ExtendedReal>::max_exponent == 16384 &&
                  std::numeric_limits<ExtendedReal>::min_exponent == -16381,
              "long double must be the 80-bit x87 extended format (64-bit significand)");

// a + b and a - b in 32-bit two's complement: WrappingSub(5, -2147483648) == -2147483643.
constexpr InputInteger WrappingAdd(InputInteger a, InputInteger b) {
  return static_cast<InputInteger>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr InputInteger WrappingSub(InputInteger a, InputInteger b) {
  return static_cast<InputInteger>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// a * b keeping the low 64 bits: WrappingMul(1 << 62, 4) == 0.
constexpr ExactInteger WrappingMul(ExactInteger a, ExactInteger b) {
  return static_cast<ExactInteger>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

}  // namespace combcalc

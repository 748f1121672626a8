// Test-only entry points beside the number types (numeric_types.h): what an
// integer step would give if it wrapped instead of raising, for tests that
// show where a wrap happens. No product path wraps; the routines use
// checked_integers.h.
#pragma once

#include <cstdint>

#include "engine/numeric_types.h"

namespace combcalc {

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

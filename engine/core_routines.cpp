#include "engine/core_routines.h"

#include <cstdint>

#include "engine/factorial_runs.h"

namespace combcalc {

ExactInteger IntPower(InputInteger base, InputInteger exponent) {
  // Squaring modulo 2^64 gives the same low 64 bits as |exponent| repeated
  // multiplications.
  std::uint64_t result = 1;
  std::uint64_t square = static_cast<std::uint64_t>(static_cast<ExactInteger>(base));
  for (std::uint32_t e = exponent > 0 ? static_cast<std::uint32_t>(exponent) : 0; e != 0; e >>= 1) {
    if (e & 1U) result *= square;
    square *= square;
  }
  return static_cast<ExactInteger>(result);
}

ExtendedReal Arrangements(InputInteger n, InputInteger k) {
  ExtendedReal r = MultiplyByRun(1.0L, n);
  return DivideByRun(r, WrappingSub(n, k));
}

ExtendedReal Combinations(InputInteger n, InputInteger k) {
  ExtendedReal r = MultiplyByRun(1.0L, n);
  r = DivideByRun(r, WrappingSub(n, k));
  return DivideByRun(r, k);
}

}  // namespace combcalc

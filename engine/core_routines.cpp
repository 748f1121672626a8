#include "engine/core_routines.h"

#include <cstdint>

#include "engine/checked_integers.h"
#include "engine/factorial_runs.h"

namespace combcalc {

ExactInteger IntPower(InputInteger base, InputInteger exponent) {
  // Squaring raises exactly where the repeated multiplication would. For
  // |base| >= 2 that multiplication's partial products only grow, so it
  // raises just when base^exponent leaves the range, and squaring never
  // forms a larger magnitude: every partial result is base to part of the
  // exponent, and the square that no later bit needs is left out. For
  // |base| <= 1 nothing grows.
  ExactInteger result = 1;
  ExactInteger square = base;
  for (std::uint32_t e = exponent > 0 ? static_cast<std::uint32_t>(exponent) : 0; e != 0;) {
    if (e & 1U) result = CheckedMul(result, square);
    e >>= 1;
    if (e != 0) square = CheckedMul(square, square);
  }
  return result;
}

ExtendedReal Arrangements(InputInteger n, InputInteger k) {
  ExtendedReal r = MultiplyByRun(1.0L, n);
  return DivideByRun(r, CheckedSub(n, k));
}

ExtendedReal Combinations(InputInteger n, InputInteger k) {
  ExtendedReal r = MultiplyByRun(1.0L, n);
  r = DivideByRun(r, CheckedSub(n, k));
  return DivideByRun(r, k);
}

}  // namespace combcalc

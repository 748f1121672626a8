// The defining steps written out plainly, with none of the engine's early
// exits: the reference the fast routines must match bit for bit. Only
// usable where the loops are short.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/errors.h"
#include "engine/numeric_types.h"

namespace combcalc::literal {

inline ExtendedReal MultiplyRun(ExtendedReal r, InputInteger m) {
  for (InputInteger j = 2; j <= m; ++j) {
    r = r * static_cast<ExtendedReal>(j);
    if (IsInfinite(r)) throw EOverflow();
  }
  return r;
}

inline ExtendedReal DivideRun(ExtendedReal r, InputInteger m) {
  for (InputInteger j = 2; j <= m; ++j) r = r / static_cast<ExtendedReal>(j);
  return r;
}

inline ExactInteger IntPower(InputInteger base, InputInteger exponent) {
  ExactInteger r = 1;
  for (InputInteger i = 0; i < exponent; ++i) r = WrappingMul(r, base);
  return r;
}

inline ExtendedReal Arrangements(InputInteger n, InputInteger k) {
  return DivideRun(MultiplyRun(1.0L, n), WrappingSub(n, k));
}

inline ExtendedReal Combinations(InputInteger n, InputInteger k) {
  return DivideRun(DivideRun(MultiplyRun(1.0L, n), WrappingSub(n, k)), k);
}

}  // namespace combcalc::literal

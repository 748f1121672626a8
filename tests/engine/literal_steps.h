// The defining steps written out plainly, with none of the engine's early
// exits: the reference the fast routines must match bit for bit. Only
// usable where the loops are short.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/errors.h"
#include "engine/numeric_types.h"
#include "engine/testing/wrapping.h"

namespace combcalc::literal {

// The integer steps in their wrapping form, checked against their exact
// value (in a wider type, or by dividing back). Where the two differ the
// step has wrapped, and the literal evaluation stops there with
// EIntOverflow: the one outcome the engine must give for it.
inline InputInteger Sum32(InputInteger a, InputInteger b) {
  const InputInteger wrapped = WrappingAdd(a, b);
  if (wrapped != std::int64_t{a} + std::int64_t{b}) throw EIntOverflow();
  return wrapped;
}
inline InputInteger Difference32(InputInteger a, InputInteger b) {
  const InputInteger wrapped = WrappingSub(a, b);
  if (wrapped != std::int64_t{a} - std::int64_t{b}) throw EIntOverflow();
  return wrapped;
}
inline ExactInteger Product64(ExactInteger a, ExactInteger b) {
  const ExactInteger wrapped = WrappingMul(a, b);
  // A wrapped product differs from a * b by a multiple of 2^64, more than
  // |a|, so dividing it by a cannot give b back. The one quotient that
  // itself overflows, INT64_MIN / -1, belongs to a wrapped product.
  if (a != 0 &&
      ((a == -1 && wrapped == std::numeric_limits<ExactInteger>::min()) || wrapped / a != b))
    throw EIntOverflow();
  return wrapped;
}

inline ExtendedReal MultiplyRun(ExtendedReal r, InputInteger m) {
  for (std::int64_t j = 2; j <= m; ++j) {
    r = r * static_cast<ExtendedReal>(j);
    if (IsInfinite(r)) throw EOverflow();
  }
  return r;
}

// A zero quotient stays that very zero (0 / j is 0 with the sign kept), so
// the run may stop there without changing a bit. That lets the literal
// steps take bounds near 2^31, where a run would otherwise divide 2^31 times.
inline ExtendedReal DivideRun(ExtendedReal r, InputInteger m) {
  for (std::int64_t j = 2; j <= m && r != 0; ++j) r = r / static_cast<ExtendedReal>(j);
  return r;
}

inline ExactInteger IntPower(InputInteger base, InputInteger exponent) {
  ExactInteger r = 1;
  for (std::int64_t i = 0; i < exponent; ++i) r = Product64(r, base);
  return r;
}

// The run 2..n comes before n - k is formed: its overflow wins.
inline ExtendedReal Arrangements(InputInteger n, InputInteger k) {
  const ExtendedReal r = MultiplyRun(1.0L, n);
  return DivideRun(r, Difference32(n, k));
}

inline ExtendedReal Combinations(InputInteger n, InputInteger k) {
  ExtendedReal r = MultiplyRun(1.0L, n);
  r = DivideRun(r, Difference32(n, k));
  return DivideRun(r, k);
}

}  // namespace combcalc::literal

// Selections, derangements, distributions and partition counts written out
// as their defining steps, with no shared runs, no tables and no early exits:
// the reference that the engine's faster forms must match bit for bit. Only
// usable where the loops are short. Faults are raised as the engine's error
// classes at the step that causes them, a wrapped integer step as
// EIntOverflow.
#pragma once

#include <cmath>

#include "engine/errors.h"
#include "engine/numeric_types.h"
#include "tests/engine/literal_steps.h"
#include "tests/support/outcome.h"
#include "tests/support/routine_cases.h"

namespace combcalc::literal {

// The power by repeated multiplication, or any routine proven equal to it
// (for exponents too long to repeat).
using PowerRoutine = ExactInteger (*)(InputInteger base, InputInteger exponent);

inline ExtendedReal CombinationsRep(InputInteger n, InputInteger k) {
  return Combinations(Difference32(Sum32(n, k), 1), k);
}

inline ExtendedReal Derangements(InputInteger n) {
  ExactInteger f = 1;
  for (std::int64_t j = 2; j <= n; ++j) f = Product64(f, j);
  ExtendedReal s = static_cast<ExtendedReal>(f);
  ExactInteger g = 1;
  for (std::int64_t i = 1; i <= n; ++i) {
    g = Product64(g, i);
    const ExtendedReal t = static_cast<ExtendedReal>(f) / static_cast<ExtendedReal>(g);
    if (IsNaN(t)) throw EInvalidOp();
    if (IsInfinite(t)) throw EZeroDivide();
    if (i % 2 != 0) {
      s = s - t;
    } else {
      s = s + t;
    }
  }
  return s;
}

inline ExtendedReal Rencontres(InputInteger n, InputInteger k) {
  const ExtendedReal c = Combinations(n, k);
  const ExtendedReal d = Derangements(Difference32(n, k));
  return c * d;
}

inline ExtendedReal Surjections(InputInteger n, InputInteger k, PowerRoutine power = IntPower) {
  ExtendedReal s = 0.0L;
  const InputInteger last = Difference32(k, 1);
  for (InputInteger i = 0; i <= last; ++i) {
    const ExtendedReal c = Combinations(k, i);
    const ExactInteger p = power(Difference32(k, i), n);
    const ExtendedReal t = c * static_cast<ExtendedReal>(p);
    if (i % 2 == 0) {
      s = s + t;
    } else {
      s = s - t;
    }
  }
  return s;
}

inline ExtendedReal Stirling2(InputInteger n, InputInteger k, PowerRoutine power = IntPower) {
  return DivideRun(Surjections(n, k, power), k);
}

inline ExtendedReal DistinctIntoIdentical(InputInteger n, InputInteger k,
                                          PowerRoutine power = IntPower) {
  ExtendedReal s = 0.0L;
  for (std::int64_t i = 1; i <= k; ++i) s = s + Stirling2(n, static_cast<InputInteger>(i), power);
  return s;
}

inline ExtendedReal IdenticalIntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(Difference32(Sum32(n, k), 1), Difference32(k, 1));
}

inline ExtendedReal IdenticalOntoDistinct(InputInteger n, InputInteger k) {
  return Combinations(Difference32(n, 1), Difference32(k, 1));
}

// The defining mutual recursion, word for word: no table, no limit, every
// value recomputed. Only usable for small n and k.
inline ExtendedReal PartitionsExactly(InputInteger n, InputInteger k);

inline ExtendedReal PartitionsAtMost(InputInteger n, InputInteger k) {
  if (n == 1 || k == 1) return 1.0L;
  ExtendedReal s = 0.0L;
  for (std::int64_t i = 1; i <= k; ++i) s = s + PartitionsExactly(n, static_cast<InputInteger>(i));
  return s;
}

inline ExtendedReal PartitionsExactly(InputInteger n, InputInteger k) {
  if (k == 1) return 1.0L;
  if (n == k) return 1.0L;
  if (k > n) return 0.0L;
  return PartitionsAtMost(Difference32(n, k), k);
}

}  // namespace combcalc::literal

// The core counting routines. Arguments are (n, k); no routine checks them:
// negative values and k > n give whatever the defining steps give.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// base^exponent modulo 2^64 (1 for exponent <= 0): IntPower(10, 19) == 10^19 - 2^64.
ExactInteger IntPower(InputInteger base, InputInteger exponent);

// n!/(n-k)!: 1 times the run 2..n, divided by the run 2..(n-k) (n-k wraps in
// 32 bits). Arrangements(3, 5) == 6. Raises EOverflow for n >= 1755.
ExtendedReal Arrangements(InputInteger n, InputInteger k);

// n!/((n-k)! k!): as Arrangements, then divided by the run 2..k.
// Combinations(2, 5) == 1/60, Combinations(-3, -5) == 0.5. Raises EOverflow
// for n >= 1755.
ExtendedReal Combinations(InputInteger n, InputInteger k);

}  // namespace combcalc

// The core counting routines. Arguments are (n, k); no routine checks them:
// negative values and k > n give whatever the defining steps give. An
// integer step whose exact result leaves its type raises EIntOverflow.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// base^exponent (1 for exponent <= 0). Raises EIntOverflow when it leaves
// the signed 64-bit range: IntPower(2, 63) raises, IntPower(-2, 63) == -2^63.
ExactInteger IntPower(InputInteger base, InputInteger exponent);

// n!/(n-k)!: 1 times the run 2..n, divided by the run 2..(n-k).
// Arrangements(3, 5) == 6. Raises EOverflow for n >= 1755, and after the
// run EIntOverflow when n-k leaves 32 bits: Arrangements(-2147483648, 1).
ExtendedReal Arrangements(InputInteger n, InputInteger k);

// n!/((n-k)! k!): as Arrangements, then divided by the run 2..k.
// Combinations(2, 5) == 1/60, Combinations(-3, -5) == 0.5. Raises as
// Arrangements: Combinations(5, -2147483648) raises EIntOverflow,
// Combinations(2000, -2147483648) EOverflow.
ExtendedReal Combinations(InputInteger n, InputInteger k);

}  // namespace combcalc

// Selections and derangements built on the core routines. Arguments (n, k).
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// Combinations(n + k - 1, k), the sum wrapping in 32 bits: CombinationsRep(0, 3) == 1/3.
ExtendedReal CombinationsRep(InputInteger n, InputInteger k);

// n! * sum_{i=0..n} (-1)^i / i!, term by term with n! and i! held in 64
// bits (wrapping beyond 20!). Raises EInvalidOp for n >= 66 (0 / 0 at i = 66).
ExtendedReal Derangements(InputInteger n);

// Combinations(n, k) * Derangements(n - k): Rencontres(5, -1) == 265/6.
ExtendedReal Rencontres(InputInteger n, InputInteger k);

}  // namespace combcalc

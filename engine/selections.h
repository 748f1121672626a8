// Selections and derangements built on the core routines. Arguments (n, k).
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// Combinations(n + k - 1, k): CombinationsRep(0, 3) == 1/3. Raises
// EIntOverflow when n + k or n + k - 1 leaves 32 bits.
ExtendedReal CombinationsRep(InputInteger n, InputInteger k);

// n! * sum_{i=0..n} (-1)^i / i!, term by term with n! and i! held in 64
// bits. Raises EIntOverflow for n >= 21 (21! leaves 64 bits).
ExtendedReal Derangements(InputInteger n);

// Combinations(n, k) * Derangements(n - k): Rencontres(5, -1) == 265/6,
// Rencontres(30, 5) raises EIntOverflow in Derangements(25).
ExtendedReal Rencontres(InputInteger n, InputInteger k);

}  // namespace combcalc

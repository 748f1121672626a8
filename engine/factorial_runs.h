// Factorial runs, the building block of every real-valued routine.
//
// MultiplyByRun(r, m): for j = 2, 3, ..., m in this order, r = r * j, each
// product rounded once to extended precision. DivideByRun is the same with
// r / j. Both do nothing for m < 2. A run never uses a precomputed factorial:
// the rounding of each step is part of the result, e.g.
// DivideByRun(MultiplyByRun(1, 27), 27) == 1 + 2^-62, not 1.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// Raises EOverflow at the first product beyond the extended range; from
// r = 1 that is the step j = 1755 (1754! is the largest finite factorial).
ExtendedReal MultiplyByRun(ExtendedReal r, InputInteger m);

// Never faults; tiny quotients underflow quietly to denormals and to zero.
ExtendedReal DivideByRun(ExtendedReal r, InputInteger m);

// The largest m whose run from 1 stays finite.
inline constexpr InputInteger kLargestFiniteFactorial = 1754;

}  // namespace combcalc

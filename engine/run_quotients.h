// Long runs of divisions of extended reals by 2, 3, 4, ... with the x87
// unit's rounding reproduced on the vector unit, for the binomial rows of
// the distributions. Only beside the x87 unit: the software extended type
// divides its rows itself (DivideByOwnRuns).
#pragma once

#include <cstddef>

#include "engine/numeric_types.h"

#if COMBCALC_X87_EXTENDED

namespace combcalc {

// The longest run a binomial row needs: 2..1754, 1754! being the largest
// finite factorial.
inline constexpr std::size_t kLongestRun = 1754;

// For every i in [0, count): values[i] divided by the run 2..i, each
// quotient rounded once to the extended format (round to nearest, ties to
// even), bit for bit what the x87 unit gives. Done on the vector unit with
// four values side by side, which is several times faster than the x87
// divider for long rows.
//
// Returns false, leaving values untouched, when the processor lacks AVX2
// and FMA, when count exceeds kLongestRun + 1, or when a value is not
// positive or could reach the extended denormal range on its way (every
// quotient must stay normal, e.g. values[i] >= i! * 2^-16000 suffices).
// The caller then divides on the x87 unit.
bool DivideByOwnRunsOnVectorUnit(ExtendedReal* values, std::size_t count);

}  // namespace combcalc

#endif  // COMBCALC_X87_EXTENDED

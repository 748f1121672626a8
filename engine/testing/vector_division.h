// Test-facing step of the run divisions on the vector unit
// (run_quotients.h): one divisor at a time, for tests of chosen quotients.
// The product divides whole runs only (DivideByOwnRunsOnVectorUnit).
#pragma once

#include <cstddef>

#include "engine/numeric_types.h"
#include "engine/run_quotients.h"

#if COMBCALC_X87_EXTENDED

namespace combcalc {

// values[i] / j for every i in [0, count), 2 <= j <= kLongestRun, count <=
// kLongestRun + 1, on the vector unit, bit for bit what the x87 unit gives.
// Every value must be positive with a normal quotient; returns false,
// leaving values untouched, otherwise or when the processor lacks AVX2 and
// FMA.
bool DivideEachOnVectorUnit(ExtendedReal* values, std::size_t count, InputInteger j);

}  // namespace combcalc

#endif  // COMBCALC_X87_EXTENDED

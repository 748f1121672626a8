// The long runs of divisions in a row of binomial coefficients, done the
// fastest way the build and the processor have.
#pragma once

#include <cstddef>

#include "engine/numeric_types.h"

namespace combcalc {

// values[i] divided by the run 2..i for every i < count: value i by 2, then
// by 3, ..., then by i, each quotient rounded once, bit for bit what those
// steps of operator/ give. Beside the x87 unit: four values side by side on
// the vector unit where it has AVX2 and FMA and every quotient stays normal
// (values of at least 1 all along their runs, as a binomial row's are),
// otherwise blocks of values held in the unit's registers; elsewhere
// SoftExtended's own row division.
void DivideRowByOwnRuns(ExtendedReal* values, std::size_t count);

}  // namespace combcalc

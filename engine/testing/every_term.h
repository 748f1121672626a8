// Test-facing form of the distributions (distributions.h): the sum of
// DistinctIntoIdentical without its early stop, for the tests that hold the
// stop to the full sum and for the benchmarks. No product path calls it.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// Stirling2(n, 1) + ... + Stirling2(n, k) with every term computed and
// added: the value DistinctIntoIdentical(n, k) gives, at what it costs where
// its early stop does not come. DistinctIntoIdenticalEveryTerm(5, 10) ==
// DistinctIntoIdentical(5, 10) == 52.
ExtendedReal DistinctIntoIdenticalEveryTerm(InputInteger n, InputInteger k);

}  // namespace combcalc

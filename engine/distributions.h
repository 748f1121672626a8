// Distributions of n objects into k boxes (except the partition counts).
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// k^n modulo 2^64.
ExactInteger DistinctIntoDistinct(InputInteger n, InputInteger k);
// sum_{i=0..k-1} (-1)^i Combinations(k, i) * IntPower(k - i, n).
ExtendedReal Surjections(InputInteger n, InputInteger k);
// Surjections(n, k) divided by the run 2..k.
ExtendedReal Stirling2(InputInteger n, InputInteger k);
// Stirling2(n, 1) + ... + Stirling2(n, k), added in that order. Stops
// early, with the same value, once no later term can change the sum.
ExtendedReal DistinctIntoIdentical(InputInteger n, InputInteger k);
// The same sum with every term computed and added: what DistinctIntoIdentical
// costs where its early stop does not come. For tests and benchmarks.
ExtendedReal DistinctIntoIdenticalEveryTerm(InputInteger n, InputInteger k);
// Combinations(n + k - 1, k - 1).
ExtendedReal IdenticalIntoDistinct(InputInteger n, InputInteger k);
// Combinations(n - 1, k - 1).
ExtendedReal IdenticalOntoDistinct(InputInteger n, InputInteger k);

}  // namespace combcalc

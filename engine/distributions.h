// Distributions of n objects into k boxes (except the partition counts).
// An integer step whose exact result leaves its type (a sum or difference
// of the arguments, a power) raises EIntOverflow.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// k^n: DistinctIntoDistinct(64, 2) raises EIntOverflow.
ExactInteger DistinctIntoDistinct(InputInteger n, InputInteger k);
// sum_{i=0..k-1} (-1)^i Combinations(k, i) * IntPower(k - i, n). Raises
// EOverflow for k >= 1755 (in Combinations(k, 0)), otherwise EIntOverflow
// when k - 1 leaves 32 bits or k^n, the power of its term i = 0, leaves
// 64 bits: Surjections(18, 10) is a count, Surjections(19, 10) raises.
ExtendedReal Surjections(InputInteger n, InputInteger k);
// Surjections(n, k) divided by the run 2..k.
ExtendedReal Stirling2(InputInteger n, InputInteger k);
// Stirling2(n, 1) + ... + Stirling2(n, k), added in that order. Stops
// early, with the same value, once no later term can change the sum, but
// a term that would raise always raises: DistinctIntoIdentical(8, 500)
// raises EIntOverflow at the term 235, whose power 235^8 leaves 64 bits.
ExtendedReal DistinctIntoIdentical(InputInteger n, InputInteger k);
// Combinations(n + k - 1, k - 1).
ExtendedReal IdenticalIntoDistinct(InputInteger n, InputInteger k);
// Combinations(n - 1, k - 1).
ExtendedReal IdenticalOntoDistinct(InputInteger n, InputInteger k);

}  // namespace combcalc

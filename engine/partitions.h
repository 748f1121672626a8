// Partitions of the integer n into at most / exactly k parts.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// The recursion that defines both counts nests about n levels deep (at most k
// of n, exactly 2 of n, at most 2 of n - 2, ...). A count whose recursion
// would nest this deep is not computed: it raises EStackOverflow, whose
// error box reads "Stack overflow.". The bound also caps every call's time.
inline constexpr InputInteger kPartitionRecursionLimit = 29000;

// 1 for n = 1 or k = 1; otherwise PartitionsExactly(n, 1) + ... + (n, k),
// added in this order from 0: PartitionsAtMost(0, 0) == 0,
// PartitionsAtMost(-3, 2) == 1, PartitionsAtMost(3, 5) == 3.
// Raises EStackOverflow when k >= 2 and n >= kPartitionRecursionLimit.
ExtendedReal PartitionsAtMost(InputInteger n, InputInteger k);

// 1 for k = 1 or n = k, 0 for k > n, otherwise PartitionsAtMost(n - k, k):
// PartitionsExactly(1, 0) == PartitionsAtMost(1, 0) == 1. Raises
// EIntOverflow when n - k leaves 32 bits (PartitionsExactly(2147483647, -5)),
// EStackOverflow when 2 <= k < n and n - k >= kPartitionRecursionLimit.
ExtendedReal PartitionsExactly(InputInteger n, InputInteger k);

}  // namespace combcalc

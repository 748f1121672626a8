// Partitions of the integer n into at most / exactly k parts.
#pragma once

#include "engine/numeric_types.h"

namespace combcalc {

// 1 for n = 1 or k = 1; otherwise PartitionsExactly(n, 1) + ... + (n, k).
ExtendedReal PartitionsAtMost(InputInteger n, InputInteger k);
// 1 for k = 1 or n = k, 0 for k > n, otherwise PartitionsAtMost(n - k, k).
ExtendedReal PartitionsExactly(InputInteger n, InputInteger k);

}  // namespace combcalc

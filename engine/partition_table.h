// The table behind the partition counts, held in integers.
//
// Every partition count is a sum of earlier counts, each addition rounded to
// the 64-bit significand of the extended format. Moving 80-bit values through
// memory costs far more than adding them, so the table holds each value as a
// 64-bit significand and an exponent and performs the extended format's
// round-to-nearest-even addition in integer arithmetic, with the same bits.
#pragma once

#include <cstdint>

#include "engine/numeric_types.h"

namespace combcalc::partition_table {

// The non-negative integer significand * 2^exponent, as the extended format
// holds it: an exponent above 0 comes only with the leading significand bit
// set, so 5 is {5, 0} and 2^64 + 2^1 is {2^63 + 1, 1}.
struct WideInteger {
  std::uint64_t significand;
  std::uint64_t exponent;
};

// PartitionsAtMost(m, parts) for 2 <= parts <= m.
ExtendedReal AtMost(InputInteger m, InputInteger parts);

}  // namespace combcalc::partition_table
